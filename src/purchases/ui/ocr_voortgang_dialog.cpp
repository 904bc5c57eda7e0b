#include "purchases/ui/ocr_voortgang_dialog.h"

#include "core/ui/prompts.h"

#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>
#include <memory>

OcrVoortgangDialog::OcrVoortgangDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Tekst herkennen"));
    setMinimumWidth(340);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(16, 16, 16, 16);
    lay->setSpacing(10);
    lbl_pagina = new QLabel(QStringLiteral("De bijlage wordt gelezen…"));
    lbl_pagina->setTextFormat(Qt::PlainText);
    lay->addWidget(lbl_pagina);
    balk = new QProgressBar;
    balk->setRange(0, 100);
    balk->setValue(0);
    lay->addWidget(balk);
    btn_annuleren = new QPushButton(QStringLiteral("Annuleren"));
    connect(btn_annuleren, &QPushButton::clicked, this, &OcrVoortgangDialog::reject);
    lay->addWidget(btn_annuleren, 0, Qt::AlignRight);
}

void OcrVoortgangDialog::meld(int pagina, int paginas, int procent) {
    if (annuleren_) return;
    lbl_pagina->setText(QStringLiteral("Pagina %1 van %2 wordt gelezen…").arg(pagina).arg(paginas));
    balk->setValue(procent);
}

void OcrVoortgangDialog::klaar() {
    klaar_ = true;
    if (annuleren_)
        QDialog::reject();
    else
        accept();
}

void OcrVoortgangDialog::reject() {
    // Escape, the window's close button and "Annuleren" all come here.
    if (klaar_) {
        QDialog::reject();
        return;
    }
    if (annuleren_) return;
    annuleren_ = true;
    lbl_pagina->setText(QStringLiteral("Bezig met annuleren…"));
    btn_annuleren->setEnabled(false);
    if (bij_annuleren) bij_annuleren();
}

OcrUitkomst ocr_met_voortgang(QWidget* parent, const std::function<OcrUitkomst(OcrVoortgang&)>& lees) {
    auto voortgang = std::make_shared<OcrVoortgang>();
    auto uitkomst = std::make_shared<OcrUitkomst>();
    OcrVoortgangDialog dlg(parent);
    // The dialog outlives the thread (it is waited for below); reports still queued when the dialog
    // goes are dropped with it.
    OcrVoortgangDialog* doel = &dlg;
    voortgang->gemeld = [doel](int pagina, int paginas, int procent) {
        QMetaObject::invokeMethod(
            doel, [doel, pagina, paginas, procent] { doel->meld(pagina, paginas, procent); },
            Qt::QueuedConnection);
    };
    dlg.bij_annuleren = [voortgang] { voortgang->annuleren = true; };
    std::unique_ptr<QThread> draad(
        QThread::create([voortgang, uitkomst, lees] { *uitkomst = lees(*voortgang); }));
    QObject::connect(draad.get(), &QThread::finished, &dlg, &OcrVoortgangDialog::klaar);
    draad->start();
    const int antwoord = prompts::exec(dlg);
    if (antwoord != QDialog::Accepted) voortgang->annuleren = true;
    draad->wait();
    if (antwoord != QDialog::Accepted || voortgang->annuleren.load()) {
        OcrUitkomst weg;
        weg.geannuleerd = true;
        return weg;
    }
    return *uitkomst;
}
