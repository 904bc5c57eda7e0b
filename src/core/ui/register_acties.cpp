#include "core/ui/register_acties.h"

namespace register_acties {

void na_wijziging(Page* page) {
    page->refresh();
    emit page->figuresChanged();
}

bool bewerk(Page* page, QDialog& dialog) {
    if (prompts::exec(dialog) != QDialog::Accepted) return false;
    na_wijziging(page);
    return true;
}

} // namespace register_acties
