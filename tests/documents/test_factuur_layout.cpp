#include "core/settings.h"
#include "documents/factuur_document.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "support/pdf_text.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QtTest>

namespace {
QStringList keys_of(const LayoutBlock& b) {
    QStringList keys;
    for (auto it = b.begin(); it != b.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}
} // namespace

class TestFactuurLayout : public QObject {
    Q_OBJECT
private slots:
    void defaults();
    void missing_file_gives_a_fresh_copy();
    void save_and_load_round_trip();
    void unreadable_files_data();
    void unreadable_files();
    void a_removed_block_stays_removed();
    void an_older_file_gets_the_qr_block_hidden();
    void deep_nesting_and_many_keys_are_refused();
    void failed_save_keeps_the_old_file();
    void canvas_conversions();
    void colours_data();
    void colours();
    void automatic_text_colour();
};

void TestFactuurLayout::defaults() {
    const Layout& l = DEFAULT_BLOCKS();
    QStringList ids;
    for (const auto& b : l)
        ids << block_text(b, "id");
    QCOMPARE(ids,
             QStringList({"header_bar", "bedrijf_naam_logo", "factuur_title", "bedrijf_info", "factuur_meta",
                          "klant_info", "regels_tabel", "totalen", "iban_regel", "footer_bar", "qr"}));
    const QStringList common = {"id",      "label",    "x",       "y",           "w",
                                "h",       "bg",       "fg",      "font_size",   "bold",
                                "visible", "locked_x", "content", "resizable_v", "resizable_h"};
    QCOMPARE(keys_of(l[0]), common);
    QCOMPARE(keys_of(l[10]), common);
    QVERIFY(block_flag(l[10], "visible", false)); // new layouts show the payment code
    QCOMPARE(block_text(l[10], "content"), QStringLiteral("qr"));
    QVERIFY(CONTENT_LABELS().contains("qr"));
    QCOMPARE(keys_of(l[6]), common + QStringList({"header_bg", "header_fg", "row_bg1", "row_bg2"}));
    QStringList totalen = common;
    totalen.insert(13, "accent");
    QCOMPARE(keys_of(l[7]), totalen);
    QCOMPARE(block_text(l[2], "label"), QStringLiteral("\"FACTUUR\" titel"));
    QCOMPARE(block_text(l[8], "content"), QStringLiteral("iban"));
    QVERIFY(l[6]["x"].is_number_integer());
    QCOMPARE(block_text(l[1], "bg"), QString());
    QCOMPARE(CONTENT_LABELS().value("footer"), QString::fromUtf8("[ FOOTER BALK — betalingstekst ]"));
    QCOMPARE(CONTENT_LABELS().value("factuur_meta").split('\n').value(1),
             QStringLiteral("Datum:          01-03-2024"));
}

void TestFactuurLayout::missing_file_gives_a_fresh_copy() {
    TestEnv env(false);
    Layout l = load_layout();
    QCOMPARE(l, DEFAULT_BLOCKS());
    l[0]["x"] = 99;
    QCOMPARE(DEFAULT_BLOCKS()[0]["x"], 0);
    QCOMPARE(load_layout(), DEFAULT_BLOCKS());
}

void TestFactuurLayout::save_and_load_round_trip() {
    TestEnv env(false);
    Layout l = DEFAULT_BLOCKS();
    l[3]["x"] = 12.5;
    l[3]["font_size"] = 9.5;
    l[5]["bg"] = "";
    l[6]["row_bg2"] = "";
    l[3]["label"] = "Bedrijfsgegevens é €";
    save_layout(l);
    const QByteArray text = read_file(env.path(LAYOUT_FILE));
    QVERIFY(text.startsWith("[\n  {\n    \"id\": \"header_bar\",\n    \"label\": \"Koptekst balk\","));
    QVERIFY(text.contains("\"Bedrijfsgegevens \\u00e9 \\u20ac\""));
    QVERIFY(text.contains("\"x\": 12.5,"));
    for (char c : text)
        QVERIFY(uchar(c) < 0x80);
    const Layout back = load_layout();
    QCOMPARE(back, l);
    QCOMPARE(nlohmann::ordered_json(back).dump(2, ' ', true), text.toStdString()); // key order kept
    QCOMPARE(block_number(back[3], "x"), 12.5);
    QVERIFY(back[0]["w"].is_number_integer());
}

void TestFactuurLayout::unreadable_files_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not json") << QByteArray("[{\"id\": ");
    QTest::newRow("object") << QByteArray("{\"id\": \"header_bar\"}");
    QTest::newRow("array of numbers") << QByteArray("[1, 2]");
    QTest::newRow("block without w") << QByteArray(R"([{"id": "x", "x": 1, "y": 2, "h": 3}])");
    QTest::newRow("text coordinate") << QByteArray(R"([{"id": "x", "x": "1", "y": 2, "w": 3, "h": 3}])");
    QTest::newRow("id not text") << QByteArray(R"([{"id": 7, "x": 1, "y": 2, "w": 3, "h": 3}])");
    QTest::newRow("bad utf-8") << QByteArray("[{\"id\": \"\xff\", \"x\": 1, \"y\": 2, \"w\": 3, \"h\": 3}]");
}

void TestFactuurLayout::unreadable_files() {
    QFETCH(QByteArray, content);
    TestEnv env(false);
    write_file(env.path(LAYOUT_FILE), content);
    QCOMPARE(load_layout(), DEFAULT_BLOCKS());
    save_layout(DEFAULT_BLOCKS()); // the next save replaces the bad file
    QCOMPARE(load_layout(), DEFAULT_BLOCKS());
    QVERIFY(read_file(env.path(LAYOUT_FILE)) != content);
}

void TestFactuurLayout::a_removed_block_stays_removed() {
    TestEnv env(false);
    Layout l = DEFAULT_BLOCKS();
    l.erase(l.begin() + 8);
    l[0]["eigen_sleutel"] = "blijft";
    save_layout(l);
    const Layout back = load_layout();
    QCOMPARE(back.size(), DEFAULT_BLOCKS().size() - 1);
    QVERIFY(!find_block(back, "iban_regel"));
    QCOMPARE(block_text(back[0], "eigen_sleutel"), QStringLiteral("blijft"));
}

// A layout saved before the payment code existed keeps its looks: the block comes in hidden, last, and
// stays as the user then sets it.
void TestFactuurLayout::an_older_file_gets_the_qr_block_hidden() {
    TestEnv env(false);
    Layout oud = DEFAULT_BLOCKS();
    oud.pop_back();
    oud[3]["x"] = 12.5;
    write_file(env.path(LAYOUT_FILE),
               QByteArray::fromStdString(nlohmann::ordered_json(oud).dump(2, ' ', true)));
    Layout l = load_layout();
    QCOMPARE(l.size(), DEFAULT_BLOCKS().size());
    QCOMPARE(block_text(l.back(), "id"), QStringLiteral("qr"));
    QVERIFY(!block_flag(l.back(), "visible", true));
    QCOMPARE(Layout(l.begin(), l.end() - 1), oud);
    LayoutBlock verwacht = DEFAULT_BLOCKS().back();
    verwacht["visible"] = false;
    QCOMPARE(l.back(), verwacht);

    l.back()["visible"] = true;
    save_layout(l);
    QCOMPARE(load_layout(), l);
}

// A value nested two hundred thousand levels deep would overflow the stack when the layout is copied,
// written or drawn, and a block of 80,000 keys took 23 seconds to read: past the limits the file is
// refused with its reason and the defaults stand in; just below them it reads.
void TestFactuurLayout::deep_nesting_and_many_keys_are_refused() {
    TestEnv env(false);
    const QByteArray text = QByteArray::fromStdString(nlohmann::ordered_json(DEFAULT_BLOCKS()).dump());
    const auto with_extra = [&text](const QByteArray& extra) {
        QByteArray t = text;
        t.replace("{\"id\":\"header_bar\"", "{\"extra\":" + extra + ",\"id\":\"header_bar\"");
        return t;
    };
    QByteArray many = "{";
    for (int i = 0; i < 80000; ++i)
        many += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":1";
    many += "}";
    const struct {
        QByteArray extra, reason;
    } refused[] = {{QByteArray(200000, '[') + QByteArray(200000, ']'), "dieper genest dan 100 niveaus"},
                   {QByteArray(99, '[') + QByteArray(99, ']'), "dieper genest dan 100 niveaus"},
                   {many, "meer dan 10.000 sleutels"}};
    for (const auto& r : refused) {
        write_file(env.path(LAYOUT_FILE), with_extra(r.extra));
        QCOMPARE(load_layout(), DEFAULT_BLOCKS());
        QString why;
        QVERIFY(!lees_layout(with_extra(r.extra), &why));
        QVERIFY2(why.contains(QString::fromUtf8(r.reason)), qPrintable(why));
    }
    write_file(env.path(LAYOUT_FILE), with_extra(QByteArray(98, '[') + QByteArray(98, ']')));
    const Layout l = load_layout();
    QCOMPARE(l.size(), DEFAULT_BLOCKS().size());
    QVERIFY(block_has(l[0], "extra"));
    QCOMPARE(block_text(l[0], "bg"), QStringLiteral("#c9a84c"));
    save_layout(l);
    QCOMPARE(load_layout(), l);
    const QString pdf = env.path("f.pdf");
    const auto [ok, msg] = draw_factuur_pdf(FactuurDocument{}, DEFAULT_SETTINGS(), l, pdf);
    QVERIFY2(ok, qPrintable(msg));
    QVERIFY(pdftext::read_pdf(pdf).ok);
    // A key that comes twice keeps its first place and its last value, as before.
    QByteArray twice = text;
    twice.replace("{\"id\":\"header_bar\"", "{\"bg\":\"#000000\",\"id\":\"header_bar\"");
    const std::optional<Layout> d = lees_layout(twice);
    QVERIFY(d);
    QCOMPARE(QString::fromStdString(d->front().begin().key()), QStringLiteral("bg"));
    QCOMPARE(block_text(d->front(), "bg"), QStringLiteral("#c9a84c"));
}

void TestFactuurLayout::failed_save_keeps_the_old_file() {
    TestEnv env(false);
    Layout l = DEFAULT_BLOCKS();
    l[0]["x"] = 3;
    save_layout(l);
    const QByteArray before = read_file(env.path(LAYOUT_FILE));
    Layout bad = DEFAULT_BLOCKS();
    bad[0]["label"] = std::string("\xff"); // cannot be written as JSON
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, save_layout(bad));
    QCOMPARE(read_file(env.path(LAYOUT_FILE)), before);

    // A directory in the file's place cannot be replaced: an error, and nothing changes.
    TestEnv other(false);
    QVERIFY(QDir(other.work_dir()).mkdir(LAYOUT_FILE));
    try {
        save_layout(l);
        QFAIL("save_layout did not fail");
    } catch (const std::runtime_error& e) {
        QVERIFY(QString::fromStdString(e.what()).startsWith("Opmaak kon niet worden opgeslagen"));
    }
    QVERIFY(QFileInfo(other.path(LAYOUT_FILE)).isDir());
    QCOMPARE(load_layout(), DEFAULT_BLOCKS());
}

void TestFactuurLayout::canvas_conversions() {
    QCOMPARE(mm2px(8), 17);
    QCOMPARE(mm2px(A4_W_MM), 462);
    QCOMPARE(mm2px(A4_H_MM), 653);
    QCOMPARE(mm2px(-1), -2); // toward zero
    QVERIFY(std::abs(px2mm(17) - 7.727272) < 1e-5);
    QVERIFY(px2mm(mm2px(8)) != 8);
}

void TestFactuurLayout::colours_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("six digits") << "#c9a84c" << QColor(0xc9, 0xa8, 0x4c);
    QTest::newRow("upper case, no hash") << "C9A84C" << QColor(0xc9, 0xa8, 0x4c);
    QTest::newRow("three digits") << "#abc" << QColor(0xaa, 0xbb, 0xcc);
    QTest::newRow("extra digits ignored") << "#1234567" << QColor(0x12, 0x34, 0x56);
    QTest::newRow("empty") << "" << QColor(0, 0, 0);
    QTest::newRow("too short") << "#ab" << QColor(0, 0, 0);
    QTest::newRow("four digits") << "#abcd" << QColor(0, 0, 0);
    QTest::newRow("not hex") << "#zzzzzz" << QColor(0, 0, 0);
}

void TestFactuurLayout::colours() {
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QCOMPARE(layout_colour(text), colour);
}

void TestFactuurLayout::automatic_text_colour() {
    Layout l = DEFAULT_BLOCKS();
    const auto index = [&l](const char* id) { return std::size_t(find_block(l, id) - l.data()); };
    QCOMPARE(auto_text_colour(l, index("klant_info")), QColor(240, 240, 240)); // own dark fill
    QCOMPARE(auto_text_colour(l, index("factuur_title")), QColor(15, 15, 15)); // over the gold header bar
    QCOMPARE(auto_text_colour(l, index("bedrijf_info")), QColor(15, 15, 15));  // white paper
    QVERIFY(!effective_background(l, index("bedrijf_info")));
    (*find_block(l, "header_bar"))["bg"] = "#102030";
    QCOMPARE(auto_text_colour(l, index("factuur_title")), QColor(240, 240, 240)); // dark bar beneath
    (*find_block(l, "header_bar"))["visible"] = false;
    QCOMPARE(auto_text_colour(l, index("factuur_title")), QColor(15, 15, 15));
}

QTEST_MAIN(TestFactuurLayout)
#include "test_factuur_layout.moc"
