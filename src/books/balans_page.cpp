#include "books/balans_page.h"

#include "books/winst_verlies_report.h"
#include "core/clock.h"
#include "core/money.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
void clear_layout(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget())
            w->deleteLater();
        else if (QLayout* l = item->layout())
            clear_layout(l);
        delete item;
    }
}

QLabel* info_label(const QString& text) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setStyleSheet("font-size: 11px; color: #1a1d26;");
    return l;
}
} // namespace

BalansPage::BalansPage() {
    _build();
}

void BalansPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    auto* bar = new QFrame;
    bar->setObjectName("card");
    auto* bl = new QHBoxLayout(bar);
    bl->setContentsMargins(16, 10, 16, 10);
    bl->setSpacing(12);
    bl->addWidget(new QLabel(QStringLiteral("Jaar:")));
    jaar_ = new QComboBox;
    jaar_->setFixedHeight(30);
    jaar_->setMinimumWidth(80);
    const int nu = today().year();
    for (int j = nu; j >= nu - 5; --j)
        jaar_->addItem(QString::number(j), j);
    bl->addWidget(jaar_);
    bl->addWidget(new QLabel(QStringLiteral("Maand:")));
    maand_ = new QComboBox;
    maand_->setFixedHeight(30);
    maand_->setMinimumWidth(120);
    maand_->addItem(periode_tekst(0), 0);
    for (int m = 1; m <= 12; ++m)
        maand_->addItem(periode_tekst(m), m);
    bl->addWidget(maand_);
    auto* bereken = new QPushButton(QStringLiteral("Berekenen"));
    bereken->setObjectName("btn_primary");
    bereken->setFixedHeight(30);
    connect(bereken, &QPushButton::clicked, this, &BalansPage::refresh);
    bl->addWidget(bereken);
    bl->addStretch();
    outer->addWidget(bar);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* card = new QFrame;
    card->setObjectName("card");
    card_ = new QVBoxLayout(card);
    card_->setContentsMargins(24, 20, 24, 20);
    card_->setSpacing(0);
    scroll->setWidget(card);
    outer->addWidget(scroll, 1);
}

void BalansPage::refresh() {
    cijfers_ = bereken_balans(jaar_->currentData().toInt(), maand_->currentData().toInt());
    _draw();
}

void BalansPage::_draw() {
    clear_layout(card_);
    waarschuwing_ = nullptr;
    const Balans& b = *cijfers_;

    auto* titel = new QLabel(QStringLiteral("Balans"));
    titel->setStyleSheet("font-size: 18px; font-weight: bold;");
    card_->addWidget(titel);
    card_->addWidget(info_label(QStringLiteral("Naam onderneming:  ") + b.bedrijf));
    card_->addWidget(info_label(QStringLiteral("Jaar: ") + QString::number(b.jaar)));
    card_->addWidget(info_label(QStringLiteral("Periode: ") + maand_->currentText()));
    card_->addSpacing(12);

    // Assets are the debit side of a Dutch balance sheet.
    _row(QStringLiteral("Debet (activa)"), {}, QStringLiteral("Credit (passiva)"), {}, Soort::Kop);
    _divider(true);
    _row(QStringLiteral("Vaste activa"), fmt_eur(b.vaste_activa), QStringLiteral("Eigen vermogen"), {},
         Soort::Groep);
    _row(QStringLiteral("  Inventaris (boekwaarde)"), fmt_eur(b.vaste_activa),
         QStringLiteral("  Beginvermogen"), QStringLiteral("–"), Soort::Gewoon);
    _row({}, {}, QStringLiteral("  Resultaat periode"), fmt_eur(b.resultaat), Soort::Gewoon);
    _divider(false);
    _row(QStringLiteral("Vlottende activa"), fmt_eur(b.voorraad + b.debiteuren),
         QStringLiteral("Lang vreemd vermogen"), fmt_eur(b.lang_vreemd), Soort::Groep);
    _row(QStringLiteral("  Voorraad"), fmt_eur(b.voorraad), QStringLiteral("  Hypotheek / lening"),
         fmt_eur(b.lang_vreemd), Soort::Gewoon);
    _row(QStringLiteral("  Debiteuren"), fmt_eur(b.debiteuren), {}, {}, Soort::Gewoon);
    _divider(false);
    _row(QStringLiteral("Liquide middelen"), {}, QStringLiteral("Kort vreemd vermogen"),
         fmt_eur(b.crediteuren + b.btw_te_betalen + b.kort_leningen), Soort::Groep);
    _row(QStringLiteral("  Bank / kas"), fmt_eur(b.kas), QStringLiteral("  Crediteuren"),
         fmt_eur(b.crediteuren), Soort::Gewoon);
    _row({}, {}, QStringLiteral("  BTW te betalen"), fmt_eur(b.btw_te_betalen), Soort::Gewoon);
    _row({}, {}, QStringLiteral("  Kortlopende leningen"), fmt_eur(b.kort_leningen), Soort::Gewoon);
    card_->addSpacing(8);
    _divider(true);
    _row(QStringLiteral("Totaal"), fmt_eur(b.totaal_activa), QStringLiteral("Totaal"),
         fmt_eur(b.totaal_activa), Soort::Totaal);
    card_->addStretch();

    if (!b.in_evenwicht) {
        waarschuwing_ = new QLabel(
            QStringLiteral("⚠  Balans niet in evenwicht — verschil: ") + fmt_eur(b.verschil) +
            QStringLiteral("  (vaste activa en leningen kunnen niet automatisch worden berekend)"));
        waarschuwing_->setWordWrap(true);
        waarschuwing_->setStyleSheet("color: #b45309; background: #fff8e1; border: 1px solid #fcd34d; "
                                     "border-radius: 4px; padding: 6px 12px; font-size: 11px;");
        card_->addWidget(waarschuwing_);
    }
}

void BalansPage::_row(const QString& links, const QString& links_bedrag, const QString& rechts,
                      const QString& rechts_bedrag, Soort soort) {
    auto* row = new QFrame;
    row->setObjectName("balans_row");
    QString tekst_stijl = "font-size: 12px; background: transparent; border: none;";
    switch (soort) {
    case Soort::Kop:
        row->setStyleSheet("QFrame#balans_row { background: #2d6a4f; border-radius: 4px; }");
        tekst_stijl += " color: white; font-weight: bold;";
        break;
    case Soort::Groep:
        row->setStyleSheet("QFrame#balans_row { background: #f8f9fb; }");
        tekst_stijl += " color: #1a1d26; font-weight: bold;";
        break;
    case Soort::Totaal:
        row->setStyleSheet("QFrame#balans_row { background: #f0fdf4; border-top: 2px solid #1a1d26; }");
        tekst_stijl += " color: #1a1d26; font-weight: bold;";
        break;
    case Soort::Gewoon:
        tekst_stijl += " color: #1a1d26;";
        break;
    }
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(0);
    const auto cel = [&](const QString& tekst, const QString& bedrag, const char* kant) {
        auto* c = new QWidget;
        c->setObjectName(kant);
        c->setFixedWidth(380);
        auto* cl = new QHBoxLayout(c);
        cl->setContentsMargins(8, 3, 8, 3);
        auto* t = new QLabel(tekst);
        t->setTextFormat(Qt::PlainText);
        t->setStyleSheet(tekst_stijl);
        cl->addWidget(t, 1);
        auto* a = new QLabel(bedrag);
        a->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        a->setStyleSheet(tekst_stijl);
        cl->addWidget(a);
        return c;
    };
    l->addWidget(cel(links, links_bedrag, "links"));
    auto* lijn = new QFrame;
    lijn->setFrameShape(QFrame::VLine);
    lijn->setStyleSheet("background: #dde0e8; max-width: 1px; border: none; margin: 0 4px;");
    l->addWidget(lijn);
    l->addWidget(cel(rechts, rechts_bedrag, "rechts"));
    l->addStretch();
    card_->addWidget(row);
}

void BalansPage::_divider(bool dik) {
    auto* wrap = new QWidget;
    auto* l = new QVBoxLayout(wrap);
    const int marge = dik ? 4 : 2;
    l->setContentsMargins(0, marge, 0, marge);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(dik ? "background: #1a1d26; max-height: 2px; border: none;"
                            : "background: #dde0e8; max-height: 1px; border: none;");
    l->addWidget(line);
    card_->addWidget(wrap);
}
