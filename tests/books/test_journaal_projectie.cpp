// The double-entry view of the documents: every kind of document gives a balanced transaction, and the
// trial balance of each year equals the program's own profit and loss and balance sheet to the cent.
#include "books/balans_report.h"
#include "books/grootboek_rollen.h"
#include "books/journaal_projectie.h"
#include "books/winst_verlies_report.h"
#include "core/clock.h"
#include "core/db.h"
#include "core/settings.h"
#include "support/boek_randgevallen.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QTest>
#include <cmath>

namespace {

qint64 cent(double e) {
    return std::llround(e * 100);
}

struct Uitkomst {
    QList<Boeking> boekingen;
    QHash<int, qint64> saldi;
    QHash<QString, int> rollen;
    qint64 saldo(const QStringList& rollen_) const {
        QSet<int> ids;
        for (const QString& r : rollen_)
            ids.insert(rollen.value(r));
        qint64 s = 0;
        for (int id : ids)
            s += saldi.value(id);
        return s;
    }
};

Uitkomst projecteer(int jaar) {
    JaarProjectie p(jaar);
    Uitkomst u;
    p.doorloop([&](const Boeking& b) { u.boekingen.append(b); });
    u.saldi = p.saldi();
    u.rollen = p.rollen();
    return u;
}

// The trial balance of the year against the profit and loss and the balance sheet.
void vergelijk_met_rapporten(int jaar) {
    const Uitkomst u = projecteer(jaar);
    const Proefbalans pb = bereken_proefbalans(jaar);
    const WinstVerlies wv = bereken_winst_verlies(jaar, 0);
    const Balans b = bereken_balans(jaar, 0);
    const QByteArray j = QByteArray::number(jaar);
    QVERIFY2(pb.totaal_debet == pb.totaal_credit, j);
    QVERIFY2(pb.resultaat == cent(wv.resultaat), j + " resultaat " + QByteArray::number(pb.resultaat) +
                                                     " tegen " + QByteArray::number(cent(wv.resultaat)));
    const QList<std::tuple<const char*, QStringList, qint64>> posten{
        {"debiteuren", {rol::DEBITEUREN}, cent(b.debiteuren)},
        {"crediteuren", {rol::CREDITEUREN}, -cent(b.crediteuren)},
        {"bank en kas", {rol::BANK, rol::KAS}, cent(b.kas)},
        {"vaste activa", {rol::VASTE_ACTIVA, rol::AFSCHRIJVING}, cent(b.vaste_activa)},
        {"voorraad", {rol::VOORRAAD}, cent(b.voorraad)},
        {"leningen", {rol::LENINGEN}, -cent(b.lang_vreemd + b.kort_leningen)},
        {"btw",
         {rol::BTW_AFDRACHT, rol::btw_te_betalen("21%"), rol::btw_te_betalen("9%"), rol::VOORBELASTING,
          rol::VERLEGD_VERSCHULDIGD, rol::VERLEGD_AFTREKBAAR},
         -cent(b.btw_te_betalen)},
    };
    for (const auto& [naam, rollen, verwacht] : posten) {
        const qint64 werkelijk = u.saldo(rollen);
        QVERIFY2(werkelijk == verwacht, j + " " + naam + ": " + QByteArray::number(werkelijk) + " tegen " +
                                            QByteArray::number(verwacht));
    }
    // The proof balance is the same walk as the projection.
    qint64 resultaat = 0;
    for (const ProefbalansRij& r : pb.rijen)
        if (!r.balans) resultaat -= r.eind;
    QCOMPARE(resultaat, pb.resultaat);
}

} // namespace

class TestJournaalProjectie : public QObject {
    Q_OBJECT
private slots:
    void boeking_per_soort_data();
    void boeking_per_soort();
    void onevenwichtige_boeking_is_een_fout();
    void rollen_worden_voorgesteld();
    void demo_gelijk_aan_rapporten();
    void randgevallen_gelijk_aan_rapporten();
    void nummers_zijn_stabiel();
};

void TestJournaalProjectie::boeking_per_soort_data() {
    QTest::addColumn<QString>("soort");
    QTest::addColumn<QString>("dagboek");
    QTest::addColumn<QStringList>("rollen"); // roles that the transaction must touch
    QTest::newRow("verkoop") << "verkoop"
                             << "S" << QStringList{"debiteuren", "omzet:21%", "btw_te_betalen:21%"};
    QTest::newRow("verkoop betaald") << "verkoop_betaald"
                                     << "S" << QStringList{"debiteuren", "kas"};
    QTest::newRow("verkoop verlegd") << "verkoop_verlegd"
                                     << "S" << QStringList{"debiteuren", "omzet:verlegd"};
    QTest::newRow("verkoop verlopen") << "verkoop_verlopen"
                                      << "S" << QStringList{"vraagposten"};
    QTest::newRow("creditnota") << "creditnota"
                                << "S" << QStringList{"omzet:9%", "vraagposten"};
    QTest::newRow("inkoop") << "inkoop"
                            << "P" << QStringList{"inkoop", "voorbelasting", "crediteuren"};
    QTest::newRow("inkoop eu") << "inkoop_eu"
                               << "P" << QStringList{"btw_verlegd_verschuldigd", "btw_verlegd_aftrekbaar"};
    QTest::newRow("inkoopcreditnota") << "inkoop_creditnota"
                                      << "P" << QStringList{"inkoop", "voorbelasting", "crediteuren"};
    QTest::newRow("kosten") << "kosten"
                            << "P" << QStringList{"kosten:Brandstof", "voorbelasting", "kas"};
    QTest::newRow("bank") << "bank"
                          << "B" << QStringList{"bank", "prive"};
    QTest::newRow("bank gekoppeld") << "bank_gekoppeld"
                                    << "B" << QStringList{"bank", "kas", "prive"};
    QTest::newRow("kilometers") << "kilometers"
                                << "M" << QStringList{"kilometervergoeding", "prive"};
    QTest::newRow("afschrijving") << "afschrijving"
                                  << "M" << QStringList{"afschrijving", "eigen_vermogen"};
}

void TestJournaalProjectie::boeking_per_soort() {
    QFETCH(QString, soort);
    QFETCH(QString, dagboek);
    QFETCH(QStringList, rollen);
    TestEnv env;
    clear_tables({"facturen", "factuur_regels", "kosten", "kilometers", "bankimport", "inventaris",
                  "leningen", "producten"});
    if (soort == "verkoop") insert_document({"verkoop", "2024-02-01", {{1, 100.0, "21%"}}});
    if (soort == "verkoop_betaald")
        insert_document({"verkoop", "2024-02-01", {{1, 100.0, "21%"}}, "betaald"});
    if (soort == "verkoop_verlegd")
        zet_regeling(insert_document({"verkoop", "2024-02-01", {{1, 100.0, "21%"}}}), "verlegd");
    if (soort == "verkoop_verlopen")
        insert_document({"verkoop", "2024-02-01", {{1, 100.0, "21%"}}, "verlopen"});
    if (soort == "creditnota") insert_document({"creditnota", "2024-02-01", {{1, 10.0, "9%"}}});
    if (soort == "inkoop") insert_document({"inkoop", "2024-02-01", {{3, 3.33, "21%"}}});
    if (soort == "inkoop_eu")
        zet_regeling(insert_document({"inkoop", "2024-02-01", {{1, 100.0, "21%"}}}), "eu");
    if (soort == "inkoop_creditnota") {
        const int id = insert_document({"inkoop", "2024-02-01", {{1, 10.0, "21%"}}});
        get_db().exec("UPDATE facturen SET type = 'inkoop_creditnota' WHERE id = ?", {id});
    }
    if (soort == "kosten") kostenpost("2024-02-01", "Brandstof", 60.50, "21%");
    if (soort == "bank") bankregel("2024-02-01", 12.0);
    if (soort == "bank_gekoppeld")
        bankregel("2024-02-02", 99.0,
                  insert_document({"verkoop", "2024-02-01", {{1, 100.0, "21%"}}, "betaald"}));
    if (soort == "kilometers")
        get_db().exec("INSERT INTO kilometers (datum, km, vergoeding) VALUES ('2024-02-01', 10, 2.3)");
    if (soort == "afschrijving")
        get_db().exec(
            "INSERT INTO inventaris (naam, aanschafdatum, aanschafwaarde) VALUES ('pc', '2023-01-01', "
            "1000)");

    Uitkomst u;
    try {
        u = projecteer(2024);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QSet<int> geraakt;
    for (const Boeking& b : u.boekingen) {
        qint64 som = 0;
        for (const BoekingRegel& r : b.regels)
            som += r.bedrag;
        QVERIFY2(som == 0, qPrintable(b.nummer)); // the projection checks too; this checks the check
        if (b.dagboek == dagboek.at(0))
            for (const BoekingRegel& r : b.regels)
                geraakt.insert(r.rekening);
    }
    for (const QString& r : rollen)
        QVERIFY2(geraakt.contains(u.rollen.value(r)), qPrintable(r));
    vergelijk_met_rapporten(2024);
}

void TestJournaalProjectie::onevenwichtige_boeking_is_een_fout() {
    Boeking b;
    b.dagboek = u'S';
    b.nummer = QStringLiteral("2024-007");
    b.omschrijving = QStringLiteral("Factuur 2024-007");
    b.regels = {{1, 12100, {}, {}, {}, 0}, {2, -10000, {}, {}, {}, 0}, {3, -2099, {}, {}, {}, 0}};
    try {
        JaarProjectie::controleer(b);
        QFAIL("geen fout");
    } catch (const ProjectieFout& e) {
        QVERIFY(e.tekst().contains("2024-007"));
        QVERIFY(e.tekst().contains("0,01"));
    }
    b.regels.last().bedrag = -2100;
    JaarProjectie::controleer(b);
}

void TestJournaalProjectie::rollen_worden_voorgesteld() {
    TestEnv env;
    const QHash<QString, int> rollen = rol_rekeningen();
    QCOMPARE(rollen.size(), GROOTBOEK_ROLLEN().size());
    Db db = get_db();
    // A seeded account with the proposed code is taken over, the rest made once.
    QCOMPARE(
        db.scalar("SELECT naam FROM grootboek_rekeningen WHERE id = ?", {rollen.value("kosten:Brandstof")})
            .toString(),
        QString("Brandstof"));
    QCOMPARE(
        db.scalar("SELECT soort FROM grootboek_rekeningen WHERE id = ?", {rollen.value("bank")}).toString(),
        QString("balans"));
    const int aantal = db.scalar("SELECT COUNT(*) FROM grootboek_rekeningen").toInt();
    QCOMPARE(rol_rekeningen(), rollen);
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM grootboek_rekeningen").toInt(), aantal);
    zet_rol_rekening("bank", rollen.value("kas"));
    QCOMPARE(rol_rekeningen().value("bank"), rollen.value("kas"));
}

void TestJournaalProjectie::demo_gelijk_aan_rapporten() {
    TestEnv env;
    try {
        for (int jaar = 2022; jaar <= 2025; ++jaar)
            vergelijk_met_rapporten(jaar);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

void TestJournaalProjectie::randgevallen_gelijk_aan_rapporten() {
    TestEnv env;
    vul_boek_randgevallen();
    try {
        for (int jaar = 2022; jaar <= 2025; ++jaar)
            vergelijk_met_rapporten(jaar);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
}

void TestJournaalProjectie::nummers_zijn_stabiel() {
    TestEnv env;
    vul_boek_randgevallen();
    const Uitkomst a = projecteer(2024);
    insert_document({"verkoop", "2024-01-02", {{1, 1.0, "21%"}}});
    const Uitkomst b = projecteer(2024);
    QStringList na, nb;
    for (const Boeking& x : a.boekingen)
        na << QString(x.dagboek) + x.nummer;
    for (const Boeking& x : b.boekingen)
        nb << QString(x.dagboek) + x.nummer;
    for (const QString& n : na)
        QVERIFY2(nb.contains(n), qPrintable(n));
    QCOMPARE(nb.size(), na.size() + 1);
}

QTEST_GUILESS_MAIN(TestJournaalProjectie)
#include "test_journaal_projectie.moc"
