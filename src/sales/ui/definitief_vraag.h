#pragma once
class QWidget;

// The dialog side of final invoices, shared by the invoice lists, the editors and the exports.

// Makes a sales invoice or credit note final because it is about to leave the program (PDF, print,
// mail, UBL). When the invoice requirements are not met it says in Dutch what is missing ("Definitief
// maken") and answers false: nothing may leave then. Drafts of other kinds pass unchanged.
bool definitief_voor_verzenden(QWidget* parent, int factuur_id);

// "Definitief maken": asks, then makes the document final; answers whether it became final.
bool definitief_maken_vragen(QWidget* parent, int factuur_id);
