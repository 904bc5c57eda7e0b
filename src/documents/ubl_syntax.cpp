#include "documents/ubl_syntax.h"

#include "core/money.h"

namespace ubl {

qint64 centen(double bedrag) {
    return fmt_decimaal(bedrag, 2).remove(QLatin1Char('.')).toLongLong();
}

} // namespace ubl
