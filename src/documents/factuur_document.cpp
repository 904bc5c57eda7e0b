#include "documents/factuur_document.h"

#include "core/db.h"
#include "sales/definitief.h"
#include "sales/facturen_store.h"

std::optional<FactuurDocument> load_factuur_document(int factuur_id) {
    const std::optional<FactuurRecord> f = load_factuur(factuur_id);
    if (!f) return std::nullopt;
    FactuurDocument d;
    d.type = f->type;
    d.nummer = f->nummer;
    d.datum = f->datum;
    d.leverancier = f->leverancier.toString();
    d.regels = f->regels;
    d.btw_regeling = f->btw_regeling;
    d.leverdatum = f->leverdatum;
    d.leverdatum_tot = f->leverdatum_tot;
    // The editor's record reads a missing status as "openstaand"; the document prints what is stored.
    d.status = get_db().scalar("SELECT status FROM facturen WHERE id = ?", {factuur_id}).toString();
    if (d.type == QLatin1String("creditnota")) d.referentie = creditnota_referentie(f->notities);
    if (!f->klant_id.isNull()) d.klant = load_klant(f->klant_id.toInt());
    // A final document shows the customer as it was when it was sent.
    if (auto vast = klant_snapshot(factuur_id)) d.klant = vast;
    return d;
}

std::optional<int> laatste_verkoopfactuur_id() {
    if (auto r = get_db().row("SELECT id FROM facturen WHERE type = 'verkoop' ORDER BY id DESC LIMIT 1"))
        return r->value(0).toInt();
    return std::nullopt;
}

QString creditnota_referentie(const QString& notities) {
    return notities.section(QStringLiteral(" | "), 0, 0).trimmed();
}
