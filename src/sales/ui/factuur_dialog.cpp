#include "sales/ui/factuur_dialog.h"

#include "core/btw_regeling.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/document_totalen.h"
#include "core/look.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/bezig_wachten.h"
#include "core/ui/correctie_vraag.h"
#include "core/ui/date_field.h"
#include "core/ui/dialog_parts.h"
#include "core/ui/fout_melding.h"
#include "core/ui/prompts.h"
#include "core/ui/regels_table.h"
#include "core/ui/rekening_combo.h"
#include "core/ui/style.h"
#include "core/wijzigingslog.h"
#include "purchases/leveranciers_store.h"
#include "purchases/pdf_import.h"
#include "purchases/ubl_import.h"
#include "purchases/ui/leverancier_dialog.h"
#include "purchases/ui/ocr_markering.h"
#include "purchases/ui/ocr_voortgang_dialog.h"
#include "purchases/ui/pdf_import_dialog.h"
#include "sales/klanten_store.h"
#include "sales/ui/definitief_knoppen.h"
#include "sales/ui/factuur_pdf_actions.h"
#include "sales/ui/factuur_ubl_opslaan.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

const QDate GEEN_BETAALDATUM(2000, 1, 1); // the minimum, shown as "–"
const QStringList STATUSSEN{"openstaand", "betaald", "vervallen"};

QLabel* veld_label(const QString& text) {
    auto* l = new QLabel(text);
    l->setStyleSheet(QStringLiteral("color:" LOOK_TEXT_SOFT ";"));
    lettergrootte(l, 12);
    return l;
}

DateField* datum_veld(const QDate& date) {
    auto* d = new DateField(date);
    d->setMinimumDate(GEEN_BETAALDATUM);
    d->setDate(date);
    return d;
}

QPushButton* knop(const QString& text, const QString& style, int height, int px) {
    auto* b = new QPushButton(text);
    b->setFixedHeight(height);
    b->setStyleSheet(style);
    lettergrootte(b, px);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QString bijlage_knop_stijl(const char* bg, const char* fg, const char* border, bool bold) {
    return QStringLiteral("QPushButton { background:%1; color:%2; border:1px solid %3; border-radius:4px; "
                          "padding:0 8px; %4 }")
        .arg(QLatin1String(bg), QLatin1String(fg), QLatin1String(border),
             bold ? QStringLiteral("font-weight:600;") : QString());
}

QString totaal_tekst(const char* label, double bedrag) {
    return QString::fromUtf8(label).leftJustified(23, QLatin1Char(' ')) + fmt_eur(bedrag);
}

} // namespace

FactuurDialog::FactuurDialog(QWidget* parent, const QString& type, std::optional<int> id)
    : QDialog(parent), ftype(is_inkoop_type(type) ? QStringLiteral("inkoop") : type), factuur_id(id) {
    setWindowTitle(id ? QStringLiteral("Factuur bewerken") : QStringLiteral("Nieuwe factuur"));
    setMinimumSize(720, 600);
    _build();
    if (soort_combo && type == INKOOP_CREDITNOTA) soort_combo->setCurrentIndex(1);
    // Never smaller than the content: a fixed minimum alone would let the rows overlap.
    setMinimumSize(minimumSize().expandedTo(layout()->minimumSize()));
    if (id) _load();
}

void FactuurDialog::_build() {
    const bool inkoop = ftype == QLatin1String("inkoop");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 20, 24, 20);
    lay->setSpacing(16);

    auto* titel = new QLabel(inkoop ? QStringLiteral("Inkoopboeking") : QStringLiteral("Verkoopfactuur"));
    stijlrol(titel, "kop");
    lettergrootte(titel, 20);
    lay->addWidget(titel);

    auto* grid = new QGridLayout;
    grid->setSpacing(12);
    if (inkoop) {
        grid->addWidget(veld_label(QStringLiteral("Leverancier")), 0, 0);
        auto* rij = new QHBoxLayout;
        leverancier_combo = new QComboBox;
        btn_nieuwe_leverancier =
            knop(QStringLiteral("+ Nieuw"),
                 QStringLiteral("QPushButton { background:" LOOK_BLUE_TINT "; color:" LOOK_BLUE_600
                                "; border:1px solid " LOOK_BLUE_TINT_BORDER "; "
                                "border-radius:5px; font-weight:bold; }"),
                 30, 11);
        btn_nieuwe_leverancier->setFixedWidth(70);
        connect(btn_nieuwe_leverancier, &QPushButton::clicked, this, &FactuurDialog::_nieuwe_leverancier);
        rij->addWidget(leverancier_combo, 1);
        rij->addWidget(btn_nieuwe_leverancier);
        grid->addLayout(rij, 1, 0);
        _vul_leveranciers();
    } else {
        grid->addWidget(veld_label(QStringLiteral("Klant")), 0, 0);
        klant_combo = new QComboBox;
        for (const Keuze& k : klant_keuzes()) {
            klant_combo->addItem(k.naam);
            klant_ids_ << k.id;
        }
        if (klant_combo->count() > 0) klant_combo->setCurrentIndex(0);
        grid->addWidget(klant_combo, 1, 0);
    }
    grid->addWidget(veld_label(QStringLiteral("Grootboekrekening")), 2, 0);
    grootboek_combo = ::rekening_combo(inkoop ? QStringLiteral("inkoop") : QStringLiteral("verkoop"));
    grid->addWidget(grootboek_combo, 3, 0);

    grid->addWidget(veld_label(QStringLiteral("Datum")), 0, 1);
    datum_edit = datum_veld(today());
    grid->addWidget(datum_edit, 1, 1);

    grid->addWidget(veld_label(QStringLiteral("Status")), 0, 2);
    status_combo = new QComboBox;
    status_combo->addItems(STATUSSEN);
    status_combo->setCurrentIndex(0);
    grid->addWidget(status_combo, 1, 2);

    grid->addWidget(veld_label(QStringLiteral("Betaaldatum")), 0, 3);
    betaaldatum_edit = datum_veld(GEEN_BETAALDATUM);
    betaaldatum_edit->setSpecialValueText(QStringLiteral("–"));
    grid->addWidget(betaaldatum_edit, 1, 3);
    connect(status_combo, &QComboBox::currentTextChanged, this, &FactuurDialog::_status_gewijzigd);

    // The VAT treatment and the delivery date (or period); an empty delivery date is the invoice date.
    grid->addWidget(veld_label(QStringLiteral("Btw-regeling")), 2, 1);
    regeling_combo = new QComboBox;
    for (const btw::Keuze& k : inkoop ? btw::inkoop_regelingen() : btw::verkoop_regelingen())
        regeling_combo->addItem(k.label, k.code);
    grid->addWidget(regeling_combo, 3, 1);
    grid->addWidget(veld_label(QStringLiteral("Leverdatum")), 2, 2);
    leverdatum_edit = datum_veld(GEEN_BETAALDATUM);
    leverdatum_edit->setSpecialValueText(QStringLiteral("–"));
    grid->addWidget(leverdatum_edit, 3, 2);
    grid->addWidget(veld_label(QStringLiteral("Levering t/m")), 2, 3);
    leverdatum_tot_edit = datum_veld(GEEN_BETAALDATUM);
    leverdatum_tot_edit->setSpecialValueText(QStringLiteral("–"));
    grid->addWidget(leverdatum_tot_edit, 3, 3);
    if (inkoop) {
        grid->addWidget(veld_label(QStringLiteral("Soort")), 4, 0);
        soort_combo = new QComboBox;
        soort_combo->addItem(QStringLiteral("Inkoopfactuur"), QStringLiteral("inkoop"));
        soort_combo->addItem(QStringLiteral("Creditnota inkoop"), INKOOP_CREDITNOTA);
        grid->addWidget(soort_combo, 5, 0);
        connect(leverancier_combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!factuur_id) _stel_regeling_voor();
        });
    } else {
        connect(klant_combo, &QComboBox::currentIndexChanged, this, [this] {
            if (!factuur_id) _stel_regeling_voor();
        });
        connect(datum_edit, &QDateEdit::dateChanged, this, [this] {
            if (!factuur_id && !regeling_gekozen_) _stel_regeling_voor();
        });
    }
    lay->addLayout(grid);

    if (inkoop) {
        auto* rij = new QHBoxLayout;
        rij->setSpacing(8);
        auto* l = new QLabel(QStringLiteral("PDF bijlage:"));
        l->setMinimumWidth(100);
        rij->addWidget(l);
        lbl_bijlage = new QLabel;
        lbl_bijlage->setTextFormat(Qt::PlainText);
        rij->addWidget(lbl_bijlage, 1);
        btn_uploaden =
            knop(QStringLiteral("📎 Uploaden"),
                 bijlage_knop_stijl(LOOK_BLUE_TINT, LOOK_BLUE_600, LOOK_BLUE_TINT_BORDER, true), 26, 11);
        btn_openen = knop(QStringLiteral("Openen"),
                          bijlage_knop_stijl(LOOK_SLATE_100, LOOK_SLATE_700, LOOK_SLATE_300, false), 26, 11);
        btn_importeer = knop(QStringLiteral("Importeer uit PDF"),
                             bijlage_knop_stijl(LOOK_GREEN_50, LOOK_GREEN_600, LOOK_GREEN_200, true), 26, 11);
        connect(btn_uploaden, &QPushButton::clicked, this, &FactuurDialog::_uploaden);
        connect(btn_openen, &QPushButton::clicked, this, &FactuurDialog::_openen);
        connect(btn_importeer, &QPushButton::clicked, this, &FactuurDialog::_importeer_pdf);
        btn_importeer_ubl =
            knop(QStringLiteral("Importeer e-factuur"),
                 bijlage_knop_stijl(LOOK_GREEN_50, LOOK_GREEN_600, LOOK_GREEN_200, true), 26, 11);
        connect(btn_importeer_ubl, &QPushButton::clicked, this, [this] { _importeer_efactuur(); });
        // Only a choice the user makes counts: loading and filling the list do not.
        connect(leverancier_combo, &QComboBox::activated, this, [this] { leverancier_gekozen_ = true; });
        rij->addWidget(btn_uploaden);
        rij->addWidget(btn_openen);
        rij->addWidget(btn_importeer);
        rij->addWidget(btn_importeer_ubl);
        lay->addLayout(rij);
        _toon_bijlage();
    }

    lay->addWidget(make_divider());

    auto* kop = new QHBoxLayout;
    kop->addWidget(new QLabel(QStringLiteral("Factuurregels")));
    kop->addStretch();
    btn_regel = new QPushButton(QStringLiteral("+ Regel toevoegen"));
    btn_regel->setObjectName(QStringLiteral("btn_primary"));
    btn_regel->setFixedHeight(30);
    connect(btn_regel, &QPushButton::clicked, this, [this] { _add_regel(); });
    kop->addWidget(btn_regel);
    lay->addLayout(kop);

    tabel = new RegelsTable(RegelsVorm::Factuur);
    tabel->setFixedHeight(240);
    connect(tabel, &RegelsTable::regelsChanged, this, &FactuurDialog::_update_totalen);
    // A line turned into a good may change the proposal (export, intra-community supply).
    if (!inkoop)
        connect(tabel, &RegelsTable::regelsChanged, this, [this] {
            if (!factuur_id && !regeling_gekozen_) _stel_regeling_voor();
        });
    connect(regeling_combo, &QComboBox::activated, this, [this] { regeling_gekozen_ = true; });
    connect(regeling_combo, &QComboBox::currentIndexChanged, this, [this] {
        tabel->regels_model()->set_regeling(regeling_combo->currentData().toString());
        _update_totalen();
    });
    lay->addWidget(tabel);

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    card->setStyleSheet(QStringLiteral("QFrame#card { border-radius:8px; }"));
    auto* tl = new QVBoxLayout(card);
    tl->setContentsMargins(16, 12, 16, 12);
    tl->setSpacing(6);
    lbl_subtotaal = new QLabel;
    lbl_btw = new QLabel;
    lbl_totaal = new QLabel;
    // The labels are padded with spaces; a fixed-pitch font lines the amounts up.
    const QString vast = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    lbl_subtotaal->setStyleSheet(QStringLiteral("color:" LOOK_TEXT_MUTED "; font-family:'%1';").arg(vast));
    lettergrootte(lbl_subtotaal, 13);
    lbl_btw->setStyleSheet(QStringLiteral("color:" LOOK_TEXT_MUTED "; font-family:'%1';").arg(vast));
    lettergrootte(lbl_btw, 13);
    lbl_totaal->setStyleSheet(
        QStringLiteral("color:" LOOK_GOLD_BRIGHT "; font-weight:bold; font-family:'%1';").arg(vast));
    lettergrootte(lbl_totaal, 16);
    tl->addWidget(lbl_subtotaal);
    tl->addWidget(lbl_btw);
    tl->addWidget(lbl_totaal);
    lay->addWidget(card);

    lay->addWidget(new QLabel(QStringLiteral("Notities (optioneel)")));
    notities = new QPlainTextEdit;
    notities->setFixedHeight(60);
    lay->addWidget(notities);

    auto* knoppen = new QHBoxLayout;
    btn_pdf = knop(QStringLiteral("📄  PDF opslaan"),
                   QStringLiteral("QPushButton { background:" LOOK_BLUE_400_A12 "; color:" LOOK_BLUE_400 "; "
                                  "border:1px solid " LOOK_BLUE_400_A25 "; border-radius:6px; "
                                  "padding:0 12px; }"),
                   36, 13);
    btn_print =
        knop(QStringLiteral("🖨  Afdrukken"),
             QStringLiteral("QPushButton { background:" LOOK_GREEN_400_A10 "; color:" LOOK_GREEN_400 "; "
                            "border:1px solid " LOOK_GREEN_400_A20 "; border-radius:6px; "
                            "padding:0 12px; }"),
             36, 13);
    if (!inkoop) {
        btn_ubl =
            knop(QStringLiteral("📤 UBL"),
                 QStringLiteral("QPushButton { background:" LOOK_VIOLET_400_A12 "; color:" LOOK_VIOLET_700
                                "; border:1px solid " LOOK_VIOLET_400_A25 "; border-radius:6px; "
                                "padding:0 12px; }"),
                 36, 13);
        btn_ubl->hide();
        connect(btn_ubl, &QPushButton::clicked, this, [this] {
            if (factuur_id) factuur_ubl_opslaan(this, *factuur_id);
        });
    }
    btn_pdf->hide();
    btn_print->hide();
    connect(btn_pdf, &QPushButton::clicked, this, &FactuurDialog::_pdf_opslaan);
    connect(btn_print, &QPushButton::clicked, this, &FactuurDialog::_afdrukken);
    btn_annuleren = new QPushButton(QStringLiteral("Annuleren"));
    connect(btn_annuleren, &QPushButton::clicked, this, &QDialog::reject);
    btn_opslaan = new QPushButton(QStringLiteral("Opslaan"));
    btn_opslaan->setObjectName(QStringLiteral("btn_primary"));
    btn_opslaan->setFixedHeight(36);
    btn_opslaan->setDefault(false);
    btn_opslaan->setAutoDefault(false);
    btn_annuleren->setAutoDefault(false);
    connect(btn_opslaan, &QPushButton::clicked, this, &FactuurDialog::_save);
    knoppen->addWidget(btn_pdf);
    knoppen->addWidget(btn_print);
    if (btn_ubl) knoppen->addWidget(btn_ubl);
    knoppen->addStretch();
    knoppen->addWidget(btn_annuleren);
    knoppen->addWidget(btn_opslaan);
    lay->addLayout(knoppen);

    if (!factuur_id) _stel_regeling_voor();
    _update_totalen();
}

void FactuurDialog::_zet_regeling(const QString& code) {
    const int at = regeling_combo->findData(code);
    if (at >= 0) regeling_combo->setCurrentIndex(at);
}

void FactuurDialog::_stel_regeling_voor() {
    if (!regeling_combo || !tabel) return;
    if (ftype == QLatin1String("inkoop")) {
        const QVariant lev = leverancier_ids_.value(leverancier_combo->currentIndex());
        QString land;
        if (!lev.isNull())
            for (const Leverancier& l : load_leveranciers())
                if (l.id == lev.toInt()) land = l.land.isEmpty() ? btw::land_uit_btwnummer(l.btwnr) : l.land;
        _zet_regeling(voorgestelde_inkoop_regeling(land));
        return;
    }
    const int at = klant_combo->currentIndex();
    const QVariant klant = at >= 0 ? QVariant(klant_ids_.value(at)) : QVariant();
    Db db = get_db();
    _zet_regeling(
        voorgestelde_regeling(db, klant, iso_datum(datum_edit->date()), tabel->regels(), load_settings()));
}

bool FactuurDialog::_eu_controle(std::optional<int> klant) {
    if (regeling_combo->currentData().toString() != btw::EU || !klant) return true;
    const std::optional<Klant> k = load_klant(*klant);
    if (!k || k->btwnr.trimmed().isEmpty()) {
        prompts::warning(this, QStringLiteral("Btw-nummer ontbreekt"),
                         QStringLiteral("Een levering aan een ondernemer in een ander EU-land vraagt het "
                                        "btw-nummer van de klant. Vul het in bij Klanten en sla de factuur "
                                        "daarna op."));
        return false;
    }
    const QDate gecontroleerd = parse_iso_datum(k->vies_datum);
    QString melding;
    if (!gecontroleerd.isValid())
        melding = QStringLiteral("Het btw-nummer van %1 is nog niet in VIES gecontroleerd.").arg(k->naam);
    else if (k->vies_resultaat != QLatin1String("geldig"))
        melding =
            QStringLiteral("VIES gaf bij de laatste controle van het btw-nummer van %1 (%2) geen geldig "
                           "nummer.")
                .arg(k->naam, toon_datum(k->vies_datum));
    else if (gecontroleerd < datum_edit->date())
        melding = QStringLiteral("Het btw-nummer van %1 is voor het laatst gecontroleerd op %2, vóór de "
                                 "factuurdatum.")
                      .arg(k->naam, toon_datum(k->vies_datum));
    if (!melding.isEmpty())
        return prompts::question(this, QStringLiteral("VIES-controle"),
                                 melding + QStringLiteral("\nControleer het bij Klanten. Toch opslaan?"));
    return true;
}

void FactuurDialog::_vul_leveranciers() {
    leverancier_combo->clear();
    leverancier_ids_.clear();
    for (const Keuze& k : leverancier_keuzes()) {
        leverancier_combo->addItem(k.naam);
        leverancier_ids_ << k.id;
    }
    if (leverancier_ids_.isEmpty()) {
        leverancier_combo->addItem(QStringLiteral("— Voeg eerst een leverancier toe —"));
        leverancier_ids_ << QVariant();
    }
    leverancier_combo->setCurrentIndex(0);
}

void FactuurDialog::_nieuwe_leverancier() {
    LeverancierDialog dlg(this);
    if (prompts::exec(dlg) == QDialog::Accepted) _vul_leveranciers();
}

void FactuurDialog::_status_gewijzigd(const QString& status) {
    if (status == QLatin1String("betaald") && betaaldatum_edit->date() == GEEN_BETAALDATUM)
        betaaldatum_edit->setDate(today());
}

void FactuurDialog::_add_regel(const QString& omschrijving, double aantal, double prijs, const QString& btw) {
    tabel->add_regel({omschrijving, aantal, prijs, btw});
}

QList<Regel> FactuurDialog::regels() const {
    return tabel->regels();
}

void FactuurDialog::_update_totalen() {
    if (!tabel || !lbl_totaal) return;
    const Totalen t = bereken_regels(tabel->regels(),
                                     regeling_combo ? regeling_combo->currentData().toString() : QString());
    lbl_subtotaal->setText(totaal_tekst("Subtotaal excl. BTW:", t.netto));
    lbl_btw->setText(totaal_tekst("BTW:", t.btw));
    lbl_totaal->setText(totaal_tekst("TOTAAL incl. BTW:", t.bruto));
}

void FactuurDialog::_toon_bijlage() {
    if (!lbl_bijlage) return;
    const QString pad = _bijlage_pad.toString();
    const bool nieuw = !pad.isEmpty() && pad != geladen_pad_;
    if (!nieuw && bijlage_naam_.isEmpty() && !pad.isEmpty()) {
        // Taken from a path that was gone when attachments moved into the administration.
        lbl_bijlage->setText(QStringLiteral("Niet gevonden: ") + QDir::toNativeSeparators(pad));
        lbl_bijlage->setStyleSheet(QStringLiteral("color:" LOOK_TEXT_MUTED ";"));
        lettergrootte(lbl_bijlage, 12);
    } else if (pad.isEmpty() && bijlage_naam_.isEmpty()) {
        lbl_bijlage->setText(QStringLiteral("Geen bijlage"));
        lbl_bijlage->setStyleSheet(QStringLiteral("color:" LOOK_TEXT_MUTED ";"));
        lettergrootte(lbl_bijlage, 12);
    } else {
        lbl_bijlage->setText(nieuw ? QFileInfo(pad).fileName() : bijlage_naam_);
        lbl_bijlage->setStyleSheet(QStringLiteral("color:" LOOK_BLUE_600 ";"));
        lettergrootte(lbl_bijlage, 12);
    }
}

QString FactuurDialog::_bijlage_leesbaar() const {
    const QString pad = _bijlage_pad.toString();
    if (!pad.isEmpty() && pad != geladen_pad_) return QFileInfo::exists(pad) ? pad : QString();
    if (factuur_id && !bijlage_naam_.isEmpty()) return factuur_bijlage(*factuur_id);
    return {};
}

void FactuurDialog::_load() {
    const auto f = load_factuur(*factuur_id);
    if (!f) return;
    const QDate d = parse_iso_datum(f->datum);
    if (d.isValid()) datum_edit->setDate(d);
    {
        // Loading a paid invoice without a payment date must not stamp today on it.
        const QSignalBlocker stil(status_combo);
        status_combo->setCurrentIndex(int(std::max<qsizetype>(0, STATUSSEN.indexOf(f->status))));
    }
    const QDate betaald = parse_iso_datum(f->betaaldatum.toString());
    if (betaald.isValid()) betaaldatum_edit->setDate(betaald);
    notities->setPlainText(f->notities);

    if (ftype == QLatin1String("inkoop")) {
        geladen_pad_ = f->bijlage_pad.toString();
        bijlage_naam_ = f->bijlage_naam;
        if (!geladen_pad_.isEmpty()) _bijlage_pad = geladen_pad_;
        _toon_bijlage();
        int at = -1;
        if (!f->leverancier_id.isNull()) {
            for (int i = 0; i < leverancier_ids_.size(); ++i)
                if (!leverancier_ids_[i].isNull() && leverancier_ids_[i].toInt() == f->leverancier_id.toInt())
                    at = i;
        } else {
            at = leverancier_combo->findText(f->leverancier.toString(), Qt::MatchExactly);
        }
        if (at >= 0) leverancier_combo->setCurrentIndex(at);
    } else {
        const qsizetype at = f->klant_id.isNull() ? -1 : klant_ids_.indexOf(f->klant_id.toInt());
        if (at >= 0) klant_combo->setCurrentIndex(int(at));
    }

    tabel->set_regels(f->regels);
    _zet_regeling(f->btw_regeling);
    if (soort_combo) soort_combo->setCurrentIndex(f->type == INKOOP_CREDITNOTA ? 1 : 0);
    if (const QDate l = parse_iso_datum(f->leverdatum); l.isValid()) leverdatum_edit->setDate(l);
    if (const QDate l = parse_iso_datum(f->leverdatum_tot); l.isValid()) leverdatum_tot_edit->setDate(l);
    if (!f->grootboek_id.isNull()) set_rekening_combo(grootboek_combo, f->grootboek_id);
    btn_pdf->show();
    btn_print->show();
    if (btn_ubl) btn_ubl->show();
    toon_definitief_in_editor(*this); // final: read-only but for status and payment date
}

void FactuurDialog::_save() {
    // Any failure, from the first read to the commit, keeps the dialog open with its input.
    try {
        if (_opslaan()) accept();
    } catch (const std::exception& e) {
        toon_fout(this, QStringLiteral("De factuur is niet opgeslagen."), e);
    }
}

bool FactuurDialog::_opslaan() {
    const bool inkoop = ftype == QLatin1String("inkoop");
    FactuurRecord f;
    f.id = factuur_id;
    f.type = soort_combo ? soort_combo->currentData().toString() : ftype;
    f.regels = regels();
    f.btw_regeling = regeling_combo->currentData().toString();
    if (leverdatum_edit->date() != GEEN_BETAALDATUM) f.leverdatum = iso_datum(leverdatum_edit->date());
    if (leverdatum_tot_edit->date() != GEEN_BETAALDATUM) {
        f.leverdatum_tot = iso_datum(leverdatum_tot_edit->date());
        const QDate van = f.leverdatum.isEmpty() ? datum_edit->date() : leverdatum_edit->date();
        if (leverdatum_tot_edit->date() < van) {
            prompts::warning(
                this, QStringLiteral("Fout"),
                QStringLiteral("De leverperiode eindigt vóór zij begint. Pas de leverdatum aan."));
            return false;
        }
    }
    f.datum = iso_datum(datum_edit->date());
    f.status = status_combo->currentText();
    f.notities = notities->toPlainText();
    if (f.status == QLatin1String("betaald") && betaaldatum_edit->date() != GEEN_BETAALDATUM)
        f.betaaldatum = iso_datum(betaaldatum_edit->date());

    if (!inkoop) {
        const int at = klant_combo->currentIndex();
        const std::optional<int> klant = at >= 0 ? std::optional(klant_ids_.value(at)) : std::nullopt;
        const QStringList waarschuwingen = wettelijke_waarschuwingen(load_settings(), klant);
        if (!waarschuwingen.isEmpty()) {
            QString text = QStringLiteral("Let op — wettelijke factuurvereisten:\n\n");
            for (const QString& w : waarschuwingen)
                text += QStringLiteral("• ") + w + QLatin1Char('\n');
            text += QStringLiteral("\nToch opslaan?");
            if (!prompts::question(this, QStringLiteral("Wettelijke check"), text)) return false;
        }
        if (!klant) {
            prompts::warning(this, QStringLiteral("Fout"), QStringLiteral("Selecteer een klant."));
            return false;
        }
        if (!_eu_controle(klant)) return false;
        f.klant_id = *klant;
    } else {
        const QVariant lev = leverancier_ids_.value(leverancier_combo->currentIndex());
        if (lev.isNull()) {
            prompts::warning(
                this, QStringLiteral("Fout"),
                QStringLiteral("Selecteer een leverancier.\nVoeg eerst een leverancier toe via de "
                               "knop '+ Nieuw'."));
            return false;
        }
        f.leverancier_id = lev;
        f.leverancier = leverancier_combo->currentText();
        f.bijlage_pad = _bijlage_pad;
        f.ubl_pad = _ubl_pad;
    }
    f.grootboek_id = grootboek_combo->currentData();

    // A document in a filed VAT period changes only as a confirmed correction.
    if (!correctie_bevestigen_document(this, factuur_id, f.datum)) return false;
    const wijzigingslog::CorrectieBevestigd correctie;
    save_factuur(f);
    return true;
}

void FactuurDialog::_uploaden() {
    const QString pad = prompts::open_file(
        this, QStringLiteral("PDF bijlage kiezen"), {},
        QStringLiteral("PDF (*.pdf);;Afbeeldingen (*.jpg *.jpeg *.png *.tif *.tiff *.heic);;"
                       "Alle bestanden (*)"));
    if (pad.isEmpty()) return;
    _bijlage_pad = pad;
    _toon_bijlage();
}

void FactuurDialog::_openen() {
    const QString pad = _bijlage_leesbaar();
    if (pad.isEmpty()) {
        prompts::information(this, QStringLiteral("Bijlage"), QStringLiteral("Geen bijlage gekoppeld."));
        return;
    }
    platform::open_file(pad);
}

void FactuurDialog::_pdf_opslaan() {
    if (factuur_id) factuur_pdf_opslaan(this, *factuur_id, QStringLiteral("Opgeslagen:"));
}

void FactuurDialog::_afdrukken() {
    if (factuur_id) factuur_afdrukken(this, *factuur_id, QStringLiteral("Open dit bestand:"));
}

void FactuurDialog::_importeer_pdf() {
    PdfImportInvoer in;
    in.bijlage_pad = _bijlage_leesbaar();
    in.datum = datum_edit->date();
    in.datum_min = datum_edit->minimumDate();
    in.datum_max = datum_edit->maximumDate();
    in.nieuw = !factuur_id;
    // The placeholder entry of an empty list names no supplier.
    for (int i = 0; i < leverancier_ids_.size(); ++i)
        in.leveranciers << (leverancier_ids_[i].isNull() ? QString() : leverancier_combo->itemText(i));
    in.leverancier_gekozen = leverancier_gekozen_;
    in.wacht = [this](const std::function<void()>& werk) { bezig_wachten(this, werk); };
    in.ocr = [this](const std::function<OcrUitkomst(OcrVoortgang&)>& lees) {
        return ocr_met_voortgang(this, lees);
    };
    const PdfImportResultaat r = importeer_pdf(load_settings(), in);
    for (const PdfMelding& m : r.meldingen) {
        if (m.waarschuwing)
            prompts::warning(this, m.titel, m.tekst);
        else
            prompts::information(this, m.titel, m.tekst);
    }
    if (!r.toepassen) return;
    if (r.datum) datum_edit->setDate(*r.datum);
    tabel->set_regels(r.regels);
    _update_totalen();
    if (r.leverancier) leverancier_combo->setCurrentIndex(*r.leverancier);
    for (QWidget* veld : {static_cast<QWidget*>(datum_edit), static_cast<QWidget*>(tabel),
                          static_cast<QWidget*>(leverancier_combo)})
        wis_ocr_markering(veld);
    if (r.via_ocr) {
        // What a text recognition put in stands out until the user changes it.
        if (r.datum) markeer_ocr_tot(datum_edit, &QDateEdit::dateChanged);
        markeer_ocr_tot(tabel, &RegelsTable::regelsChanged);
        if (r.leverancier) markeer_ocr_tot(leverancier_combo, &QComboBox::activated);
    }
    PdfImportDialog samenvatting(this, r.samenvatting);
    prompts::exec(samenvatting);
}

void FactuurDialog::_importeer_efactuur(const QString& gekozen) {
    const QString pad = gekozen.isEmpty()
                            ? prompts::open_file(this, QStringLiteral("E-factuur kiezen"), {},
                                                 QStringLiteral("E-factuur (*.xml);;Alle bestanden (*)"))
                            : gekozen;
    if (pad.isEmpty()) return;
    const UblLeesResultaat r = lees_ubl_bestand(pad);
    if (!r.factuur) {
        prompts::warning(this, QStringLiteral("E-factuur"), r.fout);
        return;
    }
    const UblInkoopfactuur& u = *r.factuur;
    // What the editor books must be the file's own amounts; what it cannot book stops here.
    const UblBoeking boeking = ubl_boeking(u);
    if (!boeking.fout.isEmpty()) {
        prompts::warning(this, QStringLiteral("E-factuur"), boeking.fout);
        return;
    }
    // The attachment first: a PDF that cannot be kept stops the import before anything changes.
    QString bijlage;
    if (!u.pdf.isEmpty()) {
        bijlage = bewaar_ubl_pdf(u);
        if (bijlage.isEmpty()) {
            prompts::warning(
                this, QStringLiteral("E-factuur"),
                QStringLiteral("De PDF uit de e-factuur kon niet worden bewaard in de map bijlagen."));
            return;
        }
    }
    std::optional<int> leverancier_id;
    const QList<Leverancier> bekend = load_leveranciers();
    if (const auto at = zoek_leverancier(bekend, u.leverancier)) {
        leverancier_id = bekend[*at].id;
    } else if (u.leverancier.naam.trimmed().isEmpty()) {
        // A supplier without a name is never made; the user picks one.
        prompts::information(this, QStringLiteral("Leverancier onbekend"),
                             QStringLiteral("De e-factuur noemt geen naam van de leverancier. Kies de "
                                            "leverancier zelf."));
    } else if (prompts::question(this, QStringLiteral("Leverancier onbekend"),
                                 QStringLiteral("Leverancier \"%1\" staat nog niet bij uw leveranciers.\n"
                                                "Aanmaken met de gegevens uit de e-factuur?")
                                     .arg(u.leverancier.naam))) {
        LeverancierDialog dlg(this);
        const Leverancier& l = u.leverancier;
        dlg.inp_naam->setText(l.naam);
        dlg.inp_email->setText(l.email);
        dlg.inp_telefoon->setText(l.telefoon);
        dlg.inp_kvk->setText(l.kvk);
        dlg.inp_btwnr->setText(l.btwnr);
        dlg.inp_adres->setText(l.adres);
        dlg.inp_postcode->setText(l.postcode);
        dlg.inp_stad->setText(l.stad);
        dlg.inp_iban->setText(l.iban);
        if (prompts::exec(dlg) == QDialog::Accepted) {
            _vul_leveranciers();
            leverancier_id = dlg.saved_id();
        }
    }
    if (leverancier_id)
        for (int i = 0; i < leverancier_ids_.size(); ++i)
            if (!leverancier_ids_[i].isNull() && leverancier_ids_[i].toInt() == *leverancier_id) {
                leverancier_combo->setCurrentIndex(i);
                leverancier_gekozen_ = true;
            }
    const QDate d = parse_iso_datum(u.datum);
    if (d.isValid()) datum_edit->setDate(d);
    tabel->set_regels(boeking.regels);
    // A supplier's credit note books as one; the file's tax categories give the treatment.
    soort_combo->setCurrentIndex(u.creditnota ? 1 : 0);
    _zet_regeling(u.regeling);
    regeling_gekozen_ = true;
    _update_totalen();
    QStringList erbij;
    if (!u.nummer.isEmpty()) erbij << QStringLiteral("Factuurnummer leverancier: ") + u.nummer;
    if (!boeking.notities.isEmpty()) erbij << boeking.notities.join(QLatin1Char('\n'));
    for (const QString& regel : erbij) // once, also when the same file is read again
        if (!notities->toPlainText().contains(regel))
            notities->setPlainText(notities->toPlainText().isEmpty()
                                       ? regel
                                       : notities->toPlainText() + QLatin1Char('\n') + regel);
    _ubl_pad = pad;
    if (!bijlage.isEmpty()) {
        _bijlage_pad = bijlage;
        _toon_bijlage();
    }
    if (!u.afwijkingen.isEmpty())
        prompts::warning(this, QStringLiteral("Totalen wijken af"),
                         QStringLiteral("De totalen in de e-factuur kloppen niet met de regels:\n• ") +
                             u.afwijkingen.join(QStringLiteral("\n• ")));
}
