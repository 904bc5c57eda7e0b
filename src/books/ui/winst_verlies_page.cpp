#include "books/ui/winst_verlies_page.h"
#include "core/ui/style.h"

#include "books/ui/bijdragen_dialog.h"
#include "books/ui/dubbelklik_rij.h"
#include "books/winst_verlies_export.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/prompts.h"
#include "core/ui/statement_widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString GROEN = QStringLiteral(LOOK_GREEN_600);
const QString ROOD = QStringLiteral(LOOK_RED_600);
} // namespace

WinstVerliesPage::WinstVerliesPage() {
    _build();
}

void WinstVerliesPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    FlowLayout* bl = nullptr;
    QFrame* bar = keuze_balk(10, bl);
    jaar_en_maand_keuze(bl, QStringLiteral("Periode:"), jaar_, periode_);
    QPushButton* bereken = berekenen_knop();
    connect(bereken, &QPushButton::clicked, this, &WinstVerliesPage::refresh);
    bl->addWidget(bereken);
    QPushButton* export_btn = export_knop();
    connect(export_btn, &QPushButton::clicked, this, &WinstVerliesPage::_export_excel);
    bl->addWidget(export_btn);
    bl->addStretch();
    outer->addWidget(bar);

    auto* inner = new QWidget;
    content_ = new QVBoxLayout(inner);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);
    outer->addWidget(inhoud_vlak(inner), 1);
}

void WinstVerliesPage::refresh() {
    cijfers_.reset();
    berekend_ = {jaar_->currentData().toInt(), periode_->currentData().toInt()};
    if (bereken_of_fout(content_,
                        [this] { cijfers_ = bereken_winst_verlies(berekend_.first, berekend_.second); }))
        _draw();
}

void WinstVerliesPage::_draw() {
    inhoud_legen(content_);
    const WinstVerlies& w = *cijfers_;

    content_->addWidget(kop_paneel(
        QStringLiteral(LOOK_FOREST),
        lettergrootte(tekst_label(QStringLiteral("Winst & Verlies  —  ") + w.bedrijf,
                                  QStringLiteral("color: " LOOK_WHITE "; font-weight: bold;")),
                      16),
        lettergrootte(tekst_label(QStringLiteral("Periode: ") + w.periode + ' ' + QString::number(w.jaar),
                                  QStringLiteral("color: " LOOK_EMERALD_200 ";")),
                      12)));
    content_->addSpacing(8);

    const auto teken = [](double v) { return v >= 0 ? GROEN : ROOD; };
    _row(QStringLiteral("OMZET"), std::nullopt, 0, "heading", {});
    _row(QStringLiteral("Verkoopomzet (excl. BTW)"), w.verkoop, 1, "plain", GROEN);
    if (w.credit != 0) _row(QStringLiteral("Af: Creditnota's"), 0.0 - w.credit, 1, "plain", ROOD);
    _row(QStringLiteral("Totaal netto omzet"), w.omzet, 0, "heading", GROEN);
    _divider();
    _row(QStringLiteral("INKOOPKOSTEN"), std::nullopt, 0, "heading", {});
    _row(QStringLiteral("Inkoop / handelsgoederen (excl. BTW)"), w.inkoop, 1, "plain", ROOD);
    _row(QStringLiteral("Bruto marge"), w.bruto_marge, 0, "heading", teken(w.bruto_marge));
    _divider();
    _row(QStringLiteral("BEDRIJFSKOSTEN"), std::nullopt, 0, "heading", {});
    for (const auto& [cat, bedrag] : w.kosten_rows) {
        auto* rij = static_cast<DubbelklikRij*>(_row(cat, bedrag, 1, "plain", ROOD));
        rij->setToolTip(QStringLiteral("Dubbelklik voor de kosten achter dit bedrag"));
        const QString categorie = cat;
        connect(rij, &DubbelklikRij::doubleClicked, this, [this, categorie] { _toon_bijdragen(categorie); });
    }
    if (w.km != 0) _row(QStringLiteral("Kilometers vergoeding"), w.km, 1, "plain", ROOD);
    _row(QStringLiteral("Totaal bedrijfskosten"), w.bedrijfskosten, 0, "heading", ROOD);
    _divider();
    _row(QStringLiteral("BEDRIJFSRESULTAAT (voor belasting)"), w.resultaat, 0, "total", teken(w.resultaat));
    content_->addStretch();
}

QFrame* WinstVerliesPage::_row(const QString& tekst, std::optional<double> bedrag, int level,
                               const QString& stijl, const QString& kleur) {
    auto* row = new DubbelklikRij;
    row->setObjectName("wv_row");
    row->setProperty("stijl", stijl);
    if (stijl == "heading")
        row->setStyleSheet("QFrame#wv_row { background: " LOOK_ROW_HEADING "; }");
    else if (stijl == "total")
        row->setStyleSheet("QFrame#wv_row { background: " LOOK_GREEN_50 "; border-top: 2px solid " LOOK_INK
                           "; }");
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16 + 20 * level, 4, 16, 4);
    const QString gewicht = stijl == "plain" ? QString() : QStringLiteral(" font-weight: bold;");
    auto* label = lettergrootte(tekst_label(tekst, "color: " LOOK_INK ";" + gewicht), 13);
    label->setObjectName("wv_tekst");
    l->addWidget(label, 1);
    auto* amount =
        lettergrootte(tekst_label(bedrag ? fmt_eur(*bedrag) : QString(),
                                  "" + gewicht + (kleur.isEmpty() ? QString() : " color: " + kleur + ";")),
                      13);
    amount->setObjectName("wv_bedrag");
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->addWidget(amount);
    content_->addWidget(row);
    return row;
}

void WinstVerliesPage::_toon_bijdragen(const QString& categorie) {
    if (!cijfers_) return;
    // The same computation as the statement, asked to keep what it added.
    const WinstVerlies w = bereken_winst_verlies(berekend_.first, berekend_.second, true);
    BijdragenDialog dlg(this, categorie + QStringLiteral(" — ") + w.periode + ' ' + QString::number(w.jaar),
                        w.kosten_bijdragen.value(categorie), false);
    prompts::exec(dlg);
}

void WinstVerliesPage::_divider() {
    content_->addWidget(scheidingslijn(QStringLiteral(LOOK_BORDER), 1, 2));
}

void WinstVerliesPage::_export_excel() {
    if (!cijfers_) refresh();
    if (!cijfers_) return; // the page says why
    const WinstVerlies w = *cijfers_;
    werkmap_opslaan(
        this, QStringLiteral("WnV_%1.xlsx").arg(w.jaar),
        [&w](const QString& pad) { return export_winst_verlies_xlsx(w, pad); },
        QStringLiteral("Geëxporteerd"), QStringLiteral("Opgeslagen:\n"));
}
