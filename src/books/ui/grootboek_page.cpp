#include "books/ui/grootboek_page.h"
#include "core/ui/style.h"

#include "books/grootboek.h"
#include "books/ui/grootboek_model.h"
#include "books/ui/proefbalans_dialog.h"
#include "core/clock.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/column_fitter.h"
#include "core/ui/prompts.h"
#include "core/ui/register_table.h"
#include "core/ui/statement_widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
DateField* datum_veld(const QDate& begin) {
    auto* d = new DateField(begin);
    d->setFixedHeight(30);
    return d;
}

const QString TOTAAL_STIJL = QStringLiteral("font-weight: bold; color: " LOOK_INK ";");

QString saldo_stijl(double saldo) {
    return QStringLiteral("font-weight: bold; color: %1;")
        .arg(saldo >= 0 ? QStringLiteral(LOOK_GREEN_600) : QStringLiteral(LOOK_RED_600));
}
} // namespace

GrootboekPage::GrootboekPage(QWidget* parent) : Page(parent) {
    _build();
}

void GrootboekPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);

    FlowLayout* bar = nullptr;
    outer->addWidget(keuze_balk(12, bar));
    const QDate vandaag = today();
    bar->addWidget(new QLabel(QStringLiteral("Van:")));
    van = datum_veld(QDate(vandaag.year(), 1, 1));
    bar->addWidget(van);
    bar->addWidget(new QLabel(QStringLiteral("Tot:")));
    tot = datum_veld(vandaag);
    bar->addWidget(tot);
    bar->addWidget(new QLabel(QStringLiteral("Type:")));
    soort = keuze_combo(160);
    soort->addItems({"Alle transacties", "Verkoop (ontvangen)", "Inkoop (betaald)", "Kosten", "Kilometers"});
    bar->addWidget(soort);
    btn_tonen = new QPushButton(QStringLiteral("🔍  Tonen"));
    btn_tonen->setObjectName(QStringLiteral("btn_primary"));
    btn_tonen->setFixedHeight(30);
    bar->addWidget(btn_tonen);
    btn_proefbalans = new QPushButton(QStringLiteral("Proefbalans"));
    btn_proefbalans->setFixedHeight(30);
    bar->addWidget(btn_proefbalans);
    bar->addStretch();
    lbl_ontvangen = lettergrootte(tekst_label(QStringLiteral("Ontvangen: –"), TOTAAL_STIJL), 12);
    lbl_uitgegeven = lettergrootte(tekst_label(QStringLiteral("Uitgegeven: –"), TOTAAL_STIJL), 12);
    lbl_saldo = lettergrootte(tekst_label(QStringLiteral("Saldo: –"), saldo_stijl(0)), 13);
    bar->addWidget(lbl_ontvangen);
    bar->addWidget(lbl_uitgegeven);
    bar->addWidget(lbl_saldo);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    auto* cl = new QVBoxLayout(card);
    cl->setContentsMargins(0, 0, 0, 0);
    tabel = new QTableView;
    model = new GrootboekModel(tabel);
    tabel->setModel(model);
    RegisterTable::apply_look(tabel);
    tabel->setAlternatingRowColors(true);
    tabel->setStyleSheet(QStringLiteral("QTableView { background: " LOOK_WHITE
                                        "; alternate-background-color: " LOOK_ROW_HEADING "; "
                                        "border: none; color: " LOOK_TEXT_SOFT "; }"));
    tabel->verticalHeader()->setDefaultSectionSize(30);
    const int breedtes[] = {85, 110, 0, 160, 110, 100, 100, 110};
    for (int c = 0; c < int(std::size(breedtes)); ++c)
        if (breedtes[c] > 0) tabel->setColumnWidth(c, breedtes[c]);
    tabel->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    tabel->horizontalHeader()->setSectionResizeMode(7, QHeaderView::Fixed);
    cl->addWidget(tabel);
    outer->addWidget(card, 1);

    connect(btn_tonen, &QPushButton::clicked, this, &GrootboekPage::refresh);
    connect(btn_proefbalans, &QPushButton::clicked, this, &GrootboekPage::_proefbalans);
}

void GrootboekPage::refresh() {
    const Grootboek g =
        bereken_grootboek(van->date().toString(Qt::ISODate), tot->date().toString(Qt::ISODate),
                          GrootboekSoort(soort->currentIndex()));
    model->zet(g.posten);
    ColumnFitter::fit({ColumnFitter::of(tabel, {.stretch_column = 2})});
    lbl_ontvangen->setText(QStringLiteral("Ontvangen: ") + fmt_eur(g.ontvangen));
    lbl_uitgegeven->setText(QStringLiteral("Uitgegeven: ") + fmt_eur(g.uitgegeven));
    lbl_saldo->setText(QStringLiteral("Saldo: ") + fmt_eur(g.saldo));
    lbl_saldo->setStyleSheet(saldo_stijl(g.saldo));
}

void GrootboekPage::_proefbalans() {
    // The year of the range's end: the trial balance is by fiscal year.
    ProefbalansDialog d(this, tot->date().isValid() ? tot->date().year() : today().year());
    prompts::exec(d);
}
