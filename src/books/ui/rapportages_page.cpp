#include "books/ui/rapportages_page.h"
#include "core/ui/style.h"

#include "books/boekhouder_export.h"
#include "books/jaar_rapporten.h"
#include "core/clock.h"
#include "core/db_foutmelding.h"
#include "core/look.h"
#include "core/ui/prompts.h"
#include "core/ui/statement_widgets.h"

#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <exception>

namespace {
QDateTime nu() {
    return QDateTime(today(), QTime::currentTime());
}
} // namespace

RapportagesPage::RapportagesPage(QWidget* parent) : Page(parent) {
    _build();
}

int RapportagesPage::jaar() const {
    return jaar_combo->currentData().toInt();
}

void RapportagesPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inhoud = new QWidget;
    auto* v = new QVBoxLayout(inhoud);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(16);

    auto* bar = new QFrame;
    bar->setObjectName(QStringLiteral("card"));
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(16, 12, 16, 12);
    bl->setSpacing(12);
    bl->addWidget(new QLabel(QStringLiteral("Boekjaar:")));
    jaar_combo = new QComboBox;
    jaar_combo->setFixedWidth(100);
    const int y = today().year();
    for (int j = y; j >= y - 4; --j)
        jaar_combo->addItem(QString::number(j), j);
    bl->addWidget(jaar_combo);
    bl->addStretch();
    v->addWidget(bar);

    const std::pair<const char*, const char*> kaarten[] = {
        {"📋 Jaaroverzicht", "Volledige omzet, kosten, winst en BTW voor het geselecteerde jaar."},
        {"🧾 BTW-rapport per kwartaal", "BTW-overzicht per kwartaal met afdracht berekening."},
        {"📈 Winst & Verlies rapport", "Gedetailleerde W&V rekening met alle categorieën."},
        {"🚗 Kilometerregistratie rapport", "Overzicht alle gereden kilometers met fiscale vergoeding."},
        {"💸 Kostenrapport", "Kosten per categorie met BTW overzicht."},
        {"📦 Boekhouder export (ZIP)",
         "Alle gegevens van het jaar als CSV + PDF in één ZIP-bestand voor uw boekhouder."},
    };
    for (const auto& [titel, omschrijving] : kaarten) {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("card"));
        auto* h = new QHBoxLayout(card);
        h->setContentsMargins(16, 14, 16, 14);
        h->setSpacing(16);
        auto* tekst = new QVBoxLayout;
        tekst->addWidget(lettergrootte(stijlrol(tekst_label(QString::fromUtf8(titel)), "kop"), 13));
        QLabel* uitleg = lettergrootte(stijlrol(tekst_label(QString::fromUtf8(omschrijving)), "zacht"), 12);
        uitleg->setWordWrap(true); // a narrow window wraps it rather than pushing the button out
        tekst->addWidget(uitleg);
        h->addLayout(tekst, 1);
        auto* knop = new QPushButton(QStringLiteral("⬇ PDF exporteren"));
        knop->setObjectName(QStringLiteral("btn_primary"));
        knop->setFixedSize(160, 36);
        h->addWidget(knop);
        knoppen << knop;
        v->addWidget(card);
    }
    v->addStretch();
    outer->addWidget(inhoud_vlak(inhoud));

    connect(knoppen[0], &QPushButton::clicked, this,
            [this] { _pdf(QStringLiteral("Jaaroverzicht"), jaaroverzicht_rapport); });
    connect(knoppen[1], &QPushButton::clicked, this,
            [this] { _pdf(QStringLiteral("BTW_rapport"), btw_rapport); });
    connect(knoppen[2], &QPushButton::clicked, this,
            [this] { _pdf(QStringLiteral("Winst_Verlies"), winst_verlies_rapport); });
    connect(knoppen[3], &QPushButton::clicked, this,
            [this] { _pdf(QStringLiteral("Kilometers"), kilometer_rapport); });
    connect(knoppen[4], &QPushButton::clicked, this,
            [this] { _pdf(QStringLiteral("Kosten"), kosten_rapport); });
    connect(knoppen[5], &QPushButton::clicked, this, &RapportagesPage::_export_boekhouder);
}

std::pair<bool, QString> RapportagesPage::_write_pdf(const QString& path, const QString& title,
                                                     const QList<pdf::FlowItem>& items) {
    return pdf::write_report_pdf(path, title, items, nu());
}

template <class Maak> void RapportagesPage::_pdf(const QString& basisnaam, Maak maak) {
    const int y = jaar();
    const QString pad =
        prompts::save_file(this, QStringLiteral("PDF opslaan"), basisnaam + QStringLiteral("_%1.pdf").arg(y),
                           QStringLiteral("PDF (*.pdf)"));
    if (pad.isEmpty()) return;
    std::pair<bool, QString> uitkomst;
    try {
        const JaarRapport r = maak(y);
        uitkomst = _write_pdf(pad, r.titel, r.items);
    } catch (const std::exception& e) {
        uitkomst = {false, foutmelding(e)};
    }
    if (uitkomst.first)
        prompts::information(this, QStringLiteral("PDF"),
                             QStringLiteral("Rapport opgeslagen:\n") + uitkomst.second);
    else
        prompts::critical(this, QStringLiteral("Fout"), uitkomst.second);
}

void RapportagesPage::_export_boekhouder() {
    const int y = jaar();
    const QString pad = prompts::save_file(this, QStringLiteral("Boekhouder export opslaan"),
                                           QStringLiteral("Boekhouder_export_%1.zip").arg(y),
                                           QStringLiteral("ZIP bestanden (*.zip)"));
    if (pad.isEmpty()) return;
    std::pair<bool, QString> uitkomst;
    try {
        uitkomst = schrijf_boekhouder_zip(pad, y, nu());
    } catch (const std::exception& e) {
        uitkomst = {false, foutmelding(e)};
    }
    if (uitkomst.first)
        prompts::information(this, QStringLiteral("Export gereed"),
                             QStringLiteral("Boekhouder export opgeslagen:\n") + uitkomst.second +
                                 QStringLiteral("\n\nZIP bevat: verkoopfacturen, inkoopfacturen, kosten,\n"
                                                "kilometers, klanten en samenvatting."));
    else
        prompts::critical(this, QStringLiteral("Fout"), uitkomst.second);
}
