#include "purchases/factuur_extractie.h"

#include <cmath>

bool bedragen_kloppen(double subtotaal, double btw, double totaal) {
    const double verschil = rond_centen(std::fabs(rond_centen(subtotaal + btw) - totaal));
    return std::isfinite(verschil) && verschil < 1e6 && std::llround(verschil * 100) < 10;
}
