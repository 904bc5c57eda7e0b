#include "core/clock.h"
#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/ui/register_table.h"
#include "sales/periodieke_facturen_store.h"
#include "sales/ui/periodieke_facturen_page.h"
#include "sales/ui/periodieke_factuur_dialog.h"
#include "support/dialog_driver.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
struct Template {
    QVariant naam = QStringLiteral("Hosting");
    QVariant klant_id = demo::KORENBLOEM.id;
    QVariant interval = QStringLiteral("Maandelijks");
    QVariant volgende_datum = QVariant(); // none
    QVariant omschrijving = QStringLiteral("Webhosting");
    QVariant prijs = 25.0;
    QVariant btw_tarief = QStringLiteral("21%");
    QVariant actief = 1;
};

int add_template(const Template& t) {
    Db db = get_db();
    return int(db.insert(
        "INSERT INTO periodieke_facturen (naam, klant_id, interval, volgende_datum, omschrijving, "
        "prijs, btw_tarief, actief) VALUES (?,?,?,?,?,?,?,?)",
        {t.naam, t.klant_id, t.interval, t.volgende_datum, t.omschrijving, t.prijs, t.btw_tarief, t.actief}));
}

QString volgende(int id) {
    return get_db().scalar("SELECT volgende_datum FROM periodieke_facturen WHERE id = ?", {id}).toString();
}

int invoice_count() {
    return get_db().scalar("SELECT COUNT(*) FROM facturen").toInt();
}

// The invoices the run made (their notes say so), with their single line, by id.
QStringList made_invoices() {
    QStringList out;
    for (const QSqlRecord& r : get_db().rows(
             "SELECT f.nummer, f.datum, f.klant_id, f.type, f.status, f.notities, r.omschrijving, r.aantal, "
             "r.prijs, r.btw_tarief FROM facturen f JOIN factuur_regels r ON r.factuur_id = f.id "
             "WHERE f.notities LIKE 'Periodiek: %' ORDER BY f.id, r.id"))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                           r.value(3).toString(), r.value(4).toString(), r.value(5).toString(),
                           r.value(6).toString(), r.value(7).toString(), fmt_eur(r.value(8).toDouble()),
                           r.value(9).toString()}
                   .join('|');
    return out;
}

QStringList row_texts(RegisterTable* t, int row) {
    QStringList out;
    for (int c = 0; c < t->columnCount() - 1; ++c)
        out << t->item(row, c)->text();
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Template)

class TestPeriodiekeFacturen : public QObject {
    Q_OBJECT
private slots:
    void next_date_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("monthly") << QDate(2024, 3, 15) << "Maandelijks" << QDate(2024, 4, 15);
        QTest::newRow("monthly past December") << QDate(2024, 12, 10) << "Maandelijks" << QDate(2025, 1, 10);
        QTest::newRow("quarterly past December") << QDate(2024, 11, 15) << "Kwartaal" << QDate(2025, 2, 15);
        QTest::newRow("yearly") << QDate(2024, 6, 1) << "Jaarlijks" << QDate(2025, 6, 1);
        QTest::newRow("31 January, leap year") << QDate(2024, 1, 31) << "Maandelijks" << QDate(2024, 2, 29);
        QTest::newRow("31 January") << QDate(2023, 1, 31) << "Maandelijks" << QDate(2023, 2, 28);
        QTest::newRow("31 August quarterly") << QDate(2024, 8, 31) << "Kwartaal" << QDate(2024, 11, 30);
        QTest::newRow("30 November quarterly") << QDate(2024, 11, 30) << "Kwartaal" << QDate(2025, 2, 28);
        QTest::newRow("30 November quarterly, leap year")
            << QDate(2023, 11, 30) << "Kwartaal" << QDate(2024, 2, 29);
        QTest::newRow("29 February yearly") << QDate(2024, 2, 29) << "Jaarlijks" << QDate(2025, 2, 28);
        // Once on a shorter day, a template stays there: only the next date is kept.
        QTest::newRow("29 February monthly") << QDate(2024, 2, 29) << "Maandelijks" << QDate(2024, 3, 29);
        QTest::newRow("another interval counts as yearly")
            << QDate(2024, 5, 5) << "Wekelijks" << QDate(2025, 5, 5);
    }
    void next_date() {
        QFETCH(QDate, from);
        QFETCH(QString, interval);
        QFETCH(QDate, expected);
        QCOMPARE(volgende_periode(from, interval), expected);
    }

    void due_needs_a_strict_iso_date_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("due");
        QTest::newRow("today") << "2024-06-15" << true;
        QTest::newRow("long ago") << "2019-01-31" << true;
        QTest::newRow("tomorrow") << "2024-06-16" << false;
        QTest::newRow("day first") << "15-06-2024" << false;
        QTest::newRow("single digits") << "2024-6-1" << false;
        QTest::newRow("with a time") << "2024-06-01T10:00" << false;
        QTest::newRow("no such day") << "2024-02-30" << false;
        QTest::newRow("empty") << "" << false;
    }
    void due_needs_a_strict_iso_date() {
        QFETCH(QString, stored);
        QFETCH(bool, due);
        QCOMPARE(is_vervallen(stored, QDate(2024, 6, 15)), due);
    }

    // The run on 20 March of a template due on 15 March: an invoice dated on the day of the run, the
    // next date one month on from the old one.
    void run_makes_the_invoice_and_moves_the_date() {
        TestEnv env(true, QDate(2024, 3, 20));
        const int id = add_template({.volgende_datum = "2024-03-15", .btw_tarief = "9%"});
        PeriodiekeFacturenPage page;
        page.refresh();
        QCOMPARE(row_texts(page.table, 0), QStringList({"Hosting", demo::KORENBLOEM.naam, "Maandelijks",
                                                        "15-03-2024", "€ 25,00", "⚡ Vervallen"}));
        page.btn_aanmaken->click();
        QCOMPARE(env.prompts().last().title, QString("Aangemaakt"));
        QCOMPARE(env.prompts().last().text, QString("1 factuur/facturen aangemaakt."));
        QCOMPARE(made_invoices(), QStringList({"F2024-004|2024-03-20|2|verkoop|openstaand|Periodiek: "
                                               "Hosting|Webhosting|1|€ 25,00|9%"}));
        QCOMPARE(volgende(id), QString("2024-04-15"));
        // The page shows the new date, no longer due.
        QCOMPARE(row_texts(page.table, 0).value(3), QString("15-04-2024"));
        QCOMPARE(row_texts(page.table, 0).value(5), QString("Actief"));
        QCOMPARE(page.lbl_info->text(), QString("1 sjablonen"));
    }

    // Numbers are asked on the run's connection: the second invoice counts the first.
    void one_run_numbers_consecutively() {
        TestEnv env;
        for (const char* nr : {"F2024-004", "F2024-005", "F2024-006"}) {
            TestDocument d("verkoop", "2024-04-01", {{1, 10.0}});
            d.nummer = nr;
            insert_document(d);
        }
        add_template({.naam = "B", .volgende_datum = "2024-06-01"});
        add_template({.naam = "A", .volgende_datum = "2024-05-01", .omschrijving = QVariant()});
        QCOMPARE(maak_vervallen_facturen(), 2);
        QCOMPARE(
            made_invoices(),
            QStringList({"F2024-007|2024-06-15|2|verkoop|openstaand|Periodiek: B|Webhosting|1|€ 25,00|21%",
                         "F2024-008|2024-06-15|2|verkoop|openstaand|Periodiek: A|A|1|€ 25,00|21%"}));
    }

    // What a template holds decides what the run does with it.
    void run_by_template_data() {
        QTest::addColumn<Template>("t");
        QTest::addColumn<QString>("invoice"); // empty: none made
        QTest::addColumn<QString>("next");
        QTest::newRow("paused and past") << Template{.volgende_datum = "2024-01-01", .actief = 0} << ""
                                         << "2024-01-01";
        QTest::newRow("not due yet") << Template{.volgende_datum = "2024-06-16"} << ""
                                     << "2024-06-16";
        QTest::newRow("no date") << Template{} << ""
                                 << "";
        QTest::newRow("not an ISO date") << Template{.volgende_datum = "01-06-2024"} << ""
                                         << "01-06-2024";
        QTest::newRow("no description, price, code or interval")
            << Template{.klant_id = null_text(),
                        .interval = null_text(),
                        .volgende_datum = "2024-01-31",
                        .omschrijving = "",
                        .prijs = null_real(),
                        .btw_tarief = null_text()}
            << "F2024-004|2024-06-15||verkoop|openstaand|Periodiek: Hosting|Hosting|1|€ 0,00|21%"
            << "2024-02-29";
        QTest::newRow("several periods behind: one invoice")
            << Template{.interval = "Kwartaal", .volgende_datum = "2023-08-31"}
            << "F2024-004|2024-06-15|2|verkoop|openstaand|Periodiek: Hosting|Webhosting|1|€ 25,00|21%"
            << "2023-11-30";
    }
    void run_by_template() {
        QFETCH(Template, t);
        QFETCH(QString, invoice);
        QFETCH(QString, next);
        TestEnv env;
        const int id = add_template(t);
        PeriodiekeFacturenPage page;
        page._aanmaken_vervallen();
        QCOMPARE(env.prompts().last().text,
                 QString("%1 factuur/facturen aangemaakt.").arg(invoice.isEmpty() ? 0 : 1));
        QCOMPARE(made_invoices(), invoice.isEmpty() ? QStringList() : QStringList{invoice});
        QCOMPARE(volgende(id), next);
    }

    // The run is all or nothing: a failure on the second invoice takes the first one and the moved
    // dates with it.
    void failed_run_stores_nothing_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pattern without {NR}") << "FACT-{JAAR}" << false << "FACT-2024 bestaat al";
        QTest::newRow("locked database") << "" << true << "locked";
    }
    void failed_run_stores_nothing() {
        QFETCH(QString, pattern);
        QFETCH(bool, locked);
        QFETCH(QString, reason);
        TestEnv env;
        if (!pattern.isEmpty()) set_setting("factuur_format", pattern);
        const int a = add_template({.volgende_datum = "2024-06-01"});
        const int b = add_template({.volgende_datum = "2024-05-01"});
        const int before = invoice_count();
        PeriodiekeFacturenPage page;
        page.refresh();
        {
            Db other = get_db();
            if (locked) other.exec("BEGIN EXCLUSIVE");
            page.btn_aanmaken->click();
            if (locked) other.exec("ROLLBACK");
        }
        QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QVERIFY2(env.prompts().last().text.contains(reason), qPrintable(env.prompts().last().text));
        QVERIFY(!env.prompts().titles().contains("Aangemaakt"));
        QCOMPARE(invoice_count(), before);
        QCOMPARE(
            get_db().scalar("SELECT COUNT(*) FROM factuur_regels WHERE omschrijving = 'Webhosting'").toInt(),
            0);
        QCOMPARE(volgende(a), QString("2024-06-01"));
        QCOMPARE(volgende(b), QString("2024-05-01"));
    }

    // By next date in text order, templates without one first, ties by id; the due test ignores
    // whether a template is active.
    void lists_in_date_order_and_counts_due() {
        TestEnv env;
        add_template({.naam = "later", .volgende_datum = "2024-09-01"});
        add_template({.naam = "gepauzeerd", .klant_id = 999, .volgende_datum = "2024-02-01", .actief = 0});
        add_template({.naam = "zonder datum", .klant_id = null_text()});
        add_template({.naam = "fout", .volgende_datum = "31-12-2023", .actief = 0});
        add_template({.naam = "vandaag", .volgende_datum = "2024-06-15", .prijs = 1234.5});
        PeriodiekeFacturenPage page;
        page.refresh();
        QStringList rows;
        for (int r = 0; r < page.table->rowCount(); ++r)
            rows << row_texts(page.table, r).join('|');
        QCOMPARE(rows,
                 QStringList({
                     "zonder datum|–|Maandelijks||€ 25,00|Actief",
                     "gepauzeerd|–|Maandelijks|01-02-2024|€ 25,00|⚡ Vervallen",
                     "vandaag|" + demo::KORENBLOEM.naam + "|Maandelijks|15-06-2024|€ 1.234,50|⚡ Vervallen",
                     "later|" + demo::KORENBLOEM.naam + "|Maandelijks|01-09-2024|€ 25,00|Actief",
                     "fout|" + demo::KORENBLOEM.naam + "|Maandelijks|31-12-2023|€ 25,00|Inactief",
                 }));
        QCOMPARE(page.lbl_info->text(), QString("5 sjablonen  |  ⚡ 2 vervallen"));
        const QColor red("#dc2626");
        QCOMPARE(page.table->item(1, 3)->foreground().color(), red);
        QCOMPARE(page.table->item(1, 5)->foreground().color(), red);
        QCOMPARE(page.table->item(3, 3)->foreground().color(), QColor("#1a1d26"));
        QCOMPARE(page.table->item(3, 5)->foreground().color(), QColor("#16a34a"));
        QCOMPARE(page.table->item(4, 3)->foreground().color(), QColor("#1a1d26"));
        QCOMPARE(page.table->item(4, 5)->foreground().color(), QColor("#aab0c4"));
    }

    void dialog_starts_saves_and_loads() {
        TestEnv env;
        PeriodiekeFactuurDialog dlg;
        QCOMPARE(dlg.windowTitle(), QString("Periodieke factuur"));
        QCOMPARE(dlg.volgende_datum->date(), QDate(2024, 7, 15));
        QCOMPARE(dlg.klant->currentText(), QString("-- Selecteer klant --"));
        QCOMPARE(dlg.interval->currentText(), QString("Maandelijks"));
        QCOMPARE(dlg.btw->currentText(), QString("21%"));
        QCOMPARE(dlg.prijs->value(), 0.0);
        QVERIFY(dlg.actief->isChecked());

        dlg.naam->setText("  Retainer ");
        dlg.klant->setCurrentIndex(dlg.klant->findText(demo::RIVIERZICHT.naam));
        dlg.interval->setCurrentText("Kwartaal");
        dlg.volgende_datum->setDate(QDate(2024, 8, 31));
        dlg.omschrijving->setText(" Advies ");
        dlg.prijs->setValue(1500.25);
        dlg.btw->setCurrentText("0%");
        dlg.actief->setChecked(false);
        dlg._save();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const auto r = get_db().row("SELECT * FROM periodieke_facturen");
        QCOMPARE(r->value("naam").toString(), QString("Retainer"));
        QCOMPARE(r->value("klant_id").toInt(), demo::RIVIERZICHT.id);
        QCOMPARE(r->value("interval").toString(), QString("Kwartaal"));
        QCOMPARE(r->value("volgende_datum").toString(), QString("2024-08-31"));
        QCOMPARE(r->value("omschrijving").toString(), QString("Advies"));
        QCOMPARE(r->value("prijs").toDouble(), 1500.25);
        QCOMPARE(r->value("btw_tarief").toString(), QString("0%"));
        QCOMPARE(r->value("actief").toInt(), 0);

        PeriodiekeFactuurDialog again(nullptr, r->value("id").toInt());
        QCOMPARE(again.naam->text(), QString("Retainer"));
        QCOMPARE(again.klant->currentText(), demo::RIVIERZICHT.naam);
        QCOMPARE(again.interval->currentText(), QString("Kwartaal"));
        QCOMPARE(again.volgende_datum->date(), QDate(2024, 8, 31));
        QCOMPARE(again.omschrijving->text(), QString("Advies"));
        QCOMPARE(again.prijs->value(), 1500.25);
        QCOMPARE(again.btw->currentText(), QString("0%"));
        QVERIFY(!again.actief->isChecked());
    }

    void dialog_needs_a_name() {
        TestEnv env;
        PeriodiekeFactuurDialog dlg;
        dlg.naam->setText("   ");
        dlg.omschrijving->setText("Iets");
        dlg._save();
        QCOMPARE(env.prompts().last().kind, prompts::Kind::Warning);
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QCOMPARE(env.prompts().last().text, QString("Naam verplicht."));
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(dlg.omschrijving->text(), QString("Iets"));
        QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM periodieke_facturen").toInt(), 0);
    }

    // Values no list offers open on the first entry; a customer deleted since opens as none.
    void dialog_loads_what_no_list_offers() {
        TestEnv env;
        const int id = add_template(
            {.klant_id = 999, .interval = "Wekelijks", .volgende_datum = "morgen", .btw_tarief = "6%"});
        PeriodiekeFactuurDialog dlg(nullptr, id);
        QCOMPARE(dlg.klant->currentText(), QString("-- Selecteer klant --"));
        QCOMPARE(dlg.interval->currentText(), QString("Maandelijks"));
        QCOMPARE(dlg.btw->currentText(), QString("21%"));
        QCOMPARE(dlg.volgende_datum->date(), QDate(2024, 7, 15));
        // Saved as shown, without a customer.
        dlg._save();
        QVERIFY(get_db().scalar("SELECT klant_id FROM periodieke_facturen WHERE id = ?", {id}).isNull());
    }

    void saving_a_template_deleted_meanwhile_keeps_the_dialog() {
        TestEnv env;
        const int id = add_template({.volgende_datum = "2024-07-01"});
        PeriodiekeFactuurDialog dlg(nullptr, id);
        get_db().exec("DELETE FROM periodieke_facturen WHERE id = ?", {id});
        dlg.naam->setText("Nieuw");
        dlg._save();
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QCOMPARE(env.prompts().last().text, QString("Sjabloon niet gevonden"));
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM periodieke_facturen").toInt(), 0);
    }

    void edit_and_delete_from_the_rows() {
        TestEnv env;
        add_template({.naam = "Hosting", .volgende_datum = "2024-07-01"});
        add_template({.naam = "Onderhoud", .volgende_datum = "2024-08-01"});
        PeriodiekeFacturenPage page;
        page.refresh();
        on_dialog<PeriodiekeFactuurDialog>(env.prompts(), [](PeriodiekeFactuurDialog& d) {
            QCOMPARE(d.naam->text(), QString("Onderhoud"));
            d.volgende_datum->setDate(QDate(2024, 6, 1));
            d._save();
        });
        QVERIFY(click_row_button(page.table, 1, "bewerk"));
        // Now due, and listed first.
        QCOMPARE(page.table->item(0, 0)->text(), QString("Onderhoud"));
        QCOMPARE(page.lbl_info->text(), QString("2 sjablonen  |  ⚡ 1 vervallen"));

        on_dialog<PeriodiekeFactuurDialog>(env.prompts(), [](PeriodiekeFactuurDialog& d) {
            QCOMPARE(d.naam->text(), QString("Hosting"));
            d.reject();
        });
        emit page.table->cellDoubleClicked(1, 2);

        env.prompts().answer(false);
        QVERIFY(click_row_button(page.table, 1, "wis"));
        QCOMPARE(env.prompts().last().title, QString("Verwijderen"));
        QCOMPARE(env.prompts().last().text, QString("'Hosting' verwijderen?"));
        QCOMPARE(page.table->rowCount(), 2);
        env.prompts().answer(true);
        QVERIFY(click_row_button(page.table, 1, "wis"));
        QCOMPARE(page.table->rowCount(), 1);
        QCOMPARE(get_db().scalar("SELECT naam FROM periodieke_facturen").toString(), QString("Onderhoud"));

        on_dialog<PeriodiekeFactuurDialog>(env.prompts(), [](PeriodiekeFactuurDialog& d) {
            d.naam->setText("Licentie");
            d._save();
        });
        page.btn_nieuw->click();
        QCOMPARE(page.table->rowCount(), 2);
    }
};

QTEST_MAIN(TestPeriodiekeFacturen)
#include "test_periodieke_facturen.moc"
