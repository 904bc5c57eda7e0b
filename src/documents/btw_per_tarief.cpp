#include "documents/btw_per_tarief.h"

QList<BtwTarief> btw_per_tarief(const QList<Regel>& regels) {
    // btw_rate gives only the table's rates, so walking the table covers every line.
    QList<BtwTarief> uit;
    for (const auto& [code, rate] : BTW_TARIEVEN()) {
        BtwTarief t{rate, code, 0, 0};
        bool gebruikt = false;
        for (const Regel& r : regels) {
            if (btw_rate(r.btw_tarief) != rate) continue;
            t.grondslag += r.aantal * r.prijs;
            t.btw += r.aantal * r.prijs * rate;
            gebruikt = true;
        }
        if (gebruikt) uit << t;
    }
    return uit;
}
