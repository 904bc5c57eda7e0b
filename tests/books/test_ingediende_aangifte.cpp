#include "books/boekjaar_afsluiting.h"
#include "books/boekjaar_heropenen.h"
#include "books/ingediende_aangifte.h"
#include "books/suppletie.h"
#include "books/ui/aangifte_status_kaart.h"
#include "core/db.h"
#include "core/money.h"
#include "core/wijzigingslog.h"
#include "sales/facturen_store.h"
#include "support/pdf_text.h"
#include "support/test_data.h"
#include "support/test_env.h"
#include "support/xlsx_reader.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {
const BtwPeriode Q1 = btw_periode(2024, 1);
const BtwPeriode Q2 = btw_periode(2024, 2);

// A sales invoice in Q1 after filing, as a confirmed correction.
int correctie_factuur(double netto) {
    const wijzigingslog::CorrectieBevestigd ja;
    return insert_document({"verkoop", "2024-03-20", {{1, netto, "21%"}}});
}
} // namespace

class TestIngediendeAangifte : public QObject {
    Q_OBJECT
private slots:
    void filing_stores_the_boxes_with_a_hash();
    void change_in_a_filed_period_needs_a_confirmed_correction();
    void threshold_rule_data();
    void threshold_rule();
    void small_difference_goes_into_the_next_open_return();
    void large_difference_needs_a_correction_sheet();
    void page_card_files_and_shows_the_change();
    void closed_year_locks_until_reopened();
};

void TestIngediendeAangifte::filing_stores_the_boxes_with_a_hash() {
    TestEnv env;
    const IngediendeAangifte a = dien_aangifte_in(Q1, "2024-04-20");
    QCOMPARE(a.periode, QString("Q1 2024"));
    QCOMPARE(a.ingediend_op, QString("2024-04-20"));
    QVERIFY(a.hash_klopt);
    QCOMPARE(fmt_eur(a.vakken.value("1a").grondslag), fmt_eur(2685.0));
    QCOMPARE(fmt_eur(a.vakken.value("1a").btw), fmt_eur(563.85));
    QVERIFY(!vergelijk_met_ingediend(Q1)->gewijzigd);
    QVERIFY_THROWS_EXCEPTION(DbError, dien_aangifte_in(Q1, "2024-04-21")); // once per period
    QVERIFY_THROWS_EXCEPTION(DbError, dien_aangifte_in(btw_periode(2024, 0), "2024-04-21")); // overlaps
    // Filing is logged; a figure edited behind the program's back no longer fits its hash.
    Db db = get_db();
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM wijzigingen WHERE tabel = 'ingediende_aangiften'").toInt(), 1);
    db.exec("UPDATE ingediende_aangiften SET vakken = replace(vakken, '2685', '2600')");
    QVERIFY(!ingediende_aangifte(Q1)->hash_klopt);
}

void TestIngediendeAangifte::change_in_a_filed_period_needs_a_confirmed_correction() {
    TestEnv env;
    dien_aangifte_in(Q1, "2024-04-20");
    FactuurRecord f = *load_factuur(demo::F2024_002.id);
    f.regels[0].prijs = 35.0; // three months at 35 instead of 25: 30 more at 21%
    try {
        save_factuur(f);
        QFAIL("a document in a filed period changed without confirmation");
    } catch (const DbError& e) {
        QCOMPARE(e.text(), wijzigingslog::melding_ingediend());
    }
    QVERIFY_THROWS_EXCEPTION(DbError, insert_document({"verkoop", "2024-02-10", {{1, 5.0}}}));
    QVERIFY_THROWS_EXCEPTION(DbError, delete_factuur(demo::F2024_003.id));
    QVERIFY(!vergelijk_met_ingediend(Q1)->gewijzigd);
    // A status change is no correction; a document of the next period is free.
    f = *load_factuur(demo::F2024_002.id);
    f.status = "betaald";
    save_factuur(f);
    insert_document({"verkoop", "2024-04-02", {{1, 5.0}}});

    f.regels[0].prijs = 35.0;
    {
        const wijzigingslog::CorrectieBevestigd ja;
        save_factuur(f);
    }
    const AangifteVergelijking v = *vergelijk_met_ingediend(Q1);
    QVERIFY(v.gewijzigd);
    QCOMPARE(v.vakken.size(), 4); // 1a, 5a, 5c and 5g
    QCOMPARE(v.vakken[0].code, QString("1a"));
    QCOMPARE(fmt_eur(v.vakken[0].verschil().grondslag), fmt_eur(30.0));
    QCOMPARE(fmt_eur(v.vakken[0].verschil().btw), fmt_eur(6.3));
    QCOMPARE(fmt_eur(v.te_betalen_verschil), fmt_eur(6.3));
    Db db = get_db();
    QVERIFY(
        db.scalar("SELECT COUNT(*) FROM wijzigingen WHERE tabel = 'factuur_regels' AND nieuw LIKE '%35.0%'")
            .toInt() > 0);
}

void TestIngediendeAangifte::threshold_rule_data() {
    QTest::addColumn<double>("verschil");
    QTest::addColumn<int>("wijze");
    QTest::newRow("nothing") << 0.0 << int(CorrectieWijze::Geen);
    QTest::newRow("half a cent rounds to nothing") << 0.004 << int(CorrectieWijze::Geen);
    QTest::newRow("exactly 1000 more") << 1000.0 << int(CorrectieWijze::VolgendeAangifte);
    QTest::newRow("exactly 1000 less") << -1000.0 << int(CorrectieWijze::VolgendeAangifte);
    QTest::newRow("a cent above") << 1000.01 << int(CorrectieWijze::Suppletie);
    QTest::newRow("a cent above, back") << -1000.01 << int(CorrectieWijze::Suppletie);
    QTest::newRow("sum that is 1000 in binary drift")
        << (0.1 + 0.2) * 10000.0 / 3.0 << int(CorrectieWijze::VolgendeAangifte);
}

void TestIngediendeAangifte::threshold_rule() {
    QFETCH(double, verschil);
    QFETCH(int, wijze);
    QCOMPARE(int(correctie_wijze(verschil)), wijze);
}

void TestIngediendeAangifte::small_difference_goes_into_the_next_open_return() {
    TestEnv env;
    dien_aangifte_in(Q1, "2024-04-20");
    correctie_factuur(100.0); // 21 VAT
    const Suppletie s = bereken_suppletie(*ingediende_aangifte(Q1), aangifte_vakken(bereken_btw_aangifte(Q1)),
                                          QDate(2024, 6, 15));
    QCOMPARE(int(s.wijze), int(CorrectieWijze::VolgendeAangifte));
    QCOMPARE(volgende_open_periode(Q1).label, Q2.label);
    const QList<MeegenomenCorrectie> c = meegenomen_correcties(Q2);
    QCOMPARE(c.size(), 1);
    QCOMPARE(c[0].naam, QString("Correctie Q1 2024"));
    QCOMPARE(fmt_eur(c[0].netto_verschil), fmt_eur(21.0));
    // Once Q2 is filed too, the correction waits for Q3.
    dien_aangifte_in(Q2, "2024-07-20");
    QVERIFY(meegenomen_correcties(Q2).isEmpty());
    QCOMPARE(meegenomen_correcties(btw_periode(2024, 3)).size(), 1);
}

void TestIngediendeAangifte::large_difference_needs_a_correction_sheet() {
    TestEnv env;
    dien_aangifte_in(Q1, "2024-04-20");
    correctie_factuur(5000.0); // 1050 VAT
    const IngediendeAangifte a = *ingediende_aangifte(Q1);
    const Suppletie s = bereken_suppletie(a, aangifte_vakken(bereken_btw_aangifte(Q1)), QDate(2024, 6, 15));
    QCOMPARE(int(s.wijze), int(CorrectieWijze::Suppletie));
    QCOMPARE(s.uiterlijk, QDate(2024, 8, 10)); // eight weeks after discovery
    QVERIFY(meegenomen_correcties(Q2).isEmpty());
    const SuppletieVak v1a = s.vakken[0];
    QCOMPARE(v1a.code, QString("1a"));
    QCOMPARE(fmt_eur(v1a.ingediend.grondslag), fmt_eur(2685.0));
    QCOMPARE(fmt_eur(v1a.gecorrigeerd.grondslag), fmt_eur(7685.0)); // the corrected full figure
    QCOMPARE(fmt_eur(v1a.verschil.grondslag), fmt_eur(5000.0));

    const QString pdf_pad = env.path("suppletie.pdf");
    QVERIFY(export_suppletie_pdf(s, pdf_pad).first);
    const auto doc = pdftext::read_pdf(pdf_pad);
    QVERIFY2(doc.ok, qPrintable(doc.error));
    const QString tekst = doc.page_text(0);
    QVERIFY2(tekst.contains("Suppletie omzetbelasting Q1 2024"), qPrintable(tekst));
    QVERIFY(tekst.contains("7.685,00"));
    QVERIFY(tekst.contains("10-08-2024"));

    const QString xlsx_pad = env.path("suppletie.xlsx");
    QVERIFY(export_suppletie_xlsx(s, xlsx_pad).first);
    XlsxReader x(xlsx_pad);
    QVERIFY2(x.ok(), qPrintable(x.error()));
    QCOMPARE(x.sheet_names(), QStringList{"Suppletie"});
    QCOMPARE(x.text("A1"), QString("Suppletie omzetbelasting Q1 2024"));
    QCOMPARE(x.text("A5"), QString("1a"));
    QCOMPARE(x.number("C5"), 2685.0);
    QCOMPARE(x.number("D5"), 7685.0);
    QCOMPARE(x.number("E5"), 5000.0);
}

void TestIngediendeAangifte::page_card_files_and_shows_the_change() {
    TestEnv env;
    {
        AangifteStatusKaart kaart(Q1);
        QVERIFY(kaart.btn_ingediend);
        env.prompts().answer(true);
        bool opnieuw = false;
        connect(&kaart, &AangifteStatusKaart::gewijzigd, this, [&] { opnieuw = true; });
        QTest::mouseClick(kaart.btn_ingediend, Qt::LeftButton);
        QVERIFY(opnieuw);
    }
    QVERIFY(ingediende_aangifte(Q1));
    correctie_factuur(5000.0);
    AangifteStatusKaart kaart(Q1);
    QVERIFY(!kaart.btn_ingediend);
    QVERIFY2(kaart.lbl_status->text().contains("gewijzigd na indienen"),
             qPrintable(kaart.lbl_status->text()));
    QVERIFY(kaart.findChild<QLabel*>("lbl_verschil")->text().contains("1a"));
    QVERIFY(kaart.btn_suppletie_pdf && kaart.btn_suppletie_xlsx);
    QVERIFY(kaart.findChild<QLabel*>("lbl_correctie")->text().contains("uiterlijk 10-08-2024"));
}

void TestIngediendeAangifte::closed_year_locks_until_reopened() {
    TestEnv env;
    sluit_boekjaar_af(2024);
    FactuurRecord f = *load_factuur(demo::F2024_002.id);
    f.regels[0].omschrijving = "Hosting (kwartaal)";
    try {
        save_factuur(f);
        QFAIL("a document in a closed year changed");
    } catch (const DbError& e) {
        QCOMPARE(e.text(), wijzigingslog::melding_gesloten_jaar());
    }
    QVERIFY_THROWS_EXCEPTION(DbError, insert_document({"inkoop", "2024-05-05", {{1, 5.0}}}));
    QVERIFY_THROWS_EXCEPTION(
        DbError,
        get_db().exec("INSERT INTO kosten (datum, categorie, bedrag) VALUES ('2024-05-02', 'X', 1)"));
    QCOMPARE(gesloten_boekjaren(), QList<int>{2024});
    heropen_boekjaar(2024);
    save_factuur(f);
    QCOMPARE(load_factuur(demo::F2024_002.id)->regels[0].omschrijving, QString("Hosting (kwartaal)"));
    Db db = get_db();
    QVERIFY(db.row("SELECT 1 FROM wijzigingen WHERE tabel = 'boekjaren' AND actie = 'update' AND "
                   "nieuw LIKE '%\"gesloten\":0%'"));
    QVERIFY_THROWS_EXCEPTION(DbError, heropen_boekjaar(2024)); // not closed any more
}

QTEST_MAIN(TestIngediendeAangifte)
#include "test_ingediende_aangifte.moc"
