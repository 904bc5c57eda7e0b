#include "sales/creditnotas_store.h"

#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"

#include <QHash>

QString creditnota_notities(const QString& referentie, const QString& reden) {
    return referentie.trimmed() + QStringLiteral(" | ") + reden.trimmed();
}

CreditnotaNotities split_creditnota_notities(const QString& notities) {
    const qsizetype bar = notities.indexOf(QLatin1Char('|'));
    if (bar < 0) return {notities.trimmed(), QString()};
    return {notities.left(bar).trimmed(), notities.mid(bar + 1).trimmed()};
}

QList<CreditnotaRij> load_creditnotas_lijst() {
    Db db = get_db();
    // The lines of credit notes only, in one query.
    const QHash<int, Totalen> totalen =
        get_factuur_totalen_selectie(db, {QStringLiteral("creditnota")}, QString(), QString());
    QSqlQuery q = db.exec("SELECT f.id, f.nummer, f.datum, k.naam, f.notities "
                          "FROM facturen f LEFT JOIN klanten k ON k.id = f.klant_id "
                          "WHERE f.type = 'creditnota' ORDER BY f.datum DESC, f.id DESC");
    QList<CreditnotaRij> out;
    while (next_row(q)) {
        CreditnotaRij r;
        r.id = q.value(0).toInt();
        r.nummer = q.value(1).toString();
        r.datum = q.value(2).toString();
        r.klant = q.value(3).toString();
        if (r.klant.isEmpty()) r.klant = QStringLiteral("–");
        r.referentie = split_creditnota_notities(q.value(4).toString()).referentie;
        r.bruto = totalen.value(r.id).bruto;
        out.append(r);
    }
    return out;
}

QString creditnotas_samenvatting(const QList<CreditnotaRij>& rijen) {
    double som = 0;
    for (const CreditnotaRij& r : rijen)
        som += r.bruto;
    return QStringLiteral("%1 creditnota's  |  Totaal: %2").arg(rijen.size()).arg(fmt_eur(som));
}
