#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLineEdit;

// Logs one stock movement of a product; the signed quantity is added to its level.
class VoorraadMutatieDlg : public QDialog {
    Q_OBJECT
public:
    VoorraadMutatieDlg(QWidget* parent, int product_id, const QString& product_naam);

    QDateEdit* datum = nullptr;
    QComboBox* type = nullptr;
    QDoubleSpinBox* aantal = nullptr;
    QDoubleSpinBox* prijs = nullptr;
    QLineEdit* omschrijving = nullptr;

    void _save();

private:
    void _build();

    int product_id_;
};
