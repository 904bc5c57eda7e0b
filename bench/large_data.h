#pragma once
#include <QString>

// A deterministic administration of many years for the benchmarks, written through the program's
// own schema. Today is pinned to the last day of the last year.
struct LargeDataSize {
    int years = 10;
    int last_year = 2024;
    int sales_invoices = 10000;
    int purchase_invoices = 3000;
    int expenses = 6000;
    int trips = 2000;
    int hours = 3000;
    int quotes = 400;
    int credit_notes = 300;
    int customers = 150;
    int suppliers = 60;
    int products = 80;
    int bank_lines = 5000;
    int recurring = 12;
    int stock_movements = 6000;
    int fixed_assets = 400;
    int loans = 60;
};

// Fills the data directory that is currently set (it must hold no database yet).
void generate_large_data(const LargeDataSize& size = {}, unsigned seed = 20241231);

// Points the program at a prepared copy of the large data set: generated once into
// <build>/bench-data and reused afterwards. Also pins today.
void use_large_data();
