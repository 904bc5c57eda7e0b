#include "core/status.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/look.h"

int dagen_open(const QString& iso_date) {
    const QDate d = parse_iso_datum(iso_date);
    if (!d.isValid()) return 0;
    return int(d.daysTo(today()));
}

int te_laat_dagen(const QString& iso_date, const QString& status) {
    if (status != QLatin1String("openstaand")) return 0;
    const int days = dagen_open(iso_date);
    return days > 30 ? days : 0;
}

BadgeColors badge_colors(const QString& status) {
    if (status == QLatin1String("betaald")) return {LOOK_GREEN_400, LOOK_GREEN_400_A12, LOOK_GREEN_400_A20};
    if (status == QLatin1String("openstaand"))
        return {LOOK_AMBER_400, LOOK_AMBER_400_A12, LOOK_AMBER_400_A20};
    if (status == QLatin1String("vervallen")) return {LOOK_RED_400, LOOK_RED_400_A12, LOOK_RED_400_A20};
    return {LOOK_TEXT_MUTED, LOOK_MUTED_A12, LOOK_MUTED_A20};
}

QString badge_style(const QString& status) {
    const BadgeColors c = badge_colors(status);
    return QStringLiteral("color: %1; background: %2; border: 1px solid %3; border-radius: 10px; "
                          "padding: 2px 8px; font-weight: bold;")
        .arg(c.text, c.background, c.border);
}

QString te_laat_style() {
    return QStringLiteral("background: " LOOK_RED_100 "; color: " LOOK_RED_600
                          "; border: 1px solid " LOOK_RED_300 "; border-radius: 4px; "
                          "padding: 1px 6px; font-weight: bold;");
}

QString te_laat_text(int days) {
    return QStringLiteral("⚠ %1d").arg(days);
}
