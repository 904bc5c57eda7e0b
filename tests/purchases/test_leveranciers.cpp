#include "core/db.h"
#include "core/ui/register_table.h"
#include "purchases/leveranciers_store.h"
#include "purchases/ui/leverancier_dialog.h"
#include "purchases/ui/leveranciers_page.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {
int add_leverancier(const QString& naam, const QVariant& termijn = QString("30 dagen")) {
    Db db = get_db();
    return int(db.insert("INSERT INTO leveranciers (naam, betalingstermijn) VALUES (?, ?)", {naam, termijn}));
}

void add_inkoop(const QString& nummer, const QVariant& leverancier_id, const QString& leverancier = {}) {
    Db db = get_db();
    db.exec(
        "INSERT INTO facturen (nummer, datum, type, leverancier_id, leverancier) VALUES (?, '2024-05-01', "
        "'inkoop', ?, ?)",
        {nummer, leverancier_id, leverancier});
}

QStringList names(RegisterTable* t) {
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << t->item(r, 0)->text();
    return out;
}
} // namespace

class TestLeveranciers : public QObject {
    Q_OBJECT
private slots:
    void saves_trimmed_with_default_term() {
        TestEnv env;
        LeverancierDialog dlg(nullptr);
        QCOMPARE(dlg.windowTitle(), QString("Nieuwe leverancier"));
        const QList<QLineEdit*> fields{dlg.inp_naam,     dlg.inp_email, dlg.inp_telefoon,
                                       dlg.inp_kvk,      dlg.inp_btwnr, dlg.inp_adres,
                                       dlg.inp_postcode, dlg.inp_stad,  dlg.inp_iban};
        for (int i = 0; i < fields.size(); ++i)
            fields[i]->setText(QString("  waarde %1 ").arg(i));
        dlg._save();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        QVERIFY(dlg.saved_id());
        const auto l = load_leverancier(*dlg.saved_id());
        QVERIFY(l);
        const QStringList got{l->naam,  l->email,    l->telefoon, l->kvk, l->btwnr,
                              l->adres, l->postcode, l->stad,     l->iban};
        for (int i = 0; i < got.size(); ++i)
            QCOMPARE(got[i], QString("waarde %1").arg(i));
        QCOMPARE(l->betalingstermijn, QString("14 dagen"));
    }

    void refuses_empty_name_data() {
        QTest::addColumn<QString>("naam");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces only") << "   \t ";
    }
    void refuses_empty_name() {
        QFETCH(QString, naam);
        TestEnv env;
        Db db = get_db();
        const int before = db.scalar("SELECT COUNT(*) FROM leveranciers").toInt();
        LeverancierDialog dlg(nullptr);
        dlg.inp_naam->setText(naam);
        dlg.inp_email->setText("a@b.nl");
        dlg._save();
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QCOMPARE(env.prompts().last().text, QString("Bedrijfsnaam is verplicht."));
        QVERIFY(dlg.result() != QDialog::Accepted);
        QVERIFY(!dlg.saved_id());
        QCOMPARE(dlg.inp_email->text(), QString("a@b.nl"));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM leveranciers").toInt(), before);
    }

    void loads_and_updates_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("null term") << QVariant(QMetaType(QMetaType::QString)) << "30 dagen";
        QTest::newRow("60 dagen") << QVariant("60 dagen") << "60 dagen";
        QTest::newRow("unknown term") << QVariant("90 dagen") << "14 dagen";
    }
    void loads_and_updates() {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        TestEnv env;
        const int id = add_leverancier("Staples BV", stored);
        {
            Db db = get_db();
            db.exec("UPDATE leveranciers SET iban = 'NL01', stad = NULL WHERE id = ?", {id});
        }
        LeverancierDialog dlg(nullptr, id);
        QCOMPARE(dlg.windowTitle(), QString("Leverancier bewerken"));
        QCOMPARE(dlg.inp_naam->text(), QString("Staples BV"));
        QCOMPARE(dlg.inp_iban->text(), QString("NL01"));
        QCOMPARE(dlg.inp_stad->text(), QString());
        QCOMPARE(dlg.cmb_termijn->currentText(), shown);
        dlg.inp_naam->setText("Staples Nederland BV ");
        dlg.cmb_termijn->setCurrentText("Direct");
        dlg._save();
        QCOMPARE(dlg.saved_id(), std::optional<int>(id));
        const auto l = load_leverancier(id);
        QCOMPARE(l->naam, QString("Staples Nederland BV"));
        QCOMPARE(l->betalingstermijn, QString("Direct"));
        QCOMPARE(l->iban, QString("NL01"));
        QCOMPARE(load_leveranciers().size(), 1);
    }

    void lists_in_byte_order_with_count() {
        TestEnv env;
        add_leverancier("bakker");
        add_leverancier("Zeeman");
        add_leverancier("Alpha");
        add_leverancier("Ábc");
        add_leverancier("Geen termijn", QVariant(QMetaType(QMetaType::QString)));
        LeveranciersPage page;
        QCOMPARE(page.lbl_count->text(), QString());
        page.refresh();
        QCOMPARE(names(page.table), QStringList({"Alpha", "Geen termijn", "Zeeman", "bakker", "Ábc"}));
        QCOMPARE(page.lbl_count->text(), QString("5 leveranciers"));
        QCOMPARE(page.table->item(1, 6)->text(), QString()); // null term listed empty
        QCOMPARE(page.table->item(0, 6)->text(), QString("30 dagen"));
        QCOMPARE(page.table->horizontalHeaderItem(1)->text(), QString("Email"));
    }

    void delete_refused_while_linked() {
        TestEnv env;
        const int id = add_leverancier("KPN");
        add_inkoop("INK-101", id);
        add_inkoop("INK-102", id);
        add_inkoop("INK-103", QVariant(), "KPN"); // a name in free text does not link
        LeveranciersPage page;
        page.refresh();
        QVERIFY(click_row_button(page.table, 0, "wis"));
        QCOMPARE(env.prompts().last().title, QString("In gebruik"));
        QCOMPARE(env.prompts().last().text,
                 QString("KPN is gekoppeld aan 2 facturen en kan niet worden verwijderd."));
        QVERIFY(load_leverancier(id));
    }

    void edit_from_the_row_refreshes() {
        TestEnv env;
        const int id = add_leverancier("Oud BV");
        LeveranciersPage page;
        page.refresh();
        QString title;
        on_dialog<LeverancierDialog>(env.prompts(), [&](LeverancierDialog& d) {
            title = d.windowTitle();
            d.inp_naam->setText("Nieuw BV");
            d._save();
        });
        QVERIFY(click_row_button(page.table, 0, "bewerk"));
        QCOMPARE(title, QString("Leverancier bewerken"));
        QCOMPARE(page.table->item(0, 0)->text(), QString("Nieuw BV"));
        QCOMPARE(load_leverancier(id)->naam, QString("Nieuw BV"));

        // a cancelled dialog changes nothing
        on_dialog<LeverancierDialog>(env.prompts(), [](LeverancierDialog& d) {
            d.inp_naam->setText("Weg");
            d.reject();
        });
        emit page.table->cellDoubleClicked(0, 1);
        QCOMPARE(load_leverancier(id)->naam, QString("Nieuw BV"));

        on_dialog<LeverancierDialog>(env.prompts(), [&](LeverancierDialog& d) {
            title = d.windowTitle();
            d.inp_naam->setText("Tweede");
            d._save();
        });
        page._new();
        QCOMPARE(title, QString("Nieuwe leverancier"));
        QCOMPARE(names(page.table), QStringList({"Nieuw BV", "Tweede"}));
    }
};

QTEST_MAIN(TestLeveranciers)
#include "test_leveranciers.moc"
