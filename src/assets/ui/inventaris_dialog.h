#pragma once
#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

// Enters a new fixed asset or edits one.
class InventarisDialog : public QDialog {
    Q_OBJECT
public:
    explicit InventarisDialog(QWidget* parent = nullptr, std::optional<int> actief_id = std::nullopt);

    QLineEdit* naam = nullptr;
    QComboBox* categorie = nullptr;
    QDateEdit* aanschafdatum = nullptr;
    QDoubleSpinBox* aanschafwaarde = nullptr;
    QSpinBox* afschrijving_jaren = nullptr;
    QDoubleSpinBox* restwaarde = nullptr;
    QLineEdit* serienummer = nullptr;
    QLineEdit* locatie = nullptr;
    QLineEdit* omschrijving = nullptr;
    QCheckBox* actief = nullptr;

    void _save();

private:
    void _build();
    void _load();

    std::optional<int> id_;
};
