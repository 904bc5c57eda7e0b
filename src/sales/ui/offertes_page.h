#pragma once
#include "core/ui/page.h"

class QLabel;
class RegisterCard;
class RegisterTable;

// The quotes, the one created last first, with their amounts; each can be edited, turned into a
// sales invoice or deleted.
class OffertesPage : public Page {
    Q_OBJECT
public:
    OffertesPage();
    void refresh() override;

    void _new();
    void _edit(int offerte_id);
    void _delete(int offerte_id);
    void _naar_factuur(int offerte_id);

    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;
    QLabel* lbl_aantal = nullptr;

private:
    void _build();
    void _on_double(int row);
};
