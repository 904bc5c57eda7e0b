#include "books/ui/accountant_export_page.h"
#include "core/ui/style.h"

#include "books/ui/xaf_export_actie.h"
#include "core/db_foutmelding.h"
#include "core/look.h"
#include "core/ui/prompts.h"
#include "core/ui/statement_widgets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace {
const QString EXCEL_FILTER = QStringLiteral("Excel (*.xlsx)");
} // namespace

AccountantExportPage::AccountantExportPage(QWidget* parent) : Page(parent) {
    _build();
}

void AccountantExportPage::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);

    FlowLayout* bar = nullptr;
    outer->addWidget(keuze_balk(10, bar));
    bar->addWidget(new QLabel(QStringLiteral("Jaar:")));
    jaar_combo = jaar_keuze();
    bar->addWidget(jaar_combo);
    bar->addStretch();

    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("card"));
    auto* v = new QVBoxLayout(card);
    v->setContentsMargins(24, 20, 24, 20);
    v->setSpacing(12);
    v->addWidget(lettergrootte(stijlrol(tekst_label(QStringLiteral("📦 Pakket voor accountant")), "kop"), 16));
    v->addWidget(lettergrootte(
        stijlrol(tekst_label(QStringLiteral(
                     "Genereert één Excel-bestand met alle tabbladen die een accountant nodig heeft:")),
                 "zacht"),
        12));
    for (const char* punt :
         {"Journaalposten — alle transacties chronologisch", "Verkoop — alle verkoopfacturen",
          "Inkoop — alle inkoopboekingen", "Kosten — alle kostenregels per categorie",
          "BTW-aangifte — Q1 t/m Q4 samengevat", "Balans — activa en passiva per jaareinde",
          "W&V — winst en verlies overzicht"})
        v->addWidget(lettergrootte(tekst_label(QStringLiteral("  • ") + QString::fromUtf8(punt),
                                               QStringLiteral("color: " LOOK_TEXT ";")),
                                   12));
    chk_bijlagen = new QCheckBox(QStringLiteral("Bijlagen van het jaar meenemen (een ZIP naast het pakket)"));
    chk_bijlagen->setChecked(true);
    v->addWidget(chk_bijlagen);
    v->addSpacing(8);
    btn_pakket = new QPushButton(QStringLiteral("📥 Genereer volledig accountantspakket"));
    btn_pakket->setObjectName(QStringLiteral("btn_primary"));
    btn_pakket->setFixedHeight(42);
    lettergrootte(btn_pakket, 14);
    v->addWidget(btn_pakket);
    v->addSpacing(16);
    v->addWidget(lettergrootte(tekst_label(QStringLiteral("Of exporteer afzonderlijk:"),
                                           QStringLiteral("color: " LOOK_TEXT_SOFT "; font-weight: bold;")),
                               12));
    auto* rij = new QHBoxLayout;
    rij->setSpacing(8);
    for (const char* naam : {"Journaalposten", "Verkoop", "Kosten", "BTW"}) {
        auto* b = new QPushButton(QStringLiteral("📄 ") + QString::fromLatin1(naam));
        b->setFixedHeight(32);
        rij->addWidget(b);
        losse_knoppen << b;
    }
    btn_xaf = new QPushButton(QStringLiteral("XAF-auditfile"));
    btn_xaf->setFixedHeight(32);
    rij->addWidget(btn_xaf);
    rij->addStretch();
    v->addLayout(rij);
    outer->addWidget(card);
    outer->addStretch();

    connect(btn_pakket, &QPushButton::clicked, this, &AccountantExportPage::_export_all);
    connect(losse_knoppen[0], &QPushButton::clicked, this, &AccountantExportPage::_export_journaal);
    connect(losse_knoppen[1], &QPushButton::clicked, this, &AccountantExportPage::_export_verkoop);
    connect(losse_knoppen[2], &QPushButton::clicked, this, &AccountantExportPage::_export_kosten);
    connect(losse_knoppen[3], &QPushButton::clicked, this, &AccountantExportPage::_export_btw_jaar);
    connect(btn_xaf, &QPushButton::clicked, this,
            [this] { exporteer_xaf_auditfile(this, jaar_combo->currentData().toInt()); });
}

void AccountantExportPage::_export_all() {
    const int jaar = jaar_combo->currentData().toInt();
    const QString pad =
        prompts::save_file(this, QStringLiteral("Accountantspakket opslaan"),
                           QStringLiteral("Accountantspakket_%1.xlsx").arg(jaar), EXCEL_FILTER);
    if (pad.isEmpty()) return;
    std::pair<bool, QString> uitkomst;
    try {
        uitkomst = schrijf_accountant_werkmap(pad, {journaal_blad(jaar), verkoop_blad(jaar),
                                                    inkoop_blad(jaar), kosten_blad(jaar), btw_blad(jaar)});
    } catch (const std::exception& e) {
        uitkomst = {false, foutmelding(e)};
    }
    if (uitkomst.first && chk_bijlagen->isChecked()) {
        const QFileInfo xlsx(pad);
        const QString zip = xlsx.dir().filePath(xlsx.completeBaseName() + QStringLiteral("_bijlagen.zip"));
        std::pair<bool, QString> bijlagen;
        try {
            bijlagen = schrijf_bijlagen_zip(zip, jaar);
        } catch (const std::exception& e) {
            bijlagen = {false, QString::fromUtf8(e.what())};
        }
        if (!bijlagen.first) {
            prompts::warning(
                this, QStringLiteral("Fout"),
                QStringLiteral("Pakket opgeslagen:\n%1\n\nDe bijlagen konden niet worden geschreven:\n%2")
                    .arg(uitkomst.second, bijlagen.second));
            return;
        }
        uitkomst.second += QStringLiteral("\n") + bijlagen.second;
    }
    if (uitkomst.first)
        prompts::information(this, QStringLiteral("Klaar"),
                             QStringLiteral("Pakket opgeslagen:\n") + uitkomst.second);
    else
        prompts::warning(this, QStringLiteral("Fout"), uitkomst.second);
}

void AccountantExportPage::_export_blad(const QString& voorvoegsel,
                                        const std::function<AccountantBlad(int)>& maak) {
    const int jaar = jaar_combo->currentData().toInt();
    AccountantBlad blad;
    try {
        blad = maak(jaar); // read before the dialog opens
    } catch (const std::exception& e) {
        prompts::warning(this, QStringLiteral("Fout"), foutmelding(e));
        return;
    }
    const QString pad = prompts::save_file(this, QStringLiteral("Opslaan"),
                                           voorvoegsel + QStringLiteral("_%1.xlsx").arg(jaar), EXCEL_FILTER);
    if (pad.isEmpty()) return;
    const auto [ok, tekst] = schrijf_accountant_werkmap(pad, {blad});
    if (ok)
        prompts::information(this, QStringLiteral("Klaar"), tekst);
    else
        prompts::warning(this, QStringLiteral("Fout"), tekst);
}

void AccountantExportPage::_export_journaal() {
    _export_blad(QStringLiteral("Journaal"), journaal_blad);
}

void AccountantExportPage::_export_verkoop() {
    _export_blad(QStringLiteral("Verkoop"), verkoop_blad);
}

void AccountantExportPage::_export_kosten() {
    _export_blad(QStringLiteral("Kosten"), kosten_blad);
}

void AccountantExportPage::_export_btw_jaar() {
    _export_blad(QStringLiteral("BTW"), btw_blad);
}
