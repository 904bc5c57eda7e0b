#include "purchases/ui/vies_check_fields.h"
#include "core/ui/style.h"

#include "core/look.h"
#include "core/ui/bezig_wachten.h"
#include "core/ui/prompts.h"
#include "purchases/vies.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

QPushButton* make_vies_button() {
    auto* b = new QPushButton(QStringLiteral("🔍 VIES"));
    b->setFixedSize(70, 26);
    b->setToolTip(QStringLiteral("BTW-nummer valideren via EU VIES"));
    b->setStyleSheet(QStringLiteral("QPushButton { background: " LOOK_BLUE_TINT "; color: " LOOK_BLUE_600
                                    "; border: 1px solid " LOOK_BLUE_TINT_BORDER "; "
                                    "border-radius: 4px; font-weight: 600; }"));
    lettergrootte(b, 11);
    return b;
}

QWidget* vies_field_row(QLineEdit* btwnr, QPushButton* vies_button) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(btwnr, 1);
    row->addWidget(vies_button);
    return box;
}

std::optional<ViesResult> check_vies_into(QWidget* parent, const ViesFields& f) {
    const QString btwnr = f.btwnr->text().trimmed();
    if (btwnr.isEmpty()) {
        prompts::warning(parent, QStringLiteral("VIES"), QStringLiteral("Voer eerst een BTW-nummer in."));
        return std::nullopt;
    }
    ViesResult r;
    bezig_wachten(parent, [&] { r = vies_check(btwnr); });
    if (!r.ok) {
        prompts::warning(parent, QStringLiteral("VIES"), r.message);
        return r;
    }
    const QString text = QStringLiteral("✓ Geldig BTW-nummer\n\nBedrijf: ") + r.naam +
                         QStringLiteral("\nAdres: ") + r.adres +
                         QStringLiteral("\n\nBedrijfsnaam overnemen?");
    if (!prompts::question(parent, QStringLiteral("VIES — Geldig"), text)) return r;
    if (!r.naam.isEmpty()) f.naam->setText(r.naam);
    if (r.adres.isEmpty()) return r;
    const ViesAdres a = split_vies_adres(r.adres);
    if (a.straat.isEmpty()) return r;
    f.adres->setText(a.straat);
    if (a.has_postcode_line) {
        f.postcode->setText(a.postcode);
        f.stad->setText(a.stad);
    }
    return r;
}
