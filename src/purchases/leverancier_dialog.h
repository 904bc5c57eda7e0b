#pragma once
#include <QDialog>
#include <optional>

class LeverancierDialog : public QDialog {
    Q_OBJECT
public:
    LeverancierDialog(QWidget* parent, std::optional<int> leverancier_id = std::nullopt);
    std::optional<int> saved_id() const;
};
