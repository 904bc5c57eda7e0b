#pragma once
#include <QDialog>
#include <optional>

class AmountField;
class DateField;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// Enters a new expense or edits one.
class KostenDialog : public QDialog {
    Q_OBJECT
public:
    explicit KostenDialog(QWidget* parent = nullptr, std::optional<int> kosten_id = std::nullopt);

    DateField* datum = nullptr;
    QComboBox* categorie = nullptr;
    QLineEdit* omschrijving = nullptr;
    QLineEdit* leverancier = nullptr;
    QComboBox* rekening = nullptr;
    AmountField* bedrag = nullptr;
    QComboBox* btw = nullptr;
    QComboBox* regeling = nullptr; // the purchase treatment; its data is the code
    QComboBox* betaalwijze = nullptr;
    QCheckBox* aftrekbaar = nullptr;
    QPushButton* btn_annuleren = nullptr;
    QPushButton* btn_opslaan = nullptr;

    void _build();
    void _load();
    void _save();

private:
    std::optional<int> id_;
};
