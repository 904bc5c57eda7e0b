#pragma once
#include "core/ui/page.h"

class QComboBox;
class QPushButton;
class QLabel;
class RegisterCard;
class RegisterTable;

// The chart of accounts.
class RekeningenPage : public Page {
    Q_OBJECT
public:
    RekeningenPage();
    void refresh() override;

    void _new();
    void _edit(int rekening_id);
    void _delete(int rekening_id, const QString& naam);
    void _rollen(); // the accounts behind the system roles

    QPushButton* btn_rollen = nullptr;
    QLabel* lbl_count = nullptr;
    QComboBox* cmb_filter = nullptr;
    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;

private:
    void _build();
    void _on_double(int row);
};
