// fuzz_seeds DIR: the starting corpus of every target, one folder each under DIR: the bank statements of
// the test fixtures (and a ZIP of the CAMT.053 ones), and small files of the program's own making for
// the other readers.
#include "core/db.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/zip_archive.h"
#include "documents/factuur_layout.h"
#include "fuzz_support.h"
#include "settings/backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

QString uit;

void schrijf(const QString& target, const QString& naam, const QByteArray& data) {
    QDir(uit).mkpath(target);
    QFile f(QDir(uit).filePath(target + QLatin1Char('/') + naam));
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "kan %s niet schrijven\n", qPrintable(f.fileName()));
        std::exit(1);
    }
}

QByteArray lees(const QString& pad) {
    QFile f(pad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A one-page PDF with the labels and figures of a small invoice, written by hand.
QByteArray factuur_pdf() {
    const QByteArray content =
        "BT /F1 12 Tf 60 780 Td (Leverancier B.V.) Tj 0 -20 Td (info@acme-trade.nl) Tj "
        "0 -40 Td (Factuurnummer: F-2024-7) Tj 0 -20 Td (Factuurdatum: 05-03-2024) Tj "
        "0 -300 Td (Subtotaal) Tj 300 0 Td (100,00) Tj -300 -20 Td (21% btw) Tj "
        "300 0 Td (21,00) Tj -300 -20 Td (Totaal) Tj 300 0 Td (121,00) Tj ET";
    const QList<QByteArray> objects{
        "<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Kids[3 0 R]/Count 1>>",
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Contents 4 0 R/Resources<</Font<</F1 5 0 R>>>>>>",
        "<</Length " + QByteArray::number(content.size()) + ">>stream\n" + content + "\nendstream",
        "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>"};
    QByteArray out = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << out.size();
        out += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype o : offsets)
        out += QByteArray::number(o).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<</Size " + QByteArray::number(objects.size() + 1) + "/Root 1 0 R>>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

const char* UBL =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Invoice xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
    "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
    "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\">"
    "<cbc:ID>L-1</cbc:ID><cbc:IssueDate>2024-05-02</cbc:IssueDate>"
    "<cac:AccountingSupplierParty><cac:Party><cbc:EndpointID schemeID=\"0106\">12345678</cbc:EndpointID>"
    "<cac:PartyName><cbc:Name>Leverancier BV</cbc:Name></cac:PartyName>"
    "<cac:PartyTaxScheme><cbc:CompanyID>NL001234567B01</cbc:CompanyID></cac:PartyTaxScheme>"
    "</cac:Party></cac:AccountingSupplierParty>"
    "<cac:AllowanceCharge><cbc:ChargeIndicator>false</cbc:ChargeIndicator>"
    "<cbc:AllowanceChargeReason>Korting</cbc:AllowanceChargeReason><cbc:Amount "
    "currencyID=\"EUR\">10.00</cbc:Amount>"
    "<cac:TaxCategory><cbc:Percent>21</cbc:Percent></cac:TaxCategory></cac:AllowanceCharge>"
    "<cac:TaxTotal><cbc:TaxAmount currencyID=\"EUR\">20.67</cbc:TaxAmount></cac:TaxTotal>"
    "<cac:LegalMonetaryTotal><cbc:LineExtensionAmount currencyID=\"EUR\">108.33</cbc:LineExtensionAmount>"
    "<cbc:TaxExclusiveAmount currencyID=\"EUR\">98.33</cbc:TaxExclusiveAmount>"
    "<cbc:AllowanceTotalAmount currencyID=\"EUR\">10.00</cbc:AllowanceTotalAmount>"
    "<cbc:TaxInclusiveAmount currencyID=\"EUR\">119.00</cbc:TaxInclusiveAmount>"
    "<cbc:PayableAmount currencyID=\"EUR\">119.00</cbc:PayableAmount></cac:LegalMonetaryTotal>"
    "<cac:InvoiceLine><cbc:ID>1</cbc:ID><cbc:InvoicedQuantity>0.333</cbc:InvoicedQuantity>"
    "<cbc:LineExtensionAmount currencyID=\"EUR\">39.96</cbc:LineExtensionAmount>"
    "<cac:Item><cbc:Name>Uren</cbc:Name><cac:ClassifiedTaxCategory><cbc:Percent>21</cbc:Percent>"
    "</cac:ClassifiedTaxCategory></cac:Item><cac:Price><cbc:PriceAmount "
    "currencyID=\"EUR\">120.00</cbc:PriceAmount>"
    "</cac:Price></cac:InvoiceLine>"
    "<cac:InvoiceLine><cbc:ID>2</cbc:ID><cbc:InvoicedQuantity>2</cbc:InvoicedQuantity>"
    "<cbc:LineExtensionAmount currencyID=\"EUR\">68.37</cbc:LineExtensionAmount>"
    "<cac:Item><cbc:Name>Boek</cbc:Name><cac:ClassifiedTaxCategory><cbc:Percent>9</cbc:Percent>"
    "</cac:ClassifiedTaxCategory></cac:Item><cac:Price><cbc:PriceAmount "
    "currencyID=\"EUR\">34.185</cbc:PriceAmount>"
    "</cac:Price></cac:InvoiceLine></Invoice>\n";

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: fuzz_seeds MAP\n");
        return 2;
    }
    uit = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath(); // before the working directory moves
    fuzz::start();
    const QDir fixtures(QStringLiteral(VELMORA_FIXTURES "/bank"));
    QList<ZipEntry> camt;
    for (const QFileInfo& f : fixtures.entryInfoList(QDir::Files, QDir::Name)) {
        const QByteArray data = lees(f.absoluteFilePath());
        const QString ext = f.suffix().toLower();
        if (ext == QLatin1String("csv") || ext == QLatin1String("tab"))
            for (char layout = 0; layout < 6; ++layout) // each file under every CSV layout
                schrijf(QStringLiteral("fuzz_bank_csv"),
                        QStringLiteral("%1-%2").arg(int(layout)).arg(f.fileName()),
                        QByteArray(1, layout) + data);
        else if (ext == QLatin1String("sta"))
            schrijf(QStringLiteral("fuzz_mt940"), f.fileName(), data);
        else if (ext == QLatin1String("xml")) {
            schrijf(QStringLiteral("fuzz_camt053"), f.fileName(), data);
            camt << ZipEntry{f.fileName(), data};
        }
    }
    QString reden;
    const QString zip = QDir(uit).filePath(QStringLiteral("camt.zip"));
    if (!write_zip(zip, camt, &reden)) {
        std::fprintf(stderr, "%s\n", qPrintable(reden));
        return 1;
    }
    schrijf(QStringLiteral("fuzz_camt053"), QStringLiteral("afschriften.zip"), lees(zip));
    QFile::remove(zip);
    schrijf(QStringLiteral("fuzz_mt940"), QStringLiteral("klein.sta"),
            ":20:STARTUMS\r\n:25:NL20INGB0001234567\r\n:28C:1\r\n:60F:C240101EUR1000,00\r\n"
            ":61:2401020102D12,50NTRFNONREF\r\n:86:/EREF/F2024-1/CNTP/NL69INGB0123456789/INGBNL2A/Jansen///"
            "REMI/Factuur F2024-1/IREF/X1\r\n:62F:C240102EUR987,50\r\n-\r\n");
    schrijf(QStringLiteral("fuzz_ubl"), QStringLiteral("factuur.xml"), UBL);
    schrijf(QStringLiteral("fuzz_pdf"), QStringLiteral("factuur.pdf"), factuur_pdf());

    // The program's own settings, layout and backup, from a fresh administration.
    init_db();
    save_settings(DEFAULT_SETTINGS());
    save_layout(DEFAULT_BLOCKS());
    schrijf(QStringLiteral("fuzz_settings"), QStringLiteral("velmora_settings.json"), lees(settings_file()));
    schrijf(QStringLiteral("fuzz_layout"), QStringLiteral("factuur_layout.json"),
            lees(QString::fromLatin1(LAYOUT_FILE)));
    const QString backup = QDir(uit).filePath(QStringLiteral("backup.zip"));
    const auto [ok, tekst] = maak_backup(backup, QString());
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(tekst));
        return 1;
    }
    schrijf(QStringLiteral("fuzz_restore"), QStringLiteral("backup.zip"), lees(backup));
    QFile::remove(backup);
    return 0;
}
