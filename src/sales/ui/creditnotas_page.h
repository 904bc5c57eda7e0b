#pragma once
#include "core/ui/page.h"

class QLabel;
class RegisterCard;
class RegisterTable;

// The credit notes, newest first, with their totals and the sum of them all.
class CreditnotasPage : public Page {
    Q_OBJECT
public:
    CreditnotasPage();
    void refresh() override;

    void _new();
    void _edit(int creditnota_id);
    void _delete(int creditnota_id, const QString& nummer);

    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;
    QLabel* lbl_samenvatting = nullptr;

private:
    void _build();
    void _open_editor(std::optional<int> creditnota_id);
};
