#pragma once
#include <QStringList>
#include <optional>

class QWidget;

// The dialog side of final invoices, shared by the invoice lists, the editors and the exports.

// Makes a sales invoice or credit note final because it is about to leave the program (PDF, print,
// mail, UBL). When the invoice requirements are not met it says in Dutch what is missing ("Definitief
// maken") and answers false: nothing may leave then. Drafts of other kinds pass unchanged.
bool definitief_voor_verzenden(QWidget* parent, int factuur_id);

// "Definitief maken": asks, then makes the document final; answers whether it became final.
bool definitief_maken_vragen(QWidget* parent, int factuur_id);

// When one of the dates falls in a period whose VAT return was filed, asks whether the user wants to
// make a correction; true when none is filed or the user confirmed. The caller then saves under a
// wijzigingslog::CorrectieBevestigd.
bool correctie_bevestigen(QWidget* parent, const QStringList& datums);
// The same for a document about to be saved with this date (and its stored date, when it has an id).
bool correctie_bevestigen_document(QWidget* parent, std::optional<int> factuur_id, const QString& datum);
// The same for an expense (kosten) with this date and its stored one.
bool correctie_bevestigen_kosten(QWidget* parent, std::optional<int> kosten_id, const QString& datum);
