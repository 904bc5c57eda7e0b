#pragma once

class QWidget;

// "📤 UBL" of a stored sales invoice or credit note: asks where to save ("<number>.xml") and writes the
// e-invoice there with its PDF inside; informs "UBL opgeslagen" with the path, or names in a warning
// what must be filled in first.
void factuur_ubl_opslaan(QWidget* parent, int factuur_id);
