// Suppliers' PDF invoices: MuPDF's text extraction within its limits, then the recognition rules.
#include "fuzz_support.h"
#include "purchases/pdf_herkenning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::start();
    QString fout;
    if (const std::optional<PdfTekst> t = lees_pdf_tekst(fuzz::bytes(data, size), &fout)) {
        parse_invoice_pdf(*t);
        detect_leverancier_pdf(*t, QStringLiteral("factuur.pdf"));
    }
    return 0;
}
