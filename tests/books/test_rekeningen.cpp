#include "books/ui/rekening_dialog.h"
#include "books/ui/rekeningen_page.h"
#include "core/db.h"
#include "core/rekeningen_store.h"
#include "core/ui/register_table.h"
#include "core/ui/rekening_combo.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
int add_rekening(const QString& code, const QString& naam, const QString& type, int actief = 1) {
    Db db = get_db();
    return int(db.insert("INSERT INTO grootboek_rekeningen (code, naam, type, actief) VALUES (?,?,?,?)",
                         {code, naam, type, actief}));
}

QStringList column(RegisterTable* t, int c) {
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, c)->text();
    return out;
}

int row_of(RegisterTable* t, int id) {
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->row_id(r).toInt() == id) return r;
    return -1;
}
} // namespace

class TestRekeningen : public QObject {
    Q_OBJECT
private slots:
    void filter_and_count_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("verkoop") << "verkoop" << QStringList{"8000", "8010", "8020"};
        QTest::newRow("inkoop") << "inkoop" << QStringList{"4000", "4010", "4020"};
        QTest::newRow("kosten, inactive included, text order")
            << "kosten" << QStringList{"4100", "4110", "4120", "4130", "4140", "4150", "4160",
                                       "4170", "4180", "4190", "4200", "4210", "4300", "800"};
    }
    void filter_and_count() {
        QFETCH(QString, filter);
        QFETCH(QStringList, codes);
        TestEnv env;
        add_rekening("800", "Oud", "kosten", 0);
        RekeningenPage page;
        page.refresh();
        QCOMPARE(page.cmb_filter->currentText(), QString("Alle types"));
        QCOMPARE(page.table->rowCount(), 20);
        QCOMPARE(page.lbl_count->text(), QString("20 rekeningen"));
        page.cmb_filter->setCurrentText(filter); // the filter refreshes by itself
        QCOMPARE(column(page.table, 0), codes);
        QCOMPARE(page.lbl_count->text(), QString("%1 rekeningen").arg(codes.size()));
        QCOMPARE(column(page.table, 2), QStringList(codes.size(), filter));
    }

    void inactive_listed_but_not_offered() {
        TestEnv env;
        const int id = add_rekening("4105", "Oude software", "kosten", 0);
        RekeningenPage page;
        page.refresh();
        const int row = row_of(page.table, id);
        QVERIFY(row >= 0);
        QCOMPARE(page.table->item(row, 3)->text(), QString("Nee"));
        QCOMPARE(page.table->item(row - 1, 3)->text(), QString("Ja"));
        for (const QString& type : {QString(), QString("kosten")}) {
            std::unique_ptr<QComboBox> combo(rekening_combo(type));
            QCOMPARE(combo->itemText(0), QString("— Geen rekening —"));
            QVERIFY(combo->itemData(0).isNull());
            QCOMPARE(combo->findData(id), -1);
            set_rekening_combo(combo.get(), id);
            QCOMPARE(combo->currentIndex(), 0);
            QVERIFY(combo->currentData().isNull());
        }
        QCOMPARE(get_rekeningen("kosten").size(), 13);
    }

    void same_code_twice_is_fine() {
        TestEnv env;
        for (const char* naam : {"Eerste", "Tweede"}) {
            RekeningDialog dlg(nullptr);
            QCOMPARE(dlg.windowTitle(), QString("Nieuwe rekening"));
            QCOMPARE(dlg.cmb_type->currentText(), QString("kosten"));
            QVERIFY(dlg.chk_actief->isChecked());
            dlg.inp_code->setText(" 4999 ");
            dlg.inp_naam->setText(naam);
            dlg.cmb_type->setCurrentText("inkoop");
            dlg._save();
            QCOMPARE(dlg.result(), int(QDialog::Accepted));
        }
        const QList<Rekening> inkoop = load_rekeningen("inkoop");
        QCOMPARE(inkoop.size(), 5);
        QCOMPARE(inkoop[3].code, QString("4999"));
        QCOMPARE(inkoop[3].naam, QString("Eerste"));
        QCOMPARE(inkoop[4].naam, QString("Tweede"));
    }

    void code_and_name_required_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("naam");
        QTest::newRow("code of spaces") << "   "
                                        << "Iets";
        QTest::newRow("no name") << "4999"
                                 << "";
    }
    void code_and_name_required() {
        QFETCH(QString, code);
        QFETCH(QString, naam);
        TestEnv env;
        RekeningDialog dlg(nullptr);
        dlg.inp_code->setText(code);
        dlg.inp_naam->setText(naam);
        dlg._save();
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QCOMPARE(env.prompts().last().text, QString("Code en naam zijn verplicht."));
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(dlg.inp_code->text(), code);
        QCOMPARE(load_rekeningen().size(), 19);
    }

    void edit_loads_and_deactivates() {
        TestEnv env;
        const int odd = add_rekening("9000", "Vreemd", "vreemd");
        RekeningDialog strange(nullptr, odd);
        QCOMPARE(strange.windowTitle(), QString("Rekening bewerken"));
        QCOMPARE(strange.cmb_type->currentText(), QString("kosten"));

        const int id = add_rekening("8030", "Verkoop abonnementen", "verkoop");
        RekeningenPage page;
        page.refresh();
        on_dialog<RekeningDialog>(env.prompts(), [](RekeningDialog& d) {
            QCOMPARE(d.inp_code->text(), QString("8030"));
            QCOMPARE(d.cmb_type->currentText(), QString("verkoop"));
            d.chk_actief->setChecked(false);
            d._save();
        });
        QVERIFY(click_row_button(page.table, row_of(page.table, id), "bewerk"));
        QCOMPARE(page.table->item(row_of(page.table, id), 3)->text(), QString("Nee"));
        const auto r = load_rekening(id);
        QVERIFY(!r->actief);
        QCOMPARE(r->type, QString("verkoop"));
        QCOMPARE(r->naam, QString("Verkoop abonnementen"));
    }

    void delete_refused_when_linked() {
        TestEnv env;
        const int id = add_rekening("4400", "Gebruikt", "kosten");
        {
            Db db = get_db();
            db.exec("UPDATE facturen SET grootboek_id = ? WHERE id = ?", {id, demo::INK_001.id});
            for (int i = 0; i < 2; ++i)
                db.exec("INSERT INTO kosten (datum, categorie, bedrag, grootboek_id) VALUES ('2024-05-01', "
                        "'IT', 10, ?)",
                        {id});
        }
        RekeningenPage page;
        page.refresh();
        QVERIFY(click_row_button(page.table, row_of(page.table, id), "wis"));
        QCOMPARE(env.prompts().last().title, QString("In gebruik"));
        QCOMPARE(
            env.prompts().last().text,
            QString(
                "Rekening 'Gebruikt' is gekoppeld aan 3 transacties.\nDeactiveer de rekening via Bewerken."));
        QCOMPARE(env.prompts().asked().size(), 1);
        QVERIFY(load_rekening(id));
    }
};

QTEST_MAIN(TestRekeningen)
#include "test_rekeningen.moc"
