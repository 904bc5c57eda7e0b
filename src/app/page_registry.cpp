#include "app/page_registry.h"

#include "app/placeholder_page.h"
#include "bank/ui/bank_reconciliate_page.h"
#include "bank/ui/bankimport_page.h"
#include "books/ui/balans_page.h"
#include "books/ui/btw_page.h"
#include "books/ui/rekeningen_page.h"
#include "books/ui/winst_verlies_page.h"
#include "purchases/ui/kosten_page.h"
#include "purchases/ui/leveranciers_page.h"
#include "sales/ui/facturen_page.h"
#include "sales/ui/klanten_page.h"
#include "sales/ui/periodieke_facturen_page.h"
#include "sales/ui/producten_page.h"
#include "sales/ui/uren_page.h"
#include "settings/ui/instellingen_page.h"

namespace {
PageEntry placeholder(const QString& key, const QString& title) {
    return {key, title, [title] { return new PlaceholderPage(title); }};
}
} // namespace

const QList<PageEntry>& page_registry() {
    static const QList<PageEntry> registry{
        placeholder("dashboard", "Dashboard"),
        {"verkoop", "Verkoop", [] { return new FacturenPage(QStringLiteral("verkoop")); }},
        {"inkoop", "Inkoop", [] { return new FacturenPage(QStringLiteral("inkoop")); }},
        placeholder("offertes", "Offertes"),
        {"kosten", "Kosten", [] { return new KostenPage; }},
        {"klanten", "Klanten", [] { return new KlantenPage; }},
        {"producten", "Producten", [] { return new ProductenPage; }},
        {"leveranciers", "Leveranciers", [] { return new LeveranciersPage; }},
        placeholder("voorraad", "Voorraad"),
        placeholder("inventaris", "Inventaris"),
        placeholder("leningen", "Leningen"),
        placeholder("kilometers", "Kilometerregistratie"),
        {"bankimport", "Bankimport", [] { return new BankimportPage; }},
        {"btw", "BTW Aangifte", [] { return new BTWPage; }},
        placeholder("rapportages", "Rapportages"),
        placeholder("grootboek", "Grootboek overzicht"),
        {"balans", "Balans", [] { return new BalansPage; }},
        placeholder("aging", "Openstaande Facturen"),
        {"instellingen", "Instellingen & Factuur Template", [] { return new InstellingenPage; }},
        {"rekeningen", "Rekeningschema", [] { return new RekeningenPage; }},
        placeholder("creditnotas", "Creditnota's"),
        {"winstverlies", "Winst & Verlies", [] { return new WinstVerliesPage; }},
        placeholder("herinneringen", "Betalingsherinneringen"),
        {"reconciliatie", "Bank Reconciliatie", [] { return new BankReconciliatePage; }},
        {"periodiek", "Terugkerende Facturen", [] { return new PeriodiekeFacturenPage; }},
        placeholder("accountant", "Accountant Export"),
        {"uren", "Urenregistratie", [] { return new UrenPage; }},
    };
    return registry;
}

QString page_title(const QString& key) {
    for (const PageEntry& e : page_registry())
        if (e.key == key) return e.title;
    return {};
}
