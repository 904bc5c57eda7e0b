#include "core/ui/land_combo.h"

#include "core/btw_regeling.h"

namespace {
struct Land {
    const char* code;
    const char* naam;
};
// The Netherlands first, then the other EU member states, then countries beyond the EU.
const Land LANDEN[] = {
    {"NL", "Nederland"},
    {"BE", "België"},
    {"DE", "Duitsland"},
    {"FR", "Frankrijk"},
    {"LU", "Luxemburg"},
    {"AT", "Oostenrijk"},
    {"BG", "Bulgarije"},
    {"CY", "Cyprus"},
    {"CZ", "Tsjechië"},
    {"DK", "Denemarken"},
    {"EE", "Estland"},
    {"ES", "Spanje"},
    {"FI", "Finland"},
    {"GR", "Griekenland"},
    {"HR", "Kroatië"},
    {"HU", "Hongarije"},
    {"IE", "Ierland"},
    {"IT", "Italië"},
    {"LT", "Litouwen"},
    {"LV", "Letland"},
    {"MT", "Malta"},
    {"PL", "Polen"},
    {"PT", "Portugal"},
    {"RO", "Roemenië"},
    {"SE", "Zweden"},
    {"SI", "Slovenië"},
    {"SK", "Slowakije"},
    {"GB", "Verenigd Koninkrijk"},
    {"CH", "Zwitserland"},
    {"NO", "Noorwegen"},
    {"US", "Verenigde Staten"},
    {"CA", "Canada"},
    {"AU", "Australië"},
    {"JP", "Japan"},
    {"CN", "China"},
    {"IN", "India"},
    {"TR", "Turkije"},
    {"AE", "Verenigde Arabische Emiraten"},
};
} // namespace

LandCombo::LandCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    for (const Land& l : LANDEN)
        addItem(QStringLiteral("%1 — %2").arg(QLatin1String(l.code), QString::fromUtf8(l.naam)),
                QString::fromLatin1(l.code));
    set_code(QStringLiteral("NL"));
}

QString LandCombo::code() const {
    const QString text = currentText().trimmed();
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == text ||
            itemText(i).section(QStringLiteral(" — "), 1).compare(text, Qt::CaseInsensitive) == 0)
            return itemData(i).toString();
    // Another country, typed as its code.
    const QString typed = btw::land_code(text);
    if (typed.size() == 2 && typed[0] >= u'A' && typed[0] <= u'Z' && typed[1] >= u'A' && typed[1] <= u'Z')
        return typed;
    return {};
}

void LandCombo::set_code(const QString& code) {
    const QString c = btw::land_code(code);
    const int at = findData(c);
    if (at >= 0)
        setCurrentIndex(at);
    else
        setEditText(c);
}
