#include "sales/ui/betalingsherinnering_dialog.h"

#include "core/clock.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/prompts.h"
#include "documents/ui/mail_dialog.h"
#include "sales/herinnering.h"
#include "sales/herinnering_pdf.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

BetalingsherinneringDialog::BetalingsherinneringDialog(QWidget* parent, int factuur_id)
    : QDialog(parent), factuur_id_(factuur_id) {
    setWindowTitle(QStringLiteral("Betalingsherinnering genereren"));
    setMinimumWidth(620);
    _build();
    _genereer();
}

void BetalingsherinneringDialog::_build() {
    auto* layout = new QVBoxLayout(this);
    auto* kop = new QLabel(QStringLiteral("Betalingsherinnering"));
    kop->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(kop);

    auto* boven = new QHBoxLayout;
    boven->addWidget(new QLabel(QStringLiteral("Type:")));
    cmb_type = new QComboBox;
    cmb_type->addItems(HERINNERING_NIVEAUS());
    boven->addWidget(cmb_type);
    boven->addWidget(new QLabel(QStringLiteral("Datum:")));
    datum = new DateField(today());
    boven->addWidget(datum);
    boven->addStretch();
    layout->addLayout(boven);

    tekst = new QPlainTextEdit;
    tekst->setMinimumHeight(320);
    tekst->setStyleSheet(QStringLiteral("background: white; font-size: 12px;"));
    layout->addWidget(tekst, 1);

    auto* knoppen = new QHBoxLayout;
    btn_sluiten = new QPushButton(QStringLiteral("Sluiten"));
    btn_kopieren = new QPushButton(QStringLiteral("📋 Kopiëren"));
    btn_mailen = new QPushButton(QStringLiteral("📧 Mailen"));
    btn_pdf = new QPushButton(QStringLiteral("📄 PDF opslaan"));
    btn_pdf->setObjectName(QStringLiteral("btn_primary"));
    knoppen->addWidget(btn_sluiten);
    knoppen->addStretch();
    knoppen->addWidget(btn_kopieren);
    knoppen->addWidget(btn_mailen);
    knoppen->addWidget(btn_pdf);
    layout->addLayout(knoppen);

    // Only a change of level writes the letter anew; a new date alone leaves the user's text alone.
    connect(cmb_type, &QComboBox::currentIndexChanged, this, &BetalingsherinneringDialog::_genereer);
    connect(btn_sluiten, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_kopieren, &QPushButton::clicked, this, &BetalingsherinneringDialog::_kopieren);
    connect(btn_mailen, &QPushButton::clicked, this, &BetalingsherinneringDialog::_mailen);
    connect(btn_pdf, &QPushButton::clicked, this, &BetalingsherinneringDialog::_pdf_opslaan);
}

void BetalingsherinneringDialog::_genereer() {
    const std::optional<HerinneringFactuur> f = load_herinnering_factuur(factuur_id_);
    if (!f) return;
    tekst->setPlainText(herinnering_tekst(*f, cmb_type->currentText(), datum->date(), load_settings()));
}

void BetalingsherinneringDialog::_kopieren() {
    QGuiApplication::clipboard()->setText(tekst->toPlainText());
    prompts::information(this, QStringLiteral("Gekopieerd"), QStringLiteral("Tekst staat op het klembord."));
}

void BetalingsherinneringDialog::_pdf_opslaan() {
    const std::optional<HerinneringFactuur> f = load_herinnering_factuur(factuur_id_);
    const QString pad = prompts::save_file(this, QStringLiteral("PDF opslaan"),
                                           herinnering_bestandsnaam(f ? f->nummer : QString()),
                                           QStringLiteral("PDF (*.pdf)"));
    if (pad.isEmpty()) return;
    const auto [ok, uitkomst] = schrijf_herinnering_pdf(tekst->toPlainText(), pad);
    if (ok)
        prompts::information(this, QStringLiteral("Opgeslagen"), QStringLiteral("PDF:\n") + uitkomst);
    else
        prompts::warning(this, QStringLiteral("Fout"), uitkomst);
}

void BetalingsherinneringDialog::_mailen() {
    const std::optional<HerinneringFactuur> f = load_herinnering_factuur(factuur_id_);
    if (!f) return;
    const QString brief = tekst->toPlainText();
    QString pad = platform::unique_temp_path(QStringLiteral("herinnering_"), QStringLiteral(".pdf"));
    if (const auto [ok, reden] = schrijf_herinnering_pdf(brief, pad); !ok) {
        // The user would otherwise believe the letter went with its PDF.
        prompts::warning(this, QStringLiteral("Bijlage"),
                         QStringLiteral("De PDF kon niet worden gemaakt: ") + reden +
                             QStringLiteral("\nDe herinnering wordt zonder bijlage gemaild."));
        pad.clear();
    }
    const Settings settings = load_settings();
    MailDialog dlg(this, f->klant_email, herinnering_onderwerp(*f, cmb_type->currentText(), settings), brief,
                   pad, pad.isEmpty() ? QString() : herinnering_bijlagenaam(f->nummer));
    prompts::exec(dlg);
}
