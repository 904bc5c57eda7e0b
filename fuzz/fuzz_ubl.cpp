// Suppliers' e-invoices: the reader and what the purchase editor would book of them.
#include "fuzz_support.h"
#include "purchases/ubl_import.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    const UblLeesResultaat r = lees_ubl(fuzz::bytes(data, size));
    if (r.factuur) {
        const UblBoeking b = ubl_boeking(*r.factuur);
        if (!b.fout.isEmpty() && !b.regels.isEmpty()) __builtin_trap(); // a refusal books nothing
    }
    return 0;
}
