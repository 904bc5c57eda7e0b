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
// Sums lines (ordered by invoice, then id) into per-invoice totals with the arithmetic of bereken_regels.
QHash<int, Totalen> sum_lines(QSqlQuery& q) {
    QHash<int, Totalen> out;
    while (q.next()) {
        const int id = q.value(0).toInt();
        const double aantal = q.value(1).toDouble();
        const double prijs = q.value(2).toDouble();
        Totalen& t = out[id];
        t.netto += aantal * prijs;
        t.btw += aantal * prijs * btw_rate(q.value(3).toString());
    }
    for (Totalen& t : out)
        t.bruto = t.netto + t.btw;
    return out;
}
} // namespace

Totalen get_factuur_totalen(int factuur_id) {
    Db db = get_db();
    return get_factuur_totalen(db, {factuur_id}).value(factuur_id);
}

QHash<int, Totalen> get_factuur_totalen(Db& db, const QList<int>& ids) {
    if (ids.isEmpty()) {
        QSqlQuery q = db.exec("SELECT factuur_id, aantal, prijs, btw_tarief FROM factuur_regels "
                              "ORDER BY factuur_id, id");
        return sum_lines(q);
    }
    if (ids.size() == 1) {
        QSqlQuery q = db.exec("SELECT factuur_id, aantal, prijs, btw_tarief FROM factuur_regels "
                              "WHERE factuur_id = ? ORDER BY id",
                              {ids.first()});
        return sum_lines(q);
    }
    // Many ids: read every line once and keep those asked for; cheaper than a bound list of
    // thousands of placeholders and still one query.
    QSet<int> wanted(ids.begin(), ids.end());
    QHash<int, Totalen> all;
    {
        QSqlQuery q = db.exec("SELECT factuur_id, aantal, prijs, btw_tarief FROM factuur_regels "
                              "ORDER BY factuur_id, id");
        all = sum_lines(q);
    }
    for (auto it = all.begin(); it != all.end();)
        it = wanted.contains(it.key()) ? std::next(it) : all.erase(it);
    return all;
}
