#include "books/ui/balans_page.h"
#include "core/ui/style.h"

#include "core/look.h"
#include "core/money.h"
#include "core/ui/statement_widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
QLabel* info_label(const QString& text) {
    return lettergrootte(tekst_label(text, QStringLiteral("color: " LOOK_INK ";")), 11);
}
} // namespace

namespace {
// A side of the sheet: 380 px where the page has room for both, narrower where it has not, so the
// sheet never needs more width than the window gives.
class BalansKolom : public QWidget {
public:
    QSize sizeHint() const override { return {380, QWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override {
        return {std::min(380, QWidget::minimumSizeHint().width()), QWidget::minimumSizeHint().height()};
    }
};
} // namespace

BalansPage::BalansPage() {
    _build();
}

void BalansPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    FlowLayout* bl = nullptr;
    QFrame* bar = keuze_balk(12, bl);
    jaar_en_maand_keuze(bl, QStringLiteral("Maand:"), jaar_, maand_);
    QPushButton* bereken = berekenen_knop();
    connect(bereken, &QPushButton::clicked, this, &BalansPage::refresh);
    bl->addWidget(bereken);
    bl->addStretch();
    outer->addWidget(bar);

    auto* card = new QFrame;
    card->setObjectName("card");
    card_ = new QVBoxLayout(card);
    card_->setContentsMargins(24, 20, 24, 20);
    card_->setSpacing(0);
    outer->addWidget(inhoud_vlak(card), 1);
}

void BalansPage::refresh() {
    cijfers_.reset();
    waarschuwing_ = nullptr;
    if (bereken_of_fout(card_, [this] {
            cijfers_ = bereken_balans(jaar_->currentData().toInt(), maand_->currentData().toInt());
        }))
        _draw();
}

void BalansPage::_draw() {
    inhoud_legen(card_);
    waarschuwing_ = nullptr;
    const Balans& b = *cijfers_;

    card_->addWidget(
        lettergrootte(tekst_label(QStringLiteral("Balans"), QStringLiteral("font-weight: bold;")), 18));
    card_->addWidget(info_label(QStringLiteral("Naam onderneming:  ") + b.bedrijf));
    card_->addWidget(info_label(QStringLiteral("Jaar: ") + QString::number(b.jaar)));
    card_->addWidget(info_label(QStringLiteral("Periode: ") + maand_->currentText()));
    card_->addSpacing(12);

    // The rows and rules as one column as wide as the two cells, so that backgrounds and rules end
    // where the columns end.
    auto* tabel = new QWidget;
    tabel->setObjectName("balans_tabel");
    tabel->setStyleSheet("QWidget#balans_tabel { background: transparent; }");
    rows_ = new QVBoxLayout(tabel);
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    card_->addWidget(tabel, 0, Qt::AlignLeft);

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
    rows_->addSpacing(8);
    _divider(true);
    // Each side its own total: when they differ, the difference shows here too.
    _row(QStringLiteral("Totaal"), fmt_eur(b.totaal_activa), QStringLiteral("Totaal"),
         fmt_eur(b.totaal_passiva), Soort::Totaal);
    card_->addStretch();

    if (!b.in_evenwicht) {
        waarschuwing_ = lettergrootte(
            tekst_label(
                QStringLiteral("⚠  Balans niet in evenwicht — verschil: ") + fmt_eur(b.verschil) +
                    QStringLiteral("  (vaste activa en leningen kunnen niet automatisch worden berekend)"),
                "color: " LOOK_AMBER_700 "; background: " LOOK_AMBER_TINT
                "; border: 1px solid " LOOK_AMBER_300 "; border-radius: 4px; "
                "padding: 6px 12px;"),
            11);
        waarschuwing_->setWordWrap(true);
        card_->addWidget(waarschuwing_);
    }
}

void BalansPage::_row(const QString& links, const QString& links_bedrag, const QString& rechts,
                      const QString& rechts_bedrag, Soort soort) {
    auto* row = new QFrame;
    row->setObjectName("balans_row");
    QString tekst_stijl;
    switch (soort) {
    case Soort::Kop:
        row->setStyleSheet("QFrame#balans_row { background: " LOOK_FOREST "; border-radius: 4px; }");
        tekst_stijl += " color: " LOOK_WHITE "; font-weight: bold;";
        break;
    case Soort::Groep:
        row->setStyleSheet("QFrame#balans_row { background: " LOOK_ROW_HEADING "; }");
        tekst_stijl += " color: " LOOK_INK "; font-weight: bold;";
        break;
    case Soort::Totaal:
        row->setStyleSheet("QFrame#balans_row { background: " LOOK_GREEN_50
                           "; border-top: 2px solid " LOOK_INK "; }");
        tekst_stijl += " color: " LOOK_INK "; font-weight: bold;";
        break;
    case Soort::Gewoon:
        row->setStyleSheet("QFrame#balans_row { background: transparent; }");
        tekst_stijl += " color: " LOOK_INK ";";
        break;
    }
    auto* l = new QHBoxLayout(row);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(0);
    const auto cel = [&](const QString& tekst, const QString& bedrag, const char* kant) {
        auto* c = new BalansKolom;
        c->setObjectName(kant);
        // The row's background shows through the cell.
        c->setStyleSheet(QStringLiteral("QWidget#%1 { background: transparent; }").arg(QLatin1String(kant)));
        auto* cl = new QHBoxLayout(c);
        cl->setContentsMargins(8, 3, 8, 3);
        cl->addWidget(lettergrootte(tekst_label(tekst, tekst_stijl), 12), 1);
        auto* a = lettergrootte(tekst_label(bedrag, tekst_stijl), 12);
        a->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cl->addWidget(a);
        return c;
    };
    l->addWidget(cel(links, links_bedrag, "links"));
    auto* lijn = new QFrame;
    lijn->setObjectName("kolom_lijn");
    lijn->setFixedWidth(1);
    lijn->setStyleSheet("QFrame#kolom_lijn { background: " LOOK_BORDER "; border: none; }");
    l->addSpacing(4);
    l->addWidget(lijn);
    l->addSpacing(4);
    l->addWidget(cel(rechts, rechts_bedrag, "rechts"));
    rows_->addWidget(row);
}

void BalansPage::_divider(bool dik) {
    rows_->addWidget(dik ? scheidingslijn(QStringLiteral(LOOK_INK), 2, 4)
                         : scheidingslijn(QStringLiteral(LOOK_BORDER), 1, 2));
}
