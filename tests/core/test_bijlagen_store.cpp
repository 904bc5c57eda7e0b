// The administration's own attachment store: files that were only a path are taken in, the same content
// is stored once, a sales invoice is kept as it left, and files go only after their retention period.
#include "core/bijlagen_store.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/settings.h"
#include "sales/facturen_store.h"
#include "sales/klanten_store.h"
#include "sales/ui/factuur_ubl_opslaan.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
}
void write(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}
int count(const QString& sql, const QVariantList& binds = {}) {
    return get_db().scalar(sql, binds).toInt();
}
int id_of(const char* nummer) {
    return get_db().scalar("SELECT id FROM facturen WHERE nummer = ?", {nummer}).toInt();
}
// The files in the store folder, whatever the table says.
QStringList stored_files() {
    QStringList out;
    QDirIterator it(bijlagen_dir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}
QString sha_hex(const QByteArray& data) {
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}
} // namespace

class TestBijlagenStore : public QObject {
    Q_OBJECT
private slots:
    void path_attachments_are_taken_in_once();
    void same_file_attached_twice_is_stored_once();
    void sales_invoice_kept_as_it_left();
    void written_ubl_kept_as_it_left();
    void cleanup_keeps_seven_years_and_living_documents();
    void deleted_document_keeps_its_files_not_its_id();
};

void TestBijlagenStore::path_attachments_are_taken_in_once() {
    TestEnv env;
    const QString present = env.path("staples januari.pdf");
    const QByteArray pdf = "%PDF-1.4 staples\n";
    write(present, pdf);
    const QString gone = env.path("kpn weg.pdf");
    get_db().exec("UPDATE facturen SET bijlage_pad = ? WHERE nummer = 'INK-001'", {present});
    get_db().exec("UPDATE facturen SET bijlage_pad = ? WHERE nummer = 'INK-002'", {gone});
    init_db(); // as at the next start

    // The present file is in the store under its hash, linked with the invoice's date and old path.
    const auto link =
        get_db().row("SELECT d.naam, d.document_datum, d.oud_pad, b.sha256 FROM document_bijlagen d "
                     "JOIN bijlagen b ON b.id = d.bijlage_id WHERE d.document_id = ?",
                     {id_of("INK-001")});
    QVERIFY(link);
    QCOMPARE(link->value(0).toString(), QString("staples januari.pdf"));
    QCOMPARE(link->value(1).toString(), QString("2024-01-10"));
    QCOMPARE(link->value(2).toString(), present);
    QCOMPARE(link->value(3).toString(), sha_hex(pdf));
    QCOMPARE(bytes_of(bijlage_bestand(sha_hex(pdf))), pdf);

    // The missing one keeps its path as a note, and is told once.
    QCOMPARE(get_db().scalar("SELECT bijlage_pad FROM facturen WHERE nummer = 'INK-002'").toString(), gone);
    QCOMPARE(count("SELECT COUNT(*) FROM document_bijlagen WHERE document_id = ?", {id_of("INK-002")}), 0);
    const QStringList told = bijlagen_ontbrekend_melden();
    QCOMPARE(told, QStringList{"INK-002: " + QDir::toNativeSeparators(gone)});
    QVERIFY(bijlagen_ontbrekend_melden().isEmpty());

    // Running the migration again adds nothing; the original may go, the stored copy opens.
    init_db();
    QCOMPARE(count("SELECT COUNT(*) FROM document_bijlagen"), 1);
    QCOMPARE(count("SELECT COUNT(*) FROM bijlagen_ontbrekend"), 1);
    QVERIFY(bijlagen_ontbrekend_melden().isEmpty());
    QVERIFY(QFile::remove(present));
    const QString copy = factuur_bijlage(id_of("INK-001"));
    QVERIFY(copy.startsWith(platform::run_temp_dir()));
    QVERIFY(copy.endsWith(".pdf"));
    QCOMPARE(bytes_of(copy), pdf);
    QVERIFY(!(QFileInfo(copy).permissions() & QFileDevice::WriteOwner));
    QCOMPARE(factuur_bijlage(id_of("INK-002")), QString());
    const auto loaded = load_factuur(id_of("INK-001"));
    QCOMPARE(loaded->bijlage_naam, QString("staples januari.pdf"));
}

void TestBijlagenStore::same_file_attached_twice_is_stored_once() {
    TestEnv env;
    const QByteArray pdf = "%PDF-1.4 twice the same\n";
    const QString a = env.path("a.pdf");
    const QString b = env.path("zelfde andere naam.pdf");
    write(a, pdf);
    write(b, pdf);
    FactuurRecord f;
    f.type = "inkoop";
    f.datum = "2024-04-01";
    f.leverancier_id = get_db().insert("INSERT INTO leveranciers (naam) VALUES ('Staples BV')");
    f.leverancier = "Staples BV";
    f.regels = {Regel{"Papier", 1, 10.0, "21%"}};
    f.bijlage_pad = a;
    const int first = save_factuur(f);
    f.bijlage_pad = b;
    const int second = save_factuur(f);
    // Saving again without a new choice takes nothing in again.
    FactuurRecord again = *load_factuur(first);
    save_factuur(again);

    QCOMPARE(count("SELECT COUNT(*) FROM bijlagen"), 1);
    QCOMPARE(stored_files(), QStringList{bijlage_bestand(sha_hex(pdf))});
    QCOMPARE(count("SELECT COUNT(*) FROM document_bijlagen"), 2);
    QCOMPARE(load_factuur(first)->bijlage_naam, QString("a.pdf"));
    QCOMPARE(load_factuur(second)->bijlage_naam, QString("zelfde andere naam.pdf"));

    // A file that cannot be read stops the save; nothing is half stored.
    f.bijlage_pad = env.path("bestaat niet.pdf");
    const int before = count("SELECT COUNT(*) FROM facturen");
    QVERIFY_THROWS_EXCEPTION(DbError, save_factuur(f));
    QCOMPARE(count("SELECT COUNT(*) FROM facturen"), before);
}

void TestBijlagenStore::sales_invoice_kept_as_it_left() {
    TestEnv env;
    const QString pdf = env.path("uit.pdf");
    write(pdf, "%PDF-1.4 as sent\n");
    QCOMPARE(bewaar_uitgaand_document(id_of("F2024-001"), pdf, SOORT_VERZONDEN_PDF), QString());
    Db db = get_db();
    const auto b = document_bijlage(db, DOC_FACTUUR, id_of("F2024-001"), SOORT_VERZONDEN_PDF);
    QVERIFY(b);
    QCOMPARE(b->naam, QString("F2024-001.pdf"));
    QCOMPARE(bytes_of(bijlage_bestand(b->sha256)), QByteArray("%PDF-1.4 as sent\n"));
    // A purchase's drawn PDF is not the supplier's evidence; an unreadable file is reported.
    QCOMPARE(bewaar_uitgaand_document(id_of("INK-001"), pdf, SOORT_VERZONDEN_PDF), QString());
    QVERIFY(!document_bijlage(db, DOC_FACTUUR, id_of("INK-001"), SOORT_VERZONDEN_PDF));
    QVERIFY(
        !bewaar_uitgaand_document(id_of("F2024-002"), env.path("weg.pdf"), SOORT_VERZONDEN_PDF).isEmpty());
    // The period's attachments name their document.
    const QList<PeriodeBijlage> jaar = bijlagen_in_periode(db, "2024-01-01", "2024-12-31");
    QCOMPARE(jaar.size(), 1);
    QCOMPARE(jaar.first().document_nummer, QString("F2024-001"));
    QVERIFY(bijlagen_in_periode(db, "2023-01-01", "2023-12-31").isEmpty());
}

void TestBijlagenStore::written_ubl_kept_as_it_left() {
    TestEnv env;
    Settings s = load_settings();
    s.set("bedrijf_naam", "Velmora Test");
    s.set("bedrijf_kvk", "12345678");
    s.set("bedrijf_btwnr", "NL001234567B01");
    s.set("bedrijf_iban", "NL91ABNA0417164300");
    save_settings(s);
    Klant k = *load_klant(demo::TECH_SOLUTIONS.id);
    k.kvk = "87654321";
    k.adres = "Herengracht 1";
    k.postcode = "1015 BA";
    save_klant(k, k.id);
    const QString doel = env.path("F2024-001.xml");
    env.prompts().answer(doel);
    factuur_ubl_opslaan(nullptr, id_of("F2024-001"));
    QCOMPARE(env.prompts().last().title, QString("UBL opgeslagen"));
    Db db = get_db();
    const auto b = document_bijlage(db, DOC_FACTUUR, id_of("F2024-001"), SOORT_VERZONDEN_UBL);
    QVERIFY(b);
    QCOMPARE(b->naam, QString("F2024-001.xml"));
    QCOMPARE(bytes_of(bijlage_bestand(b->sha256)), bytes_of(doel));
}

void TestBijlagenStore::cleanup_keeps_seven_years_and_living_documents() {
    TestEnv env; // today 2024-06-15: kept is what is dated 2017-06-15 or later
    struct Geval {
        const char* naam;
        const char* datum;
        bool document_blijft;
        bool bewaard;
    };
    const QList<Geval> gevallen = {
        {"oud en weg", "2017-06-14", false, false},
        {"net binnen de termijn", "2017-06-15", false, true},
        {"oud maar de boeking staat er nog", "2010-01-01", true, true},
    };
    QStringList paden;
    for (const Geval& g : gevallen) {
        const int id = insert_document({"inkoop", g.datum, {{1, 10.0, "21%"}}, "betaald"});
        Db db = get_db();
        const Bijlage b = bewaar_bijlage_data(db, QByteArray("inhoud ") + g.naam, QString(g.naam) + ".pdf");
        koppel_bijlage(db, DOC_FACTUUR, id, SOORT_BIJLAGE, b, g.datum);
        paden << bijlage_bestand(b.sha256);
        if (!g.document_blijft) delete_factuur(id);
    }
    // A file linked to an old deleted booking and to a young one stays for the young one.
    {
        const int oud = insert_document({"inkoop", "2012-01-01", {{1, 1.0, "21%"}}, "betaald"});
        const int jong = insert_document({"inkoop", "2023-01-01", {{1, 1.0, "21%"}}, "betaald"});
        Db db = get_db();
        const Bijlage b = bewaar_bijlage_data(db, "gedeeld", "gedeeld.pdf");
        koppel_bijlage(db, DOC_FACTUUR, oud, SOORT_BIJLAGE, b, "2012-01-01");
        koppel_bijlage(db, DOC_FACTUUR, jong, SOORT_BIJLAGE, b, "2023-01-01");
        delete_factuur(oud);
        delete_factuur(jong);
        paden << bijlage_bestand(b.sha256);
    }
    QCOMPARE(ruim_oude_bijlagen_op(QDate(2024, 6, 15)), 1);
    for (int i = 0; i < gevallen.size(); ++i)
        QVERIFY2(QFileInfo::exists(paden[i]) == gevallen[i].bewaard, gevallen[i].naam);
    QVERIFY(QFileInfo::exists(paden.last()));
    QCOMPARE(count("SELECT COUNT(*) FROM bijlagen"), 3);
}

void TestBijlagenStore::deleted_document_keeps_its_files_not_its_id() {
    TestEnv env;
    const int id = insert_document({"inkoop", "2024-05-01", {{1, 10.0, "21%"}}, "betaald"});
    {
        Db db = get_db();
        koppel_bijlage(db, DOC_FACTUUR, id, SOORT_BIJLAGE, bewaar_bijlage_data(db, "%PDF oud", "oud.pdf"),
                       "2024-05-01");
    }
    delete_factuur(id);
    // Wiping the administration starts the ids again: the next booking gets the same id.
    get_db().exec("DELETE FROM sqlite_sequence WHERE name = 'facturen'");
    QCOMPARE(insert_document({"inkoop", "2024-06-01", {{1, 10.0, "21%"}}, "betaald"}), id);
    QCOMPARE(load_factuur(id)->bijlage_naam, QString());
    QCOMPARE(factuur_bijlage(id), QString());
    Db db = get_db();
    QCOMPARE(bijlagen_in_periode(db, "2024-05-01", "2024-05-01").size(), 1); // still there for the accountant
    QCOMPARE(bijlagen_in_periode(db, "2024-05-01", "2024-05-01").first().document_nummer, QString());
}

QTEST_MAIN(TestBijlagenStore)
#include "test_bijlagen_store.moc"
