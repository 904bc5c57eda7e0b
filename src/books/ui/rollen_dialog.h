#pragma once
#include <QDialog>
#include <QHash>
#include <QList>

class QComboBox;
class QTableWidget;

// Which ledger account each system role of the double-entry view books on (debtors, bank, VAT,
// revenue per rate, costs per category, ...). Missing roles are proposed when the dialog opens.
class RollenDialog : public QDialog {
    Q_OBJECT
public:
    explicit RollenDialog(QWidget* parent);
    void _save();

    QTableWidget* tabel = nullptr;
    QHash<QString, QComboBox*> combos; // per role key
};
