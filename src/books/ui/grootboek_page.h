#pragma once
#include "core/ui/date_field.h"
#include "core/ui/page.h"

class GrootboekModel;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

// The cash journal of a date range: paid sales as money received; paid purchases, expenses and
// mileage allowances as money spent; with a running balance.
class GrootboekPage : public Page {
    Q_OBJECT
public:
    explicit GrootboekPage(QWidget* parent = nullptr);
    void refresh() override;

    DateField* van = nullptr;
    DateField* tot = nullptr;
    QComboBox* soort = nullptr; // in the order of GrootboekSoort
    QPushButton* btn_tonen = nullptr;
    QLabel* lbl_ontvangen = nullptr;
    QLabel* lbl_uitgegeven = nullptr;
    QLabel* lbl_saldo = nullptr;
    QTableView* tabel = nullptr;
    GrootboekModel* model = nullptr;

private:
    void _build();
};
