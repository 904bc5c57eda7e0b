#include "documents/btw_per_tarief.h"

#include "core/document_totalen.h"

QList<BtwTarief> btw_per_tarief(const QList<Regel>& regels) {
    QList<BtwTarief> uit;
    for (const TariefTotaal& t : document_totalen(regels).tarieven)
        uit << BtwTarief{t.tarief, t.code, t.netto, t.btw};
    return uit;
}
