#include "purchases/ubl_regeling.h"

#include "core/btw_regeling.h"

QString inkoop_regeling_uit_ubl(const QStringList& categorieen, const QString& verkoper_land,
                                const QString& koper_land) {
    const QString land = btw::land_code(verkoper_land);
    const bool buitenland = !land.isEmpty() && land != btw::land_code(koper_land);
    // The first category that shifts VAT to us decides; the rest of such a document charges none.
    for (const QString& c : categorieen) {
        const QString code = c.trimmed().toUpper();
        if (code == QLatin1String("AE"))
            return !buitenland ? btw::VERLEGD : btw::is_eu_land(land) ? btw::EU : btw::BUITEN_EU;
        if (code == QLatin1String("K")) return btw::EU;
        if (code == QLatin1String("G") || code == QLatin1String("O")) return btw::BUITEN_EU;
    }
    return btw::BINNENLAND;
}
