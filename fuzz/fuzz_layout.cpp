// The invoice layout file: read, kept on the page and written back.
#include "documents/factuur_layout.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    if (const std::optional<Layout> l = lees_layout(fuzz::bytes(data, size))) {
        const Layout binnen = layout_binnen_pagina(*l);
        try {
            (void)nlohmann::ordered_json(binnen).dump(2, ' ', true);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
