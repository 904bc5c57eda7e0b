// The audit file: valid against the rules of the XAF 3.2 schema (names, order, required elements,
// types, keys), its totals the sums of its lines, written in place only when complete, and the trial
// balance beside it.
#include "books/journaal_projectie.h"
#include "books/xaf_export.h"
#include "core/csv.h"
#include "core/db.h"
#include "support/boek_randgevallen.h"
#include "support/test_data.h"
#include "support/test_env.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

const QString SCHEMA = QStringLiteral(VELMORA_FIXTURES "/xaf/auditfile_regels.xsd");

// xmllint's verdict on a file: empty when valid, else its complaints.
QString schema_fouten(const QString& pad) {
    QProcess p;
    p.start(QStringLiteral("xmllint"), {"--noout", "--nonet", "--schema", SCHEMA, pad});
    if (!p.waitForFinished(60000)) return QStringLiteral("xmllint liep niet");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return {};
    return QString::fromUtf8(p.readAllStandardError()).left(2000) + QStringLiteral("(exit ") +
           QString::number(p.exitCode()) + QStringLiteral(")");
}

qint64 cent(const QString& t) {
    const QStringList d = t.split(u'.');
    return d.value(0).toLongLong() * 100 + d.value(1).toLongLong();
}

struct Gelezen {
    qint64 regels = 0, debet = 0, credit = 0;                         // the lines of the transactions
    qint64 opgave_regels = -1, opgave_debet = -1, opgave_credit = -1; // what transactions states
    qint64 ob_debet = 0, ob_credit = 0, ob_opgave_debet = -1, ob_opgave_credit = -1;
    int onevenwichtig = 0;
    int boekingen = 0;
};

Gelezen lees(const QString& pad) {
    QFile f(pad);
    f.open(QIODevice::ReadOnly);
    QXmlStreamReader r(&f);
    Gelezen g;
    QStringList pad_stack;
    qint64 boeking_som = 0, amnt = 0;
    QString tp;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            pad_stack << r.name().toString();
            const QString n = r.name().toString();
            const QString ouder = pad_stack.value(pad_stack.size() - 2);
            if (n == "transaction") {
                boeking_som = 0;
                ++g.boekingen;
            } else if (n == "amnt" || n == "amntTp" || n == "linesCount" || n == "totalDebit" ||
                       n == "totalCredit") {
                const QString t = r.readElementText();
                pad_stack.removeLast();
                if (n == "amnt") amnt = cent(t);
                if (n == "amntTp") tp = t;
                if (ouder == "transactions") {
                    if (n == "linesCount") g.opgave_regels = t.toLongLong();
                    if (n == "totalDebit") g.opgave_debet = cent(t);
                    if (n == "totalCredit") g.opgave_credit = cent(t);
                }
                if (ouder == "openingBalance") {
                    if (n == "totalDebit") g.ob_opgave_debet = cent(t);
                    if (n == "totalCredit") g.ob_opgave_credit = cent(t);
                }
                if (n == "amntTp" && ouder == "trLine") {
                    ++g.regels;
                    (tp == "D" ? g.debet : g.credit) += amnt;
                    boeking_som += tp == "D" ? amnt : -amnt;
                }
                if (n == "amntTp" && ouder == "obLine") (tp == "D" ? g.ob_debet : g.ob_credit) += amnt;
            }
        } else if (r.isEndElement()) {
            if (r.name() == QLatin1String("transaction") && boeking_som != 0) ++g.onevenwichtig;
            pad_stack.removeLast();
        }
    }
    return g;
}

QByteArray inhoud(const QString& pad) {
    QFile f(pad);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void schrijf(const QString& pad, const QByteArray& data) {
    QFile f(pad);
    f.open(QIODevice::WriteOnly);
    f.write(data);
}

} // namespace

class TestXafExport : public QObject {
    Q_OBJECT
private slots:
    void geldig_en_sluitend_data();
    void geldig_en_sluitend();
    void regels_vangen_fouten_data();
    void regels_vangen_fouten();
    void annuleren_laat_doel_staan();
};

void TestXafExport::geldig_en_sluitend_data() {
    QTest::addColumn<bool>("randgevallen");
    QTest::addColumn<int>("jaar");
    QTest::newRow("demo 2024") << false << 2024;
    QTest::newRow("demo 2023") << false << 2023;
    QTest::newRow("randgevallen 2024") << true << 2024;
    QTest::newRow("leeg jaar") << false << 2019;
}

void TestXafExport::geldig_en_sluitend() {
    QFETCH(bool, randgevallen);
    QFETCH(int, jaar);
    TestEnv env;
    if (randgevallen) vul_boek_randgevallen();
    // Awkward texts end up escaped, not as markup.
    get_db().exec("UPDATE klanten SET naam = 'A & B <bv> \"x\"' WHERE id = (SELECT MIN(id) FROM klanten)");
    get_db().exec("UPDATE bankimport SET omschrijving = ?", {QString::fromUtf8("betaling\x01\x1f \t€ <ok>")});
    QTemporaryDir dir;
    const QString pad = dir.filePath("audit.xaf");
    QList<std::pair<int, int>> stappen;
    const XafResultaat res = schrijf_xaf(jaar, pad, [&](int a, int b) {
        stappen.append({a, b});
        return true;
    });
    QVERIFY2(res.ok, qPrintable(res.fout));
    const QString fouten = schema_fouten(pad);
    QVERIFY2(fouten.isEmpty(), qPrintable(fouten));

    const Gelezen g = lees(pad);
    QCOMPARE(g.onevenwichtig, 0);
    QCOMPARE(g.opgave_regels, g.regels);
    QCOMPARE(g.opgave_debet, g.debet);
    QCOMPARE(g.opgave_credit, g.credit);
    QCOMPARE(g.debet, g.credit);
    QCOMPARE(g.ob_opgave_debet, g.ob_debet);
    QCOMPARE(g.ob_opgave_credit, g.ob_credit);
    QCOMPARE(g.ob_debet, g.ob_credit);
    QCOMPARE(g.boekingen, res.boekingen);
    QCOMPARE(g.debet, res.totaal_debet);
    if (res.boekingen > 0) {
        QVERIFY(!stappen.isEmpty());
        QCOMPARE(stappen.last(), std::make_pair(res.boekingen, res.boekingen));
    }

    // The trial balance beside it: its totals are the file's.
    QCOMPARE(res.proefbalans_pad, dir.filePath("audit_proefbalans.csv"));
    const QList<QStringList> csv =
        read_csv(QString::fromUtf8(inhoud(res.proefbalans_pad)).remove(QChar(0xFEFF)), u';');
    const Proefbalans pb = bereken_proefbalans(jaar);
    QCOMPARE(csv.size(), pb.rijen.size() + 4);
    QCOMPARE(pb.totaal_debet, g.debet);
    QCOMPARE(csv.at(csv.size() - 2).value(4),
             QString::number(double(g.debet) / 100, 'f', 2).replace('.', ','));
}

void TestXafExport::regels_vangen_fouten_data() {
    QTest::addColumn<QByteArray>("anker"); // the change is made in the first element after this text
    QTest::addColumn<QByteArray>("element");
    QTest::addColumn<QByteArray>("inhoud"); // null: the element is removed
    QTest::newRow("verplicht element ontbreekt")
        << QByteArray("<header>") << QByteArray("curCode") << QByteArray();
    QTest::newRow("onbekende rekening")
        << QByteArray("<trLine>") << QByteArray("accID") << QByteArray("9999x");
    QTest::newRow("onbekende relatie")
        << QByteArray("<transactions>") << QByteArray("custSupID") << QByteArray("K999999");
    QTest::newRow("onbekende periode")
        << QByteArray("<transaction>") << QByteArray("periodNumber") << QByteArray("13");
    QTest::newRow("drie decimalen") << QByteArray("<transactions>") << QByteArray("totalDebit")
                                    << QByteArray("0.001");
    QTest::newRow("geen debet of credit")
        << QByteArray("<trLine>") << QByteArray("amntTp") << QByteArray("X");
    QTest::newRow("geen datum") << QByteArray("<transaction>") << QByteArray("trDt")
                                << QByteArray("2024-13-01");
    QTest::newRow("dubbel dagboek") << QByteArray("</journal>") << QByteArray("jrnID") << QByteArray("S");
    QTest::newRow("dubbel boekingsnummer")
        << QByteArray("</transaction>") << QByteArray("nr") << QByteArray("=eerste"); // the number before it
}

void TestXafExport::regels_vangen_fouten() {
    QFETCH(QByteArray, anker);
    QFETCH(QByteArray, element);
    QFETCH(QByteArray, inhoud);
    TestEnv env;
    QTemporaryDir dir;
    const QString pad = dir.filePath("a.xaf");
    QVERIFY(schrijf_xaf(2024, pad).ok);
    QVERIFY(schema_fouten(pad).isEmpty());
    QByteArray data = ::inhoud(pad);
    const qsizetype na = data.indexOf(anker);
    QVERIFY2(na >= 0, anker.constData());
    const QByteArray open = "<" + element + ">", sluit = "</" + element + ">";
    if (inhoud == "=eerste") {
        const qsizetype t = data.indexOf(open, data.indexOf("<transaction>")) + open.size();
        inhoud = data.mid(t, data.indexOf(sluit, t) - t);
    }
    const qsizetype begin = data.indexOf(open, na), eind = data.indexOf(sluit, begin);
    QVERIFY2(begin >= 0 && eind > begin, element.constData());
    if (inhoud.isNull())
        data.remove(begin, eind + sluit.size() - begin);
    else
        data.replace(begin + open.size(), eind - begin - open.size(), inhoud);
    schrijf(pad, data);
    QVERIFY(!schema_fouten(pad).isEmpty());
}

void TestXafExport::annuleren_laat_doel_staan() {
    TestEnv env;
    QTemporaryDir dir;
    const QString pad = dir.filePath("a.xaf");
    schrijf(pad, "oud");
    const XafResultaat res = schrijf_xaf(2024, pad, [](int, int) { return false; });
    QVERIFY(!res.ok);
    QCOMPARE(inhoud(pad), QByteArray("oud"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"a.xaf"});
}

QTEST_GUILESS_MAIN(TestXafExport)
#include "test_xaf_export.moc"
