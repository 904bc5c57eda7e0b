// The statutory interest rates built into the program, as data. Commercial: the ECB main refinancing
// rate plus 8 points, set per half year; non-commercial: set by order in council. A rate that stays the
// same needs no new entry. Later rates go into the data directory's wettelijke_rente.json.
extern const char* const WETTELIJKE_RENTE_JSON;
const char* const WETTELIJKE_RENTE_JSON = R"json({
  "handelstransacties": [
    {"vanaf": "2015-01-01", "procent": 8.05},
    {"vanaf": "2016-07-01", "procent": 8.00},
    {"vanaf": "2023-01-01", "procent": 10.50},
    {"vanaf": "2023-07-01", "procent": 12.00},
    {"vanaf": "2024-01-01", "procent": 12.50},
    {"vanaf": "2024-07-01", "procent": 12.25},
    {"vanaf": "2025-01-01", "procent": 11.15},
    {"vanaf": "2025-07-01", "procent": 10.15}
  ],
  "niet_handelstransacties": [
    {"vanaf": "2015-01-01", "procent": 2.00},
    {"vanaf": "2023-01-01", "procent": 4.00},
    {"vanaf": "2023-07-01", "procent": 6.00},
    {"vanaf": "2024-01-01", "procent": 7.00},
    {"vanaf": "2025-01-01", "procent": 6.00},
    {"vanaf": "2026-01-01", "procent": 4.00}
  ]
})json";
