// STANDIN: replaced by the real implementation at merge
#include "purchases/leverancier_dialog.h"

LeverancierDialog::LeverancierDialog(QWidget* parent, std::optional<int> leverancier_id) : QDialog(parent) {
    Q_UNUSED(leverancier_id);
    setWindowTitle(QStringLiteral("Leverancier"));
}

std::optional<int> LeverancierDialog::saved_id() const {
    return std::nullopt;
}
