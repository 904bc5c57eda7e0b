#include "documents/ubl_export.h"

#include "core/btw_regeling.h"
#include "core/dates.h"
#include "core/document_totalen.h"
#include "core/money.h"
#include "core/platform.h"
#include "core/settings.h"
#include "documents/factuur_document.h"
#include "documents/ubl_syntax.h"

#include <QRegularExpression>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <algorithm>

namespace {

using namespace ubl;

QString bedrag_tekst(qint64 c) {
    return fmt_decimaal(double(c) / 100.0, 2);
}

// A quantity or price with as many decimals as it needs, at least `minimum`.
QString getal_tekst(double waarde, int minimum) {
    QString s = fmt_decimaal(waarde, 6);
    while (s.endsWith(QLatin1Char('0')) && s.size() - s.indexOf(QLatin1Char('.')) - 1 > minimum)
        s.chop(1);
    if (s.endsWith(QLatin1Char('.'))) s.chop(1);
    return s;
}

// The country of a VAT number's prefix; a number without a foreign prefix is Dutch.
QString land_van(const QString& btwnr) {
    const QString prefix = btwnr.trimmed().left(2).toUpper();
    static const QRegularExpression letters(QStringLiteral("^[A-Z]{2}$"));
    if (!letters.match(prefix).hasMatch()) return QStringLiteral("NL");
    return prefix == QLatin1String("EL") ? QStringLiteral("GR") : prefix; // Greece's VAT prefix
}

int betaaltermijn_dagen(const Settings& s) {
    const QString t = s.value(QStringLiteral("betaaltermijn"), QStringLiteral("30 dagen"));
    if (t == QLatin1String("Direct")) return 0;
    bool ok = false;
    const int dagen = t.section(QLatin1Char(' '), 0, 0).toInt(&ok);
    return ok && dagen >= 0 ? dagen : 30;
}

bool leeg(const QString& s) {
    return s.trimmed().isEmpty();
}

struct UblRegel {
    QString naam;
    double aantal;
    double prijs; // never negative: a negative price goes out as a negative quantity
    qint64 bedrag;
    QString categorie;
    double tarief;
};

struct UblBtw {
    QString categorie;
    double tarief;
    qint64 grondslag = 0;
    qint64 btw = 0;
};

// The tax category of a line under the document's treatment: domestic lines are standard rated (S) or
// zero rated (Z); reverse charge AE; within the EU goods K and services AE; export G; services outside
// the EU out of scope (O); the small-business scheme exempt (E).
QString categorie_van(const QString& regeling, const Regel& r) {
    if (regeling == btw::VERLEGD) return QStringLiteral("AE");
    if (regeling == btw::EU) return r.soort == btw::GOED ? QStringLiteral("K") : QStringLiteral("AE");
    if (regeling == btw::EXPORT) return QStringLiteral("G");
    if (regeling == btw::BUITEN_EU_DIENST) return QStringLiteral("O");
    if (regeling == btw::KOR) return QStringLiteral("E");
    return btw_rate(r.btw_tarief) == 0 ? QStringLiteral("Z") : QStringLiteral("S");
}

// Where a category charges nothing, its exemption reason: the VATEX code where one exists, and a text.
std::pair<QString, QString> vrijstelling(const QString& categorie) {
    if (categorie == QLatin1String("AE"))
        return {QStringLiteral("VATEX-EU-AE"), QStringLiteral("Reverse charge")};
    if (categorie == QLatin1String("K"))
        return {QStringLiteral("VATEX-EU-IC"), QStringLiteral("Intra-community supply")};
    if (categorie == QLatin1String("G"))
        return {QStringLiteral("VATEX-EU-G"), QStringLiteral("Export outside the EU")};
    if (categorie == QLatin1String("O"))
        return {QStringLiteral("VATEX-EU-O"), QStringLiteral("Not subject to VAT")};
    if (categorie == QLatin1String("E"))
        return {QString(), QStringLiteral("Vrijgesteld van btw op grond van de kleineondernemersregeling")};
    return {};
}

// The buyer's country: as stored, else from the VAT number's prefix.
QString klant_land(const Klant& k);

// Each line's amount in cents. A rate's lines must add up to its taxable amount, which is their
// net summed and then rounded; where their own rounded nets come to a cent more or less, the
// lines nearest the other cent move to it, each by one cent at most.
QList<qint64> regel_centen(const QList<Regel>& regels, const DocumentTotalen& totalen) {
    QList<qint64> uit;
    for (const Regel& r : regels)
        uit << centen(r.aantal * r.prijs);
    for (const TariefTotaal& t : totalen.tarieven) {
        QList<qsizetype> lijnen;
        qint64 verschil = centen(t.netto);
        for (qsizetype i = 0; i < regels.size(); ++i)
            if (BTW_TARIEVEN().at(btw_index(regels[i].btw_tarief)).first == t.code) {
                lijnen << i;
                verschil -= uit[i];
            }
        if (verschil == 0 || lijnen.isEmpty()) continue;
        // How far above its own cent a line's exact amount lies; the largest go up first.
        const auto boven = [&](qsizetype i) {
            return regels[i].aantal * regels[i].prijs * 100 - double(uit[i]);
        };
        std::stable_sort(lijnen.begin(), lijnen.end(), [&](qsizetype a, qsizetype b) {
            return verschil > 0 ? boven(a) > boven(b) : boven(a) < boven(b);
        });
        const qint64 stap = verschil > 0 ? 1 : -1;
        for (qsizetype k = 0; verschil != 0; ++k, verschil -= stap)
            uit[lijnen[k % lijnen.size()]] += stap;
    }
    return uit;
}

class UblSchrijver {
public:
    UblSchrijver(QXmlStreamWriter& x) : x_(x) {}

    void cbc(const QString& naam, const QString& tekst) {
        if (leeg(tekst)) return; // empty elements are not allowed
        x_.writeTextElement(NS_CBC, naam, tekst.trimmed());
    }
    void cbc(const QString& naam, const QString& tekst, const QString& attr, const QString& waarde) {
        if (leeg(tekst)) return;
        x_.writeStartElement(NS_CBC, naam);
        x_.writeAttribute(attr, waarde);
        x_.writeCharacters(tekst.trimmed());
        x_.writeEndElement();
    }
    void bedrag(const QString& naam, qint64 c) {
        cbc(naam, bedrag_tekst(c), QStringLiteral("currencyID"), QStringLiteral("EUR"));
    }
    void open(const QString& naam) { x_.writeStartElement(NS_CAC, naam); }
    void sluit() { x_.writeEndElement(); }

    void partij(const QString& naam, const QString& adres, const QString& postcode, const QString& stad,
                const QString& land, const QString& btwnr, const QString& kvk, const QString& telefoon,
                const QString& email) {
        open(QStringLiteral("Party"));
        cbc(QStringLiteral("EndpointID"), kvk, QStringLiteral("schemeID"), QStringLiteral("0106"));
        open(QStringLiteral("PartyName"));
        cbc(QStringLiteral("Name"), naam);
        sluit();
        open(QStringLiteral("PostalAddress"));
        cbc(QStringLiteral("StreetName"), adres);
        cbc(QStringLiteral("CityName"), stad);
        cbc(QStringLiteral("PostalZone"), postcode);
        open(QStringLiteral("Country"));
        cbc(QStringLiteral("IdentificationCode"), land);
        sluit();
        sluit();
        if (!leeg(btwnr)) {
            open(QStringLiteral("PartyTaxScheme"));
            cbc(QStringLiteral("CompanyID"),
                btwnr.trimmed().remove(QLatin1Char(' ')).remove(QLatin1Char('.')));
            btw_schema();
            sluit();
        }
        open(QStringLiteral("PartyLegalEntity"));
        cbc(QStringLiteral("RegistrationName"), naam);
        cbc(QStringLiteral("CompanyID"), kvk, QStringLiteral("schemeID"), QStringLiteral("0106"));
        sluit();
        if (!leeg(telefoon) || !leeg(email)) {
            open(QStringLiteral("Contact"));
            cbc(QStringLiteral("Telephone"), telefoon);
            cbc(QStringLiteral("ElectronicMail"), email);
            sluit();
        }
        sluit();
    }

    // A category with its rate; out of scope (O) has none. The exemption reason only in the totals'
    // subtotals, never on a line.
    void categorie(const QString& element, const QString& code, double tarief, bool met_reden = false) {
        open(element);
        cbc(QStringLiteral("ID"), code);
        if (code != QLatin1String("O")) cbc(QStringLiteral("Percent"), getal_tekst(tarief * 100, 0));
        if (met_reden) {
            const auto [reden_code, reden] = vrijstelling(code);
            cbc(QStringLiteral("TaxExemptionReasonCode"), reden_code);
            cbc(QStringLiteral("TaxExemptionReason"), reden);
        }
        btw_schema();
        sluit();
    }

private:
    void btw_schema() {
        open(QStringLiteral("TaxScheme"));
        cbc(QStringLiteral("ID"), QStringLiteral("VAT"));
        sluit();
    }
    QXmlStreamWriter& x_;
};

} // namespace

QStringList ubl_ontbrekend(const FactuurDocument& f, const Settings& s) {
    QStringList m;
    if (leeg(s["bedrijf_kvk"])) m << QStringLiteral("Vul het KvK-nummer van uw bedrijf in bij Instellingen.");
    if (leeg(s["bedrijf_adres"]) || leeg(s["bedrijf_postcode"]) || leeg(s["bedrijf_stad"]))
        m << QStringLiteral("Vul het adres (straat, postcode en plaats) van uw bedrijf in bij Instellingen.");
    if (leeg(s["bedrijf_btwnr"]))
        m << QStringLiteral("Vul het BTW-nummer van uw bedrijf in bij Instellingen.");
    if (leeg(s["bedrijf_iban"])) m << QStringLiteral("Vul het IBAN van uw bedrijf in bij Instellingen.");
    if (!f.klant) {
        m << QStringLiteral("Kies een bestaande klant voor de factuur.");
        return m;
    }
    const Klant& k = *f.klant;
    if (leeg(k.adres) || leeg(k.postcode) || leeg(k.stad))
        m << QStringLiteral("Vul het adres (straat, postcode en plaats) van klant %1 in bij Klanten.")
                 .arg(k.naam);
    // A consumer, Dutch or foreign, has no KvK number to give.
    if (k.zakelijk && klant_land(k) == QLatin1String("NL") && leeg(k.kvk))
        m << QStringLiteral("Vul het KvK-nummer van klant %1 in bij Klanten.").arg(k.naam);
    // Reverse charge and intra-community supplies name the buyer's VAT number.
    if ((f.btw_regeling == btw::VERLEGD || f.btw_regeling == btw::EU) && leeg(k.btwnr))
        m << QStringLiteral("Vul het BTW-nummer van klant %1 in bij Klanten.").arg(k.naam);
    return m;
}

namespace {
// A foreign VAT number outweighs the Netherlands, which customers got by default.
QString klant_land(const Klant& k) {
    const QString land = btw::land_code(k.land);
    const QString prefix = land_van(k.btwnr);
    return land.isEmpty() || (land == QLatin1String("NL") && btw::is_eu_land(prefix)) ? prefix : land;
}
} // namespace

std::pair<bool, QString> write_factuur_ubl(const FactuurDocument& f, const Settings& s, const QByteArray& pdf,
                                           const std::optional<UblVerwijzing>& verwijzing,
                                           const QString& filepath) {
    const QStringList ontbrekend = ubl_ontbrekend(f, s);
    if (!ontbrekend.isEmpty())
        return {false, QStringLiteral("De e-factuur kan niet worden gemaakt:\n• ") +
                           ontbrekend.join(QStringLiteral("\n• "))};
    const QDate datum = parse_iso_datum(f.datum);
    if (!datum.isValid()) return {false, QStringLiteral("De factuur heeft geen geldige datum.")};
    const bool credit = f.type == QLatin1String("creditnota");
    const Klant& k = *f.klant;

    // The document's own totals, as its PDF prints them: per rate the net in cents and its VAT.
    const QString regeling = btw::verkoop_regeling(f.btw_regeling);
    const bool btw_vrij = !btw::btw_in_rekening(regeling);
    const DocumentTotalen totalen = document_totalen(f.regels, regeling);
    const QList<qint64> bedragen = regel_centen(f.regels, totalen);
    QList<UblBtw> btw;
    if (!btw_vrij)
        for (const TariefTotaal& t : totalen.tarieven)
            btw << UblBtw{t.tarief == 0 ? QStringLiteral("Z") : QStringLiteral("S"), t.tarief,
                          centen(t.netto), centen(t.btw)};
    QList<UblRegel> regels;
    for (qsizetype i = 0; i < f.regels.size(); ++i) {
        const Regel& r = f.regels[i];
        const QString cat = categorie_van(regeling, r);
        // Without VAT charged a line's category has no rate of its own: 0 (none for O).
        const double tarief = btw_vrij ? 0.0 : btw_rate(r.btw_tarief);
        regels << UblRegel{leeg(r.omschrijving) ? QStringLiteral("-") : r.omschrijving,
                           r.prijs < 0 ? -r.aantal : r.aantal,
                           std::abs(r.prijs),
                           bedragen[i],
                           cat,
                           tarief};
        if (!btw_vrij) continue;
        // One subtotal per category: the sum of its lines' amounts, no VAT.
        auto it = std::find_if(btw.begin(), btw.end(), [&](const UblBtw& b) { return b.categorie == cat; });
        if (it == btw.end()) it = btw.insert(btw.end(), UblBtw{cat, 0.0, 0, 0});
        it->grondslag += bedragen[i];
    }
    const bool buiten_scope = regeling == btw::BUITEN_EU_DIENST; // no VAT numbers at all under O
    qint64 netto = 0, btw_totaal = 0;
    for (const UblBtw& b : btw) {
        netto += b.grondslag;
        btw_totaal += b.btw;
    }

    QByteArray xml;
    QXmlStreamWriter x(&xml);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeNamespace(NS_CAC, QStringLiteral("cac"));
    x.writeNamespace(NS_CBC, QStringLiteral("cbc"));
    x.writeDefaultNamespace(credit ? NS_CREDITNOTE : NS_INVOICE);
    x.writeStartElement(credit ? NS_CREDITNOTE : NS_INVOICE,
                        credit ? QStringLiteral("CreditNote") : QStringLiteral("Invoice"));
    UblSchrijver w(x);
    w.cbc(QStringLiteral("CustomizationID"),
          QStringLiteral("urn:cen.eu:en16931:2017#compliant#urn:fdc:nen.nl:nlcius:v1.0"));
    w.cbc(QStringLiteral("ProfileID"), QStringLiteral("urn:fdc:peppol.eu:2017:poacc:billing:01:1.0"));
    w.cbc(QStringLiteral("ID"), f.nummer);
    w.cbc(QStringLiteral("IssueDate"), iso_datum(datum));
    const QString vervaldatum = iso_datum(datum.addDays(betaaltermijn_dagen(s)));
    if (!credit) w.cbc(QStringLiteral("DueDate"), vervaldatum);
    w.cbc(credit ? QStringLiteral("CreditNoteTypeCode") : QStringLiteral("InvoiceTypeCode"),
          credit ? QStringLiteral("381") : QStringLiteral("380"));
    w.cbc(QStringLiteral("DocumentCurrencyCode"), QStringLiteral("EUR"));
    // Invoices carry no customer reference of their own, so the buyer finds it by our number.
    w.cbc(QStringLiteral("BuyerReference"), f.nummer);
    const QDate lever_van = parse_iso_datum(f.leverdatum.isEmpty() ? f.datum : f.leverdatum);
    const QDate lever_tot = parse_iso_datum(f.leverdatum_tot);
    if (lever_van.isValid() && lever_tot.isValid() && lever_tot != lever_van) {
        w.open(QStringLiteral("InvoicePeriod"));
        w.cbc(QStringLiteral("StartDate"), iso_datum(lever_van));
        w.cbc(QStringLiteral("EndDate"), iso_datum(lever_tot));
        w.sluit();
    }
    if (credit && verwijzing) {
        w.open(QStringLiteral("BillingReference"));
        w.open(QStringLiteral("InvoiceDocumentReference"));
        w.cbc(QStringLiteral("ID"), verwijzing->nummer);
        if (parse_iso_datum(verwijzing->datum).isValid())
            w.cbc(QStringLiteral("IssueDate"), verwijzing->datum);
        w.sluit();
        w.sluit();
    }
    if (!pdf.isEmpty()) {
        w.open(QStringLiteral("AdditionalDocumentReference"));
        w.cbc(QStringLiteral("ID"), f.nummer);
        w.open(QStringLiteral("Attachment"));
        x.writeStartElement(NS_CBC, QStringLiteral("EmbeddedDocumentBinaryObject"));
        x.writeAttribute(QStringLiteral("mimeCode"), QStringLiteral("application/pdf"));
        x.writeAttribute(QStringLiteral("filename"),
                         platform::safe_file_name(f.nummer) + QStringLiteral(".pdf"));
        x.writeCharacters(QString::fromLatin1(pdf.toBase64()));
        x.writeEndElement();
        w.sluit();
        w.sluit();
    }
    w.open(QStringLiteral("AccountingSupplierParty"));
    w.partij(s["bedrijf_naam"], s["bedrijf_adres"], s["bedrijf_postcode"], s["bedrijf_stad"],
             QStringLiteral("NL"), buiten_scope ? QString() : s["bedrijf_btwnr"], s["bedrijf_kvk"],
             s["bedrijf_telefoon"], s["bedrijf_email"]);
    w.sluit();
    w.open(QStringLiteral("AccountingCustomerParty"));
    const QString land = klant_land(k);
    // A foreign customer's KvK number means nothing under scheme 0106, and a consumer has none.
    w.partij(k.naam, k.adres, k.postcode, k.stad, land, buiten_scope ? QString() : k.btwnr,
             land == QLatin1String("NL") && k.zakelijk ? k.kvk : QString(), k.telefoon, k.email);
    w.sluit();
    // The delivery: its date where known (always for an intra-community supply) and, for goods going to
    // another EU country, where they go.
    const bool icl = std::any_of(regels.cbegin(), regels.cend(),
                                 [](const UblRegel& r) { return r.categorie == QLatin1String("K"); });
    if (icl || !f.leverdatum.isEmpty()) {
        w.open(QStringLiteral("Delivery"));
        if (lever_van.isValid()) w.cbc(QStringLiteral("ActualDeliveryDate"), iso_datum(lever_van));
        if (icl) {
            w.open(QStringLiteral("DeliveryLocation"));
            w.open(QStringLiteral("Address"));
            w.cbc(QStringLiteral("StreetName"), k.adres);
            w.cbc(QStringLiteral("CityName"), k.stad);
            w.cbc(QStringLiteral("PostalZone"), k.postcode);
            w.open(QStringLiteral("Country"));
            w.cbc(QStringLiteral("IdentificationCode"), land);
            w.sluit();
            w.sluit();
            w.sluit();
        }
        w.sluit();
    }
    w.open(QStringLiteral("PaymentMeans"));
    w.cbc(QStringLiteral("PaymentMeansCode"), QStringLiteral("58")); // SEPA credit transfer
    if (credit) w.cbc(QStringLiteral("PaymentDueDate"), vervaldatum);
    w.cbc(QStringLiteral("PaymentID"), f.nummer);
    w.open(QStringLiteral("PayeeFinancialAccount"));
    w.cbc(QStringLiteral("ID"), s["bedrijf_iban"].remove(QLatin1Char(' ')).toUpper());
    w.cbc(QStringLiteral("Name"), s["bedrijf_naam"]);
    w.sluit();
    w.sluit();
    w.open(QStringLiteral("TaxTotal"));
    w.bedrag(QStringLiteral("TaxAmount"), btw_totaal);
    for (const UblBtw& b : btw) {
        w.open(QStringLiteral("TaxSubtotal"));
        w.bedrag(QStringLiteral("TaxableAmount"), b.grondslag);
        w.bedrag(QStringLiteral("TaxAmount"), b.btw);
        w.categorie(QStringLiteral("TaxCategory"), b.categorie, b.tarief, true);
        w.sluit();
    }
    w.sluit();
    w.open(QStringLiteral("LegalMonetaryTotal"));
    w.bedrag(QStringLiteral("LineExtensionAmount"), netto);
    w.bedrag(QStringLiteral("TaxExclusiveAmount"), netto);
    w.bedrag(QStringLiteral("TaxInclusiveAmount"), netto + btw_totaal);
    w.bedrag(QStringLiteral("PayableAmount"), netto + btw_totaal);
    w.sluit();
    for (int i = 0; i < regels.size(); ++i) {
        const UblRegel& r = regels[i];
        w.open(credit ? QStringLiteral("CreditNoteLine") : QStringLiteral("InvoiceLine"));
        w.cbc(QStringLiteral("ID"), QString::number(i + 1));
        w.cbc(credit ? QStringLiteral("CreditedQuantity") : QStringLiteral("InvoicedQuantity"),
              getal_tekst(r.aantal, 0), QStringLiteral("unitCode"), QStringLiteral("C62"));
        w.bedrag(QStringLiteral("LineExtensionAmount"), r.bedrag);
        w.open(QStringLiteral("Item"));
        w.cbc(QStringLiteral("Name"), r.naam);
        w.categorie(QStringLiteral("ClassifiedTaxCategory"), r.categorie, r.tarief);
        w.sluit();
        w.open(QStringLiteral("Price"));
        w.cbc(QStringLiteral("PriceAmount"), getal_tekst(r.prijs, 2), QStringLiteral("currencyID"),
              QStringLiteral("EUR"));
        w.sluit();
        w.sluit();
    }
    x.writeEndElement();
    x.writeEndDocument();

    QSaveFile file(filepath);
    if (!file.open(QIODevice::WriteOnly) || file.write(xml) != xml.size() || !file.commit())
        return {false, QStringLiteral("Bestand kon niet worden geschreven: %1").arg(file.errorString())};
    return {true, filepath};
}
