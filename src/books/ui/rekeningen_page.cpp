#include "books/ui/rekeningen_page.h"

#include "books/ui/rekening_dialog.h"
#include "books/ui/rollen_dialog.h"
#include "core/rekeningen_store.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

RekeningenPage::RekeningenPage() {
    _build();
}

void RekeningenPage::_build() {
    card = new RegisterCard(this, {"Code", "Naam", "Type", "Actief", ""}, {.stretch_column = 1});
    table = card->table();
    table->setColumnWidth(0, 80);
    table->setColumnWidth(2, 90);
    table->setColumnWidth(3, 70);
    lbl_count = card->add_info_label();
    cmb_filter = new QComboBox;
    cmb_filter->setFixedHeight(30);
    cmb_filter->setMinimumWidth(120);
    cmb_filter->addItem(QStringLiteral("Alle types"));
    cmb_filter->addItems(REKENING_TYPES());
    card->add_control(cmb_filter);
    btn_rollen = new QPushButton(QStringLiteral("Systeemrekeningen"));
    btn_rollen->setFixedHeight(30);
    card->add_control(btn_rollen);
    QPushButton* btn_new = card->add_primary_button(QStringLiteral("+ Nieuwe rekening"), 30);
    connect(btn_rollen, &QPushButton::clicked, this, &RekeningenPage::_rollen);
    connect(cmb_filter, &QComboBox::currentIndexChanged, this, &RekeningenPage::refresh);
    connect(btn_new, &QPushButton::clicked, this, &RekeningenPage::_new);
    connect(table, &QTableWidget::cellDoubleClicked, this, &RekeningenPage::_on_double);
    connect(card, &RegisterCard::rowAction, this, [this](const QString& key, int id) {
        if (key == QLatin1String("bewerk"))
            _edit(id);
        else if (key == QLatin1String("wis"))
            _delete(id, card->name_of(id));
    });
}

void RekeningenPage::refresh() {
    const QString filter = cmb_filter->currentIndex() == 0 ? QString() : cmb_filter->currentText();
    const QList<Rekening> rows = load_rekeningen(filter);
    table->setRowCount(0);
    table->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const Rekening& r = rows[i];
        table->set_text(i, 0, r.code);
        table->set_row_id(i, r.id, r.naam);
        table->set_text(i, 1, r.naam);
        table->set_text(i, 2, r.type);
        table->set_text(i, 3, r.actief ? QStringLiteral("Ja") : QStringLiteral("Nee"));
    }
    card->fit_columns();
    lbl_count->setText(QStringLiteral("%1 rekeningen").arg(rows.size()));
}

void RekeningenPage::_on_double(int row) {
    if (const std::optional<int> id = card->id_at(row)) _edit(*id);
}

void RekeningenPage::_new() {
    RekeningDialog dlg(this);
    register_acties::bewerk(this, dlg);
}

void RekeningenPage::_edit(int rekening_id) {
    RekeningDialog dlg(this, rekening_id);
    register_acties::bewerk(this, dlg);
}

void RekeningenPage::_delete(int rekening_id, const QString& naam) {
    int n = 0;
    if (!save_or_fout(this, [&] { n = count_rekening_links(rekening_id); })) return;
    if (n != 0) {
        prompts::warning(
            this, QStringLiteral("In gebruik"),
            QStringLiteral("Rekening '%1' is gekoppeld aan %2 transacties.\nDeactiveer de rekening via "
                           "Bewerken.")
                .arg(naam, QString::number(n)));
        return;
    }
    // A read-only or locked database shows "Fout" and leaves the row in place.
    register_acties::verwijder(this, QStringLiteral("Rekening '%1' verwijderen?").arg(naam),
                               [&] { delete_rekening(rekening_id); });
}

void RekeningenPage::_rollen() {
    RollenDialog d(this);
    prompts::exec(d);
    register_acties::na_wijziging(this); // proposing the roles may have added accounts
}
