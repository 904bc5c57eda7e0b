#include "core/db.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/wijzigingslog.h"
#include "sales/facturen_store.h"
#include "settings/administratie_wissen.h"
#include "settings/ui/wijzigingen_page.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include "core/ui/date_field.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <csignal>
#include <cstdio>

namespace {
int aantal(Db& db, const QString& tabel, const QString& actie) {
    return db.scalar("SELECT COUNT(*) FROM wijzigingen WHERE tabel = ? AND actie = ?", {tabel, actie})
        .toInt();
}

// A small history: an invoice made, changed and deleted.
void geschiedenis() {
    FactuurRecord f;
    f.datum = "2024-05-01";
    f.klant_id = demo::KORENBLOEM.id;
    f.regels = {{"Advies", 2, 80.0, "21%"}};
    const int id = save_factuur(f);
    f.id = id;
    f.regels[0].prijs = 90.0;
    save_factuur(f);
    delete_factuur(id);
}

// Lets the test touch the log as someone with a database tool could.
void sloten_van_het_log_af(Db& db) {
    db.exec("DROP TRIGGER wl_log_upd");
    db.exec("DROP TRIGGER wl_log_del");
}
} // namespace

class TestWijzigingslog : public QObject {
    Q_OBJECT
private slots:
    void every_change_of_a_document_is_logged();
    void log_rows_cannot_be_edited_or_removed();
    void chain_detects_tampering_data();
    void chain_detects_tampering();
    void settings_on_invoices_are_logged();
    void reset_starts_a_new_chain();
    void page_lists_filters_and_checks();
    void kill_during_a_logged_save_keeps_both_or_neither();
};

void TestWijzigingslog::every_change_of_a_document_is_logged() {
    TestEnv env;
    Db db = get_db();
    const int voor = db.scalar("SELECT COUNT(*) FROM wijzigingen").toInt();
    geschiedenis();
    QCOMPARE(aantal(db, "facturen", "insert"), 1); // the log starts after the demo records
    QCOMPARE(aantal(db, "facturen", "update"), 0); // an unchanged row writes nothing
    QCOMPARE(aantal(db, "facturen", "delete"), 1);
    QCOMPARE(aantal(db, "factuur_regels", "update"), 1); // only the line that changed
    QCOMPARE(aantal(db, "factuur_regels", "delete"), 1);
    const auto r =
        db.row("SELECT oud, nieuw FROM wijzigingen WHERE tabel = 'factuur_regels' AND actie = 'update' "
               "ORDER BY id DESC LIMIT 1");
    QVERIFY2(r->value(0).toString().contains("\"prijs\":80.0"), qPrintable(r->value(0).toString()));
    QVERIFY2(r->value(1).toString().contains("\"prijs\":90.0"), qPrintable(r->value(1).toString()));
    QVERIFY(db.scalar("SELECT COUNT(*) FROM wijzigingen").toInt() > voor);
    db.exec("INSERT INTO kosten (datum, categorie, bedrag) VALUES ('2024-05-02', 'Kantoor', 12.5)");
    db.exec("UPDATE bankimport SET verwerkt = 1");
    QCOMPARE(aantal(db, "kosten", "insert"), 1);
    QVERIFY(wijzigingslog::controleer_keten(db).intact);
}

void TestWijzigingslog::log_rows_cannot_be_edited_or_removed() {
    TestEnv env;
    geschiedenis();
    Db db = get_db();
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec("UPDATE wijzigingen SET nieuw = '{}'"));
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec("DELETE FROM wijzigingen"));
    QVERIFY(db.scalar("SELECT COUNT(*) FROM wijzigingen").toInt() > 0);
}

void TestWijzigingslog::chain_detects_tampering_data() {
    QTest::addColumn<QString>("hoe");
    QTest::newRow("edited") << "edited";
    QTest::newRow("deleted") << "deleted";
    QTest::newRow("deleted last") << "deleted last";
    QTest::newRow("inserted") << "inserted";
}

void TestWijzigingslog::chain_detects_tampering() {
    QFETCH(QString, hoe);
    TestEnv env;
    geschiedenis();
    Db db = get_db();
    QVERIFY(wijzigingslog::controleer_keten(db).intact);
    QCOMPARE(wijzigingslog::controleer_keten(db).tekst().left(13), QString("Keten intact "));
    const qint64 laatste = db.scalar("SELECT MAX(id) FROM wijzigingen").toLongLong();
    const qint64 midden = laatste / 2;
    sloten_van_het_log_af(db);
    std::optional<qint64> verwacht;
    if (hoe == "edited") {
        db.exec("UPDATE wijzigingen SET rij_id = rij_id + 1000 WHERE id = ?", {midden});
        verwacht = midden;
    } else if (hoe == "deleted") {
        db.exec("DELETE FROM wijzigingen WHERE id = ?", {midden});
        verwacht = midden + 1;
    } else if (hoe == "deleted last") {
        db.exec("DELETE FROM wijzigingen WHERE id = ?", {laatste});
        verwacht = 0;
    } else {
        // A row slipped in at the end with a hash of its own making.
        db.exec("INSERT INTO wijzigingen (tijd, tabel, rij_id, actie, oud, nieuw, hash) VALUES "
                "('2024-06-15 10:00:00.000', 'facturen', 99, 'insert', NULL, '{}', 'abc')");
        verwacht = laatste + 1;
    }
    const wijzigingslog::KetenControle k = wijzigingslog::controleer_keten(db);
    QVERIFY(!k.intact);
    QCOMPARE(k.eerste_fout, verwacht);
    QVERIFY(k.tekst().startsWith("Keten verbroken"));
}

void TestWijzigingslog::settings_on_invoices_are_logged() {
    TestEnv env;
    Settings s = load_settings();
    s.set("bedrijf_naam", "Eerste Naam");
    save_settings(s);
    s.set("bedrijf_naam", "Tweede Naam");
    s.set("ui_scale", "1.2"); // not on invoices: not logged
    save_settings(s);
    save_settings(s); // nothing changed: no row
    Db db = get_db();
    const QList<QSqlRecord> rijen =
        db.rows("SELECT oud, nieuw FROM wijzigingen WHERE tabel = 'instellingen' ORDER BY id");
    QCOMPARE(rijen.size(), 2);
    QCOMPARE(rijen[1].value(0).toString(), QString("{\"bedrijf_naam\":\"Eerste Naam\"}"));
    QCOMPARE(rijen[1].value(1).toString(), QString("{\"bedrijf_naam\":\"Tweede Naam\"}"));
    QVERIFY(wijzigingslog::controleer_keten(db).intact);
}

void TestWijzigingslog::reset_starts_a_new_chain() {
    TestEnv env;
    geschiedenis();
    try {
        wis_administratie_tabellen();
    } catch (const DbError& e) {
        QFAIL(qPrintable(e.text()));
    }
    Db db = get_db();
    const QList<QSqlRecord> rijen = db.rows("SELECT tabel, nieuw FROM wijzigingen");
    QCOMPARE(rijen.size(), 1);
    QCOMPARE(rijen[0].value(0).toString(), QString("_keten"));
    QVERIFY(rijen[0].value(1).toString().contains("Administratie gewist"));
    QVERIFY(wijzigingslog::controleer_keten(db).intact);
    insert_document({"verkoop", "2024-05-01", {{1, 10.0}}}); // and it goes on from there
    QVERIFY(wijzigingslog::controleer_keten(db).intact);
}

void TestWijzigingslog::page_lists_filters_and_checks() {
    TestEnv env;
    geschiedenis();
    WijzigingenPage page;
    page.refresh();
    const int alle = page.card->table()->rowCount();
    QCOMPARE(alle, 5); // invoice and line made, line changed, both deleted
    page.tabel_combo->setCurrentText("facturen");
    QCOMPARE(page.card->table()->rowCount(), 2); // made and deleted; the unchanged save wrote nothing
    page.met_datum->setChecked(true);
    page.van_edit->setDate(QDate(2000, 1, 1));
    page.tot_edit->setDate(QDate(2000, 1, 2));
    QCOMPARE(page.card->table()->rowCount(), 0);
    QTest::mouseClick(page.btn_controleer, Qt::LeftButton);
    QVERIFY2(page.lbl_keten->text().startsWith("Keten intact"), qPrintable(page.lbl_keten->text()));
}

void TestWijzigingslog::kill_during_a_logged_save_keeps_both_or_neither() {
    TestEnv env;
    QProcess kind;
    kind.start(QCoreApplication::applicationFilePath(), {"--schrijf-tot-kill", env.data_dir()});
    QVERIFY(kind.waitForReadyRead(10000));
    // Let it write for a while, then kill it in the middle of whatever it is doing.
    QByteArray uit;
    while (uit.count('\n') < 30 && kind.waitForReadyRead(5000))
        uit += kind.readAll();
    ::kill(pid_t(kind.processId()), SIGKILL);
    kind.waitForFinished();
    Db db = get_db();
    const int facturen = db.scalar("SELECT COUNT(*) FROM facturen WHERE nummer LIKE 'KILL-%'").toInt();
    QVERIFY(facturen >= 30);
    // Every invoice has its log row and every log row its invoice; the chain holds.
    QCOMPARE(db.scalar("SELECT COUNT(*) FROM wijzigingen WHERE tabel = 'facturen' AND actie = 'insert' AND "
                       "nieuw LIKE '%KILL-%'")
                 .toInt(),
             facturen);
    QCOMPARE(
        db.scalar("SELECT COUNT(*) FROM factuur_regels r JOIN facturen f ON f.id = r.factuur_id WHERE "
                  "f.nummer LIKE 'KILL-%'")
            .toInt(),
        db.scalar("SELECT COUNT(*) FROM wijzigingen WHERE tabel = 'factuur_regels' AND actie = 'insert' AND "
                  "rij_id IN (SELECT r.id FROM factuur_regels r JOIN facturen f ON f.id = r.factuur_id "
                  "WHERE f.nummer LIKE 'KILL-%')")
            .toInt());
    QVERIFY(wijzigingslog::controleer_keten(db).intact);
}

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--schrijf-tot-kill") == 0) {
        // Saves invoices with their lines until killed; each committed one is announced.
        QCoreApplication app(argc, argv);
        set_data_dir_for_tests(QString::fromLocal8Bit(argv[2]));
        set_disk_sync_for_tests(false); // the operating system keeps what was committed
        for (int i = 0;; ++i) {
            FactuurRecord f;
            f.datum = "2024-05-01";
            f.klant_id = 1;
            for (int r = 0; r < 20; ++r)
                f.regels.append({QStringLiteral("regel %1").arg(r), 1, 10.0 + r, "21%"});
            Db db = get_db();
            Transaction tx(db);
            f.nummer = QStringLiteral("KILL-%1").arg(i);
            insert_factuur(db, f);
            tx.commit();
            std::printf("%d\n", i);
            std::fflush(stdout);
        }
    }
    QApplication app(argc, argv);
    TestWijzigingslog test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_wijzigingslog.moc"
