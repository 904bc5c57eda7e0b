#pragma once
#include <QString>
#include <utility>

// Draws the invoice through the saved layout (or the default one) into filepath: (true, filepath),
// or (false, a Dutch message) when the invoice is missing or the file could not be made. Never
// throws. An existing file at filepath survives a failure.
std::pair<bool, QString> generate_factuur_pdf(int factuur_id, const QString& filepath);
