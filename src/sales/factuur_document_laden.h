#pragma once
#include <QString>
#include <optional>
#include <utility>

#include "documents/factuur_document.h"

// Stored invoices read into the plain documents that documents/ draws and writes.

// The stored invoice with its lines and its customer; nothing when no invoice has that id.
// Throws DbError when the database cannot be read.
std::optional<FactuurDocument> load_factuur_document(int factuur_id);

// The newest sales invoice (laatste_verkoopfactuur_id), which previews draw; nothing when there is
// none. Throws DbError when the database cannot be read.
std::optional<FactuurDocument> nieuwste_factuur_document();

// Draws the stored invoice through the saved layout (or the default one) with the saved settings:
// as draw_factuur_pdf, or (false, "Factuur niet gevonden") when no invoice has that id. Never throws.
std::pair<bool, QString> generate_factuur_pdf(int factuur_id, const QString& filepath);

// The stored invoice or credit note with the saved settings and its PDF drawn through the saved
// layout; a credit note refers to the invoice whose number its reference names, when that exists.
// As write_factuur_ubl, or (false, "Factuur niet gevonden"). Never throws.
std::pair<bool, QString> generate_factuur_ubl(int factuur_id, const QString& filepath);
