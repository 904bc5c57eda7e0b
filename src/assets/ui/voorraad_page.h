#pragma once
#include "core/ui/page.h"

class QLabel;
class RegisterCard;
class RegisterTable;

// Every product's stock level, minimum and value, and the movements of the product clicked.
class VoorraadPage : public Page {
    Q_OBJECT
public:
    explicit VoorraadPage(QWidget* parent = nullptr);
    // Reloads the products and empties the movements until a product is clicked again.
    void refresh() override;

    RegisterCard* card_producten = nullptr;
    RegisterTable* tbl_producten = nullptr;
    QLabel* lbl_laag = nullptr;
    QLabel* lbl_mutaties = nullptr;
    RegisterTable* tbl_mutaties = nullptr;

    void _mutatie(int product_id);
    void _toon_mutaties(int row);

private:
    void _build();
};
