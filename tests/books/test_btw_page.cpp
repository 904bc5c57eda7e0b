// The VAT return page: periods, boxes and colours, and the workbook it exports, read back.
#include "app/main_window.h"
#include "books/btw_aangifte.h"
#include "books/btw_export.h"
#include "books/ui/bijdragen_dialog.h"
#include "books/ui/btw_page.h"
#include "books/ui/dubbelklik_rij.h"
#include "core/db.h"
#include "core/settings.h"
#include "support/comma_locale.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/xlsx_reader.h"

#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {
void leeg() {
    clear_tables({"factuur_regels", "facturen", "kosten"});
}

void kosten(const QString& datum, double bedrag, const QString& tarief) {
    insert_expense({.datum = datum, .bedrag = bedrag, .btw_tarief = tarief});
}

// The box row whose text is tekst, or nullptr.
QFrame* rij(BTWPage& page, const QString& tekst) {
    for (QFrame* f : page.content->findChildren<QFrame*>())
        if (f->property("rubriek_tekst").toString() == tekst) return f;
    return nullptr;
}

QLabel* bedrag(BTWPage& page, const QString& tekst) {
    QFrame* f = rij(page, tekst);
    return f ? f->findChild<QLabel*>("btw_bedrag") : nullptr;
}

QString label_text(QWidget* parent, const char* name) {
    auto* l = parent->findChild<QLabel*>(name);
    return l ? l->text() : QString("<missing>");
}
} // namespace

class TestBtwPage : public QObject {
    Q_OBJECT
private slots:
    void periods_in_combo();
    void empty_return_is_green_zero();
    void boxes_codes_and_figures();
    void refund_shown_red();
    void combo_alone_does_not_recompute();
    void export_workbook_read_back();
    void export_uses_last_computed_period();
    void export_ignores_the_desktop_number_format();
    void export_cancel_and_failure();
    void shown_through_main_window();
    void every_box_opens_its_lines();
};

void TestBtwPage::periods_in_combo() {
    TestEnv env;
    BTWPage page;
    QCOMPARE(page.combo->count(), 17);
    QCOMPARE(page.combo->currentText(), QString("Q1 2024"));
    QCOMPARE(page.combo->itemText(4), QString("Q1 2023"));
    QCOMPARE(page.combo->itemText(15), QString("Q4 2021"));
    QCOMPARE(page.combo->itemText(16), QString("Heel jaar 2024"));
    QVERIFY(!page.aangifte());
    page.combo->setCurrentIndex(16);
    QCOMPARE(page._periode().van, QString("2024-01-01"));
    QCOMPARE(page._periode().tot, QString("2024-12-31"));
}

void TestBtwPage::empty_return_is_green_zero() {
    TestEnv env;
    leeg();
    BTWPage page;
    page.refresh();
    QCOMPARE(label_text(page.content, "aangifte_titel"), QString("OB-Aangifte — Q1 2024"));
    QCOMPARE(label_text(page.content, "aangifte_bedrijf"), QString("Mijn Bedrijf  |  BTW: "));
    for (const char* t : {"Te betalen / terug", "Af: voorbelasting", "Totaal voorbelasting"}) {
        QLabel* l = bedrag(page, t);
        QVERIFY2(l, t);
        QCOMPARE(l->text(), QString("€ 0,00")); // no "-0,00" for an absent input VAT
        QVERIFY(l->styleSheet().contains("#16a34a"));
    }
}

void TestBtwPage::boxes_codes_and_figures() {
    TestEnv env;
    leeg();
    Settings s = load_settings();
    s.set("bedrijf_naam", "Velmora Test BV");
    s.set("bedrijf_btwnr", "NL001234567B01");
    save_settings(s);
    insert_document({"verkoop", "2024-02-01", {{1, 1000, "21%"}}});
    insert_document({"verkoop", "2024-02-02", {{1, 200, "9%"}}});
    insert_document({"verkoop", "2024-02-03", {{1, 300, "0%"}}});
    insert_document({"inkoop", "2024-02-04", {{1, 100, "21%"}}});
    kosten("2024-02-05", 121, "21%");
    BTWPage page;
    page.refresh();
    QCOMPARE(label_text(page.content, "aangifte_bedrijf"),
             QString("Velmora Test BV  |  BTW: NL001234567B01"));

    QStringList titels;
    for (QLabel* l : page.content->findChildren<QLabel*>("kaart_titel"))
        titels << l->text();
    QCOMPARE(titels, QStringList({"  RUBRIEK 1 — Prestaties binnenland",
                                  "  RUBRIEK 2 — Verleggingsregelingen binnenland",
                                  "  RUBRIEK 3 — Prestaties naar of in het buitenland",
                                  "  RUBRIEK 4 — Prestaties vanuit het buitenland aan u verricht",
                                  "  RUBRIEK 5 — Voorbelasting (aftrekbare inkoop-BTW)",
                                  "  SALDO — Te betalen / Te ontvangen", "  BUITEN DE AANGIFTE"}));
    QStringList codes;
    for (QLabel* l : page.content->findChildren<QLabel*>("rubriek_code"))
        codes << l->text();
    // Turnover at 0% is box 1e on the Dutch return.
    QCOMPARE(codes, QStringList({"1a", "1b", "1c", "1d", "1e", "2a", "3a", "3b", "3c", "4a", "4b", "5b", "5b",
                                 "5b", "5b", "5a", "5b", "5c", "5d", "5e", "5f", "5g", "–",  "–",  "–"}));
    // Boxes without VAT show a dash; the empty boxes since 2020 too.
    QCOMPARE(bedrag(page, "Leveringen/diensten naar EU-landen")->text(), QString("–"));
    QCOMPARE(bedrag(page, "Schatting deze aangifte")->text(), QString("–"));
    QCOMPARE(bedrag(page, "Subtotaal")->text(), QString("€ 186,00"));

    QCOMPARE(rij(page, "Belast met 0% / vrijgesteld")->findChild<QLabel*>("grondslag")->text(),
             QString("€ 300,00"));
    QCOMPARE(bedrag(page, "Belast met 21% BTW")->text(), QString("€ 210,00"));
    QCOMPARE(bedrag(page, "Belast met 9% BTW")->text(), QString("€ 18,00"));
    QCOMPARE(bedrag(page, "Inkoop facturen (excl. BTW)")->text(), QString("€ -21,00"));
    QVERIFY(bedrag(page, "Inkoop facturen (excl. BTW)")->styleSheet().contains("#dc2626"));
    QCOMPARE(rij(page, "Kosten/overige inkopen")->findChild<QLabel*>("grondslag")->text(),
             QString("€ 100,00"));
    QCOMPARE(bedrag(page, "Totaal voorbelasting")->text(), QString("€ -42,00"));
    QCOMPARE(bedrag(page, "BTW uit verkoop")->text(), QString("€ 228,00"));
    QVERIFY(!rij(page, "BTW uit verkoop")->findChild<QLabel*>("grondslag"));
    QCOMPARE(bedrag(page, "Te betalen / terug")->text(), QString("€ 186,00"));
    QVERIFY(bedrag(page, "Te betalen / terug")->styleSheet().contains("#16a34a"));

    // A second refresh replaces the content instead of adding to it.
    page.refresh();
    QCOMPARE(page.content->findChildren<QLabel*>("kaart_titel").size(), 7);
}

void TestBtwPage::refund_shown_red() {
    TestEnv env;
    leeg();
    kosten("2024-03-31", 121, "21%");
    BTWPage page;
    page.btn_berekenen->click();
    QLabel* saldo = bedrag(page, "Te betalen / terug");
    QVERIFY(saldo);
    QCOMPARE(saldo->text(), QString("€ -21,00"));
    QVERIFY(saldo->styleSheet().contains("#dc2626"));
}

void TestBtwPage::combo_alone_does_not_recompute() {
    TestEnv env;
    BTWPage page;
    page.refresh();
    page.combo->setCurrentIndex(1);
    QCOMPARE(page.aangifte()->periode, QString("Q1 2024"));
    QCOMPARE(label_text(page.content, "aangifte_titel"), QString("OB-Aangifte — Q1 2024"));
    page.btn_berekenen->click();
    QCOMPARE(page.aangifte()->periode, QString("Q2 2024"));
    QCOMPARE(label_text(page.content, "aangifte_titel"), QString("OB-Aangifte — Q2 2024"));
}

void TestBtwPage::export_workbook_read_back() {
    TestEnv env;
    leeg();
    Settings s = load_settings();
    s.set("bedrijf_btwnr", "NL001234567B01");
    save_settings(s);
    insert_document({"verkoop", "2024-01-10", {{3, 33.3333, "21%"}}}); // base 99.9999, VAT 20.999979
    insert_document({"verkoop", "2024-01-11", {{1, 10.004, "9%"}}});
    insert_document({"verkoop", "2024-01-12", {{1, 50, "0%"}}});
    insert_document({"creditnota", "2024-01-13", {{1, 20, "9%"}}});
    kosten("2024-02-01", 1210, "21%");
    BTWPage page;
    page.refresh();
    const QString path = env.path("BTW_Q1_2024.xlsx");
    env.prompts().answer(path);
    page.btn_export->click();
    QCOMPARE(env.prompts().asked().at(0).kind, prompts::Kind::SaveFile);
    QCOMPARE(env.prompts().asked().at(0).title, QString("Opslaan als"));
    QCOMPARE(env.prompts().asked().at(0).text, QString("BTW_Q1_2024.xlsx"));
    QCOMPARE(env.prompts().last().title, QString("Opgeslagen"));
    QCOMPARE(env.prompts().last().text, path);

    XlsxReader x(path);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.sheet_names(), QStringList({"BTW Aangifte"}));
    const XlsxSheet* sh = x.sheet(0);
    QCOMPARE(sh->merged, QStringList({"A1:D1"}));
    QCOMPARE(sh->col_width(0), 8.0);
    QCOMPARE(sh->col_width(1), 40.0);
    QCOMPARE(sh->col_width(2), 22.0);
    QCOMPARE(sh->col_width(3), 18.0);

    QCOMPARE(x.text("A1"), QString("OB-Aangifte Q1 2024"));
    const XlsxStyle t = x.style("A1");
    QVERIFY(t.bold);
    QCOMPARE(t.font_size, 12.0);
    QCOMPARE(t.font_color, QString("FFFFFF"));
    QCOMPARE(t.fill_pattern, QString("solid"));
    QCOMPARE(t.fill_color, QString("065F46"));

    QCOMPARE(x.text("A2"), QString("Mijn Bedrijf  —  BTW: NL001234567B01"));
    QVERIFY(x.style("A2").italic);
    QCOMPARE(x.style("A2").font_color, QString("666666"));
    QVERIFY(!x.has("A3"));

    const QStringList kop{"Rubriek", "Omschrijving", "Grondslag excl. BTW", "BTW bedrag"};
    for (int c = 0; c < 4; ++c) {
        const QString ref = QString(QChar('A' + c)) + "4";
        QCOMPARE(x.text(ref), kop.at(c));
        QVERIFY(x.style(ref).bold);
    }

    QCOMPARE(x.text("A5"), QString("1a"));
    QCOMPARE(x.text("B5"), QString("Belast 21% BTW"));
    QCOMPARE(x.number("C5"), 100.0);
    QCOMPARE(x.number("D5"), 21.0);
    QVERIFY(!x.style("B5").bold);
    QCOMPARE(x.text("A6"), QString("1b"));
    QCOMPARE(x.number("C6"), -10.0); // 10.004 - 20
    QCOMPARE(x.number("D6"), -0.9);  // -0.89964
    QCOMPARE(x.text("A7"), QString("1c"));
    QCOMPARE(x.text("A8"), QString("1d"));
    QCOMPARE(x.text("A9"), QString("1e"));
    QCOMPARE(x.text("B9"), QString("Belast 0% / vrijgesteld"));
    QCOMPARE(x.number("C9"), 50.0);
    QCOMPARE(x.number("D9"), 0.0);
    QCOMPARE(x.text("A17"), QString("5b"));
    QCOMPARE(x.text("B17"), QString("Voorbelasting (inkoop+kosten)"));
    QCOMPARE(x.number("C17"), 1000.0);
    QCOMPARE(x.number("D17"), -210.0);
    QCOMPARE(x.text("A22"), QString("5g"));
    QCOMPARE(x.text("B22"), QString("Te betalen / te ontvangen"));
    QVERIFY(!x.value("C22").isValid());
    QCOMPARE(x.number("D22"), -189.9); // 20.999979 - 0.89964 - 210, a refund written negative
    for (const char* ref : {"A22", "B22", "C22", "D22"}) {
        QVERIFY2(x.style(ref).bold, ref);
        QCOMPARE(x.style(ref).font_size, 11.0);
    }
    QCOMPARE(x.style("B22").fill_color, QString("F0FDF4"));
    QCOMPARE(x.style("D22").fill_color, QString("F0FDF4"));
    QVERIFY(x.style("A22").fill_color.isEmpty() || x.style("A22").fill_pattern == "none");
}

void TestBtwPage::export_ignores_the_desktop_number_format() {
    TestEnv env;
    leeg();
    insert_document({"verkoop", "2024-01-10", {{3, 33.33, "21%"}}});
    kosten("2024-02-01", 1210, "21%");
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 1));
    QVERIFY(export_btw_xlsx(a, "Test", env.path("punt.xlsx")).first);
    {
        CommaLocale comma;
        if (!comma.active()) QSKIP("no locale with a decimal comma could be made");
        QVERIFY(export_btw_xlsx(a, "Test", env.path("komma.xlsx")).first);
    }
    const QMap<QString, QString> cells = XlsxReader(env.path("punt.xlsx")).stored_texts();
    QCOMPARE(cells.value("C5").toDouble(), 99.99);
    QCOMPARE(XlsxReader(env.path("komma.xlsx")).stored_texts(), cells);
}

void TestBtwPage::export_uses_last_computed_period() {
    TestEnv env;
    leeg();
    insert_document({"verkoop", "2024-02-01", {{1, 100, "21%"}}});
    BTWPage page;
    page.refresh();                 // Q1 2024
    page.combo->setCurrentIndex(1); // Q2 2024, not computed
    const QString path = env.path("export.xlsx");
    env.prompts().answer(path);
    page._export();
    QCOMPARE(env.prompts().asked().at(0).text, QString("BTW_Q1_2024.xlsx"));
    XlsxReader x(path);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.text("A1"), QString("OB-Aangifte Q1 2024"));
    QCOMPARE(x.number("C5"), 100.0);

    // Without figures yet the export computes them first, for the period chosen.
    BTWPage fresh;
    fresh.combo->setCurrentIndex(16);
    env.prompts().clear();
    env.prompts().answer(env.path("jaar.xlsx"));
    fresh._export();
    QCOMPARE(env.prompts().asked().at(0).text, QString("BTW_Heel_jaar_2024.xlsx"));
    QCOMPARE(XlsxReader(env.path("jaar.xlsx")).text("A1"), QString("OB-Aangifte Heel jaar 2024"));
}

void TestBtwPage::export_cancel_and_failure() {
    TestEnv env;
    BTWPage page;
    page.refresh();
    page._export(); // no answer queued: the save dialog is cancelled
    QCOMPARE(env.prompts().asked().size(), 1);
    QCOMPARE(env.prompts().last().kind, prompts::Kind::SaveFile);

    const QString bad = env.path("ontbreekt/BTW_Q1_2024.xlsx");
    env.prompts().answer(bad);
    page._export();
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY(env.prompts().last().text.contains(bad));
    QVERIFY(!QFile::exists(bad));
}

void TestBtwPage::shown_through_main_window() {
    TestEnv env;
    MainWindow w;
    w._nav("btw");
    auto* page = qobject_cast<BTWPage*>(w.pages.value("btw"));
    QVERIFY(page);
    QVERIFY(page->aangifte()); // each visit recomputes
    QCOMPARE(page->aangifte()->periode, QString("Q1 2024"));
}

// A document of every treatment: each box row, and the rows apart from the return, open their lines.
void TestBtwPage::every_box_opens_its_lines() {
    TestEnv env;
    leeg();
    const auto met = [](const char* type, const char* datum, double prijs, const char* regeling,
                        const char* tabel = "facturen") {
        const int id = QString(tabel) == "kosten"
                           ? int(get_db().insert("INSERT INTO kosten (datum, categorie, bedrag, btw_tarief) "
                                                 "VALUES (?, 'Overig', ?, '21%')",
                                                 {datum, prijs}))
                           : insert_document({type, datum, {{1, prijs, "21%"}}});
        Db db = get_db();
        db.exec(QString("UPDATE %1 SET btw_regeling = ? WHERE id = ?").arg(tabel), {regeling, id});
    };
    met("verkoop", "2024-02-01", 100, "binnenland");
    met("verkoop", "2024-02-02", 200, "verlegd");
    met("verkoop", "2024-02-03", 300, "export");
    met("verkoop", "2024-02-04", 400, "eu");
    met("verkoop", "2024-02-05", 500, "buiten_eu_dienst");
    met("verkoop", "2024-02-06", 600, "kor");
    met("inkoop", "2024-02-07", 100, "verlegd");
    met("inkoop", "2024-02-08", 100, "buiten_eu");
    met("", "2024-02-09", 50, "eu", "kosten");
    BTWPage page;
    page.refresh();
    const QList<std::tuple<QString, QString, int>> rijen{
        {"Belast met 21% BTW", "€ 21,00", 1},
        {"Belast met 0% / vrijgesteld", "€ 0,00", 1},
        {"Btw naar u verlegd (inkoop)", "€ 21,00", 1},
        {"Leveringen naar landen buiten de EU (uitvoer)", "–", 1},
        {"Leveringen/diensten naar EU-landen", "–", 1},
        {"Leveringen/diensten uit landen buiten de EU", "€ 21,00", 1},
        {"Leveringen/diensten uit EU-landen", "€ 10,50", 1},
        {"Belast met overige tarieven", "€ 0,00", 0},
        {"Verlegde btw (2a, 4a, 4b)", "€ -52,50", 3},
        {"Diensten aan ondernemers buiten de EU", "–", 1},
        {"Omzet onder de kleineondernemersregeling (KOR)", "–", 1},
    };
    for (const auto& [tekst, btw, aantal] : rijen) {
        QLabel* b = bedrag(page, tekst);
        QVERIFY2(b, qPrintable(tekst));
        QCOMPARE(b->text(), btw);
        auto* r = qobject_cast<DubbelklikRij*>(rij(page, tekst));
        QVERIFY(r);
        int regels = -1;
        on_dialog<BijdragenDialog>(env.prompts(),
                                   [&](BijdragenDialog& dlg) { regels = dlg.table->rowCount(); });
        QTest::mouseDClick(r, Qt::LeftButton);
        QCOMPARE(regels, aantal);
    }
    QCOMPARE(bedrag(page, "BTW uit verkoop")->text(), QString("€ 73,50")); // 21 + 21 + 21 + 10,50
    QCOMPARE(bedrag(page, "Te betalen / terug")->text(), QString("€ 21,00"));
    QCOMPARE(rij(page, "Diensten aan ondernemers buiten de EU")->findChild<QLabel*>("grondslag")->text(),
             QString("€ 500,00"));
    QVERIFY(page.content->findChild<QLabel*>("buiten_aangifte_uitleg"));
}

QTEST_MAIN(TestBtwPage)
#include "test_btw_page.moc"
