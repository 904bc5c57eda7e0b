#include "sales/ui/periodieke_facturen_page.h"
#include "core/ui/style.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "sales/periodieke_facturen_store.h"
#include "sales/ui/actie_of_fout.h"
#include "sales/ui/periodieke_factuur_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString ROOD = QStringLiteral(LOOK_RED_600);

} // namespace

PeriodiekeFacturenPage::PeriodiekeFacturenPage(QWidget* parent) : Page(parent) {
    _build();
}

void PeriodiekeFacturenPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);
    card =
        new RegisterCard(this, {"Naam", "Klant", "Interval", "Volgende datum", "Prijs", "Status", ""},
                         {.stretch_column = 0, .row_height = 36, .header_margin = 10, .button_column = 140});
    table = card->table();
    card->delegate()->set_button_metrics(28, 4);
    table->fit_column_to(2, PERIODIEK_INTERVALLEN());
    table->fit_column_to(5, {QStringLiteral("⚡ Vervallen"), QStringLiteral("Inactief")});
    lbl_info = card->add_info_label();

    btn_aanmaken = new QPushButton(QStringLiteral("⚡ Aanmaken vervallen"));
    btn_aanmaken->setFixedHeight(30);
    btn_aanmaken->setStyleSheet(QStringLiteral("QPushButton { background: " LOOK_YELLOW_100
                                               "; color: " LOOK_YELLOW_800 "; border: 1px "
                                               "solid " LOOK_YELLOW_300 "; border-radius: 4px; "
                                               "font-weight: 600; padding: 0 12px; }"));
    lettergrootte(btn_aanmaken, 12);
    card->add_control(btn_aanmaken);
    btn_nieuw = card->add_primary_button(QStringLiteral("+ Nieuwe sjabloon"), 30);

    connect(btn_aanmaken, &QPushButton::clicked, this, &PeriodiekeFacturenPage::_aanmaken_vervallen);
    connect(btn_nieuw, &QPushButton::clicked, this, &PeriodiekeFacturenPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        if (const std::optional<int> id = card->id_at(row)) _edit(*id);
    });
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id, card->name_of(id));
    });
}

void PeriodiekeFacturenPage::refresh() {
    const QList<SjabloonRij> rijen = list_sjablonen(today());
    table->setRowCount(0);
    table->setRowCount(int(rijen.size()));
    for (int r = 0; r < rijen.size(); ++r) {
        const SjabloonRij& s = rijen.at(r);
        table->set_text(r, 0, s.naam);
        table->set_row_id(r, s.id, s.naam);
        table->set_text(r, 1, s.klant.isEmpty() ? QStringLiteral("–") : s.klant);
        table->set_text(r, 2, s.interval);
        table->set_text(r, 3, toon_datum(s.volgende_datum))
            ->setForeground(QColor(s.vervallen ? ROOD : QStringLiteral(LOOK_INK)));
        table->set_text(r, 4, fmt_eur(s.prijs), Qt::AlignRight | Qt::AlignVCenter);
        QTableWidgetItem* status = table->set_text(r, 5,
                                                   s.vervallen ? QStringLiteral("⚡ Vervallen")
                                                   : s.actief  ? QStringLiteral("Actief")
                                                               : QStringLiteral("Inactief"));
        status->setForeground(QColor(s.vervallen ? ROOD
                                     : s.actief  ? QStringLiteral(LOOK_GREEN_600)
                                                 : QStringLiteral(LOOK_TEXT_INACTIVE)));
    }
    lbl_info->setText(sjablonen_info(rijen));
    card->fit_columns();
}

void PeriodiekeFacturenPage::_aanmaken_vervallen() {
    int aantal = 0;
    if (!actie_of_fout(this, QStringLiteral("De periodieke facturen zijn niet aangemaakt."),
                       [&] { aantal = maak_vervallen_facturen(); }))
        return;
    register_acties::na_wijziging(this);
    prompts::information(this, QStringLiteral("Aangemaakt"),
                         QStringLiteral("%1 factuur/facturen aangemaakt.").arg(aantal));
}

void PeriodiekeFacturenPage::_new() {
    PeriodiekeFactuurDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void PeriodiekeFacturenPage::_edit(int pid) {
    PeriodiekeFactuurDialog dlg(this, pid);
    register_acties::bewerk(this, dlg);
}

void PeriodiekeFacturenPage::_delete(int pid, const QString& naam) {
    register_acties::verwijder(this, QStringLiteral("'%1' verwijderen?").arg(naam),
                               [&] { delete_sjabloon(pid); });
}
