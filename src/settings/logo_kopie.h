#pragma once
#include <QString>
#include <utility>

// Copies a chosen logo into the data directory as velmora_logo with the source's extension (in lower
// case, as the reset looks for it), keeping its timestamps and replacing a copy of that extension.
// Choosing the copy already in place leaves it as it is. (true, the copy's full path) or (false, why).
std::pair<bool, QString> kopieer_logo(const QString& source);
