#pragma once
#include "bank/bank_store.h"
#include "core/ui/page.h"

#include <QList>
#include <optional>

class BankregelsModel;
class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
class RegisterTable;

// Links imported bank lines to open invoices: by hand, a double-click on a candidate invoice for
// the chosen line, or for every unprocessed line in one automatic run.
class BankReconciliatePage : public Page {
    Q_OBJECT
public:
    explicit BankReconciliatePage(QWidget* parent = nullptr);
    void refresh() override;

    QLabel* lbl_totaal = nullptr;
    QLabel* lbl_gekoppeld = nullptr;
    QLabel* lbl_ongekoppeld = nullptr;
    QPushButton* btn_auto = nullptr;
    QSplitter* splitter = nullptr;
    QTableView* bank_tabel = nullptr;
    BankregelsModel* bank_model = nullptr;
    QLabel* lbl_koppel = nullptr;
    RegisterTable* kandidaten = nullptr;

    void _build();
    void _on_bank_select();
    void _koppel(int row);
    void _auto_match();
    std::optional<int> gekozen_bankregel() const { return gekozen_; }

private:
    QTableView* _maak_bank_tabel();
    RegisterTable* _maak_kandidaten();
    void _vul_kandidaten(const BankregelRij& regel);
    std::optional<int> gekozen_;
};
