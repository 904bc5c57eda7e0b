#pragma once
#include "core/ui/page.h"

class QLabel;
class QPushButton;
class RegisterCard;
class RegisterTable;

// The loans register: principal, current balance, rate, monthly payment and end date of every loan,
// closed ones included. The figures are the user's own; nothing is computed from them here.
class LeniingenPage : public Page {
    Q_OBJECT
public:
    explicit LeniingenPage(QWidget* parent = nullptr);
    void refresh() override;

    QLabel* lbl_count = nullptr;
    QPushButton* btn_nieuw = nullptr;
    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;
    QLabel* lbl_totaal = nullptr;

    void _build();
    void _new();
    void _edit(int lening_id);
    void _delete(int lening_id, const QString& naam);
};
