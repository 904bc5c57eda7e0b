#pragma once
#include <QDialog>
#include <QList>
#include <QVariant>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;

// Registers hours worked or edits an entry. Nothing is required; the invoicing flags are left alone.
class UrenDialog : public QDialog {
    Q_OBJECT
public:
    explicit UrenDialog(QWidget* parent = nullptr, std::optional<int> uren_id = std::nullopt);

    QDateEdit* datum = nullptr;
    QComboBox* klant = nullptr;
    QLineEdit* project = nullptr;
    QLineEdit* omschrijving = nullptr;
    QDoubleSpinBox* uren = nullptr;
    QDoubleSpinBox* tarief = nullptr;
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
