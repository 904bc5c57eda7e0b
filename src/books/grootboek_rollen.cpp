#include "books/grootboek_rollen.h"

#include "core/db.h"
#include "purchases/kosten_store.h"

namespace {

QList<GrootboekRol> maak_rollen() {
    QList<GrootboekRol> r{
        {QStringLiteral("vaste_activa"), "0200", "Inventaris", true},
        {QStringLiteral("afschrijving"), "0290", "Afschrijving inventaris", true},
        {QStringLiteral("eigen_vermogen"), "0500", "Eigen vermogen", true},
        {QStringLiteral("prive"), "0600", "Privé", true},
        {QStringLiteral("leningen"), "0700", "Leningen", true},
        {QStringLiteral("kas"), "1000", "Kas", true},
        {QStringLiteral("bank"), "1100", "Bank", true},
        {QStringLiteral("debiteuren"), "1300", "Debiteuren", true},
        {QStringLiteral("crediteuren"), "1600", "Crediteuren", true},
        {QStringLiteral("voorbelasting"), "1630", "Voorbelasting", true},
        {QStringLiteral("btw_verlegd_verschuldigd"), "1650", "Verlegde btw verschuldigd", true},
        {QStringLiteral("btw_verlegd_aftrekbaar"), "1651", "Verlegde btw aftrekbaar", true},
        {QStringLiteral("btw_afdracht"), "1670", "Btw-afdracht", true},
        {QStringLiteral("btw_te_betalen:21%"), "1671", "Af te dragen btw hoog", true},
        {QStringLiteral("btw_te_betalen:9%"), "1672", "Af te dragen btw laag", true},
        {QStringLiteral("vraagposten"), "2000", "Vraagposten", true},
        {QStringLiteral("voorraad"), "3000", "Voorraad", true},
        {QStringLiteral("inkoop"), "4000", "Inkoop algemeen", false},
        {QStringLiteral("kilometervergoeding"), "4500", "Kilometervergoeding", false},
        {QStringLiteral("omzet:21%"), "8000", "Omzet hoog tarief", false},
        {QStringLiteral("omzet:9%"), "8001", "Omzet laag tarief", false},
        {QStringLiteral("omzet:0%"), "8002", "Omzet nultarief", false},
        {QStringLiteral("omzet:verlegd"), "8100", "Omzet btw verlegd", false},
        {QStringLiteral("omzet:eu"), "8110", "Omzet binnen de EU", false},
        {QStringLiteral("omzet:export"), "8120", "Omzet export buiten de EU", false},
        {QStringLiteral("omzet:buiten_eu_dienst"), "8130", "Omzet diensten buiten de EU", false},
        {QStringLiteral("omzet:kor"), "8140", "Omzet kleineondernemersregeling", false},
    };
    // The expense categories get the seeded expense accounts where one carries the category's name.
    static const QHash<QString, QString> codes{{"Brandstof", "4130"},        {"Telefoon/Internet", "4110"},
                                               {"Kantoorartikelen", "4120"}, {"Representatie", "4150"},
                                               {"Abonnementen", "4210"},     {"Reiskosten", "4140"},
                                               {"Verzekering", "4170"},      {"Huur", "4180"},
                                               {"Onderhoud", "4190"},        {"Marketing", "4160"},
                                               {"Opleiding", "4200"},        {"Overig", "4300"}};
    int vrij = 4400;
    for (const QString& cat : KOSTEN_CATS())
        r.append({QStringLiteral("kosten:") + cat, codes.value(cat, QString::number(vrij++)), cat, false});
    return r;
}

} // namespace

const QList<GrootboekRol>& GROOTBOEK_ROLLEN() {
    static const QList<GrootboekRol> rollen = maak_rollen();
    return rollen;
}

QString rol_omschrijving(const QString& r) {
    static const QHash<QString, QString> teksten{
        {"vaste_activa", "Vaste activa (aanschaf)"},
        {"afschrijving", "Afschrijving vaste activa"},
        {"eigen_vermogen", "Eigen vermogen"},
        {"prive", "Privé"},
        {"leningen", "Leningen"},
        {"kas", "Kas"},
        {"bank", "Bank"},
        {"debiteuren", "Debiteuren"},
        {"crediteuren", "Crediteuren"},
        {"voorbelasting", "Voorbelasting"},
        {"btw_verlegd_verschuldigd", "Verlegde btw verschuldigd"},
        {"btw_verlegd_aftrekbaar", "Verlegde btw aftrekbaar"},
        {"btw_afdracht", "Btw-afdracht"},
        {"vraagposten", "Vraagposten"},
        {"voorraad", "Voorraad"},
        {"inkoop", "Inkoop"},
        {"kilometervergoeding", "Kilometervergoeding"},
    };
    if (teksten.contains(r)) return teksten.value(r);
    const int dubbele = int(r.indexOf(u':'));
    const QString soort = r.left(dubbele), rest = r.mid(dubbele + 1);
    if (soort == QLatin1String("btw_te_betalen")) return QStringLiteral("Af te dragen btw ") + rest;
    if (soort == QLatin1String("omzet")) return QStringLiteral("Omzet ") + rest;
    if (soort == QLatin1String("kosten")) return QStringLiteral("Kosten ") + rest;
    return r;
}

QHash<QString, int> rol_rekeningen(Db& db) {
    QHash<QString, int> out;
    for (const QSqlRecord& r : db.rows("SELECT r.rol, r.rekening_id FROM grootboek_rollen r "
                                       "JOIN grootboek_rekeningen g ON g.id = r.rekening_id"))
        out.insert(r.value(0).toString(), r.value(1).toInt());
    bool ontbreekt = false;
    for (const GrootboekRol& g : GROOTBOEK_ROLLEN())
        ontbreekt = ontbreekt || !out.contains(g.rol);
    if (!ontbreekt) return out;

    Transaction tx(db);
    for (const GrootboekRol& g : GROOTBOEK_ROLLEN()) {
        if (out.contains(g.rol)) continue;
        const QString soort = g.balans ? QStringLiteral("balans") : QStringLiteral("winst_verlies");
        // An account with the proposed code and a fitting kind is taken over; else one is made.
        QVariant id = db.scalar("SELECT id FROM grootboek_rekeningen WHERE code = ? AND "
                                "coalesce(soort, CASE WHEN type = 'balans' THEN 'balans' ELSE "
                                "'winst_verlies' END) = ? ORDER BY id LIMIT 1",
                                {g.code, soort});
        if (!id.isValid() || id.isNull()) {
            const QString type = g.balans                                   ? QStringLiteral("balans")
                                 : g.rol.startsWith(QLatin1String("omzet")) ? QStringLiteral("verkoop")
                                 : g.rol == rol::INKOOP                     ? QStringLiteral("inkoop")
                                                                            : QStringLiteral("kosten");
            id = db.insert("INSERT INTO grootboek_rekeningen (code, naam, type, actief, soort) "
                           "VALUES (?,?,?,1,?)",
                           {g.code, g.naam, type, soort});
        }
        db.exec("INSERT OR REPLACE INTO grootboek_rollen (rol, rekening_id) VALUES (?,?)", {g.rol, id});
        out.insert(g.rol, id.toInt());
    }
    tx.commit();
    return out;
}

QHash<QString, int> rol_rekeningen() {
    Db db = get_db();
    return rol_rekeningen(db);
}

void zet_rol_rekening(const QString& r, int rekening_id) {
    Db db = get_db();
    db.exec("INSERT OR REPLACE INTO grootboek_rollen (rol, rekening_id) VALUES (?,?)", {r, rekening_id});
}

namespace rol {
QString btw_te_betalen(const QString& tarief) {
    return QStringLiteral("btw_te_betalen:") + tarief;
}
QString omzet(const QString& regeling, const QString& tarief) {
    if (regeling.isEmpty() || regeling == QLatin1String("binnenland"))
        return QStringLiteral("omzet:") + tarief;
    return QStringLiteral("omzet:") + regeling;
}
QString kosten(const QString& categorie) {
    return QStringLiteral("kosten:") +
           (KOSTEN_CATS().contains(categorie) ? categorie : QStringLiteral("Overig"));
}
} // namespace rol
