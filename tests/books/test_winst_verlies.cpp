// Profit and loss: the period figures, the page and the workbook read back; odd stored data (nulls,
// text where numbers belong, other date notations, huge amounts), awkward names and targets that
// cannot be written.
#include "books/ui/winst_verlies_page.h"
#include "books/winst_verlies_export.h"
#include "books/winst_verlies_report.h"
#include "core/db.h"
#include "core/money.h"
#include "core/settings.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/xlsx_reader.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QMap>
#include <QTest>

namespace {

void leeg_maken() {
    clear_tables({"facturen", "factuur_regels", "kosten", "kilometers"});
}

void kosten(const QString& datum, const QString& cat, const QVariant& bedrag, const QVariant& tarief) {
    insert_expense({.datum = datum,
                    .categorie = cat,
                    .bedrag = bedrag,
                    .btw_tarief = tarief.isValid() ? tarief : null_text()});
}

void rit(const QString& datum, const QVariant& vergoeding) {
    get_db().exec("INSERT INTO kilometers (datum, km, vergoeding) VALUES (?, 10, ?)", {datum, vergoeding});
}

// The statement rows of the page as (text, amount) pairs, in order.
QList<std::pair<QString, QString>> rijen(const WinstVerliesPage& page) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // rows of the previous refresh
    QList<std::pair<QString, QString>> out;
    for (const QFrame* row : page.findChildren<QFrame*>("wv_row")) {
        out.append(
            {row->findChild<QLabel*>("wv_tekst")->text(), row->findChild<QLabel*>("wv_bedrag")->text()});
    }
    return out;
}

QString bedrag_van(const WinstVerliesPage& page, const QString& tekst) {
    for (const auto& [t, b] : rijen(page))
        if (t == tekst) return b;
    return QStringLiteral("<geen rij>");
}

} // namespace

class TestWinstVerlies : public QObject {
    Q_OBJECT
private slots:
    void periode_grenzen_data();
    void periode_grenzen();
    void omzet_inkoop_en_kosten();
    void alleen_de_periode_telt();
    void pagina_rijen();
    void pagina_zonder_gegevens();
    void export_teruggelezen();
    void export_fout_en_annuleren();
    void lege_kolommen_tellen_als_nul();
    void vreemde_datums_in_geen_periode();
    void enorme_bedragen_in_werkmap();
    void lastige_namen_in_werkmap_data();
    void lastige_namen_in_werkmap();
    void onschrijfbare_werkmap_data();
    void onschrijfbare_werkmap();
};

void TestWinstVerlies::periode_grenzen_data() {
    QTest::addColumn<int>("jaar");
    QTest::addColumn<int>("maand");
    QTest::addColumn<QString>("van");
    QTest::addColumn<QString>("tot");
    QTest::newRow("heel jaar") << 2024 << 0 << "2024-01-01"
                               << "2024-12-31";
    QTest::newRow("februari schrikkeljaar") << 2024 << 2 << "2024-02-01"
                                            << "2024-02-29";
    QTest::newRow("februari gewoon jaar") << 2023 << 2 << "2023-02-01"
                                          << "2023-02-28";
    QTest::newRow("april") << 2024 << 4 << "2024-04-01"
                           << "2024-04-30";
    QTest::newRow("december") << 2024 << 12 << "2024-12-01"
                              << "2024-12-31";
}

void TestWinstVerlies::periode_grenzen() {
    QFETCH(int, jaar);
    QFETCH(int, maand);
    QFETCH(QString, van);
    QFETCH(QString, tot);
    const auto [v, t] = ::periode_grenzen(jaar, maand);
    QCOMPARE(v, van);
    QCOMPARE(t, tot);
}

void TestWinstVerlies::omzet_inkoop_en_kosten() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-03-01", {{1, 1000.0}}});
    insert_document({"creditnota", "2024-03-02", {{1, 100.0}}});
    insert_document({"inkoop", "2024-03-03", {{2, 50.0, "9%"}}});
    kosten("2024-03-04", "Reiskosten", 121.0, "21%");  // 100 net
    kosten("2024-03-05", "Kantoor", 50.0, QVariant()); // no rate: counts in full
    kosten("2024-03-06", "Kantoor", 109.0, "9%");      // 100 net
    kosten("2024-03-07", "Software", 30.0, "vrij");    // unknown rate: in full, not 21%
    rit("2024-03-08", 23.0);
    rit("2024-03-09", QVariant());

    const WinstVerlies w = bereken_winst_verlies(2024, 0);
    QCOMPARE(w.verkoop, 1000.0);
    QCOMPARE(w.credit, 100.0);
    QCOMPARE(w.omzet, 900.0);
    QCOMPARE(w.inkoop, 100.0);
    QCOMPARE(w.bruto_marge, 800.0);
    QCOMPARE(w.kosten_rows.size(), 3);
    QCOMPARE(w.kosten_rows[0].first, QStringLiteral("Kantoor"));
    QCOMPARE(fmt_eur(w.kosten_rows[0].second), QStringLiteral("€ 150,00"));
    QCOMPARE(w.kosten_rows[1].first, QStringLiteral("Reiskosten"));
    QCOMPARE(fmt_eur(w.kosten_rows[1].second), QStringLiteral("€ 100,00"));
    QCOMPARE(w.kosten_rows[2], std::make_pair(QStringLiteral("Software"), 30.0));
    QCOMPARE(w.km, 23.0);
    QCOMPARE(fmt_eur(w.bedrijfskosten), QStringLiteral("€ 303,00"));
    QCOMPARE(fmt_eur(w.resultaat), QStringLiteral("€ 497,00"));
    QCOMPARE(w.bedrijf, QStringLiteral("Mijn Bedrijf"));
    QCOMPARE(w.periode, QStringLiteral("Heel jaar"));

    Settings s = load_settings();
    s.set("bedrijf_naam", "");
    save_settings(s);
    QCOMPARE(bereken_winst_verlies(2024, 3).bedrijf, QStringLiteral("–"));
}

void TestWinstVerlies::alleen_de_periode_telt() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-02-29", {{1, 10.0}}}); // last day of a leap February
    insert_document({"verkoop", "2024-03-01", {{1, 20.0}}});
    insert_document({"verkoop", "2023-12-31", {{1, 40.0}}});
    kosten("2024-02-01", "X", 5.0, "0%");
    kosten("2024-01-31", "X", 7.0, "0%");
    rit("2024-02-15", 3.0);
    rit("2024-03-15", 4.0);

    const WinstVerlies feb = bereken_winst_verlies(2024, 2);
    QCOMPARE(feb.periode, QStringLiteral("Februari"));
    QCOMPARE(feb.omzet, 10.0);
    QCOMPARE(feb.bedrijfskosten, 8.0);
    QCOMPARE(bereken_winst_verlies(2024, 0).omzet, 30.0);
    QCOMPARE(bereken_winst_verlies(2023, 0).omzet, 40.0);
}

void TestWinstVerlies::pagina_rijen() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-03-01", {{1, 1000.0}}});
    insert_document({"creditnota", "2024-03-02", {{1, 100.0}}});
    insert_document({"inkoop", "2024-03-03", {{1, 1500.0}}});
    kosten("2024-03-04", "Reiskosten", 121.0, "21%");

    WinstVerliesPage page;
    QCOMPARE(page.jaar_combo()->count(), 6);
    QCOMPARE(page.jaar_combo()->currentText(), QStringLiteral("2024"));
    QCOMPARE(page.jaar_combo()->itemText(5), QStringLiteral("2019"));
    QCOMPARE(page.periode_combo()->count(), 13);
    page.refresh();
    QCOMPARE(bedrag_van(page, "Verkoopomzet (excl. BTW)"), QStringLiteral("€ 1.000,00"));
    QCOMPARE(bedrag_van(page, "Af: Creditnota's"), QStringLiteral("€ -100,00"));
    QCOMPARE(bedrag_van(page, "Totaal netto omzet"), QStringLiteral("€ 900,00"));
    QCOMPARE(bedrag_van(page, "OMZET"), QString());
    QCOMPARE(bedrag_van(page, "Reiskosten"), QStringLiteral("€ 100,00"));
    QCOMPARE(bedrag_van(page, "Kilometers vergoeding"), QStringLiteral("<geen rij>"));
    QCOMPARE(bedrag_van(page, "BEDRIJFSRESULTAAT (voor belasting)"), QStringLiteral("€ -700,00"));
    // A loss shows red, the margin too.
    for (const QFrame* row : page.findChildren<QFrame*>("wv_row"))
        if (row->findChild<QLabel*>("wv_tekst")->text() == "Bruto marge")
            QVERIFY(row->findChild<QLabel*>("wv_bedrag")->styleSheet().contains("#dc2626"));

    // Changing the combo alone does not recompute; "Berekenen" (refresh) does.
    page.periode_combo()->setCurrentIndex(4); // April: nothing
    QCOMPARE(page.cijfers()->periode, QStringLiteral("Heel jaar"));
    page.refresh();
    QCOMPARE(page.cijfers()->periode, QStringLiteral("April"));
    QCOMPARE(bedrag_van(page, "Af: Creditnota's"), QStringLiteral("<geen rij>"));
}

void TestWinstVerlies::pagina_zonder_gegevens() {
    TestEnv env;
    leeg_maken();
    WinstVerliesPage page;
    page.refresh();
    const auto r = rijen(page);
    QCOMPARE(r.size(), 9); // no credit-note, expense or mileage rows
    for (const auto& [tekst, bedrag] : r)
        if (!bedrag.isEmpty()) QCOMPARE(bedrag, QStringLiteral("€ 0,00"));
    for (const QFrame* row : page.findChildren<QFrame*>("wv_row")) {
        const QString t = row->findChild<QLabel*>("wv_tekst")->text();
        if (t == "Bruto marge" || t.startsWith("BEDRIJFSRESULTAAT"))
            QVERIFY(row->findChild<QLabel*>("wv_bedrag")->styleSheet().contains("#16a34a"));
    }
}

void TestWinstVerlies::export_teruggelezen() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-02-10", {{1, 1000.0}}});
    insert_document({"creditnota", "2024-02-11", {{1, 100.0}}});
    insert_document({"inkoop", "2024-02-12", {{1, 200.0}}});
    kosten("2024-02-13", "Reiskosten", 121.0, "21%");
    kosten("2024-02-14", "Kantoor", 50.0, QVariant());
    rit("2024-02-15", 23.0);

    WinstVerliesPage page;
    page.periode_combo()->setCurrentIndex(2); // Februari
    page.refresh();
    // Figures as shown, even after the combos moved without recomputing.
    page.periode_combo()->setCurrentIndex(0);
    page.jaar_combo()->setCurrentIndex(1);
    const QString pad = env.path("WnV_2024.xlsx");
    env.prompts().answer(pad);
    page._export_excel();
    QCOMPARE(env.prompts().asked().size(), 2);
    QCOMPARE(env.prompts().asked()[0].title, QStringLiteral("Opslaan als"));
    QCOMPARE(env.prompts().asked()[0].text, QStringLiteral("WnV_2024.xlsx"));
    QCOMPARE(env.prompts().last().title, QStringLiteral("Geëxporteerd"));
    QCOMPARE(env.prompts().last().text, QStringLiteral("Opgeslagen:\n") + pad);

    const XlsxReader x(pad);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.sheet_names(), QStringList{QStringLiteral("Winst & Verlies")});
    const QMap<QString, QString> verwacht{
        {"A1", "Winst & Verlies — Mijn Bedrijf"},
        {"A2", "Periode: Februari 2024"},
        {"A4", "Omzet (excl. BTW)"},
        {"B4", "900"},
        {"A5", "Inkoop"},
        {"B5", "-200"},
        {"A6", "Bruto marge"},
        {"B6", "700"},
        {"A8", "Bedrijfskosten"},
        {"A9", "Reiskosten"},
        {"B9", "-100"},
        {"A10", "Kantoor"},
        {"B10", "-50"},
        {"A11", "Kilometers"},
        {"B11", "-23"},
        {"A12", "Totaal kosten"},
        {"B12", "-173"},
        {"A13", "NETTO RESULTAAT"},
        {"B13", "527"},
    };
    QCOMPARE(x.stored_texts(), verwacht);

    // Widths, the title on its fill, the grey period line, the bold result; plain numbers.
    QCOMPARE(x.sheet(0)->col_width(0), 40.0);
    QCOMPARE(x.sheet(0)->col_width(1), 18.0);
    QVERIFY(x.sheet(0)->merged.isEmpty());
    const XlsxStyle titel = x.style("A1");
    QVERIFY(titel.bold);
    QCOMPARE(titel.font_size, 14.0);
    QCOMPARE(titel.font_color, QStringLiteral("FFFFFF"));
    QCOMPARE(titel.fill_pattern, QStringLiteral("solid"));
    QCOMPARE(titel.fill_color, QStringLiteral("2D6A4F"));
    QVERIFY(x.style("A2").italic);
    QCOMPARE(x.style("A2").font_color, QStringLiteral("666666"));
    for (const char* ref : {"A13", "B13"}) {
        QVERIFY2(x.style(ref).bold, ref);
        QCOMPARE(x.style(ref).font_size, 12.0);
    }
    QVERIFY(!x.style("A12").bold);
    QVERIFY(x.value("B12").typeId() == QMetaType::Double);
}

void TestWinstVerlies::export_fout_en_annuleren() {
    TestEnv env;
    leeg_maken();
    WinstVerliesPage page; // never computed: the export computes first
    page._export_excel();
    QVERIFY(page.cijfers().has_value());
    QCOMPARE(env.prompts().asked().size(), 1); // cancelled: nothing written, nothing said

    // Zero costs are written as 0, with no credit-note or mileage rows.
    env.prompts().answer(env.path("leeg.xlsx"));
    page._export_excel();
    const QMap<QString, QString> cellen = XlsxReader(env.path("leeg.xlsx")).stored_texts();
    QCOMPARE(cellen.value("B5"), QStringLiteral("0"));
    QCOMPARE(cellen.value("A9"), QStringLiteral("Totaal kosten"));
    QCOMPARE(cellen.value("B9"), QStringLiteral("0"));
    QCOMPARE(cellen.value("A10"), QStringLiteral("NETTO RESULTAAT"));

    env.prompts().clear();
    env.prompts().answer(env.path("geen/map/WnV_2024.xlsx"));
    page._export_excel();
    QCOMPARE(env.prompts().last().title, QStringLiteral("Fout"));
    QVERIFY(!env.prompts().last().text.isEmpty());
    QVERIFY(!QFile::exists(env.path("geen/map/WnV_2024.xlsx")));
}

void TestWinstVerlies::lege_kolommen_tellen_als_nul() {
    TestEnv env;
    leeg_maken();
    // No quantity or price counts as 0, no rate as 21%, a text quantity as 0; a null status is no matter.
    insert_null_column_documents();
    rit("2024-05-04", null_real());
    WinstVerlies w;
    try {
        w = bereken_winst_verlies(2024, 5);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QCOMPARE(w.verkoop, 110.0);
    QCOMPARE(w.inkoop, 50.0);
    QCOMPARE(w.km, 0.0);
}

void TestWinstVerlies::vreemde_datums_in_geen_periode() {
    TestEnv env;
    leeg_maken();
    for (const char* datum : {"15-05-2024", "2024/05/15", "gisteren", "", "2024-5-15"})
        insert_document({"verkoop", datum, {{1.0, 100.0, "21%"}}});
    kosten("mei", "Overig", 10, "21%");
    try {
        QCOMPARE(bereken_winst_verlies(2024, 0).verkoop, 0.0);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

void TestWinstVerlies::enorme_bedragen_in_werkmap() {
    TestEnv env;
    leeg_maken();
    insert_document({"verkoop", "2024-05-01", {{1.0, 1e12, "21%"}, {3.0, 0.1234567891234, "9%"}}});
    const WinstVerlies w = bereken_winst_verlies(2024, 5);
    const QString pad = env.path("wv.xlsx");
    QVERIFY(export_winst_verlies_xlsx(w, pad).first);
    XlsxReader x(pad);
    QVERIFY(x.ok());
    QCOMPARE(x.number("B4"), w.omzet);
}

void TestWinstVerlies::lastige_namen_in_werkmap_data() {
    awkward_text_rows();
}

void TestWinstVerlies::lastige_namen_in_werkmap() {
    QFETCH(QString, naam);
    TestEnv env;
    set_settings({{"bedrijf_naam", naam}});
    kosten("2024-05-03", naam, 10, "21%");
    const WinstVerlies w = bereken_winst_verlies(2024, 5);
    QCOMPARE(w.bedrijf, naam);
    const QString pad = env.path("wv.xlsx");
    const auto r = export_winst_verlies_xlsx(w, pad);
    QVERIFY2(r.first, qPrintable(r.second));
    XlsxReader x(pad);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    // A cell holds at most 32767 characters: a longer name is cut there, never left out.
    const QString titel = QString::fromUtf8("Winst & Verlies — ") + naam;
    QCOMPARE(x.text("A1"), titel.left(32767));
    bool gevonden = false;
    for (const QString& t : x.stored_texts())
        gevonden = gevonden || t == naam.left(32767);
    QVERIFY(gevonden);
}

void TestWinstVerlies::onschrijfbare_werkmap_data() {
    unwritable_target_rows();
}

void TestWinstVerlies::onschrijfbare_werkmap() {
    QFETCH(QString, kind);
    TestEnv env;
    const QString pad = unwritable_target(env.work_dir(), kind, "wv.xlsx");
    const auto w = export_winst_verlies_xlsx(bereken_winst_verlies(2024, 5), pad);
    QVERIFY(!w.first);
    QVERIFY2(w.second.startsWith("Het Excel-bestand kan niet worden"), qPrintable(w.second));
    if (kind == "dir")
        QCOMPARE(read_file(pad + "/binnen.txt"), QByteArray("oud"));
    else if (kind == "oldfile")
        QCOMPARE(read_file(pad), QByteArray("oud")); // the old workbook survives
    else
        QCOMPARE(read_file(env.path("bestand")), QByteArray("oud"));
}

QTEST_MAIN(TestWinstVerlies)
#include "test_winst_verlies.moc"
