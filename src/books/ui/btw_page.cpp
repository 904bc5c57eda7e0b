#include "books/ui/btw_page.h"
#include "core/ui/style.h"

#include "books/ui/aangifte_status_kaart.h"
#include "core/ui/register_acties.h"

#include "books/btw_export.h"
#include "books/ui/bijdragen_dialog.h"
#include "books/ui/dubbelklik_rij.h"
#include "core/clock.h"
#include "core/look.h"
#include "core/money.h"
#include "core/settings.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/prompts.h"
#include "core/ui/statement_widgets.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>

namespace {
struct BoxRij {
    QString code;
    QString tekst;
    std::optional<double> grondslag; // absent: the row has no base column
    std::optional<double> btw;       // absent: the box has no VAT, shown as a dash
    bool totaal = false;
    QString bron = {}; // key of the contributions behind the row; empty for computed rows
};

using BronOpener = std::function<void(const BoxRij&)>;

QFrame* box_rij(const BoxRij& r, const BronOpener& open_bron) {
    auto* row = new DubbelklikRij;
    if (!r.bron.isEmpty()) {
        row->setToolTip(QStringLiteral("Dubbelklik voor de regels achter dit bedrag"));
        QObject::connect(row, &DubbelklikRij::doubleClicked, row, [r, open_bron] { open_bron(r); });
    }
    row->setObjectName(QStringLiteral("rubriek_rij"));
    row->setProperty("rubriek_tekst", r.tekst);
    // Plain rows let the white card show through.
    row->setStyleSheet(QStringLiteral("QFrame#rubriek_rij { background: %1; }")
                           .arg(r.totaal ? QStringLiteral(LOOK_GREEN_50) : QStringLiteral("transparent")));
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(16, 6, 16, 6);
    h->setSpacing(8);

    auto* badge = tekst_label(r.code);
    badge->setObjectName(QStringLiteral("rubriek_code"));
    badge->setFixedWidth(28);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("background: " LOOK_SLATE_700 "; color: " LOOK_SLATE_400
                                        "; border-radius: 3px; "
                                        "font-weight: bold; padding: 1px 4px;"));
    lettergrootte(badge, 10);
    h->addWidget(badge);

    auto* tekst = lettergrootte(
        tekst_label(r.tekst, QStringLiteral("color: " LOOK_INK ";%1")
                                 .arg(r.totaal ? QStringLiteral(" font-weight: bold;") : QString())),
        13);
    h->addWidget(tekst, 1);

    if (r.grondslag) {
        auto* g = lettergrootte(
            tekst_label(fmt_eur(*r.grondslag), QStringLiteral("color: " LOOK_SLATE_500 ";")), 12);
        g->setObjectName(QStringLiteral("grondslag"));
        g->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setMinimumWidth(120);
        h->addWidget(g);
    }

    auto* b = tekst_label(r.btw ? fmt_eur(*r.btw) : QStringLiteral("–"));
    b->setObjectName(QStringLiteral("btw_bedrag"));
    b->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    b->setMinimumWidth(100);
    b->setStyleSheet(
        QStringLiteral("color: %1; font-weight: bold;")
            .arg(r.btw.value_or(0) >= 0 ? QStringLiteral(LOOK_GREEN_600) : QStringLiteral(LOOK_RED_600)));
    lettergrootte(b, r.totaal ? 15 : 13);
    h->addWidget(b);
    return row;
}

QFrame* kaart(const QString& titel, const QString& kleur, const QList<BoxRij>& rijen,
              const BronOpener& open_bron) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    auto* header = tekst_label(QStringLiteral("  ") + titel);
    header->setObjectName(QStringLiteral("kaart_titel"));
    header->setFixedHeight(32);
    header->setStyleSheet(QStringLiteral("background: %1; color: " LOOK_WHITE "; font-weight: bold; "
                                         "padding-left: 8px;")
                              .arg(kleur));
    lettergrootte(header, 12);
    v->addWidget(header);
    v->addWidget(make_divider());
    for (const BoxRij& r : rijen) {
        v->addWidget(box_rij(r, open_bron));
        v->addWidget(make_divider());
    }
    return card;
}

// The company's VAT number for the headings; a dash when the setting is absent.
QString btw_nummer(const Settings& s) {
    return s.contains("bedrijf_btwnr") ? s.value("bedrijf_btwnr") : QStringLiteral("–");
}

// A negated amount without a negative zero, so "no input VAT" shows as € 0,00.
double min(double v) {
    return 0.0 - v;
}
} // namespace

BTWPage::BTWPage(QWidget* parent) : Page(parent) {
    _build();
}

void BTWPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);

    FlowLayout* h = nullptr;
    QFrame* bar = keuze_balk(10, h);
    h->addWidget(new QLabel(QStringLiteral("Kwartaal:")));
    combo = keuze_combo(110);
    for (const BtwPeriode& p : btw_periodes(today().year()))
        combo->addItem(p.label, QVariantList{p.jaar, p.kwartaal});
    combo->setCurrentIndex(0);
    h->addWidget(combo);
    btn_berekenen = berekenen_knop();
    h->addWidget(btn_berekenen);
    btn_export = export_knop();
    h->addWidget(btn_export);
    h->addStretch();
    outer->addWidget(bar);

    content = new QWidget;
    content_layout_ = new QVBoxLayout(content);
    content_layout_->setContentsMargins(0, 0, 0, 0);
    content_layout_->setSpacing(8);
    outer->addWidget(inhoud_vlak(content), 1);

    connect(btn_berekenen, &QPushButton::clicked, this, &BTWPage::refresh);
    connect(btn_export, &QPushButton::clicked, this, &BTWPage::_export);
}

BtwPeriode BTWPage::_periode() const {
    const QVariantList d = combo->currentData().toList();
    return btw_periode(d.value(0).toInt(), d.value(1).toInt());
}

void BTWPage::refresh() {
    aangifte_.reset();
    periode_ = _periode();
    if (bereken_of_fout(content_layout_, [this] { aangifte_ = bereken_btw_aangifte(*periode_); })) _draw();
}

void BTWPage::_toon_bijdragen(const QString& bron, const QString& titel) {
    if (!periode_) return;
    // The same computation as the return, asked to keep what it added.
    const BtwAangifte a = bereken_btw_aangifte(*periode_, true);
    BijdragenDialog dlg(this, titel + QStringLiteral(" — ") + a.periode, a.bijdragen.value(bron), true);
    prompts::exec(dlg);
}

void BTWPage::_draw() {
    inhoud_legen(content_layout_);
    const BtwAangifte& a = *aangifte_;
    const Settings s = load_settings();

    auto* titel = lettergrootte(tekst_label(QStringLiteral("OB-Aangifte — ") + a.periode,
                                            QStringLiteral("color: " LOOK_WHITE "; font-weight: bold;")),
                                15);
    titel->setObjectName(QStringLiteral("aangifte_titel"));
    auto* bedrijf =
        lettergrootte(tekst_label(s.value("bedrijf_naam") + QStringLiteral("  |  BTW: ") + btw_nummer(s),
                                  QStringLiteral("color: " LOOK_SLATE_400 ";")),
                      11);
    bedrijf->setObjectName(QStringLiteral("aangifte_bedrijf"));
    content_layout_->addWidget(kop_paneel(QStringLiteral(LOOK_PANEL_DARK), titel, bedrijf));

    const BronOpener open_bron = [this](const BoxRij& r) { _toon_bijdragen(r.bron, r.code + ' ' + r.tekst); };
    // A box row with its turnover, its VAT (or a dash where the box has none) and its drill-down.
    const auto vak = [&a](const char* code, const char* tekst, bool met_btw = true) {
        const BtwRubriek r = a.rubriek(QString::fromLatin1(code));
        return BoxRij{QString::fromLatin1(code),
                      QString::fromUtf8(tekst),
                      r.grondslag,
                      met_btw ? std::optional<double>(r.btw) : std::nullopt,
                      false,
                      QString::fromLatin1(code)};
    };
    // Turnover at 0% and our domestic reverse-charged sales belong in box 1e; 1c is for other rates.
    content_layout_->addWidget(kaart(QStringLiteral("RUBRIEK 1 — Prestaties binnenland"),
                                     QStringLiteral(LOOK_BLUE_600),
                                     {vak("1a", "Belast met 21% BTW"), vak("1b", "Belast met 9% BTW"),
                                      vak("1c", "Belast met overige tarieven"), vak("1d", "Privégebruik"),
                                      vak("1e", "Belast met 0% / vrijgesteld")},
                                     open_bron));
    content_layout_->addWidget(kaart(QStringLiteral("RUBRIEK 2 — Verleggingsregelingen binnenland"),
                                     QStringLiteral(LOOK_BLUE_700),
                                     {vak("2a", "Btw naar u verlegd (inkoop)")}, open_bron));
    content_layout_->addWidget(kaart(QStringLiteral("RUBRIEK 3 — Prestaties naar of in het buitenland"),
                                     QStringLiteral(LOOK_EMERALD_800),
                                     {vak("3a", "Leveringen naar landen buiten de EU (uitvoer)", false),
                                      vak("3b", "Leveringen/diensten naar EU-landen", false),
                                      vak("3c", "Installatie/afstandsverkopen binnen de EU", false)},
                                     open_bron));
    content_layout_->addWidget(
        kaart(QStringLiteral("RUBRIEK 4 — Prestaties vanuit het buitenland aan u verricht"),
              QStringLiteral(LOOK_AMBER_700),
              {vak("4a", "Leveringen/diensten uit landen buiten de EU"),
               vak("4b", "Leveringen/diensten uit EU-landen")},
              open_bron));
    content_layout_->addWidget(kaart(
        QStringLiteral("RUBRIEK 5 — Voorbelasting (aftrekbare inkoop-BTW)"), QStringLiteral(LOOK_VIOLET_600),
        {{"5b", "Inkoop facturen (excl. BTW)", a.inkoop_g, min(a.inkoop_b), false, "5b_inkoop"},
         {"5b", "Kosten/overige inkopen", a.kosten_g, min(a.kosten_b), false, "5b_kosten"},
         {"5b", "Verlegde btw (2a, 4a, 4b)", a.verlegd_g, min(a.verlegd_b), false, "5b_verlegd"},
         {"5b", "Totaal voorbelasting", a.vb_g, min(a.vb_b), true}},
        open_bron));
    content_layout_->addWidget(kaart(QStringLiteral("SALDO — Te betalen / Te ontvangen"),
                                     QStringLiteral(LOOK_EMERALD_800),
                                     {{"5a", "BTW uit verkoop", std::nullopt, a.btw_verk},
                                      {"5b", "Af: voorbelasting", std::nullopt, min(a.vb_b)},
                                      {"5c", "Subtotaal", std::nullopt, a.rubriek("5c").btw},
                                      {"5d", "Vermindering volgens de KOR", std::nullopt, std::nullopt},
                                      {"5e", "Schatting vorige aangifte(n)", std::nullopt, std::nullopt},
                                      {"5f", "Schatting deze aangifte", std::nullopt, std::nullopt},
                                      {"5g", "Te betalen / terug", std::nullopt, a.te_betalen, true}},
                                     open_bron));
    // What belongs in no box, apart under the return.
    content_layout_->addWidget(kaart(
        QStringLiteral("BUITEN DE AANGIFTE"), QStringLiteral(LOOK_SLATE_700),
        {{"–", "Diensten aan ondernemers buiten de EU", a.buiten_eu_dienst, std::nullopt, false,
          "buiten_eu_dienst"},
         {"–", "Omzet onder de kleineondernemersregeling (KOR)", a.kor_omzet, std::nullopt, false, "kor"},
         {"–", "Voorbelasting niet aftrekbaar (KOR)", std::nullopt, min(a.kor_voorbelasting), false,
          "kor_voorbelasting"}},
        open_bron));
    auto* uitleg = lettergrootte(
        tekst_label(
            QStringLiteral(
                "Diensten aan ondernemers buiten de EU vallen buiten de Nederlandse btw en staan in geen "
                "rubriek. Verkopen onder de kleineondernemersregeling (KOR) staan ook in geen rubriek; "
                "de btw op inkopen in die periode is niet aftrekbaar."),
            QStringLiteral("color: " LOOK_SLATE_500 ";")),
        11);
    uitleg->setObjectName(QStringLiteral("buiten_aangifte_uitleg"));
    uitleg->setWordWrap(true);
    content_layout_->addWidget(uitleg);
    // Filed or not, changed since, and the corrections this return carries.
    auto* status = new AangifteStatusKaart(*periode_);
    connect(status, &AangifteStatusKaart::gewijzigd, this, [this] { register_acties::na_wijziging(this); });
    content_layout_->addWidget(status);
    content_layout_->addStretch();
}

void BTWPage::_export() {
    if (!aangifte_) refresh();
    if (!aangifte_) return; // the page says why
    const BtwAangifte a = *aangifte_;
    werkmap_opslaan(
        this, btw_export_bestandsnaam(a.periode),
        [&a](const QString& path) {
            const Settings s = load_settings();
            return export_btw_xlsx(a, s.value("bedrijf_naam") + QStringLiteral("  —  BTW: ") + btw_nummer(s),
                                   path);
        },
        QStringLiteral("Opgeslagen"));
}
