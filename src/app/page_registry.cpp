#include "app/page_registry.h"

#include "app/placeholder_page.h"
#include "sales/facturen_page.h"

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
        placeholder("kosten", "Kosten"),
        placeholder("klanten", "Klanten"),
        placeholder("producten", "Producten"),
        placeholder("leveranciers", "Leveranciers"),
        placeholder("voorraad", "Voorraad"),
        placeholder("inventaris", "Inventaris"),
        placeholder("leningen", "Leningen"),
        placeholder("kilometers", "Kilometerregistratie"),
        placeholder("bankimport", "Bankimport"),
        placeholder("btw", "BTW Aangifte"),
        placeholder("rapportages", "Rapportages"),
        placeholder("grootboek", "Grootboek overzicht"),
        placeholder("balans", "Balans"),
        placeholder("aging", "Openstaande Facturen"),
        placeholder("instellingen", "Instellingen & Factuur Template"),
        placeholder("rekeningen", "Rekeningschema"),
        placeholder("creditnotas", "Creditnota's"),
        placeholder("winstverlies", "Winst & Verlies"),
        placeholder("herinneringen", "Betalingsherinneringen"),
        placeholder("reconciliatie", "Bank Reconciliatie"),
        placeholder("periodiek", "Terugkerende Facturen"),
        placeholder("accountant", "Accountant Export"),
        placeholder("uren", "Urenregistratie"),
    };
    return registry;
}

QString page_title(const QString& key) {
    for (const PageEntry& e : page_registry())
        if (e.key == key) return e.title;
    return {};
}
