#pragma once
#include <QList>
#include <QString>
#include <optional>

#include "core/klant.h"
#include "core/money.h"

// What an invoice document shows of the invoice, as plain values. A stored invoice is loaded into
// one; an editor, the designer or a preview fills one from what it holds, and both draw alike.
struct FactuurDocument {
    QString type = QStringLiteral("verkoop"); // "creditnota" draws and exports a credit note
    QString nummer;
    QString datum;              // stored form; printed through toon_datum
    QString status;             // printed in capitals; empty for none
    QString leverancier;        // the address when there is no customer
    std::optional<Klant> klant; // absent: no customer, or one that no longer exists
    QList<Regel> regels;        // in stored order
    QString referentie;         // a credit note's reference to the invoice it credits
    QString btw_regeling = QStringLiteral("binnenland"); // core/btw_regeling.h
    QString leverdatum;                                  // ISO; empty: the invoice date
    QString leverdatum_tot;                              // ISO end of a delivery period; empty: one day
};

// The reference of a credit note: its notes up to the first " | ", trimmed.
QString creditnota_referentie(const QString& notities);
