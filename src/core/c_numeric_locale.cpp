#include "core/c_numeric_locale.h"

#include <clocale>

CNumericLocale::CNumericLocale() {
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) before_ = current;
    std::setlocale(LC_NUMERIC, "C");
}

CNumericLocale::~CNumericLocale() {
    if (!before_.empty()) std::setlocale(LC_NUMERIC, before_.c_str());
}
