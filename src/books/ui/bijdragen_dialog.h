#pragma once
#include "books/bijdrage.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// The lines and expenses behind one figure of a statement, with their totals and an Excel export.
// It only reads what it is given.
class BijdragenDialog : public QDialog {
    Q_OBJECT
public:
    // met_btw: the figure has a VAT column (the VAT return); otherwise only the base is listed.
    BijdragenDialog(QWidget* parent, const QString& titel, const QList<Bijdrage>& bijdragen, bool met_btw);
    void _export();

    QTableWidget* table = nullptr;
    QLabel* lbl_totaal = nullptr;
    QPushButton* btn_export = nullptr;

private:
    QString titel_;
    QList<Bijdrage> bijdragen_;
    bool met_btw_;
};
