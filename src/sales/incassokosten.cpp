#include "sales/incassokosten.h"

#include "core/btw_regeling.h"
#include "core/settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
double op_centen(double bedrag) {
    return std::round(bedrag * 100) / 100;
}

struct Schijf {
    double tot; // upper bound of the principal this slice covers
    double deel;
};
constexpr Schijf SCHIJVEN[] = {
    {2500, 0.15},
    {5000, 0.10},
    {10000, 0.05},
    {200000, 0.01},
    {std::numeric_limits<double>::infinity(), 0.005},
};
} // namespace

double wik_kosten(double hoofdsom) {
    if (!std::isfinite(hoofdsom) || hoofdsom <= 0) return WIK_MINIMUM;
    double kosten = 0, onder = 0;
    for (const Schijf& s : SCHIJVEN) {
        if (hoofdsom <= onder) break;
        kosten += (std::min(hoofdsom, s.tot) - onder) * s.deel;
        onder = s.tot;
    }
    return std::clamp(op_centen(kosten), WIK_MINIMUM, WIK_MAXIMUM);
}

Incassokosten bereken_incassokosten(double hoofdsom, bool btw_erover) {
    Incassokosten k;
    k.kosten = wik_kosten(hoofdsom);
    if (btw_erover) k.btw = op_centen(k.kosten * WIK_BTW);
    return k;
}

bool btw_over_incassokosten(const Settings& settings, const QDate& datum) {
    // A seller in the small-business scheme deducts no VAT, so the costs carry it.
    return btw::kor_actief(settings, datum);
}
