#pragma once
#include <QString>
#include <utility>

// Draws the stored invoice as a one-page PDF at filepath: (true, the written path) or
// (false, the error text). Never throws.
std::pair<bool, QString> generate_factuur_pdf(int factuur_id, const QString& filepath);
