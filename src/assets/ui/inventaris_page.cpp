#include "assets/ui/inventaris_page.h"

#include "assets/inventaris_store.h"
#include "assets/ui/inventaris_dialog.h"
#include "assets/ui/voet_label.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {
const QString ALLE = QStringLiteral("Alle categorieën");
const QString GRIJS = QStringLiteral(LOOK_TEXT_INACTIVE);
constexpr int BREEDTES[] = {0, 110, 110, 90, 80, 90, 90, 70};
} // namespace

InventarisPage::InventarisPage(QWidget* parent) : Page(parent) {
    _build();
}

void InventarisPage::_build() {
    card = new RegisterCard(this,
                            {"Naam", "Categorie", "Aanschafdatum", "Waarde", "Afschr./jr", "Restwaarde",
                             "Boekwaarde", "Status", ""},
                            {.header_margin = 10,
                             // The book value is the figure that counts; purchase and residual value are
                             // in the dialog, so a narrow window shows the rest whole without them.
                             .hide_when_narrow = {3, 5},
                             .free_text = {1}});
    table = card->table();
    for (int c = 1; c < 8; ++c)
        table->setColumnWidth(c, BREEDTES[c]);
    lbl_count = card->add_info_label();
    filter = new QComboBox;
    filter->setFixedHeight(30);
    filter->setMinimumWidth(140);
    filter->addItem(ALLE);
    filter->addItems(INVENTARIS_CATS());
    card->add_control(filter);
    btn_nieuw = card->add_primary_button(QStringLiteral("+ Nieuw actief"), 30);
    lbl_totaal = voet_label(card);

    connect(filter, &QComboBox::currentIndexChanged, this, &InventarisPage::refresh);
    connect(btn_nieuw, &QPushButton::clicked, this, &InventarisPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, &InventarisPage::_on_double);
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id, card->name_of(id));
    });
}

void InventarisPage::refresh() {
    const QString cat = filter->currentText() == ALLE ? QString() : filter->currentText();
    const QList<Actief> activa = list_inventaris(cat);
    const QDate vandaag = today();
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    double aanschaf = 0, boek = 0;
    table->setRowCount(0);
    table->setRowCount(int(activa.size()));
    for (int r = 0; r < activa.size(); ++r) {
        const Actief& a = activa[r];
        const bool in_gebruik = a.actief.toInt() != 0;
        const double boekwaarde = a.boekwaarde(vandaag);
        QTableWidgetItem* naam = table->set_text(r, 0, a.naam.toString());
        if (!in_gebruik) naam->setForeground(QColor(GRIJS));
        table->set_row_id(r, a.id, a.naam.toString());
        table->set_text(r, 1, a.categorie.toString());
        table->set_text(r, 2, toon_datum(a.aanschafdatum.toString()));
        table->set_text(r, 3, fmt_eur(a.aanschafwaarde.toDouble()), rechts);
        table->set_text(r, 4, fmt_eur(a.jaarlijkse_afschrijving()), rechts);
        table->set_text(r, 5, fmt_eur(a.restwaarde.toDouble()), rechts);
        table->set_text(r, 6, fmt_eur(boekwaarde), rechts);
        table->set_text(r, 7, in_gebruik ? QStringLiteral("Actief") : QStringLiteral("Inactief"))
            ->setForeground(QColor(in_gebruik ? QStringLiteral(LOOK_GREEN_600) : GRIJS));
        aanschaf += a.aanschafwaarde.toDouble();
        boek += boekwaarde;
    }
    card->fit_columns();
    lbl_count->setText(QStringLiteral("%1 activa").arg(activa.size()));
    lbl_totaal->setText(QStringLiteral("Totaal aanschafwaarde: ") + fmt_eur(aanschaf) +
                        QStringLiteral("   |   Totaal boekwaarde: ") + fmt_eur(boek));
}

void InventarisPage::_on_double(int row) {
    if (const std::optional<int> id = card->id_at(row)) _edit(*id);
}

void InventarisPage::_new() {
    InventarisDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void InventarisPage::_edit(int actief_id) {
    InventarisDialog dlg(this, actief_id);
    register_acties::bewerk(this, dlg);
}

void InventarisPage::_delete(int actief_id, const QString& naam) {
    register_acties::verwijder(this, QStringLiteral("Actief '%1' verwijderen?").arg(naam),
                               [&] { delete_actief(actief_id); });
}
