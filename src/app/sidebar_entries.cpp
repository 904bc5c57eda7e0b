#include "app/sidebar_entries.h"

namespace {
QString cp(char32_t a) {
    return QString::fromUcs4(&a, 1);
}
QString cp(char32_t a, char32_t b) {
    const char32_t s[] = {a, b};
    return QString::fromUcs4(s, 2);
}
} // namespace

const QList<SidebarSection>& sidebar_sections() {
    static const QList<SidebarSection> sections{
        {"Overzicht", {{"dashboard", "Dashboard", cp(0x1F4CA)}, {"aging", "Openstaand", cp(0x23F0)}}},
        {"Transacties",
         {{"verkoop", "Verkoop", cp(0x1F4C4)},
          {"inkoop", "Inkoop", cp(0x1F4E6)},
          {"creditnotas", "Creditnota's", cp(0x1F4CB)},
          {"offertes", "Offertes", cp(0x1F4DD)},
          {"kosten", "Kosten", cp(0x1F4B8)},
          {"kilometers", "Kilometers", cp(0x1F697)},
          {"uren", "Uren", cp(0x23F1, 0xFE0F)},
          {"periodiek", "Terugkerend", cp(0x1F501)}}},
        {"Stamgegevens",
         {{"klanten", "Klanten", cp(0x1F465)},
          {"producten", "Producten", cp(0x1F3F7, 0xFE0F)},
          {"leveranciers", "Leveranciers", cp(0x1F3ED)},
          {"voorraad", "Voorraad", cp(0x1F4E6)},
          {"inventaris", "Inventaris", cp(0x1F3D7)},
          {"leningen", "Leningen", cp(0x1F4B3)}}},
        {"Financieel",
         {{"bankimport", "Bankimport", cp(0x1F3E6)},
          {"reconciliatie", "Bank reconciliatie", cp(0x1F517)},
          {"btw", "BTW Aangifte", cp(0x1F9FE)},
          {"icp", "Opgaaf ICP", cp(0x1F30D)},
          {"grootboek", "Grootboek", cp(0x1F4D2)},
          {"winstverlies", "Winst & Verlies", cp(0x1F4CA)},
          {"balans", "Balans", cp(0x2696, 0xFE0F)},
          {"rapportages", "Rapportages", cp(0x1F4C8)}}},
        {"Configuratie",
         {{"herinneringen", "Herinneringen", cp(0x2709, 0xFE0F)},
          {"accountant", "Accountant export", cp(0x1F5C2, 0xFE0F)},
          {"rekeningen", "Rekeningschema", cp(0x1F4D6)},
          {"wijzigingen", "Wijzigingen", cp(0x1F50F)},
          {"instellingen", "Instellingen", cp(0x2699, 0xFE0F)}}},
    };
    return sections;
}

QString nav_button_text(const SidebarEntry& e) {
    return QStringLiteral("  ") + e.icon + QStringLiteral("  ") + e.label;
}
