#include "core/money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {
// "%.2f" grouped the Dutch way; to_chars with a precision rounds exactly as printf does, without the
// cost of printf, which showed in every list of thousands of amounts.
qsizetype dutch_amount(double amount, char* out) {
    char buf[400]; // the widest finite double in fixed notation with two decimals fits
    const auto res = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed, 2);
    const char* p = buf;
    qsizetype n = 0;
    if (*p == '-') out[n++] = *p++;
    const char* dot = res.ptr - 3;
    const qsizetype whole = dot - p;
    for (qsizetype i = 0; i < whole; ++i) {
        if (i > 0 && (whole - i) % 3 == 0) out[n++] = '.';
        out[n++] = p[i];
    }
    out[n++] = ',';
    out[n++] = dot[1];
    out[n++] = dot[2];
    return n;
}

QString nonfinite_amount(double amount) {
    // As the printf form always read: "inf,inf", "-nan,nan" and the like.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", amount);
    QString text = QString::fromLatin1(buf);
    const bool negative = text.startsWith('-');
    if (negative) text.remove(0, 1);
    return (negative ? QStringLiteral("-") : QString()) + text + ',' + text;
}
} // namespace

QString fmt_amount(double amount) {
    if (!std::isfinite(amount)) return nonfinite_amount(amount);
    if (amount == 0) amount = 0.0; // as fmt_eur: zero has no sign
    char out[600];
    return QString::fromLatin1(out, dutch_amount(amount, out));
}

QString fmt_eur(double amount) {
    if (!std::isfinite(amount)) return QStringLiteral("€ ") + nonfinite_amount(amount);
    if (amount == 0) amount = 0.0; // zero is "€ 0,00", also when it came out of a subtraction as -0.0
    char out[600];
    const qsizetype n = dutch_amount(amount, out);
    QString text(n + 2, Qt::Uninitialized);
    QChar* d = text.data();
    d[0] = QChar(0x20AC);
    d[1] = QLatin1Char(' ');
    for (qsizetype i = 0; i < n; ++i)
        d[i + 2] = QLatin1Char(out[i]);
    return text;
}

const QList<std::pair<QString, double>>& BTW_TARIEVEN() {
    static const QList<std::pair<QString, double>> table{{"21%", 0.21}, {"9%", 0.09}, {"0%", 0.0}};
    return table;
}

QStringList btw_codes() {
    QStringList codes;
    for (const auto& [code, rate] : BTW_TARIEVEN())
        codes << code;
    return codes;
}

double btw_rate(const QString& code) {
    for (const auto& [c, rate] : BTW_TARIEVEN())
        if (c == code) return rate;
    return 0.21;
}

double rond_centen(double bedrag) {
    if (!std::isfinite(bedrag)) return bedrag;
    if (std::abs(bedrag) < 1e13) {
        // The product is rounded, but fma gives the exact distance to the nearest whole cent: when it
        // is clearly less than half a cent, that cent is the answer without a trip through text.
        const double n = std::nearbyint(bedrag * 100);
        const double rest = std::fma(bedrag, 100.0, -n);
        if (rest < 0.5 && rest > -0.5) return n == 0 ? 0.0 : n / 100;
    }
    char buf[400]; // the widest finite double in fixed notation with two decimals fits
    const auto end = std::to_chars(buf, buf + sizeof buf, bedrag, std::chars_format::fixed, 2).ptr;
    double r = 0;
    std::from_chars(buf, end, r);
    return r == 0 ? 0.0 : r;
}

QString fmt_decimaal(double waarde, int decimalen) {
    if (!std::isfinite(waarde)) return QString::number(waarde);
    decimalen = std::clamp(decimalen, 0, 17);
    char buf[400]; // the widest finite double in fixed notation with 17 decimals fits
    const auto res = std::to_chars(buf, buf + sizeof buf, waarde, std::chars_format::fixed, decimalen);
    const char* begin = buf;
    if (*begin == '-' && std::none_of(buf, res.ptr, [](char c) { return c >= '1' && c <= '9'; })) ++begin;
    return QString::fromLatin1(begin, res.ptr - begin);
}
