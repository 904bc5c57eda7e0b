// The outgoing message, read back by Python's own e-mail parser.
#include "documents/mail_message.h"
#include "support/smtp_server.h"

#include <QJsonArray>
#include <QTest>
#include <QTimeZone>

namespace {

MailMessage sample() {
    MailMessage m;
    m.from_name = QStringLiteral("Mijn Bedrijf");
    m.from_addr = QStringLiteral("kees@velmora.test");
    m.to = QStringLiteral("jan@klant.test");
    m.subject = QStringLiteral("Factuur");
    m.body = QStringLiteral("Tekst");
    m.date = QDateTime(QDate(2024, 6, 15), QTime(10, 30), QTimeZone(7200));
    m.message_id = QStringLiteral("abc@velmora.test");
    return m;
}

QString header(const QJsonObject& parsed, const QString& name) {
    for (const QJsonValue& h : parsed.value("headers").toArray())
        if (h.toArray().at(0).toString().compare(name, Qt::CaseInsensitive) == 0)
            return h.toArray().at(1).toString();
    return {};
}

QStringList header_names(const QByteArray& message) {
    QStringList names;
    const QByteArray head = message.left(message.indexOf("\r\n\r\n"));
    for (const QByteArray& line : head.split('\n'))
        if (!line.startsWith(' ') && line.contains(':'))
            names.append(QString::fromLatin1(line.left(line.indexOf(':'))));
    return names;
}

} // namespace

class TestMailMessage : public QObject {
    Q_OBJECT

private slots:
    void headers_are_exactly_these() {
        const QByteArray raw = build_mail_message(sample());
        QCOMPARE(header_names(raw), (QStringList{"From", "To", "Subject", "Date", "Message-ID",
                                                 "MIME-Version", "Content-Type"}));
        QVERIFY(raw.startsWith(
            "From: Mijn Bedrijf <kees@velmora.test>\r\nTo: jan@klant.test\r\nSubject: Factuur\r\n"
            "Date: Sat, 15 Jun 2024 10:30:00 +0200\r\nMessage-ID: <abc@velmora.test>\r\n"));
        // Bare LF anywhere would be a protocol fault.
        QCOMPARE(raw.count('\n'), raw.count("\r\n"));
    }

    void header_text_survives_data() {
        QTest::addColumn<QString>("from_name");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("want_display");
        QTest::addColumn<QString>("want_to");
        QTest::addColumn<QString>("want_subject");
        QTest::newRow("plain") << "Mijn Bedrijf"
                               << "jan@klant.test"
                               << "Factuur F2024-001"
                               << "Mijn Bedrijf"
                               << "jan@klant.test"
                               << "Factuur F2024-001";
        QTest::newRow("comma in name") << "Jansen, B.V."
                                       << "jan@klant.test"
                                       << "x"
                                       << "Jansen, B.V."
                                       << "jan@klant.test"
                                       << "x";
        QTest::newRow("quote and backslash") << "Bakkerij \"De Korf\" \\ Zn"
                                             << "jan@klant.test"
                                             << "x"
                                             << "Bakkerij \"De Korf\" \\ Zn"
                                             << "jan@klant.test"
                                             << "x";
        QTest::newRow("non-ASCII") << "Bakkerij Müller & Zoön"
                                   << "Jürgen Ölund <j@klant.test>"
                                   << "Herinnering — € 877,25 ✓"
                                   << "Bakkerij Müller & Zoön"
                                   << "Jürgen Ölund <j@klant.test>"
                                   << "Herinnering — € 877,25 ✓";
        QTest::newRow("quoted recipient") << "A"
                                          << "\"Jansen, B.V.\" <info@jansen.test>"
                                          << "x"
                                          << "A"
                                          << "\"Jansen, B.V.\" <info@jansen.test>"
                                          << "x";
        QTest::newRow("line breaks") << "Kwaad\r\nBcc: a@b.test"
                                     << "jan@klant.test\r\nBcc: c@d.test"
                                     << "Hoi\nBcc: e@f.test\rX-Y: z"
                                     << "Kwaad Bcc: a@b.test"
                                     << "raw:To: jan@klant.test Bcc: c@d.test"
                                     << "Hoi Bcc: e@f.test X-Y: z";
        const QString long_subject = QString(QStringLiteral("Lange régel ")).repeated(40).trimmed();
        QTest::newRow("long non-ASCII subject") << "A"
                                                << "jan@klant.test" << long_subject << "A"
                                                << "jan@klant.test" << long_subject;
        QTest::newRow("looks encoded") << "A"
                                       << "jan@klant.test"
                                       << "=?UTF-8?B?SGFjaw==?="
                                       << "A"
                                       << "jan@klant.test"
                                       << "=?UTF-8?B?SGFjaw==?=";
    }
    void header_text_survives() {
        QFETCH(QString, from_name);
        QFETCH(QString, to);
        QFETCH(QString, subject);
        MailMessage m = sample();
        m.from_name = from_name;
        m.to = to;
        m.subject = subject;
        const QByteArray raw = build_mail_message(m);
        QCOMPARE(header_names(raw), (QStringList{"From", "To", "Subject", "Date", "Message-ID",
                                                 "MIME-Version", "Content-Type"}));
        for (const QByteArray& line : raw.left(raw.indexOf("\r\n\r\n")).split('\n')) {
            for (char c : line)
                QVERIFY2(uchar(c) < 0x80, line.constData()); // headers are 7-bit
            QVERIFY2(line.size() <= 998, line.left(80).constData());
        }
        const QJsonObject p = SmtpServer::parse(raw);
        QCOMPARE(p.value("from_count").toInt(), 1);
        QTEST(p.value("from_display").toString(), "want_display");
        QCOMPARE(p.value("from_addr").toString(), QStringLiteral("kees@velmora.test"));
        QFETCH(QString, want_to);
        if (want_to.startsWith("raw:")) // a reader keeps only the address; the point is the single line
            QVERIFY(raw.contains("\r\n" + want_to.mid(4).toUtf8() + "\r\n"));
        else
            QCOMPARE(header(p, "To"), want_to);
        QTEST(header(p, "Subject"), "want_subject");
    }

    void filename_param_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("raw");  // the Content-Disposition value as written
        QTest::addColumn<QString>("decoded"); // as a mail reader sees it
        QTest::newRow("token") << "F2024-001.pdf" << QByteArray("attachment; filename=F2024-001.pdf")
                               << "F2024-001.pdf";
        QTest::newRow("space") << "Factuur F2024-001.pdf"
                               << QByteArray("attachment; filename=\"Factuur F2024-001.pdf\"")
                               << "Factuur F2024-001.pdf";
        QTest::newRow("semicolon") << "a;b.pdf" << QByteArray("attachment; filename=\"a;b.pdf\"")
                                   << "a;b.pdf";
        QTest::newRow("quote") << "a\"b.pdf" << QByteArray("attachment; filename=\"a\\\"b.pdf\"")
                               << "a\"b.pdf";
        QTest::newRow("non-ASCII") << "Offerte café.pdf" << QByteArray() << "Offerte café.pdf";
    }
    void filename_param() {
        QFETCH(QString, name);
        QFETCH(QByteArray, raw);
        MailMessage m = sample();
        m.has_attachment = true;
        m.attachment = "%PDF-1.4";
        m.attachment_name = name;
        const QByteArray message = build_mail_message(m);
        if (!raw.isEmpty()) QVERIFY(message.contains("Content-Disposition: " + raw + "\r\n"));
        const QJsonArray parts = SmtpServer::parse(message).value("parts").toArray();
        QCOMPARE(parts.size(), 2);
        QTEST(parts[1].toObject().value("filename").toString(), "decoded");
    }

    void body_is_utf8_base64_with_crlf() {
        MailMessage m = sample();
        m.body = QStringLiteral("Regel één\nRegel twee €\r\nRegel drie\r") + QString(200, u'x');
        const QByteArray raw = build_mail_message(m);
        const QByteArray body_part = raw.mid(raw.indexOf("base64\r\n\r\n") + 10);
        for (const QByteArray& line : body_part.split('\n'))
            QVERIFY(line.size() <= 77);
        const QJsonArray parts = SmtpServer::parse(raw).value("parts").toArray();
        QCOMPARE(parts.size(), 1);
        QCOMPARE(QString::fromUtf8(
                     QByteArray::fromBase64(parts[0].toObject().value("payload").toString().toLatin1())),
                 QStringLiteral("Regel één\r\nRegel twee €\r\nRegel drie\r\n") + QString(200, u'x'));
    }

    void date_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("summer") << QDateTime(QDate(2024, 6, 15), QTime(10, 30, 5), QTimeZone(7200))
                                << QByteArray("Sat, 15 Jun 2024 10:30:05 +0200");
        QTest::newRow("west, half hour") << QDateTime(QDate(2024, 1, 1), QTime(0, 0), QTimeZone(-12600))
                                         << QByteArray("Mon, 01 Jan 2024 00:00:00 -0330");
        QTest::newRow("utc") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59), QTimeZone::utc())
                             << QByteArray("Sun, 31 Dec 2023 23:59:59 +0000");
    }
    void date() {
        QFETCH(QDateTime, when);
        QTEST(mail_date(when), "text");
    }

    void message_id_uses_sender_domain() {
        const QString a = mail_new_message_id("kees@velmora.test");
        QVERIFY(a.endsWith("@velmora.test"));
        QVERIFY(a != mail_new_message_id("kees@velmora.test"));
        QVERIFY(mail_new_message_id("geen-adres").endsWith("@velmora.local"));
        QVERIFY(mail_new_message_id("x@kwaad>\r\nBcc: y").endsWith("@velmora.local"));
    }

    // Odd names in every header: each header stays one line (folded at most) of printable ASCII within
    // the line limit, and no text smuggles in a header of its own.
    void awkward_headers_stay_lines_of_their_own_data() {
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

    void awkward_headers_stay_lines_of_their_own() {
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
        QCOMPARE(names, QStringList(
                            {"From", "To", "Subject", "Date", "Message-ID", "MIME-Version", "Content-Type"}));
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
};

QTEST_MAIN(TestMailMessage)
#include "test_mail_message.moc"
