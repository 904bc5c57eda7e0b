#pragma once
#include <QDialog>
#include <functional>

#include "purchases/ocr_lezer.h"

class QLabel;
class QProgressBar;
class QPushButton;

// The wait for a text recognition: which page is being read, how far it is, and "Annuleren". Closes
// by itself when the reading ends; a cancel is asked of the reading, and the dialog closes when the
// reading has stopped.
class OcrVoortgangDialog : public QDialog {
    Q_OBJECT
public:
    explicit OcrVoortgangDialog(QWidget* parent = nullptr);

    // From the reading's thread, queued to this dialog's.
    void meld(int pagina, int paginas, int procent);
    // The reading has ended: accepted, or rejected when a cancel was asked.
    void klaar();
    bool is_klaar() const { return klaar_; }
    bool annuleren_gevraagd() const { return annuleren_; }
    // Called when the user cancels.
    std::function<void()> bij_annuleren;

    void reject() override;

    QLabel* lbl_pagina = nullptr;
    QProgressBar* balk = nullptr;
    QPushButton* btn_annuleren = nullptr;

private:
    bool klaar_ = false;
    bool annuleren_ = false;
};

// Runs `lees` on a worker thread while the progress dialog shows; answers its outcome, or a cancelled
// one when the user cancelled (the reading is stopped and waited for first).
OcrUitkomst ocr_met_voortgang(QWidget* parent, const std::function<OcrUitkomst(OcrVoortgang&)>& lees);
