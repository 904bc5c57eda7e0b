#include "books/ui/boekjaar_dialog.h"
#include "core/ui/style.h"

#include "books/boekjaar_afsluiting.h"
#include "core/ui/dialog_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include "books/ui/boekjaar_heropenen_vraag.h"
#include <QVBoxLayout>
#include <algorithm>

BoekjaarDialog::BoekjaarDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Boekjaar afsluiten");
    setMinimumWidth(460);
    auto* col = new QVBoxLayout(this);
    col->setContentsMargins(24, 24, 24, 24);
    col->setSpacing(16);
    col->addWidget(dialog_heading("Boekjaar afsluiten", 16));
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    jaar_combo = new QComboBox;
    for (int j : af_te_sluiten_jaren())
        jaar_combo->addItem(QString::number(j));
    grid->addWidget(new QLabel("Af te sluiten jaar:"), 0, 0);
    grid->addWidget(jaar_combo, 0, 1);
    col->addLayout(grid);
    auto* warn = new QLabel("⚠ Let op: bij afsluiten worden openstaande facturen van dat jaar\n"
                            "gearchiveerd. Dit kan niet ongedaan worden gemaakt.");
    warn->setWordWrap(true);
    warn->setStyleSheet("background: " LOOK_AMBER_TINT "; color: " LOOK_AMBER_700
                        "; border: 1px solid " LOOK_AMBER_300 "; border-radius: 6px; padding: 10px;");
    lettergrootte(warn, 12);
    // Each of its two lines fits whole, so word wrap never leaves a word alone on a line of its own.
    warn->ensurePolished();
    int regel = 0;
    for (const QString& r : warn->text().split(QLatin1Char('\n')))
        regel = std::max(regel, warn->fontMetrics().horizontalAdvance(r));
    // Padding and border, and the indent a framed label keeps beside its text.
    warn->setMinimumWidth(regel + 2 * (10 + 1) + warn->fontMetrics().horizontalAdvance(QLatin1Char('x')) + 4);
    col->addWidget(warn);
    summary = new QLabel;
    stijlrol(summary, "zacht");
    lettergrootte(summary, 12);
    col->addWidget(summary);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* heropen = new QPushButton("Boekjaar heropenen");
    heropen->setObjectName("btn_heropenen");
    buttons->addWidget(heropen);
    connect(heropen, &QPushButton::clicked, this, [this] { heropen_boekjaar_vragen(this); });
    auto* cancel = new QPushButton("Annuleren");
    auto* close = new QPushButton("Boekjaar afsluiten");
    close->setObjectName("btn_primary");
    buttons->addWidget(cancel);
    buttons->addWidget(close);
    col->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QPushButton::clicked, this, &BoekjaarDialog::_sluit_af);
    connect(jaar_combo, &QComboBox::currentTextChanged, this, &BoekjaarDialog::_update_summary);
    _update_summary();
}

void BoekjaarDialog::_update_summary() {
    if (jaar_combo->count() == 0) return;
    try {
        summary->setText(samenvatting_tekst(boekjaar_samenvatting(jaar_combo->currentText().toInt())));
    } catch (const DbError& e) {
        summary->setText(db_foutmelding(e));
    }
}

void BoekjaarDialog::_sluit_af() {
    if (jaar_combo->count() == 0) {
        prompts::warning(this, "Fout", "Geen jaar geselecteerd.");
        return;
    }
    const int jaar = jaar_combo->currentText().toInt();
    QString vraag;
    if (!save_or_fout(this, [&] { vraag = afsluiten_vraag(jaar, te_archiveren(jaar)); })) return;
    if (!prompts::question(this, "Bevestigen", vraag)) return;
    if (!save_or_fout(this, [&] { sluit_boekjaar_af(jaar); })) return;
    prompts::information(this, "Afgesloten", QStringLiteral("Boekjaar %1 is afgesloten.").arg(jaar));
    accept();
}
