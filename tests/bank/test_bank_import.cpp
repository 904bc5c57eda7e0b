// Bank statements: the banks' CSV and TAB exports, the generic rule, camt.053 and MT940 read into bank
// lines; the import page storing them all or nothing; the lines toggled and exported.
#include "bank/bank_csv.h"
#include "bank/bank_export.h"
#include "bank/bank_import.h"
#include "bank/ui/bankimport_page.h"
#include "core/csv.h"
#include "core/db.h"
#include "core/ui/register_table.h"
#include "support/table_clicks.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlRecord>
#include <QtTest>
#include <sys/resource.h>
#include <zip.h>

Q_DECLARE_METATYPE(QList<BankRegel>)

namespace {

QByteArray fixture(const QString& name) {
    const QByteArray bytes = read_file(QStringLiteral(VELMORA_FIXTURES "/bank/") + name);
    if (bytes.isEmpty()) qFatal("fixture %s missing", qPrintable(name));
    return bytes;
}

// A ZIP archive of the given members, as a bank delivers several statements.
QByteArray zip_of(const QList<std::pair<QString, QByteArray>>& members) {
    QTemporaryDir dir;
    const QString path = dir.filePath("afschriften.zip");
    int err = 0;
    zip_t* za = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    for (const auto& [name, data] : members) {
        zip_source_t* src = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
    }
    zip_close(za); // the member buffers live until here
    return read_file(path);
}

BankInlezing lees(const QByteArray& bytes, const QString& layout) {
    QTemporaryDir dir;
    const QString path = dir.filePath("afschrift");
    write_file(path, bytes);
    return lees_bankbestand(path, layout);
}

QString lijst(const QList<BankRegel>& regels) {
    QStringList out;
    for (const BankRegel& r : regels)
        out << QStringLiteral("%1 | %2 | %3").arg(r.datum, r.omschrijving).arg(r.bedrag, 0, 'g', 17);
    return out.join('\n');
}

int bankregels_in_db() {
    return get_db().scalar("SELECT COUNT(*) FROM bankimport").toInt();
}

void voeg_toe(const QVariant& datum, const QVariant& omschrijving, const QVariant& bedrag,
              const QVariant& type, const QVariant& verwerkt) {
    get_db().exec("INSERT INTO bankimport (datum, omschrijving, bedrag, type, verwerkt) VALUES (?,?,?,?,?)",
                  {datum, omschrijving, bedrag, type, verwerkt});
}

QVariant null_tekst() {
    return QVariant(QMetaType(QMetaType::QString));
}

// A large ING export; the last record may be broken.
QByteArray groot_ing_bestand(int regels, const QByteArray& laatste) {
    QByteArray out =
        "\"Datum\",\"Naam / Omschrijving\",\"Rekening\",\"Tegenrekening\",\"Code\",\"Af Bij\",\"Bedrag "
        "(EUR)\",\"MutatieSoort\",\"Mededelingen\"\r\n";
    for (int i = 0; i < regels; ++i)
        out +=
            QStringLiteral("\"202411%1\",\"Klant %2\",\"NL20INGB0001234567\",\"\",\"GT\",\"Bij\",\"%3,50\","
                           "\"Online bankieren\",\"Factuur F2024-%2\"\r\n")
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                .arg(i)
                .arg(10 + i % 900)
                .toUtf8();
    return out + laatste;
}

// The November statement behind a statement of another account in `valuta`, in one document.
QByteArray met_afschrift_in(const QByteArray& valuta) {
    QByteArray camt = fixture("camt053_november.xml");
    const qsizetype begin = camt.indexOf("<Stmt>");
    const qsizetype einde = camt.indexOf("</Stmt>") + 7;
    QByteArray ander = camt.mid(begin, einde - begin);
    ander.replace("Ccy=\"EUR\"", "Ccy=\"" + valuta + "\"")
        .replace("<Ccy>EUR</Ccy>", "<Ccy>" + valuta + "</Ccy>")
        .replace("NL20INGB0001234567", "NL91ABNA0417164300");
    return camt.insert(begin, ander + "\n    ");
}

// An MT940 statement of one credit of 10,00 whose :86: is `tekst` (continuation lines after CRLF).
QByteArray mt940_met(const QByteArray& tekst) {
    return ":20:940S241105\r\n:25:NL20INGB0001234567 EUR\r\n:28C:1\r\n:60F:C241104EUR100,00\r\n"
           ":61:241105C10,00N541NONREF\r\n:86:" +
           tekst + "\r\n:62F:C241105EUR110,00\r\n";
}

// The archive with the bytes at the last occurrence of `oud` (its central directory) changed.
QByteArray centraal_gewijzigd(QByteArray zip, const QByteArray& oud, const QByteArray& nieuw) {
    return zip.replace(zip.lastIndexOf(oud), oud.size(), nieuw);
}

quint32 le32(const QByteArray& b, qsizetype at) {
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

void zet_le32(QByteArray& b, qsizetype at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// The archive's second member: its stated size changed by `verschil` in both headers, or a byte of its
// data flipped.
QByteArray tweede_lid_grootte(QByteArray zip, qint32 verschil) {
    const qsizetype lokaal = zip.indexOf("PK\x03\x04", 4);
    const qsizetype centraal = zip.indexOf("PK\x01\x02", zip.indexOf("PK\x01\x02") + 4);
    zet_le32(zip, lokaal + 22, le32(zip, lokaal + 22) + quint32(verschil));
    zet_le32(zip, centraal + 24, le32(zip, centraal + 24) + quint32(verschil));
    return zip;
}

QByteArray tweede_lid_beschadigd(QByteArray zip) {
    const qsizetype lokaal = zip.indexOf("PK\x03\x04", 4);
    const qsizetype data = lokaal + 30 + (quint8(zip[lokaal + 26]) | quint8(zip[lokaal + 27]) << 8) +
                           (quint8(zip[lokaal + 28]) | quint8(zip[lokaal + 29]) << 8);
    zip[data + 20] = char(zip[data + 20] ^ 0x55);
    return zip;
}

// The peak memory of this process so far, in bytes.
qint64 piek_geheugen() {
    rusage gebruik{};
    getrusage(RUSAGE_SELF, &gebruik);
    return qint64(gebruik.ru_maxrss) * 1024;
}

} // namespace

class TestBankImport : public QObject {
    Q_OBJECT
private slots:
    void reads_statement_files_data();
    void reads_statement_files();
    void refuses_files_data();
    void refuses_files();
    void dates_data();
    void dates();
    void amounts_data();
    void amounts();
    void separator_data();
    void separator();
    void description_cut_data();
    void description_cut();
    void many_empty_records_stay_small();
    void page_imports_and_reports();
    void page_import_error_stores_nothing();
    void page_toggles_processed();
    void page_lists_newest_500_export_writes_all();
    void export_reads_back();
    void export_without_lines();
};

void TestBankImport::reads_statement_files_data() {
    QTest::addColumn<QByteArray>("inhoud");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QList<BankRegel>>("regels");
    QTest::addColumn<int>("overgeslagen");

    QTest::newRow("ING, older export: comma, all quoted, reference from Mededelingen")
        << fixture("ing_oud.csv") << "ING"
        << QList<BankRegel>{{"2024-11-05", "Bakkerij De Korenschoof Factuur F2024-0107", 4281.39},
                            {"2024-11-04", "Energie Direct NV Termijn november, klantnr 5531", -120.34},
                            {"2024-11-02", "Drukkerij Snel", -35}}
        << 1; // 1.250,00 has a thousands separator
    QTest::newRow("ING, newer export: semicolon, quoted, quotes and a line break inside a field")
        << fixture("ing_nieuw.csv") << "ING"
        << QList<BankRegel>{{"2024-11-05", "J. de Vries Omschrijving: F2024-0110 IBAN: NL69INGB0123456789",
                             60.5},
                            {"2024-11-05", "Drukkerij Snel Omschrijving: \"spoed\" levering\r\ntweede regel",
                             -23.17}}
        << 1; // 0,00
    QTest::newRow("ING, newer export unquoted, blank lines")
        << fixture("ing_nieuw_ongequote.csv") << "ING"
        << QList<BankRegel>{{"2024-11-06", "Gemeente Utrecht Aanslag 2024 termijn 3", -89},
                            {"2024-11-07", "Klant & Co F2024-0111", 1210}}
        << 0;
    QTest::newRow("Rabobank, 26 columns in Latin-1")
        << fixture("rabobank_latin1.csv") << "Rabobank"
        << QList<BankRegel>{{"2024-11-05", "Zoë Bakker Factuur F2024-0108", 1000},
                            {"2024-11-06", "Café De Ruïne Lunch team overleg", -200}}
        << 0;
    QTest::newRow("ABN AMRO TAB export without header")
        << fixture("abn_amro.tab") << "ABN AMRO"
        << QList<BankRegel>{{"2024-11-05", "BEA NR:ABC123 05.11.24/12.34 ALBERT HEIJN 1234,PAS001", -39.35},
                            {"2024-11-06",
                             "SEPA Overboeking IBAN: NL02RABO0123456789 Naam: J Jansen Omschrijving: "
                             "F2024-0111",
                             500}}
        << 0;
    QTest::newRow("ING with Bij/Af columns, headers in capitals")
        << fixture("ing_bij_af.csv") << "ING"
        << QList<BankRegel>{{"2024-11-05", "Drukkerij Snel", -12.5},
                            {"2024-11-06", "Klant & Co", 100},
                            {"Jan 31", "Tekst zonder datum", 5}}
        << 2; // 0,00 and nan
    QTest::newRow("Rabobank with Omschrijving, else Naam")
        << fixture("rabobank_eigen.csv") << "Rabobank"
        << QList<BankRegel>{{"2024-11-05", "Huur november", -750}, {"2024-04-03", "Alleen een naam", 15.25}}
        << 0;
    QTest::newRow("ABN AMRO with a header and Transactiebedrag")
        << fixture("abn_amro_kop.csv") << "ABN AMRO"
        << QList<BankRegel>{{"2024-11-05", "Zakelijk pakket", -12}} << 0;
    QTest::newRow("generic: Date, Name, Amount; exponent and inf do not read")
        << fixture("generiek_engels.csv") << "Generiek CSV"
        << QList<BankRegel>{{"2024-11-07", "Ontvangst klant", 250}} << 2;
    QTest::newRow("generic: Debet and Credit, never the balance")
        << fixture("generiek_debet_credit.csv") << "Triodos"
        << QList<BankRegel>{{"2024-11-05", "Betaald", -45}, {"2024-11-06", "Ontvangen", 250}} << 1;
    QTest::newRow("Windows-1252: the euro sign")
        << QByteArray("Datum;Omschrijving;Bedrag\n05-11-2024;Caf\xe9 \x80 5;-5,00\n") << "SNS"
        << QList<BankRegel>{{"2024-11-05", "Café € 5", -5}} << 0;
    QTest::newRow("UTF-8 with a byte-order mark")
        << QByteArray("\xEF\xBB\xBF"
                      "Datum;Omschrijving;Bedrag\n05-11-2024;Zoë;+7,00\n")
        << "Generiek CSV" << QList<BankRegel>{{"2024-11-05", "Zoë", 7}} << 0;
    QTest::newRow("camt.053.001.02: credit, debit with a structured reference")
        << fixture("camt053_november.xml") << CAMT053
        << QList<BankRegel>{{"2024-11-05", "Bakkerij De Korenschoof Factuur F2024-0107", 726},
                            {"2024-11-05", "Energie Direct NV 5001234567890123", -120.34}}
        << 0;
    QTest::newRow("camt.053.001.08: party under Pty, another namespace's element passed over")
        << fixture("camt053_december.xml") << CAMT053
        << QList<BankRegel>{{"2024-12-01", "Kantoorhuis Zuid Huur december", -130}} << 0;
    QTest::newRow("two statements in one ZIP")
        << zip_of(
               {{"nov.xml", fixture("camt053_november.xml")}, {"dec.XML", fixture("camt053_december.xml")}})
        << CAMT053
        << QList<BankRegel>{{"2024-11-05", "Bakkerij De Korenschoof Factuur F2024-0107", 726},
                            {"2024-11-05", "Energie Direct NV 5001234567890123", -120.34},
                            {"2024-12-01", "Kantoorhuis Zuid Huur december", -130}}
        << 0;
    const QList<BankRegel> mt940{{"2024-11-05", "Bakkerij De Korenschoof Factuur F2024-0107 dank u", 726},
                                 {"2024-11-05", "Energie Direct NV 5001234567890123", -120.34},
                                 {"2024-11-05", "Storno incasso foutieve afschrijving", -15}};
    QTest::newRow("MT940 with CRLF: NAME and REMI, a multi-line :86:, a reversed credit")
        << fixture("mt940_rabobank.sta") << MT940 << mt940 << 0;
    QTest::newRow("MT940 with LF") << QByteArray(fixture("mt940_rabobank.sta")).replace("\r\n", "\n") << MT940
                                   << mt940 << 0;
    QTest::newRow("MT940: a SWIFT code ends the remittance")
        << mt940_met("/EREF/NOTPROVIDED/ORDP//NAME/Klant BV/REMI/USTD//Factuur F1/IREF/X1/") << MT940
        << QList<BankRegel>{{"2024-11-05", "Klant BV Factuur F1", 10}} << 0;
    QTest::newRow("MT940: ING's CNTP gives the name, over two lines")
        << mt940_met("/CNTP/NL69INGB0123456789/INGBNL2A/J. de Vries/Amsterdam///REMI/USTD//Factuur F2/EREF/"
                     "\r\nNOTPROVIDED/")
        << MT940 << QList<BankRegel>{{"2024-11-05", "J. de Vries Factuur F2", 10}} << 0;
    QTest::newRow("MT940: the Dutch codes PREF, SUM, CREF, KREF end fields")
        << mt940_met(
               "/PREF/BATCH-7/SUM/3/1/10,00/0,00/NAME/Bakker/REMI/Factuur F3/CREF/CR-1/KREF/K-1/MARF/M1/")
        << MT940 << QList<BankRegel>{{"2024-11-05", "Bakker Factuur F3", 10}} << 0;
    QTest::newRow("MT940: a structured text without a name keeps its remittance")
        << mt940_met("/TRTP/SEPA OVERBOEKING/IBAN/NL02RABO0123456789/BIC/RABONL2U/REMI/F4/CSID/NL00ZZZ/PURP/"
                     "SUPP/ULTD/Moeder BV/")
        << MT940 << QList<BankRegel>{{"2024-11-05", "F4", 10}} << 0;
    QTest::newRow("camt.053: a statement in dollars is passed over, the one in euro beside it reads")
        << met_afschrift_in("USD") << CAMT053
        << QList<BankRegel>{{"2024-11-05", "Bakkerij De Korenschoof Factuur F2024-0107", 726},
                            {"2024-11-05", "Energie Direct NV 5001234567890123", -120.34}}
        << 2;
    QTest::newRow("camt.053: a reversed credit names the payer it came from")
        << QByteArray(fixture("camt053_november.xml"))
               .replace("<Amt Ccy=\"EUR\">726.00</Amt>\n        <CdtDbtInd>CRDT</CdtDbtInd>",
                        "<Amt Ccy=\"EUR\">726.00</Amt>\n        "
                        "<CdtDbtInd>DBIT</CdtDbtInd><RvslInd>true</RvslInd>")
               .replace("2105.66", "653.66")
        << CAMT053
        << QList<BankRegel>{{"2024-11-05", "Bakkerij De Korenschoof Factuur F2024-0107", -726},
                            {"2024-11-05", "Energie Direct NV 5001234567890123", -120.34}}
        << 0;
    QTest::newRow("ING English export")
        << fixture("ing_engels.csv") << "ING"
        << QList<BankRegel>{{"2024-11-05", "Bakkerij De Korenschoof Invoice F2024-0107", 4281.39},
                            {"2024-11-04", "Energie Direct NV Term November", -120.34}}
        << 1; // 1.250,00 has a thousands separator
    QTest::newRow("ING English export, newer form with balance and tag")
        << fixture("ing_engels_nieuw.csv") << "ING"
        << QList<BankRegel>{{"2024-11-05", "J. de Vries Name: J. de Vries Description: F2024-0110", 60.5},
                            {"2024-11-05", "Drukkerij Snel Description: printing", -23.17}}
        << 0;
    QTest::newRow("records of separators only are passed over")
        << QByteArray("Datum;Omschrijving;Bedrag\n;;\n05-11-2024;A;1\n;;;;;\n") << "SNS"
        << QList<BankRegel>{{"2024-11-05", "A", 1}} << 0;
}

void TestBankImport::reads_statement_files() {
    QFETCH(QByteArray, inhoud);
    QFETCH(QString, layout);
    QFETCH(QList<BankRegel>, regels);
    QFETCH(int, overgeslagen);
    const BankInlezing uit = lees(inhoud, layout);
    QCOMPARE(uit.fout, QString());
    QCOMPARE(lijst(uit.regels), lijst(regels));
    QCOMPARE(uit.overgeslagen, overgeslagen);
}

void TestBankImport::refuses_files_data() {
    QTest::addColumn<QByteArray>("inhoud");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("fout"); // the start of the reason

    QTest::newRow("wrong bank chosen") << fixture("ing_oud.csv") << "Rabobank"
                                       << "Geen enkele regel kon worden gelezen als bankafschrift van "
                                          "Rabobank. Controleer of de juiste bank is "
                                          "gekozen.";
    QTest::newRow("header only") << fixture("alleen_kop.csv") << "ING"
                                 << "Het bestand bevat geen bankregels.";
    QTest::newRow("empty file") << QByteArray() << "ING"
                                << "Het bestand bevat geen bankregels.";
    static const char xlsx[] = "PK\x03\x04\x14\x00\x06\x00\x08\x00\x00\x00!\x00[Content_Types].xml";
    QTest::newRow("a spreadsheet") << QByteArray(xlsx, sizeof xlsx - 1) << "ING"
                                   << "Dit is geen leesbaar CSV- of TAB-bestand.";
    QTest::newRow("UTF-16") << QByteArray("\xFF\xFE"
                                          "D\0a\0t\0u\0m\0",
                                          12)
                            << "Generiek CSV"
                            << "Dit is geen leesbaar CSV- of TAB-bestand.";
    QTest::newRow("a record with fewer fields")
        << QByteArray("Datum;Omschrijving;Bedrag\n05-11-2024;A;1\n06-11-2024;B\n") << "SNS"
        << "Regel 3 heeft 2 velden, de kopregel heeft er 3.";
    QTest::newRow("ABN AMRO TAB record with fewer fields")
        << QByteArray(fixture("abn_amro.tab")).append("123456789\tEUR\t20241107\t-5,00\n") << "ABN AMRO"
        << "Regel 3 heeft 4 velden, verwacht werden er 8.";
    QTest::newRow("a quote never closed")
        << QByteArray("Datum,Omschrijving,Bedrag\n05-11-2024,\"open,1\n") << "Generiek CSV"
        << "Het CSV-bestand is onleesbaar";
    QTest::newRow("camt.053 that does not add up")
        << QByteArray(fixture("camt053_november.xml")).replace("2105.66", "2205.66") << CAMT053
        << "Het afschrift van 05-11-2024 sluit niet: beginsaldo plus mutaties is niet het eindsaldo. Het "
           "bestand "
           "is onvolledig.";
    const QByteArray camt = fixture("camt053_november.xml");
    QTest::newRow("camt.053 cut off")
        << camt.left(camt.indexOf("<Ntry>") + 40) << CAMT053 << "Het XML-bestand is beschadigd of onvolledig";
    QTest::newRow("camt.053 without its closing balance")
        << QByteArray(camt).replace("<Cd>CLBD</Cd>", "<Cd>ITBD</Cd>") << CAMT053
        << "Het afschrift van 04-11-2024 heeft geen begin- of eindsaldo";
    QTest::newRow("camt.053 with a DOCTYPE")
        << QByteArray(camt).replace("<Document", "<!DOCTYPE Document [<!ENTITY x \"y\">]><Document")
        << CAMT053 << "Een XML-bestand met een DOCTYPE wordt niet ingelezen.";
    QTest::newRow("another ISO 20022 message")
        << QByteArray(camt).replace("camt.053.001.02", "pain.001.001.03") << CAMT053
        << "Dit is geen CAMT.053-bankafschrift.";
    QTest::newRow("camt.053 in dollars") << QByteArray(camt).replace("Ccy=\"EUR\"", "Ccy=\"USD\"") << CAMT053
                                         << "Het afschrift bevat bedragen in USD";
    QTest::newRow("ZIP with one statement that does not add up")
        << zip_of({{"a.xml", fixture("camt053_december.xml")},
                   {"b.xml", QByteArray(camt).replace("2105.66", "2105.67")}})
        << CAMT053 << "b.xml: Het afschrift van 05-11-2024 sluit niet";
    QByteArray diep = camt;
    QTest::newRow("camt.053 nested 40,000 deep")
        << diep.replace("<Stmt>",
                        "<Stmt>" + QByteArray("<Ext>").repeated(40000) + QByteArray("</Ext>").repeated(40000))
        << CAMT053 << "Het XML-bestand is dieper genest dan 100 niveaus";
    const QByteArray twee =
        zip_of({{"nov.xml", fixture("camt053_november.xml")}, {"dec.xml", fixture("camt053_december.xml")}});
    QTest::newRow("ZIP whose second member is no XML file")
        << zip_of(
               {{"nov.xml", fixture("camt053_november.xml")}, {"dec.txt", fixture("camt053_december.xml")}})
        << CAMT053 << "dec.txt in het ZIP-bestand is geen CAMT.053-afschrift";
    QTest::newRow("ZIP whose central directory names a member otherwise")
        << centraal_gewijzigd(twee, "dec.xml", "dec.xm_") << CAMT053
        << "Het ZIP-bestand is beschadigd of onvolledig.";
    QTest::newRow("ZIP member with damaged data")
        << tweede_lid_beschadigd(twee) << CAMT053 << "dec.xml in het ZIP-bestand is beschadigd";
    QTest::newRow("ZIP member holding more than it states")
        << tweede_lid_grootte(twee, -100) << CAMT053 << "dec.xml in het ZIP-bestand is beschadigd";
    QTest::newRow("ZIP member holding less than it states")
        << tweede_lid_grootte(twee, 100) << CAMT053 << "dec.xml in het ZIP-bestand is beschadigd";
    QTest::newRow("a record of 5,000 fields")
        << QByteArray("Datum;Omschrijving;Bedrag\n05-11-2024;A;1\n") + QByteArray(5000, ';') + "\n"
        << "SNS"
        << "Een regel van het CSV-bestand heeft meer dan 1000 velden";
    QTest::newRow("MT940 that does not add up")
        << QByteArray(fixture("mt940_rabobank.sta"))
               .replace(":62F:C241105EUR2090,66", ":62F:C241105EUR2090,67")
        << MT940 << "Het afschrift van 05-11-2024 sluit niet";
    const QByteArray sta = fixture("mt940_rabobank.sta");
    QTest::newRow("MT940 cut off before the closing balance")
        << sta.left(sta.indexOf(":62F:")) << MT940
        << "Het afschrift van 04-11-2024 heeft geen begin- of eindsaldo";
}

void TestBankImport::refuses_files() {
    QFETCH(QByteArray, inhoud);
    QFETCH(QString, layout);
    QFETCH(QString, fout);
    const BankInlezing uit = lees(inhoud, layout);
    QVERIFY2(uit.fout.startsWith(fout), qPrintable(uit.fout));
    QVERIFY(uit.regels.isEmpty());
}

void TestBankImport::dates_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("opgeslagen");
    QTest::newRow("eight digits") << "20241105"
                                  << "2024-11-05";
    QTest::newRow("day-month-year") << "5-1-2024"
                                    << "2024-01-05";
    QTest::newRow("year-month-day") << "2024-1-5"
                                    << "2024-01-05";
    QTest::newRow("slashes read day first") << "03/04/2024"
                                            << "2024-04-03";
    QTest::newRow("month first when day first cannot be") << "12/31/2024"
                                                          << "2024-12-31";
    QTest::newRow("no such day") << "31-02-2024"
                                 << "31-02-2024";
    QTest::newRow("words") << "Jan 31"
                           << "Jan 31";
}

void TestBankImport::dates() {
    QFETCH(QString, tekst);
    QFETCH(QString, opgeslagen);
    QCOMPARE(bank_datum(tekst), opgeslagen);
}

void TestBankImport::amounts_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("leesbaar");
    QTest::addColumn<double>("bedrag");
    QTest::newRow("decimal comma") << "12,50" << true << 12.5;
    QTest::newRow("plus sign") << "+1000,00" << true << 1000.0;
    QTest::newRow("minus sign") << "-39,35" << true << -39.35;
    QTest::newRow("point") << ".5" << true << 0.5;
    QTest::newRow("thousands separator") << "1.234,56" << false << 0.0;
    QTest::newRow("exponent") << "1e3" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("infinity") << "-inf" << false << 0.0;
    QTest::newRow("too large to be finite") << QString(400, '9') << false << 0.0;
    QTest::newRow("currency sign") << "€ 5" << false << 0.0;
}

void TestBankImport::amounts() {
    QFETCH(QString, tekst);
    QFETCH(bool, leesbaar);
    QFETCH(double, bedrag);
    const std::optional<double> v = lees_bedrag(tekst);
    QCOMPARE(v.has_value(), leesbaar);
    if (v) QCOMPARE(*v, bedrag);
}

void TestBankImport::separator_data() {
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("scheiding");
    QTest::newRow("as many commas as semicolons") << "a;b,c\n1;2,3\n"
                                                  << ",";
    QTest::newRow("more semicolons") << "a;b;c\n1;2,5;3\n"
                                     << ";";
    QTest::newRow("a tab in the first line") << "a\tb;c;d\n"
                                             << "\t";
    QTest::newRow("a tab only further on") << "a;b;c\n1\t2;3;4\n"
                                           << ";";
}

void TestBankImport::separator() {
    QFETCH(QString, tekst);
    QFETCH(QString, scheiding);
    QCOMPARE(QString(bank_scheidingsteken(tekst)), scheiding);
}

void TestBankImport::description_cut_data() {
    const QString emoji = QString::fromUtf8("😀");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("kort");
    QTest::newRow("250 characters") << QString(250, 'x') << QString(200, 'x');
    QTest::newRow("a character outside the BMP as the 200th stays whole")
        << QString(199, 'x') + emoji + "yz" << QString(199, 'x') + emoji;
    QTest::newRow("a character outside the BMP as the 201st is left off")
        << QString(200, 'x') + emoji << QString(200, 'x');
}

void TestBankImport::description_cut() {
    QFETCH(QString, tekst);
    QFETCH(QString, kort);
    QCOMPARE(kort_omschrijving(tekst), kort);
}

// Two million records of separators only (8 MB) once took 1.1 GB; the records are read one at a time.
void TestBankImport::many_empty_records_stay_small() {
    QTemporaryDir dir;
    const QString pad = dir.filePath("leeg.csv");
    {
        QByteArray inhoud = fixture("ing_nieuw.csv").left(fixture("ing_nieuw.csv").indexOf('\n') + 1);
        inhoud += QByteArray(";;;\n").repeated(2'000'000);
        inhoud += "\"20241105\";\"Klant\";\"\";\"\";\"OV\";\"Bij\";\"5,00\";\"\";\"F1\";\"\";\"\"\n";
        write_file(pad, inhoud);
    }
    const qint64 grootte = QFileInfo(pad).size();
    const qint64 voor = piek_geheugen();
    const BankInlezing uit = lees_bankbestand(pad, "ING");
    const qint64 erbij = piek_geheugen() - voor;
#ifndef __SANITIZE_ADDRESS__ // the sanitizer's own bookkeeping takes far more
    QVERIFY2(erbij < 8 * grootte,
             qPrintable(QString("%1 MB for a file of %2 MB").arg(erbij >> 20).arg(grootte >> 20)));
#else
    Q_UNUSED(erbij);
    Q_UNUSED(grootte);
#endif
    QCOMPARE(uit.fout, QString());
    QCOMPARE(lijst(uit.regels), lijst({{"2024-11-05", "Klant F1", 5}}));
    QCOMPARE(uit.overgeslagen, 0);
}

void TestBankImport::page_imports_and_reports() {
    TestEnv env;
    BankimportPage page;
    QSignalSpy figures(&page, &Page::figuresChanged);
    QCOMPARE(page.bank->count(), 8);
    QCOMPARE(page.bank->currentText(), QString("ING"));
    QCOMPARE(page.lbl_status->text(), QString());
    const QString pad = env.path("ing.csv");
    write_file(pad, fixture("ing_oud.csv"));

    env.prompts().answer(pad);
    page._import_csv();
    QCOMPARE(env.prompts().asked().first().kind, prompts::Kind::OpenFile);
    QCOMPARE(env.prompts().asked().first().title, QString("CSV importeren"));
    QCOMPARE(env.prompts().asked().size(), 1); // no box on success
    QCOMPARE(page.lbl_status->text(),
             QString("✓ 3 regels geïmporteerd, 1 overgeslagen (bedrag of datum onleesbaar)."));
    QCOMPARE(figures.count(), 1);
    const QList<QSqlRecord> rows = get_db().rows("SELECT * FROM bankimport ORDER BY id");
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].value("type").toString(), QString("inkomst"));
    QCOMPARE(rows[1].value("type").toString(), QString("uitgave"));
    QCOMPARE(rows[1].value("bedrag").toDouble(), -120.34);
    for (const QSqlRecord& r : rows) {
        QCOMPARE(r.value("verwerkt").toInt(), 0);
        QVERIFY(r.value("rekening").isNull());
        QVERIFY(r.value("gekoppeld_id").isNull());
    }
    // Newest first, the amount without its sign in the sign's colour.
    QCOMPARE(page.table->rowCount(), 3);
    QCOMPARE(page.table->item(0, 0)->text(), QString("05-11-2024"));
    QCOMPARE(page.table->item(0, 2)->text(), QString("€ 4.281,39"));
    QCOMPARE(page.table->item(0, 2)->foreground().color(), QColor("#16a34a"));
    QCOMPARE(page.table->item(1, 2)->text(), QString("€ 120,34"));
    QCOMPARE(page.table->item(1, 2)->foreground().color(), QColor("#dc2626"));
    QCOMPARE(page.table->item(1, 3)->text(), QString("↓ Uitgave"));
    QCOMPARE(page.table->item(0, 3)->text(), QString("↑ Inkomst"));
    QCOMPARE(page.table->item(0, 4)->text(), QString("–"));

    // The same file again is stored again.
    env.prompts().answer(pad);
    page._import_csv();
    QCOMPARE(bankregels_in_db(), 6);
    QCOMPARE(page.lbl_status->text(),
             QString("✓ 3 regels geïmporteerd, 1 overgeslagen (bedrag of datum onleesbaar)."));

    // The standard statement files come in through the same page.
    page.bank->setCurrentText(MT940);
    write_file(env.path("nov.sta"), fixture("mt940_rabobank.sta"));
    env.prompts().answer(env.path("nov.sta"));
    page._import_csv();
    QCOMPARE(page.lbl_status->text(), QString("✓ 3 regels geïmporteerd."));
    QCOMPARE(bankregels_in_db(), 9);

    // A statement in another currency is named in the status line, its lines counted as skipped.
    page.bank->setCurrentText(CAMT053);
    write_file(env.path("twee.xml"), met_afschrift_in("USD"));
    env.prompts().answer(env.path("twee.xml"));
    page._import_csv();
    QCOMPARE(page.lbl_status->text(),
             QString("✓ 2 regels geïmporteerd, 2 overgeslagen in het afschrift van NL91ABNA0417164300 in USD "
                     "(alleen afschriften in euro worden ingelezen)."));
    QCOMPARE(bankregels_in_db(), 11);

    // A cancelled chooser does nothing.
    page._import_csv();
    QCOMPARE(bankregels_in_db(), 11);
}

void TestBankImport::page_import_error_stores_nothing() {
    TestEnv env;
    BankimportPage page;
    write_file(env.path("goed.csv"), fixture("ing_nieuw_ongequote.csv"));
    env.prompts().answer(env.path("goed.csv"));
    page._import_csv();
    const QString status = page.lbl_status->text();
    QCOMPARE(status, QString("✓ 2 regels geïmporteerd."));
    QSignalSpy figures(&page, &Page::figuresChanged);

    struct Geval {
        QByteArray inhoud;
        QString layout;
    };
    const QList<Geval> gevallen{
        {groot_ing_bestand(5000, "\"20241130\",\"Kapot\",\"NL20INGB0001234567\"\r\n"), "ING"},
        {groot_ing_bestand(5000, "\"20241130\",\"Niet gesloten,\"Bij\",\"5,00\"\r\n"), "ING"},
        {fixture("ing_oud.csv"), "ABN AMRO"},
        {QByteArray(
             "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<< /Length 4 >>\nstream\n\x01\x02\x03\x04\nendstream\n"),
         "ING"},
    };
    for (const Geval& g : gevallen) {
        write_file(env.path("fout.csv"), g.inhoud);
        page.bank->setCurrentText(g.layout);
        env.prompts().clear();
        env.prompts().answer(env.path("fout.csv"));
        page._import_csv();
        QCOMPARE(env.prompts().last().kind, prompts::Kind::Critical);
        QCOMPARE(env.prompts().last().title, QString("Importfout"));
        QVERIFY(!env.prompts().last().text.isEmpty());
        QCOMPARE(bankregels_in_db(), 2);
        QCOMPARE(page.lbl_status->text(), status);
    }
    QCOMPARE(figures.count(), 0);

    // A database that refuses the write: nothing of the file, Importfout with the reason.
    get_db().exec(
        "CREATE TRIGGER weiger BEFORE INSERT ON bankimport WHEN NEW.omschrijving LIKE '%F2024-0111%' "
        "BEGIN SELECT RAISE(ABORT, 'geweigerd'); END");
    page.bank->setCurrentText("ING");
    env.prompts().answer(env.path("goed.csv"));
    page._import_csv();
    QCOMPARE(env.prompts().last().title, QString("Importfout"));
    QVERIFY2(env.prompts().last().text.contains("geweigerd"), qPrintable(env.prompts().last().text));
    QCOMPARE(bankregels_in_db(), 2);
    QCOMPARE(page.lbl_status->text(), status);
}

void TestBankImport::page_toggles_processed() {
    TestEnv env;
    voeg_toe("2024-11-05", "Betaling", 50.0, "inkomst", 0);
    BankimportPage page;
    page.resize(1100, 600);
    page.refresh();
    QCOMPARE(page.table->delegate()->buttons_of_row(0), QStringList{"verwerkt"});
    QVERIFY(click_row_button(page.table, 0, "verwerkt"));
    QCOMPARE(get_db().scalar("SELECT verwerkt FROM bankimport").toInt(), 1);
    QCOMPARE(page.table->item(0, 4)->text(), QString("✓"));
    QCOMPARE(page.table->delegate()->buttons_of_row(0), QStringList{"terugzetten"});
    QVERIFY(click_row_button(page.table, 0, "terugzetten"));
    QCOMPARE(get_db().scalar("SELECT verwerkt FROM bankimport").toInt(), 0);
    QCOMPARE(page.table->delegate()->buttons_of_row(0), QStringList{"verwerkt"});
}

void TestBankImport::page_lists_newest_500_export_writes_all() {
    TestEnv env;
    {
        Db db = get_db();
        Transaction tx(db);
        for (int i = 0; i < 510; ++i)
            db.exec("INSERT INTO bankimport (datum, omschrijving, bedrag, type, verwerkt) VALUES (?,?,?,?,0)",
                    {QDate(2024, 1, 1).addDays(i % 300).toString(Qt::ISODate),
                     QStringLiteral("Regel %1").arg(i), 1.0 + i, "inkomst"});
        tx.commit();
    }
    BankimportPage page;
    page.refresh();
    QCOMPARE(page.table->rowCount(), 500);
    // Latest date first; the same date by the latest line first.
    QCOMPARE(page.table->item(0, 0)->text(), QDate(2024, 1, 1).addDays(299).toString("dd-MM-yyyy"));
    QCOMPARE(page.table->item(0, 1)->text(), QString("Regel 299"));
    QCOMPARE(page.table->item(1, 1)->text(), QString("Regel 298"));
    QCOMPARE(page.table->item(499, 0)->text(), QDate(2024, 1, 1).addDays(5).toString("dd-MM-yyyy"));

    env.prompts().answer(env.path("alles.csv"));
    page._export_csv();
    QCOMPARE(env.prompts().last().text, QString("510 regels geëxporteerd naar:\n") + env.path("alles.csv"));
    QCOMPARE(read_csv(QString::fromUtf8(read_file(env.path("alles.csv"))), ';').size(), 511);
}

void TestBankImport::export_reads_back() {
    TestEnv env;
    voeg_toe("2024-11-05", "=HYPERLINK(\"http://x\")", 100.0, "inkomst", 1);
    voeg_toe("2024-11-04", "Huur; november", -12.5, "uitgave", 0);
    voeg_toe("Jan 31", "-korting", 0.1, "inkomst", 0);
    voeg_toe(null_tekst(), null_tekst(), QVariant(QMetaType(QMetaType::Double)), null_tekst(), 0);
    BankimportPage page;
    env.prompts().answer(env.path("export.csv"));
    page._export_csv();
    QCOMPARE(env.prompts().asked().first().kind, prompts::Kind::SaveFile);
    QCOMPARE(env.prompts().asked().first().title, QString("CSV opslaan"));
    QCOMPARE(env.prompts().last().title, QString("Exporteren"));
    const QByteArray bytes = read_file(env.path("export.csv"));
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             QString("Datum;Omschrijving;Bedrag;Type;Verwerkt\r\n"
                     "Jan 31;'-korting;0,1;inkomst;Nee\r\n"
                     "05-11-2024;\"'=HYPERLINK(\"\"http://x\"\")\";100,0;inkomst;Ja\r\n"
                     "04-11-2024;\"Huur; november\";-12,5;uitgave;Nee\r\n"
                     ";;0,0;;Nee\r\n"));
    // A spreadsheet or this program reads the fields back as written.
    const QList<QStringList> records = read_csv(QString::fromUtf8(bytes.mid(3)), ';');
    QCOMPARE(records.at(3), (QStringList{"04-11-2024", "Huur; november", "-12,5", "uitgave", "Nee"}));
    QCOMPARE(records.at(2).at(1), QString("'=HYPERLINK(\"http://x\")"));
    QCOMPARE(export_bedrag(0.1 + 0.2), QString("0,30000000000000004"));
    QCOMPARE(export_bedrag(1e22), QString("10000000000000000000000,0"));
}

void TestBankImport::export_without_lines() {
    TestEnv env;
    BankimportPage page;
    page._export_csv();
    QCOMPARE(env.prompts().asked().size(), 1);
    QCOMPARE(env.prompts().last().kind, prompts::Kind::Information);
    QCOMPARE(env.prompts().last().title, QString("Exporteren"));
    QCOMPARE(env.prompts().last().text, QString("Geen bankregels om te exporteren."));
}

QTEST_MAIN(TestBankImport)
#include "test_bank_import.moc"
