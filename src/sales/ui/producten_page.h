#pragma once
#include "core/ui/page.h"

class RegisterCard;
class RegisterTable;

// The price list of products and services.
class ProductenPage : public Page {
    Q_OBJECT
public:
    ProductenPage();
    void refresh() override;

    void _new();
    void _edit(int product_id);
    void _delete(int product_id, const QString& naam);

    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;

private:
    void _build();
};
