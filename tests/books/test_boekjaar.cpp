#include "books/boekjaar_afsluiting.h"
#include "books/ui/boekjaar_dialog.h"
#include "core/db.h"
#include "support/dialog_driver.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace {
QString status_of(int id) {
    return get_db().scalar("SELECT status FROM facturen WHERE id = ?", {id}).toString();
}
} // namespace

class TestBoekjaar : public QObject {
    Q_OBJECT
private slots:
    void closing_archives_every_open_invoice_of_the_year();
    void closed_years_leave_the_list();
    void locked_database_changes_nothing();
};

void TestBoekjaar::closing_archives_every_open_invoice_of_the_year() {
    TestEnv env; // today 2024-06-15
    clear_tables({"facturen", "factuur_regels"});
    const int v1 = insert_document({"verkoop", "2023-02-01", {{1, 100.0}}});
    const int v2 = insert_document({"verkoop", "2023-11-30", {{2, 50.0}}});
    const int ink = insert_document({"inkoop", "2023-05-05", {{1, 30.0}}});
    const int cn = insert_document({"creditnota", "2023-06-06", {{-1, 10.0}}});
    const int paid = insert_document({"verkoop", "2023-03-03", {{1, 7.0}}, "betaald"});
    const int other = insert_document({"verkoop", "2022-12-31", {{1, 9.0}}});

    BoekjaarDialog d;
    QCOMPARE(d.jaar_combo->currentText(), QStringLiteral("2023"));
    // Turnover counts every sales invoice; the open count only the open sales ones.
    QCOMPARE(d.summary->text(), QStringLiteral("Omzet: € 207,00  |  Kosten: € 30,00  |  Winst: € 177,00\n"
                                               "Openstaande facturen: 2"));
    env.prompts().answer(true);
    d._sluit_af();
    const prompts::Asked vraag = env.prompts().asked().at(0);
    QCOMPARE(vraag.title, QStringLiteral("Bevestigen"));
    QVERIFY2(
        vraag.text.contains("4 openstaande facturen worden gearchiveerd als 'verlopen' (2 verkoop, 1 inkoop, "
                            "1 creditnota). Ze tellen daarna niet meer als debiteur of crediteur."),
        qPrintable(vraag.text));
    QCOMPARE(env.prompts().last().title, QStringLiteral("Afgesloten"));
    for (int id : {v1, v2, ink, cn})
        QCOMPARE(status_of(id), QStringLiteral("verlopen"));
    QCOMPARE(status_of(paid), QStringLiteral("betaald"));
    QCOMPARE(status_of(other), QStringLiteral("openstaand"));
    QCOMPARE(get_db().scalar("SELECT gesloten_op FROM boekjaren WHERE jaar = 2023").toString(),
             QStringLiteral("2024-06-15"));
    QCOMPARE(afsluiten_vraag(2021, te_archiveren(2021)).section("\n\n", 1),
             QStringLiteral("Er zijn geen openstaande facturen in 2021."));
}

void TestBoekjaar::closed_years_leave_the_list() {
    TestEnv env;
    QCOMPARE(af_te_sluiten_jaren(), QList<int>({2023, 2022, 2021, 2020, 2019}));
    for (int j = 2019; j <= 2023; ++j)
        sluit_boekjaar_af(j);
    BoekjaarDialog d;
    QCOMPARE(d.jaar_combo->count(), 0);
    QVERIFY(d.summary->text().isEmpty());
    d._sluit_af();
    QCOMPARE(env.prompts().last().text, QStringLiteral("Geen jaar geselecteerd."));
}

void TestBoekjaar::locked_database_changes_nothing() {
    TestEnv env;
    clear_tables({"facturen", "factuur_regels"});
    const int v = insert_document({"verkoop", "2023-02-01", {{1, 100.0}}});
    BoekjaarDialog d;
    Db lock = get_db();
    lock.exec("BEGIN EXCLUSIVE");
    env.prompts().answer(true);
    d._sluit_af();
    QCOMPARE(env.prompts().last().title, QStringLiteral("Fout"));
    lock.exec("ROLLBACK");
    QCOMPARE(status_of(v), QStringLiteral("openstaand"));
    QCOMPARE(get_db().scalar("SELECT COUNT(*) FROM boekjaren").toInt(), 0);
}

QTEST_MAIN(TestBoekjaar)
#include "test_boekjaar.moc"
