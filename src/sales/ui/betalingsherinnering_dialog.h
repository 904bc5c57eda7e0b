#pragma once
#include "core/ui/date_field.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

// Writes a payment reminder for one invoice: the letter of the chosen level, editable, to copy, save
// as PDF or mail with that PDF attached. Writes nothing to the database.
class BetalingsherinneringDialog : public QDialog {
    Q_OBJECT
public:
    BetalingsherinneringDialog(QWidget* parent, int factuur_id);

    QComboBox* cmb_type = nullptr;
    DateField* datum = nullptr;
    QPlainTextEdit* tekst = nullptr;
    QPushButton* btn_sluiten = nullptr;
    QPushButton* btn_kopieren = nullptr;
    QPushButton* btn_mailen = nullptr;
    QPushButton* btn_pdf = nullptr;

    // Replaces the text with the letter of the chosen level (left as it is when the invoice is gone).
    void _genereer();
    void _kopieren();
    void _pdf_opslaan();
    void _mailen();

private:
    void _build();

    int factuur_id_;
};
