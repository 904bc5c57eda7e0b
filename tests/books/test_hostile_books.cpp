// Odd data through the VAT return, the profit and loss account, the balance and their workbooks:
// null columns, text where numbers belong, dates in another notation, huge amounts, awkward names and
// unwritable targets. Nothing may throw; null amounts count as 0.
#include "books/balans_report.h"
#include "books/btw_aangifte.h"
#include "books/btw_export.h"
#include "books/winst_verlies_export.h"
#include "books/winst_verlies_report.h"
#include "core/db.h"
#include "core/settings.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/xlsx_reader.h"

#include <QFile>
#include <QtTest>

namespace {
QVariant null_real() {
    return QVariant(QMetaType(QMetaType::Double));
}
QVariant null_text() {
    return QVariant(QMetaType(QMetaType::QString));
}

void leeg() {
    Db db = get_db();
    for (const char* t : {"factuur_regels", "facturen", "kosten", "kilometers", "bankimport", "leningen",
                          "inventaris", "voorraad"})
        db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

qint64 document(Db& db, const QString& type, const QString& datum, const QVariant& status) {
    static int n = 0;
    return db.insert("INSERT INTO facturen (nummer, datum, type, status) VALUES (?,?,?,?)",
                     {QStringLiteral("X-%1").arg(++n), datum, type, status});
}

void regel(Db& db, qint64 id, const QVariant& aantal, const QVariant& prijs, const QVariant& tarief) {
    db.exec(
        "INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) VALUES (?,?,?,?,?)",
        {id, null_text(), aantal, prijs, tarief});
}

} // namespace

class TestHostileBooks : public QObject {
    Q_OBJECT
private slots:
    void null_columns();
    void odd_dates();
    void huge_amounts();
    void awkward_names_in_workbooks_data();
    void awkward_names_in_workbooks();
    void unwritable_workbook_data();
    void unwritable_workbook();
};

void TestHostileBooks::null_columns() {
    TestEnv env;
    leeg();
    {
        Db db = get_db();
        const qint64 v = document(db, "verkoop", "2024-05-01", null_text());
        regel(db, v, null_real(), 100.0, "21%");          // no quantity: 0
        regel(db, v, 2.0, null_real(), "9%");             // no price: 0
        regel(db, v, 1.0, 100.0, null_text());            // no rate: 21%
        regel(db, v, QStringLiteral("veel"), 50.0, "9%"); // text quantity: 0
        regel(db, v, 1.0, 10.0, "9%");
        const qint64 i = document(db, "inkoop", "2024-05-02", "openstaand");
        regel(db, i, 1.0, null_real(), null_text());
        regel(db, i, 1.0, 50.0, "21%");
        db.exec("INSERT INTO kosten (datum, categorie, bedrag, btw_tarief) VALUES ('2024-05-03', 'Overig', "
                "121, NULL)");
        db.exec("INSERT INTO kosten (datum, categorie, bedrag, btw_tarief) VALUES ('2024-05-03', 'Overig', "
                "'duur', '21%')");
        db.exec("INSERT INTO kilometers (datum, km, vergoeding) VALUES ('2024-05-04', 10, NULL)");
        db.exec("INSERT INTO bankimport (datum, bedrag, gekoppeld_id, gekoppeld_type) VALUES (NULL, NULL, "
                "NULL, NULL)");
        db.exec("INSERT INTO bankimport (datum, bedrag, gekoppeld_id, gekoppeld_type) VALUES ('2024-05-05', "
                "NULL, NULL, 'factuur')");
        db.exec("INSERT INTO leningen (naam, saldo_huidig, einddatum, actief) VALUES ('L', NULL, NULL, 1)");
        db.exec(
            "INSERT INTO inventaris (naam, aanschafdatum, aanschafwaarde, afschrijving_jaren, restwaarde) "
            "VALUES ('I', NULL, NULL, NULL, NULL)");
    }
    BtwAangifte a;
    WinstVerlies w;
    Balans b;
    try {
        a = bereken_btw_aangifte(btw_periode(2024, 2));
        w = bereken_winst_verlies(2024, 5);
        b = bereken_balans(2024, 5);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QCOMPARE(a.omzet_van("21%"), std::make_pair(100.0, 100.0 * 0.21));
    QCOMPARE(a.omzet_van("9%"), std::make_pair(10.0, 10.0 * 0.09));
    QCOMPARE(a.inkoop_g, 50.0);
    QCOMPARE(a.inkoop_b, 50.0 * 0.21);
    QCOMPARE(w.verkoop, 110.0);
    QCOMPARE(w.inkoop, 50.0);
    QCOMPARE(w.km, 0.0);
    QVERIFY(std::isfinite(b.totaal_activa) && std::isfinite(b.totaal_passiva));
    QCOMPARE(b.kort_leningen + b.lang_vreemd, 0.0);
    QCOMPARE(b.vaste_activa, 0.0);
}

void TestHostileBooks::odd_dates() {
    TestEnv env;
    leeg();
    {
        Db db = get_db();
        for (const char* datum : {"15-05-2024", "2024/05/15", "gisteren", "", "2024-5-15"})
            regel(db, document(db, "verkoop", datum, "openstaand"), 1.0, 100.0, "21%");
        db.exec("INSERT INTO kosten (datum, categorie, bedrag) VALUES ('mei', 'Overig', 10)");
        db.exec("INSERT INTO leningen (naam, saldo_huidig, einddatum) VALUES ('L', 5, '31-12-2024')");
        db.exec("INSERT INTO inventaris (naam, aanschafdatum, aanschafwaarde) VALUES ('I', '1-1-2020', 100)");
    }
    try {
        const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 0));
        QCOMPARE(a.te_betalen, 0.0); // no period holds a date it cannot read
        const WinstVerlies w = bereken_winst_verlies(2024, 0);
        QCOMPARE(w.verkoop, 0.0);
        const Balans b = bereken_balans(2024, 0);
        QVERIFY(std::isfinite(b.verschil));
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

void TestHostileBooks::huge_amounts() {
    TestEnv env;
    leeg();
    {
        Db db = get_db();
        const qint64 v = document(db, "verkoop", "2024-05-01", "openstaand");
        regel(db, v, 1.0, 1e12, "21%");
        regel(db, v, 3.0, 0.1234567891234, "9%");
    }
    const BtwAangifte a = bereken_btw_aangifte(btw_periode(2024, 2));
    QCOMPARE(a.omzet_van("21%").second, 1e12 * 0.21);
    const QString path = env.path("btw.xlsx");
    const auto r = export_btw_xlsx(a, "Bedrijf", path);
    QVERIFY2(r.first, qPrintable(r.second));
    XlsxReader x(path);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.number("C5"), 1e12);
    QCOMPARE(x.number("D5"), 2.1e11);
    QCOMPARE(x.number("C6"), 0.37);
    QCOMPARE(x.number("D9"), 210000000000.03);

    const WinstVerlies w = bereken_winst_verlies(2024, 5);
    const QString wpath = env.path("wv.xlsx");
    QVERIFY(export_winst_verlies_xlsx(w, wpath).first);
    XlsxReader y(wpath);
    QVERIFY(y.ok());
    QCOMPARE(y.number("B4"), w.omzet);

    // Amounts beyond any double leave no figure to compare: such a balance is never in balance.
    {
        Db db = get_db();
        for (int i = 0; i < 2; ++i)
            db.exec("INSERT INTO kosten (datum, categorie, bedrag) VALUES ('2024-05-03', 'Overig', 1e308)");
    }
    const Balans b = bereken_balans(2024, 5);
    QVERIFY(!std::isfinite(b.verschil));
    QVERIFY(!b.in_evenwicht);
}

void TestHostileBooks::awkward_names_in_workbooks_data() {
    QTest::addColumn<QString>("naam");
    QTest::newRow("markup") << QStringLiteral("Jan & <Piet> \"B.V.\" \\ 'x' ]]>");
    QTest::newRow("emoji") << QStringLiteral("Bloem 🌷 Shop");
    QTest::newRow("line breaks") << QStringLiteral("Regel een\r\nRegel twee\nDrie");
    QTest::newRow("500 characters") << QString(500, QChar('W'));
    QTest::newRow("control characters") << QStringLiteral("Bel\u0007Tab\tVT\u000bEind");
    QTest::newRow("escape lookalike") << QStringLiteral("_x0041_ blijft _X00e9_");
    QTest::newRow("huge") << QString(40000, QChar('H'));
}

void TestHostileBooks::awkward_names_in_workbooks() {
    QFETCH(QString, naam);
    TestEnv env;
    set_settings({{"bedrijf_naam", naam}});
    {
        Db db = get_db();
        db.exec("INSERT INTO kosten (datum, categorie, bedrag) VALUES ('2024-05-03', ?, 10)", {naam});
    }
    const WinstVerlies w = bereken_winst_verlies(2024, 5);
    QCOMPARE(w.bedrijf, naam);
    const QString wpath = env.path("wv.xlsx");
    const auto r = export_winst_verlies_xlsx(w, wpath);
    QVERIFY2(r.first, qPrintable(r.second));
    XlsxReader y(wpath);
    QVERIFY2(y.ok(), qPrintable(y.error()));
    // A cell holds at most 32767 characters: a longer name is cut there, never left out.
    const QString titel = QString::fromUtf8("Winst & Verlies — ") + naam;
    QCOMPARE(y.text("A1"), titel.left(32767));
    bool found = false;
    for (const QString& t : y.stored_texts())
        found = found || t == naam.left(32767);
    QVERIFY(found);

    const QString bpath = env.path("btw.xlsx");
    QVERIFY(export_btw_xlsx(bereken_btw_aangifte(btw_periode(2024, 2)), naam, bpath).first);
    XlsxReader x(bpath);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.text("A2"), naam.left(32767));
}

void TestHostileBooks::unwritable_workbook_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("existing directory") << "dir";
    QTest::newRow("under a file") << "underfile";
    QTest::newRow("old workbook, write fails") << "oldfile";
}

void TestHostileBooks::unwritable_workbook() {
    QFETCH(QString, kind);
    TestEnv env;
    QString path;
    if (kind == "dir") {
        path = env.path("wv.xlsx");
        QVERIFY(QDir().mkpath(path));
        write_file(path + "/binnen.txt", "oud");
    } else if (kind == "oldfile") {
        // The new workbook cannot be written beside the old one; the old one must survive.
        path = env.path("wv.xlsx");
        write_file(path, "oud");
        QVERIFY(QDir().mkpath(path + ".part"));
    } else {
        write_file(env.path("bestand"), "oud");
        path = env.path("bestand/wv.xlsx");
    }
    const auto w = export_winst_verlies_xlsx(bereken_winst_verlies(2024, 5), path);
    QVERIFY(!w.first);
    QVERIFY2(w.second.startsWith("Het Excel-bestand kan niet worden"), qPrintable(w.second));
    const auto b = export_btw_xlsx(bereken_btw_aangifte(btw_periode(2024, 2)), "B", path);
    QVERIFY(!b.first);
    QVERIFY2(b.second.startsWith("Het Excel-bestand kan niet worden"), qPrintable(b.second));
    if (kind == "dir")
        QCOMPARE(read_file(path + "/binnen.txt"), QByteArray("oud"));
    else if (kind == "oldfile") {
        QCOMPARE(read_file(path), QByteArray("oud"));
        QVERIFY(QDir(path + ".part").removeRecursively());
        QVERIFY(export_btw_xlsx(bereken_btw_aangifte(btw_periode(2024, 2)), "B", path).first);
        QVERIFY(read_file(path).startsWith("PK")); // replaced by the new workbook
        QVERIFY(!QFile::exists(path + ".part"));
    } else
        QCOMPARE(read_file(env.path("bestand")), QByteArray("oud"));
}

QTEST_MAIN(TestHostileBooks)
#include "test_hostile_books.moc"
