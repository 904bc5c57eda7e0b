// The bank CSV and TAB readers: the first byte picks the bank's layout, the rest is the file.
#include "bank/bank_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    if (size == 0) return 0;
    static const QStringList csv = [] {
        QStringList l = BANK_LAYOUTS();
        l.removeAll(CAMT053);
        l.removeAll(MT940);
        return l;
    }();
    const QString layout = csv[data[0] % csv.size()];
    lees_bankbestand(fuzz::bestand(data + 1, size - 1, QStringLiteral("afschrift.csv")), layout);
    return 0;
}
