#include "app/setup_wizard.h"
#include "core/ui/style.h"

#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/look.h"
#include "core/ui/fout_melding.h"
#include "core/ui/prompts.h"
#include "documents/factuur_layout.h"
#include "settings/administratie_wissen.h"
#include "settings/logo_kopie.h"
#include "settings/ui/logo_kiezen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString DEFAULT_FORMAT = QStringLiteral("F{JAAR}-{NR}");

struct Stap {
    const char* label;
    const char* titel;
    const char* knop;
};
const Stap STAPPEN[] = {
    {"STAP 1 VAN 3", "Stap 1 — Bedrijfsgegevens", "Volgende →"},
    {"STAP 2 VAN 3", "Stap 2 — Factuurinstellingen", "Volgende →"},
    {"STAP 3 VAN 3", "Stap 3 — Logo & Stijl", "Voltooien →"},
    {"KLAAR", "Instelling voltooid", "Starten →"},
};
const char* const CAPTIONS[] = {"Bedrijfsgegevens", "Factuurinstellingen", "Logo & Stijl", "Klaar!"};

struct Preset {
    const char* naam;
    const char* kleur;
};
const Preset PRESETS[] = {{"Goud", LOOK_GOLD},       {"Blauw", LOOK_BLUE_600},
                          {"Groen", LOOK_GREEN_600}, {"Antraciet", LOOK_SLATE_700},
                          {"Rood", LOOK_RED_600},    {"Paars", LOOK_VIOLET_600}};

QLabel* text_label(const QString& text, const char* style) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

QHBoxLayout* row(QVBoxLayout* into, const QString& label, int width) {
    auto* r = new QHBoxLayout;
    r->setSpacing(8);
    auto* l = new QLabel(label);
    l->setFixedWidth(width);
    r->addWidget(l);
    into->addLayout(r);
    return r;
}

QVBoxLayout* page_layout(QWidget* page, const QString& intro) {
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(32, 20, 32, 20);
    v->setSpacing(10);
    v->addWidget(text_label(intro, "color: " LOOK_TEXT_SOFT ";"));
    return v;
}

// Whether the tables to clean hold nothing but the demo rows: only then is offering to wipe them safe,
// since the wizard reopens on any administration whose company name is still the default.
bool only_demo_data() {
    try {
        return alleen_voorbeeldgegevens();
    } catch (const DbError&) {
        return false;
    }
}
} // namespace

SetupWizard::SetupWizard(QWidget* parent) : QDialog(parent) {
    settings = load_settings();
    setWindowTitle("Welkom bij Velmora Pro — Eerste instelling");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setMinimumSize(600, 520);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    auto* header = new QFrame;
    header->setFixedHeight(80);
    header->setStyleSheet("background: " LOOK_PANEL_DARK ";");
    auto* hv = new QVBoxLayout(header);
    hv->setContentsMargins(28, 12, 28, 12);
    step_label_ =
        lettergrootte(text_label({}, "color: " LOOK_GOLD "; font-weight: bold; letter-spacing: 1px;"), 11);
    title_label_ = lettergrootte(text_label({}, "color: " LOOK_WHITE "; font-weight: bold;"), 18);
    hv->addWidget(step_label_);
    hv->addWidget(title_label_);
    v->addWidget(header);

    auto* progress = new QFrame;
    progress->setStyleSheet("background: " LOOK_ROW_HEADING ";");
    auto* ph = new QHBoxLayout(progress);
    ph->setContentsMargins(28, 10, 28, 10);
    for (const char* caption : CAPTIONS) {
        auto* col = new QVBoxLayout;
        col->setSpacing(2);
        dots_ << new QLabel("●");
        captions_ << new QLabel(caption);
        dots_.last()->setAlignment(Qt::AlignCenter);
        captions_.last()->setAlignment(Qt::AlignCenter);
        col->addWidget(dots_.last());
        col->addWidget(captions_.last());
        ph->addLayout(col, 1);
    }
    v->addWidget(progress);

    stack_ = new QStackedWidget;
    stack_->setStyleSheet("QStackedWidget { background: " LOOK_WHITE "; }");
    stack_->addWidget(_stap_bedrijf());
    stack_->addWidget(_stap_factuur());
    stack_->addWidget(_stap_stijl());
    stack_->addWidget(_stap_klaar());
    v->addWidget(stack_, 1);

    auto* footer = new QFrame;
    footer->setStyleSheet("QFrame { background: " LOOK_ROW_HEADING "; }");
    auto* fh = new QHBoxLayout(footer);
    fh->setContentsMargins(20, 12, 20, 12);
    btn_terug = new QPushButton("← Terug");
    btn_terug->setFixedSize(110, 36);
    btn_volgende = new QPushButton;
    btn_volgende->setFixedSize(140, 36);
    btn_volgende->setDefault(true);
    btn_volgende->setStyleSheet(
        "QPushButton { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 " LOOK_GOLD
        ", stop:1 " LOOK_GOLD_DEEP "); color: " LOOK_GOLD_NIGHT
        "; font-weight: bold; border: none; border-radius: 4px; }");
    fh->addWidget(btn_terug);
    fh->addStretch(1);
    fh->addWidget(btn_volgende);
    v->addWidget(footer);
    connect(btn_terug, &QPushButton::clicked, this, &SetupWizard::_back);
    connect(btn_volgende, &QPushButton::clicked, this, &SetupWizard::_next);

    _show_step();
}

QLineEdit* SetupWizard::_field(const QString& key, const QString& placeholder, const QString& shown) {
    auto* e = new QLineEdit(shown);
    e->setPlaceholderText(placeholder);
    e->setFixedHeight(32);
    fields.insert(key, e);
    connect(e, &QLineEdit::textChanged, this, [this, key](const QString& text) { settings.set(key, text); });
    return e;
}

QComboBox* SetupWizard::_choice(const QString& key, const QStringList& items, const QString& fallback) {
    auto* c = new QComboBox;
    c->addItems(items);
    c->setCurrentIndex(std::max(0, c->findText(settings.value(key, fallback))));
    connect(c, &QComboBox::currentTextChanged, this,
            [this, key](const QString& text) { settings.set(key, text); });
    return c;
}

QWidget* SetupWizard::_stap_bedrijf() {
    auto* page = new QWidget;
    QVBoxLayout* v = page_layout(page, "Vul uw bedrijfsgegevens in. Deze verschijnen op uw facturen.");
    const auto add = [&](const QString& label, const QString& key, const QString& placeholder) {
        row(v, label, 130)->addWidget(_field(key, placeholder, settings.value(key)));
    };
    // The default is no name of the user's: shown empty, by the same rule that opens the wizard.
    const QString naam = settings.value("bedrijf_naam");
    row(v, "Bedrijfsnaam *", 130)
        ->addWidget(_field("bedrijf_naam", "Uw bedrijfsnaam",
                           naam.trimmed() == DEFAULT_SETTINGS().value("bedrijf_naam") ? QString() : naam));
    add("Adres", "bedrijf_adres", "Straat en huisnummer");
    QHBoxLayout* plaats = row(v, "Postcode", 130);
    plaats->addWidget(_field("bedrijf_postcode", "1234 AB", settings.value("bedrijf_postcode")));
    plaats->addWidget(new QLabel("Stad"));
    plaats->addWidget(_field("bedrijf_stad", "Amsterdam", settings.value("bedrijf_stad")), 1);
    add("E-mail", "bedrijf_email", "info@uwbedrijf.nl");
    add("Telefoon", "bedrijf_telefoon", "020-1234567");
    add("KvK-nummer", "bedrijf_kvk", "12345678");
    add("BTW-nummer", "bedrijf_btwnr", "NL123456789B01");
    add("IBAN", "bedrijf_iban", "NL00 BANK 0000 0000 00");
    v->addStretch(1);
    return page;
}

QWidget* SetupWizard::_stap_factuur() {
    auto* page = new QWidget;
    QVBoxLayout* v = page_layout(page, "Stel uw factuurinstellingen in.");
    betaaltermijn = _choice("betaaltermijn", {"14 dagen", "30 dagen", "60 dagen", "Direct"}, "30 dagen");
    btw_periode = _choice("btw_periode", {"Kwartaal", "Maand", "Jaar"}, "Kwartaal");
    bedrijfsvorm = _choice("bedrijfsvorm", {"Eenmanszaak / ZZP", "BV", "VOF", "Maatschap", "Stichting"},
                           "Eenmanszaak / ZZP");
    row(v, "Betalingstermijn:", 160)->addWidget(betaaltermijn, 1);
    row(v, "BTW-aangifte periode:", 160)->addWidget(btw_periode, 1);
    row(v, "Bedrijfsvorm:", 160)->addWidget(bedrijfsvorm, 1);

    row(v, "Factuur format:", 160)
        ->addWidget(
            _field("factuur_format", DEFAULT_FORMAT, settings.value("factuur_format", DEFAULT_FORMAT)), 1);
    v->addWidget(lettergrootte(text_label("  Gebruik {JAAR} en {NR} — bijv. F{JAAR}-{NR} of {JAAR}/{NR}",
                                          "color: " LOOK_TEXT_MUTED ";"),
                               11));
    row(v, "Footer factuur:", 160)
        ->addWidget(_field("factuur_footer", {}, settings.value("factuur_footer")), 1);
    v->addStretch(1);
    return page;
}

QWidget* SetupWizard::_stap_stijl() {
    auto* page = new QWidget;
    QVBoxLayout* v = page_layout(page, "Kies een accentkleur en upload optioneel uw logo.");

    QHBoxLayout* kleur = row(v, "Accentkleur factuur:", 160);
    swatch_ = new QFrame;
    swatch_->setFixedSize(32, 32);
    auto* kies = new QPushButton("Kies kleur");
    kleur->addWidget(swatch_);
    kleur->addWidget(kies);
    kleur->addStretch(1);
    connect(kies, &QPushButton::clicked, this, &SetupWizard::_kies_kleur);

    QHBoxLayout* snel = row(v, "Snelkeuze:", 160);
    for (const Preset& p : PRESETS) {
        auto* b = new QPushButton;
        b->setFixedSize(28, 28);
        b->setToolTip(p.naam);
        b->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid " LOOK_BORDER
                                        "; border-radius: 4px; }")
                             .arg(QLatin1String(p.kleur)));
        connect(b, &QPushButton::clicked, this,
                [this, kleur = QString::fromLatin1(p.kleur)] { _set_kleur(kleur); });
        presets << b;
        snel->addWidget(b);
    }
    snel->addStretch(1);

    QHBoxLayout* logo = row(v, "Bedrijfslogo:", 160);
    logo_label = new QLabel;
    logo_label->setTextFormat(Qt::PlainText);
    auto* upload = new QPushButton("📁 Logo uploaden");
    logo->addWidget(logo_label, 1);
    logo->addWidget(upload);
    connect(upload, &QPushButton::clicked, this, &SetupWizard::_logo_uploaden);
    v->addWidget(lettergrootte(text_label("Aanbevolen: PNG met transparante achtergrond, minimaal 300×100px.",
                                          "color: " LOOK_TEXT_MUTED ";"),
                               11));

    row(v, "App naam (zijbalk):", 160)
        ->addWidget(_field("app_naam", {}, settings.value("app_naam", "Velmora")), 1);
    v->addStretch(1);
    _show_kleur();
    _show_logo();
    return page;
}

QWidget* SetupWizard::_stap_klaar() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(32, 16, 32, 16);
    v->setSpacing(8);
    auto* vink = lettergrootte(text_label("✓", "color: " LOOK_GREEN_600 "; font-weight: bold;"), 48);
    vink->setAlignment(Qt::AlignCenter);
    v->addWidget(vink);
    auto* kop = lettergrootte(
        text_label("U bent klaar om te starten!", "color: " LOOK_INK "; font-weight: bold;"), 18);
    kop->setAlignment(Qt::AlignCenter);
    v->addWidget(kop);
    for (const char* line : {"Uw boekhoudprogramma staat ingesteld en klaar voor gebruik.",
                             "U kunt alles later nog wijzigen via Instellingen in het menu."}) {
        QLabel* l = text_label(line, "color: " LOOK_TEXT_SOFT ";");
        l->setAlignment(Qt::AlignCenter);
        v->addWidget(l);
    }

    demo_panel = new QFrame;
    demo_panel->setObjectName("demo_panel");
    demo_panel->setStyleSheet("QFrame#demo_panel { background: " LOOK_AMBER_50
                              "; border: 1px solid " LOOK_AMBER_300 "; border-radius: 6px; }");
    auto* dv = new QVBoxLayout(demo_panel);
    dv->setContentsMargins(16, 12, 16, 12);
    dv->addWidget(text_label("Voorbeeldadministratie", "color: " LOOK_AMBER_800 "; font-weight: bold;"));
    dv->addWidget(text_label("Er staan voorbeeldklanten, -facturen en -producten in het programma.",
                             "color: " LOOK_AMBER_800 ";"));
    dv->addWidget(text_label("Wilt u deze verwijderen om met een lege administratie te beginnen?",
                             "color: " LOOK_AMBER_800 ";"));
    chk_demo = new QCheckBox("Ja, verwijder de voorbeeldgegevens");
    dv->addWidget(chk_demo);
    dv->addWidget(lettergrootte(
        text_label("U kunt dit ook later doen via Instellingen → Backup & Herstel → Alle data wissen.",
                   "color: " LOOK_TEXT_MUTED ";"),
        11));
    v->addWidget(demo_panel);
    const bool demo = only_demo_data();
    chk_demo->setChecked(demo);
    demo_panel->setVisible(demo);

    v->addWidget(text_label("Tip: begin met het aanmaken van uw eerste klant via Stamgegevens → Klanten.",
                            "color: " LOOK_TEXT_MUTED ";"));
    v->addStretch(1);
    return page;
}

void SetupWizard::_show_step() {
    const Stap& s = STAPPEN[step];
    step_label_->setText(s.label);
    title_label_->setText(s.titel);
    btn_volgende->setText(s.knop);
    btn_terug->setVisible(step > 0);
    stack_->setCurrentIndex(step);
    for (int i = 0; i < dots_.size(); ++i) {
        if (i < step) {
            dots_[i]->setStyleSheet("color: " LOOK_GREEN_600 ";");
            lettergrootte(dots_[i], 16);
            captions_[i]->setStyleSheet("color: " LOOK_GREEN_600 "; font-weight: bold;");
            lettergrootte(captions_[i], 11);
        } else if (i == step) {
            dots_[i]->setStyleSheet("color: " LOOK_GOLD ";");
            lettergrootte(dots_[i], 20);
            captions_[i]->setStyleSheet("color: " LOOK_INK "; font-weight: bold;");
            lettergrootte(captions_[i], 11);
        } else {
            dots_[i]->setStyleSheet("color: " LOOK_BORDER ";");
            lettergrootte(dots_[i], 16);
            captions_[i]->setStyleSheet("color: " LOOK_TEXT_DISABLED ";");
            lettergrootte(captions_[i], 11);
        }
    }
}

void SetupWizard::_next() {
    if (step == 0 && fields["bedrijf_naam"]->text().trimmed().isEmpty()) {
        prompts::warning(this, "Verplicht veld", "Vul uw bedrijfsnaam in.");
        return;
    }
    if (step == 3) {
        _finish();
        return;
    }
    ++step;
    _show_step();
}

void SetupWizard::_back() {
    if (step == 0) return;
    --step;
    _show_step();
}

void SetupWizard::_finish() {
    try {
        save_settings(settings);
    } catch (const std::exception& e) {
        // Nothing cleaned: the user can free the folder and press again with everything still filled in.
        toon_fout(this, {}, e);
        return;
    }
    if (kleur_gekozen_) _kleur_in_opmaak();
    if (!demo_panel->isHidden() && chk_demo->isChecked()) {
        try {
            wis_administratie_tabellen();
        } catch (const DbError& e) {
            prompts::critical(
                this, "Fout",
                QStringLiteral("Uw instellingen zijn opgeslagen, maar de voorbeeldgegevens konden "
                               "niet worden verwijderd. U kunt ze later wissen via Instellingen → "
                               "Backup & Herstel → Alle data wissen.\n\n") +
                    db_foutmelding(e));
        }
    }
    accept();
}

// The accent colours the invoice as the designer's quick colours would: header and footer bars, table
// header, totals. The settings were saved before; a layout that cannot be written only says so.
void SetupWizard::_kleur_in_opmaak() {
    try {
        const QColor kleur(settings.value("factuur_kleur"));
        if (!kleur.isValid()) return;
        Layout layout = load_layout();
        const Layout voor = layout;
        zet_accentkleur(layout, kleur);
        if (layout != voor) save_layout(layout);
    } catch (const std::exception& e) {
        toon_fout(this,
                  QStringLiteral("Uw instellingen zijn opgeslagen, maar de accentkleur staat nog niet op uw "
                                 "facturen. Kies hem later in de Factuur Layout Designer (Instellingen)."),
                  e);
    }
}

void SetupWizard::_set_kleur(const QString& kleur) {
    kleur_gekozen_ = true;
    settings.set("factuur_kleur", kleur);
    _show_kleur();
}

void SetupWizard::_kies_kleur() {
    const QColor chosen =
        prompts::color(this, "Kies kleur", QColor(settings.value("factuur_kleur", LOOK_GOLD)));
    if (chosen.isValid()) _set_kleur(chosen.name());
}

void SetupWizard::_show_kleur() {
    // The stored text goes into a style sheet: only as a colour Qt understood.
    QColor c(settings.value("factuur_kleur", LOOK_GOLD));
    if (!c.isValid()) c = QColor(LOOK_GOLD);
    swatch_->setStyleSheet(
        QStringLiteral("background: %1; border: 1px solid " LOOK_BORDER "; border-radius: 4px;")
            .arg(c.name()));
}

void SetupWizard::_logo_uploaden() {
    const std::optional<QString> pad = kies_en_kopieer_logo(this);
    if (!pad) return;
    settings.set("logo_pad", *pad);
    _show_logo();
}

void SetupWizard::_show_logo() {
    const QString pad = settings.value("logo_pad");
    const bool present = !pad.isEmpty() && QFileInfo(pad).isFile();
    logo_label->setText(present ? QFileInfo(pad).fileName() : QStringLiteral("Geen logo"));
    logo_label->setStyleSheet(present ? "color: " LOOK_BLUE_600 ";" : "color: " LOOK_TEXT_MUTED ";");
}
