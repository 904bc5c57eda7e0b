// A document's totals: per rate summed, then rounded to cents, so that the printed parts add up.
#include "core/document_totalen.h"

#include <QtTest>
#include <charconv>
#include <random>

using Regels = QList<Regel>;
Q_DECLARE_METATYPE(Regel)

namespace {
qint64 cents(const QString& eur) {
    QString digits = eur.mid(2);
    digits.remove('.').remove(',');
    return digits.toLongLong();
}

// What the unrounded sums of the lines print: the figures these documents showed.
Totalen unrounded(const Regels& regels) {
    Totalen t;
    for (const Regel& r : regels) {
        t.netto += r.aantal * r.prijs;
        t.btw += r.aantal * r.prijs * btw_rate(r.btw_tarief);
    }
    t.bruto = t.netto + t.btw;
    return t;
}

double slow_round(double v) {
    char buf[400];
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
    double r = 0;
    std::from_chars(buf, end, r);
    return r == 0 ? 0.0 : r;
}
} // namespace

class TestDocumentTotalen : public QObject {
    Q_OBJECT
private slots:
    void printed_parts_add_up_data();
    void printed_parts_add_up();
    void a_line_shows_its_own_cents_data();
    void a_line_shows_its_own_cents();
    void the_rate_decides_the_vat();
    void codes_outside_the_table_join_21();
    void rounding_as_fmt_eur_data();
    void rounding_as_fmt_eur();
    void rounding_agrees_with_the_printed_text();
};

void TestDocumentTotalen::printed_parts_add_up_data() {
    QTest::addColumn<Regels>("regels");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QStringList>("btw_per_tarief");
    QTest::addColumn<QString>("btw");
    QTest::addColumn<QString>("bruto");
    QTest::addColumn<QString>("was_btw"); // what the unrounded sums printed
    QTest::addColumn<QString>("was_bruto");

    QTest::newRow("invoice PDF: 206,00 + 40,63 + 1,12")
        << Regels{{"Ontwerp", 1, 193.5, "21%"}, {"Drukwerk", 1, 12.5, "9%"}} << "€ 206,00"
        << QStringList{"€ 40,63", "€ 1,12"} << "€ 41,75"
        << "€ 247,75"
        << "€ 41,76"
        << "€ 247,76";
    QTest::newRow("Verkoop row: 332,50 + 69,83")
        << Regels{{"Advies", 1, 332.5, "21%"}} << "€ 332,50" << QStringList{"€ 69,83"} << "€ 69,83"
        << "€ 402,33"
        << "€ 69,83"
        << "€ 402,32";
    QTest::newRow("VAT page: 409,60 + 1,12")
        << Regels{{"Licentie", 1, 1950.48, "21%"}, {"Boek", 1, 12.5, "9%"}} << "€ 1.962,98"
        << QStringList{"€ 409,60", "€ 1,12"} << "€ 410,72"
        << "€ 2.373,70"
        << "€ 410,73"
        << "€ 2.373,71";
    QTest::newRow("credit note: 25,50 + 5,35")
        << Regels{{"Retour", 1, 25.5, "21%"}} << "€ 25,50" << QStringList{"€ 5,35"} << "€ 5,35"
        << "€ 30,85"
        << "€ 5,35"
        << "€ 30,86";
    // A rate's net is summed before it is rounded: 0.75 × 245.93 + 0.25 × 30.35 is 192.035 (just
    // below in binary), 3.5 × 193.62 is 677.67.
    QTest::newRow("mixed rates, fractional quantities")
        << Regels{{"Uren", 0.75, 245.93, "21%"}, {"Reis", 0.25, 30.35, "21%"}, {"Boeken", 3.5, 193.62, "9%"}}
        << "€ 869,70" << QStringList{"€ 40,33", "€ 60,99"} << "€ 101,32"
        << "€ 971,02"
        << "€ 101,32"
        << "€ 971,02";
    QTest::newRow("no lines") << Regels{} << "€ 0,00" << QStringList{} << "€ 0,00"
                              << "€ 0,00"
                              << "€ 0,00"
                              << "€ 0,00";
}

void TestDocumentTotalen::printed_parts_add_up() {
    QFETCH(Regels, regels);
    QFETCH(QString, netto);
    QFETCH(QStringList, btw_per_tarief);
    QFETCH(QString, btw);
    QFETCH(QString, bruto);
    QFETCH(QString, was_btw);
    QFETCH(QString, was_bruto);

    // The fixture is the fault: the unrounded sums printed these figures.
    QCOMPARE(fmt_eur(unrounded(regels).btw), was_btw);
    QCOMPARE(fmt_eur(unrounded(regels).bruto), was_bruto);

    const DocumentTotalen d = document_totalen(regels);
    QCOMPARE(fmt_eur(d.netto), netto);
    QStringList per_tarief;
    qint64 netto_som = 0, btw_som = 0;
    for (const TariefTotaal& t : d.tarieven) {
        per_tarief << fmt_eur(t.btw);
        netto_som += cents(fmt_eur(t.netto));
        btw_som += cents(fmt_eur(t.btw));
    }
    QCOMPARE(per_tarief, btw_per_tarief);
    QCOMPARE(fmt_eur(d.btw), btw);
    QCOMPARE(fmt_eur(d.bruto), bruto);
    // What is printed adds up: rates to the net and the VAT, net and VAT to the gross.
    QCOMPARE(netto_som, cents(netto));
    QCOMPARE(btw_som, cents(btw));
    QCOMPARE(cents(netto) + cents(btw), cents(bruto));
    // The three totals and the stores' sum are the same figures.
    QCOMPARE(bereken_regels(regels), d.totalen());
    TotalenSom som;
    for (const Regel& r : regels)
        som.tel(r);
    QCOMPARE(som.totalen(), d.totalen());
    QCOMPARE(som.leeg(), regels.isEmpty());
}

void TestDocumentTotalen::a_line_shows_its_own_cents_data() {
    QTest::addColumn<Regel>("regel");
    QTest::addColumn<QString>("netto");
    QTest::addColumn<QString>("btw");
    QTest::addColumn<QString>("bruto");
    // The unrounded gross 172,425 printed as 172,43 beside 142,50 and 29,92.
    QTest::newRow("142,50 + 29,92") << Regel{"Onderhoud", 1, 142.5, "21%"} << "€ 142,50"
                                    << "€ 29,92"
                                    << "€ 172,42";
    QTest::newRow("fractional quantity") << Regel{"Uren", 2.5, 85.55, "9%"} << "€ 213,88"
                                         << "€ 19,25"
                                         << "€ 233,13";
    QTest::newRow("negative price") << Regel{"Korting", 1, -10.05, "21%"} << "€ -10,05"
                                    << "€ -2,11"
                                    << "€ -12,16";
}

void TestDocumentTotalen::a_line_shows_its_own_cents() {
    QFETCH(Regel, regel);
    QFETCH(QString, netto);
    QFETCH(QString, btw);
    QFETCH(QString, bruto);
    const Totalen t = bereken_regel(regel);
    QCOMPARE(fmt_eur(t.netto), netto);
    QCOMPARE(fmt_eur(t.btw), btw);
    QCOMPARE(fmt_eur(t.bruto), bruto);
    const DocumentTotalen d = document_totalen({regel});
    QCOMPARE(d.regels, QList<Totalen>{t});
    QCOMPARE(d.totalen(), t); // a one-line document is its line
}

void TestDocumentTotalen::the_rate_decides_the_vat() {
    // Each 0,07 has 0,0147 VAT, shown as 0,01; the rate's 0,14 has 0,0294, so 0,03.
    const DocumentTotalen d = document_totalen({{"a", 1, 0.07, "21%"}, {"b", 1, 0.07, "21%"}});
    QCOMPARE(d.regels.size(), 2);
    for (const Totalen& r : d.regels)
        QCOMPARE(fmt_eur(r.btw), QString("€ 0,01"));
    QCOMPARE(fmt_eur(d.btw), QString("€ 0,03"));
    QCOMPARE(fmt_eur(d.bruto), QString("€ 0,17"));
}

void TestDocumentTotalen::codes_outside_the_table_join_21() {
    const DocumentTotalen d =
        document_totalen({{"oud", 1, 100.004, "6%"}, {"nieuw", 1, 0.004, "21%"}, {"leeg", 1, 1.0, ""}});
    QCOMPARE(d.tarieven.size(), 1);
    QCOMPARE(d.tarieven[0].code, QString("21%"));
    QCOMPARE(fmt_eur(d.tarieven[0].netto), QString("€ 101,01")); // 101,008 summed, then rounded
    QCOMPARE(fmt_eur(d.btw), QString("€ 21,21"));
    QCOMPARE(btw_index("6%"), btw_index("21%"));
    QCOMPARE(btw_index("0%"), 2);
}

void TestDocumentTotalen::rounding_as_fmt_eur_data() {
    QTest::addColumn<double>("bedrag");
    QTest::addColumn<double>("afgerond");
    QTest::newRow("0.125 ties to even") << 0.125 << 0.12;
    QTest::newRow("0.375 ties to even") << 0.375 << 0.38;
    QTest::newRow("2.675 lies below the half") << 2.675 << 2.67;
    QTest::newRow("1.005 lies below the half") << 1.005 << 1.0;
    QTest::newRow("0.005 lies above the half") << 0.005 << 0.01;
    QTest::newRow("-0.125") << -0.125 << -0.12;
    QTest::newRow("-0.001 is zero") << -0.001 << 0.0;
    QTest::newRow("large") << 123456789012.345 << 123456789012.34;
    QTest::newRow("beyond the quick way") << 1e15 + 0.25 << 1e15 + 0.25;
}

void TestDocumentTotalen::rounding_as_fmt_eur() {
    QFETCH(double, bedrag);
    QFETCH(double, afgerond);
    QCOMPARE(rond_centen(bedrag), afgerond);
    QVERIFY(!std::signbit(rond_centen(-0.001)));
    QVERIFY(std::isnan(rond_centen(std::nan(""))));
}

// The quick way through the product must give what the decimal text gives, for amounts of every size
// and for the products of quantities and prices that documents hold.
void TestDocumentTotalen::rounding_agrees_with_the_printed_text() {
    std::mt19937_64 rng(24);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    std::uniform_int_distribution<int> price(-100000, 1000000), qty(1, 400);
    for (int i = 0; i < 200000; ++i) {
        const double a = i % 2 ? any(rng) : qty(rng) * 0.25 * (price(rng) / 100.0) * (i % 3 ? 1 : 0.21);
        if (rond_centen(a) != slow_round(a)) QFAIL(qPrintable(QString::number(a, 'g', 17)));
    }
    for (int c = -100000; c <= 100000; ++c) {
        const double half = (c + 0.5) / 100; // the nearest doubles to the halves
        QCOMPARE(rond_centen(half), slow_round(half));
    }
}

QTEST_GUILESS_MAIN(TestDocumentTotalen)
#include "test_document_totalen.moc"
