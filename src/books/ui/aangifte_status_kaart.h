#pragma once
#include "books/btw_aangifte.h"

#include <QFrame>

class QPushButton;
class QLabel;

// Under a period's return: whether it was filed, "Aangifte ingediend" when not, and once filed what
// changed since ("gewijzigd na indienen", per box), how that is corrected (in the next return up to
// € 1.000, else a correction sheet to export), and the corrections of earlier periods this return takes.
class AangifteStatusKaart : public QFrame {
    Q_OBJECT
public:
    AangifteStatusKaart(const BtwPeriode& periode, QWidget* parent = nullptr);
    void _indienen();
    void _export_pdf();
    void _export_xlsx();

    QPushButton* btn_ingediend = nullptr;
    QPushButton* btn_suppletie_pdf = nullptr;
    QPushButton* btn_suppletie_xlsx = nullptr;
    QLabel* lbl_status = nullptr;

signals:
    void gewijzigd(); // a return was filed: the page redraws

private:
    BtwPeriode periode_;
};
