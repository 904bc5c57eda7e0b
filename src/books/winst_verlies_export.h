#pragma once
#include <QString>
#include <utility>

struct WinstVerlies;

// The one-sheet workbook "Winst & Verlies"; costs are written negative. Answers (true, path) or
// (false, the writer's reason).
std::pair<bool, QString> export_winst_verlies_xlsx(const WinstVerlies& w, const QString& path);
