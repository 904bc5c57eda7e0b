#include "books/journaal_projectie.h"

#include "assets/boekwaarde.h"
#include "books/balans_report.h"
#include "books/grootboek_rollen.h"
#include "books/winst_verlies_report.h"
#include "core/beginsaldo.h"
#include "core/btw_regeling.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/document_totalen.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"
#include "core/rekeningen_store.h"
#include "core/settings.h"

#include <QDate>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <tuple>

ProjectieFout::ProjectieFout(const QString& tekst) : std::runtime_error(tekst.toStdString()) {}
QString ProjectieFout::tekst() const {
    return QString::fromStdString(what());
}

const QList<std::pair<QChar, QString>>& DAGBOEKEN() {
    static const QList<std::pair<QChar, QString>> d{{u'S', QStringLiteral("Verkoopboek")},
                                                    {u'P', QStringLiteral("Inkoopboek")},
                                                    {u'B', QStringLiteral("Bank")},
                                                    {u'M', QStringLiteral("Memoriaal")}};
    return d;
}

namespace {

qint64 cent(double euro) {
    return std::isfinite(euro) ? std::llround(euro * 100) : 0;
}

QString eur(qint64 c) {
    return fmt_eur(double(c) / 100);
}

// Rounds a running sum to cents step by step, so the booked parts add up to the rounded sum of the
// unrounded amounts, the way the profit-and-loss statement adds them.
class LopendeAfronding {
public:
    qint64 volgende(double bedrag) {
        som_ += bedrag;
        const qint64 nu = cent(som_);
        const qint64 deel = nu - geboekt_;
        geboekt_ = nu;
        return deel;
    }

private:
    double som_ = 0;
    qint64 geboekt_ = 0;
};

QString btw_code(const QString& tarief) {
    if (tarief == QLatin1String("9%")) return QStringLiteral("L");
    if (tarief == QLatin1String("0%")) return QStringLiteral("N");
    return QStringLiteral("H");
}

struct Factuur {
    int id = 0;
    QString nummer, datum, type, status, regeling, relatie;
    TotalenSom som;
};

struct EersteKoppeling {
    int bank_id = 0;
    QString datum;
};

class Bouwer {
public:
    Bouwer(Boeking& b, const QHash<QString, int>& rollen) : b_(b), rollen_(rollen) {}
    BoekingRegel& regel(const QString& rol, qint64 bedrag, const QString& omschrijving = {}) {
        b_.regels.append(
            {rollen_.value(rol), bedrag, omschrijving.isEmpty() ? b_.omschrijving : omschrijving, {}, {}, 0});
        return b_.regels.last();
    }

private:
    Boeking& b_;
    const QHash<QString, int>& rollen_;
};

} // namespace

void JaarProjectie::controleer(const Boeking& b) {
    qint64 som = 0;
    for (const BoekingRegel& r : b.regels)
        som += r.bedrag;
    if (som != 0)
        throw ProjectieFout(QStringLiteral("Boeking %1 in dagboek %2 (%3) is niet in evenwicht: "
                                           "verschil %4.")
                                .arg(b.nummer, QString(b.dagboek), b.omschrijving, eur(som)));
    for (const BoekingRegel& r : b.regels)
        if (r.rekening == 0)
            throw ProjectieFout(QStringLiteral("Boeking %1 (%2) heeft een regel zonder rekening.")
                                    .arg(b.nummer, b.omschrijving));
}

JaarProjectie::JaarProjectie(int jaar) : jaar_(jaar) {
    {
        Db db = get_db();
        rollen_ = rol_rekeningen(db);
    }
    // Last year's closing balance sheet, as the program draws it.
    const Balans vorig = bereken_balans(jaar - 1, 0);
    qint64 bank = 0;
    {
        Db db = get_db();
        const QString eind = QString::number(jaar - 1) + QStringLiteral("-12-31");
        bank = cent(parse_beginsaldo(load_settings().value("beginsaldo")).value_or(0.0) +
                    bank_koppelingen(db, eind).som);
    }
    const QList<std::pair<QString, qint64>> posten{
        {rol::VASTE_ACTIVA, cent(vorig.vaste_activa)},
        {rol::VOORRAAD, cent(vorig.voorraad)},
        {rol::DEBITEUREN, cent(vorig.debiteuren)},
        {rol::BANK, bank},
        {rol::KAS, cent(vorig.kas) - bank},
        {rol::CREDITEUREN, -cent(vorig.crediteuren)},
        {rol::BTW_AFDRACHT, -cent(vorig.btw_te_betalen)},
        {rol::LENINGEN, -cent(vorig.lang_vreemd + vorig.kort_leningen)},
    };
    qint64 som = 0;
    for (const auto& [r, bedrag] : posten) {
        som += bedrag;
        if (bedrag != 0) begin_.append({rollen_.value(r), bedrag});
    }
    if (som != 0) begin_.append({rollen_.value(rol::EIGEN_VERMOGEN), -som});
    for (const BeginbalansRegel& r : begin_)
        saldi_[r.rekening] += r.bedrag;
}

void JaarProjectie::doorloop(const std::function<void(const Boeking&)>& per_boeking,
                             const std::function<void(QChar)>& nieuw_dagboek) {
    const QString van = QString::number(jaar_) + QStringLiteral("-01-01");
    const QString tot = QString::number(jaar_) + QStringLiteral("-12-31");
    Db db = get_db();
    QChar huidig;
    auto geef = [&](Boeking b) {
        b.regels.removeIf([](const BoekingRegel& r) { return r.bedrag == 0 && r.btw_bedrag == 0; });
        if (b.regels.isEmpty()) return;
        controleer(b);
        if (b.dagboek != huidig) {
            huidig = b.dagboek;
            if (nieuw_dagboek) nieuw_dagboek(huidig);
        }
        for (const BoekingRegel& r : b.regels)
            saldi_[r.rekening] += r.bedrag;
        per_boeking(b);
    };

    // The first bank line (by date, then id) linked to each invoice: from then on the balance counts
    // that line instead of the paid invoice.
    QHash<int, EersteKoppeling> eerste;
    {
        QSqlQuery q =
            db.exec("SELECT id, gekoppeld_id, datum FROM bankimport WHERE gekoppeld_type = "
                    "'factuur' AND gekoppeld_id IS NOT NULL AND datum IS NOT NULL ORDER BY datum, id");
        while (next_row(q)) {
            const int f = q.value(1).toInt();
            if (!eerste.contains(f)) eerste.insert(f, {q.value(0).toInt(), q.value(2).toString()});
        }
    }

    // Sales and credit notes, then purchases and purchase credit notes: each invoice with its lines.
    auto facturen = [&](QChar dagboek, const QStringList& types) {
        QSqlQuery q = db.exec(
            "SELECT f.id, f.nummer, f.datum, f.type, f.status, f.btw_regeling, f.klant_id, f.leverancier_id, "
            "r.aantal, r.prijs, r.btw_tarief FROM facturen f LEFT JOIN factuur_regels r ON r.factuur_id = "
            "f.id "
            "WHERE f.datum BETWEEN ? AND ? AND f.type IN (?, ?) ORDER BY f.id, r.id",
            {van, tot, types.value(0), types.value(1)});
        Factuur f;
        auto boek = [&] {
            if (f.id == 0) return;
            const bool verkoop = dagboek == u'S';
            const bool credit =
                f.type == QLatin1String("creditnota") || f.type == QLatin1String("inkoop_creditnota");
            // Debit-side sign of the document's costs or credit-side of its revenue.
            const qint64 teken = credit ? -1 : 1;
            Boeking b;
            b.dagboek = dagboek;
            b.nummer = f.nummer;
            b.datum = f.datum;
            b.omschrijving =
                (verkoop ? (credit ? QStringLiteral("Creditnota ") : QStringLiteral("Factuur "))
                         : (credit ? QStringLiteral("Inkoopcreditnota ") : QStringLiteral("Inkoop "))) +
                f.nummer;
            Bouwer bw(b, rollen_);
            const QString regeling =
                verkoop ? btw::verkoop_regeling(f.regeling) : btw::inkoop_regeling(f.regeling);
            qint64 bruto = 0;
            const bool btw_berekend = btw::btw_in_rekening(regeling);
            for (const TariefTotaal& t : f.som.tarieven()) {
                // A treatment that charges no VAT leaves the rate's VAT off the document; reverse
                // charged to us, that same VAT is owed and deducted below.
                const qint64 netto = cent(t.netto), rate_btw = cent(t.btw), btw = btw_berekend ? rate_btw : 0;
                bruto += netto + btw;
                BoekingRegel& basis = verkoop ? bw.regel(rol::omzet(regeling, t.code), -teken * netto)
                                              : bw.regel(rol::INKOOP, teken * netto);
                basis.btw_code = btw_berekend ? btw_code(t.code) : QStringLiteral("V");
                basis.btw_bedrag = btw;
                if (btw != 0)
                    verkoop ? bw.regel(rol::btw_te_betalen(t.code), -teken * btw)
                            : bw.regel(rol::VOORBELASTING, teken * btw);
                // VAT reverse charged to us: owed and deducted in the same transaction.
                if (!verkoop && !btw_berekend) {
                    const qint64 verlegd = rate_btw;
                    if (verlegd != 0) {
                        bw.regel(rol::VERLEGD_AFTREKBAAR, teken * verlegd);
                        bw.regel(rol::VERLEGD_VERSCHULDIGD, -teken * verlegd);
                    }
                }
            }
            const QString partij = verkoop ? rol::DEBITEUREN : rol::CREDITEUREN;
            const qint64 kant = verkoop ? 1 : -1; // debtors are debited, creditors credited
            if (credit && verkoop) {
                // The balance sheet keeps sales credit notes out of debtors.
                bw.regel(rol::VRAAGPOSTEN, -kant * bruto,
                         QStringLiteral("Creditnota buiten de openstaande posten"))
                    .relatie = f.relatie;
            } else {
                // A supplier's credit note stands in creditors as a reduction, settled as a purchase is.
                const qint64 zijde = kant * teken;
                bw.regel(partij, zijde * bruto).relatie = f.relatie;
                QString tegen;
                if (f.status == QLatin1String("betaald")) {
                    const auto k = eerste.constFind(f.id);
                    // Linked to a bank line dated before the invoice: that line was booked to private.
                    tegen = (k != eerste.cend() && k->datum < f.datum) ? rol::PRIVE : rol::KAS;
                } else if (f.status != QLatin1String("openstaand")) {
                    tegen = rol::VRAAGPOSTEN; // archived: out of the open items, still in the result
                }
                if (!tegen.isEmpty() && bruto != 0) {
                    bw.regel(tegen, zijde * bruto, QStringLiteral("Afwikkeling ") + f.nummer);
                    bw.regel(partij, zijde * -bruto, QStringLiteral("Afwikkeling ") + f.nummer).relatie =
                        f.relatie;
                }
            }
            geef(b);
        };
        while (next_row(q)) {
            const int id = q.value(0).toInt();
            if (id != f.id) {
                boek();
                f = Factuur{};
                f.id = id;
                f.nummer = q.value(1).toString();
                f.datum = q.value(2).toString();
                f.type = q.value(3).toString();
                f.status = q.value(4).toString();
                f.regeling = q.value(5).toString();
                if (dagboek == u'S' && !q.value(6).isNull())
                    f.relatie = QStringLiteral("K") + q.value(6).toString();
                else if (dagboek == u'P' && !q.value(7).isNull())
                    f.relatie = QStringLiteral("L") + q.value(7).toString();
            }
            if (!q.value(10).isNull() || !q.value(8).isNull() || !q.value(9).isNull())
                f.som.tel(btw_index(q.value(10).toString()), q.value(8).toDouble() * q.value(9).toDouble());
        }
        boek();
    };
    facturen(u'S', {QStringLiteral("verkoop"), QStringLiteral("creditnota")});
    facturen(u'P', {QStringLiteral("inkoop"), QStringLiteral("inkoop_creditnota")});

    // Expenses, paid at once: the net to their category, the VAT in them as input VAT.
    {
        LopendeAfronding netto_som, bruto_som;
        QSqlQuery q = db.exec("SELECT id, datum, categorie, omschrijving, bedrag, btw_tarief, btw_regeling "
                              "FROM kosten WHERE datum BETWEEN ? AND ? ORDER BY id",
                              {van, tot});
        while (next_row(q)) {
            Boeking b;
            b.dagboek = u'P';
            b.nummer = QStringLiteral("KST") + q.value(0).toString();
            b.datum = q.value(1).toString();
            const QString cat = q.value(2).toString();
            b.omschrijving = cat + QStringLiteral(": ") + q.value(3).toString();
            const double bedrag = q.value(4).toDouble();
            const QString tarief = q.value(5).toString();
            const qint64 netto = netto_som.volgende(kosten_netto(bedrag, tarief));
            const qint64 bruto = bruto_som.volgende(bedrag);
            Bouwer bw(b, rollen_);
            BoekingRegel& basis = bw.regel(rol::kosten(cat), netto);
            // As the profit and loss reads an expense: only 21% and 9% carry VAT.
            const double f = tarief == QLatin1String("21%")  ? 0.21
                             : tarief == QLatin1String("9%") ? 0.09
                                                             : 0.0;
            basis.btw_code = f == 0 ? QStringLiteral("N") : btw_code(tarief);
            basis.btw_bedrag = bruto - netto;
            if (bruto != netto) bw.regel(rol::VOORBELASTING, bruto - netto);
            bw.regel(rol::KAS, -bruto);
            if (!btw::btw_in_rekening(btw::inkoop_regeling(q.value(6).toString()))) {
                const qint64 verlegd = std::llround(double(netto) * f);
                if (verlegd != 0) {
                    bw.regel(rol::VERLEGD_AFTREKBAAR, verlegd);
                    bw.regel(rol::VERLEGD_VERSCHULDIGD, -verlegd);
                }
            }
            geef(b);
        }
    }

    // Bank lines. The first line linked to an invoice that was paid on or after its date takes the
    // invoice's amount over from cash; any difference, and every other line, goes to private.
    {
        QSqlQuery q = db.exec("SELECT id, datum, bedrag, omschrijving, gekoppeld_id, gekoppeld_type FROM "
                              "bankimport WHERE datum BETWEEN ? AND ? ORDER BY id",
                              {van, tot});
        while (next_row(q)) {
            Boeking b;
            b.dagboek = u'B';
            const int id = q.value(0).toInt();
            b.nummer = QStringLiteral("BNK") + QString::number(id);
            b.datum = q.value(1).toString();
            b.omschrijving = q.value(3).toString().left(200);
            if (b.omschrijving.trimmed().isEmpty()) b.omschrijving = QStringLiteral("Banktransactie");
            const qint64 bedrag = cent(q.value(2).toDouble());
            Bouwer bw(b, rollen_);
            bw.regel(rol::BANK, bedrag);
            qint64 rest = bedrag;
            if (q.value(5).toString() == QLatin1String("factuur") && !q.value(4).isNull()) {
                const int fid = q.value(4).toInt();
                const auto k = eerste.constFind(fid);
                if (k != eerste.cend() && k->bank_id == id) {
                    const auto f =
                        db.row("SELECT nummer, datum, type, status FROM facturen WHERE id = ?", {fid});
                    const QString type = f ? f->value(2).toString() : QString();
                    if (f && f->value(3).toString() == QLatin1String("betaald") &&
                        f->value(1).toString() <= b.datum &&
                        (type == QLatin1String("verkoop") || type == QLatin1String("inkoop"))) {
                        const qint64 bruto = cent(get_factuur_totalen(db, {fid}).value(fid).bruto);
                        const qint64 kas = type == QLatin1String("verkoop") ? -bruto : bruto;
                        bw.regel(rol::KAS, kas, QStringLiteral("Betaling ") + f->value(0).toString());
                        rest += kas;
                    }
                }
            }
            if (rest != 0) bw.regel(rol::PRIVE, -rest);
            geef(b);
        }
    }

    // Mileage allowance: a cost the owner bears privately.
    {
        LopendeAfronding som;
        QSqlQuery q = db.exec("SELECT id, datum, van, naar, vergoeding FROM kilometers WHERE datum BETWEEN ? "
                              "AND ? ORDER BY id",
                              {van, tot});
        while (next_row(q)) {
            const qint64 bedrag = som.volgende(q.value(4).toDouble());
            if (bedrag == 0) continue;
            Boeking b;
            b.dagboek = u'M';
            b.nummer = QStringLiteral("KM") + q.value(0).toString();
            b.datum = q.value(1).toString();
            b.omschrijving = QStringLiteral("Kilometers ") + q.value(2).toString() + QStringLiteral(" → ") +
                             q.value(3).toString();
            Bouwer bw(b, rollen_);
            bw.regel(rol::KILOMETERS, bedrag);
            bw.regel(rol::PRIVE, -bedrag);
            geef(b);
        }
    }

    // Depreciation of the year, straight line; the profit-and-loss statement counts none, so it is
    // charged to equity.
    const QDate begin_jaar(jaar_ - 1, 12, 31), eind_jaar(jaar_, 12, 31);
    for (const QSqlRecord& r : db.rows("SELECT * FROM inventaris WHERE actief = 1 ORDER BY id")) {
        const qint64 afschrijving = cent(boekwaarde(r, begin_jaar)) - cent(boekwaarde(r, eind_jaar));
        if (afschrijving == 0) continue;
        Boeking b;
        b.dagboek = u'M';
        b.nummer = QStringLiteral("AFS") + r.value("id").toString();
        b.datum = iso_datum(eind_jaar);
        b.omschrijving = QStringLiteral("Afschrijving ") + r.value("naam").toString();
        Bouwer bw(b, rollen_);
        bw.regel(rol::EIGEN_VERMOGEN, afschrijving);
        bw.regel(rol::AFSCHRIJVING, -afschrijving);
        geef(b);
    }

    // The balance sheet values fixed assets, stock and loans as of today and shows only the year's VAT
    // (never below zero): one memorial transaction brings those accounts to its figures.
    {
        const Balans eind = bereken_balans(jaar_, 0);
        auto groep = [&](const QStringList& rollen) {
            QSet<int> ids;
            for (const QString& r : rollen)
                ids.insert(rollen_.value(r));
            qint64 s = 0;
            for (int id : ids)
                s += saldi_.value(id);
            return s;
        };
        Boeking b;
        b.dagboek = u'M';
        b.nummer = QStringLiteral("AANSL") + QString::number(jaar_);
        b.datum = iso_datum(eind_jaar);
        b.omschrijving = QStringLiteral("Aansluiting op de balans");
        Bouwer bw(b, rollen_);
        const QList<std::tuple<QString, QStringList, qint64, QString>> groepen{
            {rol::VASTE_ACTIVA,
             {rol::VASTE_ACTIVA, rol::AFSCHRIJVING},
             cent(eind.vaste_activa),
             QStringLiteral("Boekwaarde vaste activa")},
            {rol::VOORRAAD, {rol::VOORRAAD}, cent(eind.voorraad), QStringLiteral("Waarde voorraad")},
            {rol::BTW_AFDRACHT,
             {rol::BTW_AFDRACHT, rol::btw_te_betalen("21%"), rol::btw_te_betalen("9%"), rol::VOORBELASTING,
              rol::VERLEGD_VERSCHULDIGD, rol::VERLEGD_AFTREKBAAR},
             -cent(eind.btw_te_betalen),
             QStringLiteral("Btw van het jaar")},
            {rol::LENINGEN,
             {rol::LENINGEN},
             -cent(eind.lang_vreemd + eind.kort_leningen),
             QStringLiteral("Saldo leningen")},
        };
        qint64 som = 0;
        for (const auto& [r, leden, doel, tekst] : groepen) {
            const qint64 verschil = doel - groep(leden);
            if (verschil == 0) continue;
            bw.regel(r, verschil, tekst);
            som += verschil;
        }
        if (som != 0) bw.regel(rol::VRAAGPOSTEN, -som, QStringLiteral("Tegenboeking aansluiting"));
        if (!b.regels.isEmpty()) geef(b);
    }
}

Proefbalans bereken_proefbalans(int jaar) {
    Proefbalans p;
    p.jaar = jaar;
    JaarProjectie proj(jaar);
    QHash<int, ProefbalansRij> rijen;
    for (const BeginbalansRegel& r : proj.beginbalans())
        rijen[r.rekening].begin += r.bedrag;
    proj.doorloop([&](const Boeking& b) {
        ++p.boekingen;
        for (const BoekingRegel& r : b.regels) {
            ++p.regels;
            ProefbalansRij& rij = rijen[r.rekening];
            (r.bedrag > 0 ? rij.debet : rij.credit) += std::abs(r.bedrag);
        }
    });
    Db db = get_db();
    for (const QSqlRecord& r : db.rows("SELECT id, code, naam, type, soort FROM grootboek_rekeningen "
                                       "ORDER BY code, id")) {
        const int id = r.value(0).toInt();
        if (!rijen.contains(id)) continue;
        ProefbalansRij rij = rijen.value(id);
        rij.rekening = id;
        rij.code = r.value(1).toString();
        rij.naam = r.value(2).toString();
        rij.balans = (r.value(4).isNull() ? rekening_soort(r.value(3).toString()) : r.value(4).toString()) ==
                     QLatin1String("balans");
        rij.eind = rij.begin + rij.debet - rij.credit;
        if (rij.begin == 0 && rij.debet == 0 && rij.credit == 0) continue;
        p.totaal_debet += rij.debet;
        p.totaal_credit += rij.credit;
        if (!rij.balans) p.resultaat -= rij.eind;
        p.rijen.append(rij);
    }
    return p;
}
