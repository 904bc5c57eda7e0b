#include "core/document_totalen.h"

#include "core/btw_regeling.h"

namespace {
double rate_at(int index) {
    return BTW_TARIEVEN().at(index).second;
}
} // namespace

int btw_index(const QString& code) {
    const auto& table = BTW_TARIEVEN();
    Q_ASSERT(table.size() == TotalenSom::TARIEVEN);
    for (int i = 0; i < table.size(); ++i)
        if (table[i].first == code) return i;
    static const int standaard = [&table] {
        for (int i = 0; i < table.size(); ++i)
            if (table[i].second == btw_rate(QString())) return i;
        return 0;
    }();
    return standaard;
}

TariefTotaal TotalenSom::tarief(int i) const {
    const double netto = rond_centen(netto_[std::size_t(i)]);
    return {BTW_TARIEVEN().at(i).first, rate_at(i), netto, rond_centen(netto * rate_at(i))};
}

QList<TariefTotaal> TotalenSom::tarieven() const {
    QList<TariefTotaal> uit;
    for (int i = 0; i < TARIEVEN; ++i)
        if (gebruikt(i)) uit << tarief(i);
    return uit;
}

Totalen TotalenSom::totalen() const {
    Totalen t;
    for (int i = 0; i < TARIEVEN; ++i) {
        if (!gebruikt(i)) continue;
        const double netto = rond_centen(netto_[std::size_t(i)]);
        t.netto += netto;
        t.btw += rond_centen(netto * rate_at(i));
    }
    // Sums of cents, held as the nearest double to their number of cents.
    t.netto = rond_centen(t.netto);
    t.btw = rond_centen(t.btw);
    t.bruto = rond_centen(t.netto + t.btw);
    return t;
}

Totalen bereken_regel(const Regel& r) {
    Totalen t;
    t.netto = rond_centen(r.aantal * r.prijs);
    t.btw = rond_centen(t.netto * btw_rate(r.btw_tarief));
    t.bruto = rond_centen(t.netto + t.btw);
    return t;
}

DocumentTotalen document_totalen(const QList<Regel>& regels) {
    TotalenSom som;
    DocumentTotalen d;
    d.regels.reserve(regels.size());
    for (const Regel& r : regels) {
        som.tel(r);
        d.regels << bereken_regel(r);
    }
    const Totalen t = som.totalen();
    d.netto = t.netto;
    d.btw = t.btw;
    d.bruto = t.bruto;
    d.tarieven = som.tarieven();
    return d;
}

Totalen bereken_regels(const QList<Regel>& regels) {
    TotalenSom som;
    for (const Regel& r : regels)
        som.tel(r);
    return som.totalen();
}

Totalen totalen_onder(const Totalen& t, const QString& regeling) {
    if (btw::btw_in_rekening(regeling)) return t;
    return {t.netto, 0, t.netto};
}

DocumentTotalen document_totalen(const QList<Regel>& regels, const QString& regeling) {
    DocumentTotalen d = document_totalen(regels);
    if (btw::btw_in_rekening(regeling)) return d;
    d.btw_in_rekening = false;
    d.btw = 0;
    d.bruto = d.netto;
    for (TariefTotaal& t : d.tarieven)
        t.btw = 0;
    for (Totalen& r : d.regels)
        r = totalen_onder(r, regeling);
    return d;
}

Totalen bereken_regels(const QList<Regel>& regels, const QString& regeling) {
    return totalen_onder(bereken_regels(regels), regeling);
}
