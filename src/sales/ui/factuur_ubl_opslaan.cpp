#include "sales/ui/factuur_ubl_opslaan.h"

#include "core/bijlagen_store.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/ui/prompts.h"
#include "documents/factuur_document.h"
#include "documents/ubl_export.h"
#include "sales/facturen_store.h"
#include "sales/factuur_document_laden.h"
#include "sales/ui/definitief_vraag.h"

void factuur_ubl_opslaan(QWidget* parent, int factuur_id) {
    std::optional<FactuurDocument> factuur;
    try {
        factuur = load_factuur_document(factuur_id);
    } catch (const std::exception&) {
        // generate_factuur_ubl below reports the read error in Dutch
    }
    // What is missing is said before the save dialog, so nobody picks a place for nothing.
    if (factuur) {
        const QStringList ontbrekend = ubl_ontbrekend(*factuur, load_settings());
        if (!ontbrekend.isEmpty()) {
            prompts::warning(parent, QStringLiteral("UBL"),
                             QStringLiteral("De e-factuur kan niet worden gemaakt:\n• ") +
                                 ontbrekend.join(QStringLiteral("\n• ")));
            return;
        }
    }
    const QString naam = platform::safe_file_name(factuur ? factuur->nummer : QStringLiteral("factuur")) +
                         QStringLiteral(".xml");
    const QString pad =
        prompts::save_file(parent, QStringLiteral("UBL opslaan"), naam, QStringLiteral("UBL (*.xml)"));
    if (pad.isEmpty()) return;
    // Leaving the program makes it final; what it then shows no longer changes.
    if (!definitief_voor_verzenden(parent, factuur_id)) return;
    const auto [ok, tekst] = generate_factuur_ubl(factuur_id, pad);
    // The e-invoice as it left the program stays in the books.
    if (ok)
        if (const QString fout =
                bewaar_uitgaand_document(factuur_id, pad, QString::fromLatin1(SOORT_VERZONDEN_UBL));
            !fout.isEmpty())
            prompts::warning(
                parent, QStringLiteral("Bijlage"),
                QStringLiteral("Het bestand is gemaakt, maar kon niet in de administratie worden "
                               "bewaard:\n") +
                    fout);
    if (ok)
        prompts::information(parent, QStringLiteral("UBL opgeslagen"),
                             QStringLiteral("Opgeslagen als:") + QLatin1Char('\n') + tekst);
    else
        prompts::critical(parent, QStringLiteral("Fout"), tekst);
}
