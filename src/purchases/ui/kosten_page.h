#pragma once
#include "core/ui/page.h"

class QComboBox;
class QLabel;
class QPushButton;
class RegisterCard;
class RegisterTable;

// The expense register: a category filter, the total of the rows listed, and the list.
class KostenPage : public Page {
    Q_OBJECT
public:
    explicit KostenPage(QWidget* parent = nullptr);
    void refresh() override;

    QLabel* lbl_totaal = nullptr;
    QComboBox* filter = nullptr;
    QPushButton* btn_nieuw = nullptr;
    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;

    void _build();
    void _on_double(int row);
    void _new();
    void _edit(int kosten_id);
    void _delete(int kosten_id);
};
