#pragma once
#include "documents/pdf_flow.h"

#include <QList>
#include <QString>

// The five yearly PDF reports, each computed on its own from the year's documents (sales and purchase
// invoices, expenses, trips). Credit notes and bank lines play no part.
struct JaarRapport {
    QString titel;
    QList<pdf::FlowItem> items;
};

JaarRapport jaaroverzicht_rapport(int jaar);
// Per quarter the figures of that quarter's VAT return: output VAT, input VAT, payable.
JaarRapport btw_rapport(int jaar);
JaarRapport winst_verlies_rapport(int jaar);
JaarRapport kilometer_rapport(int jaar);
JaarRapport kosten_rapport(int jaar);

// The first and last day of a year as ISO texts; text that is no ISO date falls outside.
std::pair<QString, QString> jaar_grenzen(int jaar);
