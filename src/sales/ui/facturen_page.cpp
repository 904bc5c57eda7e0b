#include "sales/ui/facturen_page.h"

#include "core/bijlagen_store.h"
#include "core/btw_regeling.h"
#include "core/ui/register_acties.h"

#include "core/dates.h"
#include "core/look.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/ui/correctie_vraag.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/page.h"
#include "core/ui/prompts.h"
#include "core/ui/register_card.h"
#include "core/ui/register_table.h"
#include "core/wijzigingslog.h"
#include "documents/factuur_pdf.h"
#include "documents/ui/mail_dialog.h"
#include "sales/factuur_document_laden.h"
#include "sales/ui/definitief_knoppen.h"
#include "sales/ui/definitief_vraag.h"
#include "sales/ui/factuur_dialog.h"
#include "sales/ui/factuur_pdf_actions.h"
#include "sales/ui/factuur_ubl_opslaan.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QPushButton>

namespace {

const QStringList MAANDEN{"Alle maanden", "Januari",  "Februari",  "Maart",   "April",    "Mei",     "Juni",
                          "Juli",         "Augustus", "September", "Oktober", "November", "December"};

} // namespace

FacturenPage::FacturenPage(const QString& type, QWidget* parent) : Page(parent), ftype(type) {
    _build();
}

RegisterCard* FacturenPage::_maak_kaart(const QString& titel, const QString& kleur, QLabel*& totaal) {
    const bool inkoop = ftype == QLatin1String("inkoop");
    QList<RowButton> knoppen{
        RowButton::bewerk(),
        {"pdf", "PDF", LOOK_GREEN_100, LOOK_GREEN_700, LOOK_GREEN_300},
        {"print", "Print", LOOK_SLATE_100, LOOK_SLATE_700, LOOK_SLATE_300, 0, false, {}, "🖨"}};
    if (inkoop)
        knoppen.append(
            {"bijlage", "📎", LOOK_AMBER_100, LOOK_AMBER_800, LOOK_AMBER_300, 32, true, "PDF bijlage openen"});
    else
        knoppen
            << RowButton{"ubl",
                         "📤 UBL",
                         LOOK_VIOLET_100,
                         LOOK_VIOLET_700,
                         LOOK_VIOLET_300,
                         0,
                         true,
                         "E-factuur (UBL) opslaan",
                         "📤"}
            << RowButton{"mail", "Mail", LOOK_VIOLET_100, LOOK_VIOLET_700, LOOK_VIOLET_300, 0, true, {}, "✉"}
            << RowButton{"definitief",       "✔", LOOK_GREEN_100, LOOK_GREEN_700, LOOK_GREEN_300, 32, true,
                         "Definitief maken", "✔"}
            << RowButton{"crediteer",  "↩", LOOK_AMBER_100, LOOK_AMBER_800, LOOK_AMBER_300, 32, true,
                         "Crediteren", "↩"};
    knoppen.append(RowButton::wis());
    auto* card = new RegisterCard(this,
                                  {"Nummer", "Datum", inkoop ? "Leverancier" : "Klant", "Excl. BTW", "BTW",
                                   "Incl. BTW", "Status", QString()},
                                  {.stretch_column = 2,
                                   .row_height = 39,
                                   .header_margin = 10,
                                   .buttons = knoppen,
                                   .button_column = inkoop ? 220 : 316,
                                   .max_fitted_width = 0,
                                   // The net and the VAT are in the editor; a narrow window shows the
                                   // total whole rather than all three cut.
                                   .hide_when_narrow = {3, 4}});
    card->add_title(titel, kleur);
    totaal = card->add_info_label({}, kleur);
    RegisterTable* t = card->table();
    connect(card, &RegisterCard::rowAction, this, &FacturenPage::_actie);
    connect(t, &QTableWidget::cellDoubleClicked, this, [this, card](int row, int) {
        if (const std::optional<int> id = card->id_at(row)) _bewerk(*id);
    });
    return card;
}

void FacturenPage::_build() {
    const bool inkoop = ftype == QLatin1String("inkoop");
    card_open = _maak_kaart(QStringLiteral("⏳  Openstaand"), QStringLiteral(LOOK_AMBER_600), lbl_open_totaal);
    if (!inkoop) {
        card_open->add_control_label(QStringLiteral("Maand:"));
        maand_combo = new QComboBox;
        maand_combo->addItems(MAANDEN);
        maand_combo->setFixedSize(130, 32);
        connect(maand_combo, &QComboBox::currentIndexChanged, this, &FacturenPage::refresh);
        card_open->add_control(maand_combo);
    }
    QPushButton* nieuw = card_open->add_primary_button(
        inkoop ? QStringLiteral("+ Nieuwe inkoop") : QStringLiteral("+ Nieuwe factuur"), 32);
    connect(nieuw, &QPushButton::clicked, this, &FacturenPage::_nieuw);
    if (inkoop) {
        // Short texts: three actions beside the list's title and total fit a 960 px window.
        QPushButton* credit = card_open->add_primary_button(QStringLiteral("+ Creditnota"), 32);
        credit->setToolTip(QStringLiteral("Creditnota van een leverancier boeken"));
        connect(credit, &QPushButton::clicked, this, [this] {
            FactuurDialog dlg(this, INKOOP_CREDITNOTA);
            register_acties::bewerk(this, dlg);
        });
        QPushButton* efactuur = card_open->add_primary_button(QStringLiteral("📥 UBL"), 32);
        efactuur->setToolTip(QStringLiteral("Importeer e-factuur"));
        connect(efactuur, &QPushButton::clicked, this, [this] {
            // A new booking filled from the file; it is stored only when the user saves it.
            FactuurDialog dlg(this, ftype);
            dlg._importeer_efactuur();
            register_acties::bewerk(this, dlg);
        });
    }
    card_bet =
        _maak_kaart(QStringLiteral("✅  Betaald / Verwerkt"), QStringLiteral(LOOK_GREEN_600), lbl_bet_totaal);
    tbl_open = card_open->table();
    tbl_bet = card_bet->table();
}

void FacturenPage::refresh() {
    const int maand = maand_combo ? maand_combo->currentIndex() : 0;
    const FactuurLijsten lijsten = load_facturen_lijsten(ftype, maand);
    _vul(tbl_open, lijsten.open);
    _vul(tbl_bet, lijsten.betaald);
    lbl_open_totaal->setText(facturen_totaal_tekst(lijsten.open));
    lbl_bet_totaal->setText(facturen_totaal_tekst(lijsten.betaald));
    // The two lists share their widths, so their columns line up.
    RegisterCard::fit_columns({card_open, card_bet});
}

void FacturenPage::_vul(RegisterTable* t, const QList<FactuurRij>& rijen) {
    t->setRowCount(0);
    t->setRowCount(int(rijen.size()));
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < rijen.size(); ++r) {
        const FactuurRij& f = rijen[r];
        // A supplier's credit note reads as one and reduces; a treatment other than domestic is named.
        const bool credit = f.type == INKOOP_CREDITNOTA;
        const double teken = credit ? -1.0 : 1.0;
        t->set_text(r, 0, credit ? f.nummer + QStringLiteral(" · creditnota") : f.nummer);
        t->set_row_id(r, f.id);
        t->set_text(r, 1, toon_datum(f.datum));
        t->set_text(r, 2,
                    f.regeling.isEmpty() || f.regeling == btw::BINNENLAND
                        ? f.naam
                        : QStringLiteral("%1  · %2").arg(f.naam, btw::regeling_label(f.regeling)));
        t->set_text(r, 3, fmt_eur(teken * f.totalen.netto), rechts);
        t->set_text(r, 4, fmt_eur(teken * f.totalen.btw), rechts);
        t->set_text(r, 5, fmt_eur(teken * f.totalen.bruto), rechts);
        t->set_badge(r, 6, f.status, te_laat_dagen(f.datum, f.status));
    }
    if (ftype != QLatin1String("inkoop")) {
        QList<int> ids;
        for (const FactuurRij& f : rijen)
            ids.append(f.id);
        definitief_rijknoppen(t, ids,
                              {"bewerk", "pdf", "print", "ubl", "mail", "definitief", "crediteer", "wis"});
    }
}

void FacturenPage::_actie(const QString& key, int factuur_id) {
    static const QHash<QString, void (FacturenPage::*)(int)> acties{
        {"bewerk", &FacturenPage::_bewerk},   {"pdf", &FacturenPage::_pdf},
        {"print", &FacturenPage::_print},     {"mail", &FacturenPage::_mail},
        {"bijlage", &FacturenPage::_bijlage}, {"wis", &FacturenPage::_wis}};
    // Sending a draft makes it final, which changes its row buttons.
    const VerzendWacht verzenden(key, factuur_id);
    if (key == QLatin1String("ubl")) factuur_ubl_opslaan(this, factuur_id);
    if (definitief_rij_actie(this, key, factuur_id)) {
        register_acties::na_wijziging(this);
    }
    if (const auto actie = acties.value(key)) (this->*actie)(factuur_id);
    if (verzenden.werd_definitief()) register_acties::na_wijziging(this);
}

void FacturenPage::_nieuw() {
    _open_editor(std::nullopt);
}

void FacturenPage::_bewerk(int factuur_id) {
    _open_editor(factuur_id);
}

void FacturenPage::_open_editor(std::optional<int> factuur_id) {
    FactuurDialog dlg(this, ftype, factuur_id);
    register_acties::bewerk(this, dlg);
}

void FacturenPage::_wis(int factuur_id) {
    QString nummer;
    if (!save_or_fout(this, [&] { nummer = factuur_nummer(factuur_id).value_or(QString()); })) return;
    if (!prompts::question(this, QStringLiteral("Verwijderen"),
                           QStringLiteral("Factuur %1 verwijderen?").arg(nummer)))
        return;
    if (!correctie_bevestigen_document(this, factuur_id, QString())) return;
    const wijzigingslog::CorrectieBevestigd correctie;
    // A read-only or locked database shows "Fout" and leaves the row in place.
    if (!save_or_fout(this, [&] { delete_factuur(factuur_id); })) return;
    register_acties::na_wijziging(this);
}

void FacturenPage::_pdf(int factuur_id) {
    factuur_pdf_opslaan(this, factuur_id, QStringLiteral("Opgeslagen als:"));
}

void FacturenPage::_print(int factuur_id) {
    factuur_afdrukken(this, factuur_id, QStringLiteral("Open dit bestand om te printen:"));
}

void FacturenPage::_mail(int factuur_id) {
    if (!definitief_voor_verzenden(this, factuur_id)) return; // it leaves the program: final
    const QString pad = factuur_temp_pdf();
    const auto [ok, text] = generate_factuur_pdf(factuur_id, pad);
    if (!ok) {
        prompts::critical(this, QStringLiteral("PDF fout"), text);
        return;
    }
    const FactuurMail m = factuur_mail(factuur_id, load_settings());
    MailDialog dlg(this, m.to, m.subject, m.body, pad, m.pdf_label);
    if (prompts::exec(dlg) == QDialog::Accepted)
        bewaar_als_verzonden(this, factuur_id, pad, SOORT_VERZONDEN_PDF);
}

void FacturenPage::_bijlage(int factuur_id) {
    const QString pad = factuur_bijlage(factuur_id);
    if (pad.isEmpty() || !QFileInfo::exists(pad)) {
        prompts::information(this, QStringLiteral("Bijlage"),
                             QStringLiteral("Geen bijlage gekoppeld aan deze boeking."));
        return;
    }
    platform::open_file(pad);
}
