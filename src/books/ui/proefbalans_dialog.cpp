#include "books/ui/proefbalans_dialog.h"

#include "books/journaal_projectie.h"
#include "core/db_foutmelding.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/statement_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>

namespace {
QTableWidgetItem* cel(const QString& tekst, bool bedrag = false) {
    auto* item = new QTableWidgetItem(tekst);
    if (bedrag) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
QString eur(qint64 c) {
    return fmt_eur(double(c) / 100);
}
} // namespace

ProefbalansDialog::ProefbalansDialog(QWidget* parent, int jaar) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Proefbalans"));
    setMinimumSize(760, 520);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(10);
    layout->addWidget(dialog_heading(QStringLiteral("Proefbalans"), 14));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Jaar:")));
    jaar_combo = jaar_keuze();
    const int i = jaar_combo->findData(jaar);
    if (i >= 0) jaar_combo->setCurrentIndex(i);
    bar->addWidget(jaar_combo);
    bar->addStretch();
    layout->addLayout(bar);

    tabel = new QTableWidget(0, 7);
    tabel->setHorizontalHeaderLabels(
        {"Code", "Rekening", "Soort", "Beginsaldo", "Debet", "Credit", "Eindsaldo"});
    tabel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabel->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabel->verticalHeader()->setVisible(false);
    tabel->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    tabel->setColumnWidth(2, 130);
    for (int c = 3; c < 7; ++c)
        tabel->setColumnWidth(c, 110);
    layout->addWidget(tabel, 1);
    lbl_totaal = new QLabel;
    layout->addWidget(lbl_totaal);

    auto* knoppen = new QHBoxLayout;
    knoppen->addStretch();
    auto* sluiten = new QPushButton(QStringLiteral("Sluiten"));
    knoppen->addWidget(sluiten);
    layout->addLayout(knoppen);
    connect(sluiten, &QPushButton::clicked, this, &QDialog::accept);
    connect(jaar_combo, &QComboBox::currentIndexChanged, this, &ProefbalansDialog::_load);
    _load();
}

void ProefbalansDialog::_load() {
    Proefbalans p;
    try {
        p = bereken_proefbalans(jaar_combo->currentData().toInt());
    } catch (const std::exception& e) {
        tabel->setRowCount(0);
        lbl_totaal->setText(foutmelding(e));
        return;
    }
    tabel->setRowCount(int(p.rijen.size()));
    for (int r = 0; r < p.rijen.size(); ++r) {
        const ProefbalansRij& rij = p.rijen.at(r);
        tabel->setItem(r, 0, cel(rij.code));
        tabel->setItem(r, 1, cel(rij.naam));
        tabel->setItem(r, 2, cel(rij.balans ? QStringLiteral("Balans") : QStringLiteral("Winst en verlies")));
        tabel->setItem(r, 3, cel(eur(rij.begin), true));
        tabel->setItem(r, 4, cel(eur(rij.debet), true));
        tabel->setItem(r, 5, cel(eur(rij.credit), true));
        tabel->setItem(r, 6, cel(eur(rij.eind), true));
    }
    lbl_totaal->setText(
        QStringLiteral("Totaal debet: %1   Totaal credit: %2   Resultaat: %3   (%4 boekingen)")
            .arg(eur(p.totaal_debet), eur(p.totaal_credit), eur(p.resultaat))
            .arg(p.boekingen));
}
