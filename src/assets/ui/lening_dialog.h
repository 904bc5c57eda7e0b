#pragma once
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;

// Enters a new loan or edits one; the figures are stored as entered.
class LeningDialog : public QDialog {
    Q_OBJECT
public:
    explicit LeningDialog(QWidget* parent = nullptr, std::optional<int> lening_id = std::nullopt);

    QLineEdit* naam = nullptr;
    QComboBox* type = nullptr;
    QLineEdit* verstrekker = nullptr;
    QDateEdit* startdatum = nullptr;
    QDateEdit* einddatum = nullptr;
    QDoubleSpinBox* hoofdsom = nullptr;
    QDoubleSpinBox* saldo = nullptr;
    QDoubleSpinBox* rente = nullptr;
    QDoubleSpinBox* maandlast = nullptr;
    QLineEdit* omschrijving = nullptr;
    QCheckBox* actief = nullptr;

    void _build();
    void _load();
    void _save();

private:
    std::optional<int> id_;
};
