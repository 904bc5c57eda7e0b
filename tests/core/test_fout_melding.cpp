// Failures as the user reads them: whatever an action throws, the box says in Dutch what did not happen
// and why; the driver's or library's own words come last, only as detail.
#include "core/csv.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/ui/fout_melding.h"
#include "support/test_env.h"

#include <QtTest>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {
using Gooi = std::function<void()>;

constexpr auto WAT = "De actie is niet uitgevoerd.";

// A real SQLite refusal: the same number twice.
void dubbel_nummer() {
    Db db = get_db();
    db.exec("INSERT INTO facturen (nummer, datum, type) VALUES ('F2024-001', '', '')");
}

void kapotte_json() {
    const auto doc = nlohmann::json::parse("{kapot");
    Q_UNUSED(doc);
}

void ontbrekend_bestand() {
    (void)std::filesystem::file_size("/bestaat/niet/velmora");
}
} // namespace

Q_DECLARE_METATYPE(Gooi)

class TestFoutMelding : public QObject {
    Q_OBJECT
private slots:
    void every_failure_reads_as_a_dutch_sentence_data();
    void every_failure_reads_as_a_dutch_sentence();
};

void TestFoutMelding::every_failure_reads_as_a_dutch_sentence_data() {
    QTest::addColumn<Gooi>("gooi");
    QTest::addColumn<QString>("zin");    // the start of the reason, under WAT
    QTest::addColumn<QString>("detail"); // the outside text, after its label at the end; empty for none
    QTest::newRow("database refuses a duplicate")
        << Gooi(dubbel_nummer) << "Deze gegevens botsen met wat al is opgeslagen"
        << "Melding van de database: UNIQUE constraint failed: facturen.nummer";
    QTest::newRow("our own database text")
        << Gooi([] { throw DbError("Factuur niet gevonden"); }) << "Factuur niet gevonden" << QString();
    QTest::newRow("our own runtime error")
        << Gooi([] { throw std::runtime_error("Startnummer '12a' is geen geheel getal."); })
        << "Startnummer '12a' is geen geheel getal." << QString();
    QTest::newRow("a CSV error") << Gooi([] { throw CsvError("Regel 3: een aanhalingsteken sluit niet."); })
                                 << "Regel 3: een aanhalingsteken sluit niet." << QString();
    QTest::newRow("a library's parse error") << Gooi(kapotte_json) << "Er is een onverwachte fout opgetreden."
                                             << "Details: [json.exception.parse_error";
    QTest::newRow("the file system") << Gooi(ontbrekend_bestand) << "Er is een onverwachte fout opgetreden."
                                     << "Details: filesystem error";
    QTest::newRow("a programming error") << Gooi([] { throw std::logic_error("index out of range"); })
                                         << "Er is een onverwachte fout opgetreden."
                                         << "Details: index out of range";
    QTest::newRow("out of memory") << Gooi([] { throw std::bad_alloc(); })
                                   << "Er is niet genoeg geheugen vrij."
                                   << "Details: std::bad_alloc";
}

void TestFoutMelding::every_failure_reads_as_a_dutch_sentence() {
    QFETCH(Gooi, gooi);
    QFETCH(QString, zin);
    QFETCH(QString, detail);
    TestEnv env;
    try {
        gooi();
        QFAIL("nothing thrown");
    } catch (const std::exception& e) {
        toon_fout(nullptr, WAT, e);
    }
    const prompts::Asked box = env.prompts().last();
    QCOMPARE(box.kind, prompts::Kind::Critical);
    QCOMPARE(box.title, QString("Fout"));
    QVERIFY2(box.text.startsWith(QString(WAT) + "\n\n" + zin), qPrintable(box.text));
    const qsizetype laatste = box.text.lastIndexOf("\n\n");
    if (detail.isEmpty()) {
        QCOMPARE(laatste, qsizetype(QString(WAT).size()));
    } else {
        // The outside text only in the last paragraph, never in the sentences above it.
        QVERIFY2(box.text.mid(laatste + 2).startsWith(detail), qPrintable(box.text));
        const QString buiten = detail.mid(detail.indexOf(": ") + 2);
        QVERIFY2(!box.text.left(laatste).contains(buiten), qPrintable(box.text));
    }
}

QTEST_MAIN(TestFoutMelding)
#include "test_fout_melding.moc"
