#pragma once
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

// Enters a new business trip or edits one; the allowance is distance × rate at the time of saving.
class KilometerDialog : public QDialog {
    Q_OBJECT
public:
    explicit KilometerDialog(QWidget* parent = nullptr, std::optional<int> rit_id = std::nullopt);

    DateField* datum = nullptr;
    QLineEdit* van = nullptr;
    QLineEdit* naar = nullptr;
    DecimalField* km = nullptr;
    AmountField* tarief = nullptr;
    QComboBox* doel = nullptr;
    QLineEdit* kenteken = nullptr;
    QLabel* lbl_vergoeding = nullptr;

    void _build();
    void _update();
    void _load();
    void _save();

private:
    std::optional<int> id_;
};
