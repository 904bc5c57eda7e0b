#include "sales/ui/factuur_pdf_actions.h"

#include "core/bijlagen_store.h"
#include "core/platform.h"
#include "core/ui/prompts.h"
#include "documents/factuur_pdf.h"
#include "sales/facturen_store.h"
#include "sales/factuur_document_laden.h"
#include "sales/ui/definitief_vraag.h"

#include <QFile>

void bewaar_als_verzonden(QWidget* parent, int factuur_id, const QString& pad, const char* soort) {
    const QString fout = bewaar_uitgaand_document(factuur_id, pad, QString::fromLatin1(soort));
    if (!fout.isEmpty())
        prompts::warning(parent, QStringLiteral("Bijlage"),
                         QStringLiteral("Het bestand is gemaakt, maar kon niet in de administratie worden "
                                        "bewaard:\n") +
                             fout);
}

QString factuur_temp_pdf() {
    return platform::unique_temp_path(QStringLiteral("factuur_"), QStringLiteral(".pdf"));
}

void factuur_pdf_opslaan(QWidget* parent, int factuur_id, const QString& gelukt_tekst) {
    const auto nummer = factuur_nummer(factuur_id);
    // A number such as "2024/002" must not point the chooser into a folder.
    const QString naam =
        platform::safe_file_name(nummer ? *nummer : QStringLiteral("factuur")) + QStringLiteral(".pdf");
    const QString pad =
        prompts::save_file(parent, QStringLiteral("PDF opslaan"), naam, QStringLiteral("PDF (*.pdf)"));
    if (pad.isEmpty()) return;
    if (!definitief_voor_verzenden(parent, factuur_id)) return; // it leaves the program: final
    const auto [ok, text] = generate_factuur_pdf(factuur_id, pad);
    if (ok) bewaar_als_verzonden(parent, factuur_id, pad, SOORT_VERZONDEN_PDF);
    if (ok)
        prompts::information(parent, QStringLiteral("PDF opgeslagen"),
                             gelukt_tekst + QLatin1Char('\n') + text);
    else
        prompts::critical(parent, QStringLiteral("Fout"), text);
}

void factuur_afdrukken(QWidget* parent, int factuur_id, const QString& open_tekst) {
    if (!definitief_voor_verzenden(parent, factuur_id)) return; // it leaves the program: final
    const QString pad = factuur_temp_pdf();
    const auto [ok, text] = generate_factuur_pdf(factuur_id, pad);
    if (!ok) {
        QFile::remove(pad); // the empty placeholder of the name
        prompts::critical(parent, QStringLiteral("Fout"), text);
        return;
    }
    bewaar_als_verzonden(parent, factuur_id, pad, SOORT_VERZONDEN_PDF);
    if (!platform::print_file(pad))
        prompts::information(parent, QStringLiteral("Printen"), open_tekst + QLatin1Char('\n') + pad);
}
