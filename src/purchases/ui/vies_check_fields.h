#pragma once
#include "purchases/vies.h"

#include <optional>

class QLineEdit;
class QPushButton;
class QWidget;

// The "🔍 VIES" button that stands beside a VAT-number field in the customer and supplier dialogs.
QPushButton* make_vies_button();
// The VAT-number field with that button to its right (spacing 6, the field stretching).
QWidget* vies_field_row(QLineEdit* btwnr, QPushButton* vies_button);

// The fields the VIES check reads and may fill.
struct ViesFields {
    QLineEdit* btwnr;
    QLineEdit* naam;
    QLineEdit* adres;
    QLineEdit* postcode;
    QLineEdit* stad;
};

// Looks the VAT number up (under a busy cursor), shows the answer and, when the user agrees, takes
// the registered name and address over into the fields. Nothing is saved; the answer is returned for
// the dialog to keep (nothing when there was no number to look up).
std::optional<ViesResult> check_vies_into(QWidget* parent, const ViesFields& fields);
