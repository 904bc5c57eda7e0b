#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "core/money.h"

// What a reader found in a supplier's invoice. The rule-based reader fills the figures, the number and
// the date; the AI reader also the supplier and the lines. The AI reader's error form carries only `fout`.
struct FactuurExtractie {
    std::optional<double> subtotaal; // excluding VAT
    std::optional<double> btw;
    std::optional<double> totaal; // including VAT
    bool validated = false;       // subtotal plus VAT agrees with the total
    std::optional<QString> factuurnr;
    std::optional<QString> datum; // as written on the invoice, not converted
    std::optional<QString> leverancier;
    QList<Regel> regels;
    std::optional<QString> fout;

    bool is_fout() const { return fout.has_value(); }
};

// Whether subtotal plus VAT, rounded to cents, lies less than 10 cents from the total. Counted in whole
// cents: in doubles 100 + 21.1 lies 0.0999… from 121, which must not pass as under a dime.
bool bedragen_kloppen(double subtotaal, double btw, double totaal);
