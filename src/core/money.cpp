#include "core/money.h"

#include "core/db.h"

#include <cstdio>

QString fmt_amount(double amount) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", amount); // correctly rounded, ties to even
    QString text = QString::fromLatin1(buf);
    const bool negative = text.startsWith('-');
    if (negative) text.remove(0, 1);
    const qsizetype dot = text.indexOf('.');
    QString whole = text.left(dot);
    const QString cents = text.mid(dot + 1);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, '.');
    return (negative ? QStringLiteral("-") : QString()) + whole + ',' + cents;
}

QString fmt_eur(double amount) {
    return QStringLiteral("€ ") + fmt_amount(amount);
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
    return QStringLiteral("SELECT factuur_id, aantal, prijs, %1 FROM factuur_regels %2 ORDER BY factuur_id, id")
        .arg(rate_sql(), where);
}

// Sums lines (ordered by invoice, then id) into per-invoice totals with the arithmetic of bereken_regels.
QHash<int, Totalen> sum_lines(QSqlQuery& q) {
    QHash<int, Totalen> out;
    int current = -1;
    Totalen* t = nullptr;
    while (q.next()) {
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
