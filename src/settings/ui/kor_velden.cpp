#include "settings/ui/kor_velden.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/settings.h"
#include "core/ui/date_field.h"

#include <QCheckBox>
#include <QHBoxLayout>

KorVelden::KorVelden(QWidget* parent) : QWidget(parent) {
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    kor = new QCheckBox(QStringLiteral("Kleineondernemersregeling (KOR)"));
    kor->setObjectName(QStringLiteral("kor"));
    datum_vanaf = new DateField(QDate(today().year(), 1, 1));
    datum_vanaf->setObjectName(QStringLiteral("kor_vanaf"));
    met_einde = new QCheckBox(QStringLiteral("tot en met:"));
    met_einde->setObjectName(QStringLiteral("kor_met_einde"));
    datum_tot = new DateField(QDate(today().year(), 12, 31));
    datum_tot->setObjectName(QStringLiteral("kor_tot"));
    h->addWidget(kor);
    h->addWidget(datum_vanaf);
    h->addWidget(met_einde);
    h->addWidget(datum_tot);
    h->addStretch();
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
