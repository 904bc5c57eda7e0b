#include "sales/klant_soort.h"

#include "sales/klanten_store.h"

bool klant_is_zakelijk(const Klant& klant) {
    return klant.zakelijk;
}

bool klant_is_zakelijk(const QVariant& stored_flag, const QString& kvk, const QString& btwnr) {
    if (!stored_flag.isNull()) return stored_flag.toInt() != 0;
    return !kvk.trimmed().isEmpty() || !btwnr.trimmed().isEmpty();
}
