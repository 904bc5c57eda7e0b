#include "books/ui/bijdragen_dialog.h"

#include "books/bijdragen_export.h"
#include "core/money.h"
#include "core/ui/statement_widgets.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QTableWidgetItem* cel(const QString& tekst, bool bedrag = false) {
    auto* item = new QTableWidgetItem(tekst);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (bedrag) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}
} // namespace

BijdragenDialog::BijdragenDialog(QWidget* parent, const QString& titel, const QList<Bijdrage>& bijdragen,
                                 bool met_btw)
    : QDialog(parent), titel_(titel), bijdragen_(bijdragen), met_btw_(met_btw) {
    setWindowTitle(titel);
    resize(760, 480);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(10);

    QStringList koppen{QStringLiteral("Document"), QStringLiteral("Datum"), QStringLiteral("Partij"),
                       QStringLiteral("Grondslag")};
    if (met_btw) koppen << QStringLiteral("BTW");
    table = new QTableWidget(int(bijdragen.size()), int(koppen.size()));
    table->setHorizontalHeaderLabels(koppen);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int r = 0; r < bijdragen.size(); ++r) {
        const Bijdrage& b = bijdragen.at(r);
        table->setItem(r, 0, cel(b.document));
        table->setItem(r, 1, cel(b.datum));
        table->setItem(r, 2, cel(b.partij));
        table->setItem(r, 3, cel(fmt_eur(b.grondslag), true));
        if (met_btw) table->setItem(r, 4, cel(fmt_eur(b.btw), true));
    }
    table->resizeColumnToContents(0);
    v->addWidget(table, 1);

    const BijdrageTotaal t = bijdragen_totaal(bijdragen);
    QString totaal =
        QStringLiteral("%1 regels — grondslag %2").arg(bijdragen.size()).arg(fmt_eur(t.grondslag));
    if (met_btw) totaal += QStringLiteral(", BTW ") + fmt_eur(t.btw);
    lbl_totaal = tekst_label(totaal, QStringLiteral("font-weight: bold;"));
    lbl_totaal->setObjectName(QStringLiteral("bijdragen_totaal"));

    auto* onder = new QHBoxLayout;
    onder->addWidget(lbl_totaal, 1);
    btn_export = export_knop();
    onder->addWidget(btn_export);
    auto* sluiten = new QPushButton(QStringLiteral("Sluiten"));
    sluiten->setFixedHeight(30);
    onder->addWidget(sluiten);
    v->addLayout(onder);

    connect(btn_export, &QPushButton::clicked, this, &BijdragenDialog::_export);
    connect(sluiten, &QPushButton::clicked, this, &QDialog::accept);
}

void BijdragenDialog::_export() {
    werkmap_opslaan(
        this, bijdragen_bestandsnaam(titel_),
        [this](const QString& pad) { return export_bijdragen_xlsx(titel_, bijdragen_, met_btw_, pad); },
        QStringLiteral("Opgeslagen"));
}
