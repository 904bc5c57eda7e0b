#include "settings/ui/instellingen_page.h"

#include "books/ui/boekjaar_dialog.h"
#include "core/beginsaldo.h"
#include "core/clock.h"
#include "core/db.h"
#include "core/look.h"
#include "core/money.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/ui/bezig_wachten.h"
#include "core/ui/date_field.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/fout_melding.h"
#include "core/ui/prompts.h"
#include "core/ui/side_by_side.h"
#include "core/ui/style.h"
#include "documents/factuur_document.h"
#include "documents/factuur_layout.h"
#include "documents/factuur_pdf.h"
#include "documents/pdf_voorbeeld.h"
#include "documents/smtp_mail.h"
#include "documents/ui/factuur_designer_dialog.h"
#include "sales/facturen_store.h"
#include "sales/factuur_document_laden.h"
#include "settings/administratie_wissen.h"
#include "settings/automatische_backup.h"
#include "settings/backup.h"
#include "settings/logo_kopie.h"
#include "settings/ui/kor_velden.h"
#include "settings/ui/logo_kiezen.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QStringList TEXT_KEYS{"bedrijf_naam",     "bedrijf_adres",   "bedrijf_postcode", "bedrijf_stad",
                            "bedrijf_telefoon", "bedrijf_email",   "bedrijf_kvk",      "app_naam",
                            "app_subtitel",     "bedrijf_btwnr",   "bedrijf_iban",     "factuur_footer",
                            "beginsaldo",       "factuur_startnr", "factuur_format",   "smtp_host",
                            "smtp_port",        "smtp_user",       "smtp_pass",        "smtp_van_naam",
                            "gemini_api_key"};
const QStringList METHODES{"eigen", "gemini", "fallback"};
constexpr int LABEL_WIDTH = 130;

QFrame* card(const QString& title, QVBoxLayout*& body) {
    auto* f = new QFrame;
    f->setObjectName("card");
    body = new QVBoxLayout(f);
    body->setContentsMargins(18, 14, 18, 14);
    body->setSpacing(8);
    auto* h = new QLabel(title);
    stijlrol(h, "kop");
    lettergrootte(h, 13);
    body->addWidget(h);
    return f;
}

QLabel* hint(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    stijlrol(l, "stil");
    lettergrootte(l, 11);
    return l;
}

QComboBox* combo(const QStringList& items) {
    auto* c = new QComboBox;
    c->addItems(items);
    return c;
}

QPushButton* coloured(const QString& text, const char* style) {
    auto* b = new QPushButton(text);
    b->setStyleSheet(QString::fromLatin1(style));
    return b;
}

// Room for an IBAN of the longest kind (34 characters) in the field's own font, padding included.
int iban_breedte(QLineEdit* veld) {
    veld->ensurePolished();
    const QString voorbeeld = QStringLiteral("NL91ABNA0417164300");
    const int tekst = veld->fontMetrics().horizontalAdvance(voorbeeld) * 34 / int(voorbeeld.size());
    return tekst + 2 * 12 + 8; // padding, border and the field's own text margins
}

void select_text(QComboBox* c, const QString& value) {
    const int i = c->findText(value);
    if (i >= 0) c->setCurrentIndex(i);
}
} // namespace

InstellingenPage::InstellingenPage(QWidget* parent) : Page(parent) {
    settings = load_settings();
    _build();
    _fill();
}

void InstellingenPage::_build() {
    // A long form: it scrolls on its own, inside the page, from its top on every visit.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* form = new QWidget;
    auto* left = new QVBoxLayout(form);
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(14);

    for (const QString& key : TEXT_KEYS)
        fields.insert(key, line_edit({}));
    fields["smtp_pass"]->setEchoMode(QLineEdit::Password);
    fields["gemini_api_key"]->setEchoMode(QLineEdit::Password);
    fields["beginsaldo"]->setPlaceholderText("bijv. 1250.00");
    fields["factuur_startnr"]->setPlaceholderText("bijv. 42");
    fields["factuur_format"]->setPlaceholderText("F{JAAR}-{NR}");
    fields["smtp_host"]->setPlaceholderText("smtp.gmail.com");
    fields["smtp_port"]->setPlaceholderText("587");
    fields["smtp_user"]->setPlaceholderText("naam@voorbeeld.nl");
    fields["smtp_van_naam"]->setPlaceholderText("Velmora Pro");
    fields["gemini_api_key"]->setPlaceholderText(
        "Plak hier de API key van de sleutelpagina van Google AI Studio");

    QVBoxLayout* b = nullptr;
    left->addWidget(card("Bedrijfsgegevens", b));
    add_form_row(b, LABEL_WIDTH, {{"Bedrijfsnaam:", fields["bedrijf_naam"]}});
    add_form_row(b, LABEL_WIDTH,
                 {{"Adres:", fields["bedrijf_adres"]}, {"Postcode:", fields["bedrijf_postcode"]}});
    add_form_row(b, LABEL_WIDTH,
                 {{"Stad:", fields["bedrijf_stad"]}, {"Telefoon:", fields["bedrijf_telefoon"]}});
    add_form_row(b, LABEL_WIDTH, {{"E-mail:", fields["bedrijf_email"]}, {"KvK:", fields["bedrijf_kvk"]}});
    auto* sub = new QLabel("App naam (zichtbaar in zijbalk)");
    sub->setStyleSheet("font-weight: bold; color: " LOOK_TEXT_SOFT ";");
    b->addWidget(sub);
    add_form_row(b, LABEL_WIDTH,
                 {{"App naam:", fields["app_naam"]}, {"Ondertitel:", fields["app_subtitel"]}});
    // The IBAN on a line of its own, wide enough to show the longest whole.
    fields["bedrijf_iban"]->setMinimumWidth(iban_breedte(fields["bedrijf_iban"]));
    add_form_row(b, LABEL_WIDTH, {{"BTW-nummer:", fields["bedrijf_btwnr"]}});
    add_form_row(b, LABEL_WIDTH, {{"IBAN:", fields["bedrijf_iban"]}});

    left->addWidget(card("Factuur opmaak", b));
    auto* logo_row = new QHBoxLayout;
    logo_preview = new QLabel;
    logo_preview->setObjectName("logo_preview");
    logo_preview->setFixedSize(80, 40);
    logo_preview->setAlignment(Qt::AlignCenter);
    logo_label = new QLabel;
    logo_label->setTextFormat(Qt::PlainText);
    logo_label->setStyleSheet("color: " LOOK_TEXT_MUTED ";");
    auto* upload = new QPushButton("📁  Logo uploaden");
    auto* clear = new QPushButton("✕");
    clear->setObjectName("btn_danger");
    clear->setFixedSize(32, 32);
    logo_row->addWidget(logo_preview);
    logo_row->addWidget(logo_label);
    logo_row->addStretch(1);
    logo_row->addWidget(upload);
    logo_row->addWidget(clear);
    b->addLayout(logo_row);
    add_form_row(b, LABEL_WIDTH, {{"Footer tekst:", fields["factuur_footer"]}});
    connect(upload, &QPushButton::clicked, this, &InstellingenPage::_logo_uploaden);
    connect(clear, &QPushButton::clicked, this, &InstellingenPage::_logo_wissen);

    left->addWidget(card("Administratie instellingen", b));
    startdatum = new DateField(QDate(today().year(), 1, 1));
    btw_periode = combo({"Kwartaal", "Maand", "Jaar"});
    betaaltermijn = combo({"14 dagen", "30 dagen", "60 dagen", "Direct"});
    bedrijfsvorm = combo({"Eenmanszaak / ZZP", "VOF", "BV", "Stichting", "Overig"});
    add_form_row(b, LABEL_WIDTH,
                 {{"Beginsaldo bank (€):", fields["beginsaldo"]}, {"Startdatum:", startdatum}});
    add_form_row(b, LABEL_WIDTH,
                 {{"BTW-aangifte periode:", btw_periode}, {"Betalingstermijn:", betaaltermijn}});
    add_form_row(b, LABEL_WIDTH,
                 {{"Volgend factuurnr.:", fields["factuur_startnr"]}, {"Bedrijfsvorm:", bedrijfsvorm}});
    add_form_row(b, LABEL_WIDTH, {{"Factuur format:", fields["factuur_format"]}});
    kor = new KorVelden;
    add_form_row(b, LABEL_WIDTH, {{"KOR:", kor}});
    b->addWidget(
        hint("  Format: gebruik {JAAR} en {NR} — bijv. F{JAAR}-{NR}  of  {JAAR}/{NR}  of  INV-{NR}"));

    left->addWidget(card("E-mail (SMTP)", b));
    add_form_row(b, LABEL_WIDTH, {{"SMTP server:", fields["smtp_host"]}, {"Poort:", fields["smtp_port"]}});
    add_form_row(b, LABEL_WIDTH, {{"Gebruiker:", fields["smtp_user"]}, {"Wachtwoord:", fields["smtp_pass"]}});
    add_form_row(b, LABEL_WIDTH, {{"Afzender naam:", fields["smtp_van_naam"]}});
    b->addWidget(hint("Gmail: gebruik App-wachtwoord (2FA). Poort 587 = STARTTLS, 465 = SSL."));
    auto* test = new QPushButton("📧 Test verbinding");
    b->addWidget(test, 0, Qt::AlignLeft);
    connect(test, &QPushButton::clicked, this, &InstellingenPage::_test_smtp);

    left->addWidget(card("Backup & Herstel", b));
    auto* backup_row = new QHBoxLayout;
    auto* backup = coloured("💾  Backup maken", "background: " LOOK_GREEN_600 "; color: " LOOK_WHITE ";");
    auto* restore =
        coloured("📂  Backup terugzetten", "background: " LOOK_AMBER_600 "; color: " LOOK_WHITE ";");
    backup_row->addWidget(backup);
    backup_row->addWidget(restore);
    b->addLayout(backup_row);
    backup_status = hint("Backup bevat: database, instellingen, logo, layout en bijlagen.");
    b->addWidget(backup_status);
    backup_map_edit = line_edit({});
    backup_map_edit->setPlaceholderText(QDir::toNativeSeparators(backup_map(Settings())));
    auto* kies_map = new QPushButton("Kies map…");
    auto* map_rij = new QHBoxLayout;
    map_rij->addWidget(backup_map_edit, 1);
    map_rij->addWidget(kies_map);
    auto* map_label = new QLabel("Automatische backups:");
    map_label->setMinimumWidth(LABEL_WIDTH);
    auto* map_regel = new QHBoxLayout;
    map_regel->addWidget(map_label);
    map_regel->addLayout(map_rij, 1);
    b->addLayout(map_regel);
    b->addWidget(
        hint("Bij afsluiten en eens per dag komt er een backup in deze map (leeg: de map backups in "
             "de gegevensmap). Een map die een ander programma synchroniseert, zoals OneDrive, Dropbox "
             "of Nextcloud, is een goede keuze: dan staat er ook een kopie buiten deze computer."));
    backup_lijst = new QTableWidget(0, 4);
    backup_lijst->setHorizontalHeaderLabels({"Datum", "Grootte", "Gecontroleerd", ""});
    backup_lijst->verticalHeader()->hide();
    backup_lijst->setEditTriggers(QAbstractItemView::NoEditTriggers);
    backup_lijst->setSelectionMode(QAbstractItemView::NoSelection);
    backup_lijst->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    backup_lijst->setMinimumHeight(160);
    b->addWidget(backup_lijst);
    connect(kies_map, &QPushButton::clicked, this, &InstellingenPage::_kies_backup_map);
    auto* jaar = coloured("📅  Boekjaar afsluiten",
                          "background: " LOOK_AMBER_600 "; color: " LOOK_WHITE "; font-weight: bold;");
    auto* wis = coloured("🗑  Alle data wissen — nieuwe administratie starten",
                         "background: " LOOK_RED_600 "; color: " LOOK_WHITE "; font-weight: bold;");
    b->addWidget(jaar);
    b->addWidget(wis);
    connect(backup, &QPushButton::clicked, this, &InstellingenPage::_backup_maken);
    connect(restore, &QPushButton::clicked, this, &InstellingenPage::_backup_terugzetten);
    connect(jaar, &QPushButton::clicked, this, &InstellingenPage::_boekjaar_afsluiten);
    connect(wis, &QPushButton::clicked, this, &InstellingenPage::_alles_wissen);

    left->addWidget(card("Tekstgrootte fine-tuning", b));
    b->addWidget(hint("Qt schaalt automatisch mee met uw Windows DPI-instelling (100%/125%/150%/200%)."));
    auto* scales = new QHBoxLayout;
    for (double f : UI_SCALES()) {
        auto* s = new QPushButton(QStringLiteral("%1%").arg(std::lround(f * 100)));
        s->setFixedSize(64, 32);
        scale_btns.insert(f, s);
        scales->addWidget(s);
        connect(s, &QPushButton::clicked, this, [this, f] { _set_scale(f); });
    }
    scales->addStretch(1);
    b->addLayout(scales);
    b->addWidget(
        hint("Standaard = 100%  |  Qt schaalt automatisch mee met Windows DPI — gebruik dit als extra "
             "fine-tuning"));

    auto* actions = new QHBoxLayout;
    auto* designer =
        coloured("🎨  Factuur Layout Designer", "background: " LOOK_BLUE_600 "; color: " LOOK_WHITE ";");
    auto* save = new QPushButton("💾  Instellingen opslaan");
    save->setObjectName("btn_primary");
    designer->setFixedHeight(40);
    save->setFixedHeight(40);
    actions->addWidget(designer);
    actions->addWidget(save);
    left->addLayout(actions);
    connect(designer, &QPushButton::clicked, this, &InstellingenPage::_open_designer);
    connect(save, &QPushButton::clicked, this, &InstellingenPage::_save);

    left->addWidget(card("PDF Import — Gemini AI (gratis)", b));
    add_form_row(b, LABEL_WIDTH, {{"Gemini API key:", fields["gemini_api_key"]}});
    b->addWidget(hint("Gratis te gebruiken binnen het dagelijkse quotum dat Google voor de gratis laag "
                      "vaststelt (zie de voorwaarden van Google AI Studio). Een key maakt u aan op "
                      "aistudio.google.com onder \"Get API key\"."));
    pdf_import_methode =
        combo({"Eigen parser (snel, offline)", "Gemini AI (nauwkeurigst)", "Eigen parser + Gemini fallback"});
    add_form_row(b, LABEL_WIDTH, {{"Import methode:", pdf_import_methode}});
    left->addStretch(1);

    QVBoxLayout* r = nullptr;
    QFrame* right = card("Factuur preview", r);
    preview_scroll = new QScrollArea;
    preview_scroll->setWidgetResizable(true);
    preview_scroll->setStyleSheet(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: " LOOK_PREVIEW_BG "; }");
    preview = new QLabel(QStringLiteral("Klik op \"%1\"").arg("Ververs preview"));
    preview->setAlignment(Qt::AlignCenter);
    preview->setWordWrap(true);
    preview->setTextFormat(Qt::PlainText);
    stijlrol(preview, "stil");
    preview_scroll->setWidget(preview);
    preview_scroll->setMinimumHeight(360); // below the form it keeps a preview's height
    r->addWidget(preview_scroll, 1);
    auto* ververs = new QPushButton("🔄  Ververs preview");
    ververs->setObjectName("btn_primary");
    r->addWidget(ververs);
    connect(ververs, &QPushButton::clicked, this, &InstellingenPage::_ververs_preview);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The preview goes below the form where the page is too narrow for both side by side.
    auto* kolommen = new SideBySide(form, 3, right, 2);
    kolommen->box()->setContentsMargins(24, 20, 24, 20);
    kolommen->box()->setSpacing(16);
    scroll->setWidget(kolommen);
    page->addWidget(scroll);
}

void InstellingenPage::_fill() {
    for (auto it = fields.begin(); it != fields.end(); ++it)
        it.value()->setText(settings.value(it.key()));
    backup_map_edit->setText(settings.value("backup_map"));
    _toon_backups();
    if (!settings.contains("beginsaldo")) fields["beginsaldo"]->setText("0.00");
    const QDate start = QDate::fromString(settings.value("startdatum"), "yyyy-MM-dd");
    if (start.isValid()) startdatum->setDate(start);
    kor->vul(settings);
    select_text(btw_periode, settings.value("btw_periode", "Kwartaal"));
    select_text(betaaltermijn, settings.value("betaaltermijn", "30 dagen"));
    select_text(bedrijfsvorm, settings.value("bedrijfsvorm", "Eenmanszaak / ZZP"));
    const int m = METHODES.indexOf(settings.value("pdf_import_methode", "fallback"));
    pdf_import_methode->setCurrentIndex(m < 0 ? 2 : m);
    _show_logo();
    _show_scale();
    filled_ = snapshot();
    loaded_ = settings;
}

QHash<QString, QString> InstellingenPage::snapshot() const {
    QHash<QString, QString> s;
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        s.insert(it.key(), it.value()->text());
    s.insert("startdatum", startdatum->date().toString("yyyy-MM-dd"));
    s.insert("btw_periode", btw_periode->currentText());
    s.insert("betaaltermijn", betaaltermijn->currentText());
    s.insert("bedrijfsvorm", bedrijfsvorm->currentText());
    s.insert("pdf_import_methode", METHODES.value(pdf_import_methode->currentIndex()));
    s.insert("kor_vanaf", kor->vanaf());
    s.insert("kor_tot", kor->tot());
    return s;
}

bool InstellingenPage::dirty() const {
    return snapshot() != filled_ || !(settings == loaded_);
}

void InstellingenPage::reload() {
    settings = load_settings();
    _fill();
}

void InstellingenPage::refresh() {
    if (!dirty()) reload();
}

Settings InstellingenPage::with_fields(Settings base) const {
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        base.set(it.key(), it.value()->text());
    return base;
}

void InstellingenPage::_save() {
    const QString saldo = fields["beginsaldo"]->text();
    if (!parse_beginsaldo(saldo)) {
        prompts::warning(
            this, "Fout",
            QStringLiteral("Beginsaldo bank (€): \"%1\" is geen bedrag. Gebruik bijvoorbeeld 1250.00 "
                           "of 1.250,00.")
                .arg(saldo));
        return;
    }
    Settings next = with_fields(settings);
    const QHash<QString, QString> chosen = snapshot();
    for (const char* key : {"startdatum", "btw_periode", "betaaltermijn", "bedrijfsvorm",
                            "pdf_import_methode", "kor_vanaf", "kor_tot"})
        next.set(key, chosen.value(key));
    if (!backup_map_edit->text().trimmed().isEmpty() || next.contains("backup_map"))
        next.set("backup_map", backup_map_edit->text().trimmed());
    try {
        save_settings(next);
    } catch (const std::exception& e) {
        toon_fout(this, {}, e);
        return;
    }
    settings = next;
    filled_ = chosen;
    loaded_ = settings;
    _toon_backups();
    if (QWidget* w = window()) w->setWindowTitle(settings.value("app_naam", "Velmora") + " Pro");
    emit settingsChanged();
    prompts::information(this, "Opgeslagen", "Instellingen opgeslagen.");
    _ververs_preview();
    emit figuresChanged();
}

void InstellingenPage::_ververs_preview() {
    std::optional<int> id;
    try {
        id = laatste_verkoopfactuur_id();
    } catch (const DbError& e) {
        preview->setText(QStringLiteral("Fout: ") + db_foutmelding(e));
        return;
    }
    if (!id) {
        preview->setPixmap({});
        preview->setText("Maak eerst een verkoopfactuur aan.");
        return;
    }
    std::optional<FactuurDocument> doc;
    try {
        doc = load_factuur_document(*id);
    } catch (const DbError& e) {
        preview->setText(QStringLiteral("Fout: ") + db_foutmelding(e));
        return;
    }
    if (!doc) return;
    const QString path = platform::unique_temp_path("preview_", ".pdf");
    // The working copy with the fields as typed; nothing is written to the settings file.
    const auto [ok, message] = draw_factuur_pdf(*doc, with_fields(settings), load_layout(), path);
    if (!ok) {
        preview->setPixmap({});
        preview->setText(QStringLiteral("Fout: ") + message);
        return;
    }
    if (!preview_pdf.isEmpty()) QFile::remove(preview_pdf);
    preview_pdf = path;
    const QImage page = render_eerste_pagina(path, 1.4f);
    if (page.isNull()) {
        preview->setText(QStringLiteral("Fout: de preview kon niet worden getekend."));
        return;
    }
    const int width = std::max(100, preview_scroll->viewport()->width() - 20);
    preview->setText({});
    preview->setPixmap(QPixmap::fromImage(page.scaledToWidth(width, Qt::SmoothTransformation)));
}

void InstellingenPage::_test_smtp() {
    const Settings s = with_fields(load_settings());
    if (s.value("smtp_host").trimmed().isEmpty() || s.value("smtp_user").trimmed().isEmpty()) {
        prompts::warning(this, "SMTP", "Vul server en gebruiker in.");
        return;
    }
    std::pair<bool, QString> uitkomst;
    bezig_wachten(this, [&] { uitkomst = test_smtp_verbinding(s); });
    const auto& [ok, error] = uitkomst;
    if (ok)
        prompts::information(this, "SMTP", "✓ Verbinding geslaagd!");
    else
        prompts::critical(this, "SMTP fout", error);
}

void InstellingenPage::_logo_uploaden() {
    const std::optional<QString> pad = kies_en_kopieer_logo(this);
    if (!pad) return;
    settings.set("logo_pad", *pad);
    _show_logo();
}

void InstellingenPage::_logo_wissen() {
    settings.set("logo_pad", "");
    _show_logo();
}

void InstellingenPage::_show_logo() {
    const QString path = settings.value("logo_pad");
    QPixmap pix;
    if (!path.isEmpty() && QFileInfo(path).isFile()) pix.load(path);
    if (pix.isNull()) {
        logo_preview->setPixmap({});
        logo_label->setText("Geen logo geladen");
        return;
    }
    logo_preview->setPixmap(pix.scaled(76, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo_label->setText(QFileInfo(path).fileName());
}

void InstellingenPage::_show_scale() {
    const double current = parse_ui_scale(settings.value("ui_scale", "1.0"));
    for (auto it = scale_btns.begin(); it != scale_btns.end(); ++it)
        it.value()->setStyleSheet(std::abs(it.key() - current) < 0.01
                                      ? "background: " LOOK_INK "; color: " LOOK_WHITE "; font-weight: bold;"
                                      : "background: " LOOK_PAGE "; color: " LOOK_TEXT
                                        "; border: 1px solid " LOOK_BORDER ";");
}

void InstellingenPage::_set_scale(double factor) {
    settings.set("ui_scale", QString::number(factor));
    _show_scale();
    _apply_ui_scale(qApp, factor);
    if (QWidget* w = window()) w->setStyleSheet(STYLE);
    prompts::information(
        this, "Schaal toegepast",
        QStringLiteral("UI-schaal ingesteld op %1%.\nSla instellingen op om dit bij herstart te "
                       "bewaren.\nHerstart de applicatie voor volledig effect.")
            .arg(std::lround(factor * 100)));
}

void InstellingenPage::_open_designer() {
    FactuurDesignerDialog d(this, nieuwste_factuur_document);
    prompts::exec(d);
}

void InstellingenPage::_boekjaar_afsluiten() {
    BoekjaarDialog d(this);
    prompts::exec(d);
    emit figuresChanged(); // closing (or reopening) a year changes what may be booked and shown
}

void InstellingenPage::_backup_maken() {
    const QString name =
        QStringLiteral("velmora_backup_%1.zip").arg(QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss"));
    const QString path = prompts::save_file(this, "Backup opslaan", name, "ZIP (*.zip)");
    if (path.isEmpty()) return;
    const auto [ok, error] = maak_backup(path, settings.value("logo_pad"));
    if (!ok) {
        prompts::critical(this, "Fout", QStringLiteral("Backup mislukt:\n") + error);
        return;
    }
    backup_status->setText(QStringLiteral("✓ Backup opgeslagen: ") + QFileInfo(path).fileName());
    backup_status->setStyleSheet("color: " LOOK_GREEN_400 ";");
    lettergrootte(backup_status, 11);
}

void InstellingenPage::_backup_terugzetten() {
    const QString path = prompts::open_file(this, "Backup kiezen", {}, "ZIP (*.zip)");
    if (path.isEmpty()) return;
    _zet_terug(path, "Huidige database en instellingen worden overschreven.\nDoorgaan?");
}

void InstellingenPage::_zet_terug(const QString& pad, const QString& vraag) {
    if (!prompts::question(this, "Bevestigen", vraag)) return;
    const auto [ok, error] = zet_backup_terug(pad);
    if (!ok) {
        prompts::critical(this, "Fout", QStringLiteral("Terugzetten mislukt:\n") + error);
        return;
    }
    reload();
    emit settingsChanged();
    emit figuresChanged();
    backup_status->setText("✓ Backup teruggezet. Herstart de applicatie voor volledige werking.");
    backup_status->setStyleSheet("color: " LOOK_AMBER_400 ";");
    lettergrootte(backup_status, 11);
}

void InstellingenPage::_alles_wissen() {
    if (!prompts::question(this, "⚠ Waarschuwing — Alle data wissen",
                           "Weet u zeker dat u ALLE data wilt wissen?\n\nDit verwijdert permanent:\n\n"
                           "• Alle facturen (verkoop & inkoop)\n• Alle klanten en producten\n"
                           "• Alle kosten, kilometers en offertes\n• Alle bankimport regels\n"
                           "• Alle instellingen en het logo\n\nDit kan NIET ongedaan worden gemaakt."))
        return;
    const std::optional<QString> word =
        prompts::text(this, "Definitieve bevestiging", "Typ  WISSEN  (hoofdletters) om te bevestigen:");
    if (!word || word->trimmed() != QLatin1String("WISSEN")) {
        prompts::information(this, "Geannuleerd", "Reset geannuleerd.");
        return;
    }
    try {
        wis_administratie_tabellen();
    } catch (const DbError& e) {
        prompts::critical(this, "Fout", QStringLiteral("Reset mislukt:\n") + db_foutmelding(e));
        return;
    }
    const QStringList failed = wis_instellingen_en_logos();
    QString text =
        "Alle data is gewist.\nU kunt nu een nieuwe administratie starten.\n\nVergeet niet uw beginsaldo "
        "in te stellen bij Administratie instellingen.";
    if (!failed.isEmpty())
        text += QStringLiteral("\n\nNiet verwijderd (verwijder deze zelf):\n") + failed.join('\n');
    prompts::information(this, "Reset voltooid", text);
    reload();
    emit settingsChanged();
    emit figuresChanged();
}

void InstellingenPage::_kies_backup_map() {
    const QString map = prompts::directory(this, "Backupmap kiezen", backup_map(settings));
    if (!map.isEmpty()) backup_map_edit->setText(QDir::toNativeSeparators(map));
}

void InstellingenPage::_toon_backups() {
    const QList<AutomatischeBackup> lijst = automatische_backups(backup_map(settings));
    backup_lijst->setRowCount(int(lijst.size()));
    for (int i = 0; i < lijst.size(); ++i) {
        const AutomatischeBackup& b = lijst[i];
        const auto cel = [&](int kolom, const QString& tekst) {
            backup_lijst->setItem(i, kolom, new QTableWidgetItem(tekst));
        };
        cel(0, b.moment.toString("dd-MM-yyyy HH:mm"));
        cel(1, QStringLiteral("%1 MB").arg(fmt_decimaal(double(b.grootte) / (1 << 20), 1)));
        cel(2, b.controle.isEmpty()                ? QStringLiteral("niet gecontroleerd")
               : b.controle == QLatin1String("ok") ? QStringLiteral("✓ in orde")
                                                   : QStringLiteral("✗ ") + b.controle);
        auto* herstel = new QPushButton("Herstel");
        connect(herstel, &QPushButton::clicked, this, [this, pad = b.pad] { _herstel_backup(pad); });
        backup_lijst->setCellWidget(i, 3, herstel);
    }
}

void InstellingenPage::_herstel_backup(const QString& pad) {
    _zet_terug(pad, QStringLiteral("De backup %1 wordt teruggezet. Huidige database en instellingen "
                                   "worden overschreven.\nDoorgaan?")
                        .arg(QFileInfo(pad).fileName()));
}
