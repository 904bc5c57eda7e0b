#include "core/db.h"
#include "core/numbering.h"
#include "core/paths.h"
#include "core/settings.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void defaults_in_order();
    void file_overlays_defaults_data();
    void file_overlays_defaults();
    void values_of_other_types_data();
    void values_of_other_types();
    void huge_values();
    void save_writes_ascii_json_in_key_order();
    void accented_values_round_trip();
    void secrets_never_reach_the_settings_file();
    void secret_in_clear_moves_out_at_next_save_data();
    void secret_in_clear_moves_out_at_next_save();
    void credential_file_is_private();
    void failed_save_throws();
    void unreadable_file_is_set_aside_data();
    void unreadable_file_is_set_aside();
    void limits_refuse_the_file_with_their_reason_data();
    void limits_refuse_the_file_with_their_reason();
    void duplicate_keys_keep_first_place_and_last_value();
};

void TestSettings::defaults_in_order() {
    TestEnv env(false);
    const Settings s = load_settings();
    QCOMPARE(s.keys(), (QStringList{"app_naam", "app_subtitel", "bedrijf_naam", "bedrijf_adres",
                                    "bedrijf_postcode", "bedrijf_stad", "bedrijf_telefoon", "bedrijf_email",
                                    "bedrijf_kvk", "bedrijf_btwnr", "bedrijf_iban", "factuur_kleur",
                                    "factuur_footer", "logo_pad", "gemini_api_key", "pdf_import_methode"}));
    QCOMPARE(s.value("bedrijf_naam"), QString("Mijn Bedrijf"));
    QCOMPARE(s.value("pdf_import_methode"), QString("fallback"));
    QVERIFY(!s.contains("factuur_format"));
}

void TestSettings::file_overlays_defaults_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("bedrijf_naam");
    QTest::addColumn<QString>("extra"); // value of ui_scale, empty when absent
    QTest::newRow("one member") << QByteArray(R"({"bedrijf_naam": "Jansen"})") << "Jansen"
                                << "";
    QTest::newRow("empty object") << QByteArray("{}") << "Mijn Bedrijf"
                                  << "";
    QTest::newRow("invalid json") << QByteArray("{\"bedrijf_naam\": ") << "Mijn Bedrijf"
                                  << "";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "Mijn Bedrijf"
                                   << "";
    QTest::newRow("other key") << QByteArray(R"({"ui_scale": "1.25"})") << "Mijn Bedrijf"
                               << "1.25";
    QTest::newRow("empty text stays") << QByteArray(R"({"bedrijf_naam": ""})") << ""
                                      << "";
    QTest::newRow("number value") << QByteArray(R"({"ui_scale": 1.5})") << "Mijn Bedrijf"
                                  << "1.5";
}

void TestSettings::file_overlays_defaults() {
    QFETCH(QByteArray, content);
    QFETCH(QString, bedrijf_naam);
    QFETCH(QString, extra);
    TestEnv env(false);
    write_file(settings_file(), content);
    const Settings s = load_settings();
    QCOMPARE(s.value("bedrijf_naam"), bedrijf_naam);
    QCOMPARE(s.value("ui_scale"), extra);
    QCOMPARE(s.value("app_naam"), QString("Velmora"));
}

void TestSettings::values_of_other_types_data() {
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");
    QTest::newRow("integer") << QByteArray("12") << "12";
    QTest::newRow("huge integer") << QByteArray("123456789012345678901234567890") << "1.2345678901234568e+29";
    QTest::newRow("negative") << QByteArray("-5") << "-5";
    // No text and no number: read as absent, never printed raw ("KvK: {"a":1}" on a PDF).
    QTest::newRow("boolean") << QByteArray("true") << "Mijn Bedrijf";
    QTest::newRow("null") << QByteArray("null") << "Mijn Bedrijf";
    QTest::newRow("list") << QByteArray("[1, \"a\"]") << "Mijn Bedrijf";
    QTest::newRow("object") << QByteArray("{\"a\": 1}") << "Mijn Bedrijf";
    QTest::newRow("escapes") << QByteArray("\"a\\u0000b\\n\\\"\"") << QString::fromUtf8("a\0b\n\"", 5);
}

void TestSettings::values_of_other_types() {
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    TestEnv env;
    write_file(settings_file(), "{\"bedrijf_naam\": " + json + ", \"factuur_startnr\": " + json + "}");
    const Settings s = load_settings();
    QCOMPARE(s.value("bedrijf_naam"), expected);
    QCOMPARE(s.value("app_naam"), QString("Velmora")); // the defaults stay beside it
    // Saved again, the value stays as it was read.
    save_settings(s);
    QCOMPARE(load_settings().value("bedrijf_naam"), expected);
    // A start number that is no whole number is refused in Dutch; a whole one counts.
    Db db = get_db();
    try {
        const QString nr = genereer_factuurnummer(db, "verkoop");
        QVERIFY(!nr.isEmpty());
    } catch (const std::runtime_error& e) {
        QVERIFY2(QString::fromUtf8(e.what()).startsWith("Startnummer"), e.what());
    }
}

void TestSettings::huge_values() {
    TestEnv env(false);
    // A very long value loads whole; nesting deeper than any setting needs refuses the file, which
    // then loads as the defaults instead of bringing the program down.
    write_file(settings_file(), "{\"bedrijf_naam\": \"" + QByteArray(20 * 1024 * 1024, 'x') + "\"}");
    Settings s = load_settings();
    QCOMPARE(s.value("bedrijf_naam").size(), 20 * 1024 * 1024);
    QCOMPARE(s.value("app_naam"), QString("Velmora"));
    save_settings(s);
    QCOMPARE(load_settings().value("bedrijf_naam").size(), 20 * 1024 * 1024);
    const int depth = 200000;
    write_file(settings_file(), "{\"bedrijf_naam\": \"Jansen\", \"logo_pad\": " + QByteArray(depth, '[') +
                                    QByteArray(depth, ']') + "}");
    QCOMPARE(load_settings(), DEFAULT_SETTINGS());
}

void TestSettings::save_writes_ascii_json_in_key_order() {
    TestEnv env(false);
    Settings s = load_settings();
    s.set("factuur_format", "F{JAAR}-{NR}");
    s.set("bedrijf_naam", "Jansen");
    save_settings(s);
    const QByteArray text = read_file(settings_file());
    QVERIFY(text.startsWith("{\n  \"app_naam\": \"Velmora\",\n  \"app_subtitel\""));
    QVERIFY(text.indexOf("\"pdf_import_methode\"") < text.indexOf("\"factuur_format\""));
    QCOMPARE(load_settings(), s);
}

void TestSettings::accented_values_round_trip() {
    TestEnv env(false);
    Settings s = load_settings();
    s.set("bedrijf_naam", QString::fromUtf8("Café Ærø € 😀"));
    save_settings(s);
    const QByteArray text = read_file(settings_file());
    for (char c : text)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);
    QVERIFY(text.contains("Caf\\u00e9"));
    QVERIFY(text.contains("\\u20ac"));
    QVERIFY(text.contains("\\ud83d\\ude00"));
    QCOMPARE(load_settings().value("bedrijf_naam"), QString::fromUtf8("Café Ærø € 😀"));
}

void TestSettings::secrets_never_reach_the_settings_file() {
    TestEnv env(false);
    Settings s = load_settings();
    s.set("smtp_pass", "geheim-wachtwoord");
    s.set("gemini_api_key", "AIza-sleutel");
    save_settings(s);
    save_settings(load_settings()); // a second round trip must not leak either
    const QByteArray text = read_file(settings_file());
    QVERIFY(!text.contains("geheim-wachtwoord"));
    QVERIFY(!text.contains("AIza-sleutel"));
    const Settings back = load_settings();
    QCOMPARE(back.value("smtp_pass"), QString("geheim-wachtwoord"));
    QCOMPARE(back.value("gemini_api_key"), QString("AIza-sleutel"));
}

void TestSettings::secret_in_clear_moves_out_at_next_save_data() {
    QTest::addColumn<QString>("stored"); // what the credential store held before, empty for nothing
    QTest::newRow("store empty") << QString();
    // A file restored or written by an older version is newer than what the store holds.
    QTest::newRow("store holds an older value") << QString("eerder-opgeslagen");
}

void TestSettings::secret_in_clear_moves_out_at_next_save() {
    QFETCH(QString, stored);
    TestEnv env(false);
    if (!stored.isEmpty()) {
        Settings before = load_settings();
        before.set("smtp_pass", stored);
        save_settings(before);
        QCOMPARE(load_settings().value("smtp_pass"), stored);
    }
    write_file(settings_file(), R"({"bedrijf_naam": "Jansen", "smtp_pass": "oud-in-klare-tekst"})");
    Settings s = load_settings();
    QCOMPARE(s.value("smtp_pass"), QString("oud-in-klare-tekst"));
    save_settings(s);
    QVERIFY(!read_file(settings_file()).contains("oud-in-klare-tekst"));
    QCOMPARE(load_settings().value("smtp_pass"), QString("oud-in-klare-tekst"));
}

void TestSettings::credential_file_is_private() {
    TestEnv env(false);
    Settings s = load_settings();
    s.set("smtp_pass", "x");
    save_settings(s);
    QVERIFY(QFile::exists(credentials_file()));
    const auto perms = QFile::permissions(credentials_file());
    QCOMPARE(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                      QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void TestSettings::failed_save_throws() {
    TestEnv env(false);
    Settings s = load_settings();
    s.set("bedrijf_naam", "Eerste");
    save_settings(s);
    // A folder in place of the temporary file makes the write fail, also for root.
    QVERIFY(QDir(data_dir()).mkpath("blocked"));
    write_file(QDir(data_dir()).filePath("blocked/velmora_settings.json"), "{}");
    const QString real = data_dir();
    set_data_dir_for_tests(QDir(real).filePath("blocked/velmora_settings.json"));
    s.set("bedrijf_naam", "Tweede");
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, save_settings(s));
    set_data_dir_for_tests(real);
    QCOMPARE(load_settings().value("bedrijf_naam"), QString("Eerste"));
}

void TestSettings::unreadable_file_is_set_aside_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("invalid json") << QByteArray("{\"bedrijf_naam\": \"Jansen\"") << true;
    QByteArray noise(4096, Qt::Uninitialized);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 256);
    QTest::newRow("random bytes") << noise << true;
    QTest::newRow("an array") << QByteArray(R"([{"bedrijf_naam": "Jansen"}])") << true;
    QTest::newRow("a text") << QByteArray(R"("Jansen")") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("an object") << QByteArray(R"({"bedrijf_naam": "Jansen"})") << false;
    QTest::newRow("an empty object") << QByteArray("{}") << false;
    QTest::newRow("100 levels") << QByteArray(R"({"a":)") + QByteArray(99, '[') + QByteArray(99, ']') + "}"
                                << false;
}

void TestSettings::unreadable_file_is_set_aside() {
    QFETCH(QByteArray, content);
    QFETCH(bool, unreadable);
    TestEnv env(false);
    write_file(settings_file(), content);
    const auto aside = set_aside_unreadable_settings();
    QCOMPARE(aside.has_value(), unreadable);
    if (!unreadable) {
        QCOMPARE(read_file(settings_file()), content);
        return;
    }
    QCOMPARE(aside->file, settings_file());
    QVERIFY2(QRegularExpression("/velmora_settings\\.onleesbaar-\\d{8}-\\d{6}\\.json$")
                 .match(aside->kept_as)
                 .hasMatch(),
             qPrintable(aside->kept_as));
    QCOMPARE(QFileInfo(aside->kept_as).absolutePath(), QFileInfo(data_dir()).absoluteFilePath());
    QCOMPARE(read_file(aside->kept_as), content);
    QVERIFY(!QFile::exists(settings_file()));
    // The run goes on with the defaults; saving them leaves the kept file as it was.
    Settings s = load_settings();
    QCOMPARE(s, DEFAULT_SETTINGS());
    s.set("bedrijf_naam", "Nieuw");
    save_settings(s);
    QCOMPARE(read_file(aside->kept_as), content);
    // A second damaged file on the same second gets its own name.
    write_file(settings_file(), "kapot");
    const auto again = set_aside_unreadable_settings();
    QVERIFY(again && !again->kept_as.isEmpty() && again->kept_as != aside->kept_as);
    QCOMPARE(read_file(aside->kept_as), content);
    QVERIFY(!set_aside_unreadable_settings()); // absent now
}

// 80,000 keys took 23 seconds while every key was looked up in the object it joined; the settings
// file is read at every start.
void TestSettings::limits_refuse_the_file_with_their_reason_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    QByteArray keys = "{";
    for (int i = 0; i < 80000; ++i)
        keys += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":\"v\"";
    keys += "}";
    QTest::newRow("80,000 keys") << keys << "meer dan 10.000 sleutels";
    QTest::newRow("101 levels") << QByteArray(R"({"a":)") + QByteArray(100, '[') + QByteArray(100, ']') + "}"
                                << "dieper genest dan 100 niveaus";
    QTest::newRow("200,000 levels") << QByteArray(200000, '[') + QByteArray(200000, ']')
                                    << "dieper genest dan 100 niveaus";
}

void TestSettings::limits_refuse_the_file_with_their_reason() {
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    TestEnv env(false);
    write_file(settings_file(), content);
    QCOMPARE(load_settings(), DEFAULT_SETTINGS());
    const auto aside = set_aside_unreadable_settings();
    QVERIFY(aside);
    QVERIFY2(aside->reden.contains(reason), qPrintable(aside->reden));
    QCOMPARE(read_file(aside->kept_as), content);
}

void TestSettings::duplicate_keys_keep_first_place_and_last_value() {
    TestEnv env(false);
    write_file(settings_file(), R"({"x_eerst": "1", "x_tweede": "2", "x_eerst": "3"})");
    const Settings s = load_settings();
    QCOMPARE(s.value("x_eerst"), QString("3"));
    const QStringList& k = s.keys();
    QCOMPARE(k.indexOf("x_eerst") + 1, k.indexOf("x_tweede"));
    QCOMPARE(k.count("x_eerst"), 1);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
