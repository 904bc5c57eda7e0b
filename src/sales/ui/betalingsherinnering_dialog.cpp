#include "sales/ui/betalingsherinnering_dialog.h"
#include "core/ui/style.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/look.h"
#include "core/money.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/prompts.h"
#include "documents/ui/mail_dialog.h"
#include "sales/herinnering.h"
#include "sales/herinnering_pdf.h"
#include "sales/herinnering_store.h"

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

    lbl_incasso = new QLabel;
    lbl_incasso->setObjectName(QStringLiteral("herinnering_incasso"));
    lbl_incasso->setTextFormat(Qt::PlainText);
    lbl_incasso->setWordWrap(true);
    layout->addWidget(lbl_incasso);

    tekst = new QPlainTextEdit;
    tekst->setMinimumHeight(320);
    tekst->setStyleSheet(QStringLiteral("background: " LOOK_WHITE ";"));
    lettergrootte(tekst, 12);
    layout->addWidget(tekst, 1);

    auto* knoppen = new QHBoxLayout;
    btn_sluiten = new QPushButton(QStringLiteral("Sluiten"));
    btn_kopieren = new QPushButton(QStringLiteral("📋 Kopiëren"));
    btn_mailen = new QPushButton(QStringLiteral("📧 Mailen"));
    btn_afdrukken = new QPushButton(QStringLiteral("🖨 Afdrukken"));
    btn_pdf = new QPushButton(QStringLiteral("📄 PDF opslaan"));
    btn_pdf->setObjectName(QStringLiteral("btn_primary"));
    knoppen->addWidget(btn_sluiten);
    knoppen->addStretch();
    knoppen->addWidget(btn_kopieren);
    knoppen->addWidget(btn_mailen);
    knoppen->addWidget(btn_afdrukken);
    knoppen->addWidget(btn_pdf);
    layout->addLayout(knoppen);

    // Only a change of level writes the letter anew; a new date alone leaves the user's text alone.
    connect(cmb_type, &QComboBox::currentIndexChanged, this, &BetalingsherinneringDialog::_genereer);
    connect(btn_sluiten, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_kopieren, &QPushButton::clicked, this, &BetalingsherinneringDialog::_kopieren);
    connect(btn_mailen, &QPushButton::clicked, this, &BetalingsherinneringDialog::_mailen);
    connect(btn_afdrukken, &QPushButton::clicked, this, &BetalingsherinneringDialog::_afdrukken);
    connect(btn_pdf, &QPushButton::clicked, this, &BetalingsherinneringDialog::_pdf_opslaan);
}

namespace {
QString incasso_regel(const HerinneringFactuur& f, const IncassoStand& s) {
    const QString klant =
        f.zakelijk ? QStringLiteral("Zakelijke klant") : QStringLiteral("Particuliere klant");
    switch (s.fase) {
    case IncassoFase::NietVervallen:
        return klant +
               QStringLiteral(": de betaaltermijn is nog niet verstreken; de brief rekent geen kosten.");
    case IncassoFase::Veertiendagenbrief:
        if (s.kosten_vanaf.isValid())
            return klant +
                   QStringLiteral(": de termijn van een eerdere veertiendagenbrief loopt nog; incassokosten "
                                  "van ") +
                   fmt_eur(s.kosten.totaal()) + QStringLiteral(" mogen vanaf ") +
                   toon_datum(iso_datum(s.kosten_vanaf)) +
                   QStringLiteral(" worden gerekend. Deze brief geeft opnieuw 14 dagen.");
        return klant + QStringLiteral(": dit is de veertiendagenbrief. Incassokosten van ") +
               fmt_eur(s.kosten.totaal()) +
               QStringLiteral(
                   " mogen pas worden gerekend als de termijn van 14 dagen ongebruikt verstrijkt.");
    case IncassoFase::KostenVerschuldigd:
        break;
    }
    return klant + QStringLiteral(": incassokosten ") + fmt_eur(s.kosten.totaal()) +
           QStringLiteral(" en rente ") + fmt_eur(s.rente) + QStringLiteral("; te voldoen ") +
           fmt_eur(s.te_voldoen) + QLatin1Char('.');
}
} // namespace

void BetalingsherinneringDialog::_genereer() {
    const std::optional<HerinneringFactuur> f = load_herinnering_factuur(factuur_id_);
    if (!f) return;
    const Settings settings = load_settings();
    factuur_ = f;
    brief_datum_ = datum->date();
    niveau_ = cmb_type->currentText();
    stand_ = herinnering_incasso(*f, brief_datum_, settings);
    tekst->setPlainText(herinnering_tekst(*f, niveau_, brief_datum_, settings, stand_));
    lbl_incasso->setText(incasso_regel(*f, stand_));
}

std::pair<bool, QString> BetalingsherinneringDialog::_schrijf_pdf(const QString& pad) const {
    const QByteArray qr = factuur_ ? herinnering_qr(*factuur_, stand_, load_settings()) : QByteArray();
    return schrijf_herinnering_pdf(tekst->toPlainText(), pad, qr);
}

void BetalingsherinneringDialog::_vastleggen(const char* verzendwijze) {
    if (!factuur_ || stand_.fase == IncassoFase::NietVervallen) return;
    VerstuurdeHerinnering b;
    b.factuur_id = factuur_id_;
    b.niveau = niveau_;
    b.briefdatum = brief_datum_;
    b.verzonden_op = today();
    b.verzendwijze = QString::fromLatin1(verzendwijze);
    b.veertiendagenbrief = stand_.fase == IncassoFase::Veertiendagenbrief;
    if (b.veertiendagenbrief) {
        const Termijn t = veertiendagen_termijn(b.verzendwijze, b.briefdatum, b.verzonden_op);
        b.termijn_vanaf = t.eerste_dag;
        b.termijn_tot_en_met = t.laatste_dag;
    }
    b.hoofdsom = factuur_->bruto;
    b.kosten = stand_.kosten.kosten;
    b.kosten_btw = stand_.kosten.btw;
    b.rente = stand_.rente;
    b.te_voldoen = stand_.te_voldoen;
    try {
        log_herinnering(b);
    } catch (const DbError& e) {
        // The letter went out; only its record is missing, and the user must know the term is not kept.
        prompts::warning(this, QStringLiteral("Fout"),
                         QStringLiteral("De brief is verstuurd, maar kon niet worden vastgelegd: ") +
                             db_foutmelding(e));
    }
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
    const auto [ok, uitkomst] = _schrijf_pdf(pad);
    if (ok) {
        _vastleggen(VERZONDEN_PDF);
        prompts::information(this, QStringLiteral("Opgeslagen"), QStringLiteral("PDF:\n") + uitkomst);
    } else {
        prompts::warning(this, QStringLiteral("Fout"), uitkomst);
    }
}

void BetalingsherinneringDialog::_afdrukken() {
    const QString pad = platform::unique_temp_path(QStringLiteral("herinnering_"), QStringLiteral(".pdf"));
    if (const auto [ok, reden] = _schrijf_pdf(pad); !ok) {
        prompts::warning(this, QStringLiteral("Fout"), reden);
        return;
    }
    if (!platform::print_file(pad)) {
        prompts::information(this, QStringLiteral("Printen"),
                             QStringLiteral("De brief kon niet naar de printer. Open en print hem zelf:\n") +
                                 pad);
        return;
    }
    _vastleggen(VERZONDEN_PRINT);
}

void BetalingsherinneringDialog::_mailen() {
    const std::optional<HerinneringFactuur> f = load_herinnering_factuur(factuur_id_);
    if (!f) return;
    const QString brief = tekst->toPlainText();
    QString pad = platform::unique_temp_path(QStringLiteral("herinnering_"), QStringLiteral(".pdf"));
    if (const auto [ok, reden] = _schrijf_pdf(pad); !ok) {
        // The user would otherwise believe the letter went with its PDF.
        prompts::warning(this, QStringLiteral("Bijlage"),
                         QStringLiteral("De PDF kon niet worden gemaakt: ") + reden +
                             QStringLiteral("\nDe herinnering wordt zonder bijlage gemaild."));
        pad.clear();
    }
    const Settings settings = load_settings();
    MailDialog dlg(this, f->klant_email, herinnering_onderwerp(*f, cmb_type->currentText(), settings), brief,
                   pad, pad.isEmpty() ? QString() : herinnering_bijlagenaam(f->nummer));
    if (prompts::exec(dlg) == QDialog::Accepted) _vastleggen(VERZONDEN_MAIL);
}
