// MT940 statements.
#include "bank/bank_import.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    lees_bankbestand(fuzz::bestand(data, size, QStringLiteral("afschrift.sta")), MT940);
    return 0;
}
