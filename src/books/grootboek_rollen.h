#pragma once
#include <QHash>
#include <QList>
#include <QString>

class Db;

// The fixed roles of the double-entry view, each mapped to one ledger account. A role without an
// account gets one on first use: an existing account with the proposed code, else a new account with
// the proposed code and Dutch name.
struct GrootboekRol {
    QString rol;  // key, e.g. "debiteuren", "omzet:21%", "kosten:Brandstof"
    QString code; // proposed account code
    QString naam; // proposed account name
    bool balans = true;
};

// Every role, in the order the chart of accounts page lists them.
const QList<GrootboekRol>& GROOTBOEK_ROLLEN();
// The Dutch label of a role for the roles dialog.
QString rol_omschrijving(const QString& rol);

// The account behind each role, proposing and creating what is missing (in one transaction).
QHash<QString, int> rol_rekeningen(Db& db);
QHash<QString, int> rol_rekeningen();
// Points a role at an account.
void zet_rol_rekening(const QString& rol, int rekening_id);

// Role keys that the projection uses.
namespace rol {
inline const QString DEBITEUREN = QStringLiteral("debiteuren");
inline const QString CREDITEUREN = QStringLiteral("crediteuren");
inline const QString BANK = QStringLiteral("bank");
inline const QString KAS = QStringLiteral("kas");
inline const QString BTW_AFDRACHT = QStringLiteral("btw_afdracht");
inline const QString VOORBELASTING = QStringLiteral("voorbelasting");
inline const QString VERLEGD_VERSCHULDIGD = QStringLiteral("btw_verlegd_verschuldigd");
inline const QString VERLEGD_AFTREKBAAR = QStringLiteral("btw_verlegd_aftrekbaar");
inline const QString INKOOP = QStringLiteral("inkoop");
inline const QString KILOMETERS = QStringLiteral("kilometervergoeding");
inline const QString PRIVE = QStringLiteral("prive");
inline const QString VASTE_ACTIVA = QStringLiteral("vaste_activa");
inline const QString AFSCHRIJVING = QStringLiteral("afschrijving");
inline const QString LENINGEN = QStringLiteral("leningen");
inline const QString VOORRAAD = QStringLiteral("voorraad");
inline const QString EIGEN_VERMOGEN = QStringLiteral("eigen_vermogen");
inline const QString VRAAGPOSTEN = QStringLiteral("vraagposten");
// "btw_te_betalen:21%", "btw_te_betalen:9%"
QString btw_te_betalen(const QString& tarief);
// Domestic revenue per rate ("omzet:21%") or, for a treatment without Dutch VAT, per treatment
// ("omzet:verlegd").
QString omzet(const QString& regeling, const QString& tarief);
// "kosten:<category>"; an unknown category counts as "Overig".
QString kosten(const QString& categorie);
} // namespace rol
