#include "settings/ui/logo_kiezen.h"

#include "core/ui/prompts.h"
#include "settings/logo_kopie.h"

std::optional<QString> kies_en_kopieer_logo(QWidget* parent) {
    const QString path =
        prompts::open_file(parent, "Logo kiezen", {}, "Afbeeldingen (*.png *.jpg *.jpeg *.svg)");
    if (path.isEmpty()) return std::nullopt;
    const auto [ok, result] = kopieer_logo(path);
    if (!ok) {
        prompts::critical(parent, "Fout", result);
        return std::nullopt;
    }
    return result;
}
