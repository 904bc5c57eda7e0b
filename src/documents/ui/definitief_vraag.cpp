#include "documents/ui/definitief_vraag.h"

#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/ui/prompts.h"
#include "core/wijzigingslog.h"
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

bool correctie_bevestigen(QWidget* parent, const QStringList& datums) {
    bool ingediend = false;
    try {
        Db db = get_db();
        for (const QString& d : datums)
            if (!d.isEmpty() && wijzigingslog::in_ingediende_periode(db, d)) ingediend = true;
    } catch (const DbError&) {
        return true; // the save itself reports the database's trouble
    }
    if (!ingediend) return true;
    return prompts::question(
        parent, QStringLiteral("Correctie na aangifte"),
        QStringLiteral("Dit document valt in een periode waarvan de btw-aangifte al is "
                       "ingediend. Wilt u een correctie maken? De wijziging wordt "
                       "vastgelegd en de periode toont daarna het verschil per rubriek."));
}

bool correctie_bevestigen_document(QWidget* parent, std::optional<int> factuur_id, const QString& datum) {
    QStringList datums{datum};
    if (factuur_id) {
        try {
            Db db = get_db();
            datums.append(db.scalar("SELECT datum FROM facturen WHERE id = ?", {*factuur_id}).toString());
        } catch (const DbError&) {
        }
    }
    return correctie_bevestigen(parent, datums);
}

bool correctie_bevestigen_kosten(QWidget* parent, std::optional<int> kosten_id, const QString& datum) {
    QStringList datums{datum};
    if (kosten_id && *kosten_id > 0) {
        try {
            Db db = get_db();
            datums.append(db.scalar("SELECT datum FROM kosten WHERE id = ?", {*kosten_id}).toString());
        } catch (const DbError&) {
        }
    }
    return correctie_bevestigen(parent, datums);
}
