#pragma once
#include <QList>
#include <QString>

// An open invoice offered for a bank line.
struct Kandidaat {
    int id = 0;
    QString nummer;
    QString type;     // "verkoop", "inkoop", ...
    QString naam;     // customer, else supplier, else the free-text supplier, else "–"
    double bruto = 0; // gross total
};

// An unprocessed bank line as the automatic run sees it.
struct OpenBankregel {
    int id = 0;
    QString omschrijving;
    double bedrag = 0;
};

struct Koppeling {
    int bankregel_id = 0;
    int factuur_id = 0;
    bool operator==(const Koppeling&) const = default;
};

// | |bank amount| − gross total |: the sign of the bank line does not count.
double verschil_bedrag(double bank_bedrag, double bruto);
// The same in whole cents, rounded as fmt_eur shows it.
qint64 verschil_centen(double bank_bedrag, double bruto);

// How a difference is marked: a match, close, or far off.
enum class Verschil { Gelijk, Dichtbij, Ver };
Verschil verschil_soort(qint64 centen); // below 2 cents; below € 5; the rest

// Whether `tekst` (upper case) names the invoice number as a whole token: no letter or digit
// directly before or after it. An empty number names nothing.
bool noemt_nummer(const QString& tekst, const QString& nummer);

// The automatic run: money in pays an open sales invoice, money out an open purchase invoice.
// First every bank line (in order) whose description names an open invoice's number takes that
// invoice; then each line left takes the first invoice left whose gross total is within a cent. An
// invoice taken leaves the candidates at once. The links come in the order of the lines.
QList<Koppeling> auto_koppelingen(const QList<OpenBankregel>& regels, const QList<Kandidaat>& kandidaten);
