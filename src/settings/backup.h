#pragma once
#include <QList>
#include <QString>
#include <utility>

// The member names of a backup, the same on every machine whatever the data directory is called.
inline constexpr const char* BACKUP_DB = "Boekhoud/velmora.db";
inline constexpr const char* BACKUP_SETTINGS = "Boekhoud/velmora_settings.json";
inline constexpr const char* BACKUP_LAYOUT = "factuur_layout.json";
// Every other member's name, SHA-256 and size, as JSON; written last.
inline constexpr const char* BACKUP_MANIFEST = "velmora_manifest.json";

// The refusal of an archive without the database.
extern const QString GEEN_VELMORA_BACKUP;

// Writes a snapshot of the database (never the live file), the settings file, the layout file (from the
// working directory), the logo at logo_pad and the attachment store into a ZIP at zip_path, with a
// manifest of them. (true, "") or (false, the reason); a failed backup keeps an older file of that name.
std::pair<bool, QString> maak_backup(const QString& zip_path, const QString& logo_pad);

// Reads the archive whole against its manifest (every member listed, of the listed size and SHA-256)
// and, with `database` set, checks the integrity of the database in it. "" or the reason. An archive
// from before manifests passes on its database alone.
QString controleer_backup(const QString& zip_path, bool database);

// Puts a backup back, all or nothing: the archive is checked whole before any file is touched (safe
// member names, the manifest, a database that passes the integrity check and is ours), the known
// members are extracted beside their targets and then renamed in, and the restored database is
// migrated. Stored attachments are only ever added. On failure every file is as it was. (true, "") or
// (false, the reason).
std::pair<bool, QString> zet_backup_terug(const QString& zip_path);

// What a restore that was broken off (the program killed half-way) left beside the files it replaces.
struct HerstelRest {
    QString bestand; // the file it belongs to
    QString kopie;   // where the copy is (the file itself once put back)
};
struct HerstelOpruiming {
    QList<HerstelRest> teruggezet; // set-aside copies put back where their file was missing
    QList<HerstelRest> bewaard;    // copies kept: the only copy of a missing file, not put back
};

// Run at start, before anything reads the files: the extracted copies of a broken-off restore are
// removed, and so are the set-aside copies of files that are in place. A set-aside copy of a file that is
// missing is the only copy of it: it is put back (the database with its journal), or kept when there are
// several or the rename fails.
HerstelOpruiming ruim_herstel_resten();

// What to tell the user about it; empty when there is nothing to tell.
QString herstel_melding(const HerstelOpruiming& opruiming);
