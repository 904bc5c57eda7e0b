#pragma once
#include <QDialog>
#include <optional>

class LandCombo;
class QCheckBox;
class QLabel;
class QLineEdit;

// Edits one customer; without an id it makes a new one. Fields are stored as typed.
class KlantDialog : public QDialog {
    Q_OBJECT
public:
    KlantDialog(QWidget* parent, std::optional<int> klant_id = std::nullopt);

    // The id written by the last successful save.
    std::optional<int> saved_id() const { return saved_id_; }

    void _check_vies();
    void _save();

    QLineEdit* inp_naam = nullptr;
    QLineEdit* inp_email = nullptr;
    QLineEdit* inp_telefoon = nullptr;
    QLineEdit* inp_btwnr = nullptr;
    QLineEdit* inp_kvk = nullptr;
    QLineEdit* inp_adres = nullptr;
    QLineEdit* inp_postcode = nullptr;
    QLineEdit* inp_stad = nullptr;
    LandCombo* cmb_land = nullptr;
    QCheckBox* chk_zakelijk = nullptr;
    QLabel* lbl_vies = nullptr; // the last VIES check of the VAT number

private:
    void _build();
    void _load();
    void show_vies();

    // The last VIES check and the number it was for: a changed number is no longer checked.
    QString vies_btwnr_, vies_datum_, vies_resultaat_, vies_kenmerk_;

    std::optional<int> klant_id_;
    std::optional<int> saved_id_;
};
