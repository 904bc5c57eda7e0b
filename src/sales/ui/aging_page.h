#pragma once
#include "core/ui/page.h"

#include <QList>

class QLabel;
class RegisterTable;
struct OpenstaandeFactuur;

// What customers still owe and what is still to be paid, oldest first, with the days each invoice
// has been open. Read-only.
class AgingPage : public Page {
    Q_OBJECT
public:
    explicit AgingPage(QWidget* parent = nullptr);
    void refresh() override;

    RegisterTable* tbl_debiteuren = nullptr;
    RegisterTable* tbl_crediteuren = nullptr;
    QLabel* lbl_debiteuren_totaal = nullptr;
    QLabel* lbl_crediteuren_totaal = nullptr;

private:
    void _build();
    static void _vul(RegisterTable* table, const QList<OpenstaandeFactuur>& rijen);
};
