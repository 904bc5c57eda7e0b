#pragma once
#include <QDate>
#include <QVariant>

class QComboBox;
class DateField;
class QDateEdit;

// Fields the quote and credit-note dialogs share.

// "-- Selecteer klant --" (no customer), then every customer by name, the id as item data.
void vul_klanten_combo(QComboBox* combo, const QString& geen = QStringLiteral("-- Selecteer klant --"));
// Selects the customer with this id; without a match "-- Selecteer klant --" stays.
void kies_klant(QComboBox* combo, const QVariant& klant_id);
// The chosen customer's id, or null.
QVariant gekozen_klant(const QComboBox* combo);

// A date field with a calendar, shown as dd-MM-yyyy.
DateField* document_datum_veld(const QDate& datum);
// Sets the field from stored "yyyy-MM-dd" text; other text leaves it as it is.
void zet_datum(QDateEdit* veld, const QString& iso);
