#pragma once
#include <QString>
#include <nlohmann/json.hpp>
#include <optional>

// Reads a JSON text the program keeps (settings, layout) into an ordered_json, in one pass: keys keep
// their order without a search through the object per key, and a key that comes twice keeps its first
// place with its last value, as nlohmann's own parser does. Nesting deeper than `max_diepte` or more than
// `max_sleutels` keys in all refuse the text, far above what any real file holds.
constexpr int JSON_MAX_DIEPTE = 100;
constexpr int JSON_MAX_SLEUTELS = 10000;

struct JsonGelezen {
    std::optional<nlohmann::ordered_json> waarde;
    QString fout; // a Dutch sentence when `waarde` is empty; names the limit that was passed
};
JsonGelezen lees_json(const char* begin, const char* end, int max_diepte = JSON_MAX_DIEPTE,
                      int max_sleutels = JSON_MAX_SLEUTELS);
