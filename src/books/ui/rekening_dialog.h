#pragma once
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Edits one ledger account; without an id it makes a new one.
class RekeningDialog : public QDialog {
    Q_OBJECT
public:
    RekeningDialog(QWidget* parent, std::optional<int> rekening_id = std::nullopt);

    std::optional<int> saved_id() const { return saved_id_; }
    void _save();

    QLineEdit* inp_code = nullptr;
    QLineEdit* inp_naam = nullptr;
    QComboBox* cmb_type = nullptr;
    QCheckBox* chk_actief = nullptr;
    QLineEdit* inp_rgs = nullptr; // optional RGS reference code

private:
    void _build();
    void _load();

    std::optional<int> rekening_id_;
    std::optional<int> saved_id_;
};
