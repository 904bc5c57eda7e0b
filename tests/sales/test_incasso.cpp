// Collection costs and statutory interest: the WIK scale at its steps, interest over rate changes and
// year ends, the dated rate table and its file, and when a business or a consumer owes what.
#include "core/paths.h"
#include "core/settings.h"
#include "sales/incasso.h"
#include "sales/incassokosten.h"
#include "sales/klant_soort.h"
#include "sales/klanten_store.h"
#include "sales/wettelijke_rente.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QtTest>

namespace {
QDate d(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Interest in cents, as the program rounds it where it shows it.
double centen(double bedrag) {
    return std::round(bedrag * 100) / 100;
}
} // namespace

class TestIncasso : public QObject {
    Q_OBJECT
private slots:
    void wik_scale_data();
    void wik_scale();
    void vat_on_the_costs();
    void interest_data();
    void interest();
    void built_in_rates();
    void rate_file_extends_the_table();
    void unreadable_rate_file_data();
    void unreadable_rate_file();
    void business_owes_at_once();
    void consumer_owes_after_the_term();
    void term_of_the_letter_data();
    void term_of_the_letter();
    void business_or_consumer_data();
    void business_or_consumer();
};

void TestIncasso::wik_scale_data() {
    QTest::addColumn<double>("hoofdsom");
    QTest::addColumn<double>("kosten");
    QTest::newRow("€ 100: the minimum") << 100.0 << 40.0;
    QTest::newRow("€ 266,66") << 266.66 << 40.0;
    QTest::newRow("€ 266,67: 15 % is € 40,0005") << 266.67 << 40.0;
    QTest::newRow("€ 266,80: just above") << 266.80 << 40.02;
    QTest::newRow("€ 2.500: end of the 15 %") << 2500.0 << 375.0;
    QTest::newRow("€ 3.000") << 3000.0 << 425.0;
    QTest::newRow("€ 5.000: end of the 10 %") << 5000.0 << 625.0;
    QTest::newRow("€ 10.000: end of the 5 %") << 10000.0 << 875.0;
    QTest::newRow("€ 200.000: end of the 1 %") << 200000.0 << 2775.0;
    QTest::newRow("€ 500.000") << 500000.0 << 4275.0;
    QTest::newRow("€ 1.000.000: the maximum reached") << 1000000.0 << 6775.0;
    QTest::newRow("€ 2.000.000: the maximum") << 2000000.0 << 6775.0;
}

void TestIncasso::wik_scale() {
    QFETCH(double, hoofdsom);
    QFETCH(double, kosten);
    QCOMPARE(wik_kosten(hoofdsom), kosten);
    const Incassokosten k = bereken_incassokosten(hoofdsom, false);
    QCOMPARE(k.kosten, kosten);
    QCOMPARE(k.btw, 0.0);
}

void TestIncasso::vat_on_the_costs() {
    const Incassokosten k = bereken_incassokosten(877.25, true);
    QCOMPARE(k.kosten, 131.59); // 15 % of € 877,25 = € 131,5875
    QCOMPARE(k.btw, 27.63);     // 21 % of € 131,59 = € 27,6339
    QCOMPARE(k.totaal(), 159.22);
    QCOMPARE(bereken_incassokosten(100, true).totaal(), 48.4);
    // A seller deducts VAT, so none goes on the costs; in the small-business scheme it does not.
    Settings s;
    QVERIFY(!btw_over_incassokosten(s, QDate(2025, 3, 1)));
    s.set("kor_vanaf", "2025-01-01");
    QVERIFY(btw_over_incassokosten(s, QDate(2025, 3, 1)));
    QVERIFY(!btw_over_incassokosten(s, QDate(2024, 12, 31)));
}

void TestIncasso::interest_data() {
    QTest::addColumn<int>("soort");
    QTest::addColumn<double>("hoofdsom");
    QTest::addColumn<QDate>("van");
    QTest::addColumn<QDate>("tot_en_met");
    QTest::addColumn<double>("rente");
    // € 10.000 commercial from 01-05-2024: 61 days at 12,50 %, 184 at 12,25 % and 120 at 11,15 % make the
    // first year: 208,904 + 617,534 + 366,575 = 1.193,014. From 01-05-2025 it runs on € 11.193,014:
    // 31 days at 11,15 % = 105,996. Together € 1.299,01.
    QTest::newRow("two rate changes and a year end")
        << int(RenteSoort::Handel) << 10000.0 << d("2024-05-01") << d("2025-05-31") << 1299.01;
    // Only the first year: the three rates, no interest on interest yet.
    QTest::newRow("one full year") << int(RenteSoort::Handel) << 10000.0 << d("2024-05-01") << d("2025-04-30")
                                   << 1193.01;
    // Days over 365, also in a leap year: 2024 has 366 days at 7 %.
    QTest::newRow("a leap year") << int(RenteSoort::NietHandel) << 1000.0 << d("2024-01-01")
                                 << d("2024-12-31") << 70.19;
    QTest::newRow("a common year") << int(RenteSoort::NietHandel) << 1000.0 << d("2025-01-01")
                                   << d("2025-12-31") << 60.0;
    // 2 %: € 20 in 2015, then 2 % over € 1.020 for the 366 days of 2016.
    QTest::newRow("interest on interest")
        << int(RenteSoort::NietHandel) << 1000.0 << d("2015-01-01") << d("2016-12-31") << 40.46;
    QTest::newRow("one day") << int(RenteSoort::Handel) << 877.25 << d("2024-03-03") << d("2024-03-03")
                             << 0.30;
    QTest::newRow("empty period") << int(RenteSoort::Handel) << 877.25 << d("2024-03-03") << d("2024-03-02")
                                  << 0.0;
    QTest::newRow("before the table")
        << int(RenteSoort::Handel) << 1000.0 << d("2010-01-01") << d("2010-12-31") << 0.0;
}

void TestIncasso::interest() {
    QFETCH(int, soort);
    QFETCH(double, hoofdsom);
    QFETCH(QDate, van);
    QFETCH(QDate, tot_en_met);
    QFETCH(double, rente);
    QCOMPARE(
        centen(bereken_wettelijke_rente(hoofdsom, van, tot_en_met, RenteSoort(soort), INGEBOUWDE_RENTE())),
        rente);
}

void TestIncasso::built_in_rates() {
    const QList<RenteTarief>& t = INGEBOUWDE_RENTE();
    QVERIFY(!t.isEmpty());
    const auto handel = [&](const char* dag) { return rente_procent(t, RenteSoort::Handel, d(dag)); };
    const auto niet = [&](const char* dag) { return rente_procent(t, RenteSoort::NietHandel, d(dag)); };
    QCOMPARE(handel("2023-12-31"), 12.0);
    QCOMPARE(handel("2024-01-01"), 12.5);
    QCOMPARE(handel("2024-07-01"), 12.25);
    QCOMPARE(handel("2025-01-01"), 11.15);
    QCOMPARE(handel("2025-07-01"), 10.15);
    QCOMPARE(niet("2024-06-30"), 7.0);
    QCOMPARE(niet("2025-01-01"), 6.0);
    QCOMPARE(niet("2026-01-01"), 4.0);
    QCOMPARE(niet("2014-12-31"), 0.0);
}

void TestIncasso::rate_file_extends_the_table() {
    TestEnv env(false);
    QCOMPARE(wettelijke_rente_tabel().tarieven, INGEBOUWDE_RENTE()); // no file
    write_file(QDir(data_dir()).filePath(WETTELIJKE_RENTE_FILE),
               R"({"handelstransacties": [{"vanaf": "2026-07-01", "procent": 9.9}],
                   "niet_handelstransacties": [{"vanaf": "2026-01-01", "procent": 3.5}]})");
    const RenteTabel t = wettelijke_rente_tabel();
    QVERIFY2(t.fout.isEmpty(), qPrintable(t.fout));
    QCOMPARE(t.tarieven.size(), INGEBOUWDE_RENTE().size() + 1);
    QCOMPARE(rente_procent(t.tarieven, RenteSoort::Handel, d("2026-06-30")), 10.15);
    QCOMPARE(rente_procent(t.tarieven, RenteSoort::Handel, d("2026-07-01")), 9.9);
    QCOMPARE(rente_procent(t.tarieven, RenteSoort::NietHandel, d("2026-03-01")), 3.5); // replaced
    // A period across the new rate uses it for its days: 181 days at 10,15 % and 184 at 9,9 % on € 1.000.
    QCOMPARE(centen(bereken_wettelijke_rente(1000, d("2026-01-01"), d("2026-12-31"), RenteSoort::Handel,
                                             t.tarieven)),
             centen(1000 * 0.1015 * 181 / 365 + 1000 * 0.099 * 184 / 365));
}

void TestIncasso::unreadable_rate_file_data() {
    QTest::addColumn<QByteArray>("inhoud");
    QTest::newRow("not JSON") << QByteArray("{\"handelstransacties\": [");
    QTest::newRow("a list") << QByteArray("[]");
    QTest::newRow("kind not a list") << QByteArray(R"({"handelstransacties": {"vanaf": "2026-07-01"}})");
    QTest::newRow("no percentage") << QByteArray(R"({"handelstransacties": [{"vanaf": "2026-07-01"}]})");
    QTest::newRow("no date") << QByteArray(
        R"({"handelstransacties": [{"vanaf": "1-7-2026", "procent": 9}]})");
    QTest::newRow("no percentage at all")
        << QByteArray(R"({"handelstransacties": [{"vanaf": "2026-07-01", "procent": 900}]})");
}

void TestIncasso::unreadable_rate_file() {
    QFETCH(QByteArray, inhoud);
    TestEnv env(false);
    write_file(QDir(data_dir()).filePath(WETTELIJKE_RENTE_FILE), inhoud);
    const RenteTabel t = wettelijke_rente_tabel();
    QCOMPARE(t.tarieven, INGEBOUWDE_RENTE()); // the built-in rates stand
    QVERIFY(t.fout.startsWith(QStringLiteral("wettelijke_rente.json is overgeslagen: ")));
}

void TestIncasso::business_owes_at_once() {
    IncassoInvoer in;
    in.hoofdsom = 877.25;
    in.vervaldatum = d("2024-03-02");
    in.zakelijk = true;
    in.peildatum = in.vervaldatum;
    IncassoStand s = bereken_incasso(in, INGEBOUWDE_RENTE());
    QCOMPARE(s.fase, IncassoFase::NietVervallen);
    QCOMPARE(s.te_voldoen, 877.25);

    // The day after the due date: costs at once, no letter first, and a day of commercial interest.
    in.peildatum = d("2024-03-03");
    s = bereken_incasso(in, INGEBOUWDE_RENTE());
    QCOMPARE(s.fase, IncassoFase::KostenVerschuldigd);
    QCOMPARE(s.soort, RenteSoort::Handel);
    QCOMPARE(s.kosten.kosten, 131.59);
    QCOMPARE(s.rente_vanaf, d("2024-03-03"));
    QCOMPARE(s.rente, 0.30); // 877,25 × 12,5 % / 365
    QCOMPARE(centen(s.te_voldoen), 1009.14);

    // A small invoice still bears the € 40.
    in.hoofdsom = 60.5;
    QCOMPARE(bereken_incasso(in, INGEBOUWDE_RENTE()).kosten.kosten, 40.0);
}

void TestIncasso::consumer_owes_after_the_term() {
    IncassoInvoer in;
    in.hoofdsom = 1210;
    in.vervaldatum = d("2024-05-31");
    in.zakelijk = false;
    in.peildatum = d("2024-06-15");
    // No letter sent: this one is the 14-day letter, which announces the costs and charges nothing.
    IncassoStand s = bereken_incasso(in, INGEBOUWDE_RENTE());
    QCOMPARE(s.fase, IncassoFase::Veertiendagenbrief);
    QCOMPARE(s.kosten.kosten, 181.5);
    QCOMPARE(s.rente, 0.0);
    QCOMPARE(s.te_voldoen, 1210.0);
    QVERIFY(!s.kosten_vanaf.isValid());

    // A letter's term runs to 01-07-2024: on its last day still nothing is owed.
    in.termijn_eind = d("2024-07-01");
    in.peildatum = d("2024-07-01");
    s = bereken_incasso(in, INGEBOUWDE_RENTE());
    QCOMPARE(s.fase, IncassoFase::Veertiendagenbrief);
    QCOMPARE(s.kosten_vanaf, d("2024-07-02"));

    // After it: the costs, and interest at the non-commercial rate from the day after the term.
    in.peildatum = d("2024-07-10");
    s = bereken_incasso(in, INGEBOUWDE_RENTE());
    QCOMPARE(s.fase, IncassoFase::KostenVerschuldigd);
    QCOMPARE(s.soort, RenteSoort::NietHandel);
    QCOMPARE(s.rente_vanaf, d("2024-07-02"));
    QCOMPARE(s.rente, 2.09); // 9 days: 1210 × 7 % × 9 / 365 = 2,0885
    QCOMPARE(centen(s.te_voldoen), 1393.59);

    // A letter sent before the due date does not count: the customer was not late yet.
    in.peildatum = d("2024-05-31");
    QCOMPARE(bereken_incasso(in, INGEBOUWDE_RENTE()).fase, IncassoFase::NietVervallen);
}

void TestIncasso::term_of_the_letter_data() {
    QTest::addColumn<QString>("wijze");
    QTest::addColumn<QDate>("briefdatum");
    QTest::addColumn<QDate>("verzonden");
    QTest::addColumn<QDate>("eerste");
    QTest::addColumn<QDate>("laatste");
    // Friday 14-06-2024.
    QTest::newRow("mailed: the day after sending")
        << "mail" << d("2024-06-14") << d("2024-06-14") << d("2024-06-15") << d("2024-06-28");
    QTest::newRow("mailed later than dated")
        << "mail" << d("2024-06-10") << d("2024-06-14") << d("2024-06-15") << d("2024-06-28");
    QTest::newRow("printed on a Friday: over the weekend")
        << "print" << d("2024-06-14") << d("2024-06-14") << d("2024-06-18") << d("2024-07-01");
    QTest::newRow("printed on a Monday")
        << "print" << d("2024-06-10") << d("2024-06-12") << d("2024-06-12") << d("2024-06-25");
    QTest::newRow("saved as PDF: as on paper")
        << "pdf" << d("2024-06-14") << d("2024-06-14") << d("2024-06-18") << d("2024-07-01");
}

void TestIncasso::term_of_the_letter() {
    QFETCH(QString, wijze);
    QFETCH(QDate, briefdatum);
    QFETCH(QDate, verzonden);
    QFETCH(QDate, eerste);
    QFETCH(QDate, laatste);
    const Termijn t = veertiendagen_termijn(wijze, briefdatum, verzonden);
    QCOMPARE(t.eerste_dag, eerste);
    QCOMPARE(t.laatste_dag, laatste);
    QCOMPARE(t.eerste_dag.daysTo(t.laatste_dag), 13); // fourteen days
}

void TestIncasso::business_or_consumer_data() {
    QTest::addColumn<QVariant>("vlag"); // the stored flag; null for a row from before it
    QTest::addColumn<QString>("kvk");
    QTest::addColumn<QString>("btwnr");
    QTest::addColumn<bool>("zakelijk");
    const QVariant geen(QMetaType(QMetaType::Int));
    QTest::newRow("old row, KvK") << geen << "12345678" << QString() << true;
    QTest::newRow("old row, VAT number") << geen << QString() << "NL123456789B01" << true;
    QTest::newRow("old row, neither") << geen << QString() << QString() << false;
    QTest::newRow("old row, spaces only") << geen << "  "
                                          << " " << false;
    QTest::newRow("consumer with a KvK number") << QVariant(0) << "12345678" << QString() << false;
    QTest::newRow("business without numbers") << QVariant(1) << QString() << QString() << true;
}

void TestIncasso::business_or_consumer() {
    QFETCH(QVariant, vlag);
    QFETCH(QString, kvk);
    QFETCH(QString, btwnr);
    QFETCH(bool, zakelijk);
    QCOMPARE(klant_is_zakelijk(vlag, kvk, btwnr), zakelijk);
}

QTEST_MAIN(TestIncasso)
#include "test_incasso.moc"
