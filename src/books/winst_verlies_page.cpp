#include "books/winst_verlies_page.h"

#include "books/winst_verlies_export.h"
#include "core/clock.h"
#include "core/money.h"
#include "core/prompts.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString GROEN = QStringLiteral("#16a34a");
const QString ROOD = QStringLiteral("#dc2626");

void clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        else if (QLayout* l = item->layout())
            clear_layout(l);
        delete item;
    }
}
} // namespace

WinstVerliesPage::WinstVerliesPage() {
    _build();
}

void WinstVerliesPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QFrame;
    bar->setObjectName("card");
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(16, 10, 16, 10);
    bl->setSpacing(10);
    bl->addWidget(new QLabel(QStringLiteral("Jaar:")));
    jaar_ = new QComboBox;
    jaar_->setFixedHeight(30);
    jaar_->setMinimumWidth(80);
    const int nu = today().year();
    for (int j = nu; j >= nu - 5; --j)
        jaar_->addItem(QString::number(j), j);
    bl->addWidget(jaar_);
    bl->addWidget(new QLabel(QStringLiteral("Periode:")));
    periode_ = new QComboBox;
    periode_->setFixedHeight(30);
    periode_->setMinimumWidth(120);
    periode_->addItem(periode_tekst(0), 0);
    for (int m = 1; m <= 12; ++m)
        periode_->addItem(periode_tekst(m), m);
    bl->addWidget(periode_);
    auto* bereken = new QPushButton(QStringLiteral("Berekenen"));
    bereken->setObjectName("btn_primary");
    bereken->setFixedHeight(30);
    connect(bereken, &QPushButton::clicked, this, &WinstVerliesPage::refresh);
    bl->addWidget(bereken);
    auto* export_btn = new QPushButton(QStringLiteral("📥 Export Excel"));
    export_btn->setFixedHeight(30);
    connect(export_btn, &QPushButton::clicked, this, &WinstVerliesPage::_export_excel);
    bl->addWidget(export_btn);
    bl->addStretch();
    outer->addWidget(bar);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget;
    content_ = new QVBoxLayout(inner);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(0);
    scroll->setWidget(inner);
    outer->addWidget(scroll, 1);
}

void WinstVerliesPage::refresh() {
    cijfers_ = bereken_winst_verlies(jaar_->currentData().toInt(), periode_->currentData().toInt());
    _draw();
}

void WinstVerliesPage::_draw() {
    clear_layout(content_);
    const WinstVerlies& w = *cijfers_;

    auto* kop = new QFrame;
    kop->setObjectName("wv_kop");
    kop->setStyleSheet("QFrame#wv_kop { background: #2d6a4f; border-radius: 6px; }");
    auto* kl = new QVBoxLayout(kop);
    kl->setContentsMargins(16, 12, 16, 12);
    auto* titel = new QLabel(QStringLiteral("Winst & Verlies  —  ") + w.bedrijf);
    titel->setTextFormat(Qt::PlainText);
    titel->setStyleSheet("color: white; font-size: 16px; font-weight: bold; background: transparent;");
    kl->addWidget(titel);
    auto* sub = new QLabel(QStringLiteral("Periode: ") + w.periode + ' ' + QString::number(w.jaar));
    sub->setStyleSheet("color: #a7f3d0; font-size: 12px; background: transparent;");
    kl->addWidget(sub);
    content_->addWidget(kop);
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
    for (const auto& [cat, bedrag] : w.kosten_rows)
        _row(cat, bedrag, 1, "plain", ROOD);
    if (w.km != 0) _row(QStringLiteral("Kilometers vergoeding"), w.km, 1, "plain", ROOD);
    _row(QStringLiteral("Totaal bedrijfskosten"), w.bedrijfskosten, 0, "heading", ROOD);
    _divider();
    _row(QStringLiteral("BEDRIJFSRESULTAAT (voor belasting)"), w.resultaat, 0, "total", teken(w.resultaat));
    content_->addStretch();
}

void WinstVerliesPage::_row(const QString& tekst, std::optional<double> bedrag, int level,
                            const QString& stijl, const QString& kleur) {
    auto* row = new QFrame;
    row->setObjectName("wv_row");
    row->setProperty("stijl", stijl);
    if (stijl == "heading")
        row->setStyleSheet("QFrame#wv_row { background: #f8f9fb; }");
    else if (stijl == "total")
        row->setStyleSheet("QFrame#wv_row { background: #f0fdf4; border-top: 2px solid #1a1d26; }");
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(16 + 20 * level, 4, 16, 4);
    const QString gewicht = stijl == "plain" ? QString() : QStringLiteral(" font-weight: bold;");
    auto* label = new QLabel(tekst);
    label->setObjectName("wv_tekst");
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet("font-size: 13px; color: #1a1d26; background: transparent; border: none;" + gewicht);
    l->addWidget(label, 1);
    auto* amount = new QLabel(bedrag ? fmt_eur(*bedrag) : QString());
    amount->setObjectName("wv_bedrag");
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setStyleSheet("font-size: 13px; background: transparent; border: none;" + gewicht +
                          (kleur.isEmpty() ? QString() : " color: " + kleur + ";"));
    l->addWidget(amount);
    content_->addWidget(row);
}

void WinstVerliesPage::_divider() {
    auto* wrap = new QWidget;
    auto* l = new QVBoxLayout(wrap);
    l->setContentsMargins(0, 2, 0, 2);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet("background: #dde0e8; max-height: 1px; border: none;");
    l->addWidget(line);
    content_->addWidget(wrap);
}

void WinstVerliesPage::_export_excel() {
    if (!cijfers_) refresh();
    const WinstVerlies& w = *cijfers_;
    const QString pad =
        prompts::save_file(this, QStringLiteral("Opslaan als"), QStringLiteral("WnV_%1.xlsx").arg(w.jaar),
                           QStringLiteral("Excel (*.xlsx)"));
    if (pad.isEmpty()) return;
    const auto [ok, tekst] = export_winst_verlies_xlsx(w, pad);
    if (!ok) {
        prompts::critical(this, QStringLiteral("Fout"), tekst);
        return;
    }
    prompts::information(this, QStringLiteral("Geëxporteerd"), QStringLiteral("Opgeslagen:\n") + tekst);
}
