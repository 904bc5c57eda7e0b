// Odd and hostile data through the invoice PDF and the mail message: broken layout files, awkward
// names, huge amounts, bad logos and unwritable targets. Nothing may crash or throw; a failure says why.
#include "core/db.h"
#include "core/settings.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "documents/mail_message.h"
#include "support/pdf_text.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QFile>
#include <QProcess>
#include <QtTest>
#include <unistd.h>

namespace {
int add_factuur(const QString& klant_naam, const QList<std::tuple<QVariant, QVariant, QVariant>>& lines,
                const QVariant& status = QStringLiteral("openstaand"), const QString& datum = "2024-05-31") {
    Db db = get_db();
    Transaction tx(db);
    const qint64 klant = db.insert("INSERT INTO klanten (naam, adres, stad) VALUES (?, ?, ?)",
                                   {klant_naam, klant_naam, klant_naam});
    const int id = int(db.insert("INSERT INTO facturen (nummer, datum, klant_id, type, status) "
                                 "VALUES ('H-001', ?, ?, 'verkoop', ?)",
                                 {datum, klant, status}));
    for (const auto& [aantal, prijs, tarief] : lines)
        db.exec("INSERT INTO factuur_regels (factuur_id, omschrijving, aantal, prijs, btw_tarief) "
                "VALUES (?, ?, ?, ?, ?)",
                {id, klant_naam, aantal, prijs, tarief});
    tx.commit();
    return id;
}

// The outcome every hostile input must have: a readable PDF, or no file and a Dutch reason.
void expect_pdf_or_reason(const std::pair<bool, QString>& r, const QString& path) {
    if (r.first) {
        const auto doc = pdftext::read_pdf(path);
        QVERIFY2(doc.ok, qPrintable(doc.error));
        QVERIFY(doc.page_count() >= 1);
        // poppler reads every page without complaint (a coordinate like "inf" breaks a page's content).
        QProcess p;
        p.start("pdftotext", {path, "-"});
        QVERIFY(p.waitForFinished(30000));
        const QByteArray complaints = p.readAllStandardError();
        QVERIFY2(complaints.isEmpty(), complaints.constData());
    } else {
        QVERIFY2(r.second.startsWith("PDF kon niet worden"), qPrintable(r.second));
    }
}

QVariant null_value() {
    return QVariant(QMetaType(QMetaType::Double));
}
} // namespace

class TestHostileDocuments : public QObject {
    Q_OBJECT
private slots:
    void broken_layout_fields_data();
    void broken_layout_fields();
    void awkward_names_data();
    void awkward_names();
    void null_lines_and_status();
    void huge_amounts_data();
    void huge_amounts();
    void bad_logo_data();
    void bad_logo();
    void unwritable_target_data();
    void unwritable_target();
    void mail_headers_data();
    void mail_headers();
};

void TestHostileDocuments::broken_layout_fields_data() {
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("value"); // JSON text
    QTest::newRow("font size as text")
        << QByteArray("footer_bar") << QByteArray("font_size") << QByteArray("\"groot\"");
    QTest::newRow("negative font size")
        << QByteArray("bedrijf_info") << QByteArray("font_size") << QByteArray("-9");
    QTest::newRow("enormous font size")
        << QByteArray("factuur_meta") << QByteArray("font_size") << QByteArray("1e6");
    QTest::newRow("tiny table font") << QByteArray("regels_tabel") << QByteArray("font_size")
                                     << QByteArray("1e-300");
    QTest::newRow("negative table font")
        << QByteArray("regels_tabel") << QByteArray("font_size") << QByteArray("-9");
    QTest::newRow("negative width") << QByteArray("klant_info") << QByteArray("w") << QByteArray("-90");
    QTest::newRow("negative height") << QByteArray("regels_tabel") << QByteArray("h") << QByteArray("-500");
    QTest::newRow("block off the page") << QByteArray("totalen") << QByteArray("x") << QByteArray("1e9");
    QTest::newRow("block beyond float") << QByteArray("totalen") << QByteArray("y") << QByteArray("1e300");
    QTest::newRow("table beyond float")
        << QByteArray("regels_tabel") << QByteArray("y") << QByteArray("-1e300");
    QTest::newRow("width beyond float") << QByteArray("header_bar") << QByteArray("w") << QByteArray("1e300");
    QTest::newRow("unknown id") << QByteArray("bedrijf_info") << QByteArray("id") << QByteArray("\"geheim\"");
    QTest::newRow("id as number") << QByteArray("bedrijf_info") << QByteArray("id") << QByteArray("7");
    QTest::newRow("x as text") << QByteArray("bedrijf_info") << QByteArray("x") << QByteArray("\"10\"");
    QTest::newRow("bg as number") << QByteArray("header_bar") << QByteArray("bg") << QByteArray("123");
    QTest::newRow("fg as list") << QByteArray("klant_info") << QByteArray("fg") << QByteArray("[1,2]");
    QTest::newRow("visible as text") << QByteArray("footer_bar") << QByteArray("visible")
                                     << QByteArray("\"nee\"");
    QTest::newRow("table header colour object")
        << QByteArray("regels_tabel") << QByteArray("header_bg") << QByteArray("{}");
    QTest::newRow("deeply nested extra key") << QByteArray("header_bar") << QByteArray("extra")
                                             << QByteArray(200000, '[') + QByteArray(200000, ']');
    QTest::newRow("accent garbage") << QByteArray("totalen") << QByteArray("accent")
                                    << QByteArray("\"#zzzzzz\"");
}

void TestHostileDocuments::broken_layout_fields() {
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, value);
    TestEnv env;
    auto doc = nlohmann::ordered_json::array();
    const bool deep = value.size() > 1000; // spliced in as text: the test cannot hold it as JSON either
    for (LayoutBlock b : DEFAULT_BLOCKS()) {
        if (b["id"] == block.toStdString() && !deep)
            b[field.toStdString()] = nlohmann::ordered_json::parse(value.toStdString());
        doc.push_back(b);
    }
    QByteArray text = QByteArray::fromStdString(doc.dump());
    if (deep)
        text.replace("{\"id\":\"" + block + "\"",
                     "{\"" + field + "\":" + value + ",\"id\":\"" + block + "\"");
    write_file(env.path(LAYOUT_FILE), text);
    QList<std::tuple<QVariant, QVariant, QVariant>> lines;
    for (int i = 0; i < 40; ++i)
        lines << std::tuple<QVariant, QVariant, QVariant>{2.0, 10.0, QStringLiteral("21%")};
    const int id = add_factuur("Klant", lines);
    const QString path = env.path("f.pdf");
    expect_pdf_or_reason(generate_factuur_pdf(id, path), path);
}

void TestHostileDocuments::awkward_names_data() {
    QTest::addColumn<QString>("naam");
    QTest::addColumn<QString>("shown"); // a word the PDF must hold
    QTest::newRow("markup") << QStringLiteral("Jan & <Piet> \"B.V.\" \\ 'x'") << QStringLiteral("<Piet>");
    QTest::newRow("emoji") << QStringLiteral("Bloem 🌷 Shop") << QStringLiteral("Bloem");
    QTest::newRow("line breaks") << QStringLiteral("Regel een\r\nRegel twee\nDrie") << QStringLiteral("twee");
    QTest::newRow("500 characters") << QString(500, QChar('W')) << QString();
    QTest::newRow("control characters")
        << QStringLiteral("Nul\u0000Bel\u0007Tab\tEind") << QStringLiteral("Eind");
    QTest::newRow("parentheses") << QStringLiteral("(Haakjes) ) ( \\) Co") << QStringLiteral("(Haakjes)");
}

void TestHostileDocuments::awkward_names() {
    QFETCH(QString, naam);
    QFETCH(QString, shown);
    TestEnv env;
    set_settings({{"bedrijf_naam", naam}});
    set_settings({{"factuur_footer", naam}});
    const int id = add_factuur(naam, {{1.0, 10.0, QStringLiteral("21%")}});
    const QString path = env.path("f.pdf");
    const auto r = generate_factuur_pdf(id, path);
    QVERIFY2(r.first, qPrintable(r.second));
    const auto doc = pdftext::read_pdf(path);
    QVERIFY2(doc.ok, qPrintable(doc.error));
    if (!shown.isEmpty()) QVERIFY2(!doc.find(shown).isEmpty(), qPrintable(doc.page_text(0)));
    // Every text stays on the page it was drawn on.
    for (const auto& w : doc.words) {
        QVERIFY2(w.x >= -0.5 && w.right <= doc.pages[w.page].width() + 0.5,
                 qPrintable(QStringLiteral("%1 at %2..%3").arg(w.text.left(20)).arg(w.x).arg(w.right)));
    }
}

void TestHostileDocuments::null_lines_and_status() {
    TestEnv env;
    const int id = add_factuur("Klant",
                               {{null_value(), 10.0, QStringLiteral("21%")},
                                {2.0, null_value(), QStringLiteral("9%")},
                                {3.0, 5.0, QVariant(QMetaType(QMetaType::QString))},
                                {QStringLiteral("veel"), QStringLiteral("duur"), QStringLiteral("??")}},
                               QVariant(QMetaType(QMetaType::QString)), "31-05-2024");
    const QString path = env.path("f.pdf");
    const auto r = generate_factuur_pdf(id, path);
    QVERIFY2(r.first, qPrintable(r.second));
    const auto doc = pdftext::read_pdf(path);
    QVERIFY(doc.ok);
    // Null quantities and prices count as 0; the line without a rate pays 21%: 15 + 3,15.
    QVERIFY2(!doc.find_line(QString::fromUtf8("€ 18,15")).isEmpty(), qPrintable(doc.page_text(0)));
    QVERIFY(!doc.find_line("31-05-2024").isEmpty());
}

void TestHostileDocuments::huge_amounts_data() {
    QTest::addColumn<double>("aantal");
    QTest::addColumn<double>("prijs");
    QTest::addColumn<QString>("totaal");
    QTest::newRow("a trillion") << 1.0 << 1e12 << QString::fromUtf8("€ 1.210.000.000.000,00");
    QTest::newRow("many of them") << 1e6 << 1e12 << QString::fromUtf8("€ 1.210.000.000.000.000.000,00");
    QTest::newRow("many decimals") << 3.0 << 0.333333333333 << QString::fromUtf8("€ 1,21");
    QTest::newRow("negative") << 1.0 << -1e12 << QString::fromUtf8("€ -1.210.000.000.000,00");
}

void TestHostileDocuments::huge_amounts() {
    QFETCH(double, aantal);
    QFETCH(double, prijs);
    QFETCH(QString, totaal);
    TestEnv env;
    const int id = add_factuur("Klant", {{aantal, prijs, QStringLiteral("21%")}});
    const QString path = env.path("f.pdf");
    const auto r = generate_factuur_pdf(id, path);
    QVERIFY2(r.first, qPrintable(r.second));
    const auto doc = pdftext::read_pdf(path);
    QVERIFY(doc.ok);
    const auto hits = doc.find_line(totaal);
    QVERIFY2(hits.size() >= 2, qPrintable(doc.page_text(0))); // the line's total and the invoice total
    // Each amount stays inside its own column: no two texts of one table row overlap.
    for (const auto& a : doc.words)
        for (const auto& b : doc.words)
            if (&a != &b && std::abs(a.baseline - b.baseline) < 0.5 && a.x < b.x)
                QVERIFY2(a.right <= b.x + 0.5,
                         qPrintable(QStringLiteral("'%1' runs into '%2'").arg(a.text, b.text)));
}

void TestHostileDocuments::bad_logo_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("corrupt image") << "corrupt";
    QTest::newRow("empty file") << "empty";
    QTest::newRow("directory") << "dir";
    QTest::newRow("corrupt svg") << "svg";
    QTest::newRow("missing") << "missing";
}

void TestHostileDocuments::bad_logo() {
    QFETCH(QString, kind);
    TestEnv env;
    QString logo = env.path("logo.png");
    if (kind == "corrupt") write_file(logo, QByteArray("\x89PNG\r\n\x1a\n garbage garbage"));
    if (kind == "empty") write_file(logo, {});
    if (kind == "dir") QVERIFY(QDir().mkpath(logo));
    if (kind == "svg") {
        logo = env.path("logo.svg");
        write_file(logo, "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='1");
    }
    set_settings({{"logo_pad", logo}});
    set_settings({{"bedrijf_naam", "Logo Loos"}});
    const int id = add_factuur("Klant", {{1.0, 10.0, QStringLiteral("21%")}});
    const QString path = env.path("f.pdf");
    const auto r = generate_factuur_pdf(id, path);
    QVERIFY2(r.first, qPrintable(r.second));
    const auto doc = pdftext::read_pdf(path);
    QVERIFY(doc.ok);
    QVERIFY(doc.images.isEmpty());
    QCOMPARE(doc.find("Loos").size(), 2); // the name stands in for the logo (and heads the company block)
}

void TestHostileDocuments::unwritable_target_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("existing directory") << "dir";
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("under a file") << "underfile";
}

void TestHostileDocuments::unwritable_target() {
    QFETCH(QString, kind);
    TestEnv env;
    const int id = add_factuur("Klant", {{1.0, 10.0, QStringLiteral("21%")}});
    QString path;
    if (kind == "dir") {
        path = env.path("f.pdf");
        QVERIFY(QDir().mkpath(path));
        write_file(path + "/binnen.txt", "oud");
    } else if (kind == "readonly") {
        if (geteuid() == 0) QSKIP("root writes into read-only folders");
        QVERIFY(QDir().mkpath(env.path("ro")));
        path = env.path("ro/f.pdf");
        write_file(path, "oud");
        QFile::setPermissions(env.path("ro"), QFile::ReadOwner | QFile::ExeOwner);
    } else {
        write_file(env.path("bestand"), "oud");
        path = env.path("bestand/f.pdf");
    }
    const auto r = generate_factuur_pdf(id, path);
    if (kind == "readonly")
        QFile::setPermissions(env.path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!r.first);
    QVERIFY2(r.second.startsWith("PDF kon niet worden opgeslagen"), qPrintable(r.second));
    if (kind == "dir") QCOMPARE(read_file(path + "/binnen.txt"), QByteArray("oud"));
    if (kind == "readonly") QCOMPARE(read_file(path), QByteArray("oud"));
    if (kind == "underfile") QCOMPARE(read_file(env.path("bestand")), QByteArray("oud"));
}

void TestHostileDocuments::mail_headers_data() {
    QTest::addColumn<QString>("naam");
    QTest::newRow("markup") << QStringLiteral("Jan & <Piet> \"B.V.\" \\ 'x'");
    QTest::newRow("emoji") << QStringLiteral("Bloem 🌷 Shop");
    QTest::newRow("line breaks") << QStringLiteral("Regel een\r\nBcc: x@y.nl\nDrie");
    QTest::newRow("500 characters") << QString(500, QChar('W'));
    QTest::newRow("500 words") << QStringLiteral("woord ").repeated(200);
    QTest::newRow("500 non-ascii") << QString(500, QChar(0xE9));
    QTest::newRow("encoded word lookalike") << QStringLiteral("=?UTF-8?B?SGFsbG8=?=");
    QTest::newRow("control characters") << QStringLiteral("Nul\u0000Bel\u0007\u2028Eind\u0085");
}

void TestHostileDocuments::mail_headers() {
    QFETCH(QString, naam);
    MailMessage m;
    m.from_name = naam;
    m.from_addr = "ik@example.nl";
    m.to = naam + " <klant@example.nl>";
    m.subject = "Factuur van " + naam;
    m.body = naam;
    m.has_attachment = true;
    m.attachment = "%PDF";
    m.attachment_name = naam + ".pdf";
    m.date = QDateTime(QDate(2024, 6, 15), QTime(10, 0), QTimeZone(7200));
    m.message_id = "1@example.nl";
    m.boundary = "=_grens";
    const QByteArray bytes = build_mail_message(m);
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    QVERIFY(end > 0);
    const QList<QByteArray> head = bytes.left(end).split('\n');
    QStringList names;
    for (const QByteArray& raw : head) {
        QVERIFY2(raw.endsWith('\r') || &raw == &head.last(), raw.constData());
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        QVERIFY2(!line.contains('\r'), line.constData());
        QVERIFY2(line.size() <= 998, qPrintable(QString::number(line.size())));
        for (char c : line)
            QVERIFY2(uchar(c) >= 0x20 && uchar(c) < 0x7f, line.constData());
        if (!line.startsWith(' ') && !line.startsWith('\t'))
            names << QString::fromLatin1(line.left(line.indexOf(':')));
    }
    QCOMPARE(names,
             QStringList({"From", "To", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type"}));
    // The attachment's part headers are lines of their own as well.
    const qsizetype disp = bytes.indexOf("Content-Disposition:");
    QVERIFY(disp > 0);
    const QByteArray disposition = bytes.mid(disp, bytes.indexOf("\r\n\r\n", disp) - disp);
    for (const QByteArray& raw : disposition.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        QVERIFY2(line.size() <= 998, qPrintable(QString::number(line.size())));
        for (char c : line)
            QVERIFY2(uchar(c) >= 0x20 && uchar(c) < 0x7f, line.constData());
    }
}

QTEST_MAIN(TestHostileDocuments)
#include "test_hostile_documents.moc"
