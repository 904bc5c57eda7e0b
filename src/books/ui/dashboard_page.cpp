#include "books/ui/dashboard_page.h"
#include "core/ui/style.h"

#include "books/dashboard_cijfers.h"
#include "books/winst_verlies_report.h"
#include "core/backup_melding.h"
#include "core/clock.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/flow_layout.h"
#include "core/ui/register_table.h"
#include "core/ui/side_by_side.h"
#include "core/ui/statement_widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

namespace {
QFrame* kaart(int l, int t, int r, int b, int spacing, QBoxLayout*& lay, bool horizontaal = false) {
    auto* f = new QFrame;
    f->setObjectName(QStringLiteral("card"));
    lay = horizontaal ? static_cast<QBoxLayout*>(new QHBoxLayout(f)) : new QVBoxLayout(f);
    lay->setContentsMargins(l, t, r, b);
    lay->setSpacing(spacing);
    return f;
}

QLabel* naam_label(const QString& tekst, const char* naam) {
    auto* l = tekst_label(tekst);
    l->setObjectName(QString::fromLatin1(naam));
    return l;
}

QFrame* kpi_kaart(const QString& kleur, const QString& titel, const QString& waarde, const QString& sub) {
    auto* f = new QFrame;
    f->setObjectName(QStringLiteral("kpi_") + kleur);
    f->setFixedHeight(110);
    f->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); // the cards share their line
    auto* v = new QVBoxLayout(f);
    v->setContentsMargins(20, 16, 20, 16);
    v->setSpacing(4);
    v->addWidget(naam_label(titel.toUpper(), "kpi_label"));
    v->addWidget(naam_label(waarde, "kpi_value"));
    v->addWidget(naam_label(sub, "kpi_sub"));
    v->addStretch();
    return f;
}

// A tile of the sales card; its value and sub-line come back for the refresh.
QFrame* tegel(const QString& titel, QLabel*& waarde, QLabel*& sub) {
    auto* f = new QFrame;
    f->setObjectName(QStringLiteral("omzet_tegel"));
    f->setStyleSheet(QStringLiteral("QFrame#omzet_tegel { background: " LOOK_FIELD
                                    "; border-radius: 8px; padding: 4px; }"));
    auto* v = new QVBoxLayout(f);
    v->setContentsMargins(14, 10, 14, 10);
    v->setSpacing(4);
    v->addWidget(lettergrootte(
        tekst_label(titel,
                    QStringLiteral("color: " LOOK_TEXT_MUTED "; font-weight: bold; letter-spacing: 1px;")),
        10));
    waarde = lettergrootte(
        tekst_label(QStringLiteral("€ 0,00"), QStringLiteral("color: " LOOK_INK "; font-weight: bold;")), 22);
    sub = lettergrootte(stijlrol(tekst_label(QStringLiteral("0 facturen")), "stil"), 11);
    v->addWidget(waarde);
    v->addWidget(sub);
    return f;
}

QLabel* titel_label(const QString& tekst) {
    return lettergrootte(stijlrol(tekst_label(tekst), "kop"), 13);
}

// A summary row: the label at the left, the value at the right, both at the row's size.
QLabel* waarde_rij(QVBoxLayout* into, const QString& label, const QString& kleur, int px, bool vet) {
    auto* rij = new QWidget;
    auto* h = new QHBoxLayout(rij);
    h->setContentsMargins(0, 8, 0, 8);
    const QString gewicht = vet ? QStringLiteral(" font-weight: bold;") : QString();
    h->addWidget(
        lettergrootte(tekst_label(label, QStringLiteral("color: " LOOK_TEXT ";%1").arg(gewicht)), px));
    h->addStretch();
    auto* waarde = lettergrootte(tekst_label(QStringLiteral("€ 0,00")), px);
    waarde->setProperty("stijl_basis", gewicht);
    waarde->setStyleSheet(QStringLiteral("color: %1;%2").arg(kleur, gewicht));
    h->addWidget(waarde);
    into->addWidget(rij);
    return waarde;
}

void kleur(QLabel* l, const QString& kleur) {
    l->setStyleSheet(QStringLiteral("color: %1; ").arg(kleur) + l->property("stijl_basis").toString());
}
} // namespace

DashboardPage::DashboardPage(QWidget* parent) : Page(parent) {
    _build();
}

void DashboardPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* inhoud = new QWidget;
    auto* v = new QVBoxLayout(inhoud);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(20);

    lbl_backup_fout = lettergrootte(
        tekst_label(QString(), QStringLiteral("color: " LOOK_RED_700 "; background: " LOOK_RED_50
                                              "; border: 1px solid " LOOK_RED_300
                                              "; border-radius: 6px; padding: 8px;")),
        12);
    lbl_backup_fout->setWordWrap(true);
    lbl_backup_fout->hide();
    v->addWidget(lbl_backup_fout);
    // The small-business scheme's turnover warning, shown only while it has something to say.
    lbl_kor = tekst_label(QString());
    lbl_kor->setObjectName(QStringLiteral("kor_waarschuwing"));
    lbl_kor->setWordWrap(true);
    lbl_kor->hide();
    v->addWidget(lbl_kor);

    // Four cards side by side where they fit, on two lines in a narrow window.
    kaarten = new FlowLayout(nullptr, 16);
    v->addLayout(kaarten);
    v->addWidget(_bank_kaart());
    // Side by side where the recent invoices show their numbers and amounts whole beside the sales
    // card, the list below it where they would not.
    auto* midden = new SideBySide(_omzet_kaart(), 3, _recent_kaart(), 2, 900);
    midden->box()->setSpacing(16);
    v->addWidget(midden);
    v->addWidget(_samenvattingen());
    v->addStretch();
    outer->addWidget(inhoud_vlak(inhoud));

    connect(maand_combo, &QComboBox::currentIndexChanged, this, &DashboardPage::refresh);
}

QWidget* DashboardPage::_bank_kaart() {
    QBoxLayout* h = nullptr;
    QFrame* f = kaart(20, 12, 20, 12, 16, h, true);
    h->addWidget(lettergrootte(tekst_label(QStringLiteral("🏦"), QStringLiteral("")), 20));
    auto* v = new QVBoxLayout;
    v->addWidget(naam_label(QStringLiteral("BANKSALDO (geïmporteerd)"), "kpi_label"));
    lbl_bank = lettergrootte(stijlrol(tekst_label(QStringLiteral("€ 0,00")), "kop"), 22);
    v->addWidget(lbl_bank);
    lbl_bank_sub = naam_label(QStringLiteral("Beginsaldo + bankregels"), "kpi_sub");
    v->addWidget(lbl_bank_sub);
    h->addLayout(v);
    h->addStretch();
    return f;
}

QWidget* DashboardPage::_omzet_kaart() {
    QBoxLayout* v = nullptr;
    QFrame* f = kaart(16, 14, 16, 14, 12, v);
    auto* kop = new QHBoxLayout;
    kop->addWidget(titel_label(QStringLiteral("Omzet overzicht")));
    kop->addStretch();
    maand_combo = new QComboBox;
    maand_combo->setFixedWidth(130);
    maand_combo->addItem(QStringLiteral("Huidig"));
    maand_combo->addItems(MAAND_NAMEN());
    kop->addWidget(maand_combo);
    v->addLayout(kop);
    v->addWidget(make_divider());
    auto* tegels = new QHBoxLayout;
    tegels->setSpacing(12);
    tegels->addWidget(tegel(QStringLiteral("DEZE WEEK"), lbl_week, lbl_week_sub));
    tegels->addWidget(tegel(QStringLiteral("DEZE MAAND"), lbl_maand, lbl_maand_sub));
    v->addLayout(tegels);
    return f;
}

QWidget* DashboardPage::_recent_kaart() {
    QBoxLayout* v = nullptr;
    QFrame* f = kaart(16, 14, 16, 14, 8, v);
    v->addWidget(titel_label(QStringLiteral("Recente facturen")));
    recent = new RegisterTable({"Nummer", "Klant", "Bedrag", "Status"});
    recent->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    v->addWidget(recent);
    return f;
}

QWidget* DashboardPage::_samenvattingen() {
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(16);
    auto samenvatting = [h](const QString& titel) {
        QBoxLayout* v = nullptr;
        QFrame* f = kaart(16, 14, 16, 14, 0, v);
        QLabel* t = titel_label(titel);
        t->setContentsMargins(0, 0, 0, 8);
        v->addWidget(t);
        h->addWidget(f);
        return static_cast<QVBoxLayout*>(v);
    };
    QVBoxLayout* wv = samenvatting(QStringLiteral("Winst & Verlies"));
    lbl_omzet =
        waarde_rij(wv, QStringLiteral("Totale omzet (excl. BTW)"), QStringLiteral(LOOK_GREEN_400), 13, false);
    lbl_kosten =
        waarde_rij(wv, QStringLiteral("Totale kosten (excl. BTW)"), QStringLiteral(LOOK_RED_400), 13, false);
    wv->addWidget(make_divider());
    lbl_winst = waarde_rij(wv, QStringLiteral("Netto winst"), QStringLiteral(LOOK_GOLD_BRIGHT), 16, true);
    QVBoxLayout* btw = samenvatting(QStringLiteral("BTW Samenvatting"));
    lbl_btw_ontvangen = waarde_rij(btw, QStringLiteral("BTW ontvangen (verkoop)"),
                                   QStringLiteral(LOOK_TEXT_FAINT), 13, false);
    lbl_btw_betaald =
        waarde_rij(btw, QStringLiteral("BTW betaald (inkoop)"), QStringLiteral(LOOK_RED_400), 13, false);
    btw->addWidget(make_divider());
    lbl_btw_saldo =
        waarde_rij(btw, QStringLiteral("Te betalen BTW"), QStringLiteral(LOOK_GOLD_BRIGHT), 16, true);
    return w;
}

void DashboardPage::refresh() {
    const DashboardCijfers d = bereken_dashboard(maand_combo->currentIndex(), today());
    const QString backup_fout = laatste_backup_fout();
    lbl_backup_fout->setText(backup_fout);
    lbl_backup_fout->setVisible(!backup_fout.isEmpty());

    inhoud_legen(kaarten);
    kaarten->addWidget(kpi_kaart(QStringLiteral("green"), QStringLiteral("Omzet"), fmt_eur(d.s_net),
                                 QString::number(d.aantal_verkoop) + QStringLiteral(" facturen")));
    kaarten->addWidget(kpi_kaart(QStringLiteral("gold"), QStringLiteral("Winst"), fmt_eur(d.winst - d.e_jaar),
                                 QStringLiteral("Na alle kosten")));
    kaarten->addWidget(kpi_kaart(QStringLiteral("red"), QStringLiteral("Kosten"), fmt_eur(d.p_net + d.e_jaar),
                                 QStringLiteral("inkoop + overig")));
    kaarten->addWidget(kpi_kaart(QStringLiteral("blue"), QStringLiteral("Te laat"),
                                 QString::number(d.te_laat), QStringLiteral("openstaand >30d")));

    lbl_bank->setText(fmt_eur(d.banksaldo));
    lbl_bank->setStyleSheet(
        QStringLiteral("font-weight: bold; color: %1;")
            .arg(d.banksaldo >= 0 ? QStringLiteral(LOOK_GREEN_600) : QStringLiteral(LOOK_RED_600)));
    lettergrootte(lbl_bank, 22);
    QString sub = QStringLiteral("Begin: ") + fmt_eur(d.beginsaldo) + QStringLiteral("  +ontvangen: ") +
                  fmt_eur(d.ontvangen) + QStringLiteral("  -inkoop: ") + fmt_eur(d.inkoop_betaald) +
                  QStringLiteral("  -kosten: ") + fmt_eur(d.kosten);
    if (d.heeft_bankregels) sub += QStringLiteral("  ±bank: ") + fmt_eur(d.bank);
    lbl_bank_sub->setText(sub);

    lbl_maand->setText(fmt_eur(d.maand_som));
    lbl_maand_sub->setText(QStringLiteral("%1 facturen — %2 %3")
                               .arg(d.maand_aantal)
                               .arg(MAAND_NAMEN().value(d.maand - 1))
                               .arg(d.jaar));
    if (d.week) {
        lbl_week->setText(fmt_eur(d.week->first));
        lbl_week_sub->setText(QStringLiteral("%1 facturen deze week").arg(d.week->second));
    } else {
        lbl_week->setText(QStringLiteral("–"));
        lbl_week_sub->setText(QStringLiteral("Selecteer 'Huidig' voor weekomzet"));
    }

    recent->setRowCount(0);
    recent->setRowCount(int(d.recent.size()));
    for (int r = 0; r < d.recent.size(); ++r) {
        const DashboardCijfers::Recent& f = d.recent[r];
        recent->set_text(r, 0, f.nummer);
        recent->set_text(r, 1, f.klant);
        recent->set_text(r, 2, fmt_eur(f.bruto), Qt::AlignRight | Qt::AlignVCenter);
        recent->set_badge(r, 3, f.status);
    }
    recent->fit_columns();

    lbl_omzet->setText(fmt_eur(d.s_net));
    lbl_kosten->setText(fmt_eur(d.p_net));
    lbl_winst->setText(fmt_eur(d.winst));
    kleur(lbl_winst, d.winst >= 0 ? QStringLiteral(LOOK_GREEN_400) : QStringLiteral(LOOK_RED_400));
    lbl_btw_ontvangen->setText(fmt_eur(d.s_vat));
    lbl_btw_betaald->setText(QStringLiteral("–") + fmt_eur(d.p_vat));
    lbl_btw_saldo->setText(fmt_eur(d.btw_saldo));

    lbl_kor->setText(d.kor_waarschuwing);
    lbl_kor->setStyleSheet(d.kor_overschreden
                               ? QStringLiteral("background: " LOOK_RED_50 "; color: " LOOK_RED_700
                                                "; border: 1px solid " LOOK_RED_300
                                                "; border-radius: 6px; padding: 10px; font-weight: bold;")
                               : QStringLiteral("background: " LOOK_AMBER_50 "; color: " LOOK_AMBER_800
                                                "; border: 1px solid " LOOK_AMBER_300
                                                "; border-radius: 6px; padding: 10px; font-weight: bold;"));
    lbl_kor->setVisible(!d.kor_waarschuwing.isEmpty());
}
