#pragma once

struct Klant;

// Whether a customer buys as a business (commercial interest, costs without a 14-day letter) or as a
// consumer. Until customers carry that choice themselves, one with a KvK or VAT number is a business.
bool klant_is_zakelijk(const Klant& klant);
