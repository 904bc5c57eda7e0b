#include "books/grootboek.h"

#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"

#include <QSqlQuery>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace {
QString of_streep(const QVariant& v) {
    const QString t = v.isNull() ? QString() : v.toString();
    return t.isEmpty() ? QStringLiteral("–") : t;
}

void facturen(Db& db, const QString& type, const QString& van, const QString& tot, QList<JournaalPost>& uit) {
    const bool verkoop = type == QLatin1String("verkoop");
    const bool credit = type == QLatin1String("inkoop_creditnota"); // money back: the other side
    const QHash<int, Totalen> totalen = get_factuur_totalen_selectie(db, {type}, van, tot);
    // Party names by a join: the customer, or for a purchase the linked supplier, else its free text.
    QSqlQuery q = db.exec("SELECT f.id, f.datum, f.nummer, f.status, "
                          "CASE WHEN f.type = 'verkoop' THEN k.naam "
                          "ELSE COALESCE(NULLIF(l.naam, ''), f.leverancier) END "
                          "FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id "
                          "LEFT JOIN leveranciers l ON l.id = f.leverancier_id "
                          "WHERE f.type = ? AND f.datum BETWEEN ? AND ? ORDER BY f.datum, f.id",
                          {type, van, tot});
    while (next_row(q)) {
        JournaalPost p;
        p.datum = q.value(1).toString();
        p.soort = verkoop ? QStringLiteral("Verkoop") : QStringLiteral("Inkoop");
        const QString nummer = q.value(2).toString();
        // Anything but paid, "verlopen" included, is still open.
        const bool betaald = q.value(3).toString() == QLatin1String("betaald");
        p.omschrijving = (verkoop  ? QStringLiteral("Factuur ")
                          : credit ? QStringLiteral("Creditnota inkoop ")
                                   : QStringLiteral("Inkoop ")) +
                         nummer + (betaald ? QStringLiteral(" ✓") : QStringLiteral(" (openstaand)"));
        p.relatie = of_streep(q.value(4));
        p.referentie = nummer;
        const double bruto = betaald ? totalen.value(q.value(0).toInt()).bruto : 0.0;
        (verkoop || credit ? p.debet : p.credit) = bruto;
        p.open = !betaald;
        uit.append(p);
    }
}
} // namespace

QString km_tekst(double km) {
    if (!std::isfinite(km)) return QString::number(km);
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, km);
    QString t = QString::fromLatin1(buf, res.ptr - buf);
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'))) t += QStringLiteral(".0");
    return t;
}

Grootboek bereken_grootboek(const QString& van, const QString& tot, GrootboekSoort soort) {
    Grootboek g;
    if (van > tot) return g;
    auto neemt = [soort](GrootboekSoort s) { return soort == GrootboekSoort::Alle || soort == s; };

    Db db = get_db();
    QList<JournaalPost>& posten = g.posten;
    if (neemt(GrootboekSoort::Verkoop)) facturen(db, QStringLiteral("verkoop"), van, tot, posten);
    if (neemt(GrootboekSoort::Inkoop)) {
        facturen(db, QStringLiteral("inkoop"), van, tot, posten);
        facturen(db, QStringLiteral("inkoop_creditnota"), van, tot, posten);
    }
    if (neemt(GrootboekSoort::Kosten)) {
        QSqlQuery q =
            db.exec("SELECT datum, categorie, omschrijving, leverancier, betaalwijze, bedrag FROM kosten "
                    "WHERE datum BETWEEN ? AND ? ORDER BY datum, id",
                    {van, tot});
        while (next_row(q)) {
            JournaalPost p;
            p.datum = q.value(0).toString();
            p.soort = QStringLiteral("Kosten");
            p.omschrijving = als_tekst(q.value(1)) + QStringLiteral(": ") + als_tekst(q.value(2));
            p.relatie = of_streep(q.value(3));
            p.referentie = als_tekst(q.value(4));
            p.credit = q.value(5).toDouble();
            posten.append(p);
        }
    }
    if (neemt(GrootboekSoort::Kilometers)) {
        QSqlQuery q = db.exec("SELECT datum, van, naar, km, doel, kenteken, vergoeding FROM kilometers "
                              "WHERE datum BETWEEN ? AND ? ORDER BY datum, id",
                              {van, tot});
        while (next_row(q)) {
            JournaalPost p;
            p.datum = q.value(0).toString();
            p.soort = QStringLiteral("Kilometers");
            p.omschrijving = als_tekst(q.value(1)) + QStringLiteral(" → ") + als_tekst(q.value(2)) +
                             QStringLiteral(" (") + km_tekst(q.value(3).toDouble()) + QStringLiteral(" km)");
            p.relatie = of_streep(q.value(4));
            p.referentie = als_tekst(q.value(5));
            p.credit = q.value(6).toDouble();
            posten.append(p);
        }
    }
    // Stable: among equal dates the order of the sources and of each source holds.
    std::stable_sort(posten.begin(), posten.end(),
                     [](const JournaalPost& a, const JournaalPost& b) { return a.datum < b.datum; });
    double saldo = 0;
    for (JournaalPost& p : posten) {
        saldo += p.debet - p.credit;
        p.saldo = saldo;
        g.ontvangen += p.debet;
        g.uitgegeven += p.credit;
    }
    g.saldo = g.ontvangen - g.uitgegeven;
    return g;
}
