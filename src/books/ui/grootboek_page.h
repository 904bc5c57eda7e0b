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
    void _proefbalans();

    DateField* van = nullptr;
    DateField* tot = nullptr;
    QComboBox* soort = nullptr; // in the order of GrootboekSoort
    QPushButton* btn_tonen = nullptr;
    QPushButton* btn_proefbalans = nullptr; // the trial balance of the year of "Tot"
    QLabel* lbl_ontvangen = nullptr;
    QLabel* lbl_uitgegeven = nullptr;
    QLabel* lbl_saldo = nullptr;
    QTableView* tabel = nullptr;
    GrootboekModel* model = nullptr;

private:
    void _build();
};
