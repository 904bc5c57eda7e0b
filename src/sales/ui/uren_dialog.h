#pragma once
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"

#include <QDialog>
#include <QList>
#include <QVariant>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Registers hours worked or edits an entry. Nothing is required; the invoicing flags are left alone.
class UrenDialog : public QDialog {
    Q_OBJECT
public:
    explicit UrenDialog(QWidget* parent = nullptr, std::optional<int> uren_id = std::nullopt);

    DateField* datum = nullptr;
    QComboBox* klant = nullptr;
    QLineEdit* project = nullptr;
    QLineEdit* omschrijving = nullptr;
    DecimalField* uren = nullptr;
    AmountField* tarief = nullptr;
    QComboBox* btw = nullptr;
    QCheckBox* factureerbaar = nullptr;
    QLabel* lbl_totaal = nullptr;
    QPushButton* btn_annuleren = nullptr;
    QPushButton* btn_opslaan = nullptr;

    void _build();
    void _fill_klanten();
    void _update_totaal();
    void _load();
    void _save();

private:
    std::optional<int> id_;
};
