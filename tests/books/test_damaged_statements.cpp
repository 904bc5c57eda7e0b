// Statements on a database with a damaged page: the computation fails instead of summing the rows it
// could still read, and the pages show "Fout" with the Dutch reason, never a figure.
#include "books/balans_report.h"
#include "books/btw_aangifte.h"
#include "books/ui/balans_page.h"
#include "books/ui/btw_page.h"
#include "books/ui/winst_verlies_page.h"
#include "books/winst_verlies_report.h"
#include "core/db.h"
#include "core/paths.h"
#include "support/test_env.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {
// Enough expenses in the first quarter of 2024 for the table to span many pages; then the second of its
// leaf pages, in the table's own order, is overwritten. Queries read the first page fine and fail later.
void damage_expense_table() {
    {
        Db db = get_db();
        Transaction tx(db);
        for (int i = 0; i < 600; ++i)
            db.exec(
                "INSERT INTO kosten (datum, categorie, omschrijving, bedrag, btw_tarief) VALUES (?,?,?,?,?)",
                {"2024-02-01", "Overig", QString(100, 'x'), 12.1, "21%"});
        tx.commit();
    }
    int page = 0, size = 0;
    {
        Db db = get_db();
        const QList<QSqlRecord> leaves =
            db.rows("SELECT pageno FROM dbstat WHERE name = 'kosten' AND pagetype = 'leaf' ORDER BY path");
        if (leaves.size() < 3) QFAIL("the expense table fills too few pages");
        page = leaves.at(1).value(0).toInt();
        size = db.scalar("PRAGMA page_size").toInt();
    }
    QFile f(db_file());
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.seek(qint64(page - 1) * size));
    QCOMPARE(f.write(QByteArray(size, char(0x5a))), qint64(size));
}

QStringList shown_amounts(const QWidget& page) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList out;
    for (const QLabel* l : page.findChildren<QLabel*>())
        if (l->text().contains(QChar(0x20AC))) out << l->text();
    return out;
}
} // namespace

class TestDamagedStatements : public QObject {
    Q_OBJECT
private slots:
    void computations_fail();
    void pages_show_fout_data();
    void pages_show_fout();
};

void TestDamagedStatements::computations_fail() {
    TestEnv env;
    damage_expense_table();
    if (QTest::currentTestFailed()) return;
    QVERIFY_THROWS_EXCEPTION(DbError, bereken_btw_aangifte(btw_periode(2024, 1)));
    QVERIFY_THROWS_EXCEPTION(DbError, bereken_winst_verlies(2024, 0));
    QVERIFY_THROWS_EXCEPTION(DbError, bereken_balans(2024, 0));
}

void TestDamagedStatements::pages_show_fout_data() {
    QTest::addColumn<QString>("page");
    QTest::newRow("VAT return") << "btw";
    QTest::newRow("profit and loss") << "winstverlies";
    QTest::newRow("balance") << "balans";
}

void TestDamagedStatements::pages_show_fout() {
    QFETCH(QString, page);
    TestEnv env;
    std::unique_ptr<Page> p;
    if (page == "btw")
        p = std::make_unique<BTWPage>(); // Q1 2024 is chosen first
    else if (page == "winstverlies")
        p = std::make_unique<WinstVerliesPage>(); // 2024, whole year
    else
        p = std::make_unique<BalansPage>();
    p->refresh();
    QVERIFY(!shown_amounts(*p).isEmpty()); // the figures of the sound database

    damage_expense_table();
    if (QTest::currentTestFailed()) return;
    p->refresh();
    QCOMPARE(shown_amounts(*p), QStringList());
    const auto* fout = p->findChild<QLabel*>("statement_fout");
    QVERIFY(fout);
    QVERIFY2(fout->text().startsWith("Fout: de cijfers konden niet worden berekend."),
             qPrintable(fout->text()));
    QVERIFY2(fout->text().contains("beschadigd") &&
                 fout->text().contains(QDir::toNativeSeparators(db_file())),
             qPrintable(fout->text()));
    QVERIFY(fout->text().contains("database disk image is malformed"));
    if (auto* btw = qobject_cast<BTWPage*>(p.get())) {
        QVERIFY(!btw->aangifte());
        btw->btn_export->click(); // nothing to export: no file chooser
        QVERIFY(env.prompts().asked().isEmpty());
    }
    if (auto* wv = qobject_cast<WinstVerliesPage*>(p.get())) QVERIFY(!wv->cijfers());
    if (auto* balans = qobject_cast<BalansPage*>(p.get())) QVERIFY(!balans->cijfers());
}

QTEST_MAIN(TestDamagedStatements)
#include "test_damaged_statements.moc"
