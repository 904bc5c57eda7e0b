#include "books/bijdrage.h"

BijdrageTotaal bijdragen_totaal(const QList<Bijdrage>& bijdragen) {
    BijdrageTotaal t;
    for (const Bijdrage& b : bijdragen) {
        t.grondslag += b.grondslag;
        t.btw += b.btw;
    }
    return t;
}
