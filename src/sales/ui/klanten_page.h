#pragma once
#include "core/ui/page.h"

class RegisterCard;
class RegisterTable;

// The customer register.
class KlantenPage : public Page {
    Q_OBJECT
public:
    KlantenPage();
    void refresh() override;
    // Customers are also made from the invoice editor, which may be cancelled after: no notice tells.
    bool refresh_on_every_visit() const override { return true; }

    void _new();
    void _edit(int klant_id);
    void _delete(int klant_id, const QString& naam);

    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;

private:
    void _build();
    void _on_double_click(int row);
};
