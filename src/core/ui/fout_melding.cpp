#include "core/ui/fout_melding.h"

#include "core/db_foutmelding.h"
#include "core/ui/prompts.h"

void toon_fout(QWidget* parent, const QString& wat, const std::exception& e, const QString& title) {
    prompts::critical(parent, title, foutmelding(wat, e));
}
