#include "bank/ui/bankimport_page.h"
#include "core/ui/style.h"

#include "bank/bank_export.h"
#include "bank/bank_import.h"
#include "core/csv.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/fout_melding.h"
#include "core/ui/prompts.h"
#include "core/ui/register_acties.h"
#include "core/ui/register_delegate.h"
#include "core/ui/register_table.h"
#include "core/ui/statement_widgets.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int MAX_REGELS = 500;
const QString VERWERKT = QStringLiteral("✓ Verwerkt");
const QString TERUGZETTEN = QStringLiteral("↺ Terugzetten");
const QString FILTER =
    QStringLiteral("CSV bestanden (*.csv *.CSV *.tab *.TAB *.xml *.XML *.sta *.STA *.940 *.zip)");

} // namespace

BankimportPage::BankimportPage(QWidget* parent) : Page(parent) {
    _build();
}

void BankimportPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    outer->addWidget(card);
    auto* lay = new QVBoxLayout(card);
    lay->setContentsMargins(16, 14, 16, 14);
    lay->setSpacing(12);

    lay->addWidget(lettergrootte(tekst_label(QStringLiteral("Bankafschrift importeren (CSV)"),
                                             "font-weight: bold; color: " LOOK_INK ";"),
                                 13));
    QLabel* note = lettergrootte(
        tekst_label(
            QStringLiteral("Importeer een bankafschrift in CSV-formaat. Kolommen: datum, omschrijving, "
                           "bedrag (negatief=uitgave).\nOndersteunde banken: ING, Rabobank, ABN AMRO, "
                           "Triodos, SNS."),
            "color: " LOOK_TEXT_SOFT ";"),
        11);
    note->setWordWrap(true);
    lay->addWidget(note);

    auto* rij = new QHBoxLayout;
    rij->addWidget(lettergrootte(tekst_label(QStringLiteral("Bank:"), "color: " LOOK_TEXT_SOFT ";"), 12));
    bank = new QComboBox;
    bank->addItems(BANK_LAYOUTS());
    bank->setFixedWidth(160);
    rij->addWidget(bank);
    rij->addStretch();
    btn_export = new QPushButton(QStringLiteral("📥 CSV exporteren"));
    btn_export->setFixedHeight(36);
    btn_export->setStyleSheet(QStringLiteral("QPushButton { background: " LOOK_BLUE_50
                                             "; color: " LOOK_BLUE_700 "; border: 1px solid " LOOK_BLUE_300
                                             "; border-radius: 6px; font-weight: 600; padding: 0 12px; }"));
    rij->addWidget(btn_export);
    btn_import = new QPushButton(QStringLiteral("📂 CSV importeren"));
    btn_import->setObjectName(QStringLiteral("btn_primary"));
    btn_import->setFixedHeight(36);
    rij->addWidget(btn_import);
    lay->addLayout(rij);
    // What an import did shows under its button, in sight whatever the length of the list.
    lbl_status = lettergrootte(tekst_label({}, "color: " LOOK_TEXT_SOFT ";"), 11);
    lbl_status->setWordWrap(true);
    lbl_status->setTextFormat(Qt::PlainText);
    lay->addWidget(lbl_status);
    lay->addWidget(make_divider());

    table = _maak_tabel();
    lay->addWidget(table);

    connect(btn_import, &QPushButton::clicked, this, &BankimportPage::_import_csv);
    connect(btn_export, &QPushButton::clicked, this, &BankimportPage::_export_csv);
    connect(table->delegate(), &RegisterDelegate::rowAction, this,
            [this](const QString&, int id) { _on_row_button(id); });
}

RegisterTable* BankimportPage::_maak_tabel() {
    auto* t = new RegisterTable({"Datum", "Omschrijving", "Bedrag", "Type", "Verwerkt", QString()});
    const QList<RowButton> knoppen{
        {"verwerkt", VERWERKT, LOOK_GREEN_50, LOOK_GREEN_600, LOOK_BORDER_STRONG, 0, false},
        {"terugzetten", TERUGZETTEN, LOOK_FIELD, LOOK_TEXT_SOFT, LOOK_BORDER_STRONG, 0, false}};
    // One button per row; the column fits the wider one with 4 px on either side.
    int breedte = 0;
    for (const RowButton& k : knoppen)
        breedte =
            std::max(breedte, RegisterDelegate::button_rects(QRect(0, 0, 0, 39), {k}, 28, 0).first().width());
    t->set_buttons(knoppen, breedte + 2 * 4);
    t->delegate()->set_button_metrics(28, 0);
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    t->verticalHeader()->setDefaultSectionSize(39);
    t->fit_column_to(3, {QStringLiteral("↑ Inkomst"), QStringLiteral("↓ Uitgave")});
    return t;
}

void BankimportPage::refresh() {
    regels_ = bankregels(MAX_REGELS);
    table->setRowCount(0);
    table->setRowCount(int(regels_.size()));
    for (int r = 0; r < regels_.size(); ++r) {
        const BankregelRij& b = regels_[r];
        table->set_text(r, 0, bank_datum_label(b.datum));
        table->set_row_id(r, b.id);
        table->set_text(r, 1, b.omschrijving);
        table->set_text(r, 2, fmt_eur(std::abs(b.bedrag)), Qt::AlignRight | Qt::AlignVCenter)
            ->setForeground(QColor(b.bedrag > 0 ? LOOK_GREEN_600 : LOOK_RED_600));
        table->set_text(r, 3,
                        b.type == QLatin1String("inkomst") ? QStringLiteral("↑ Inkomst")
                                                           : QStringLiteral("↓ Uitgave"));
        table->set_text(r, 4, b.verwerkt ? QStringLiteral("✓") : QStringLiteral("–"), Qt::AlignCenter);
        table->set_row_buttons(r, {b.verwerkt ? QStringLiteral("terugzetten") : QStringLiteral("verwerkt")});
    }
    table->fit_columns();
}

void BankimportPage::_on_row_button(int id) {
    for (const BankregelRij& b : regels_)
        if (b.id == id) return _mark_verwerkt(b.id, b.verwerkt);
}

void BankimportPage::_mark_verwerkt(int bankregel_id, bool verwerkt) {
    if (save_or_fout(this, [&] { zet_verwerkt(bankregel_id, !verwerkt); }))
        register_acties::na_wijziging(this);
}

void BankimportPage::_import_csv() {
    const QString pad = prompts::open_file(this, QStringLiteral("CSV importeren"), {}, FILTER);
    if (pad.isEmpty()) return;
    const QString layout = bank->currentText();
    const BankInlezing gelezen = lees_bankbestand(pad, layout);
    if (!gelezen.fout.isEmpty()) {
        prompts::critical(this, QStringLiteral("Importfout"), gelezen.fout);
        return;
    }
    int aantal = 0;
    try {
        aantal = bankregels_opslaan(gelezen.regels);
    } catch (const DbError& e) {
        toon_fout(this, QStringLiteral("De bankregels konden niet worden opgeslagen."), e,
                  QStringLiteral("Importfout"));
        return;
    }
    lbl_status->setText(import_status(aantal, gelezen));
    register_acties::na_wijziging(this);
}

void BankimportPage::_export_csv() {
    QList<BankregelRij> alle;
    if (!save_or_fout(this, [&] { alle = bankregels(); })) return;
    if (alle.isEmpty()) {
        prompts::information(this, QStringLiteral("Exporteren"),
                             QStringLiteral("Geen bankregels om te exporteren."));
        return;
    }
    const QString pad =
        prompts::save_file(this, QStringLiteral("CSV opslaan"), QStringLiteral("bankafschrift_export.csv"),
                           QStringLiteral("CSV (*.csv)"));
    if (pad.isEmpty()) return;
    try {
        schrijf_bank_export(pad, alle);
    } catch (const CsvError& e) {
        toon_fout(this, {}, e);
        return;
    }
    prompts::information(this, QStringLiteral("Exporteren"),
                         QStringLiteral("%1 regels geëxporteerd naar:\n%2").arg(alle.size()).arg(pad));
}
