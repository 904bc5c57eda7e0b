// CAMT.053 statements, as XML and as a ZIP of them.
#include "bank/bank_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    lees_bankbestand(fuzz::bestand(data, size, QStringLiteral("afschrift.xml")), CAMT053);
    return 0;
}
