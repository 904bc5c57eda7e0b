#include "app/page_registry.h"

#include "assets/ui/inventaris_page.h"
#include "assets/ui/leniingen_page.h"
#include "assets/ui/voorraad_page.h"
#include "bank/ui/bank_reconciliate_page.h"
#include "bank/ui/bankimport_page.h"
#include "books/ui/accountant_export_page.h"
#include "books/ui/balans_page.h"
#include "books/ui/btw_page.h"
#include "books/ui/dashboard_page.h"
#include "books/ui/grootboek_page.h"
#include "books/ui/icp_page.h"
#include "books/ui/rapportages_page.h"
#include "books/ui/rekeningen_page.h"
#include "books/ui/winst_verlies_page.h"
#include "purchases/ui/kilometer_page.h"
#include "purchases/ui/kosten_page.h"
#include "purchases/ui/leveranciers_page.h"
#include "sales/ui/aging_page.h"
#include "sales/ui/creditnotas_page.h"
#include "sales/ui/facturen_page.h"
#include "sales/ui/herinneringen_page.h"
#include "sales/ui/klanten_page.h"
#include "sales/ui/offertes_page.h"
#include "sales/ui/periodieke_facturen_page.h"
#include "sales/ui/producten_page.h"
#include "sales/ui/uren_page.h"
#include "settings/ui/instellingen_page.h"
#include "settings/ui/wijzigingen_page.h"

const QList<PageEntry>& page_registry() {
    static const QList<PageEntry> registry{
        {"dashboard", "Dashboard", [] { return new DashboardPage; }},
        {"verkoop", "Verkoop", [] { return new FacturenPage(QStringLiteral("verkoop")); }},
        {"inkoop", "Inkoop", [] { return new FacturenPage(QStringLiteral("inkoop")); }},
        {"offertes", "Offertes", [] { return new OffertesPage; }},
        {"kosten", "Kosten", [] { return new KostenPage; }},
        {"klanten", "Klanten", [] { return new KlantenPage; }},
        {"producten", "Producten", [] { return new ProductenPage; }},
        {"leveranciers", "Leveranciers", [] { return new LeveranciersPage; }},
        {"voorraad", "Voorraad", [] { return new VoorraadPage; }},
        {"inventaris", "Inventaris", [] { return new InventarisPage; }},
        {"leningen", "Leningen", [] { return new LeniingenPage; }},
        {"kilometers", "Kilometerregistratie", [] { return new KilometerPage; }},
        {"bankimport", "Bankimport", [] { return new BankimportPage; }},
        {"btw", "BTW Aangifte", [] { return new BTWPage; }},
        {"icp", "Opgaaf ICP", [] { return new IcpPage; }},
        {"rapportages", "Rapportages", [] { return new RapportagesPage; }},
        {"grootboek", "Grootboek overzicht", [] { return new GrootboekPage; }},
        {"balans", "Balans", [] { return new BalansPage; }},
        {"aging", "Openstaande Facturen", [] { return new AgingPage; }},
        {"instellingen", "Instellingen & Factuur Template", [] { return new InstellingenPage; }},
        {"rekeningen", "Rekeningschema", [] { return new RekeningenPage; }},
        {"creditnotas", "Creditnota's", [] { return new CreditnotasPage; }},
        {"winstverlies", "Winst & Verlies", [] { return new WinstVerliesPage; }},
        {"herinneringen", "Betalingsherinneringen", [] { return new HerinneringenPage; }},
        {"reconciliatie", "Bank Reconciliatie", [] { return new BankReconciliatePage; }},
        {"periodiek", "Terugkerende Facturen", [] { return new PeriodiekeFacturenPage; }},
        {"accountant", "Accountant Export", [] { return new AccountantExportPage; }},
        {"uren", "Urenregistratie", [] { return new UrenPage; }},
        {"wijzigingen", "Wijzigingen", [] { return new WijzigingenPage; }},
    };
    return registry;
}

QString page_title(const QString& key) {
    for (const PageEntry& e : page_registry())
        if (e.key == key) return e.title;
    return {};
}
