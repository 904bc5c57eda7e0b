#pragma once
#include <QString>
#include <optional>

class QWidget;

// Asks for a logo picture and copies it into the data folder as the program's logo: the stored path,
// or nothing when the user cancelled or the copy failed (then "Fout" with the reason was shown).
std::optional<QString> kies_en_kopieer_logo(QWidget* parent);
