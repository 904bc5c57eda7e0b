#include "books/ui/icp_page.h"

#include "core/clock.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/look.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/ui/flow_layout.h"
#include "core/ui/prompts.h"
#include "core/ui/statement_widgets.h"

#include <QBrush>
#include <QColor>
#include <QComboBox>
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

QString bedrijf_regel() {
    const Settings s = load_settings();
    return s.value("bedrijf_naam") + QStringLiteral("  —  BTW: ") +
           (s.contains("bedrijf_btwnr") ? s.value("bedrijf_btwnr") : QStringLiteral("–"));
}
} // namespace

IcpPage::IcpPage(QWidget* parent) : Page(parent) {
    _build();
}

void IcpPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    FlowLayout* h = nullptr;
    QFrame* bar = keuze_balk(10, h);
    h->addWidget(new QLabel(QStringLiteral("Periode:")));
    combo = keuze_combo(140);
    for (const BtwPeriode& p : icp_periodes(today().year()))
        combo->addItem(p.label, QVariantList{p.label, p.van, p.tot});
    h->addWidget(combo);
    btn_berekenen = berekenen_knop();
    h->addWidget(btn_berekenen);
    btn_csv = new QPushButton(QStringLiteral("📥 Export CSV"));
    btn_csv->setFixedHeight(30);
    h->addWidget(btn_csv);
    btn_xlsx = export_knop();
    h->addWidget(btn_xlsx);
    outer->addWidget(bar);

    auto* kaart = new QFrame;
    kaart->setObjectName(QStringLiteral("card"));
    auto* v = new QVBoxLayout(kaart);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(8);
    lbl_fout = tekst_label(QString(), QStringLiteral("color: " LOOK_RED_600 "; font-weight: bold;"));
    lbl_fout->setWordWrap(true);
    lbl_fout->hide();
    v->addWidget(lbl_fout);
    table = new QTableWidget(0, 7);
    table->setHorizontalHeaderLabels({QStringLiteral("Land"), QStringLiteral("Btw-nummer"),
                                      QStringLiteral("Klant"), QStringLiteral("Goederen"),
                                      QStringLiteral("Diensten"), QStringLiteral("Totaal"),
                                      QStringLiteral("Opmerking")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(6, QHeaderView::Stretch);
    v->addWidget(table, 1);
    lbl_vergelijking = tekst_label(QString());
    lbl_vergelijking->setObjectName(QStringLiteral("icp_vergelijking"));
    v->addWidget(lbl_vergelijking);
    outer->addWidget(kaart, 1);

    connect(btn_berekenen, &QPushButton::clicked, this, &IcpPage::refresh);
    connect(btn_csv, &QPushButton::clicked, this, &IcpPage::_export_csv);
    connect(btn_xlsx, &QPushButton::clicked, this, &IcpPage::_export_xlsx);
}

BtwPeriode IcpPage::_periode() const {
    const QVariantList d = combo->currentData().toList();
    BtwPeriode p;
    p.label = d.value(0).toString();
    p.van = d.value(1).toString();
    p.tot = d.value(2).toString();
    return p;
}

void IcpPage::refresh() {
    opgaaf_.reset();
    lbl_fout->hide();
    try {
        opgaaf_ = bereken_icp_opgaaf(_periode());
    } catch (const DbError& e) {
        // A failed computation is never shown as an empty return.
        table->setRowCount(0);
        lbl_vergelijking->clear();
        lbl_fout->setText(QStringLiteral("Fout: ") + db_foutmelding(e));
        lbl_fout->show();
        return;
    }
    _draw();
}

void IcpPage::_draw() {
    const IcpOpgaaf& o = *opgaaf_;
    table->setRowCount(int(o.rijen.size()) + 1);
    const QBrush let_op(QColor(QStringLiteral(LOOK_AMBER_50)));
    for (int i = 0; i < o.rijen.size(); ++i) {
        const IcpRij& r = o.rijen[i];
        const QList<QTableWidgetItem*> cellen{cel(r.land),
                                              cel(r.btwnr),
                                              cel(r.klant),
                                              cel(fmt_eur(r.goederen), true),
                                              cel(fmt_eur(r.diensten), true),
                                              cel(fmt_eur(r.totaal()), true),
                                              cel(r.meldingen.join(QStringLiteral("; ")))};
        for (int c = 0; c < cellen.size(); ++c) {
            if (!r.meldingen.isEmpty()) cellen[c]->setBackground(let_op);
            table->setItem(i, c, cellen[c]);
        }
    }
    const int t = int(o.rijen.size());
    table->setItem(t, 2, cel(QStringLiteral("Totaal")));
    table->setItem(t, 3, cel(fmt_eur(o.goederen), true));
    table->setItem(t, 4, cel(fmt_eur(o.diensten), true));
    table->setItem(t, 5, cel(fmt_eur(o.totaal), true));
    for (int c = 0; c < 7; ++c) {
        if (!table->item(t, c)) table->setItem(t, c, cel(QString()));
        QFont f = table->item(t, c)->font();
        f.setBold(true);
        table->item(t, c)->setFont(f);
    }
    lbl_vergelijking->setText(QStringLiteral("Rubriek 3b: ") + fmt_eur(o.rubriek_3b) +
                              QStringLiteral("  —  ") + o.vergelijking());
    lbl_vergelijking->setStyleSheet(
        QStringLiteral("font-weight: bold; color: %1;")
            .arg(o.gelijk_aan_3b() ? QStringLiteral(LOOK_GREEN_600) : QStringLiteral(LOOK_RED_600)));
}

void IcpPage::_export_csv() {
    if (!opgaaf_) refresh();
    if (!opgaaf_) return;
    const IcpOpgaaf o = *opgaaf_;
    const QString pad = prompts::save_file(this, QStringLiteral("Opslaan als"),
                                           icp_bestandsnaam(o.periode, "csv"), QStringLiteral("CSV (*.csv)"));
    if (pad.isEmpty()) return;
    const auto [ok, tekst] = export_icp_csv(o, pad);
    if (ok)
        prompts::information(this, QStringLiteral("Opgeslagen"), tekst);
    else
        prompts::critical(this, QStringLiteral("Fout"), tekst);
}

void IcpPage::_export_xlsx() {
    if (!opgaaf_) refresh();
    if (!opgaaf_) return;
    const IcpOpgaaf o = *opgaaf_;
    werkmap_opslaan(
        this, icp_bestandsnaam(o.periode, "xlsx"),
        [&o](const QString& path) { return export_icp_xlsx(o, bedrijf_regel(), path); },
        QStringLiteral("Opgeslagen"));
}
