#include "core/money.h"

#include "core/db.h"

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

Totalen bereken_regel(const Regel& r) {
    return bereken_regels({r});
}

Totalen bereken_regels(const QList<Regel>& regels) {
    Totalen t;
    for (const Regel& r : regels) {
        t.netto += r.aantal * r.prijs;
        t.btw += r.aantal * r.prijs * btw_rate(r.btw_tarief);
    }
    t.bruto = t.netto + t.btw;
    return t;
}

namespace {
// The rate of a line's code as an SQL expression built from BTW_TARIEVEN, so many lines can be read
// without turning every code into text first; unknown codes count as 21% as everywhere.
QString rate_sql() {
    static const QString sql = [] {
        QString s = QStringLiteral("CASE btw_tarief");
        for (const auto& [code, rate] : BTW_TARIEVEN())
            s += QStringLiteral(" WHEN '%1' THEN %2").arg(code).arg(rate, 0, 'g', 17);
        return s + QStringLiteral(" ELSE %1 END").arg(btw_rate(QString()), 0, 'g', 17);
    }();
    return sql;
}

QString lines_sql(const QString& where) {
    return QStringLiteral("SELECT factuur_id, aantal, prijs, %1 FROM factuur_regels %2 ORDER BY id")
        .arg(rate_sql(), where);
}

// The same for the lines of the invoices that a condition on facturen f selects: one walk over the lines,
// each invoice looked up by its key (CROSS JOIN keeps that order), with no sort. Enough for sum_lines, which
// only needs each invoice's own lines in id order.
QString selected_lines_sql(const QString& where) {
    return QStringLiteral("SELECT r.factuur_id, r.aantal, r.prijs, %1 FROM factuur_regels r "
                          "CROSS JOIN facturen f ON f.id = r.factuur_id WHERE %2 ORDER BY r.id")
        .arg(rate_sql(), where);
}

// Sums lines into per-invoice totals with the arithmetic of bereken_regels. Each invoice's lines must
// come in id order; lines of different invoices may interleave.
QHash<int, Totalen> sum_lines(QSqlQuery& q) {
    QHash<int, Totalen> out;
    int current = -1;
    Totalen* t = nullptr;
    while (next_row(q)) {
        const int id = q.value(0).toInt();
        if (id != current || !t) {
            current = id;
            t = &out[id];
        }
        const double aantal = q.value(1).toDouble();
        const double prijs = q.value(2).toDouble();
        t->netto += aantal * prijs;
        t->btw += aantal * prijs * q.value(3).toDouble();
    }
    for (Totalen& x : out)
        x.bruto = x.netto + x.btw;
    return out;
}
} // namespace

Totalen get_factuur_totalen(int factuur_id) {
    Db db = get_db();
    return get_factuur_totalen(db, {factuur_id}).value(factuur_id);
}

QHash<int, Totalen> get_factuur_totalen(Db& db, const QList<int>& ids) {
    if (ids.isEmpty()) {
        QSqlQuery q = db.exec(lines_sql(QString()));
        return sum_lines(q);
    }
    if (ids.size() == 1) {
        QSqlQuery q = db.exec(lines_sql(QStringLiteral("WHERE factuur_id = ?")), {ids.first()});
        return sum_lines(q);
    }
    // Many ids: read every line once and keep those asked for; cheaper than a bound list of
    // thousands of placeholders and still one query.
    QSet<int> wanted(ids.begin(), ids.end());
    QHash<int, Totalen> all;
    {
        QSqlQuery q = db.exec(lines_sql(QString()));
        all = sum_lines(q);
    }
    for (auto it = all.begin(); it != all.end();)
        it = wanted.contains(it.key()) ? std::next(it) : all.erase(it);
    return all;
}

QHash<int, Totalen> get_factuur_totalen_selectie(Db& db, const QStringList& types, const QString& van,
                                                 const QString& tot) {
    QStringList where;
    QVariantList binds;
    if (!types.isEmpty()) {
        QStringList marks;
        for (const QString& t : types) {
            marks << QStringLiteral("?");
            binds << t;
        }
        where << QStringLiteral("f.type IN (%1)").arg(marks.join(','));
    }
    if (!van.isEmpty()) {
        where << QStringLiteral("f.datum >= ?");
        binds << van;
    }
    if (!tot.isEmpty()) {
        where << QStringLiteral("f.datum <= ?");
        binds << tot;
    }
    if (where.isEmpty()) where << QStringLiteral("1");
    QSqlQuery q = db.exec(selected_lines_sql(where.join(QStringLiteral(" AND "))), binds);
    return sum_lines(q);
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
