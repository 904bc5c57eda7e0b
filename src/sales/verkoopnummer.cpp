#include "sales/verkoopnummer.h"

#include "core/db.h"
#include "core/numbering.h"

QString vrij_verkoopnummer(Db& db) {
    const QString nummer = genereer_factuurnummer(db, QStringLiteral("verkoop"));
    if (db.row("SELECT 1 FROM facturen WHERE nummer = ?", {nummer}))
        throw DbError(QStringLiteral("Factuurnummer %1 bestaat al. Neem {NR} op in het factuurnummer-formaat "
                                     "(Instellingen) en probeer het opnieuw.")
                          .arg(nummer));
    return nummer;
}
