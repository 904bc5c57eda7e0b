#include "books/btw_aangifte.h"

#include "core/dates.h"
#include "core/db.h"
#include "core/document_totalen.h"
#include "core/money.h"

#include <QDate>
#include <QSqlQuery>

BtwPeriode btw_periode(int jaar, int kwartaal) {
    BtwPeriode p;
    p.jaar = jaar;
    p.kwartaal = kwartaal;
    if (kwartaal == 0) {
        p.label = QStringLiteral("Heel jaar %1").arg(jaar);
        p.van = iso_datum(QDate(jaar, 1, 1));
        p.tot = iso_datum(QDate(jaar, 12, 31));
    } else {
        const int eerste = 3 * (kwartaal - 1) + 1;
        const QDate laatste_maand(jaar, eerste + 2, 1);
        p.label = QStringLiteral("Q%1 %2").arg(kwartaal).arg(jaar);
        p.van = iso_datum(QDate(jaar, eerste, 1));
        p.tot = iso_datum(QDate(jaar, eerste + 2, laatste_maand.daysInMonth()));
    }
    return p;
}

QList<BtwPeriode> btw_periodes(int huidig_jaar) {
    QList<BtwPeriode> out;
    for (int j = huidig_jaar; j > huidig_jaar - 4; --j)
        for (int q = 1; q <= 4; ++q)
            out.append(btw_periode(j, q));
    out.append(btw_periode(huidig_jaar, 0));
    return out;
}

std::pair<double, double> BtwAangifte::omzet_van(const QString& tarief) const {
    for (const auto& [t, bedragen] : omzet)
        if (t == tarief) return bedragen;
    return {0.0, 0.0};
}

namespace {
QString tarief_van(const QVariant& v) {
    const QString t = v.isNull() ? QString() : v.toString();
    return t.isEmpty() ? QStringLiteral("21%") : t;
}

// Lines of every document of one type in the period, in document and line id order:
// aantal, prijs, btw_tarief, then the document's number, date and party (customer name, or the
// purchase's supplier text), and its id.
QSqlQuery regels(Db& db, const char* type, const BtwPeriode& p) {
    return db.exec(
        "SELECT r.aantal, r.prijs, r.btw_tarief, f.nummer, f.datum, "
        "CASE WHEN f.type = 'inkoop' THEN f.leverancier ELSE k.naam END, f.id FROM factuur_regels r "
        "JOIN facturen f ON f.id = r.factuur_id LEFT JOIN klanten k ON k.id = f.klant_id "
        "WHERE f.type = ? AND f.datum BETWEEN ? AND ? ORDER BY f.id, r.id",
        {QString::fromLatin1(type), p.van, p.tot});
}

// Walks the lines of one type document by document: each document's lines are summed per rate as its
// totals are (document_totalen), and `boek` gets the document (its number, date and party when asked
// for) with its sums once its lines are read. `telt` picks the lines that count by their rate text and
// its position in the table; a document none of whose lines count is passed over.
template <typename Telt, typename Boek>
void per_document(QSqlQuery q, bool met_document, Telt telt, Boek boek) {
    int huidig = -1;
    TotalenSom som;
    Bijdrage document;
    while (next_row(q)) {
        const int id = q.value(6).toInt();
        if (id != huidig) {
            if (!som.leeg()) boek(document, som);
            huidig = id;
            som = TotalenSom();
            if (met_document)
                document = {q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), 0, 0};
        }
        const QString t = tarief_van(q.value(2));
        const int index = btw_index(t);
        if (telt(t, index)) som.tel(index, q.value(0).toDouble() * q.value(1).toDouble());
    }
    if (!som.leeg()) boek(document, som);
}
} // namespace

QString btw_omzet_rubriek(const QString& tarief) {
    if (tarief == QLatin1String("9%")) return QStringLiteral("1b");
    if (tarief == QLatin1String("0%")) return QStringLiteral("1e");
    return QStringLiteral("1a");
}

BtwAangifte bereken_btw_aangifte(Db& db, const BtwPeriode& periode, bool met_bijdragen) {
    BtwAangifte a;
    a.periode = periode.label;
    for (const auto& [code, rate] : BTW_TARIEVEN())
        a.omzet.append({code, {0.0, 0.0}});

    // Turnover per rate: each document's rounded figures of that rate; a line with a rate text
    // outside the table stays out of the return.
    const auto in_tabel = [](const QString& t, int index) { return BTW_TARIEVEN().at(index).first == t; };
    const auto boek_omzet = [&a, met_bijdragen](double teken) {
        return [&a, met_bijdragen, teken](Bijdrage document, const TotalenSom& som) {
            // a.omzet holds the rates in the table's order.
            for (int i = 0; i < TotalenSom::TARIEVEN; ++i) {
                if (!som.gebruikt(i)) continue;
                const TariefTotaal t = som.tarief(i);
                auto& [code, bedragen] = a.omzet[i];
                const double grondslag = teken * t.netto;
                const double btw = teken * t.btw;
                bedragen.first += grondslag;
                bedragen.second += btw;
                if (met_bijdragen) {
                    document.grondslag = grondslag;
                    document.btw = btw;
                    a.bijdragen[btw_omzet_rubriek(code)].append(document);
                }
            }
        };
    };
    per_document(regels(db, "verkoop", periode), met_bijdragen, in_tabel, boek_omzet(1.0));
    per_document(regels(db, "creditnota", periode), met_bijdragen, in_tabel, boek_omzet(-1.0));

    // Purchases: every line counts, a rate text outside the table at 21%.
    per_document(
        regels(db, "inkoop", periode), met_bijdragen, [](const QString&, int) { return true; },
        [&a, met_bijdragen](Bijdrage document, const TotalenSom& som) {
            const Totalen t = som.totalen();
            a.inkoop_g += t.netto;
            a.inkoop_b += t.btw;
            // Input VAT is shown as a deduction.
            if (met_bijdragen) {
                document.grondslag = t.netto;
                document.btw = 0.0 - t.btw;
                a.bijdragen[QStringLiteral("5b_inkoop")].append(document);
            }
        });

    for (QSqlQuery q = db.exec("SELECT bedrag, btw_tarief, omschrijving, datum, leverancier FROM kosten "
                               "WHERE datum BETWEEN ? AND ? ORDER BY id",
                               {periode.van, periode.tot});
         next_row(q);) {
        const double rate = btw_rate(tarief_van(q.value(1)));
        const double basis = q.value(0).toDouble() / (1 + rate);
        a.kosten_g += basis;
        a.kosten_b += basis * rate;
        if (met_bijdragen)
            a.bijdragen[QStringLiteral("5b_kosten")].append({q.value(2).toString(), q.value(3).toString(),
                                                             q.value(4).toString(), basis,
                                                             0.0 - basis * rate});
    }

    a.vb_g = a.inkoop_g + a.kosten_g;
    a.vb_b = a.inkoop_b + a.kosten_b;
    for (const auto& [code, bedragen] : a.omzet)
        a.btw_verk += bedragen.second;
    a.te_betalen = a.btw_verk - a.vb_b;
    return a;
}

BtwAangifte bereken_btw_aangifte(const BtwPeriode& periode, bool met_bijdragen) {
    Db db = get_db();
    return bereken_btw_aangifte(db, periode, met_bijdragen);
}
