#include "sales/ui/aging_page.h"
#include "core/ui/style.h"

#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"
#include "core/status.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "core/ui/statement_widgets.h"
#include "sales/openstaand_store.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A read-only list of open invoices: the title and its total above, no row buttons.
RegisterCard* lijst_kaart(QWidget* inhoud, const QString& titel, const QString& relatie,
                          const QString& totaal_kleur, RegisterTable*& table, QLabel*& totaal) {
    RegisterCard::Look look;
    look.stretch_column = 2;
    look.row_height = 39;
    look.buttons = {};
    auto* card =
        new RegisterCard(inhoud, {"Factuur", "Datum", relatie, "Bedrag", "Dagen open", "Status"}, look);
    card->add_title(titel, QStringLiteral(LOOK_INK));
    totaal = card->add_info_label({}, totaal_kleur);
    table = card->table();
    return card;
}

// Older than two months red and bold, older than a month amber, anything else as every cell.
void kleur_dagen(QTableWidgetItem* item, int dagen) {
    if (dagen > 60) {
        item->setForeground(QColor(LOOK_RED_600));
        QFont font(QStringLiteral("Segoe UI"), 9);
        font.setBold(true);
        item->setFont(font);
    } else if (dagen > 30) {
        item->setForeground(QColor(LOOK_AMBER_600));
    }
}

} // namespace

AgingPage::AgingPage(QWidget* parent) : Page(parent) {
    _build();
}

void AgingPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inhoud = new QWidget;
    auto* layout = new QVBoxLayout(inhoud);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    lijst_kaart(inhoud, QStringLiteral("Debiteuren — Openstaande verkoopfacturen"), QStringLiteral("Klant"),
                QStringLiteral(LOOK_RED_600), tbl_debiteuren, lbl_debiteuren_totaal);
    lijst_kaart(inhoud, QStringLiteral("Crediteuren — Openstaande inkoopfacturen"),
                QStringLiteral("Leverancier"), QStringLiteral(LOOK_AMBER_600), tbl_crediteuren,
                lbl_crediteuren_totaal);
    layout->addStretch();
    outer->addWidget(inhoud_vlak(inhoud));
}

void AgingPage::refresh() {
    const QList<OpenstaandeFactuur> debiteuren = load_openstaande_facturen(QStringLiteral("verkoop"));
    const QList<OpenstaandeFactuur> crediteuren = load_openstaande_facturen(QStringLiteral("inkoop"));
    _vul(tbl_debiteuren, debiteuren);
    _vul(tbl_crediteuren, crediteuren);
    lbl_debiteuren_totaal->setText(QStringLiteral("Totaal openstaand: ") +
                                   fmt_eur(openstaand_totaal(debiteuren)));
    lbl_crediteuren_totaal->setText(QStringLiteral("Totaal te betalen: ") +
                                    fmt_eur(openstaand_totaal(crediteuren)));
}

void AgingPage::_vul(RegisterTable* t, const QList<OpenstaandeFactuur>& rijen) {
    t->setRowCount(0);
    t->setRowCount(int(rijen.size()));
    for (int r = 0; r < rijen.size(); ++r) {
        const OpenstaandeFactuur& f = rijen[r];
        t->set_text(r, 0, f.nummer);
        t->set_row_id(r, f.id);
        t->set_text(r, 1, toon_datum(f.datum.toString()));
        t->set_text(r, 2, f.naam.isEmpty() ? QStringLiteral("–") : f.naam);
        t->set_text(r, 3, fmt_eur(f.bruto), Qt::AlignRight | Qt::AlignVCenter);
        const int dagen = dagen_open(f.datum.toString());
        kleur_dagen(t->set_text(r, 4, QString::number(dagen), Qt::AlignCenter), dagen);
        t->set_text(r, 5, f.status);
    }
    t->fit_columns();
}
