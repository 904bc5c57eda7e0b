#pragma once
#include "bank/bank_store.h"
#include "core/ui/page.h"

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;
class RegisterTable;

// Reads a bank's statement file into the bank lines, lists the newest lines with a button to mark
// each processed or not, and writes all lines out as CSV.
class BankimportPage : public Page {
    Q_OBJECT
public:
    explicit BankimportPage(QWidget* parent = nullptr);
    void refresh() override;

    QComboBox* bank = nullptr;
    QPushButton* btn_export = nullptr;
    QPushButton* btn_import = nullptr;
    RegisterTable* table = nullptr;
    QLabel* lbl_status = nullptr;

    void _build();
    void _import_csv();
    void _export_csv();
    void _mark_verwerkt(int bankregel_id, bool verwerkt);

private:
    RegisterTable* _maak_tabel();
    void _on_row_button(int bankregel_id);
    QList<BankregelRij> regels_; // as listed
};
