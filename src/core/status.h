#pragma once
#include <QString>

// Whole days from a stored date (exactly yyyy-MM-dd) to today: negative in the future, 0 for any
// other text.
int dagen_open(const QString& iso_date);
// Days shown by the late marker, or 0 when the invoice is not late (only "openstaand", more than 30 days).
int te_laat_dagen(const QString& iso_date, const QString& status);

// Colours of a status badge: the status text picks the row, anything else is neutral.
struct BadgeColors {
    QString text;
    QString background;
    QString border;
};
BadgeColors badge_colors(const QString& status);
QString badge_style(const QString& status); // style sheet of the badge label
QString te_laat_style();                    // style sheet of the late marker
QString te_laat_text(int days);             // "⚠ 45d"
