#pragma once
#include "core/ui/dialog_parts.h"
#include "core/ui/page.h"
#include "core/ui/prompts.h"

#include <QDialog>
#include <QString>

// The new/edit/delete bodies of a register page. A change the user made is shown on the page at once
// and announced (figuresChanged), so every other page is brought up to date on its next showing.
namespace register_acties {

// After a stored change: the page shows it and announces it.
void na_wijziging(Page* page);

// Opens the page's editor; when it is accepted the page shows and announces the change. True when
// accepted.
bool bewerk(Page* page, QDialog& dialog);

// Asks "Verwijderen" with the page's own question; on yes runs the delete (a database error shows
// "Fout" and leaves the row in place) and shows and announces the change. True when deleted.
template <class F> bool verwijder(Page* page, const QString& vraag, F&& wis) {
    if (!prompts::question(page, QStringLiteral("Verwijderen"), vraag)) return false;
    if (!save_or_fout(page, std::forward<F>(wis))) return false;
    na_wijziging(page);
    return true;
}

} // namespace register_acties
