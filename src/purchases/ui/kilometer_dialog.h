#pragma once
#include <QDialog>
#include <optional>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;

// Enters a new business trip or edits one; the allowance is distance × rate at the time of saving.
class KilometerDialog : public QDialog {
    Q_OBJECT
public:
    explicit KilometerDialog(QWidget* parent = nullptr, std::optional<int> rit_id = std::nullopt);

    QDateEdit* datum = nullptr;
    QLineEdit* van = nullptr;
    QLineEdit* naar = nullptr;
    QDoubleSpinBox* km = nullptr;
    QDoubleSpinBox* tarief = nullptr;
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
