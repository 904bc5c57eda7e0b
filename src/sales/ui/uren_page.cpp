#include "sales/ui/uren_page.h"
#include "core/ui/style.h"

#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/flow_layout.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "sales/facturen_store.h"
#include "sales/ui/actie_of_fout.h"
#include "sales/ui/document_velden.h"
#include "sales/ui/uren_dialog.h"
#include "sales/uren_store.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int BUTTON_PADDING = 6;

QFrame* card_frame(QWidget* page) {
    auto* frame = new QFrame(page);
    frame->setObjectName(QStringLiteral("card"));
    return frame;
}

// "Bewerk" and "Wis" with 6 px inside at each side, in the row buttons' own font.
RowButton smal(RowButton b) {
    QFont f;
    f.setPixelSize(scaled_px(11, UI_SCALE));
    f.setWeight(QFont::DemiBold);
    b.width = QFontMetrics(f).horizontalAdvance(b.text) + 2 * BUTTON_PADDING + 2;
    return b;
}

struct StatusLook {
    QString text;
    QString color;
    bool bold;
};
StatusLook status_look(UrenStatus s) {
    switch (s) {
    case UrenStatus::Gefactureerd:
        return {QStringLiteral("✓ Gefactureerd"), QStringLiteral(LOOK_GREEN_600), true};
    case UrenStatus::Factureerbaar:
        return {QStringLiteral("Factureerbaar"), QStringLiteral(LOOK_AMBER_600), true};
    case UrenStatus::Intern:
        break;
    }
    return {QStringLiteral("Intern"), QStringLiteral(LOOK_TEXT_MUTED), false};
}

// The register shows only real dates; anything else stays blank.
QString datum_of_leeg(const QString& stored) {
    return parse_iso_datum(stored).isValid() ? toon_datum(stored) : QString();
}
} // namespace

UrenPage::UrenPage(QWidget* parent) : Page(parent) {
    _build();
}

void UrenPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);

    QFrame* filters = card_frame(this);
    auto* bar = new FlowLayout(filters); // wraps where the page is too narrow for one line
    bar->setContentsMargins(16, 8, 16, 8);
    bar->setSpacing(10);
    bar->addWidget(new QLabel(QStringLiteral("Klant:")));
    klant_filter = new QComboBox;
    klant_filter->setFixedHeight(28);
    klant_filter->setMinimumWidth(160);
    bar->addWidget(klant_filter);
    bar->addWidget(new QLabel(QStringLiteral("Project:")));
    project_filter = line_edit(QStringLiteral("Filter op project..."), 28);
    bar->addWidget(project_filter);
    btn_filter = new QPushButton(QStringLiteral("Filter"));
    btn_filter->setFixedHeight(28);
    bar->addWidget(btn_filter);
    bar->addStretch();
    btn_factuur = new QPushButton(QStringLiteral("📄 Naar factuur"));
    btn_factuur->setFixedHeight(30);
    btn_factuur->setStyleSheet(QStringLiteral("QPushButton { background: " LOOK_GREEN_100
                                              "; color: " LOOK_GREEN_700 "; border: 1px "
                                              "solid " LOOK_GREEN_300 "; border-radius: 4px; "
                                              "font-weight: 600; padding: 0 12px; }"));
    lettergrootte(btn_factuur, 12);
    bar->addWidget(btn_factuur);
    btn_nieuw = new QPushButton(QStringLiteral("+ Uren registreren"));
    btn_nieuw->setObjectName(QStringLiteral("btn_primary"));
    btn_nieuw->setFixedHeight(30);
    bar->addWidget(btn_nieuw);
    outer->addWidget(filters);

    RegisterCard::Look look;
    look.stretch_column = Omschrijving;
    look.row_height = 34;
    look.header_margin = 8;
    look.buttons = {smal(RowButton::bewerk()), smal(RowButton::wis())};
    look.button_column = 110;
    look.tick_column = true;
    lijst = new RegisterCard(
        this,
        {"", "Datum", "Klant", "Project", "Omschrijving", "Uren", "Tarief", "Bedrag", "BTW", "Status", ""},
        look);
    outer->setStretchFactor(lijst, 1);
    lbl_samenvatting = lijst->add_info_label();
    table = lijst->table();
    const QList<std::pair<int, int>> widths{{Vink, 30},     {Datum, 90}, {Klant, 120},
                                            {Project, 110}, {Uren, 60},  {Tarief, 80},
                                            {Bedrag, 90},   {Btw, 50},   {Status, 90}};
    for (const auto& [c, w] : widths)
        table->setColumnWidth(c, w);
    table->fit_column_to(Status, {status_look(UrenStatus::Gefactureerd).text});
    lijst->delegate()->set_button_metrics(26, 4);

    connect(btn_filter, &QPushButton::clicked, this, &UrenPage::refresh);
    connect(btn_factuur, &QPushButton::clicked, this, &UrenPage::_naar_factuur);
    connect(btn_nieuw, &QPushButton::clicked, this, &UrenPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        const QVariant id = table->row_id(row);
        if (id.isValid()) _edit(id.toInt());
    });
    connect(lijst, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id, lijst->name_of(id));
    });
}

void UrenPage::_fill_klanten_filter() {
    const QVariant gekozen = klant_filter->currentData();
    vul_klanten_combo(klant_filter, QStringLiteral("Alle klanten"));
    // A customer deleted meanwhile falls back to all customers.
    const int at = gekozen.isValid() ? klant_filter->findData(gekozen) : -1;
    klant_filter->setCurrentIndex(at >= 0 ? at : 0);
}

void UrenPage::refresh() {
    _fill_klanten_filter();
    const QList<UrenRij> rijen = list_uren(klant_filter->currentData(), project_filter->text());

    table->setUpdatesEnabled(false);
    table->setRowCount(0);
    table->setRowCount(int(rijen.size()));
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    QFont status_font = table->font();
    status_font.setPixelSize(scaled_px(11, UI_SCALE));
    for (int r = 0; r < rijen.size(); ++r) {
        const UrenRij& u = rijen.at(r);
        // Only billable entries that were not invoiced yet can be ticked.
        lijst->set_tickable(r, u.aan_te_vinken());
        table->set_row_id(r, u.id, u.omschrijving);
        table->set_text(r, Datum, datum_of_leeg(u.datum))->setData(RegisterDelegate::IdRole, u.id);
        table->set_text(r, Klant, u.klant.isEmpty() ? QStringLiteral("–") : u.klant);
        table->set_text(r, Project, u.project);
        table->set_text(r, Omschrijving, u.omschrijving);
        table->set_text(r, Uren, fmt_decimaal(u.uren, 2), rechts);
        table->set_text(r, Tarief, fmt_eur(u.tarief), rechts);
        table->set_text(r, Bedrag, fmt_eur(u.bedrag()), rechts);
        table->set_text(r, Btw, u.btw_tarief);
        const StatusLook look = status_look(u.status);
        QTableWidgetItem* status = table->set_text(r, Status, look.text);
        status->setForeground(QColor(look.color));
        status_font.setBold(look.bold);
        status->setFont(status_font);
    }
    table->setUpdatesEnabled(true);
    lijst->fit_columns();

    const UrenTotaal totaal = uren_totaal(rijen);
    lbl_samenvatting->setText(QStringLiteral("%1 regels  |  Totaal: %2 uur  |  %3 excl. BTW")
                                  .arg(rijen.size())
                                  .arg(fmt_decimaal(totaal.uren, 2), fmt_eur(totaal.bedrag)));
}

QList<int> UrenPage::aangevinkt() const {
    return lijst->ticked_ids();
}

void UrenPage::_new() {
    UrenDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void UrenPage::_edit(int uren_id) {
    UrenDialog dlg(this, uren_id);
    register_acties::bewerk(this, dlg);
}

void UrenPage::_delete(int uren_id, const QString& omschrijving) {
    register_acties::verwijder(this, QStringLiteral("'%1' verwijderen?").arg(omschrijving),
                               [&] { delete_uren(uren_id); });
}

void UrenPage::_naar_factuur() {
    const QList<int> ids = aangevinkt();
    const auto geen = [this] {
        prompts::information(this, QStringLiteral("Selectie"),
                             QStringLiteral("Vink eerst uren aan (☑) die je wilt factureren."));
    };
    if (ids.isEmpty()) return geen();
    UrenFactuur uitkomst;
    // A failure leaves the ticks as they were, so the user can try again.
    if (!actie_of_fout(this, QStringLiteral("De uren zijn niet gefactureerd."),
                       [&] { uitkomst = uren_naar_factuur(ids); }))
        return;
    switch (uitkomst.uitkomst) {
    case UrenFactuur::Uitkomst::Geen:
        return geen();
    case UrenFactuur::Uitkomst::MeerdereKlanten:
        prompts::warning(this, QStringLiteral("Meerdere klanten"),
                         QStringLiteral("Selecteer uren van één klant per factuur."));
        return;
    case UrenFactuur::Uitkomst::Aangemaakt:
        break;
    }
    prompts::information(this, QStringLiteral("Factuur aangemaakt"),
                         QStringLiteral("Factuur %1 aangemaakt met %2 regel(s).\nZie Verkoop om te bewerken.")
                             .arg(uitkomst.nummer)
                             .arg(uitkomst.regels));
    register_acties::na_wijziging(this);
}
