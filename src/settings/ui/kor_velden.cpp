#include "settings/ui/kor_velden.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/settings.h"
#include "core/ui/date_field.h"

#include <QCheckBox>
#include <QGridLayout>

KorVelden::KorVelden(QWidget* parent) : QWidget(parent) {
    // Two lines: the settings column is narrow in a small window.
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(8);
    g->setVerticalSpacing(6);
    kor = new QCheckBox(QStringLiteral("Kleineondernemersregeling (KOR)"));
    kor->setObjectName(QStringLiteral("kor"));
    datum_vanaf = new DateField(QDate(today().year(), 1, 1));
    datum_vanaf->setObjectName(QStringLiteral("kor_vanaf"));
    met_einde = new QCheckBox(QStringLiteral("tot en met:"));
    met_einde->setObjectName(QStringLiteral("kor_met_einde"));
    datum_tot = new DateField(QDate(today().year(), 12, 31));
    datum_tot->setObjectName(QStringLiteral("kor_tot"));
    g->addWidget(kor, 0, 0);
    g->addWidget(datum_vanaf, 0, 1);
    g->addWidget(met_einde, 1, 0, Qt::AlignRight);
    g->addWidget(datum_tot, 1, 1);
    g->setColumnStretch(2, 1);
    connect(kor, &QCheckBox::toggled, this, &KorVelden::_enable);
    connect(met_einde, &QCheckBox::toggled, this, &KorVelden::_enable);
    _enable();
}

void KorVelden::vul(const Settings& settings) {
    const QDate vanaf = parse_iso_datum(settings.value(QStringLiteral("kor_vanaf")));
    const QDate tot = parse_iso_datum(settings.value(QStringLiteral("kor_tot")));
    kor->setChecked(vanaf.isValid());
    if (vanaf.isValid()) datum_vanaf->setDate(vanaf);
    met_einde->setChecked(vanaf.isValid() && tot.isValid());
    if (tot.isValid()) datum_tot->setDate(tot);
    _enable();
}

QString KorVelden::vanaf() const {
    return kor->isChecked() ? iso_datum(datum_vanaf->date()) : QString();
}

QString KorVelden::tot() const {
    return kor->isChecked() && met_einde->isChecked() ? iso_datum(datum_tot->date()) : QString();
}

void KorVelden::_enable() {
    datum_vanaf->setEnabled(kor->isChecked());
    met_einde->setEnabled(kor->isChecked());
    datum_tot->setEnabled(kor->isChecked() && met_einde->isChecked());
}
