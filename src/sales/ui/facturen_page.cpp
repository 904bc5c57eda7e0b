#include "sales/ui/facturen_page.h"

#include "core/dates.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/status.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/page.h"
#include "core/ui/prompts.h"
#include "core/ui/register_delegate.h"
#include "core/ui/register_table.h"
#include "documents/factuur_pdf.h"
#include "documents/ui/mail_dialog.h"
#include "sales/ui/factuur_dialog.h"
#include "sales/ui/factuur_pdf_actions.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidgetItem>
#include <QVBoxLayout>

namespace {

const QStringList MAANDEN{"Alle maanden", "Januari",  "Februari",  "Maart",   "April",    "Mei",     "Juni",
                          "Juli",         "Augustus", "September", "Oktober", "November", "December"};

const int KOLOM_BREEDTES[] = {110, 90, 0, 100, 90, 110, 110};

QLabel* gekleurd(const QString& text, const char* style) {
    auto* l = new QLabel(text);
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

} // namespace

FacturenPage::FacturenPage(const QString& type, QWidget* parent) : Page(parent), ftype(type) {
    run_editor = [this](std::optional<int> id) {
        FactuurDialog dlg(this, ftype, id);
        return dlg.exec() == QDialog::Accepted;
    };
    run_mail = [this](const MailOpdracht& m) {
        MailDialog dlg(this, m.to, m.subject, m.body, m.pdf_path, m.pdf_label);
        dlg.exec();
    };
    _build();
}

RegisterTable* FacturenPage::_maak_tabel() {
    const bool inkoop = ftype == QLatin1String("inkoop");
    auto* t = new RegisterTable({"Nummer", "Datum", inkoop ? "Leverancier" : "Klant", "Excl. BTW", "BTW",
                                 "Incl. BTW", "Status", QString()});
    QList<RowButton> knoppen{RowButton::bewerk(),
                             {"PDF", "#dcfce7", "#15803d", "#86efac"},
                             {"Print", "#f1f5f9", "#334155", "#cbd5e1", 0, false}};
    if (inkoop)
        knoppen.append({"📎", "#fef3c7", "#92400e", "#fcd34d", 32, true, "PDF bijlage openen"});
    else
        knoppen.append({"Mail", "#ede9fe", "#6d28d9", "#c4b5fd"});
    knoppen.append(RowButton::wis());
    t->set_button_metrics(29, 4);
    // 220 px unless the painted buttons need more; a clipped "Wis" could not be clicked.
    const QList<QRect> rects = RegisterDelegate::button_rects(QRect(0, 0, 0, 39), knoppen, 29, 4);
    t->set_buttons(knoppen, std::max(220, rects.last().right() + 1 + 4));
    t->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    // A narrow window scrolls sideways instead of squeezing the name column away.
    t->horizontalHeader()->setMinimumSectionSize(KOLOM_BREEDTES[1]);
    t->verticalHeader()->setDefaultSectionSize(39);
    return t;
}

// The set widths, widened where a cell needs more (a long amount, a badge with its late marker),
// the same in both tables so that their columns line up. Only the longest text of a column and each
// distinct badge are measured, so a long list stays quick.
void FacturenPage::_pas_kolommen() {
    const RegisterTable* tabellen[] = {tbl_open, tbl_bet};
    for (int c : {0, 1, 3, 4, 5, 6}) {
        int breedte = KOLOM_BREEDTES[c];
        QHash<std::pair<QString, int>, int> badges;
        for (const RegisterTable* t : tabellen) {
            t->ensurePolished();
            int langste = -1;
            for (int r = 0; r < t->rowCount(); ++r) {
                const QTableWidgetItem* item = t->item(r, c);
                if (!item) continue;
                const QVariant status = item->data(RegisterTable::BadgeRole);
                if (status.isValid()) {
                    const std::pair<QString, int> badge{status.toString(),
                                                        item->data(RegisterTable::LateDaysRole).toInt()};
                    if (!badges.contains(badge))
                        badges.insert(badge, RegisterDelegate::badge_cell_width(badge.first, badge.second));
                    breedte = std::max(breedte, badges.value(badge));
                } else if (langste < 0 || item->text().size() > t->item(langste, c)->text().size()) {
                    langste = r;
                }
            }
            if (langste >= 0)
                breedte = std::max(breedte, t->sizeHintForIndex(t->model()->index(langste, c)).width());
        }
        tbl_open->setColumnWidth(c, breedte);
        tbl_bet->setColumnWidth(c, breedte);
    }
}

void FacturenPage::_build() {
    const bool inkoop = ftype == QLatin1String("inkoop");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(12);

    auto kaart = [&](QLabel* titel, QLabel*& totaal, const char* kleur, RegisterTable*& tabel) {
        auto* card = new QFrame;
        card->setObjectName(QStringLiteral("card"));
        auto* cl = new QVBoxLayout(card);
        cl->setContentsMargins(0, 0, 0, 0);
        cl->setSpacing(0);
        auto* kop = new QHBoxLayout;
        kop->setContentsMargins(16, 10, 16, 10);
        kop->setSpacing(10);
        kop->addWidget(titel);
        totaal = gekleurd({}, kleur);
        kop->addWidget(totaal);
        kop->addStretch();
        cl->addLayout(kop);
        cl->addWidget(make_divider());
        tabel = _maak_tabel();
        cl->addWidget(tabel);
        lay->addWidget(card);
        return kop;
    };

    QHBoxLayout* kop_open =
        kaart(gekleurd(QStringLiteral("⏳  Openstaand"), "font-size:13px; font-weight:bold; color:#d97706;"),
              lbl_open_totaal, "color:#d97706; font-size:12px;", tbl_open);
    if (!inkoop) {
        kop_open->addWidget(gekleurd(QStringLiteral("Maand:"), "color:#4a5068; font-size:12px;"));
        maand_combo = new QComboBox;
        maand_combo->addItems(MAANDEN);
        maand_combo->setFixedSize(130, 32);
        connect(maand_combo, &QComboBox::currentIndexChanged, this, &FacturenPage::refresh);
        kop_open->addWidget(maand_combo);
    }
    auto* nieuw =
        new QPushButton(inkoop ? QStringLiteral("+ Nieuwe inkoop") : QStringLiteral("+ Nieuwe factuur"));
    nieuw->setObjectName(QStringLiteral("btn_primary"));
    nieuw->setFixedHeight(32);
    connect(nieuw, &QPushButton::clicked, this, &FacturenPage::_nieuw);
    kop_open->addWidget(nieuw);

    kaart(
        gekleurd(QStringLiteral("✅  Betaald / Verwerkt"), "font-size:13px; font-weight:bold; color:#16a34a;"),
        lbl_bet_totaal, "color:#16a34a; font-size:12px;", tbl_bet);

    connect(tbl_open, &RegisterTable::rowButtonClicked, this,
            [this](int row, const QString& text) { _knop(_ids_open, row, text); });
    connect(tbl_bet, &RegisterTable::rowButtonClicked, this,
            [this](int row, const QString& text) { _knop(_ids_bet, row, text); });
    connect(tbl_open, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < _ids_open.size()) _bewerk(_ids_open[row]);
    });
    connect(tbl_bet, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row >= 0 && row < _ids_bet.size()) _bewerk(_ids_bet[row]);
    });
}

void FacturenPage::refresh() {
    const int maand = maand_combo ? maand_combo->currentIndex() : 0;
    const FactuurLijsten lijsten = load_facturen_lijsten(ftype, maand);
    _vul(tbl_open, lijsten.open, _ids_open);
    _vul(tbl_bet, lijsten.betaald, _ids_bet);
    lbl_open_totaal->setText(facturen_totaal_tekst(lijsten.open));
    lbl_bet_totaal->setText(facturen_totaal_tekst(lijsten.betaald));
    _pas_kolommen();
}

void FacturenPage::_vul(RegisterTable* t, const QList<FactuurRij>& rijen, QList<int>& ids) {
    ids.clear();
    t->setRowCount(0);
    t->setRowCount(int(rijen.size()));
    const Qt::Alignment rechts = Qt::AlignRight | Qt::AlignVCenter;
    for (int r = 0; r < rijen.size(); ++r) {
        const FactuurRij& f = rijen[r];
        ids << f.id;
        t->set_text(r, 0, f.nummer);
        t->set_row_id(r, f.id);
        t->set_text(r, 1, toon_datum(f.datum));
        t->set_text(r, 2, f.naam);
        t->set_text(r, 3, fmt_eur(f.totalen.netto), rechts);
        t->set_text(r, 4, fmt_eur(f.totalen.btw), rechts);
        t->set_text(r, 5, fmt_eur(f.totalen.bruto), rechts);
        t->set_badge(r, 6, f.status, te_laat_dagen(f.datum, f.status));
    }
}

void FacturenPage::_knop(const QList<int>& ids, int row, const QString& text) {
    if (row < 0 || row >= ids.size()) return;
    const int id = ids[row];
    if (text == QLatin1String("Bewerk"))
        _bewerk(id);
    else if (text == QLatin1String("PDF"))
        _pdf(id);
    else if (text == QLatin1String("Print"))
        _print(id);
    else if (text == QLatin1String("Mail"))
        _mail(id);
    else if (text == QStringLiteral("📎"))
        _bijlage(id);
    else if (text == QLatin1String("Wis"))
        _wis(id);
}

void FacturenPage::_nieuw() {
    _open_editor(std::nullopt);
}

void FacturenPage::_bewerk(int factuur_id) {
    _open_editor(factuur_id);
}

void FacturenPage::_open_editor(std::optional<int> factuur_id) {
    if (run_editor && run_editor(factuur_id)) {
        refresh();
        _refresh_dashboard(this);
    }
}

void FacturenPage::_wis(int factuur_id) {
    QString nummer;
    if (!save_or_fout(this, [&] { nummer = factuur_nummer(factuur_id).value_or(QString()); })) return;
    if (!prompts::question(this, QStringLiteral("Verwijderen"),
                           QStringLiteral("Factuur %1 verwijderen?").arg(nummer)))
        return;
    // A read-only or locked database shows "Fout" and leaves the row in place.
    if (!save_or_fout(this, [&] { delete_factuur(factuur_id); })) return;
    refresh();
    _refresh_dashboard(this);
}

void FacturenPage::_pdf(int factuur_id) {
    factuur_pdf_opslaan(this, factuur_id, QStringLiteral("Opgeslagen als:"));
}

void FacturenPage::_print(int factuur_id) {
    factuur_afdrukken(this, factuur_id, QStringLiteral("Open dit bestand om te printen:"));
}

void FacturenPage::_mail(int factuur_id) {
    const QString pad = factuur_temp_pdf();
    const auto [ok, text] = generate_factuur_pdf(factuur_id, pad);
    if (!ok) {
        prompts::critical(this, QStringLiteral("PDF fout"), text);
        return;
    }
    const FactuurMail m = factuur_mail(factuur_id, load_settings());
    if (run_mail) run_mail({m.to, m.subject, m.body, pad, m.pdf_label});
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
