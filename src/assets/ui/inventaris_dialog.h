#pragma once
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"
#include "core/ui/integer_field.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// Enters a new fixed asset or edits one.
class InventarisDialog : public QDialog {
    Q_OBJECT
public:
    explicit InventarisDialog(QWidget* parent = nullptr, std::optional<int> actief_id = std::nullopt);

    QLineEdit* naam = nullptr;
    QComboBox* categorie = nullptr;
    DateField* aanschafdatum = nullptr;
    AmountField* aanschafwaarde = nullptr;
    IntegerField* afschrijving_jaren = nullptr;
    AmountField* restwaarde = nullptr;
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
