#pragma once
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Edits one recurring-invoice template; a name is required.
class PeriodiekeFactuurDialog : public QDialog {
    Q_OBJECT
public:
    explicit PeriodiekeFactuurDialog(QWidget* parent = nullptr, std::optional<int> pid = std::nullopt);

    QLineEdit* naam = nullptr;
    QComboBox* klant = nullptr;
    QComboBox* interval = nullptr;
    DateField* volgende_datum = nullptr;
    QLineEdit* omschrijving = nullptr;
    AmountField* prijs = nullptr;
    QComboBox* btw = nullptr;
    QCheckBox* actief = nullptr;
    QPushButton* btn_annuleren = nullptr;
    QPushButton* btn_opslaan = nullptr;

    void _build();
    void _load();
    void _save();

private:
    std::optional<int> id_;
};
