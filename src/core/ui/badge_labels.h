#pragma once
#include <QString>

class QLabel;

// A rounded status label in the colours of its status.
QLabel* badge(const QString& status, const QString& kind = {});
// The red late marker ("⚠ 45d") for an open invoice older than 30 days, or nullptr.
QLabel* te_laat_badge(const QString& iso_date, const QString& status);
