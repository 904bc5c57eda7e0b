#pragma once
#include "core/ui/page.h"

class QLabel;
class QPushButton;
class RegisterCard;
class RegisterTable;

// Recurring-invoice templates: which are due, and the run that turns the due active ones into
// sales invoices. Nothing runs by itself.
class PeriodiekeFacturenPage : public Page {
    Q_OBJECT
public:
    explicit PeriodiekeFacturenPage(QWidget* parent = nullptr);
    void refresh() override;

    QLabel* lbl_info = nullptr;
    QPushButton* btn_aanmaken = nullptr;
    QPushButton* btn_nieuw = nullptr;
    RegisterCard* card = nullptr;
    RegisterTable* table = nullptr;

    void _aanmaken_vervallen();
    void _new();
    void _edit(int pid);
    void _delete(int pid, const QString& naam);

private:
    void _build();
};
