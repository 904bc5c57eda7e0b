// The accountant's workbooks: the package's five sheets and the single sheets read back, the VAT
// sheet against the return, texts kept as texts, and failed writes.
#include "books/accountant_export.h"
#include "books/btw_aangifte.h"
#include "books/ui/accountant_export_page.h"
#include "core/bijlagen_store.h"
#include "core/db.h"
#include "core/zip_archive.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/xlsx_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPushButton>
#include <QtTest>

namespace {
void leeg() {
    clear_tables({"factuur_regels", "facturen", "kosten", "leveranciers"});
}

void kosten(const QString& datum, const QVariant& bedrag, const QVariant& tarief,
            const QVariant& omschrijving = QStringLiteral("Papier")) {
    insert_expense({.datum = datum,
                    .categorie = "Kantoor",
                    .omschrijving = omschrijving,
                    .bedrag = bedrag,
                    .btw_tarief = tarief.isValid() ? tarief : null_text()});
}

// A sheet's rows below its header, each cell as stored (numbers as numbers, absent cells invalid).
QList<QVariantList> rijen(const XlsxReader& x, int blad, int kolommen) {
    QList<QVariantList> out;
    for (int r = 2;; ++r) {
        QVariantList rij;
        bool iets = false;
        for (int c = 0; c < kolommen; ++c) {
            const QVariant v = x.value(QString(QChar('A' + c)) + QString::number(r), blad);
            iets = iets || v.isValid();
            rij << v;
        }
        if (!iets) return out;
        out << rij;
    }
}

QString pakket(TestEnv& env, const QString& naam = "pakket.xlsx") {
    AccountantExportPage page;
    const QString pad = env.path(naam);
    env.prompts().answer(pad);
    page.btn_pakket->click();
    return pad;
}
} // namespace

class TestAccountantExport : public QObject {
    Q_OBJECT
private slots:
    void package_holds_five_sheets();
    void empty_year_gives_headers_and_zero_vat_boxes();
    void vat_sheet_is_the_return();
    void journal_lists_invoices_then_expenses();
    void sales_purchases_and_expenses();
    void texts_stay_texts_data();
    void texts_stay_texts();
    void single_sheets_data();
    void single_sheets();
    void failed_write_keeps_old_file_data();
    void failed_write_keeps_old_file();
};

void TestAccountantExport::package_holds_five_sheets() {
    TestEnv env;
    AccountantExportPage page;
    QCOMPARE(page.jaar_combo->count(), 6);
    QCOMPARE(page.jaar_combo->currentText(), QString("2024"));
    page.btn_pakket->click(); // cancelled
    QCOMPARE(env.prompts().last().title, QString("Accountantspakket opslaan"));
    QCOMPARE(env.prompts().last().text, QString("Accountantspakket_2024.xlsx"));
    {
        Db db = get_db();
        const int ink = db.scalar("SELECT id FROM facturen WHERE nummer = 'INK-001'").toInt();
        koppel_bijlage(db, DOC_FACTUUR, ink, SOORT_BIJLAGE, bewaar_bijlage_data(db, "%PDF bon", "bon.pdf"),
                       "2024-01-10");
    }
    const QString pad = env.path("pakket.xlsx");
    env.prompts().answer(pad);
    page.btn_pakket->click();
    QCOMPARE(env.prompts().last().title, QString("Klaar"));
    // The year's attachments go beside it, unless the tick is taken off.
    const QString bijlagen = env.path("pakket_bijlagen.zip");
    QCOMPARE(env.prompts().last().text, "Pakket opgeslagen:\n" + pad + "\n" + bijlagen);
    QVERIFY(page.chk_bijlagen->isChecked());
    QString why;
    const auto zip = read_zip(bijlagen, &why);
    QVERIFY2(zip && zip->size() == 2 && zip->first().name == "README.txt", qPrintable(why));
    QCOMPARE(zip->last().name, QString("2024-01-10_INK-001_bon.pdf"));
    QCOMPARE(zip->last().data, QByteArray("%PDF bon"));
    page.chk_bijlagen->setChecked(false);
    QVERIFY(QFile::remove(bijlagen));
    env.prompts().answer(pad);
    page.btn_pakket->click();
    QCOMPARE(env.prompts().last().text, "Pakket opgeslagen:\n" + pad);
    QVERIFY(!QFile::exists(bijlagen));
    const XlsxReader x(pad);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.sheet_names(), (QStringList{"Journaalposten", "Verkoop", "Inkoop", "Kosten", "BTW aangifte"}));
    QVERIFY(x.style("A1", 0).bold);
    QVERIFY(!x.style("B1", 0).bold);
    QVERIFY(!x.style("A1", 1).bold);
}

void TestAccountantExport::empty_year_gives_headers_and_zero_vat_boxes() {
    TestEnv env;
    AccountantExportPage page;
    page.jaar_combo->setCurrentText("2022");
    const QString pad = env.path("leeg.xlsx");
    env.prompts().answer(pad);
    page.btn_pakket->click();
    const XlsxReader x(pad);
    for (int b = 0; b < 4; ++b) {
        QVERIFY(x.has("A1", b));
        QVERIFY2(rijen(x, b, 7).isEmpty(), qPrintable(x.sheet_names()[b]));
    }
    const QList<QVariantList> btw = rijen(x, 4, 5);
    QCOMPARE(btw.size(), 4 * 18); // every box of the return per quarter, then the payable
    for (const QVariantList& r : btw)
        QCOMPARE(r[4].toDouble(), 0.0);
    QCOMPARE(btw[71], (QVariantList{"Q4", QVariant(), "Te betalen", QVariant(), 0.0}));
}

void TestAccountantExport::vat_sheet_is_the_return() {
    TestEnv env;
    leeg();
    insert_document({"verkoop", "2024-01-10", {{1, 1000.0, "21%"}, {3, 33.3, "9%"}, {1, 70.0, null_text()}}});
    insert_document({"verkoop", "2024-02-10", {{1, 40.0, "6%"}, {1, 25.0, "0%"}}});
    insert_document({"creditnota", "2024-03-10", {{1, 100.0, "21%"}, {1, 10.0, "9%"}}, "betaald"});
    insert_document({"inkoop", "2024-07-01", {{1, 80.0, "21%"}, {1, 20.0, "bogus"}}});
    kosten("2024-03-31", 121.0, "21%");
    kosten("2024-10-01", 50.0, null_text());
    const QString pad = pakket(env);
    const QList<QVariantList> btw = rijen(XlsxReader(pad), 4, 5);
    QCOMPARE(btw.size(), 4 * 18);
    for (int q = 1; q <= 4; ++q) {
        const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, q));
        const auto [g21, b21] = a.omzet_van("21%");
        const auto [g9, b9] = a.omzet_van("9%");
        const QString k = QStringLiteral("Q%1").arg(q);
        const int i = 18 * (q - 1);
        QCOMPARE(btw[i], (QVariantList{k, "1a", "Leveringen 21%", g21, b21}));
        QCOMPARE(btw[i + 1], (QVariantList{k, "1b", "Leveringen 9%", g9, b9}));
        QCOMPARE(btw[i + 4], (QVariantList{k, "1e", "Leveringen 0% of niet bij u belast",
                                           a.rubriek("1e").grondslag, QVariant()}));
        QCOMPARE(btw[i + 12], (QVariantList{k, "5b", "Voorbelasting", a.vb_g, 0.0 - a.vb_b}));
        QCOMPARE(btw[i + 17], (QVariantList{k, QVariant(), "Te betalen", QVariant(), a.te_betalen}));
    }
    // The line without a rate counts at 21 %, the credit note lowers both boxes, 0 % is 1e and 6 % in no box.
    QCOMPARE(qRound(btw[0][3].toDouble() * 100), 97000);
    QCOMPARE(qRound(btw[1][3].toDouble() * 100), 8990);
}

void TestAccountantExport::journal_lists_invoices_then_expenses() {
    TestEnv env;
    leeg();
    TestDocument dec{"verkoop", "2024-12-20", {{1, 100.0}}, "betaald"};
    dec.nummer = "F-DEC";
    dec.klant_id = demo::TECH_SOLUTIONS.id;
    insert_document(dec);
    TestDocument cn{"creditnota", "2024-06-01", {{1, 10.0}}, "betaald"};
    cn.nummer = "CN-1";
    cn.klant_id = demo::KORENBLOEM.id;
    insert_document(cn);
    TestDocument ink{"inkoop", "2024-03-01", {{1, 50.0}}};
    ink.nummer = "INK-1";
    ink.leverancier = "KPN";
    insert_document(ink);
    insert_document({"offerte-achtig", "2024-02-01", {{1, 1.0}}});
    kosten("2024-01-05", 12.1, "21%", null_text());
    const QList<QVariantList> j = rijen(XlsxReader(pakket(env)), 0, 7);
    QCOMPARE(j.size(), 5);
    QCOMPARE(j[0][1], QVariant("offerte-achtig")); // any other type as stored
    QCOMPARE(j[1], (QVariantList{"2024-03-01", "Inkoop", "INK-1", QVariant(), "KPN", QVariant(), 60.5}));
    QCOMPARE(j[2], (QVariantList{"2024-06-01", "Creditnota", "CN-1", QVariant(), demo::KORENBLOEM.naam,
                                 QVariant(), 10.0 + 10.0 * 0.21}));
    QCOMPARE(j[3], (QVariantList{"2024-12-20", "Verkoop", "F-DEC", QVariant(), demo::TECH_SOLUTIONS.naam,
                                 121.0, QVariant()}));
    // The January expense comes after the December invoice.
    QCOMPARE(j[4], (QVariantList{"2024-01-05", "Kosten", "–", "Kantoor: ", QVariant(), QVariant(), 12.1}));
}

void TestAccountantExport::sales_purchases_and_expenses() {
    TestEnv env;
    leeg();
    Db db = get_db();
    const qint64 lev = db.insert("INSERT INTO leveranciers (naam) VALUES ('Staples NL')");
    TestDocument ink{"inkoop", "2024-05-01", {{1, 10.0, "9%"}}, "betaald"};
    ink.nummer = "INK-2";
    ink.leverancier_id = lev;
    ink.leverancier = "staples tekst";
    insert_document(ink);
    TestDocument v{"verkoop", "2024-05-02", {{"x", 10.0}, {1, 1.0 / 3}}};
    v.nummer = "F-3";
    v.klant_id = 77; // a customer that is gone
    insert_document(v);
    insert_document({"creditnota", "2024-05-03", {{1, 5.0}}, "betaald"});
    kosten("2024-05-04", 121.0, "21%");
    kosten("2024-05-05", 100.0, "0%");
    kosten("2024-05-06", 109.0, null_text());
    const XlsxReader x(pakket(env));
    // The invoices' totals in cents: a third of a euro is 0,33 with 0,07 VAT.
    QCOMPARE(rijen(x, 1, 7),
             (QList<QVariantList>{{"F-3", "2024-05-02", QVariant(), "openstaand", 0.33, 0.07, 0.4}}));
    QCOMPARE(rijen(x, 2, 7),
             (QList<QVariantList>{{"INK-2", "2024-05-01", "Staples NL", "betaald", 10.0, 0.9, 10.9}}));
    QCOMPARE(x.text("C1", 2), QString("Leverancier"));
    const QList<QVariantList> k = rijen(x, 3, 7);
    QCOMPARE(k.size(), 3);
    QCOMPARE(k[0], (QVariantList{"2024-05-04", "Kantoor", "Papier", QVariant(), 121.0, "21%", 121.0 / 1.21}));
    QCOMPARE(k[1][6], QVariant(100.0));
    QCOMPARE(k[2][5], QVariant()); // no rate stored: none shown, counted at 21 %
    QCOMPARE(k[2][6], QVariant(109.0 / 1.21));
}

void TestAccountantExport::texts_stay_texts_data() {
    awkward_text_rows();
    QTest::newRow("formula") << QStringLiteral("=HYPERLINK(\"http://x\",\"klik\")");
    QTest::newRow("phone") << QStringLiteral("+31 20 1234567");
    QTest::newRow("link") << QStringLiteral("https://velmora.example.com");
    QTest::newRow("number-like") << QStringLiteral("00123");
}

void TestAccountantExport::texts_stay_texts() {
    QFETCH(QString, naam);
    TestEnv env;
    leeg();
    TestDocument ink{"inkoop", "2024-05-01", {{1, 10.0}}};
    ink.nummer = "INK-9";
    ink.leverancier = naam;
    insert_document(ink);
    kosten("2024-05-02", 1.0, "21%", naam);
    const XlsxReader x(pakket(env));
    QVERIFY2(x.ok(), qPrintable(x.error()));
    // A workbook cell holds at most 32767 characters.
    const QString verwacht = naam.left(32767);
    for (const auto& [ref, blad] : QList<std::pair<QString, int>>{{"E2", 0}, {"C2", 2}, {"C2", 3}}) {
        QCOMPARE(x.sheet(blad)->cells.value(ref).type, QString("s"));
        QCOMPARE(x.text(ref, blad), verwacht);
    }
    QCOMPARE(x.text("D3", 0), (QStringLiteral("Kantoor: ") + naam).left(32767));
}

void TestAccountantExport::single_sheets_data() {
    QTest::addColumn<int>("knop");
    QTest::addColumn<QString>("voorstel");
    QTest::addColumn<QString>("blad");
    QTest::newRow("journaal") << 0 << "Journaal_2024.xlsx"
                              << "Journaalposten";
    QTest::newRow("verkoop") << 1 << "Verkoop_2024.xlsx"
                             << "Verkoop";
    QTest::newRow("kosten") << 2 << "Kosten_2024.xlsx"
                            << "Kosten";
    QTest::newRow("btw") << 3 << "BTW_2024.xlsx"
                         << "BTW aangifte";
}

void TestAccountantExport::single_sheets() {
    QFETCH(int, knop);
    QFETCH(QString, voorstel);
    QFETCH(QString, blad);
    TestEnv env;
    AccountantExportPage page;
    const QString pad = env.path("los.xlsx");
    page.losse_knoppen[knop]->click(); // cancelled: nothing written
    QCOMPARE(env.prompts().last().title, QString("Opslaan"));
    QCOMPARE(env.prompts().last().text, voorstel);
    QVERIFY(!QFile::exists(pad));
    env.prompts().answer(pad);
    page.losse_knoppen[knop]->click();
    QCOMPARE(env.prompts().last().title, QString("Klaar"));
    QCOMPARE(env.prompts().last().text, pad);
    QCOMPARE(XlsxReader(pad).sheet_names(), QStringList{blad});
}

void TestAccountantExport::failed_write_keeps_old_file_data() {
    unwritable_target_rows();
}

void TestAccountantExport::failed_write_keeps_old_file() {
    QFETCH(QString, kind);
    TestEnv env;
    const QString pad = unwritable_target(env.work_dir(), kind, "pakket.xlsx");
    AccountantExportPage page;
    env.prompts().answer(pad);
    page.btn_pakket->click();
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Warning);
    QCOMPARE(env.prompts().last().title, QString("Fout"));
    QVERIFY2(env.prompts().last().text.contains(pad), qPrintable(env.prompts().last().text));
    if (kind == "dir")
        QCOMPARE(read_file(pad + "/binnen.txt"), QByteArray("oud"));
    else if (kind == "oldfile")
        QCOMPARE(read_file(pad), QByteArray("oud"));
    else
        QCOMPARE(read_file(env.path("bestand")), QByteArray("oud"));
}

QTEST_MAIN(TestAccountantExport)
#include "test_accountant_export.moc"
