// The yearly reports: the five PDFs read back, the VAT report against the return, and the accountant's
// ZIP with its CSV and text files, byte for byte.
#include "books/boekhouder_export.h"
#include "books/btw_aangifte.h"
#include "books/jaar_rapporten.h"
#include "books/ui/rapportages_page.h"
#include "core/csv.h"
#include "core/db.h"
#include "core/money.h"
#include "core/zip_archive.h"
#include "support/pdf_text.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <zip.h>

namespace {
const QDateTime GEGENEREERD(QDate(2024, 6, 15), QTime(9, 5));

void leeg() {
    clear_tables({"factuur_regels", "facturen", "kosten", "kilometers", "klanten"});
}

void kosten(const QString& datum, const QVariant& bedrag, const QVariant& tarief,
            const QString& categorie = "Kantoor", const QVariant& leverancier = QVariant()) {
    insert_expense({.datum = datum,
                    .categorie = categorie,
                    .omschrijving = "Papier",
                    .leverancier = leverancier.isValid() ? leverancier : null_text(),
                    .bedrag = bedrag,
                    .btw_tarief = tarief.isValid() ? tarief : null_text()});
}

// The members of a ZIP file in their stored order, read with libzip itself.
QList<std::pair<QString, QByteArray>> zip_leden(const QString& path) {
    QList<std::pair<QString, QByteArray>> out;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, zip_uint64_t(i), 0, &st);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(z, zip_uint64_t(i), 0);
        zip_fread(f, data.data(), st.size);
        zip_fclose(f);
        // Deflated, as the accountant's tools expect.
        if (st.comp_method != ZIP_CM_DEFLATE) data = "not deflated";
        out.append({QString::fromUtf8(st.name), data});
    }
    zip_close(z);
    return out;
}

QByteArray lid(const QList<std::pair<QString, QByteArray>>& leden, const QString& naam) {
    for (const auto& [n, data] : leden)
        if (n == naam) return data;
    return {};
}

// Every word of the PDF lies inside the 20 mm margins.
void binnen_marges(const pdftext::Document& doc) {
    const double marge = 20 * 72.0 / 25.4;
    for (const pdftext::Word& w : doc.words) {
        QVERIFY2(w.x >= marge - 0.5, qPrintable(w.text));
        QVERIFY2(w.right <= 595.28 - marge + 0.5,
                 qPrintable(QString("%1 ends at %2").arg(w.text.left(40)).arg(w.right)));
        QVERIFY2(w.baseline >= marge - 3, qPrintable(w.text.left(40)));
    }
}

// The words on the baseline of the first word that equals `eerste`, left to right: one table row.
QString rij(const pdftext::Document& doc, const QString& eerste) {
    const QList<pdftext::Word> gevonden = doc.find(eerste);
    if (gevonden.isEmpty()) return QStringLiteral("<no %1>").arg(eerste);
    QList<pdftext::Word> op_lijn;
    for (const pdftext::Word& w : doc.words)
        if (w.page == gevonden.first().page && std::abs(w.baseline - gevonden.first().baseline) < 0.5)
            op_lijn << w;
    std::sort(op_lijn.begin(), op_lijn.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    QStringList teksten;
    for (const pdftext::Word& w : op_lijn)
        teksten << w.text;
    return teksten.join(' ');
}

pdftext::Document schrijf(const JaarRapport& r, const QString& pad) {
    const auto [ok, tekst] = pdf::write_report_pdf(pad, r.titel, r.items, GEGENEREERD);
    if (!ok) qWarning("%s", qPrintable(tekst));
    return pdftext::read_pdf(pad);
}
} // namespace

class TestRapportages : public QObject {
    Q_OBJECT
private slots:
    void page_writes_each_pdf_data();
    void page_writes_each_pdf();
    void vat_report_is_the_return();
    void expense_counts_per_report();
    void mileage_and_expense_tables();
    void wide_table_stays_inside_margins_data();
    void wide_table_stays_inside_margins();
    void zip_entries_and_bytes();
    void zip_of_empty_year_has_headers_only();
    void zip_names_come_out_exactly_data();
    void zip_names_come_out_exactly();
    void failed_write_keeps_old_file_data();
    void failed_write_keeps_old_file();
    void database_error_shows_fout();
};

void TestRapportages::page_writes_each_pdf_data() {
    QTest::addColumn<int>("knop");
    QTest::addColumn<QString>("bestand");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QStringList>("kop");
    QTest::newRow("jaaroverzicht") << 0 << "Jaaroverzicht_2023.pdf"
                                   << "Jaaroverzicht 2023"
                                   << QStringList{"Factuur", "Datum", "Bedrag excl. BTW"};
    QTest::newRow("btw") << 1 << "BTW_rapport_2023.pdf"
                         << "BTW-rapport 2023"
                         << QStringList{"Kwartaal", "BTW verkoop", "BTW inkoop", "Te betalen"};
    QTest::newRow("winst en verlies")
        << 2 << "Winst_Verlies_2023.pdf"
        << "Winst & Verlies 2023" << QStringList{"Categorie", "Bedrag (excl. BTW)"};
    QTest::newRow("kilometers") << 3 << "Kilometers_2023.pdf"
                                << "Kilometerregistratie 2023"
                                << QStringList{"Datum", "Van", "Naar", "Km", "Doel", "Vergoeding"};
    QTest::newRow("kosten") << 4 << "Kosten_2023.pdf"
                            << "Kostenrapport 2023" << QStringList{"Datum",       "Categorie", "Omschrijving",
                                                                   "Leverancier", "Bedrag",    "BTW"};
}

void TestRapportages::page_writes_each_pdf() {
    QFETCH(int, knop);
    QFETCH(QString, bestand);
    QFETCH(QString, titel);
    QFETCH(QStringList, kop);
    TestEnv env; // the demo data lies in 2024: 2023 is an empty year
    RapportagesPage page;
    QCOMPARE(page.jaar_combo->count(), 5);
    QCOMPARE(page.jaar_combo->itemText(4), QString("2020"));
    page.jaar_combo->setCurrentText("2023");

    page.knoppen[knop]->click(); // cancelled: nothing is written
    QCOMPARE(env.prompts().last().title, QString("PDF opslaan"));
    QCOMPARE(env.prompts().last().text, bestand);

    const QString pad = env.path(bestand);
    env.prompts().answer(pad);
    page.knoppen[knop]->click();
    QCOMPARE(env.prompts().last().title, QString("PDF"));
    QCOMPARE(env.prompts().last().text, "Rapport opgeslagen:\n" + pad);

    const pdftext::Document doc = pdftext::read_pdf(pad);
    QVERIFY2(doc.ok, qPrintable(doc.error));
    QCOMPARE(doc.lines.first().text, titel);
    QCOMPARE(doc.lines.first().font, QString("Helvetica-Bold"));
    QCOMPARE(doc.lines.first().size, 18.0);
    QVERIFY(doc.lines[1].text.startsWith("Gegenereerd: 15-06-2024 "));
    // The table holds only its header row; every amount of an empty year is nil.
    QVERIFY(doc.page_text(0).contains(kop.join(' ')));
    for (qsizetype i = 0; i + 1 < doc.words.size(); ++i)
        if (doc.words[i].text == "€") QCOMPARE(doc.words[i + 1].text, QString("0,00"));
    binnen_marges(doc);
}

void TestRapportages::vat_report_is_the_return() {
    TestEnv env;
    leeg();
    insert_document({"verkoop", "2024-03-31", {{1, 1000.0, "21%"}, {1, 200.0, "9%"}, {1, 50.0, "6%"}}});
    insert_document({"verkoop", "2024-04-01", {{1, 300.0, null_text()}}});
    insert_document({"creditnota", "2024-05-10", {{1, 100.0, "21%"}}, "betaald"});
    insert_document({"inkoop", "2024-08-01", {{2, 40.0, "21%"}}});
    kosten("2024-11-11", 121.0, "21%");
    kosten("2024-02-02", 10.9, "9%");

    const pdftext::Document doc = schrijf(btw_rapport(2024), env.path("btw.pdf"));
    QVERIFY2(doc.ok, qPrintable(doc.error));
    for (int q = 1; q <= 4; ++q) {
        const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, q));
        QCOMPARE(rij(doc, QStringLiteral("Q%1").arg(q)),
                 QStringLiteral("Q%1 %2 %3 %4")
                     .arg(q)
                     .arg(fmt_eur(a.btw_verk), fmt_eur(a.vb_b), fmt_eur(a.te_betalen)));
    }
    // The quarters as the return has them: the credit note lowers Q2, expenses count as input VAT.
    QCOMPARE(rij(doc, "Q1"), QString("Q1 € 228,00 € 0,90 € 227,10"));
    QCOMPARE(rij(doc, "Q2"), QString("Q2 € 42,00 € 0,00 € 42,00"));
    QCOMPARE(rij(doc, "Q4"), QString("Q4 € 0,00 € 21,00 € -21,00"));
}

void TestRapportages::expense_counts_per_report() {
    TestEnv env;
    leeg();
    kosten("2024-02-01", 121.0, "21%");
    kosten("2024-03-01", 121.0, null_text());
    const pdftext::Document jaar = schrijf(jaaroverzicht_rapport(2024), env.path("j.pdf"));
    // Without a rate the year overview takes 21 %, the profit-and-loss report none.
    QCOMPARE(jaar.find_line("Overige kosten").first().text, QString("Overige kosten (excl. BTW): € 200,00"));
    QCOMPARE(jaar.find_line("Netto winst").first().text, QString("Netto winst: € -200,00"));
    const pdftext::Document wv = schrijf(winst_verlies_rapport(2024), env.path("wv.pdf"));
    QCOMPARE(rij(wv, "Kantoor"), QString("Kantoor € 221,00"));
    QCOMPARE(wv.find_line("NETTO WINST").first().text, QString("NETTO WINST: € -221,00"));
    QCOMPARE(wv.find_line("NETTO WINST").first().font, QString("Helvetica-Bold"));
    const pdftext::Document k = schrijf(kosten_rapport(2024), env.path("k.pdf"));
    QCOMPARE(k.find_line("Totaal:").first().text, QString("Totaal: € 242,00"));
    QByteArray sam;
    {
        Db db = get_db();
        for (const ZipEntry& e : boekhouder_bestanden(db, 2024, GEGENEREERD))
            if (e.name == "samenvatting.txt") sam = e.data;
    }
    QVERIFY(sam.contains("OVERIGE KOSTEN (incl. BTW): € 242,00\n"));
}

void TestRapportages::mileage_and_expense_tables() {
    TestEnv env;
    leeg();
    {
        Db db = get_db();
        db.exec("INSERT INTO kilometers (datum, van, naar, km, doel, vergoeding) VALUES "
                "('2024-05-02', 'Utrecht', NULL, 12.25, 'Klant', NULL), "
                "('2024-05-01', 'Zwolle', 'Ede', 12, 'Beurs', 2.76), ('2023-12-31', 'X', 'Y', 99, '', 9)");
    }
    kosten("2024-01-02", 10.0, "9%", "Reis", "NS");
    kosten("2024-01-01", 5.0, "21%", "Reis");
    kosten("2023-12-31", 7.0, "0%", "Auto");
    const pdftext::Document km = schrijf(kilometer_rapport(2024), env.path("km.pdf"));
    QCOMPARE(rij(km, "2024-05-01"), QString("2024-05-01 Zwolle Ede 12.0 Beurs € 2,76"));
    QCOMPARE(rij(km, "2024-05-02"), QString("2024-05-02 Utrecht 12.2 Klant € 0,00"));
    QCOMPARE(km.find_line("Totaal:").first().text, QString("Totaal: 24.2 km — € 2,76"));
    const pdftext::Document k = schrijf(kosten_rapport(2024), env.path("k.pdf"));
    QCOMPARE(rij(k, "2024-01-01"), QString("2024-01-01 Reis Papier € 5,00 21%"));
    QCOMPARE(rij(k, "2024-01-02"), QString("2024-01-02 Reis Papier NS € 10,00 9%"));
    QVERIFY(k.find("2024-01-01").first().baseline > k.find("2024-01-02").first().baseline);
    QVERIFY(k.find("2023-12-31").isEmpty());
}

void TestRapportages::wide_table_stays_inside_margins_data() {
    awkward_text_rows();
}

void TestRapportages::wide_table_stays_inside_margins() {
    QFETCH(QString, naam);
    TestEnv env;
    leeg();
    for (int i = 0; i < 70; ++i) // enough rows for a second page
        kosten("2024-03-01", 1.0 + i, "21%", "Kantoor en representatie",
               i == 5 ? QVariant(naam) : QVariant("Groot Magazijn"));
    const pdftext::Document doc = schrijf(kosten_rapport(2024), env.path("k.pdf"));
    QVERIFY2(doc.ok, qPrintable(doc.error));
    QVERIFY(doc.page_count() >= 2);
    binnen_marges(doc);
    QCOMPARE(doc.find_line("Totaal:").first().text, QString("Totaal: € 2.485,00"));
}

void TestRapportages::zip_entries_and_bytes() {
    TestEnv env;
    leeg();
    Db db = get_db();
    const qint64 klant =
        db.insert("INSERT INTO klanten (naam, email, stad) VALUES ('Bakker; Zn', 'a@b.nl', NULL)");
    db.exec("INSERT INTO klanten (naam, telefoon) VALUES ('Aa \"Quote\" BV', '+31 20 123')");
    TestDocument f{"verkoop", "2024-03-01", {{1, 1000.0, "21%"}, {1, 20.2479338842975, "21%"}}, "betaald"};
    f.nummer = "F2024-010";
    f.klant_id = klant;
    insert_document(f);
    TestDocument ink{"inkoop", "2024-04-01", {{1, 10.0, "0%"}}, "openstaand"};
    ink.nummer = "INK-7";
    ink.leverancier = "Staples";
    insert_document(ink);
    kosten("2024-05-01", -12.5, "21%");
    kosten("2024-05-02", 0.125, "0%");
    db.exec("UPDATE kosten SET aftrekbaar = 0, betaalwijze = 'pin' WHERE bedrag < 1 AND bedrag > 0");
    db.exec("INSERT INTO kilometers (datum, van, naar, km, tarief, doel, kenteken, vergoeding) "
            "VALUES ('2024-06-01', 'A', 'B', 12.25, 0.23, 'Klant', 'AB-1', 2.8175)");

    RapportagesPage page;
    QCOMPARE(page.jaar_combo->currentText(), QString("2024"));
    const QString pad = env.path("Boekhouder_export_2024.zip");
    env.prompts().answer(pad);
    page.knoppen[5]->click();
    QCOMPARE(env.prompts().asked().first().title, QString("Boekhouder export opslaan"));
    QCOMPARE(env.prompts().asked().first().text, QString("Boekhouder_export_2024.zip"));
    QCOMPARE(env.prompts().last().title, QString("Export gereed"));
    QCOMPARE(env.prompts().last().text, "Boekhouder export opgeslagen:\n" + pad +
                                            "\n\nZIP bevat: verkoopfacturen, inkoopfacturen, kosten,\n"
                                            "kilometers, klanten en samenvatting.");

    const auto leden = zip_leden(pad);
    QStringList namen;
    for (const auto& [n, d] : leden)
        namen << n;
    QCOMPARE(namen, (QStringList{"README.txt", "samenvatting.txt", "verkoopfacturen_2024.csv",
                                 "inkoopfacturen_2024.csv", "kosten_2024.csv", "kilometers_2024.csv",
                                 "klanten.csv", "btw_aangifte_2024.csv"}));
    const QByteArray bom("\xEF\xBB\xBF");
    QCOMPARE(lid(leden, "verkoopfacturen_2024.csv"),
             bom + "Nummer;Datum;Klant;Excl BTW;BTW;Incl BTW;Status\r\n"
                   "F2024-010;2024-03-01;\"Bakker; Zn\";1020,25;214,25;1234,50;betaald\r\n");
    QCOMPARE(lid(leden, "inkoopfacturen_2024.csv"),
             bom + "Nummer;Datum;Leverancier;Excl BTW;BTW;Incl "
                   "BTW;Status\r\nINK-7;2024-04-01;Staples;10,00;0,00;10,00;openstaand\r\n");
    QCOMPARE(lid(leden, "kosten_2024.csv"),
             bom + "Datum;Categorie;Omschrijving;Leverancier;Bedrag;BTW tarief;Betaalwijze;Aftrekbaar\r\n"
                   "2024-05-01;Kantoor;Papier;;-12,50;21%;pin;Ja\r\n"
                   "2024-05-02;Kantoor;Papier;;0,12;0%;pin;Nee\r\n");
    QCOMPARE(lid(leden, "kilometers_2024.csv"),
             bom + "Datum;Van;Naar;Km;Tarief;Doel;Kenteken;Vergoeding\r\n2024-06-01;A;B;12,2;0,23;Klant;AB-1;"
                   "2,82\r\n");
    QCOMPARE(lid(leden, "klanten.csv"), bom + "Naam;Email;Telefoon;KvK;BTW-nummer;Adres;Stad;Postcode\r\n"
                                              "\"Aa \"\"Quote\"\" BV\";;+31 20 123;;;;;\r\n"
                                              "\"Bakker; Zn\";a@b.nl;;;;;;\r\n");
    QCOMPARE(QString::fromUtf8(lid(leden, "README.txt")),
             QString("INHOUD VAN DEZE EXPORT (Boekjaar 2024)\n"
                     "========================================\n"
                     "README.txt               - Dit bestand\n"
                     "samenvatting.txt         - Financiële samenvatting\n"
                     "verkoopfacturen.csv      - Alle verkoopfacturen\n"
                     "inkoopfacturen.csv       - Alle inkoopboekingen\n"
                     "kosten.csv               - Overige kosten\n"
                     "kilometers.csv           - Kilometerregistratie\n"
                     "klanten.csv              - Klantenbestand\n"
                     "btw_aangifte.csv         - BTW-aangifte per kwartaal, alle rubrieken\n"
                     "\n"
                     "Alle CSV-bestanden gebruiken puntkomma (;) als scheidingsteken\n"
                     "en zijn UTF-8 gecodeerd (geschikt voor Excel via Gegevens > Uit tekst/CSV).\n"));
    const QString sam = QString::fromUtf8(lid(leden, "samenvatting.txt"));
    QVERIFY(!lid(leden, "samenvatting.txt").startsWith(bom));
    const QStringList regels = sam.split('\n');
    QCOMPARE(regels.mid(0, 1), QStringList{"BOEKHOUDER EXPORT — BOEKJAAR 2024"});
    QVERIFY(regels[1].startsWith("Gegenereerd: 15-06-2024 "));
    QCOMPARE(
        regels.mid(2),
        (QStringList{QString(50, '='), "", "OMZET (excl. BTW):          € 1.020,25",
                     "INKOOP (excl. BTW):         € 10,00", "OVERIGE KOSTEN (incl. BTW): € -12,38",
                     "NETTO WINST:                € 1.022,62", "", "BTW ONTVANGEN:              € 214,25",
                     "BTW BETAALD (inkoop):       € 0,00", "BTW SALDO TE BETALEN:       € 214,25", "",
                     "AANTAL VERKOOPFACTUREN:     1", "AANTAL INKOOPFACTUREN:      1",
                     "AANTAL KOSTENPOSTEN:        2", "TOTAAL KILOMETERS:          12.2 km", ""}));
}

void TestRapportages::zip_of_empty_year_has_headers_only() {
    TestEnv env;
    const QString pad = env.path("leeg.zip");
    const auto [ok, tekst] = schrijf_boekhouder_zip(pad, 2019, GEGENEREERD);
    QVERIFY2(ok, qPrintable(tekst));
    const auto leden = zip_leden(pad);
    QCOMPARE(leden.size(), 8);
    for (int i = 2; i < 6; ++i) {
        const QByteArray& d = leden[i].second;
        QVERIFY(d.startsWith("\xEF\xBB\xBF"));
        QCOMPARE(d.count("\r\n"), 1); // the header line only
        QVERIFY(d.endsWith("\r\n"));
    }
    QCOMPARE(lid(leden, "klanten.csv").count("\r\n"), 1 + demo::KLANTEN); // all customers, every year
    QVERIFY(lid(leden, "samenvatting.txt").contains("NETTO WINST:                € 0,00\n"));
    // Every box of every quarter, all zero.
    const QList<QStringList> btw =
        read_csv(QString::fromUtf8(lid(leden, "btw_aangifte_2019.csv").mid(3)), ';');
    QCOMPARE(btw.size(), 1 + 4 * 18);
    QCOMPARE(btw[0], (QStringList{"Kwartaal", "Rubriek", "Omschrijving", "Grondslag", "BTW"}));
    QCOMPARE(btw[1], (QStringList{"Q1", "1a", "Leveringen 21%", "0,00", "0,00"}));
    QCOMPARE(btw[72], (QStringList{"Q4", "", "Te betalen", "", "0,00"}));
}

void TestRapportages::zip_names_come_out_exactly_data() {
    awkward_text_rows();
}

void TestRapportages::zip_names_come_out_exactly() {
    QFETCH(QString, naam);
    TestEnv env;
    leeg();
    {
        Db db = get_db();
        db.exec("INSERT INTO klanten (naam) VALUES (?)", {naam});
    }
    kosten("2024-01-01", 1.0, "21%", "Kantoor", naam);
    const QString pad = env.path("n.zip");
    QVERIFY(schrijf_boekhouder_zip(pad, 2024, GEGENEREERD).first);
    const auto leden = zip_leden(pad);
    const QList<QStringList> klanten = read_csv(QString::fromUtf8(lid(leden, "klanten.csv").mid(3)), ';');
    QCOMPARE(klanten.size(), 2);
    QCOMPARE(klanten[1].first(), naam);
    const QList<QStringList> kst = read_csv(QString::fromUtf8(lid(leden, "kosten_2024.csv").mid(3)), ';');
    QCOMPARE(kst[1][3], naam);
}

void TestRapportages::failed_write_keeps_old_file_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("knop");
    // The files are written beside the target and then put in place; where the target itself cannot
    // be written, nothing that was there changes.
    for (const char* kind : {"dir", "underfile"}) {
        QTest::addRow("pdf %s", kind) << kind << 0;
        QTest::addRow("zip %s", kind) << kind << 5;
    }
}

void TestRapportages::failed_write_keeps_old_file() {
    QFETCH(QString, kind);
    QFETCH(int, knop);
    TestEnv env;
    RapportagesPage page;
    const QString pad = unwritable_target(env.work_dir(), kind, "doel.bin");
    env.prompts().answer(pad);
    page.knoppen[knop]->click();
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.contains(pad), qPrintable(env.prompts().last().text));
    if (kind == "dir")
        QCOMPARE(read_file(pad + "/binnen.txt"), QByteArray("oud"));
    else
        QCOMPARE(read_file(env.path("bestand")), QByteArray("oud"));
}

void TestRapportages::database_error_shows_fout() {
    TestEnv env;
    {
        Db db = get_db();
        db.exec("DROP TABLE kilometers");
    }
    RapportagesPage page;
    for (int knop : {3, 5}) {
        const QString pad = env.path(QStringLiteral("uit%1").arg(knop));
        env.prompts().answer(pad);
        page.knoppen[knop]->click();
        QCOMPARE(env.prompts().last().title, QString("Fout"));
        QVERIFY2(env.prompts().last().text.contains("kilometers"), qPrintable(env.prompts().last().text));
        QVERIFY(!QFile::exists(pad));
    }
}

QTEST_MAIN(TestRapportages)
#include "test_rapportages.moc"
