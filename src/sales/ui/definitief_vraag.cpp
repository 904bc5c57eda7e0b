#include "sales/ui/definitief_vraag.h"

#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/ui/prompts.h"
#include "sales/definitief.h"
#include "sales/facturen_store.h"

bool definitief_voor_verzenden(QWidget* parent, int factuur_id) {
    try {
        // A document that went meanwhile is reported by the writer that misses it.
        if (!factuur_nummer(factuur_id)) return true;
        const auto [ok, tekst] = maak_definitief(factuur_id);
        if (!ok) prompts::warning(parent, QStringLiteral("Definitief maken"), tekst);
        return ok;
    } catch (const DbError& e) {
        prompts::critical(parent, QStringLiteral("Fout"), db_foutmelding(e));
        return false;
    }
}

bool definitief_maken_vragen(QWidget* parent, int factuur_id) {
    try {
        if (is_definitief(factuur_id)) {
            prompts::information(parent, QStringLiteral("Definitief maken"),
                                 QStringLiteral("Dit document is al definitief."));
            return false;
        }
        const QString nummer = factuur_nummer(factuur_id).value_or(QString());
        if (!prompts::question(parent, QStringLiteral("Definitief maken"),
                               QStringLiteral("%1 definitief maken? Nummer, datum, klant, regels en bedragen "
                                              "kunnen daarna niet meer wijzigen; corrigeren gaat dan met een "
                                              "creditnota.")
                                   .arg(nummer)))
            return false;
    } catch (const DbError& e) {
        prompts::critical(parent, QStringLiteral("Fout"), db_foutmelding(e));
        return false;
    }
    return definitief_voor_verzenden(parent, factuur_id);
}
