#pragma once
#include <QDialog>
#include <optional>

class LandCombo;
class QComboBox;
class QLineEdit;

// Edits one supplier; without an id it makes a new one.
class LeverancierDialog : public QDialog {
    Q_OBJECT
public:
    LeverancierDialog(QWidget* parent, std::optional<int> leverancier_id = std::nullopt);

    // The id written by the last successful save.
    std::optional<int> saved_id() const { return saved_id_; }

    void _check_vies();
    void _save();

    QLineEdit* inp_naam = nullptr;
    QLineEdit* inp_email = nullptr;
    QLineEdit* inp_telefoon = nullptr;
    QLineEdit* inp_kvk = nullptr;
    QLineEdit* inp_btwnr = nullptr;
    QLineEdit* inp_adres = nullptr;
    QLineEdit* inp_postcode = nullptr;
    QLineEdit* inp_stad = nullptr;
    QLineEdit* inp_iban = nullptr;
    LandCombo* cmb_land = nullptr;
    QComboBox* cmb_termijn = nullptr;

private:
    void _build();
    void _load();

    std::optional<int> leverancier_id_;
    std::optional<int> saved_id_;
};
