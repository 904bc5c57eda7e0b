#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class Db;
class Settings;
class QSqlDatabase;

// The change log: every insert, change and delete of the records the tax office may ask about lands in
// `wijzigingen`, written by triggers inside the very statement that makes the change, so the change and
// its row are committed or rolled back together whichever code path writes. Each row's hash is SHA-256
// over the previous row's hash and this row's content, so an edited, removed or slipped-in row breaks
// the chain. The same triggers refuse changes to final invoices, to documents in closed fiscal years
// and, unless a correction was confirmed, to documents in filed VAT periods.
namespace wijzigingslog {

// The tables whose changes are logged.
const QStringList& GELOGDE_TABELLEN();

// Registers the SQL functions the triggers use on a freshly opened connection (called by Db).
void registreer_functies(const QSqlDatabase& handle);

// Creates the log and filed-returns tables and (re)creates every trigger from the tables' current
// columns, so columns added later are logged too. Runs inside init_db's transaction.
// In an administration that existed before invoices could be final (`bestaande_administratie`), the
// sales invoices and credit notes that may have been sent become final once: paid, expired, cancelled
// or credited ones, and every one dated before the day of the migration; their count waits in _meta
// under `definitief_migratie` until the user has been told (`definitief_migratie_gemeld`).
void installeer(Db& db, bool bestaande_administratie);

// The number of invoices the migration made final, when the user has not been told yet; marks it told.
std::optional<int> definitief_migratie_te_melden();

// The hash of a row: SHA-256 (hex) over the previous hash and the row's fields.
QString rij_hash(const QString& vorige, const QString& tijd, const QString& tabel, qint64 rij_id,
                 const QString& actie, const QString& oud, const QString& nieuw);

// Appends a row written by the program itself (the settings, which live in a file, and the start of a
// chain), on the caller's connection.
void schrijf(Db& db, const QString& tabel, qint64 rij_id, const QString& actie, const QString& oud,
             const QString& nieuw);

// Whether a setting appears on invoices (the own details, the invoice texts and looks, the logo).
bool is_factuur_instelling(const QString& key);
// Logs one row for the settings whose invoice keys changed, right after the file was saved: the old
// and new values of those keys. Without an administration yet (or when the database fails) nothing is
// logged; the saved settings stay saved.
void log_instellingen(const QHash<QString, QString>& vorige, const Settings& nieuw);

// Empties the log and starts a new chain whose first row says why; inside the caller's transaction.
void begin_nieuwe_keten(Db& db, const QString& reden);
// For a fresh start of the whole administration: the filed returns go and the log starts anew.
void wis_voor_nieuwe_start(Db& db);

struct Wijziging {
    qint64 id = 0;
    QString tijd, tabel;
    qint64 rij_id = 0;
    QString actie, oud, nieuw, hash;
};
struct WijzigingFilter {
    QString tabel; // empty: all
    QString van;   // ISO date, inclusive; empty: open
    QString tot;   // ISO date, inclusive; empty: open
    int limiet = 5000;
};
// Newest first.
QList<Wijziging> load_wijzigingen(const WijzigingFilter& filter);
QStringList tabellen_in_log();

struct KetenControle {
    bool intact = true;
    qint64 rijen = 0;
    std::optional<qint64> eerste_fout; // id of the first row that does not fit (0: rows gone at the end)
    QString tekst() const;             // "Keten intact (n regels)" or where it breaks
};
KetenControle controleer_keten(Db& db);
KetenControle controleer_keten();

// While one lives, the locks of final documents, closed years and filed periods are lifted: for a reset
// of the whole administration and the program's own migrations. The changes are still logged.
class SlotenOpen {
public:
    SlotenOpen();
    ~SlotenOpen();
    SlotenOpen(const SlotenOpen&) = delete;
    SlotenOpen& operator=(const SlotenOpen&) = delete;
};

// While one lives, documents in filed VAT periods may change: the user confirmed a correction.
class CorrectieBevestigd {
public:
    CorrectieBevestigd();
    ~CorrectieBevestigd();
    CorrectieBevestigd(const CorrectieBevestigd&) = delete;
    CorrectieBevestigd& operator=(const CorrectieBevestigd&) = delete;
};

// The messages the locks give (also used by the stores and dialogs).
QString melding_definitief();
QString melding_gesloten_jaar();
QString melding_ingediend();
bool is_slot_melding(const QString& text);

// Whether a date falls in a closed fiscal year / a filed VAT period (on the caller's connection).
bool in_gesloten_jaar(Db& db, const QString& datum);
bool in_ingediende_periode(Db& db, const QString& datum);

} // namespace wijzigingslog
