#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class Settings;

// Backups the program makes by itself: at closing and once a day while it runs, into a folder the user
// may choose (a folder another program synchronises is a good one), thinned out by te_bewaren_backups.

// The chosen folder ("backup_map"), or "backups" in the data directory.
QString backup_map(const Settings& settings);

// The file name for a backup made at that moment, and the moment a name stands for.
QString automatische_backup_naam(const QDateTime& moment);
std::optional<QDateTime> moment_van_backup(const QString& bestandsnaam);

struct AutomatischeBackup {
    QString pad;
    QDateTime moment;
    qint64 grootte = 0;
    QString controle; // "ok", the reason it failed its check, or empty when never checked
};
// The automatic backups in the folder, newest first.
QList<AutomatischeBackup> automatische_backups(const QString& map);

struct BackupUitkomst {
    bool ok = false;
    QString pad;     // the new backup
    QString melding; // why it failed
};
// Makes a backup in the folder, reads it back against its manifest, notes the check, removes the
// backups no longer kept and what a broken-off earlier run left; notes the result for the dashboard.
// The previous backups are never touched before the new one is complete.
BackupUitkomst maak_automatische_backup(const QString& map, const QDateTime& nu, const QString& logo_pad);

// Whether the newest automatic backup in the folder is older than a day (or there is none).
bool automatische_backup_nodig(const QString& map, const QDateTime& nu);

// The newest automatic backup that passes its manifest and integrity checks; nullopt when none does.
std::optional<AutomatischeBackup> nieuwste_goede_backup(const QString& map);
