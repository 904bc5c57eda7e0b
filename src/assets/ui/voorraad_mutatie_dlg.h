#pragma once
#include "core/ui/amount_field.h"
#include "core/ui/date_field.h"

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;

// Logs one stock movement of a product; the signed quantity is added to its level.
class VoorraadMutatieDlg : public QDialog {
    Q_OBJECT
public:
    VoorraadMutatieDlg(QWidget* parent, int product_id, const QString& product_naam);

    DateField* datum = nullptr;
    QComboBox* type = nullptr;
    DecimalField* aantal = nullptr;
    AmountField* prijs = nullptr;
    QLineEdit* omschrijving = nullptr;

    void _save();

private:
    void _build();

    int product_id_;
};
