#include "purchases/ubl_import.h"

#include "core/btw_regeling.h"
#include "purchases/ubl_regeling.h"

#include "core/paths.h"
#include "core/platform.h"
#include "documents/ubl_syntax.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>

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
    std::optional<double> bedrag;        // LineExtensionAmount
    qint64 kortingen = 0, toeslagen = 0; // the line's own allowances and charges, in cents
    QString naam;
    QString categorie; // the line's tax category
};

// An allowance or charge, on the whole document or on a line.
struct LeesToeslag {
    bool toeslag = false;
    double bedrag = 0, procent = 21;
    QString reden;
};

struct Bedragen {
    std::optional<double> regels, kortingen, toeslagen, netto, btw, incl, vooruit, afronding, te_betalen;
};

QString verschil(const QString& wat, double bestand, qint64 regels) {
    return QStringLiteral("%1: in het bestand %2, volgens de regels %3")
        .arg(wat, fmt_eur(bestand), fmt_eur(double(regels) / 100.0));
}

constexpr double MAX_GETAL = 1e10;

double cent_bedrag(qint64 c) {
    return double(c) / 100.0;
}

// The element path below the root as one text, kept as a stack: an element adds its name, its end tag
// takes it off again, so nothing is rebuilt per element.
class Pad {
public:
    void push(const QString& naam) {
        lengtes_ << tekst_.size();
        if (!tekst_.isEmpty()) tekst_ += QLatin1Char('/');
        tekst_ += naam;
    }
    void pop() {
        if (!lengtes_.isEmpty()) tekst_.truncate(lengtes_.takeLast());
    }
    int diepte() const { return int(lengtes_.size()); }
    const QString& tekst() const { return tekst_; }

private:
    QString tekst_;
    QList<qsizetype> lengtes_;
};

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
    QList<LeesToeslag> toeslagen; // on the whole document
    std::optional<LeesToeslag> regel_toeslag;
    Pad pad; // local names below the root, UBL namespaces only
    bool root_gezien = false, btw_gelezen = false, te_groot = false;
    QString koper_land = QStringLiteral("NL"); // we are the buyer, unless the file says otherwise
    const QString geen_ubl = QStringLiteral("Het bestand is geen UBL-factuur of -creditnota.");
    static const QString SUP = QStringLiteral("AccountingSupplierParty/Party/");
    static const QString TOTAAL = QStringLiteral("LegalMonetaryTotal/");
    while (!x.atEnd()) {
        const auto token = x.readNext();
        if (token == QXmlStreamReader::DTD)
            return {std::nullopt,
                    QStringLiteral("Het bestand bevat een DOCTYPE-declaratie; zo'n bestand wordt "
                                   "niet gelezen.")};
        if (token == QXmlStreamReader::EndElement) {
            const QString& p = pad.tekst();
            if (regel_toeslag && (p == QLatin1String("InvoiceLine/AllowanceCharge") ||
                                  p == QLatin1String("CreditNoteLine/AllowanceCharge"))) {
                if (!regels.isEmpty()) {
                    const qint64 c = centen(regel_toeslag->bedrag);
                    (regel_toeslag->toeslag ? regels.last().toeslagen : regels.last().kortingen) += c;
                }
                regel_toeslag.reset();
            }
            pad.pop();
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
        if (pad.diepte() >= UBL_MAX_DIEPTE)
            return {std::nullopt,
                    QStringLiteral("Het bestand is dieper genest dan %1 niveaus; zo'n e-factuur "
                                   "wordt niet gelezen.")
                        .arg(UBL_MAX_DIEPTE)};
        pad.push(naam);
        const QString& p = pad.tekst();
        if (ns == NS_CAC) {
            if (p == QLatin1String("InvoiceLine") || p == QLatin1String("CreditNoteLine"))
                regels << LeesRegel{};
            else if (p == QLatin1String("AllowanceCharge"))
                toeslagen << LeesToeslag{};
            else if (p == QLatin1String("InvoiceLine/AllowanceCharge") ||
                     p == QLatin1String("CreditNoteLine/AllowanceCharge"))
                regel_toeslag.emplace();
            continue;
        }
        const QXmlStreamAttributes attrs = x.attributes();
        const QString tekst = x.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        if (x.hasError()) break;
        // Amounts and quantities are read through this; one out of all proportion refuses the file, so the
        // sums in cents below cannot overflow.
        const auto getal = [&tekst, &te_groot] {
            const double v = tekst.toDouble();
            if (std::abs(v) < MAX_GETAL) return v;
            te_groot = true;
            return 0.0;
        };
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
        else if (p == SUP + QLatin1String("PostalAddress/Country/IdentificationCode"))
            l.land = tekst;
        else if (p == QLatin1String("AccountingCustomerParty/Party/PostalAddress/Country/IdentificationCode"))
            koper_land = tekst;
        else if (p == QLatin1String("TaxTotal/TaxSubtotal/TaxCategory/ID"))
            u.categorieen << tekst;
        else if (p == SUP + QLatin1String("Contact/ElectronicMail"))
            l.email = tekst;
        else if (p == SUP + QLatin1String("Contact/Telephone"))
            l.telefoon = tekst;
        else if (p == QLatin1String("PaymentMeans/PayeeFinancialAccount/ID") && l.iban.isEmpty())
            l.iban = tekst;
        else if (p == QLatin1String("TaxTotal/TaxAmount") && !btw_gelezen) {
            b.btw = getal(); // a second total in another currency is not ours
            btw_gelezen = true;
        } else if (p.startsWith(TOTAAL)) {
            const QStringView r = QStringView(p).mid(TOTAAL.size());
            if (r == QLatin1String("LineExtensionAmount"))
                b.regels = getal();
            else if (r == QLatin1String("AllowanceTotalAmount"))
                b.kortingen = getal();
            else if (r == QLatin1String("ChargeTotalAmount"))
                b.toeslagen = getal();
            else if (r == QLatin1String("TaxExclusiveAmount"))
                b.netto = getal();
            else if (r == QLatin1String("TaxInclusiveAmount"))
                b.incl = getal();
            else if (r == QLatin1String("PrepaidAmount"))
                b.vooruit = getal();
            else if (r == QLatin1String("PayableRoundingAmount"))
                b.afronding = getal();
            else if (r == QLatin1String("PayableAmount"))
                b.te_betalen = getal();
        } else if (p.startsWith(QLatin1String("AllowanceCharge/")) && !toeslagen.isEmpty()) {
            LeesToeslag& t = toeslagen.last();
            if (p == QLatin1String("AllowanceCharge/ChargeIndicator"))
                t.toeslag = tekst == QLatin1String("true");
            else if (p == QLatin1String("AllowanceCharge/Amount"))
                t.bedrag = getal();
            else if (p == QLatin1String("AllowanceCharge/AllowanceChargeReason"))
                t.reden = tekst;
            else if (p == QLatin1String("AllowanceCharge/TaxCategory/Percent"))
                t.procent = getal();
        } else if (p ==
                       QLatin1String("AdditionalDocumentReference/Attachment/EmbeddedDocumentBinaryObject") &&
                   u.pdf.isEmpty() &&
                   attrs.value(QLatin1String("mimeCode")) == QLatin1String("application/pdf")) {
            const auto pdf =
                QByteArray::fromBase64Encoding(tekst.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (!pdf || tekst.isEmpty())
                return {std::nullopt, QStringLiteral("De PDF in het bestand is beschadigd en kan niet worden "
                                                     "gelezen.")};
            u.pdf = *pdf;
            u.pdf_naam = QFileInfo(attrs.value(QLatin1String("filename")).toString()).fileName();
        } else if (!regels.isEmpty() && (p.startsWith(QLatin1String("InvoiceLine/")) ||
                                         p.startsWith(QLatin1String("CreditNoteLine/")))) {
            const QStringView r = QStringView(p).mid(p.indexOf(QLatin1Char('/')) + 1);
            LeesRegel& g = regels.last();
            if (r == QLatin1String("InvoicedQuantity") || r == QLatin1String("CreditedQuantity"))
                g.aantal = getal();
            else if (r == QLatin1String("LineExtensionAmount"))
                g.bedrag = getal();
            else if (r == QLatin1String("Item/Name"))
                g.naam = tekst;
            else if (r == QLatin1String("Item/ClassifiedTaxCategory/Percent"))
                g.procent = getal();
            else if (r == QLatin1String("Item/ClassifiedTaxCategory/ID"))
                g.categorie = tekst;
            else if (r == QLatin1String("Price/PriceAmount"))
                g.prijs = getal();
            else if (r == QLatin1String("Price/BaseQuantity") && tekst.toDouble() != 0)
                g.basis = getal();
            else if (regel_toeslag && r == QLatin1String("AllowanceCharge/ChargeIndicator"))
                regel_toeslag->toeslag = tekst == QLatin1String("true");
            else if (regel_toeslag && r == QLatin1String("AllowanceCharge/Amount"))
                regel_toeslag->bedrag = getal();
        }
        pad.pop(); // readElementText consumed the end tag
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
    if (te_groot)
        return {std::nullopt, QStringLiteral("Het bestand noemt een bedrag of aantal van 10 miljard of meer; "
                                             "zo'n e-factuur wordt niet gelezen.")};

    // Out of scope (O) has no rate at all: none, not the 21% a line without one is read at.
    for (LeesRegel& g : regels)
        if (g.categorie.trimmed().toUpper() == QLatin1String("O")) g.procent = 0;
    // The lines in cents and the VAT per rate, as the file's totals must be made.
    const double teken = u.creditnota ? -1 : 1;
    qint64 som_regels = 0, som_kortingen = 0, som_toeslagen = 0;
    std::map<double, qint64> per_tarief; // net per VAT percentage
    for (qsizetype i = 0; i < regels.size(); ++i) {
        const LeesRegel& g = regels[i];
        const double prijs = g.prijs / g.basis;
        u.regels << Regel{g.naam, g.aantal, teken * prijs, tarief_code(g.procent)};
        const qint64 berekend = centen(g.aantal * prijs) - g.kortingen + g.toeslagen;
        const qint64 c = g.bedrag ? centen(*g.bedrag) : berekend;
        if (c != berekend)
            u.afwijkingen << QStringLiteral("Regel %1 (%2): in het bestand %3, aantal × prijs %4")
                                 .arg(i + 1)
                                 .arg(g.naam, fmt_eur(cent_bedrag(c)), fmt_eur(cent_bedrag(berekend)));
        u.posten << UblPost{g.naam, g.aantal, prijs, c, g.procent, false};
        som_regels += c;
        per_tarief[g.procent] += c;
    }
    for (const LeesToeslag& t : toeslagen) {
        const qint64 c = centen(t.bedrag);
        (t.toeslag ? som_toeslagen : som_kortingen) += c;
        const QString reden =
            t.reden.isEmpty() ? (t.toeslag ? QStringLiteral("Toeslag") : QStringLiteral("Korting")) : t.reden;
        const qint64 met_teken = t.toeslag ? c : -c;
        u.posten << UblPost{reden, 1, cent_bedrag(met_teken), met_teken, t.procent, true};
        per_tarief[t.procent] += met_teken;
    }
    qint64 btw = 0;
    for (const auto& [procent, grondslag] : per_tarief) {
        // The table's own rate where it has one, so that the figures match those the program makes.
        const QString code = tarief_code(procent);
        const double rate = btw_codes().contains(code) ? btw_rate(code) : procent / 100.0;
        btw += centen(cent_bedrag(grondslag) * rate);
    }
    const qint64 netto = som_regels - som_kortingen + som_toeslagen;
    const qint64 incl = netto + btw;
    const qint64 te_betalen =
        incl - (b.vooruit ? centen(*b.vooruit) : 0) + (b.afronding ? centen(*b.afronding) : 0);
    const auto vergelijk = [&u](const QString& wat, const std::optional<double>& bestand, qint64 regels) {
        if (bestand && centen(*bestand) != regels) u.afwijkingen << verschil(wat, *bestand, regels);
    };
    vergelijk(QStringLiteral("Som van de regels"), b.regels, som_regels);
    vergelijk(QStringLiteral("Kortingen"), b.kortingen, som_kortingen);
    vergelijk(QStringLiteral("Toeslagen"), b.toeslagen, som_toeslagen);
    vergelijk(QStringLiteral("Totaal excl. BTW"), b.netto, netto);
    vergelijk(QStringLiteral("BTW"), b.btw, btw);
    vergelijk(QStringLiteral("Totaal incl. BTW"), b.incl, incl);
    vergelijk(QStringLiteral("Te betalen"), b.te_betalen, te_betalen);
    for (const LeesRegel& g : regels)
        if (!g.categorie.isEmpty()) u.categorieen << g.categorie;
    const Leverancier& l = u.leverancier;
    u.regeling = inkoop_regeling_uit_ubl(
        u.categorieen, l.land.isEmpty() ? btw::land_uit_btwnummer(l.btwnr) : l.land, koper_land);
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

namespace {

// What one line of the editor holds: a quantity up to 9,999 and a price up to 999,999, both with two
// decimals at most and neither negative.
constexpr double MAX_AANTAL = 9999;
constexpr double MAX_PRIJS = 999999;

bool twee_decimalen(double v, double max) {
    return v >= 0 && v <= max && std::abs(v * 100 - std::nearbyint(v * 100)) < 1e-6;
}

// A quantity as the editor's notes show it: a decimal comma and no trailing zeros ("0,333").
QString toon_aantal(double v) {
    QString s = fmt_decimaal(v, 6);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    }
    return s.replace(QLatin1Char('.'), QLatin1Char(','));
}

// A unit price: as an amount, or with its extra decimals when it has them.
QString toon_prijs(double v) {
    if (std::abs(v * 100 - std::nearbyint(v * 100)) < 1e-6) return fmt_eur(v);
    return QStringLiteral("€ ") + toon_aantal(v);
}

QString toon_post(const UblPost& p) {
    const QString bedrag = fmt_eur(cent_bedrag(p.bedrag));
    if (p.document) return QStringLiteral("%1: %2").arg(p.omschrijving, bedrag);
    return QStringLiteral("%1: %2 × %3 = %4")
        .arg(p.omschrijving, toon_aantal(p.aantal), toon_prijs(p.prijs), bedrag);
}

} // namespace

UblBoeking ubl_boeking(const UblInkoopfactuur& u) {
    UblBoeking out;
    const bool verschoven = !btw::btw_in_rekening(u.regeling);
    const auto weiger = [&out](const QString& tekst) {
        out = UblBoeking{};
        out.fout = tekst + QStringLiteral(" Er is niets overgenomen.");
        return out;
    };
    // The posts per VAT code, in the order the codes first appear.
    QStringList codes;
    QHash<QString, QList<const UblPost*>> per_code;
    for (const UblPost& p : u.posten) {
        const QString code = verschoven && p.procent == 0 ? QStringLiteral("21%") : tarief_code(p.procent);
        if (!btw_codes().contains(code))
            return weiger(QStringLiteral("De e-factuur rekent bij \"%1\" met een btw-tarief van %2, dat het "
                                         "programma niet kent.")
                              .arg(p.omschrijving, code));
        if (!per_code.contains(code)) codes << code;
        per_code[code] << &p;
    }
    const auto te_groot = [&](const QString& wat) {
        return weiger(QStringLiteral("\"%1\" is groter dan %2, het hoogste bedrag van een regel.")
                          .arg(wat, fmt_eur(MAX_PRIJS)));
    };
    for (const QString& code : codes) {
        const QList<const UblPost*>& posten = per_code[code];
        const bool korting =
            std::any_of(posten.begin(), posten.end(), [](const UblPost* p) { return p->bedrag < 0; });
        if (!korting) {
            for (const UblPost* p : posten) {
                // A line the editor holds as it is; any other as 1 x its amount, the quantity in its text.
                if (!p->document && twee_decimalen(p->aantal, MAX_AANTAL) &&
                    twee_decimalen(p->prijs, MAX_PRIJS) && centen(p->aantal * p->prijs) == p->bedrag) {
                    out.regels << Regel{p->omschrijving, p->aantal, p->prijs, code};
                    continue;
                }
                const QString tekst =
                    p->document ? p->omschrijving
                                : QStringLiteral("%1 × %2 %3")
                                      .arg(toon_aantal(p->aantal), toon_prijs(p->prijs), p->omschrijving)
                                      .trimmed();
                if (cent_bedrag(p->bedrag) > MAX_PRIJS) return te_groot(tekst);
                out.regels << Regel{tekst, 1, cent_bedrag(p->bedrag), code};
            }
            continue;
        }
        // A discount cannot stand on a line of its own: the rate's lines go as one line of their net.
        qint64 netto = 0;
        for (const UblPost* p : posten)
            netto += p->bedrag;
        const QString tekst = QStringLiteral("Regels btw %1 na korting (zie notities)").arg(code);
        if (netto < 0)
            return weiger(QStringLiteral("De kortingen bij btw %1 zijn groter dan de regels (samen %2); zo'n "
                                         "factuur kan niet als inkoop worden geboekt.")
                              .arg(code, fmt_eur(cent_bedrag(netto))));
        if (cent_bedrag(netto) > MAX_PRIJS) return te_groot(tekst);
        out.regels << Regel{tekst, 1, cent_bedrag(netto), code};
        out.notities
            << QStringLiteral("Samengenomen in \"%1\" (%2):").arg(tekst, fmt_eur(cent_bedrag(netto)));
        for (const UblPost* p : posten)
            out.notities << QStringLiteral("• ") + toon_post(*p);
    }
    return out;
}
