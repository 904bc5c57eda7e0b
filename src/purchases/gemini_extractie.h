#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

#include "purchases/factuur_extractie.h"

// Reads a supplier's PDF invoice through Google's Gemini API (model gemini-2.5-flash, generateContent):
// the whole file with a fixed Dutch instruction out, a JSON object with the figures and lines back.

// With the key of the settings. Nothing without a key or when the file cannot be read (nothing is sent
// then); otherwise the result or its error form. Blocks for at most 30 seconds and never throws.
std::optional<FactuurExtractie> parse_invoice_gemini(const QString& path);
// The same for a PDF already read and a key (surrounding white space ignored).
std::optional<FactuurExtractie> parse_invoice_gemini(const QByteArray& pdf, const QString& api_key);

// The steps, apart for tests.
extern const QString GEMINI_INSTRUCTIE;
QByteArray gemini_request_body(const QByteArray& pdf);
// The result, or its error form, from the body of a successful response.
FactuurExtractie gemini_lees_antwoord(const QByteArray& body);
