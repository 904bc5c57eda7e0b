#pragma once
#include <QList>
#include <QString>

class FactuurDialog;
class RegisterTable;
class QWidget;

// Final invoices in the sales lists and the editor.

// The row buttons of a sales list: drafts may be made final ("definitief") and deleted, final ones
// credited ("crediteer") and never deleted. `ids` are the rows' invoice ids in row order.
void definitief_rijknoppen(RegisterTable* tabel, const QList<int>& ids, const QStringList& alle_knoppen);

// Handles the row buttons "definitief" and "crediteer"; answers whether something changed.
bool definitief_rij_actie(QWidget* parent, const QString& key, int factuur_id);

// "Crediteren": lets the user tick lines and makes the credit note; answers whether one was made.
bool crediteren_vragen(QWidget* parent, int factuur_id);

// Around a row action: whether it made a draft final (the PDF, print, mail and UBL buttons do).
class VerzendWacht {
public:
    VerzendWacht(const QString& key, int factuur_id);
    bool werd_definitief() const;

private:
    int id_ = 0;
    bool let_op_ = false;
};

// A loaded sales invoice in the editor: a final one is shown read-only but for its status and payment
// date, with "Crediteren"; a draft gets "Definitief maken".
void toon_definitief_in_editor(FactuurDialog& dialog);
