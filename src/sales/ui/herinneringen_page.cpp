#include "sales/ui/herinneringen_page.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/ui/prompts.h"
#include "core/ui/register_table.h"
#include "sales/herinnering.h"
#include "sales/herinnering_store.h"
#include "sales/openstaand_store.h"
#include "sales/ui/betalingsherinnering_dialog.h"

#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int KOLOMMEN = 8;

QColor dagen_kleur(int dagen) {
    if (dagen > 30) return QColor(LOOK_RED_600);
    if (dagen > 14) return QColor(LOOK_AMBER_600);
    return QColor(LOOK_GREEN_600);
}
} // namespace

HerinneringenPage::HerinneringenPage(QWidget* parent) : Page(parent) {
    _build();
}

void HerinneringenPage::_build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* regel = new QLabel(
        QStringLiteral("Openstaande verkoopfacturen — klik 'Herinnering' om een brief te genereren"));
    regel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(regel);
    rente_melding = new QLabel;
    rente_melding->setObjectName(QStringLiteral("herinneringen_rente_melding"));
    rente_melding->setTextFormat(Qt::PlainText);
    rente_melding->setWordWrap(true);
    rente_melding->setVisible(false);
    layout->addWidget(rente_melding);

    table =
        new RegisterTable({"Nummer", "Datum", "Klant", "Dagen open", "Bedrag", "Kosten", "Rente", QString()});
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    table->verticalHeader()->setDefaultSectionSize(36);
    table->set_buttons({{"herinnering", "Herinnering", LOOK_GREEN_100, LOOK_GREEN_700, LOOK_GREEN_300}}, 120);
    layout->addWidget(table);
    connect(table->delegate(), &RegisterDelegate::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("herinnering")) _herinnering(id);
    });
}

void HerinneringenPage::refresh() {
    const QList<OpenstaandeFactuur> rijen = load_openstaande_facturen(QStringLiteral("verkoop"));
    table->clearSpans();
    table->setRowCount(0);
    if (rijen.isEmpty()) {
        table->setRowCount(1);
        table->setSpan(0, 0, 1, KOLOMMEN);
        table
            ->set_text(
                0, 0,
                QStringLiteral("Geen openstaande verkoopfacturen. Maak een verkoopfactuur aan met status "
                               "'openstaand' om hier een herinnering te genereren."))
            ->setForeground(QColor(LOOK_TEXT_MUTED));
        table->set_row_buttons(0, {});
        return;
    }
    // Costs and interest as they stand today, by the customer's kind and the 14-day letters sent.
    const QHash<int, bool> zakelijk = load_zakelijke_facturen();
    const QHash<int, QDate> termijnen = load_veertiendagen_termijnen();
    const Settings settings = load_settings();
    const RenteTabel rente = wettelijke_rente_tabel();
    table->setRowCount(int(rijen.size()));
    for (int r = 0; r < rijen.size(); ++r) {
        const OpenstaandeFactuur& f = rijen[r];
        table->set_text(r, 0, f.nummer);
        table->set_row_id(r, f.id);
        table->set_text(r, 1, herinnering_datum(f.datum.toString()));
        table->set_text(r, 2, f.naam.isEmpty() ? QStringLiteral("–") : f.naam);
        const int dagen = dagen_open(f.datum.toString());
        table->set_text(r, 3, QString::number(dagen) + QStringLiteral(" dgn"), Qt::AlignCenter)
            ->setForeground(dagen_kleur(dagen));
        table->set_text(r, 4, fmt_eur(f.bruto), Qt::AlignRight | Qt::AlignVCenter);

        HerinneringFactuur h;
        h.datum = f.datum.toString();
        h.bruto = f.bruto;
        h.zakelijk = zakelijk.value(f.id);
        h.termijn_eind = termijnen.value(f.id);
        const IncassoStand stand = herinnering_incasso(h, today(), settings, rente.tarieven);
        QString kosten = QStringLiteral("–"), tip;
        if (stand.kosten_verschuldigd()) {
            kosten = fmt_eur(stand.kosten.totaal());
        } else if (stand.fase == IncassoFase::Veertiendagenbrief) {
            kosten = stand.kosten_vanaf.isValid()
                         ? QStringLiteral("vanaf ") + toon_datum(iso_datum(stand.kosten_vanaf))
                         : QStringLiteral("na 14-dagenbrief");
            tip = QStringLiteral("Incassokosten van ") + fmt_eur(stand.kosten.totaal()) +
                  QStringLiteral(
                      " mogen pas worden gerekend als de termijn van de veertiendagenbrief ongebruikt "
                      "verstrijkt.");
        }
        QTableWidgetItem* k = table->set_text(r, 5, kosten, Qt::AlignRight | Qt::AlignVCenter);
        if (!stand.kosten_verschuldigd()) k->setForeground(QColor(LOOK_TEXT_MUTED));
        if (!tip.isEmpty()) k->setToolTip(tip);
        table->set_text(r, 6, stand.kosten_verschuldigd() ? fmt_eur(stand.rente) : QStringLiteral("–"),
                        Qt::AlignRight | Qt::AlignVCenter);
    }
    rente_melding->setText(rente.fout.isEmpty() ? QString()
                                                : QStringLiteral("Rentetabel: ") + rente.fout +
                                                      QStringLiteral(" De ingebouwde rentes zijn gebruikt."));
    rente_melding->setVisible(!rente.fout.isEmpty());
    // The days open follow from the date: a narrow window shows number, amounts, costs and interest
    // whole rather than all of them cut.
    table->fit_columns({3});
}

void HerinneringenPage::_herinnering(int factuur_id) {
    BetalingsherinneringDialog dlg(this, factuur_id);
    prompts::exec(dlg);
}
