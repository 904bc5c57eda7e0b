#include "bank/ui/bank_reconciliate_page.h"
#include "core/ui/style.h"

#include "bank/bank_regel.h"
#include "bank/koppelen.h"
#include "bank/ui/bankregels_model.h"
#include "core/db.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/achtergrond_delegate.h"
#include "core/ui/column_fitter.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_table.h"
#include "core/ui/statement_widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QColor GEKOPPELD_ACHTERGROND(LOOK_GREEN_50);

QFrame* kaart() {
    auto* f = new QFrame;
    f->setObjectName(QStringLiteral("card"));
    auto* lay = new QVBoxLayout(f);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    return f;
}

QLabel* kop(const QString& text) {
    QLabel* l = tekst_label(text, "font-weight: bold; color: " LOOK_INK ";");
    l->setContentsMargins(16, 10, 16, 10);
    l->setTextFormat(Qt::PlainText); // carries a bank line's description
    return l;
}

QColor verschil_kleur(Verschil v) {
    switch (v) {
    case Verschil::Gelijk:
        return QColor(LOOK_GREEN_600);
    case Verschil::Dichtbij:
        return QColor(LOOK_AMBER_600);
    case Verschil::Ver:
        break;
    }
    return QColor(LOOK_RED_600);
}
} // namespace

BankReconciliatePage::BankReconciliatePage(QWidget* parent) : Page(parent) {
    _build();
}

void BankReconciliatePage::_build() {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(12);

    auto* stats = new QFrame;
    stats->setObjectName(QStringLiteral("card"));
    auto* sl = new QHBoxLayout(stats);
    sl->setContentsMargins(16, 10, 16, 10);
    sl->setSpacing(20);
    const char* stat_stijl = "font-weight: bold; color: " LOOK_INK ";";
    lbl_totaal = lettergrootte(tekst_label(QStringLiteral("Totaal: –"), stat_stijl), 12);
    lbl_gekoppeld = lettergrootte(tekst_label(QStringLiteral("Gekoppeld: –"), stat_stijl), 12);
    lbl_ongekoppeld = lettergrootte(tekst_label(QStringLiteral("Ongekoppeld: –"), stat_stijl), 12);
    sl->addWidget(lbl_totaal);
    sl->addWidget(lbl_gekoppeld);
    sl->addWidget(lbl_ongekoppeld);
    sl->addStretch();
    btn_auto = new QPushButton(QStringLiteral("🔗 Auto-koppelen"));
    btn_auto->setObjectName(QStringLiteral("btn_primary"));
    btn_auto->setFixedHeight(30);
    sl->addWidget(btn_auto);
    lay->addWidget(stats);

    splitter = new QSplitter(Qt::Horizontal);
    QFrame* links = kaart();
    links->layout()->addWidget(kop(QStringLiteral("Bankregels")));
    links->layout()->addWidget(make_divider());
    bank_tabel = _maak_bank_tabel();
    links->layout()->addWidget(bank_tabel);
    splitter->addWidget(links);

    QFrame* rechts = kaart();
    lbl_koppel = kop(QStringLiteral("Selecteer een bankreegel om te koppelen"));
    // A long description is cut off at the card's edge rather than widening the page.
    lbl_koppel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    rechts->layout()->addWidget(lbl_koppel);
    rechts->layout()->addWidget(make_divider());
    kandidaten = _maak_kandidaten();
    rechts->layout()->addWidget(kandidaten);
    QLabel* noot = lettergrootte(
        tekst_label(
            QStringLiteral("Dubbelklik op een factuur om te koppelen aan de geselecteerde bankreegel"),
            "color: " LOOK_TEXT_MUTED ";"),
        11);
    noot->setContentsMargins(16, 4, 16, 4);
    rechts->layout()->addWidget(noot);
    splitter->addWidget(rechts);
    splitter->setSizes({500, 500});
    lay->addWidget(splitter, 1);

    connect(btn_auto, &QPushButton::clicked, this, &BankReconciliatePage::_auto_match);
    connect(bank_tabel->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &BankReconciliatePage::_on_bank_select);
    connect(kandidaten, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { _koppel(row); });
}

QTableView* BankReconciliatePage::_maak_bank_tabel() {
    auto* t = new QTableView;
    bank_model = new BankregelsModel(t);
    t->setModel(bank_model);
    t->setItemDelegate(new AchtergrondDelegate(t));
    // The look of the register tables, which the style sheet gives QTableWidget only.
    t->setStyleSheet(QStringLiteral(
        "QTableView { background: " LOOK_WHITE "; border: none; gridline-color: " LOOK_GRID "; "
        "color: " LOOK_TEXT_SOFT "; selection-background-color: " LOOK_HOVER "; } "
        "QTableView::item { padding: 6px 12px; border-bottom: 1px solid " LOOK_GRID "; } "
        "QTableView::item:selected { background: " LOOK_HOVER "; color: " LOOK_INK "; }"));
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setShowGrid(false);
    t->setWordWrap(false);
    t->verticalHeader()->setVisible(false);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->verticalHeader()->setDefaultSectionSize(30);
    t->horizontalHeader()->setHighlightSections(false);
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    return t;
}

RegisterTable* BankReconciliatePage::_maak_kandidaten() {
    auto* t = new RegisterTable({"Nummer", "Klant/Leverancier", "Bedrag", "Verschil"});
    t->setItemDelegate(new AchtergrondDelegate(t)); // no badges or buttons here, only the highlight
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    t->verticalHeader()->setDefaultSectionSize(30);
    return t;
}

void BankReconciliatePage::refresh() {
    QList<BankregelRij> regels = bankregels();
    const qsizetype gekoppeld =
        std::count_if(regels.begin(), regels.end(), [](const BankregelRij& r) { return r.verwerkt; });
    lbl_totaal->setText(QStringLiteral("Totaal bankregels: %1").arg(regels.size()));
    lbl_gekoppeld->setText(QStringLiteral("Gekoppeld: %1").arg(gekoppeld));
    lbl_ongekoppeld->setText(QStringLiteral("Ongekoppeld: %1").arg(regels.size() - gekoppeld));
    bank_model->zet(std::move(regels));
    ColumnFitter::fit({ColumnFitter::of(bank_tabel, {.stretch_column = 1})});
}

void BankReconciliatePage::_on_bank_select() {
    const QModelIndexList gekozen = bank_tabel->selectionModel()->selectedIndexes();
    if (gekozen.isEmpty()) return;
    const int row = gekozen.first().row();
    if (row < 0 || row >= bank_model->regels().size()) return;
    const BankregelRij regel = bank_model->regels().at(row);
    gekozen_ = regel.id;
    lbl_koppel->setText(QStringLiteral("Koppelen: ") + regel.omschrijving + QStringLiteral("  |  ") +
                        fmt_eur(regel.bedrag));
    _vul_kandidaten(regel);
}

void BankReconciliatePage::_vul_kandidaten(const BankregelRij& regel) {
    QList<Kandidaat> open;
    if (!save_or_fout(this, [&] { open = open_facturen(); })) return;
    kandidaten->setRowCount(0);
    kandidaten->setRowCount(int(open.size()));
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < open.size(); ++r) {
        const Kandidaat& k = open[r];
        const double verschil = verschil_bedrag(regel.bedrag, k.bruto);
        const Verschil soort = verschil_soort(centen(verschil));
        QTableWidgetItem* cellen[] = {
            kandidaten->set_text(r, 0, k.nummer),
            kandidaten->set_text(r, 1, k.naam),
            kandidaten->set_text(r, 2, fmt_eur(k.bruto), rechts),
            kandidaten->set_text(r, 3, fmt_eur(verschil), rechts),
        };
        kandidaten->set_row_id(r, k.id);
        cellen[3]->setForeground(verschil_kleur(soort));
        if (soort == Verschil::Gelijk)
            for (QTableWidgetItem* c : cellen)
                c->setBackground(GEKOPPELD_ACHTERGROND);
    }
    kandidaten->fit_columns();
}

void BankReconciliatePage::_koppel(int row) {
    if (!gekozen_) return;
    const QVariant factuur = kandidaten->row_id(row);
    if (!factuur.isValid()) return;
    if (save_or_fout(this, [&] { koppel({{*gekozen_, factuur.toInt()}}); }))
        register_acties::na_wijziging(this);
}

void BankReconciliatePage::_auto_match() {
    QList<Koppeling> koppelingen;
    if (!save_or_fout(this, [&] {
            koppelingen = auto_koppelingen(open_bankregels(), open_facturen());
            koppel(koppelingen);
        }))
        return;
    register_acties::na_wijziging(this);
    prompts::information(this, QStringLiteral("Auto-koppelen"),
                         QStringLiteral("%1 koppeling(en) gemaakt.").arg(koppelingen.size()));
}
