#pragma once
#include <QString>

class QWidget;

// The invoice PDF actions that the editor and the invoice lists share. The stored invoice is drawn,
// never what an editor shows unsaved.

// A new temporary file name for a drawn invoice, in the run's temporary folder (gone at exit).
QString factuur_temp_pdf();

// Asks where to save ("PDF opslaan", the number as the proposed name) and draws the invoice there;
// on success informs "PDF opgeslagen" with gelukt_tekst and the path on the next line.
void factuur_pdf_opslaan(QWidget* parent, int factuur_id, const QString& gelukt_tekst);

// Draws the invoice to a temporary file and hands it to the desktop's printing; when that fails,
// informs "Printen" with open_tekst and the path on the next line.
void factuur_afdrukken(QWidget* parent, int factuur_id, const QString& open_tekst);

// Keeps the PDF or UBL of a sales invoice as it left the program in the attachment store (soort is one
// of the SOORT_VERZONDEN_* kinds); a failure is told, the file itself stands.
void bewaar_als_verzonden(QWidget* parent, int factuur_id, const QString& pad, const char* soort);
