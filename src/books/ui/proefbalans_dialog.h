#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QTableWidget;

// The trial balance of a year from the double-entry view: per account its opening balance, debits,
// credits and closing balance, with the totals and the year's result.
class ProefbalansDialog : public QDialog {
    Q_OBJECT
public:
    ProefbalansDialog(QWidget* parent, int jaar);
    void _load();

    QComboBox* jaar_combo = nullptr;
    QTableWidget* tabel = nullptr;
    QLabel* lbl_totaal = nullptr;
};
