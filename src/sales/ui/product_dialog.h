#pragma once
#include <QDialog>
#include <optional>

class AmountField;
class QComboBox;
class QLineEdit;

// Edits one product or service of the price list; without an id it makes a new one.
class ProductDialog : public QDialog {
    Q_OBJECT
public:
    ProductDialog(QWidget* parent, std::optional<int> product_id = std::nullopt);

    std::optional<int> saved_id() const { return saved_id_; }
    void _save();

    QLineEdit* inp_naam = nullptr;
    QLineEdit* inp_categorie = nullptr;
    QLineEdit* inp_eenheid = nullptr;
    AmountField* inp_prijs = nullptr;
    QComboBox* cmb_btw = nullptr;
    QComboBox* cmb_soort = nullptr;

private:
    void _build();
    void _load();

    std::optional<int> product_id_;
    std::optional<int> saved_id_;
};
