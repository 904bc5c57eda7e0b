#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class Settings;
struct FactuurDocument;

// The invoice that a credit note credits, as its BillingReference names it.
struct UblVerwijzing {
    QString nummer;
    QString datum; // ISO date
};

// What must still be filled in before the invoice can go out as an e-invoice, one Dutch sentence each
// naming the field and where to fill it; empty when nothing is missing.
QStringList ubl_ontbrekend(const FactuurDocument& factuur, const Settings& settings);

// Writes the invoice, or the credit note for type "creditnota", as a UBL 2.1 e-invoice under the
// Dutch rules, with `pdf` embedded, into filepath: (true, filepath), or (false, a Dutch message) when
// something is missing or the file could not be written; an existing file survives a failure.
std::pair<bool, QString> write_factuur_ubl(const FactuurDocument& factuur, const Settings& settings,
                                           const QByteArray& pdf,
                                           const std::optional<UblVerwijzing>& verwijzing,
                                           const QString& filepath);
