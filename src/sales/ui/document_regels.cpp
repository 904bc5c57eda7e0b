#include "sales/ui/document_regels.h"
#include "core/ui/style.h"

#include "core/document_totalen.h"
#include "core/look.h"
#include "core/ui/regels_table.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

DocumentRegels::DocumentRegels(QWidget* dialog, QBoxLayout* into, const QString& kleur,
                               const QString& begin_tekst)
    : QObject(dialog) {
    auto* kop = new QLabel(QStringLiteral("Regels"));
    stijlrol(kop, "kop");
    into->addWidget(kop);

    tabel = new RegelsTable(RegelsVorm::Offerte);
    connect(tabel, &RegelsTable::regelsChanged, this, &DocumentRegels::update_totaal);
    into->addWidget(tabel, 1);

    btn_regel = new QPushButton(QStringLiteral("+ Regel toevoegen"));
    btn_regel->setFixedHeight(28);
    btn_regel->setAutoDefault(false);
    connect(btn_regel, &QPushButton::clicked, this, [this] { add_regel({}); });
    auto* knoprij = new QHBoxLayout;
    knoprij->addWidget(btn_regel);
    knoprij->addStretch();
    into->addLayout(knoprij);

    lbl_totaal = new QLabel(begin_tekst);
    lbl_totaal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbl_totaal->setStyleSheet(QStringLiteral("font-weight:bold; color:%1;").arg(kleur));
    lettergrootte(lbl_totaal, 14);
    into->addWidget(lbl_totaal);
}

void DocumentRegels::add_regel(const Regel& regel) {
    tabel->add_regel(regel);
}

void DocumentRegels::laad_regels(QList<Regel> regels) {
    for (Regel& r : regels)
        if (r.aantal == 0) r.aantal = 1;
    tabel->set_regels(regels);
}

QList<Regel> DocumentRegels::regels() const {
    return tabel->regels();
}

void DocumentRegels::update_totaal() {
    ooit_regel_ = ooit_regel_ || tabel->rowCount() > 0;
    if (!ooit_regel_) return;
    lbl_totaal->setText(QStringLiteral("Totaal incl. BTW: ") +
                        fmt_eur(bereken_regels(tabel->regels()).bruto));
}
