#include "sales/definitief.h"

#include "core/btw_regeling.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/regels_store.h"
#include "core/settings.h"
#include "core/wijzigingslog.h"
#include "sales/creditnotas_store.h"
#include "sales/facturen_store.h"

#include <nlohmann/json.hpp>

namespace {
bool leeg(const QString& s) {
    return s.trimmed().isEmpty();
}
bool bekend_tarief(const QString& t) {
    return t == QLatin1String("21%") || t == QLatin1String("9%") || t == QLatin1String("0%");
}
} // namespace

QStringList ontbrekende_factuureisen(const FactuurEisenInvoer& in) {
    QStringList out;
    const bool credit = in.type == QLatin1String("creditnota");
    if (leeg(in.bedrijf_naam)) out << QStringLiteral("Uw bedrijfsnaam ontbreekt (Instellingen).");
    if (leeg(in.bedrijf_adres) || leeg(in.bedrijf_stad))
        out << QStringLiteral("Uw adres ontbreekt (Instellingen: adres en plaats).");
    if (leeg(in.bedrijf_kvk)) out << QStringLiteral("Uw KvK-nummer ontbreekt (Instellingen).");
    if (leeg(in.bedrijf_btwnr)) out << QStringLiteral("Uw btw-nummer ontbreekt (Instellingen).");
    if (!in.klant) {
        out << QStringLiteral("De factuur heeft geen klant, of de klant bestaat niet meer.");
    } else {
        if (leeg(in.klant->naam)) out << QStringLiteral("De naam van de klant ontbreekt.");
        if (leeg(in.klant->adres) || leeg(in.klant->stad))
            out << QStringLiteral("Het adres van de klant ontbreekt (adres en plaats).");
    }
    if (leeg(in.nummer)) out << QStringLiteral("Het factuurnummer ontbreekt.");
    if (!parse_iso_datum(in.datum).isValid()) out << QStringLiteral("De factuurdatum ontbreekt.");
    // A delivery on another day than the invoice date must be on the invoice; a typed one that is no date
    // says nothing.
    if (!leeg(in.leverdatum) && !parse_iso_datum(in.leverdatum).isValid())
        out << QStringLiteral("De leverdatum wijkt af van de factuurdatum maar is geen geldige datum.");
    if (in.regels.isEmpty()) out << QStringLiteral("Er staan geen regels op de factuur.");
    for (int i = 0; i < in.regels.size(); ++i) {
        const Regel& r = in.regels.at(i);
        if (leeg(r.omschrijving)) out << QStringLiteral("Regel %1: de omschrijving ontbreekt.").arg(i + 1);
        if (r.aantal == 0) out << QStringLiteral("Regel %1: het aantal ontbreekt.").arg(i + 1);
        if (!bekend_tarief(r.btw_tarief))
            out << QStringLiteral("Regel %1: het btw-tarief ontbreekt of is onbekend.").arg(i + 1);
    }
    const QString regeling = btw::verkoop_regeling(in.btw_regeling);
    if ((regeling == btw::VERLEGD || regeling == btw::EU) && (!in.klant || leeg(in.klant->btwnr)))
        out << QStringLiteral("Het btw-nummer van de klant ontbreekt (verplicht bij btw verlegd en bij "
                              "leveringen binnen de EU).");
    if (credit && leeg(in.referentie))
        out << QStringLiteral("De verwijzing naar de gecrediteerde factuur ontbreekt.");
    return out;
}

std::optional<FactuurEisenInvoer> factuureisen_invoer(int factuur_id, const Settings& s) {
    const std::optional<FactuurRecord> f = load_factuur(factuur_id);
    if (!f) return std::nullopt;
    FactuurEisenInvoer in;
    in.type = f->type;
    in.bedrijf_naam = s.value(QStringLiteral("bedrijf_naam"));
    in.bedrijf_adres = s.value(QStringLiteral("bedrijf_adres"));
    in.bedrijf_postcode = s.value(QStringLiteral("bedrijf_postcode"));
    in.bedrijf_stad = s.value(QStringLiteral("bedrijf_stad"));
    in.bedrijf_kvk = s.value(QStringLiteral("bedrijf_kvk"));
    in.bedrijf_btwnr = s.value(QStringLiteral("bedrijf_btwnr"));
    if (!f->klant_id.isNull()) in.klant = load_klant(f->klant_id.toInt());
    in.nummer = f->nummer;
    in.datum = f->datum;
    in.regels = f->regels;
    in.referentie = split_creditnota_notities(f->notities).referentie;
    Db db = get_db();
    if (const auto r = db.row("SELECT btw_regeling, leverdatum FROM facturen WHERE id = ?", {factuur_id})) {
        in.btw_regeling = r->value(0).toString();
        const QString lever = r->value(1).toString();
        if (lever != in.datum) in.leverdatum = lever;
    }
    return in;
}

bool kan_definitief(const QString& type) {
    return type == QLatin1String("verkoop") || type == QLatin1String("creditnota");
}

bool is_definitief(Db& db, int factuur_id) {
    return db.scalar("SELECT definitief FROM facturen WHERE id = ?", {factuur_id}).toInt() == 1;
}
bool is_definitief(int factuur_id) {
    Db db = get_db();
    return is_definitief(db, factuur_id);
}

QString klant_naar_json(const Klant& k) {
    nlohmann::ordered_json j;
    const auto t = [](const QString& s) { return s.toStdString(); };
    j["naam"] = t(k.naam);
    j["email"] = t(k.email);
    j["telefoon"] = t(k.telefoon);
    j["kvk"] = t(k.kvk);
    j["btwnr"] = t(k.btwnr);
    j["adres"] = t(k.adres);
    j["postcode"] = t(k.postcode);
    j["stad"] = t(k.stad);
    j["land"] = t(k.land);
    j["zakelijk"] = k.zakelijk ? 1 : 0;
    return QString::fromStdString(j.dump());
}

Klant klant_uit_json(const QString& json) {
    Klant k;
    const auto j = nlohmann::json::parse(json.toStdString(), nullptr, false);
    if (!j.is_object()) return k;
    const auto t = [&](const char* key) {
        const auto it = j.find(key);
        return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    k.naam = t("naam");
    k.email = t("email");
    k.telefoon = t("telefoon");
    k.kvk = t("kvk");
    k.btwnr = t("btwnr");
    k.adres = t("adres");
    k.postcode = t("postcode");
    k.stad = t("stad");
    k.land = t("land");
    const auto z = j.find("zakelijk");
    k.zakelijk = z == j.end() || !z->is_number() || z->get<int>() != 0;
    return k;
}

std::optional<Klant> klant_snapshot(int factuur_id) {
    Db db = get_db();
    const auto r =
        db.row("SELECT definitief, klant_gegevens, klant_id FROM facturen WHERE id = ?", {factuur_id});
    if (!r || r->value(0).toInt() != 1 || r->value(1).isNull()) return std::nullopt;
    Klant k = klant_uit_json(r->value(1).toString());
    k.id = r->value(2).toInt();
    return k;
}

std::pair<bool, QString> maak_definitief(int factuur_id) {
    return maak_definitief(factuur_id, load_settings());
}

std::pair<bool, QString> maak_definitief(int factuur_id, const Settings& settings) {
    const std::optional<FactuurEisenInvoer> in = factuureisen_invoer(factuur_id, settings);
    if (!in) return {false, QStringLiteral("Factuur niet gevonden")};
    if (!kan_definitief(in->type) || is_definitief(factuur_id)) return {true, QString()};
    const QStringList mist = ontbrekende_factuureisen(*in);
    if (!mist.isEmpty())
        return {false, QStringLiteral("De factuur kan nog niet definitief worden; dit ontbreekt:\n• ") +
                           mist.join(QStringLiteral("\n• "))};
    Db db = get_db();
    Transaction tx(db);
    db.exec("UPDATE facturen SET definitief = 1, definitief_op = ?, klant_gegevens = ? WHERE id = ? AND "
            "COALESCE(definitief, 0) = 0",
            {iso_datum(today()), klant_naar_json(*in->klant), factuur_id});
    tx.commit();
    return {true, QString()};
}

bool regels_gewijzigd(Db& db, int factuur_id, const QList<Regel>& regels) {
    const QList<Regel> bewaard = load_regels(db, RegelTabel::Factuur, factuur_id);
    if (bewaard.size() != regels.size()) return true;
    for (int i = 0; i < regels.size(); ++i) {
        const Regel& a = bewaard.at(i);
        const Regel& b = regels.at(i);
        if (a.omschrijving != b.omschrijving || a.aantal != b.aantal || a.prijs != b.prijs ||
            a.btw_tarief != b.btw_tarief)
            return true;
    }
    return false;
}

bool regels_herschrijven(Db& db, int factuur_id, const QList<Regel>& regels) {
    const auto r = db.row("SELECT definitief, datum FROM facturen WHERE id = ?", {factuur_id});
    if (!r) return true;
    const QString datum = r->value(1).toString();
    const bool vast = r->value(0).toInt() == 1 || wijzigingslog::in_gesloten_jaar(db, datum) ||
                      wijzigingslog::in_ingediende_periode(db, datum);
    return !vast || regels_gewijzigd(db, factuur_id, regels);
}

int crediteer_factuur(int factuur_id, const QList<int>& regel_indexen) {
    const std::optional<FactuurRecord> f = load_factuur(factuur_id);
    if (!f || f->type != QLatin1String("verkoop")) throw DbError(QStringLiteral("Factuur niet gevonden"));
    Db db = get_db();
    if (!is_definitief(db, factuur_id))
        throw DbError(QStringLiteral("Alleen een definitieve factuur wordt gecrediteerd; een concept past u "
                                     "gewoon aan."));
    FactuurRecord c;
    c.type = QStringLiteral("creditnota");
    c.status = QStringLiteral("betaald");
    c.datum = iso_datum(today());
    c.klant_id = f->klant_id;
    if (regel_indexen.isEmpty()) {
        c.regels = f->regels;
    } else {
        for (int i : regel_indexen)
            if (i >= 0 && i < f->regels.size()) c.regels.append(f->regels.at(i));
    }
    if (c.regels.isEmpty()) throw DbError(QStringLiteral("Kies ten minste één regel om te crediteren."));
    c.notities = creditnota_notities(f->nummer, QStringLiteral("Creditering van factuur %1").arg(f->nummer));
    Transaction tx(db);
    const int id = insert_factuur(db, c);
    // The credit note carries the invoice's VAT treatment and delivery, so it reverses the same boxes.
    db.exec(
        "UPDATE facturen SET btw_regeling = (SELECT btw_regeling FROM facturen WHERE id = ?), leverdatum = "
        "(SELECT leverdatum FROM facturen WHERE id = ?), leverdatum_tot = (SELECT leverdatum_tot FROM "
        "facturen WHERE id = ?) WHERE id = ?",
        {factuur_id, factuur_id, factuur_id, id});
    tx.commit();
    return id;
}
