#pragma once
#include "core/ui/date_field.h"

#include <QDate>
#include <QDialog>
#include <optional>

#include "sales/herinnering.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// Writes a payment reminder for one invoice: the letter of the chosen level with the costs and interest
// of its date, editable, to copy, save as PDF, print or mail with that PDF attached (the PDF carries the
// payment QR code). A letter that states costs is recorded once it went out, with how it went.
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
    QPushButton* btn_afdrukken = nullptr;
    QPushButton* btn_pdf = nullptr;
    QLabel* lbl_incasso = nullptr; // what the letter charges or announces

    // Replaces the text with the letter of the chosen level (left as it is when the invoice is gone).
    void _genereer();
    void _kopieren();
    void _pdf_opslaan();
    void _afdrukken();
    void _mailen();

private:
    void _build();
    // The PDF of the current text with the QR code of the generated letter.
    std::pair<bool, QString> _schrijf_pdf(const QString& pad) const;
    // Records the generated letter as sent when it states costs.
    void _vastleggen(const char* verzendwijze);

    int factuur_id_;
    // The letter as last generated: its invoice, date and the costs it states.
    std::optional<HerinneringFactuur> factuur_;
    QDate brief_datum_;
    QString niveau_;
    IncassoStand stand_;
};
