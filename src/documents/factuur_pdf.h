#pragma once
#include <QString>
#include <utility>

#include "documents/factuur_layout.h"

class Settings;
struct FactuurDocument;

// Draws the invoice through the given layout with the company details of the given settings into
// filepath: (true, filepath), or (false, a Dutch message) when the file could not be made. Touches
// neither the database nor the settings and layout files (only the logo file the settings name), so
// a working copy is drawn as it stands. Never throws; an existing file at filepath survives a failure.
std::pair<bool, QString> draw_factuur_pdf(const FactuurDocument& factuur, const Settings& settings,
                                          const Layout& layout, const QString& filepath);
