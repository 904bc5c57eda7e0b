#pragma once
#include <QDialog>

#include "purchases/pdf_import.h"

class QLabel;
class QPushButton;

// The small summary after "Importeer uit PDF": which reader was used, the three amounts it found and
// whether they agree; for a scan or photo, that its text was recognised and wants checking.
class PdfImportDialog : public QDialog {
    Q_OBJECT
public:
    PdfImportDialog(QWidget* parent, const PdfSamenvatting& samenvatting);

    QLabel* lbl_lezer = nullptr;
    QLabel* lbl_subtotaal = nullptr;
    QLabel* lbl_btw = nullptr;
    QLabel* lbl_totaal = nullptr;
    QLabel* lbl_status = nullptr;
    QLabel* lbl_ocr = nullptr; // only when the text came from a text recognition
    QPushButton* btn_ok = nullptr;
};

// "€ 1200.00": two decimals after a full stop, no thousands separators; "onbekend" for none or zero.
QString samenvatting_bedrag(const std::optional<double>& bedrag);
