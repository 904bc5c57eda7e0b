#include "core/ui/correctie_vraag.h"

#include "core/db.h"
#include "core/ui/prompts.h"
#include "core/wijzigingslog.h"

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
