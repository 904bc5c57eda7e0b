#include "assets/ui/voorraad_page.h"

#include "assets/ui/voorraad_mutatie_dlg.h"
#include "assets/voorraad_store.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "purchases/kosten_store.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int MUTATIE_KOLOM = 6;
const QString ROOD = QStringLiteral("#dc2626");
const QString TITEL_STIJL = QStringLiteral("font-size: 13px; font-weight: bold; color: #1a1d26;");

QColor type_kleur(const QString& type) {
    static const QHash<QString, QString> kleuren{
        {"inkoop", "#16a34a"}, {"verkoop", "#2563eb"}, {"correctie", "#d97706"}, {"retour", "#7c3aed"}};
    return QColor(kleuren.value(type, QStringLiteral("#1a1d26")));
}

QString met_teken(double aantal) {
    const QString tekst = fmt_decimaal(aantal, 2);
    return aantal > 0 ? QLatin1Char('+') + tekst : tekst;
}
} // namespace

VoorraadPage::VoorraadPage(QWidget* parent) : Page(parent) {
    _build();
}

void VoorraadPage::_build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    card_producten =
        new RegisterCard(this, {"Product", "Categorie", "Voorraad", "Min. voorraad", "Waarde", "Status", ""},
                         {.header_margin = 10,
                          .buttons = {{"mutatie", "Mutatie", "#dcfce7", "#15803d", "#86efac"}},
                          .button_column = 160});
    tbl_producten = card_producten->table();
    card_producten->add_title(QStringLiteral("Producten & voorraad"), QStringLiteral("#1a1d26"));
    lbl_laag = new QLabel;
    lbl_laag->setStyleSheet(QStringLiteral("color: %1; font-size: 11px; font-weight: bold;").arg(ROOD));
    card_producten->add_control(lbl_laag);
    connect(card_producten, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("mutatie")) _mutatie(id);
    });
    connect(tbl_producten, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column != MUTATIE_KOLOM) _toon_mutaties(row);
    });

    // The movements are a plain list without row buttons.
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    auto* kolom = new QVBoxLayout(card);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    auto* kop = new QHBoxLayout;
    kop->setContentsMargins(16, 10, 16, 10);
    lbl_mutaties = new QLabel(QStringLiteral("Mutaties"));
    lbl_mutaties->setTextFormat(Qt::PlainText);
    lbl_mutaties->setStyleSheet(TITEL_STIJL);
    kop->addWidget(lbl_mutaties);
    kop->addStretch();
    kolom->addLayout(kop);
    kolom->addWidget(make_divider());
    tbl_mutaties = new RegisterTable({"Datum", "Type", "Aantal", "Prijs/stuk", "Waarde", "Omschrijving"});
    tbl_mutaties->horizontalHeader()->setSectionResizeMode(5, QHeaderView::Stretch);
    tbl_mutaties->verticalHeader()->setDefaultSectionSize(30);
    kolom->addWidget(tbl_mutaties);
    layout->addWidget(card);
}

void VoorraadPage::refresh() {
    const QList<VoorraadProduct> producten = load_voorraad_producten();
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    RegisterTable* t = tbl_producten;
    t->setRowCount(0);
    t->setRowCount(int(producten.size()));
    int laag = 0;
    for (int r = 0; r < producten.size(); ++r) {
        const VoorraadProduct& p = producten[r];
        t->set_text(r, 0, p.naam);
        t->set_row_id(r, p.id, p.naam);
        t->set_text(r, 1, p.categorie);
        QTableWidgetItem* niveau = t->set_text(r, 2, fmt_decimaal(p.voorraad, 0), rechts);
        t->set_text(r, 3, fmt_decimaal(p.minimum, 0), rechts);
        t->set_text(r, 4, fmt_eur(p.waarde), rechts);
        if (is_laag(p)) {
            ++laag;
            niveau->setForeground(QColor(ROOD));
            niveau->setBackground(QColor("#fff0f0"));
            t->set_text(r, 5, QStringLiteral("⚠ Laag"))->setForeground(QColor(ROOD));
        } else if (p.voorraad > 0) {
            t->set_text(r, 5, QStringLiteral("OK"))->setForeground(QColor("#16a34a"));
        } else {
            t->set_text(r, 5, QStringLiteral("Leeg"))->setForeground(QColor("#d97706"));
        }
    }
    card_producten->fit_columns();
    lbl_laag->setText(laag > 0 ? QStringLiteral("⚠ %1 product(en) onder minimumvoorraad").arg(laag)
                               : QString());
    tbl_mutaties->setRowCount(0);
    lbl_mutaties->setText(QStringLiteral("Mutaties — klik op een product"));
}

void VoorraadPage::_toon_mutaties(int row) {
    const std::optional<int> id = card_producten->id_at(row);
    if (!id) return;
    const QList<Mutatie> mutaties = load_mutaties(*id);
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    RegisterTable* t = tbl_mutaties;
    t->setRowCount(0);
    t->setRowCount(int(mutaties.size()));
    for (int r = 0; r < mutaties.size(); ++r) {
        const Mutatie& m = mutaties[r];
        t->set_text(r, 0, kosten_datum_label(m.datum));
        t->set_text(r, 1, m.type)->setForeground(type_kleur(m.type));
        t->set_text(r, 2, met_teken(m.aantal), rechts)
            ->setForeground(QColor(m.aantal > 0 ? QStringLiteral("#16a34a") : ROOD));
        t->set_text(r, 3, fmt_eur(m.prijs_per_stuk), rechts);
        t->set_text(r, 4, fmt_eur(m.waarde()), rechts);
        t->set_text(r, 5, m.omschrijving);
    }
    lbl_mutaties->setText(QStringLiteral("Mutaties — ") + card_producten->name_of(*id));
}

void VoorraadPage::_mutatie(int product_id) {
    VoorraadMutatieDlg dlg(this, product_id, card_producten->name_of(product_id));
    if (prompts::exec(dlg) == QDialog::Accepted) refresh();
}
