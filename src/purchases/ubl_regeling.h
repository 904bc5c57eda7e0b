#pragma once
#include <QString>
#include <QStringList>

// The purchase treatment of an e-invoice from its tax categories and the seller's and buyer's
// countries (the buyer is us, in the Netherlands, unless told): reverse charge (AE) is domestic
// ("verlegd") from a seller in the buyer's country and "eu" from another EU country; an
// intra-community supply (K) "eu"; export (G) and out of scope (O) "buiten_eu"; standard, zero rated and
// exempt (S, Z, E) "binnenland".
QString inkoop_regeling_uit_ubl(const QStringList& categorieen, const QString& verkoper_land,
                                const QString& koper_land = QStringLiteral("NL"));
