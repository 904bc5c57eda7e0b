#pragma once
#include <QDate>
#include <QList>
#include <QString>

class Settings;

// How VAT applies to a document. Sales documents: "binnenland" (Dutch VAT on each line's rate),
// "verlegd" (domestic reverse charge), "eu" (a business in another EU country: goods as an
// intra-community supply, services reverse charged), "export" (goods leaving the EU), "buiten_eu_dienst"
// (a service to a business outside the EU, outside the scope of Dutch VAT) and "kor" (the seller uses the
// small-business scheme). Purchases and expenses: "binnenland", "verlegd" (reverse charged to us), "eu"
// (from a supplier in another EU country) and "buiten_eu" (services from outside the EU, or imported goods
// under the import deferral). A line keeps its rate under every treatment: the rate says what VAT the
// reverse-charged party owes, or what would apply at home.
namespace btw {
inline const QString BINNENLAND = QStringLiteral("binnenland");
inline const QString VERLEGD = QStringLiteral("verlegd");
inline const QString EU = QStringLiteral("eu");
inline const QString EXPORT = QStringLiteral("export");
inline const QString BUITEN_EU_DIENST = QStringLiteral("buiten_eu_dienst");
inline const QString KOR = QStringLiteral("kor");
inline const QString BUITEN_EU = QStringLiteral("buiten_eu");

// A line's kind, from its product or chosen by hand.
inline const QString DIENST = QStringLiteral("dienst");
inline const QString GOED = QStringLiteral("goed");

struct Keuze {
    QString code;
    QString label; // Dutch, for the choice lists
};
const QList<Keuze>& verkoop_regelingen();
const QList<Keuze>& inkoop_regelingen();
// The label of a code, or the code itself when it is none of them.
QString regeling_label(const QString& code);
// A stored treatment read back: a known code for its side of the books, anything else "binnenland".
QString verkoop_regeling(const QString& stored);
QString inkoop_regeling(const QString& stored);

// Whether the invoice itself charges VAT: only a domestic supply (or purchase) does; reverse-charged,
// intra-EU, export, out-of-scope and small-business-scheme documents carry none.
bool btw_in_rekening(const QString& regeling);

// The country of a VAT number: its two-letter prefix, Greece's "EL" as GR; NL when it has none.
QString land_uit_btwnummer(const QString& btwnr);
// The EU member states by ISO 3166-1 alpha-2 code.
bool is_eu_land(const QString& land);
// The ISO code of a stored or typed country: upper case, blanks removed; empty stays empty.
QString land_code(const QString& text);

// The small-business scheme (KOR) from the settings kor_vanaf / kor_tot (ISO dates, the end may be
// empty): whether it applies on a date.
bool kor_actief(const Settings& settings, const QDate& datum);

// What the editor proposes for a customer: the KOR while it applies; a customer in the Netherlands, or
// a consumer within the EU, gets Dutch VAT; a business elsewhere in the EU with a VAT number the intra-EU
// treatment; outside the EU goods are exported, and services to a business are out of scope.
QString stel_regeling_voor(const QString& land, bool zakelijk, const QString& btwnr, bool kor,
                           bool met_goederen);
} // namespace btw
