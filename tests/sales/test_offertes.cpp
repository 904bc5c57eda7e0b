// Quotes through their real page and dialog on a real database file: numbers proposed for quotes
// and credit notes, line totals in the dialogs and the lists, the conversion into an invoice and
// the refusals that keep the dialog's input.
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/regels_store.h"
#include "core/ui/regels_table.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "core/ui/style.h"
#include "sales/offertes_store.h"
#include "sales/ui/creditnota_dialog.h"
#include "sales/ui/creditnotas_page.h"
#include "sales/ui/offerte_dialog.h"
#include "sales/ui/offertes_page.h"
#include "support/dialog_driver.h"
#include "support/regel_cells.h"
#include "support/table_clicks.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

namespace {

using Regels = QList<Regel>;
using Nummers = QList<std::pair<QString, QString>>; // number and date, in the order of creation

// The line part both dialogs share, whichever dialog holds it.
struct Editor {
    std::unique_ptr<QDialog> dialog;
    RegelsTable* tabel;
    QPushButton* btn_regel;
    QLabel* lbl_totaal;
    QLineEdit* inp_nummer;
};

Editor open_editor(const QString& soort, std::optional<int> id = std::nullopt) {
    if (soort == QLatin1String("offerte")) {
        auto* d = new OfferteDialog(nullptr, id);
        return {std::unique_ptr<QDialog>(d), d->tabel, d->btn_regel, d->lbl_totaal, d->inp_nummer};
    }
    auto* d = new CreditnotaDialog(nullptr, id);
    return {std::unique_ptr<QDialog>(d), d->tabel, d->btn_regel, d->lbl_totaal, d->inp_nummer};
}

QPushButton* knop(QWidget* in, const QString& text) {
    for (QPushButton* b : in->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QString vat_field(RegelsTable* t, int row) {
    return t->model()
        ->index(row, t->column(RegelsModel::Kolom::Btw))
        .data(RegelsModel::BtwBedragRole)
        .toString();
}

int tel(const char* sql, const QVariantList& binds = {}) {
    return get_db().scalar(QString::fromLatin1(sql), binds).toInt();
}

int offerte(const QString& nummer, const QList<TestLine>& regels = {}, const QVariant& klant = {},
            const QVariant& status = {}) {
    TestDocument d("offerte", "2024-05-01", regels, status);
    d.nummer = nummer;
    d.klant_id = klant;
    d.geldig_tot = "2024-05-31";
    return insert_document(d);
}

QStringList teksten(const QList<Regel>& regels) {
    QStringList out;
    for (const Regel& r : regels)
        out << QStringLiteral("%1|%2|%3|%4").arg(r.omschrijving).arg(r.aantal).arg(r.prijs).arg(r.btw_tarief);
    return out;
}

QStringList opgeslagen(RegelTabel tabel, int id) {
    Db db = get_db();
    return teksten(load_regels(db, tabel, id));
}

// Shown with the window's style sheet, whose rule for table items paints over a plain cell background.
void toon(QWidget& page) {
    page.setStyleSheet(scaled_style(1.0));
    page.resize(1200, 700);
    page.show();
    static_cast<Page&>(page).refresh();
}

// The colour painted at the right end of a cell, past its text.
QColor cell_colour(QTableView* view, int row, int column) {
    view->clearSelection();
    const QRect r = view->visualRect(view->model()->index(row, column));
    return view->viewport()->grab().toImage().pixelColor(r.right() - 2, r.center().y());
}

} // namespace

class TestOffertes : public QObject {
    Q_OBJECT
private slots:
    void proposed_numbers_data();
    void proposed_numbers();
    void totals_in_dialog_and_list_data();
    void totals_in_dialog_and_list();
    void removing_lines_follows_the_button_data();
    void removing_lines_follows_the_button();
    void quote_written_edited_and_deleted();
    void stored_oddities_load_as_the_defaults();
    void conversion_makes_an_open_invoice();
    void failing_conversion_leaves_nothing_data();
    void failing_conversion_leaves_nothing();
    void refused_saves_keep_the_input();
};

void TestOffertes::proposed_numbers_data() {
    QTest::addColumn<QString>("soort");
    QTest::addColumn<QDate>("vandaag");
    QTest::addColumn<Nummers>("bestaand");
    QTest::addColumn<bool>("wis_laatste");
    QTest::addColumn<QString>("voorstel");

    const QDate juni(2024, 6, 15);
    QTest::newRow("first quote") << "offerte" << juni << Nummers{} << false << "O2024-001";
    // The counter runs on over the year and only the last-created quote counts, not the highest.
    QTest::newRow("after last year's")
        << "offerte" << juni << Nummers{{"O2024-030", ""}, {"O2023-017", ""}} << false << "O2024-018";
    QTest::newRow("after deleting the last")
        << "offerte" << juni << Nummers{{"O2024-004", ""}, {"O2024-009", ""}} << true << "O2024-005";
    QTest::newRow("past one typed by hand")
        << "offerte" << juni << Nummers{{"O2024-007", ""}, {"O2024-008", ""}, {"O2024-006", ""}} << false
        << "O2024-009";
    QTest::newRow("last without a counter")
        << "offerte" << juni << Nummers{{"O2024-012", ""}, {"Spoed", ""}} << false << "O2024-001";
    QTest::newRow("first credit note of the year")
        << "creditnota" << juni << Nummers{{"CN-2023-004", "2023-11-02"}} << false << "CN-2024-001";
    // Dated in December, entered in January with the new year's number: the next counts on past it.
    QTest::newRow("credit note dated last year")
        << "creditnota" << QDate(2025, 1, 10) << Nummers{{"CN-2025-001", "2024-12-28"}} << false
        << "CN-2025-002";
}

void TestOffertes::proposed_numbers() {
    QFETCH(QString, soort);
    QFETCH(QDate, vandaag);
    QFETCH(Nummers, bestaand);
    QFETCH(bool, wis_laatste);
    QFETCH(QString, voorstel);
    TestEnv env(true, vandaag);
    int laatste = 0;
    for (const auto& [nummer, datum] : bestaand) {
        TestDocument d(soort, datum.isEmpty() ? "2024-05-01" : datum, {{1, 10.0}});
        d.nummer = nummer;
        laatste = insert_document(d);
    }
    if (wis_laatste) delete_offerte(laatste);

    Editor e = open_editor(soort);
    QCOMPARE(e.inp_nummer->text(), voorstel);
    // The proposal is one the save takes.
    if (soort == QLatin1String("offerte"))
        static_cast<OfferteDialog*>(e.dialog.get())->_save();
    else
        static_cast<CreditnotaDialog*>(e.dialog.get())->_save();
    QCOMPARE(e.dialog->result(), int(QDialog::Accepted));
    QCOMPARE(env.prompts().asked().size(), 0);
}

void TestOffertes::totals_in_dialog_and_list_data() {
    QTest::addColumn<QString>("soort");
    QTest::addColumn<Regels>("regels");
    QTest::addColumn<QStringList>("btw_velden");
    QTest::addColumn<QString>("totaal");

    const Regels twee{{"Ontwerp", 2, 100.0, "21%"}, {"Drukwerk", 1, 50.0, "9%"}};
    QTest::newRow("quote") << "offerte" << twee << QStringList{"€ 42,00", "€ 4,50"} << "€ 296,50";
    QTest::newRow("credit note") << "creditnota" << twee << QStringList{"€ 42,00", "€ 4,50"} << "€ 296,50";
    // The VAT of 3,50 is 0,735, shown as 0,73; the total is what is shown added up, 3,50 + 0,73
    // (the unrounded 4,235 would show € 4,24).
    QTest::newRow("quote, half a cent")
        << "offerte" << Regels{{"x", 1, 3.5, "21%"}} << QStringList{"€ 0,73"} << "€ 4,23";
    QTest::newRow("credit note, half a cent")
        << "creditnota" << Regels{{"x", 1, 3.5, "21%"}} << QStringList{"€ 0,73"} << "€ 4,23";
}

void TestOffertes::totals_in_dialog_and_list() {
    QFETCH(QString, soort);
    QFETCH(Regels, regels);
    QFETCH(QStringList, btw_velden);
    QFETCH(QString, totaal);
    TestEnv env;
    const bool is_offerte = soort == QLatin1String("offerte");
    std::unique_ptr<Page> page(is_offerte ? static_cast<Page*>(new OffertesPage) : new CreditnotasPage);
    toon(*page);

    QStringList velden;
    QString label;
    const auto vul = [&](RegelsTable* t, QLabel* l, const std::function<void()>& opslaan) {
        t->set_regels(regels);
        for (int r = 0; r < t->rowCount(); ++r)
            velden << vat_field(t, r);
        label = l->text();
        opslaan();
    };
    if (is_offerte)
        on_dialog<OfferteDialog>(env.prompts(), [&](OfferteDialog& d) {
            vul(d.tabel, d.lbl_totaal, [&] { d.btn_opslaan->click(); });
        });
    else
        on_dialog<CreditnotaDialog>(env.prompts(), [&](CreditnotaDialog& d) {
            vul(d.tabel, d.lbl_totaal, [&] { d.btn_opslaan->click(); });
        });
    knop(page.get(), is_offerte ? "+ Nieuwe offerte" : "+ Nieuwe creditnota")->click();
    QCOMPARE(env.prompts().last().answer.toInt(), int(QDialog::Accepted));

    QCOMPARE(velden, btw_velden);
    QCOMPARE(label, "Totaal incl. BTW: " + totaal);
    auto* table = page->findChild<RegisterTable*>();
    QCOMPARE(table->rowCount(), 1);
    QCOMPARE(table->item(0, is_offerte ? 5 : 4)->text(), totaal);
}

void TestOffertes::removing_lines_follows_the_button_data() {
    QTest::addColumn<QString>("soort");
    QTest::newRow("quote") << "offerte";
    QTest::newRow("credit note") << "creditnota";
}

void TestOffertes::removing_lines_follows_the_button() {
    QFETCH(QString, soort);
    TestEnv env;
    Editor e = open_editor(soort);
    QCOMPARE(e.tabel->rowCount(), 1); // a new document starts with one empty line
    e.btn_regel->click();
    e.btn_regel->click();
    const QStringList namen{"een", "twee", "drie"};
    for (int r = 0; r < 3; ++r) {
        type_in_regel_cell(e.tabel, r, 0, namen[r]);
        type_in_regel_cell(e.tabel, r, 2, QString::number((r + 1) * 100));
    }
    QCOMPARE(e.lbl_totaal->text(), QString("Totaal incl. BTW: € 726,00"));

    click_regel_wis(e.tabel, 0);
    QCOMPARE(e.tabel->rowCount(), 2);
    QCOMPARE(e.lbl_totaal->text(), QString("Totaal incl. BTW: € 605,00"));
    // The former third line now stands second; its own button removes it.
    click_regel_wis(e.tabel, 1);
    QCOMPARE(e.tabel->rowCount(), 1);
    QCOMPARE(regel_cell_text(e.tabel, 0, 0), QString("twee"));
    QCOMPARE(e.lbl_totaal->text(), QString("Totaal incl. BTW: € 242,00"));
    QCOMPARE(env.prompts().asked().size(), 0); // no question
}

void TestOffertes::quote_written_edited_and_deleted() {
    TestEnv env;
    OffertesPage page;
    toon(page);

    QStringList klanten;
    on_dialog<OfferteDialog>(env.prompts(), [&](OfferteDialog& d) {
        for (int i = 0; i < d.klant_combo->count(); ++i)
            klanten << d.klant_combo->itemText(i);
        QCOMPARE(d.geldig_edit->date(), QDate(2024, 7, 15));
        QCOMPARE(d.status_combo->currentText(), QString("concept"));
        d.datum_edit->setDate(QDate(2024, 6, 1)); // the validity does not follow
        d.klant_combo->setCurrentIndex(d.klant_combo->findText(demo::RIVIERZICHT.naam));
        d.inp_notities->setText("  spoed  ");
        d._add_regel("Website", 1, 1000, "21%");
        d.btn_opslaan->click();
    });
    knop(&page, "+ Nieuwe offerte")->click();
    QCOMPARE(klanten, (QStringList{"-- Selecteer klant --", demo::KORENBLOEM.naam, demo::RIVIERZICHT.naam,
                                   demo::TECH_SOLUTIONS.naam}));
    const auto rij = [&](int r) {
        QStringList out;
        for (int c = 0; c < 6; ++c)
            out << page.table->item(r, c)->text();
        return out;
    };
    QCOMPARE(rij(0), (QStringList{"O2024-001", "01-06-2024", "15-07-2024", demo::RIVIERZICHT.naam, "concept",
                                  "€ 1.210,00"}));
    QCOMPARE(page.lbl_aantal->text(), QString("1 offertes"));
    const int id = page.table->row_id(0).toInt();
    QCOMPARE(get_db().scalar("SELECT notities FROM offertes WHERE id = ?", {id}).toString(),
             QString("spoed"));
    // The empty line the dialog opened with is stored as well.
    QCOMPARE(tel("SELECT COUNT(*) FROM offerte_regels WHERE offerte_id = ?", {id}), 2);

    // Edit through the row button: status and lines replaced; a second quote lists first.
    offerte("O2024-002", {{1, 5.0}});
    page.refresh();
    QCOMPARE(page.table->item(0, 0)->text(), QString("O2024-002"));
    on_dialog<OfferteDialog>(env.prompts(), [](OfferteDialog& d) {
        QCOMPARE(d.windowTitle(), QString("Offerte bewerken"));
        QCOMPARE(d.inp_nummer->text(), QString("O2024-001"));
        QCOMPARE(d.tabel->rowCount(), 2);
        d.status_combo->setCurrentText("afgewezen");
        click_regel_wis(d.tabel, 0);
        d.btn_opslaan->click();
    });
    QVERIFY(click_row_button(page.table, 1, "bewerk"));
    QCOMPARE(rij(1).mid(4), (QStringList{"afgewezen", "€ 1.210,00"}));
    QCOMPARE(tel("SELECT COUNT(*) FROM offerte_regels WHERE offerte_id = ?", {id}), 1);
    QCOMPARE(cell_colour(page.table, 1, 4), QColor("#fff0f0"));
    QCOMPARE(cell_colour(page.table, 0, 4), QColor("#f5f6f9"));

    // Double-click opens the same editor.
    on_dialog<OfferteDialog>(env.prompts(),
                             [](OfferteDialog& d) { QCOMPARE(d.inp_nummer->text(), QString("O2024-001")); });
    emit page.table->cellDoubleClicked(1, 0);
    QCOMPARE(env.prompts().last().title, QString("Offerte bewerken"));

    // "Wis" asks first; No keeps it, Yes removes the quote and its lines.
    QVERIFY(click_row_button(page.table, 1, "wis"));
    QCOMPARE(env.prompts().last().title, QString("Verwijderen"));
    QCOMPARE(env.prompts().last().text, QString("Offerte verwijderen?"));
    QCOMPARE(page.table->rowCount(), 2);
    env.prompts().answer(true);
    QVERIFY(click_row_button(page.table, 1, "wis"));
    QCOMPARE(page.table->rowCount(), 1);
    QCOMPARE(page.lbl_aantal->text(), QString("1 offertes"));
    QCOMPARE(tel("SELECT COUNT(*) FROM offerte_regels WHERE offerte_id = ?", {id}), 0);
}

void TestOffertes::stored_oddities_load_as_the_defaults() {
    TestEnv env;
    TestDocument d("offerte", "15/03/2024",
                   {{null_real(), null_real(), null_text(), null_text()}, {0, 10.0, "6%"}, {2.5, 4.0, "9%"}},
                   "gearchiveerd");
    d.nummer = "O-X";
    d.klant_id = 99; // gone
    d.geldig_tot = "morgen";
    const int id = insert_document(d);

    OffertesPage page;
    toon(page);
    QCOMPARE(page.table->item(0, 1)->text(), QString("15/03/2024"));
    QCOMPARE(page.table->item(0, 2)->text(), QString("morgen"));
    QCOMPARE(page.table->item(0, 3)->text(), QString("–"));
    QCOMPARE(cell_colour(page.table, 0, 4), QColor("#ffffff"));

    OfferteDialog dlg(nullptr, id);
    QCOMPARE(dlg.datum_edit->date(), QDate(2024, 6, 15));
    QCOMPARE(dlg.geldig_edit->date(), QDate(2024, 7, 15));
    QCOMPARE(dlg.klant_combo->currentText(), QString("-- Selecteer klant --"));
    QCOMPARE(dlg.status_combo->currentText(), QString("concept"));
    QCOMPARE(teksten(dlg.tabel->regels()), (QStringList{"|1|0|21%", "regel|1|10|21%", "regel|2.5|4|9%"}));
}

void TestOffertes::conversion_makes_an_open_invoice() {
    TestEnv env;
    const int met = offerte("O2024-001", {{2, 100.0, "21%", "Ontwerp"}, {1, 3.5, "9%", "Drukwerk"}},
                            demo::KORENBLOEM.id, "verzonden");
    const int leeg = offerte("O2024-002");
    OffertesPage page;
    toon(page);

    QVERIFY(click_row_button(page.table, 1, "factuur"));
    QCOMPARE(env.prompts().asked().size(), 1); // no question before it
    QCOMPARE(env.prompts().last().title, QString("Omgezet"));
    QCOMPARE(env.prompts().last().text, "Offerte omgezet naar factuur " + demo::VOLGENDE_VERKOOP + ".");
    const auto f = get_db().row("SELECT * FROM facturen WHERE nummer = ?", {demo::VOLGENDE_VERKOOP});
    QVERIFY(f);
    QCOMPARE(f->value("datum").toString(), QString("2024-06-15"));
    QCOMPARE(f->value("type").toString(), QString("verkoop"));
    QCOMPARE(f->value("status").toString(), QString("openstaand"));
    QCOMPARE(f->value("klant_id").toInt(), demo::KORENBLOEM.id);
    for (const char* kolom : {"notities", "grootboek_id", "betaaldatum", "leverancier"})
        QVERIFY2(f->value(kolom).isNull(), kolom);
    const int factuur = f->value("id").toInt();
    QCOMPARE(opgeslagen(RegelTabel::Factuur, factuur), opgeslagen(RegelTabel::Offerte, met));
    QCOMPARE(opgeslagen(RegelTabel::Factuur, factuur),
             (QStringList{"Ontwerp|2|100|21%", "Drukwerk|1|3.5|9%"}));
    QCOMPARE(fmt_eur(get_factuur_totalen(factuur).bruto), page.table->item(1, 5)->text());
    QCOMPARE(page.table->item(1, 4)->text(), QString("geaccepteerd"));
    QCOMPARE(cell_colour(page.table, 1, 4), QColor("#f0fdf4"));
    QCOMPARE(get_db().scalar("SELECT omgezet_factuur_id FROM offertes WHERE id = ?", {met}).toInt(), factuur);

    // Converting again makes another invoice, and the link follows the newest.
    QVERIFY(click_row_button(page.table, 1, "factuur"));
    QCOMPARE(env.prompts().last().text, QString("Offerte omgezet naar factuur F2024-005."));
    QCOMPARE(get_db().scalar("SELECT omgezet_factuur_id FROM offertes WHERE id = ?", {met}).toInt(),
             get_db().scalar("SELECT id FROM facturen WHERE nummer = 'F2024-005'").toInt());

    // No lines and no customer: an invoice without either.
    QVERIFY(click_row_button(page.table, 0, "factuur"));
    const auto g = get_db().row("SELECT id, klant_id FROM facturen WHERE nummer = 'F2024-006'");
    QVERIFY(g);
    QVERIFY(g->value("klant_id").isNull());
    QCOMPARE(tel("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {g->value("id")}), 0);
    QCOMPARE(get_db().scalar("SELECT status FROM offertes WHERE id = ?", {leeg}).toString(),
             QString("geaccepteerd"));

    // Deleting the quote leaves its invoices.
    env.prompts().answer(true);
    QVERIFY(click_row_button(page.table, 1, "wis"));
    QCOMPARE(tel("SELECT COUNT(*) FROM facturen WHERE id = ?", {factuur}), 1);
    QCOMPARE(tel("SELECT COUNT(*) FROM factuur_regels WHERE factuur_id = ?", {factuur}), 2);
}

void TestOffertes::failing_conversion_leaves_nothing_data() {
    QTest::addColumn<bool>("op_slot");
    QTest::addColumn<QString>("reden");
    // A pattern without a counter proposes the same number every time.
    QTest::newRow("invoice number taken") << false << "UNIQUE constraint failed: facturen.nummer";
    QTest::newRow("database locked") << true << "database is locked";
}

void TestOffertes::failing_conversion_leaves_nothing() {
    QFETCH(bool, op_slot);
    QFETCH(QString, reden);
    TestEnv env;
    if (!op_slot) {
        set_settings({{"factuur_format", "VAST"}});
        TestDocument bezet("verkoop", "2024-01-02", {{1, 1.0}});
        bezet.nummer = "VAST";
        insert_document(bezet);
    }
    const int id = offerte("O2024-001", {{1, 100.0}}, demo::KORENBLOEM.id, "verzonden");
    const int facturen = tel("SELECT COUNT(*) FROM facturen");
    const int regels = tel("SELECT COUNT(*) FROM factuur_regels");
    OffertesPage page;
    toon(page);

    std::optional<Db> slot;
    if (op_slot) {
        slot.emplace(get_db());
        slot->exec("BEGIN EXCLUSIVE");
    }
    QVERIFY(click_row_button(page.table, 0, "factuur"));
    slot.reset();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.contains(reden), qPrintable(env.prompts().last().text));
    // A Dutch sentence first; the database's own words only as the detail at the end.
    const QString tekst = env.prompts().last().text;
    QVERIFY2(tekst.startsWith("De offerte is niet omgezet naar een factuur.\n\n"), qPrintable(tekst));
    QVERIFY2(tekst.endsWith("\n\nMelding van de database: " + reden), qPrintable(tekst));
    QCOMPARE(tekst.indexOf(reden), tekst.size() - reden.size());
    QCOMPARE(tel("SELECT COUNT(*) FROM facturen"), facturen);
    QCOMPARE(tel("SELECT COUNT(*) FROM factuur_regels"), regels);
    const auto o = get_db().row("SELECT status, omgezet_factuur_id FROM offertes WHERE id = ?", {id});
    QCOMPARE(o->value(0).toString(), QString("verzonden"));
    QVERIFY(o->value(1).isNull());
}

void TestOffertes::refused_saves_keep_the_input() {
    TestEnv env;
    const int bestaand = offerte("O2024-001", {{1, 10.0}});

    // A number another quote has.
    OfferteDialog dubbel(nullptr);
    dubbel.inp_nummer->setText(" O2024-001 ");
    dubbel._add_regel("Werk", 1, 50, "21%");
    dubbel._save();
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QCOMPARE(env.prompts().last().text, QString("Offertenummer O2024-001 bestaat al."));
    QVERIFY(dubbel.result() != QDialog::Accepted);
    QCOMPARE(dubbel.inp_nummer->text(), QString(" O2024-001 "));
    QCOMPARE(dubbel.tabel->rowCount(), 2);
    QCOMPARE(tel("SELECT COUNT(*) FROM offertes"), 1);

    // No number at all.
    dubbel.inp_nummer->setText("   ");
    dubbel._save();
    QCOMPARE(env.prompts().last().text, QString("Voer een nummer in."));
    QCOMPARE(tel("SELECT COUNT(*) FROM offertes"), 1);

    // Its own number is no duplicate; a quote deleted while open is not written back.
    OfferteDialog weg(nullptr, bestaand);
    weg.inp_notities->setText("nog open");
    delete_offerte(bestaand);
    weg._save();
    QCOMPARE(env.prompts().last().text, QString("Offerte niet gevonden"));
    QCOMPARE(weg.inp_notities->text(), QString("nog open"));
    QCOMPARE(tel("SELECT COUNT(*) FROM offerte_regels"), 0);

    // A customer deleted while the dialog was open.
    OfferteDialog klant(nullptr);
    klant.klant_combo->setCurrentIndex(klant.klant_combo->findText(demo::KORENBLOEM.naam));
    get_db().exec("DELETE FROM klanten WHERE id = ?", {demo::KORENBLOEM.id});
    klant._save();
    QCOMPARE(env.prompts().last().text,
             QString("De gekozen klant bestaat niet meer. Kies een andere klant."));
    QCOMPARE(tel("SELECT COUNT(*) FROM offertes"), 0);
}

QTEST_MAIN(TestOffertes)
#include "test_offertes.moc"
