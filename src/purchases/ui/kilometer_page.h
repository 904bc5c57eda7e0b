#pragma once
#include "core/ui/page.h"

class QLabel;
class QPushButton;
class RegisterCard;
class RegisterTable;

// The mileage register: every trip, newest first, with the total distance and allowance.
class KilometerPage : public Page {
    Q_OBJECT
public:
    explicit KilometerPage(QWidget* parent = nullptr);
    void refresh() override;

    QLabel* lbl_totaal = nullptr;
    QPushButton* btn_nieuw = nullptr;
    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;

    void _build();
    void _on_double(int row);
    void _new();
    void _edit(int rit_id);
    void _delete(int rit_id);
};
