#include "sales/ui/aging_page.h"
#include "core/ui/style.h"

#include "books/ui/statement_widgets.h"
#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"
#include "core/status.h"
#include "core/ui/register_table.h"
#include "sales/openstaand_store.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QFrame* lijst_kaart(const QString& titel, const QString& relatie, const QString& totaal_kleur,
                    RegisterTable*& table, QLabel*& totaal) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    layout->addWidget(lettergrootte(stijlrol(tekst_label(titel), "kop"), 13));
    table = new RegisterTable({"Factuur", "Datum", relatie, "Bedrag", "Dagen open", "Status"});
    table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    table->verticalHeader()->setDefaultSectionSize(39);
    layout->addWidget(table);
    totaal =
        lettergrootte(tekst_label({}, QStringLiteral("font-weight: bold; color: %1;").arg(totaal_kleur)), 12);
    layout->addWidget(totaal);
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
    layout->addWidget(lijst_kaart(QStringLiteral("Debiteuren — Openstaande verkoopfacturen"),
                                  QStringLiteral("Klant"), QStringLiteral(LOOK_RED_600), tbl_debiteuren,
                                  lbl_debiteuren_totaal));
    layout->addWidget(lijst_kaart(QStringLiteral("Crediteuren — Openstaande inkoopfacturen"),
                                  QStringLiteral("Leverancier"), QStringLiteral(LOOK_AMBER_600),
                                  tbl_crediteuren, lbl_crediteuren_totaal));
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
