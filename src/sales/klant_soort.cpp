#include "sales/klant_soort.h"

#include "sales/klanten_store.h"

bool klant_is_zakelijk(const Klant& klant) {
    return !klant.kvk.trimmed().isEmpty() || !klant.btwnr.trimmed().isEmpty();
}
