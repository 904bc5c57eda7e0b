#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/ui/register_table.h"
#include "sales/ui/uren_dialog.h"
#include "sales/ui/uren_page.h"
#include "sales/uren_store.h"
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
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {
const int A = demo::TECH_SOLUTIONS.id;
const int B = demo::KORENBLOEM.id;

struct Entry {
    QVariant datum = QStringLiteral("2024-06-03");
    QVariant klant_id = A;
    QVariant project = QStringLiteral("Website");
    QVariant omschrijving = QStringLiteral("Ontwerp");
    QVariant uren = 2.0;
    QVariant tarief = 80.0;
    QVariant btw_tarief = QStringLiteral("21%");
    QVariant factureerbaar = 1;
    QVariant gefactureerd = 0;
};

int add_entry(const Entry& e) {
    Db db = get_db();
    return int(
        db.insert("INSERT INTO uren (datum, klant_id, project, omschrijving, uren, tarief, btw_tarief, "
                  "factureerbaar, gefactureerd) VALUES (?,?,?,?,?,?,?,?,?)",
                  {e.datum, e.klant_id, e.project, e.omschrijving, e.uren, e.tarief, e.btw_tarief,
                   e.factureerbaar, e.gefactureerd}));
}

int count(const char* sql) {
    return get_db().scalar(sql).toInt();
}

QStringList row_texts(RegisterTable* t, int row) {
    QStringList out;
    for (int c = UrenPage::Datum; c < UrenPage::Knoppen; ++c)
        out << t->item(row, c)->text();
    return out;
}

// Clicks a row's tick box with the mouse, where the style draws it.
void click_tick(QTableView* view, int row) {
    if (!view->isVisible()) {
        view->resize(1100, 500);
        view->show();
    }
    const QModelIndex index = view->model()->index(row, UrenPage::Vink);
    view->scrollTo(index);
    QStyleOptionViewItem opt;
    opt.initFrom(view);
    opt.rect = view->visualRect(index);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
}

bool ticked(RegisterTable* t, int row) {
    return t->item(row, UrenPage::Vink)->checkState() == Qt::Checked;
}

int row_of(RegisterTable* t, int id) {
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->row_id(r).toInt() == id) return r;
    return -1;
}

void tick(UrenPage& page, const QList<int>& ids) {
    for (int id : ids)
        click_tick(page.table, row_of(page.table, id));
}

QStringList invoice_lines(int factuur_id) {
    QStringList out;
    for (const QSqlRecord& r : get_db().rows(
             "SELECT omschrijving, aantal, prijs, btw_tarief FROM factuur_regels WHERE factuur_id = ? "
             "ORDER BY id",
             {factuur_id}))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), fmt_eur(r.value(2).toDouble()),
                           r.value(3).toString()}
                   .join('|');
    return out;
}

} // namespace

Q_DECLARE_METATYPE(Entry)

class TestUren : public QObject {
    Q_OBJECT
private slots:
    void new_entry_saves_what_was_typed() {
        TestEnv env;
        UrenDialog dlg;
        QCOMPARE(dlg.windowTitle(), QString("Uren registreren"));
        QCOMPARE(dlg.lbl_totaal->text(), QString("Totaal excl. BTW: € 95,00"));
        QCOMPARE(dlg.datum->date(), QDate(2024, 6, 15));
        QCOMPARE(dlg.klant->currentText(), QString("-- Geen klant --"));
        dlg.klant->setCurrentIndex(dlg.klant->findText(demo::KORENBLOEM.naam));
        dlg.project->setText("  Webshop ");
        dlg.omschrijving->setText(" Koppeling betaalprovider ");
        dlg.uren->setValue(1.75);
        dlg.tarief->setValue(110);
        QCOMPARE(dlg.lbl_totaal->text(), QString("Totaal excl. BTW: € 192,50"));
        dlg.btw->setCurrentText("9%"); // not part of the total
        QCOMPARE(dlg.lbl_totaal->text(), QString("Totaal excl. BTW: € 192,50"));
        dlg.factureerbaar->setChecked(false);
        dlg._save();
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        const auto r = get_db().row("SELECT * FROM uren");
        QCOMPARE(r->value("datum").toString(), QString("2024-06-15"));
        QCOMPARE(r->value("klant_id").toInt(), B);
        QCOMPARE(r->value("project").toString(), QString("Webshop"));
        QCOMPARE(r->value("omschrijving").toString(), QString("Koppeling betaalprovider"));
        QCOMPARE(r->value("uren").toDouble(), 1.75);
        QCOMPARE(r->value("tarief").toDouble(), 110.0);
        QCOMPARE(r->value("btw_tarief").toString(), QString("9%"));
        QCOMPARE(r->value("factureerbaar").toInt(), 0);
        QCOMPARE(r->value("gefactureerd").toInt(), 0);
    }

    // What the dialog opens with for what is stored.
    void opens_stored_values_data() {
        QTest::addColumn<Entry>("stored");
        QTest::addColumn<QString>("shown"); // date|customer|hours|rate|VAT|billable
        QTest::newRow("as stored") << Entry{.klant_id = B, .uren = 7.25, .tarief = 120.0, .btw_tarief = "0%"}
                                   << "03-06-2024|" + demo::KORENBLOEM.naam + "|7.25|120.00|0%|1";
        QTest::newRow("rate 0 as 95")
            << Entry{.tarief = 0.0} << "03-06-2024|" + demo::TECH_SOLUTIONS.naam + "|2.00|95.00|21%|1";
        QTest::newRow("nulls") << Entry{.klant_id = null_text(),
                                        .uren = 0.0,
                                        .tarief = null_real(),
                                        .btw_tarief = null_text(),
                                        .factureerbaar = 0}
                               << "03-06-2024|-- Geen klant --|1.00|95.00|21%|0";
        QTest::newRow("unknown code, deleted customer, odd date")
            << Entry{.datum = "3-6-2024", .klant_id = 999, .btw_tarief = "6%"}
            << "15-06-2024|-- Geen klant --|2.00|80.00|21%|1";
    }
    void opens_stored_values() {
        QFETCH(Entry, stored);
        QFETCH(QString, shown);
        TestEnv env;
        UrenDialog dlg(nullptr, add_entry(stored));
        QCOMPARE(dlg.windowTitle(), QString("Uren bewerken"));
        QCOMPARE(QStringList({dlg.datum->date().toString("dd-MM-yyyy"), dlg.klant->currentText(),
                              fmt_decimaal(dlg.uren->value(), 2), fmt_decimaal(dlg.tarief->value(), 2),
                              dlg.btw->currentText(), dlg.factureerbaar->isChecked() ? "1" : "0"})
                     .join('|'),
                 shown);
    }

    // Editing changes only the entry; the invoicing flags stay as the conversion left them.
    void editing_keeps_the_invoicing_flags() {
        TestEnv env;
        const int id = add_entry({.gefactureerd = 1});
        get_db().exec("UPDATE uren SET factuur_id = 2 WHERE id = ?", {id});
        UrenDialog dlg(nullptr, id);
        dlg.uren->setValue(3);
        dlg._save();
        const auto r = get_db().row("SELECT uren, gefactureerd, factuur_id FROM uren WHERE id = ?", {id});
        QCOMPARE(r->value(0).toDouble(), 3.0);
        QCOMPARE(r->value(1).toInt(), 1);
        QCOMPARE(r->value(2).toInt(), 2);
        QCOMPARE(invoice_lines(2).size(), 2); // the invoice is left alone
    }

    void saving_a_deleted_entry_keeps_the_dialog() {
        TestEnv env;
        const int id = add_entry({});
        UrenDialog dlg(nullptr, id);
        get_db().exec("DELETE FROM uren WHERE id = ?", {id});
        dlg.omschrijving->setText("Nog bezig");
        dlg._save();
        QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QCOMPARE(env.prompts().last().text, QString("Urenregel niet gevonden"));
        QVERIFY(dlg.result() != QDialog::Accepted);
        QCOMPARE(dlg.omschrijving->text(), QString("Nog bezig"));
        QCOMPARE(count("SELECT COUNT(*) FROM uren"), 0);
    }

    void lists_newest_first_with_status_and_totals() {
        TestEnv env;
        add_entry({.datum = "2024-05-01", .omschrijving = "oud", .uren = 0.125, .tarief = 100.0});
        add_entry({.datum = "2024-06-03",
                   .klant_id = null_text(),
                   .omschrijving = "intern",
                   .uren = 1.5,
                   .btw_tarief = null_text(),
                   .factureerbaar = 0});
        add_entry({.datum = "2024-06-03", .omschrijving = "later ingevoerd", .gefactureerd = 1});
        add_entry({.datum = "juni", .klant_id = 999, .project = null_text(), .omschrijving = null_text()});
        UrenPage page;
        page.refresh();
        QStringList rows;
        for (int r = 0; r < page.table->rowCount(); ++r)
            rows << row_texts(page.table, r).join('|');
        // Text order puts the unreadable date first; ties on the date show the newest entry first.
        QCOMPARE(rows, QStringList({
                           "|–|||2.00|€ 80,00|€ 160,00|21%|Factureerbaar",
                           "03-06-2024|" + demo::TECH_SOLUTIONS.naam +
                               "|Website|later ingevoerd|2.00|€ 80,00|€ 160,00|21%|✓ Gefactureerd",
                           "03-06-2024|–|Website|intern|1.50|€ 80,00|€ 120,00|21%|Intern",
                           "01-05-2024|" + demo::TECH_SOLUTIONS.naam +
                               "|Website|oud|0.12|€ 100,00|€ 12,50|21%|"
                               "Factureerbaar",
                       }));
        // 5.625 hours round to even, as every shown number does.
        QCOMPARE(page.lbl_samenvatting->text(),
                 QString("4 regels  |  Totaal: 5.62 uur  |  € 452,50 excl. BTW"));
        QCOMPARE(page.table->item(1, UrenPage::Status)->foreground().color(), QColor("#16a34a"));
        QCOMPARE(page.table->item(2, UrenPage::Status)->foreground().color(), QColor("#8a90a8"));
        QCOMPARE(page.table->item(3, UrenPage::Status)->foreground().color(), QColor("#d97706"));
        QVERIFY(page.table->item(3, UrenPage::Status)->font().bold());
        QVERIFY(!page.table->item(2, UrenPage::Status)->font().bold());
    }

    // Only billable entries that are not invoiced yet can be ticked, with the mouse as a user does.
    void only_billable_open_entries_can_be_ticked() {
        TestEnv env;
        const int open = add_entry({});
        const int intern = add_entry({.factureerbaar = 0});
        const int done = add_entry({.gefactureerd = 1});
        UrenPage page;
        page.refresh();
        for (int id : {open, intern, done})
            click_tick(page.table, row_of(page.table, id));
        QVERIFY(ticked(page.table, row_of(page.table, open)));
        QVERIFY(!ticked(page.table, row_of(page.table, intern)));
        QVERIFY(!ticked(page.table, row_of(page.table, done)));
        click_tick(page.table, row_of(page.table, open));
        QVERIFY(!ticked(page.table, row_of(page.table, open)));
    }

    // Three entries of one customer and one without a customer make one invoice for that customer,
    // a line per entry in id order.
    void ticked_entries_become_one_invoice() {
        TestEnv env;
        const int a1 =
            add_entry({.project = "Website", .omschrijving = "Ontwerp", .uren = 1.5, .tarief = 90.0});
        const int a2 =
            add_entry({.project = "Webshop", .omschrijving = "", .uren = 2.25, .btw_tarief = "9%"});
        const int a3 = add_entry({.project = null_text(), .omschrijving = null_text(), .tarief = 0.0});
        const int none = add_entry(
            {.klant_id = null_text(), .omschrijving = "Overleg", .uren = 0.5, .btw_tarief = null_text()});
        const int other = add_entry({.omschrijving = "niet aangevinkt"});
        UrenPage page;
        page.refresh();
        QSignalSpy figures(&page, &Page::figuresChanged);
        tick(page, {none, a3, a1, a2});
        page.btn_factuur->click();

        QCOMPARE(env.prompts().last().title, QString("Factuur aangemaakt"));
        QCOMPARE(env.prompts().last().text,
                 QString("Factuur %1 aangemaakt met 4 regel(s).\nZie Verkoop om te bewerken.")
                     .arg(demo::VOLGENDE_VERKOOP));
        const auto f = get_db().row("SELECT * FROM facturen WHERE nummer = ?", {demo::VOLGENDE_VERKOOP});
        QVERIFY(f);
        QCOMPARE(f->value("klant_id").toInt(), A);
        QCOMPARE(f->value("datum").toString(), QString("2024-06-15"));
        QCOMPARE(f->value("type").toString(), QString("verkoop"));
        QCOMPARE(f->value("status").toString(), QString("openstaand"));
        QCOMPARE(f->value("notities").toString(), QString("Gegenereerd vanuit urenregistratie"));
        const int fid = f->value("id").toInt();
        QCOMPARE(invoice_lines(fid), QStringList({"Ontwerp|1.5|€ 90,00|21%", "Webshop|2.25|€ 80,00|9%",
                                                  "Werkzaamheden|2|€ 0,00|21%", "Overleg|0.5|€ 80,00|21%"}));
        QCOMPARE(count("SELECT COUNT(*) FROM uren WHERE gefactureerd = 1"), 4);
        QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM uren WHERE factuur_id = ?", {fid}).toInt(), 4);
        QCOMPARE(get_db().scalar("SELECT gefactureerd FROM uren WHERE id = ?", {other}).toInt(), 0);

        // The page shows them invoiced, their ticks gone and disabled; the dashboard is told.
        for (int id : {a1, a2, a3, none}) {
            const int r = row_of(page.table, id);
            QCOMPARE(page.table->item(r, UrenPage::Status)->text(), QString("✓ Gefactureerd"));
            QVERIFY(!ticked(page.table, r));
            QVERIFY(!(page.table->item(r, UrenPage::Vink)->flags() & Qt::ItemIsUserCheckable));
        }
        QCOMPARE(figures.count(), 1);
    }

    void refused_conversions_write_nothing_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing ticked") << "none"
                                        << "Selectie"
                                        << "Vink eerst uren aan (☑) die je wilt factureren.";
        QTest::newRow("two customers") << "two"
                                       << "Meerdere klanten"
                                       << "Selecteer uren van één klant per factuur.";
        QTest::newRow("number taken") << "taken"
                                      << "Fout"
                                      << "Factuurnummer VAST bestaat al";
        QTest::newRow("locked database") << "locked"
                                         << "Fout"
                                         << "locked";
        QTest::newRow("start number not whole") << "startnr"
                                                << "Fout"
                                                << "Startnummer 'tien' is geen geheel getal.";
    }
    void refused_conversions_write_nothing() {
        QFETCH(QString, fault);
        QFETCH(QString, title);
        QFETCH(QString, text);
        TestEnv env;
        if (fault == "taken") {
            set_setting("factuur_format", "VAST");
            TestDocument d("verkoop", "2024-01-02", {{1, 5.0}});
            d.nummer = "VAST";
            insert_document(d);
        } else if (fault == "startnr") {
            Settings s = load_settings();
            s.set("factuur_startnr", "tien");
            save_settings(s);
        }
        const int a = add_entry({});
        const int b = add_entry({.klant_id = fault == "two" ? B : A});
        const int invoices = count("SELECT COUNT(*) FROM facturen");
        UrenPage page;
        page.refresh();
        QSignalSpy figures(&page, &Page::figuresChanged);
        if (fault != "none") tick(page, {a, b});
        {
            Db other = get_db();
            if (fault == "locked") other.exec("BEGIN EXCLUSIVE");
            page.btn_factuur->click();
            if (fault == "locked") other.exec("ROLLBACK");
        }
        QCOMPARE(env.prompts().last().title, title);
        QVERIFY2(env.prompts().last().text.contains(text), qPrintable(env.prompts().last().text));
        QCOMPARE(count("SELECT COUNT(*) FROM facturen"), invoices);
        QCOMPARE(count("SELECT COUNT(*) FROM uren WHERE gefactureerd = 0 AND factuur_id IS NULL"), 2);
        QCOMPARE(figures.count(), 0);
        // The ticks stay for another try.
        QCOMPARE(ticked(page.table, row_of(page.table, a)), fault != "none");
        QCOMPARE(ticked(page.table, row_of(page.table, b)), fault != "none");
    }

    // The customer filter survives the refresh after "Filter"; a customer deleted since falls back to
    // every customer.
    void customer_filter_is_kept() {
        TestEnv env;
        add_entry({.klant_id = A, .omschrijving = "voor A"});
        add_entry({.klant_id = B, .omschrijving = "voor B"});
        add_entry({.klant_id = null_text(), .omschrijving = "zonder klant"});
        UrenPage page;
        page.refresh();
        QCOMPARE(page.klant_filter->itemText(0), QString("Alle klanten"));
        QCOMPARE(page.table->rowCount(), 3);
        page.klant_filter->setCurrentIndex(page.klant_filter->findText(demo::TECH_SOLUTIONS.naam));
        QCOMPARE(page.table->rowCount(), 3); // nothing happens until "Filter"
        page.btn_filter->click();
        QCOMPARE(page.table->rowCount(), 1);
        QCOMPARE(page.table->item(0, UrenPage::Omschrijving)->text(), QString("voor A"));
        QCOMPARE(page.klant_filter->currentText(), demo::TECH_SOLUTIONS.naam);
        page.refresh();
        QCOMPARE(page.klant_filter->currentText(), demo::TECH_SOLUTIONS.naam);
        QCOMPARE(page.table->rowCount(), 1);

        get_db().exec("DELETE FROM klanten WHERE id = ?", {A});
        page.refresh();
        QCOMPARE(page.klant_filter->currentText(), QString("Alle klanten"));
        QCOMPARE(page.table->rowCount(), 3);
    }

    void project_filter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("projects");
        QTest::newRow("any case") << "web" << QStringList({"Website", "WEBSHOP"});
        QTest::newRow("trimmed") << "  WEB " << QStringList({"Website", "WEBSHOP"});
        QTest::newRow("underscore is any letter") << "b_i" << QStringList({"Website"});
        QTest::newRow("percent is anything") << "w%p" << QStringList({"WEBSHOP"});
        QTest::newRow("empty lists all") << "" << QStringList({"Website", "WEBSHOP", "Onderhoud", ""});
    }
    void project_filter() {
        QFETCH(QString, filter);
        QFETCH(QStringList, projects);
        TestEnv env;
        add_entry({.datum = "2024-06-04", .project = "Website"});
        add_entry({.datum = "2024-06-03", .project = "WEBSHOP"});
        add_entry({.datum = "2024-06-02", .project = "Onderhoud"});
        add_entry({.datum = "2024-06-01", .project = null_text()});
        UrenPage page;
        page.project_filter->setText(filter);
        page.btn_filter->click();
        QStringList shown;
        for (int r = 0; r < page.table->rowCount(); ++r)
            shown << page.table->item(r, UrenPage::Project)->text();
        QCOMPARE(shown, projects);
    }

    void edit_new_and_delete_from_the_page() {
        TestEnv env;
        const int first = add_entry({.datum = "2024-06-04", .omschrijving = "Ontwerp"});
        add_entry({.datum = "2024-06-03", .omschrijving = "Bouw", .gefactureerd = 1});
        UrenPage page;
        page.refresh();
        on_dialog<UrenDialog>(env.prompts(), [](UrenDialog& d) {
            QCOMPARE(d.omschrijving->text(), QString("Ontwerp"));
            d.uren->setValue(4);
            d._save();
        });
        QVERIFY(click_row_button(page.table, 0, "bewerk"));
        QCOMPARE(page.table->item(0, UrenPage::Uren)->text(), QString("4.00"));

        on_dialog<UrenDialog>(env.prompts(), [](UrenDialog& d) {
            QCOMPARE(d.omschrijving->text(), QString("Bouw"));
            d.reject();
        });
        emit page.table->cellDoubleClicked(1, UrenPage::Klant);

        on_dialog<UrenDialog>(env.prompts(), [](UrenDialog& d) {
            QCOMPARE(d.windowTitle(), QString("Uren registreren"));
            d.omschrijving->setText("Nieuw");
            d._save();
        });
        page.btn_nieuw->click();
        QCOMPARE(page.table->rowCount(), 3);
        QCOMPARE(page.table->item(0, UrenPage::Omschrijving)->text(), QString("Nieuw"));

        // An invoiced entry can be deleted; its invoice stays.
        env.prompts().answer(false);
        QVERIFY(click_row_button(page.table, 2, "wis"));
        QCOMPARE(env.prompts().last().title, QString("Verwijderen"));
        QCOMPARE(env.prompts().last().text, QString("'Bouw' verwijderen?"));
        QCOMPARE(page.table->rowCount(), 3);
        env.prompts().answer(true);
        QVERIFY(click_row_button(page.table, 2, "wis"));
        QCOMPARE(page.table->rowCount(), 2);
        QCOMPARE(count("SELECT COUNT(*) FROM uren WHERE omschrijving = 'Bouw'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM facturen"), int(demo::FACTUREN.size()));
        QVERIFY(row_of(page.table, first) >= 0);
    }

    // Deleting the invoice leaves its entries invoiced: nothing resets the flag.
    void deleting_the_invoice_leaves_entries_invoiced() {
        TestEnv env;
        const int id = add_entry({});
        const UrenFactuur f = uren_naar_factuur({id});
        QCOMPARE(f.uitkomst, UrenFactuur::Uitkomst::Aangemaakt);
        get_db().exec("DELETE FROM facturen WHERE id = ?", {f.factuur_id});
        UrenPage page;
        page.refresh();
        QCOMPARE(page.table->item(0, UrenPage::Status)->text(), QString("✓ Gefactureerd"));
        QVERIFY(!(page.table->item(0, UrenPage::Vink)->flags() & Qt::ItemIsUserCheckable));
    }
};

QTEST_MAIN(TestUren)
#include "test_uren.moc"
