#include "purchases/ui/kilometer_dialog.h"
#include "core/ui/style.h"

#include "core/clock.h"
#include "core/look.h"
#include "core/money.h"
#include "core/ui/dialog_parts.h"
#include "purchases/kilometers_store.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr double STANDAARD_TARIEF = 0.23;
}

KilometerDialog::KilometerDialog(QWidget* parent, std::optional<int> rit_id) : QDialog(parent), id_(rit_id) {
    setWindowTitle(id_ ? QStringLiteral("Rit bewerken") : QStringLiteral("Nieuwe rit"));
    setMinimumWidth(420);
    _build();
    if (id_) _load();
}

void KilometerDialog::_build() {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    outer->setSpacing(12);

    datum = new DateField(today());
    van = line_edit(QStringLiteral("Vertrekpunt"));
    naar = line_edit(QStringLiteral("Bestemming"));
    km = new DecimalField(0, 9999, 1);
    km->setSuffix(QStringLiteral(" km"));
    tarief = new AmountField(0, 10, true);
    tarief->setValue(STANDAARD_TARIEF);
    doel = new QComboBox;
    doel->addItems(RIT_DOELEN());
    kenteken = line_edit(QStringLiteral("bijv. AB-123-C"));

    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    const QList<std::pair<QString, QWidget*>> rows{
        {"Datum:", datum},      {"Van:", van},   {"Naar:", naar},         {"Kilometers:", km},
        {"Tarief/km:", tarief}, {"Doel:", doel}, {"Kenteken:", kenteken},
    };
    int r = 0;
    for (const auto& [label, field] : rows) {
        grid->addWidget(new QLabel(label), r, 0);
        grid->addWidget(field, r++, 1);
    }
    outer->addLayout(grid);

    lbl_vergoeding = new QLabel;
    lbl_vergoeding->setStyleSheet(QStringLiteral("font-weight: bold; color: " LOOK_GOLD ";"));
    lettergrootte(lbl_vergoeding, 13);
    outer->addWidget(lbl_vergoeding);
    add_dialog_buttons(this, outer, &KilometerDialog::_save);

    connect(km, &QDoubleSpinBox::valueChanged, this, &KilometerDialog::_update);
    connect(tarief, &QDoubleSpinBox::valueChanged, this, &KilometerDialog::_update);
    _update();
}

void KilometerDialog::_update() {
    lbl_vergoeding->setText(QStringLiteral("Vergoeding: ") + fmt_eur(km->value() * tarief->value()));
}

void KilometerDialog::_load() {
    const std::optional<Rit> k = load_rit(*id_);
    if (!k) return;
    const QDate d = QDate::fromString(k->datum.toString(), QStringLiteral("yyyy-MM-dd"));
    if (d.isValid()) datum->setDate(d);
    van->setText(k->van.toString());
    naar->setText(k->naar.toString());
    km->setValue(k->km.toDouble());
    // A rate of 0 is read as never set.
    const double t = k->tarief.toDouble();
    tarief->setValue(t == 0 ? STANDAARD_TARIEF : t);
    doel->setCurrentIndex(std::max(0, doel->findText(k->doel.toString(), Qt::MatchExactly)));
    kenteken->setText(k->kenteken.toString());
}

void KilometerDialog::_save() {
    Rit k;
    k.id = id_.value_or(0);
    k.datum = datum->date().toString(QStringLiteral("yyyy-MM-dd"));
    k.van = bind_text(van->text().trimmed());
    k.naar = bind_text(naar->text().trimmed());
    k.km = km->value();
    k.tarief = tarief->value();
    k.doel = doel->currentText();
    k.kenteken = bind_text(kenteken->text().trimmed());
    // Stored as computed, unrounded; a later change of rate leaves it alone.
    k.vergoeding = km->value() * tarief->value();
    if (save_or_fout(this, [&] { save_rit(k); })) accept();
}
