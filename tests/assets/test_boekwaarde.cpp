// Book value of fixed assets and stock value, shared by the asset, stock and balance pages.
#include "assets/boekwaarde.h"
#include "assets/voorraad_waarde.h"
#include "core/db.h"
#include "core/money.h"
#include "support/test_env.h"

#include <QTest>

class TestBoekwaarde : public QObject {
    Q_OBJECT
private slots:
    void boekwaarde_data();
    void boekwaarde();
    void afschrijving_per_jaar();
    void voorraad();
};

void TestBoekwaarde::boekwaarde_data() {
    QTest::addColumn<QVariant>("a");
    QTest::addColumn<QVariant>("r");
    QTest::addColumn<QVariant>("n");
    QTest::addColumn<QVariant>("datum");
    QTest::addColumn<QString>("verwacht");
    const QDate peil(2024, 6, 15);
    const auto dagen = [&](int d) { return QVariant(peil.addDays(-d).toString(Qt::ISODate)); };
    QTest::newRow("vandaag gekocht") << QVariant(1000.0) << QVariant(100.0) << QVariant(3) << dagen(0)
                                     << "€ 1.000,00";
    QTest::newRow("365 dagen") << QVariant(1000.0) << QVariant(100.0) << QVariant(3) << dagen(365)
                               << "€ 700,21";
    QTest::newRow("547 dagen") << QVariant(1000.0) << QVariant(100.0) << QVariant(3) << dagen(547)
                               << "€ 550,72";
    QTest::newRow("548 dagen") << QVariant(1000.0) << QVariant(100.0) << QVariant(3) << dagen(548)
                               << "€ 549,90";
    QTest::newRow("ouder dan levensduur")
        << QVariant(1000.0) << QVariant(100.0) << QVariant(3) << QVariant("2020-06-15") << "€ 100,00";
    QTest::newRow("datum in de toekomst")
        << QVariant(1000.0) << QVariant(100.0) << QVariant(3) << QVariant("2025-06-15") << "€ 1.000,00";
    QTest::newRow("geen ISO datum") << QVariant(1000.0) << QVariant(100.0) << QVariant(3)
                                    << QVariant("15-06-2023") << "€ 1.000,00";
    QTest::newRow("datum zonder voorloopnul")
        << QVariant(1000.0) << QVariant(100.0) << QVariant(3) << QVariant("2023-6-15") << "€ 1.000,00";
    QTest::newRow("geen datum: sinds 2000")
        << QVariant(1000.0) << QVariant(100.0) << QVariant(3) << QVariant() << "€ 100,00";
    // 5 years by default: one year gone of 900 → 180 less.
    QTest::newRow("geen levensduur") << QVariant(1000.0) << QVariant(100.0) << QVariant() << dagen(365)
                                     << "€ 820,12";
    QTest::newRow("levensduur 0") << QVariant(1000.0) << QVariant(100.0) << QVariant(0) << dagen(365)
                                  << "€ 820,12";
    QTest::newRow("geen waarden") << QVariant() << QVariant() << QVariant() << dagen(365) << "€ 0,00";
}

void TestBoekwaarde::boekwaarde() {
    QFETCH(QVariant, a);
    QFETCH(QVariant, r);
    QFETCH(QVariant, n);
    QFETCH(QVariant, datum);
    QFETCH(QString, verwacht);
    QCOMPARE(fmt_eur(::boekwaarde(a, r, n, datum, QDate(2024, 6, 15))), verwacht);
}

void TestBoekwaarde::afschrijving_per_jaar() {
    QCOMPARE(fmt_eur(jaarlijkse_afschrijving(1000.0, 100.0, 3)), QStringLiteral("€ 300,00"));
    QCOMPARE(fmt_eur(jaarlijkse_afschrijving(1000.0, 0.0, QVariant())), QStringLiteral("€ 200,00"));
}

void TestBoekwaarde::voorraad() {
    TestEnv env;
    Db db = get_db();
    db.exec("DELETE FROM producten");
    db.exec("INSERT INTO producten (naam, prijs, voorraad_aantal) VALUES ('a', 10, 2.5)");
    db.exec("INSERT INTO producten (naam, prijs, voorraad_aantal) VALUES ('b', 4, -1)");
    db.exec("INSERT INTO producten (naam, prijs, voorraad_aantal) VALUES ('c', 99, NULL)");
    QCOMPARE(totale_voorraad_waarde(db), 21.0);
    QCOMPARE(voorraad_waarde(QVariant(), 5.0), 0.0);
}

QTEST_MAIN(TestBoekwaarde)
#include "test_boekwaarde.moc"
