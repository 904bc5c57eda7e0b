#include "books/boekjaar_afsluiting.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/factuur_totalen_store.h"
#include "core/money.h"

#include <QHash>
#include <QSet>

namespace {
QString jaar_van(int jaar) {
    return QString::number(jaar) + u'-';
}
} // namespace

QList<int> af_te_sluiten_jaren() {
    Db db = get_db();
    QSet<int> gesloten;
    for (const QSqlRecord& r : db.rows("SELECT jaar FROM boekjaren WHERE gesloten = 1"))
        gesloten.insert(r.value(0).toInt());
    QList<int> jaren;
    const int nu = today().year();
    for (int j = nu - 1; j >= nu - 5; --j)
        if (!gesloten.contains(j)) jaren.append(j);
    return jaren;
}

BoekjaarSamenvatting boekjaar_samenvatting(int jaar) {
    Db db = get_db();
    BoekjaarSamenvatting s;
    struct Rij {
        int id;
        bool verkoop;
        bool open;
        bool credit; // a supplier's credit note lowers the costs
    };
    QList<Rij> rijen;
    QSqlQuery q = db.exec("SELECT id, type, status FROM facturen WHERE substr(datum, 1, 5) = ? "
                          "AND type IN ('verkoop', 'inkoop', 'inkoop_creditnota') ORDER BY id",
                          {jaar_van(jaar)});
    while (next_row(q))
        rijen.append({q.value(0).toInt(), q.value(1).toString() == QLatin1String("verkoop"),
                      q.value(2).toString() == QLatin1String("openstaand"),
                      q.value(1).toString() == QLatin1String("inkoop_creditnota")});
    QList<int> ids;
    for (const Rij& r : rijen)
        ids.append(r.id);
    const QHash<int, Totalen> totalen = ids.isEmpty() ? QHash<int, Totalen>() : get_factuur_totalen(db, ids);
    for (const Rij& r : rijen) {
        const double netto = totalen.value(r.id).netto;
        if (r.verkoop) {
            s.omzet += netto;
            if (r.open) ++s.openstaand;
        } else {
            s.kosten += r.credit ? -netto : netto;
        }
    }
    s.winst = s.omzet - s.kosten;
    return s;
}

QString samenvatting_tekst(const BoekjaarSamenvatting& s) {
    return QStringLiteral("Omzet: %1  |  Kosten: %2  |  Winst: %3\nOpenstaande facturen: %4")
        .arg(fmt_eur(s.omzet), fmt_eur(s.kosten), fmt_eur(s.winst))
        .arg(s.openstaand);
}

TeArchiveren te_archiveren(int jaar) {
    Db db = get_db();
    TeArchiveren t;
    QSqlQuery q = db.exec("SELECT type, COUNT(*) FROM facturen WHERE substr(datum, 1, 5) = ? "
                          "AND status = 'openstaand' GROUP BY type",
                          {jaar_van(jaar)});
    while (next_row(q)) {
        const QString type = q.value(0).toString();
        const int n = q.value(1).toInt();
        if (type == QLatin1String("inkoop"))
            t.inkoop += n;
        else if (type == QLatin1String("creditnota"))
            t.creditnota += n;
        else
            t.verkoop += n; // every other type is sales-side, as the lists file it
    }
    return t;
}

QString afsluiten_vraag(int jaar, const TeArchiveren& t) {
    QString vraag = QStringLiteral("Weet u zeker dat u boekjaar %1 wilt afsluiten?\n\n").arg(jaar);
    if (t.totaal() == 0) return vraag + QStringLiteral("Er zijn geen openstaande facturen in %1.").arg(jaar);
    QStringList delen;
    if (t.verkoop) delen << QStringLiteral("%1 verkoop").arg(t.verkoop);
    if (t.inkoop) delen << QStringLiteral("%1 inkoop").arg(t.inkoop);
    if (t.creditnota)
        delen << (t.creditnota == 1 ? QStringLiteral("1 creditnota")
                                    : QStringLiteral("%1 creditnota's").arg(t.creditnota));
    return vraag +
           QStringLiteral("%1 openstaande %2 worden gearchiveerd als 'verlopen' (%3). Ze tellen daarna "
                          "niet meer als debiteur of crediteur.")
               .arg(t.totaal())
               .arg(t.totaal() == 1 ? QStringLiteral("factuur") : QStringLiteral("facturen"))
               .arg(delen.join(QStringLiteral(", ")));
}

void sluit_boekjaar_af(int jaar) {
    Db db = get_db();
    Transaction tx(db);
    db.exec("UPDATE facturen SET status = 'verlopen' WHERE substr(datum, 1, 5) = ? AND status = 'openstaand'",
            {jaar_van(jaar)});
    db.exec("INSERT INTO boekjaren (jaar, gesloten, gesloten_op) VALUES (?, 1, ?)",
            {jaar, iso_datum(today())});
    tx.commit();
}
