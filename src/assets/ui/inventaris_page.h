#pragma once
#include "core/ui/page.h"

class QComboBox;
class QLabel;
class QPushButton;
class RegisterCard;
class RegisterTable;

// The fixed-asset register with each asset's depreciation and book value today.
class InventarisPage : public Page {
    Q_OBJECT
public:
    explicit InventarisPage(QWidget* parent = nullptr);
    void refresh() override;

    QLabel* lbl_count = nullptr;
    QComboBox* filter = nullptr;
    QPushButton* btn_nieuw = nullptr;
    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;
    QLabel* lbl_totaal = nullptr;

    void _on_double(int row);
    void _new();
    void _edit(int actief_id);
    void _delete(int actief_id, const QString& naam);

private:
    void _build();
};
