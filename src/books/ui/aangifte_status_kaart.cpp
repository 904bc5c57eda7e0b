#include "books/ui/aangifte_status_kaart.h"

#include "books/ingediende_aangifte.h"
#include "books/suppletie.h"
#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/db_foutmelding.h"
#include "core/money.h"
#include "core/platform.h"
#include "core/ui/prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString verschil_regels(const QList<VakVerschil>& vakken) {
    QStringList out;
    for (const VakVerschil& v : vakken) {
        const BtwVak d = v.verschil();
        out.append(QStringLiteral("%1 %2: omzet %3, btw %4")
                       .arg(v.code, vak_naam(v.code), fmt_eur(d.grondslag), fmt_eur(d.btw)));
    }
    return out.join(QLatin1Char('\n'));
}

QLabel* tekst(const QString& t, const char* naam = nullptr) {
    auto* l = new QLabel(t);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    if (naam) l->setObjectName(QLatin1String(naam));
    return l;
}
} // namespace

AangifteStatusKaart::AangifteStatusKaart(const BtwPeriode& periode, QWidget* parent)
    : QFrame(parent), periode_(periode) {
    setObjectName(QStringLiteral("aangifte_status"));
    auto* col = new QVBoxLayout(this);
    try {
        const std::optional<IngediendeAangifte> ingediend = ingediende_aangifte(periode);
        if (!ingediend) {
            auto* rij = new QHBoxLayout;
            lbl_status = tekst(QStringLiteral("Nog niet als ingediend vastgelegd."), "lbl_aangifte_status");
            rij->addWidget(lbl_status, 1);
            btn_ingediend = new QPushButton(QStringLiteral("Aangifte ingediend"));
            btn_ingediend->setObjectName(QStringLiteral("btn_ingediend"));
            rij->addWidget(btn_ingediend);
            col->addLayout(rij);
            connect(btn_ingediend, &QPushButton::clicked, this, &AangifteStatusKaart::_indienen);
        } else {
            const BtwVakken nu = aangifte_vakken(bereken_btw_aangifte(periode));
            const AangifteVergelijking v = vergelijk(ingediend->vakken, nu);
            QString status = QStringLiteral("Ingediend op %1.").arg(toon_datum(ingediend->ingediend_op));
            if (!ingediend->hash_klopt)
                status += QStringLiteral(" Let op: de vastgelegde cijfers passen niet meer bij hun hash.");
            if (v.gewijzigd) status += QStringLiteral(" gewijzigd na indienen");
            lbl_status = tekst(status, "lbl_aangifte_status");
            col->addWidget(lbl_status);
            if (v.gewijzigd) {
                col->addWidget(tekst(verschil_regels(v.vakken), "lbl_verschil"));
                const Suppletie s = bereken_suppletie(*ingediend, nu, today());
                if (s.wijze == CorrectieWijze::VolgendeAangifte) {
                    col->addWidget(
                        tekst(QStringLiteral("Netto verschil %1 (niet meer dan € 1.000): het wordt als "
                                             "aparte correctie meegenomen in de aangifte over %2.")
                                  .arg(fmt_eur(s.netto_verschil), volgende_open_periode(periode).label),
                              "lbl_correctie"));
                } else if (s.wijze == CorrectieWijze::Suppletie) {
                    col->addWidget(
                        tekst(QStringLiteral("Netto verschil %1 (meer dan € 1.000): dien een suppletie "
                                             "in, uiterlijk %2 (binnen acht weken na ontdekking). "
                                             "Het formulier vraagt de gecorrigeerde totalen.")
                                  .arg(fmt_eur(s.netto_verschil), toon_datum(iso_datum(s.uiterlijk))),
                              "lbl_correctie"));
                    auto* rij = new QHBoxLayout;
                    btn_suppletie_pdf = new QPushButton(QStringLiteral("Suppletie als PDF"));
                    btn_suppletie_xlsx = new QPushButton(QStringLiteral("Suppletie als Excel"));
                    rij->addWidget(btn_suppletie_pdf);
                    rij->addWidget(btn_suppletie_xlsx);
                    rij->addStretch(1);
                    col->addLayout(rij);
                    connect(btn_suppletie_pdf, &QPushButton::clicked, this,
                            &AangifteStatusKaart::_export_pdf);
                    connect(btn_suppletie_xlsx, &QPushButton::clicked, this,
                            &AangifteStatusKaart::_export_xlsx);
                }
            }
        }
        for (const MeegenomenCorrectie& c : meegenomen_correcties(periode))
            col->addWidget(tekst(QStringLiteral("%1: netto %2 in deze aangifte meegenomen\n%3")
                                     .arg(c.naam, fmt_eur(c.netto_verschil), verschil_regels(c.vakken)),
                                 "lbl_meegenomen"));
    } catch (const DbError& e) {
        col->addWidget(tekst(db_foutmelding(e)));
    }
}

void AangifteStatusKaart::_indienen() {
    const QString vandaag = iso_datum(today());
    if (!prompts::question(
            this, QStringLiteral("Aangifte ingediend"),
            QStringLiteral("De cijfers van %1 vastleggen als ingediend op %2? Documenten in deze "
                           "periode kunnen daarna alleen nog als bevestigde correctie wijzigen.")
                .arg(periode_.label, toon_datum(vandaag))))
        return;
    try {
        dien_aangifte_in(periode_, vandaag);
    } catch (const DbError& e) {
        prompts::critical(this, QStringLiteral("Fout"), db_foutmelding(e));
        return;
    }
    emit gewijzigd();
}

namespace {
std::optional<Suppletie> suppletie_van(const BtwPeriode& p) {
    const auto a = ingediende_aangifte(p);
    if (!a) return std::nullopt;
    return bereken_suppletie(*a, aangifte_vakken(bereken_btw_aangifte(p)), today());
}
} // namespace

void AangifteStatusKaart::_export_pdf() {
    const auto s = suppletie_van(periode_);
    if (!s) return;
    const QString pad = prompts::save_file(
        this, QStringLiteral("Suppletie opslaan"),
        platform::safe_file_name(QStringLiteral("Suppletie_") + periode_.label) + QStringLiteral(".pdf"),
        QStringLiteral("PDF (*.pdf)"));
    if (pad.isEmpty()) return;
    const auto [ok, t] = export_suppletie_pdf(*s, pad);
    if (ok)
        prompts::information(this, QStringLiteral("Opgeslagen"), QStringLiteral("Opgeslagen als:\n") + t);
    else
        prompts::critical(this, QStringLiteral("Fout"), t);
}

void AangifteStatusKaart::_export_xlsx() {
    const auto s = suppletie_van(periode_);
    if (!s) return;
    const QString pad = prompts::save_file(
        this, QStringLiteral("Suppletie opslaan"),
        platform::safe_file_name(QStringLiteral("Suppletie_") + periode_.label) + QStringLiteral(".xlsx"),
        QStringLiteral("Excel (*.xlsx)"));
    if (pad.isEmpty()) return;
    const auto [ok, t] = export_suppletie_xlsx(*s, pad);
    if (ok)
        prompts::information(this, QStringLiteral("Opgeslagen"), QStringLiteral("Opgeslagen als:\n") + t);
    else
        prompts::critical(this, QStringLiteral("Fout"), t);
}
