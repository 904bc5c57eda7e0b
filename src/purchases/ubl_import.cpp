#include "purchases/ubl_import.h"

#include "core/paths.h"
#include "core/platform.h"
#include "documents/ubl_syntax.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>

#include <cmath>

namespace {

using namespace ubl;

QString nummer_sleutel(const QString& s) {
    QString n = s.toUpper();
    n.remove(QLatin1Char(' '));
    n.remove(QLatin1Char('.'));
    n.remove(QLatin1Char('-'));
    return n;
}

QString tarief_code(double procent) {
    for (const auto& [code, rate] : BTW_TARIEVEN())
        if (std::abs(rate * 100 - procent) < 1e-9) return code;
    QString s = fmt_decimaal(procent, 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s + QLatin1Char('%');
}

struct LeesRegel {
    double aantal = 1, prijs = 0, basis = 1, procent = 21;
    QString naam;
};

struct Bedragen {
    std::optional<double> netto, btw, incl, te_betalen;
};

QString verschil(const QString& wat, double bestand, qint64 regels) {
    return QStringLiteral("%1: in het bestand %2, volgens de regels %3")
        .arg(wat, fmt_eur(bestand), fmt_eur(double(regels) / 100.0));
}

} // namespace

UblLeesResultaat lees_ubl_bestand(const QString& pad) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("Het bestand kan niet worden geopend: %1").arg(f.errorString())};
    if (f.size() > UBL_MAX_BYTES)
        return {std::nullopt, QStringLiteral("Het bestand is te groot voor een e-factuur (meer dan 20 MB).")};
    return lees_ubl(f.read(UBL_MAX_BYTES + 1));
}

UblLeesResultaat lees_ubl(const QByteArray& xml) {
    if (xml.size() > UBL_MAX_BYTES)
        return {std::nullopt, QStringLiteral("Het bestand is te groot voor een e-factuur (meer dan 20 MB).")};
    QXmlStreamReader x(xml);
    UblInkoopfactuur u;
    Bedragen b;
    QList<LeesRegel> regels;
    QStringList pad; // local names below the root, UBL namespaces only
    bool root_gezien = false, btw_gelezen = false;
    const QString geen_ubl = QStringLiteral("Het bestand is geen UBL-factuur of -creditnota.");
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::DTD)
            return {std::nullopt,
                    QStringLiteral("Het bestand bevat een DOCTYPE-declaratie; zo'n bestand wordt "
                                   "niet gelezen.")};
        if (token == QXmlStreamReader::EndElement) {
            if (!pad.isEmpty()) pad.removeLast();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const QString ns = x.namespaceUri().toString();
        const QString naam = x.name().toString();
        if (!root_gezien) {
            root_gezien = true;
            if (ns == NS_INVOICE && naam == QLatin1String("Invoice")) continue;
            if (ns == NS_CREDITNOTE && naam == QLatin1String("CreditNote")) {
                u.creditnota = true;
                continue;
            }
            return {std::nullopt, geen_ubl};
        }
        if (ns != NS_CAC && ns != NS_CBC) { // extensions and signatures
            x.skipCurrentElement();
            continue;
        }
        pad << naam;
        const QString p = pad.join(QLatin1Char('/'));
        if (ns == NS_CAC) {
            if (p == QLatin1String("InvoiceLine") || p == QLatin1String("CreditNoteLine"))
                regels << LeesRegel{};
            continue;
        }
        const QXmlStreamAttributes attrs = x.attributes();
        const QString tekst = x.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        pad.removeLast(); // readElementText consumed the end tag
        if (x.hasError()) break;
        const double getal = tekst.toDouble();
        static const QString SUP = QStringLiteral("AccountingSupplierParty/Party/");
        Leverancier& l = u.leverancier;
        if (p == QLatin1String("ID"))
            u.nummer = tekst;
        else if (p == QLatin1String("IssueDate"))
            u.datum = tekst;
        else if (p == SUP + QLatin1String("PartyName/Name"))
            l.naam = tekst;
        else if (p == SUP + QLatin1String("PartyLegalEntity/RegistrationName") && l.naam.isEmpty())
            l.naam = tekst;
        else if (p == SUP + QLatin1String("PartyLegalEntity/CompanyID") ||
                 (p == SUP + QLatin1String("EndpointID") && l.kvk.isEmpty())) {
            if (attrs.value(QLatin1String("schemeID")) == QLatin1String("0106")) l.kvk = tekst;
        } else if (p == SUP + QLatin1String("PartyTaxScheme/CompanyID") && l.btwnr.isEmpty())
            l.btwnr = tekst;
        else if (p == SUP + QLatin1String("PostalAddress/StreetName"))
            l.adres = tekst;
        else if (p == SUP + QLatin1String("PostalAddress/CityName"))
            l.stad = tekst;
        else if (p == SUP + QLatin1String("PostalAddress/PostalZone"))
            l.postcode = tekst;
        else if (p == SUP + QLatin1String("Contact/ElectronicMail"))
            l.email = tekst;
        else if (p == SUP + QLatin1String("Contact/Telephone"))
            l.telefoon = tekst;
        else if (p == QLatin1String("PaymentMeans/PayeeFinancialAccount/ID") && l.iban.isEmpty())
            l.iban = tekst;
        else if (p == QLatin1String("TaxTotal/TaxAmount") && !btw_gelezen) {
            b.btw = getal; // a second total in another currency is not ours
            btw_gelezen = true;
        } else if (p == QLatin1String("LegalMonetaryTotal/TaxExclusiveAmount"))
            b.netto = getal;
        else if (p == QLatin1String("LegalMonetaryTotal/TaxInclusiveAmount"))
            b.incl = getal;
        else if (p == QLatin1String("LegalMonetaryTotal/PayableAmount"))
            b.te_betalen = getal;
        else if (p == QLatin1String("AdditionalDocumentReference/Attachment/EmbeddedDocumentBinaryObject") &&
                 u.pdf.isEmpty() &&
                 attrs.value(QLatin1String("mimeCode")) == QLatin1String("application/pdf")) {
            const auto pdf =
                QByteArray::fromBase64Encoding(tekst.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!pdf || tekst.isEmpty())
                return {std::nullopt, QStringLiteral("De PDF in het bestand is beschadigd en kan niet worden "
                                                     "gelezen.")};
            u.pdf = *pdf;
            u.pdf_naam = QFileInfo(attrs.value(QLatin1String("filename")).toString()).fileName();
        } else if (!regels.isEmpty() && (pad.value(0) == QLatin1String("InvoiceLine") ||
                                         pad.value(0) == QLatin1String("CreditNoteLine"))) {
            const QString r = p.section(QLatin1Char('/'), 1);
            LeesRegel& g = regels.last();
            if (r == QLatin1String("InvoicedQuantity") || r == QLatin1String("CreditedQuantity"))
                g.aantal = getal;
            else if (r == QLatin1String("Item/Name"))
                g.naam = tekst;
            else if (r == QLatin1String("Item/ClassifiedTaxCategory/Percent"))
                g.procent = getal;
            else if (r == QLatin1String("Price/PriceAmount"))
                g.prijs = getal;
            else if (r == QLatin1String("Price/BaseQuantity") && getal != 0)
                g.basis = getal;
        }
    }
    if (x.hasError()) {
        if (!root_gezien || x.error() == QXmlStreamReader::NotWellFormedError ||
            x.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return {std::nullopt,
                    QStringLiteral("Het bestand is geen geldige XML (%1).").arg(x.errorString())};
        return {std::nullopt, x.errorString()};
    }
    if (!root_gezien)
        return {std::nullopt, QStringLiteral("Het bestand is geen geldige XML (leeg bestand).")};

    // The lines in cents and the VAT per rate, as the file's totals must be made.
    const double teken = u.creditnota ? -1 : 1;
    qint64 netto = 0, btw = 0;
    QList<std::pair<double, qint64>> per_tarief;
    for (const LeesRegel& g : regels) {
        const double prijs = g.prijs / g.basis;
        u.regels << Regel{g.naam, g.aantal, teken * prijs, tarief_code(g.procent)};
        const qint64 c = centen(g.aantal * prijs);
        netto += c;
        auto it = std::find_if(per_tarief.begin(), per_tarief.end(),
                               [&g](const auto& t) { return t.first == g.procent; });
        if (it == per_tarief.end())
            per_tarief << std::pair{g.procent, c};
        else
            it->second += c;
    }
    for (const auto& [procent, grondslag] : per_tarief) {
        // The table's own rate where it has one, so that the figures match those the program makes.
        const QString code = tarief_code(procent);
        const double rate = btw_codes().contains(code) ? btw_rate(code) : procent / 100.0;
        btw += centen(double(grondslag) / 100.0 * rate);
    }
    if (b.netto && centen(*b.netto) != netto)
        u.afwijkingen << verschil(QStringLiteral("Totaal excl. BTW"), *b.netto, netto);
    if (b.btw && centen(*b.btw) != btw) u.afwijkingen << verschil(QStringLiteral("BTW"), *b.btw, btw);
    if (b.incl && centen(*b.incl) != netto + btw)
        u.afwijkingen << verschil(QStringLiteral("Totaal incl. BTW"), *b.incl, netto + btw);
    return {u, {}};
}

std::optional<qsizetype> zoek_leverancier(const QList<Leverancier>& lijst, const Leverancier& gezocht) {
    const auto zoek = [&lijst](auto sleutel, const QString& waarde) -> std::optional<qsizetype> {
        if (waarde.isEmpty()) return std::nullopt;
        for (qsizetype i = 0; i < lijst.size(); ++i)
            if (sleutel(lijst[i]) == waarde) return i;
        return std::nullopt;
    };
    if (auto i =
            zoek([](const Leverancier& l) { return nummer_sleutel(l.btwnr); }, nummer_sleutel(gezocht.btwnr)))
        return i;
    if (auto i =
            zoek([](const Leverancier& l) { return nummer_sleutel(l.kvk); }, nummer_sleutel(gezocht.kvk)))
        return i;
    return zoek([](const Leverancier& l) { return l.naam.trimmed().toLower(); },
                gezocht.naam.trimmed().toLower());
}

QString bewaar_ubl_pdf(const UblInkoopfactuur& u) {
    if (u.pdf.isEmpty()) return {};
    // Only a run's copy: saving the booking takes it into the attachment store.
    const QDir map(platform::run_temp_dir());
    QString basis = QFileInfo(u.pdf_naam).completeBaseName();
    if (basis.isEmpty()) basis = u.nummer.isEmpty() ? QStringLiteral("e-factuur") : u.nummer;
    basis = platform::safe_file_name(basis);
    QString pad = map.filePath(basis + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(pad); ++n)
        pad = map.filePath(QStringLiteral("%1 (%2).pdf").arg(basis).arg(n));
    QSaveFile f(pad);
    if (!f.open(QIODevice::WriteOnly) || f.write(u.pdf) != u.pdf.size() || !f.commit()) return {};
    return pad;
}
