#pragma once
#include <QList>
#include <QString>
#include <utility>

// Dutch euro notation: "€ 1.234,56", "€ -0,00"; exact decimal rounding of the binary value, ties to even.
QString fmt_eur(double amount);
// The same number without the euro sign ("1.234,56"), for cells that carry their own sign.
QString fmt_amount(double amount);

// VAT codes and their rates, in the order the choice lists offer them.
const QList<std::pair<QString, double>>& BTW_TARIEVEN();
QStringList btw_codes();
// The rate of a code; any code not in the table counts as 21%.
double btw_rate(const QString& code);

struct Regel {
    Regel() = default;
    // Lines are written as {omschrijving, aantal, prijs, btw_tarief} throughout; the kind is optional.
    Regel(QString omschrijving_, double aantal_ = 1, double prijs_ = 0,
          QString btw_tarief_ = QStringLiteral("21%"), QString soort_ = {})
        : omschrijving(std::move(omschrijving_)), aantal(aantal_), prijs(prijs_),
          btw_tarief(std::move(btw_tarief_)), soort(std::move(soort_)) {}

    QString omschrijving;
    double aantal = 1;
    double prijs = 0;
    QString btw_tarief = QStringLiteral("21%");
    QString soort; // "goed" or "dienst"; empty counts as a service
};

struct Totalen {
    double netto = 0;
    double btw = 0;
    double bruto = 0;
    bool operator==(const Totalen&) const = default;
};

// The exact binary value rounded to two decimals, ties to even, as fmt_eur shows it; the nearest
// double to that number of cents (zero without a sign).
double rond_centen(double bedrag);

// A number that is not money ("1.50" hours, "12.5" km, "3.12%"): exact decimal rounding of the binary
// value to `decimalen` places, ties to even, a full stop and an ASCII minus; a value that rounds to
// zero has no sign. Qt's QString::number rounds halves away from zero (3.125 gives 3.13).
QString fmt_decimaal(double waarde, int decimalen);
