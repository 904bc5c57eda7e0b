#include "books/btw_aangifte.h"

#include "core/btw_regeling.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/document_totalen.h"
#include "core/money.h"
#include "core/settings.h"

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

const QStringList& btw_rubriek_codes() {
    static const QStringList codes{"1a", "1b", "1c", "1d", "1e", "2a", "3a", "3b", "3c",
                                   "4a", "4b", "5a", "5b", "5c", "5d", "5e", "5f", "5g"};
    return codes;
}

namespace {
QString tarief_van(const QVariant& v) {
    const QString t = v.isNull() ? QString() : v.toString();
    return t.isEmpty() ? QStringLiteral("21%") : t;
}

// Lines of every document of one type in the period, in document and line id order:
// aantal, prijs, btw_tarief, then the document's number, date and party (customer name, or the
// purchase's supplier text), its id and its VAT treatment.
QSqlQuery regels(Db& db, const char* type, const BtwPeriode& p) {
    return db.exec("SELECT r.aantal, r.prijs, r.btw_tarief, f.nummer, f.datum, "
                   "CASE WHEN f.type IN ('inkoop', 'inkoop_creditnota') THEN f.leverancier ELSE k.naam END, "
                   "f.id, f.btw_regeling FROM factuur_regels r "
                   "JOIN facturen f ON f.id = r.factuur_id LEFT JOIN klanten k ON k.id = f.klant_id "
                   "WHERE f.type = ? AND f.datum BETWEEN ? AND ? ORDER BY f.id, r.id",
                   {QString::fromLatin1(type), p.van, p.tot});
}

// One document as the walk hands it over: its drill-down row (number, date and party when asked for),
// its stored treatment and date.
struct Document {
    Bijdrage bijdrage;
    QString regeling;
    QString datum;
};

// Walks the lines of one type document by document: each document's lines are summed per rate as its
// totals are (document_totalen), and `boek` gets the document with its sums once its lines are read.
// `telt` picks the lines that count by their rate text, its position in the table and the document's
// treatment; a document none of whose lines count is passed over.
template <typename Telt, typename Boek>
void per_document(QSqlQuery q, bool met_document, Telt telt, Boek boek) {
    int huidig = -1;
    TotalenSom som;
    Document document;
    while (next_row(q)) {
        const int id = q.value(6).toInt();
        if (id != huidig) {
            if (!som.leeg()) boek(document, som);
            huidig = id;
            som = TotalenSom();
            document.regeling = q.value(7).toString();
            document.datum = q.value(4).toString();
            if (met_document)
                document.bijdrage = {q.value(3).toString(), document.datum, q.value(5).toString(), 0, 0};
        }
        const QString t = tarief_van(q.value(2));
        const int index = btw_index(t);
        if (telt(t, index, document.regeling)) som.tel(index, q.value(0).toDouble() * q.value(1).toDouble());
    }
    if (!som.leeg()) boek(document, som);
}

// The dates on which the small-business scheme applied, from the settings.
struct KorVenster {
    QString vanaf, tot; // ISO; an empty end is open
    bool op(const QString& datum) const {
        return !vanaf.isEmpty() && datum >= vanaf && (tot.isEmpty() || datum <= tot);
    }
};

KorVenster kor_venster() {
    const Settings s = load_settings();
    const QDate vanaf = parse_iso_datum(s.value(QStringLiteral("kor_vanaf")));
    const QDate tot = parse_iso_datum(s.value(QStringLiteral("kor_tot")));
    if (!vanaf.isValid()) return {};
    return {iso_datum(vanaf), tot.isValid() ? iso_datum(tot) : QString()};
}

// The box a reverse-charged purchase or expense goes in; empty for a domestic one.
QString verlegd_rubriek(const QString& regeling) {
    if (regeling == btw::VERLEGD) return QStringLiteral("2a");
    if (regeling == btw::BUITEN_EU) return QStringLiteral("4a");
    if (regeling == btw::EU) return QStringLiteral("4b");
    return {};
}

// The box a sales document's whole net goes in, for the treatments that charge no VAT.
QString verkoop_rubriek(const QString& regeling) {
    if (regeling == btw::VERLEGD) return QStringLiteral("1e");
    if (regeling == btw::EXPORT) return QStringLiteral("3a");
    if (regeling == btw::EU) return QStringLiteral("3b");
    if (regeling == btw::BUITEN_EU_DIENST) return btw::BUITEN_EU_DIENST;
    if (regeling == btw::KOR) return btw::KOR;
    return {};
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
    for (const QString& code : btw_rubriek_codes())
        a.rubrieken.insert(code, {});
    const KorVenster kor = kor_venster();

    const auto bijdrage = [&a, met_bijdragen](const QString& sleutel, Bijdrage b, double grondslag,
                                              double btw) {
        if (!met_bijdragen) return;
        b.grondslag = grondslag;
        b.btw = btw;
        a.bijdragen[sleutel].append(b);
    };
    // Adds to a box and lists what was added, in one order, so the list sums to the box exactly.
    const auto in_rubriek = [&a, &bijdrage](const QString& code, const Bijdrage& b, double grondslag,
                                            double btw) {
        BtwRubriek& r = a.rubrieken[code];
        r.grondslag += grondslag;
        r.btw += btw;
        bijdrage(code, b, grondslag, btw);
    };

    // Sales. Domestic turnover per rate: each document's rounded figures of that rate, a line with a
    // rate text outside the table staying out of the return. The other treatments charge no VAT: the
    // document's whole net goes in one box, or in none.
    const auto telt_verkoop = [](const QString& t, int index, const QString& regeling) {
        return btw::verkoop_regeling(regeling) != btw::BINNENLAND || BTW_TARIEVEN().at(index).first == t;
    };
    const auto boek_verkoop = [&](double teken) {
        return [&, teken](const Document& d, const TotalenSom& som) {
            const QString regeling = btw::verkoop_regeling(d.regeling);
            if (regeling != btw::BINNENLAND) {
                const double netto = teken * som.totalen().netto;
                const QString rubriek = verkoop_rubriek(regeling);
                if (a.rubrieken.contains(rubriek))
                    in_rubriek(rubriek, d.bijdrage, netto, 0.0);
                else {
                    (rubriek == btw::KOR ? a.kor_omzet : a.buiten_eu_dienst) += netto;
                    bijdrage(rubriek, d.bijdrage, netto, 0.0);
                }
                return;
            }
            // a.omzet holds the rates in the table's order.
            for (int i = 0; i < TotalenSom::TARIEVEN; ++i) {
                if (!som.gebruikt(i)) continue;
                const TariefTotaal t = som.tarief(i);
                auto& [code, bedragen] = a.omzet[i];
                const double grondslag = teken * t.netto;
                const double btw = teken * t.btw;
                bedragen.first += grondslag;
                bedragen.second += btw;
                // 0% turnover is box 1e, which has no VAT column.
                in_rubriek(btw_omzet_rubriek(code), d.bijdrage, grondslag, btw);
            }
        };
    };
    per_document(regels(db, "verkoop", periode), met_bijdragen, telt_verkoop, boek_verkoop(1.0));
    per_document(regels(db, "creditnota", periode), met_bijdragen, telt_verkoop, boek_verkoop(-1.0));

    // Input VAT that may be deducted: none while the small-business scheme applies.
    const auto aftrek = [&](const QString& sleutel, double& g, double& b, const Document& d, double grondslag,
                            double btw) {
        if (kor.op(d.datum)) {
            a.kor_voorbelasting += btw;
            bijdrage(QStringLiteral("kor_voorbelasting"), d.bijdrage, grondslag, 0.0 - btw);
            return;
        }
        g += grondslag;
        b += btw;
        // Input VAT is shown as a deduction.
        bijdrage(sleutel, d.bijdrage, grondslag, 0.0 - btw);
    };
    // A reverse-charged purchase: its turnover and the VAT we owe in its box, that VAT deducted again.
    const auto verlegd = [&](const QString& rubriek, const Document& d, double grondslag, double btw) {
        in_rubriek(rubriek, d.bijdrage, grondslag, btw);
        aftrek(QStringLiteral("5b_verlegd"), a.verlegd_g, a.verlegd_b, d, grondslag, btw);
    };

    // Purchases: every line counts, a rate text outside the table at 21%; a supplier's credit note
    // subtracts.
    const auto boek_inkoop = [&](double teken) {
        return [&, teken](const Document& d, const TotalenSom& som) {
            const Totalen t = som.totalen();
            const QString rubriek = verlegd_rubriek(btw::inkoop_regeling(d.regeling));
            if (rubriek.isEmpty())
                aftrek(QStringLiteral("5b_inkoop"), a.inkoop_g, a.inkoop_b, d, teken * t.netto,
                       teken * t.btw);
            else
                verlegd(rubriek, d, teken * t.netto, teken * t.btw);
        };
    };
    const auto alle_regels = [](const QString&, int, const QString&) { return true; };
    per_document(regels(db, "inkoop", periode), met_bijdragen, alle_regels, boek_inkoop(1.0));
    per_document(regels(db, "inkoop_creditnota", periode), met_bijdragen, alle_regels, boek_inkoop(-1.0));

    // Expenses: the amount paid. A domestic one holds its VAT; a reverse-charged one was charged none,
    // so the amount is the base and the VAT owed is rounded as a document's would be.
    for (QSqlQuery q = db.exec("SELECT bedrag, btw_tarief, omschrijving, datum, leverancier, btw_regeling "
                               "FROM kosten WHERE datum BETWEEN ? AND ? ORDER BY id",
                               {periode.van, periode.tot});
         next_row(q);) {
        const QString tarief = tarief_van(q.value(1));
        Document d;
        d.datum = q.value(3).toString();
        d.regeling = btw::inkoop_regeling(q.value(5).toString());
        if (met_bijdragen) d.bijdrage = {q.value(2).toString(), d.datum, q.value(4).toString(), 0, 0};
        const QString rubriek = verlegd_rubriek(d.regeling);
        if (rubriek.isEmpty()) {
            const double rate = btw_rate(tarief);
            const double basis = q.value(0).toDouble() / (1 + rate);
            aftrek(QStringLiteral("5b_kosten"), a.kosten_g, a.kosten_b, d, basis, basis * rate);
        } else {
            TotalenSom som;
            som.tel(btw_index(tarief), q.value(0).toDouble());
            const TariefTotaal t = som.tarief(btw_index(tarief));
            verlegd(rubriek, d, t.netto, t.btw);
        }
    }

    a.vb_g = a.inkoop_g + a.kosten_g + a.verlegd_g;
    a.vb_b = a.inkoop_b + a.kosten_b + a.verlegd_b;
    for (const char* code : {"1a", "1b", "1c", "1d", "2a", "4a", "4b"})
        a.btw_verk += a.rubrieken[QString::fromLatin1(code)].btw;
    a.te_betalen = a.btw_verk - a.vb_b;
    a.rubrieken[QStringLiteral("5a")].btw = a.btw_verk;
    a.rubrieken[QStringLiteral("5b")] = {a.vb_g, a.vb_b};
    a.rubrieken[QStringLiteral("5c")].btw = a.te_betalen;
    a.rubrieken[QStringLiteral("5g")].btw = a.te_betalen;
    return a;
}

BtwAangifte bereken_btw_aangifte(const BtwPeriode& periode, bool met_bijdragen) {
    Db db = get_db();
    return bereken_btw_aangifte(db, periode, met_bijdragen);
}
