#pragma once
#include <QString>
#include <optional>

// The opening bank balance as typed in the settings. With a comma the text is Dutch ("1.250,50": full
// stops only as thousands separators in groups of three); without one a full stop is the decimal point
// ("1250.50"). Surrounding blanks are ignored and blank text is 0. Anything else (letters, "nan", "inf",
// exponents, "1,250.50") is no amount: nullopt.
std::optional<double> parse_beginsaldo(const QString& text);
