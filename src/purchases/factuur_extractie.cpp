#include "purchases/factuur_extractie.h"

#include <charconv>
#include <cmath>

double rond_centen(double v) {
    if (!std::isfinite(v)) return v;
    char buf[400]; // the widest finite double in fixed notation with two decimals fits
    const auto end = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2).ptr;
    double r = 0;
    std::from_chars(buf, end, r); // ignores the desktop's number format
    return r == 0 ? 0.0 : r;
}

bool bedragen_kloppen(double subtotaal, double btw, double totaal) {
    const double verschil = rond_centen(std::fabs(rond_centen(subtotaal + btw) - totaal));
    return std::isfinite(verschil) && verschil < 1e6 && std::llround(verschil * 100) < 10;
}
