#pragma once
#include "core/ui/page.h"

class QLabel;
class RegisterCard;
class RegisterTable;

// The supplier register.
class LeveranciersPage : public Page {
    Q_OBJECT
public:
    LeveranciersPage();
    void refresh() override;
    // Suppliers are also made from the purchase editor, which may be cancelled after: no notice tells.
    bool refresh_on_every_visit() const override { return true; }

    void _new();
    void _edit(int leverancier_id);
    void _delete(int leverancier_id, const QString& naam);

    QLabel* lbl_count = nullptr;
    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;

private:
    void _build();
    void _on_double(int row);
};
