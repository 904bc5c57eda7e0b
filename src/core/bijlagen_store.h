#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Db;

// The administration's own copies of the files its documents rest on: purchase PDFs, received e-invoices
// and the sales invoices as they left the program. Each content is stored once, by its SHA-256, under
// "bijlagen" in the data directory; a table names it and links it to its documents, with the document's
// date, so the copy outlives the document for the years the law asks.

// What a document points at: "factuur" is a row of facturen.
inline constexpr const char* DOC_FACTUUR = "factuur";
// What the file is to the document.
inline constexpr const char* SOORT_BIJLAGE = "bijlage";             // the purchase invoice's own file
inline constexpr const char* SOORT_UBL_ONTVANGEN = "ubl";           // the e-invoice as received
inline constexpr const char* SOORT_VERZONDEN_PDF = "verzonden_pdf"; // the sales PDF as it left
inline constexpr const char* SOORT_VERZONDEN_UBL = "verzonden_ubl"; // the sales UBL as it left

// How many years after the document's date a stored file is kept.
inline constexpr int BEWAARTERMIJN_JAREN = 7;

struct Bijlage {
    qint64 id = 0;
    QString sha256; // lower-case hex
    QString naam;   // the name the file had, as linked to this document
    QString type;   // the extension, lower case ("pdf", "xml")
    qint64 grootte = 0;
    QString opgeslagen; // ISO date and time it was first stored
};

QString bijlagen_dir();                         // "bijlagen" in the data directory
QString bijlage_bestand(const QString& sha256); // bijlagen/ab/abcdef…
// The member name of a stored file in a backup, and the other way round (nullopt for other names).
QString bijlage_member(const QString& sha256);
std::optional<QString> bijlage_van_member(const QString& member);
bool is_sha256(const QString& text);

// The schema of the store; run by init_db, safe to run again.
void maak_bijlagen_tabellen(Db& db);

// Stores the bytes (once per content; written beside the target and renamed in) and their row; answers
// the row. Throws DbError with a Dutch reason when the file cannot be written.
Bijlage bewaar_bijlage_data(Db& db, const QByteArray& data, const QString& naam);
// The same for a file on disk; throws DbError when it cannot be read.
Bijlage bewaar_bijlage_bestand(Db& db, const QString& pad, const QString& naam = {});

// Links a stored file to a document; linking the same file the same way again adds nothing.
void koppel_bijlage(Db& db, const QString& document_type, int document_id, const QString& soort,
                    const Bijlage& bijlage, const QString& document_datum, const QString& oud_pad = {});

// The newest file of that kind linked to the document.
std::optional<Bijlage> document_bijlage(Db& db, const QString& document_type, int document_id,
                                        const QString& soort);

// A read-only copy of a stored file in this run's temporary folder, under the name it had; empty when
// the stored file is missing.
QString bijlage_kopie_om_te_openen(const Bijlage& bijlage);

// Keeps a sales invoice's PDF or UBL as it leaves the program (saved, printed, mailed, written), so the
// books hold what the customer got. Never throws: answers "" or the reason.
QString bewaar_uitgaand_document(int factuur_id, const QString& pad, const QString& soort);

// The attachments of documents dated van..tot (ISO, inclusive), with the document's number.
struct PeriodeBijlage {
    QString document_nummer;
    QString document_datum;
    QString soort;
    Bijlage bijlage;
};
QList<PeriodeBijlage> bijlagen_in_periode(Db& db, const QString& van, const QString& tot);

// Copies every attachment still only named by a path (facturen.bijlage_pad) into the store and links it;
// a path that is gone is recorded once, for bijlagen_ontbrekend_melden. Run by init_db.
void migreer_bijlage_paden(Db& db);

// The old paths that were found missing and not told yet, as "nummer: pad"; marks them told.
QStringList bijlagen_ontbrekend_melden();

// Removes stored files whose every link is past the retention period and whose documents are gone;
// answers how many files went.
int ruim_oude_bijlagen_op(const QDate& vandaag);
