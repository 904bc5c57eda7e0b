#pragma once
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Enters a new loan or edits one; the figures are stored as entered.
class LeningDialog : public QDialog {
    Q_OBJECT
public:
    explicit LeningDialog(QWidget* parent = nullptr, std::optional<int> lening_id = std::nullopt);

    QLineEdit* naam = nullptr;
    QComboBox* type = nullptr;
    QLineEdit* verstrekker = nullptr;
    DateField* startdatum = nullptr;
    DateField* einddatum = nullptr;
    AmountField* hoofdsom = nullptr;
    AmountField* saldo = nullptr;
    DecimalField* rente = nullptr;
    AmountField* maandlast = nullptr;
    QLineEdit* omschrijving = nullptr;
    QCheckBox* actief = nullptr;

    void _build();
    void _load();
    void _save();

private:
    std::optional<int> id_;
};
