#pragma once
#include <QString>
#include <QVariant>

// Books that are odd but possible, for the double-entry view and the audit file: every invoice status,
// reverse charge, bank links before and after the invoice and for another amount, sub-cent expenses and
// allowances, an expense category that no longer exists, fixed assets and a loan, an opening bank
// balance. Replaces the documents of the demo administration (customers and suppliers stay).
void vul_boek_randgevallen();

// The pieces such books are made of: a bank line (linked to an invoice when one is given), an expense
// with its VAT treatment, and an invoice's VAT treatment.
int bankregel(const QString& datum, double bedrag, const QVariant& factuur = {});
void kostenpost(const QString& datum, const QString& cat, double bedrag, const QString& tarief,
                const QString& regeling = QStringLiteral("binnenland"));
void zet_regeling(int factuur, const QString& regeling);
