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

    void _new();
    void _edit(int klant_id);
    void _delete(int klant_id, const QString& naam);

    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;

private:
    void _build();
    void _on_double_click(int row);
};
