#include "assets/ui/voorraad_page.h"
#include "core/ui/style.h"

#include "assets/ui/voorraad_mutatie_dlg.h"
#include "assets/voorraad_store.h"
#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int MUTATIE_KOLOM = 6;
const QString ROOD = QStringLiteral(LOOK_RED_600);
const QString TITEL_STIJL = QStringLiteral("font-weight: bold; color: " LOOK_INK ";");

QColor type_kleur(const QString& type) {
    static const QHash<QString, QString> kleuren{{"inkoop", LOOK_GREEN_600},
                                                 {"verkoop", LOOK_BLUE_600},
                                                 {"correctie", LOOK_AMBER_600},
                                                 {"retour", LOOK_VIOLET_600}};
    return QColor(kleuren.value(type, QStringLiteral(LOOK_INK)));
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
                          .buttons = {{"mutatie", "Mutatie", LOOK_GREEN_100, LOOK_GREEN_700, LOOK_GREEN_300}},
                          .button_column = 160});
    tbl_producten = card_producten->table();
    card_producten->add_title(QStringLiteral("Producten & voorraad"), QStringLiteral(LOOK_INK));
    lbl_laag = new QLabel;
    lbl_laag->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(ROOD));
    lettergrootte(lbl_laag, 11);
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
    lettergrootte(lbl_mutaties, 13);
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
            niveau->setBackground(QColor(LOOK_RED_TINT));
            t->set_text(r, 5, QStringLiteral("⚠ Laag"))->setForeground(QColor(ROOD));
        } else if (p.voorraad > 0) {
            t->set_text(r, 5, QStringLiteral("OK"))->setForeground(QColor(LOOK_GREEN_600));
        } else {
            t->set_text(r, 5, QStringLiteral("Leeg"))->setForeground(QColor(LOOK_AMBER_600));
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
        t->set_text(r, 0, toon_datum(m.datum.toString()));
        t->set_text(r, 1, m.type)->setForeground(type_kleur(m.type));
        t->set_text(r, 2, met_teken(m.aantal), rechts)
            ->setForeground(QColor(m.aantal > 0 ? QStringLiteral(LOOK_GREEN_600) : ROOD));
        t->set_text(r, 3, fmt_eur(m.prijs_per_stuk), rechts);
        t->set_text(r, 4, fmt_eur(m.waarde()), rechts);
        t->set_text(r, 5, m.omschrijving);
    }
    t->fit_columns();
    lbl_mutaties->setText(QStringLiteral("Mutaties — ") + card_producten->name_of(*id));
}

void VoorraadPage::_mutatie(int product_id) {
    VoorraadMutatieDlg dlg(this, product_id, card_producten->name_of(product_id));
    register_acties::bewerk(this, dlg);
}
