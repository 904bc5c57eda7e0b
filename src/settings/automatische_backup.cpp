#include "settings/automatische_backup.h"

#include "core/backup_melding.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/settings.h"
#include "settings/backup.h"
#include "settings/backup_bewaren.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {
const QString VOORVOEGSEL = QStringLiteral("velmora-backup-");
const QString NAAM_VORM = QStringLiteral("yyyy-MM-dd_HHmmss");

// Notes go into the database; a read-only administration still gets its backup, without the note.
void noteer(const QString& sql, const QVariantList& binds) {
    try {
        get_db().exec(sql, binds);
    } catch (const DbError&) {
    }
}

// What a backup killed half-way left: libzip's unfinished archive and our snapshot and manifest.
void ruim_resten_op(const QDir& map) {
    for (const QString& naam : map.entryList(
             {VOORVOEGSEL + QStringLiteral("*.zip.*"), QLatin1Char('.') + VOORVOEGSEL + QStringLiteral("*")},
             QDir::Files | QDir::Hidden))
        QFile::remove(map.filePath(naam));
}
} // namespace

QString backup_map(const Settings& settings) {
    const QString gekozen = settings.value("backup_map").trimmed();
    return gekozen.isEmpty() ? QDir(data_dir()).filePath(QStringLiteral("backups")) : gekozen;
}

QString automatische_backup_naam(const QDateTime& moment) {
    return VOORVOEGSEL + moment.toString(NAAM_VORM) + QStringLiteral(".zip");
}

std::optional<QDateTime> moment_van_backup(const QString& bestandsnaam) {
    static const QRegularExpression vorm(
        QStringLiteral("^velmora-backup-(\\d{4}-\\d{2}-\\d{2}_\\d{6})\\.zip$"));
    const QRegularExpressionMatch m = vorm.match(bestandsnaam);
    if (!m.hasMatch()) return std::nullopt;
    const QDateTime t = QDateTime::fromString(m.captured(1), NAAM_VORM);
    if (!t.isValid()) return std::nullopt;
    return t;
}

QList<AutomatischeBackup> automatische_backups(const QString& map) {
    QHash<QString, std::pair<qint64, QString>> controles;
    try {
        for (const QSqlRecord& r : get_db().rows("SELECT bestand, grootte, uitkomst FROM backup_controles"))
            controles.insert(r.value(0).toString(), {r.value(1).toLongLong(), r.value(2).toString()});
    } catch (const DbError&) {
    }
    QList<AutomatischeBackup> uit;
    const QDir dir(map);
    for (const QFileInfo& f : dir.entryInfoList({VOORVOEGSEL + QStringLiteral("*.zip")}, QDir::Files)) {
        const auto moment = moment_van_backup(f.fileName());
        if (!moment) continue;
        AutomatischeBackup b{f.absoluteFilePath(), *moment, f.size(), {}};
        const auto c = controles.value(f.fileName());
        if (c.first == f.size()) b.controle = c.second;
        uit.append(b);
    }
    std::sort(uit.begin(), uit.end(), [](const auto& a, const auto& b) { return a.moment > b.moment; });
    return uit;
}

BackupUitkomst maak_automatische_backup(const QString& map, const QDateTime& nu, const QString& logo_pad) {
    BackupUitkomst uit;
    const QDir dir(map);
    if (!QDir().mkpath(map)) {
        uit.melding =
            QStringLiteral("De backupmap %1 kan niet worden aangemaakt.").arg(QDir::toNativeSeparators(map));
        noteer_backup_uitkomst(uit.melding, nu);
        return uit;
    }
    ruim_resten_op(dir);
    uit.pad = dir.filePath(automatische_backup_naam(nu));
    const auto [ok, fout] = maak_backup(uit.pad, logo_pad);
    if (!ok) {
        uit.melding = fout;
        noteer_backup_uitkomst(fout, nu);
        return uit;
    }
    // Read back whole: a backup that cannot be read is no backup.
    const QString controle = controleer_backup(uit.pad, false);
    noteer("INSERT OR REPLACE INTO backup_controles (bestand, grootte, uitkomst, gecontroleerd) VALUES "
           "(?,?,?,?)",
           {QFileInfo(uit.pad).fileName(), QFileInfo(uit.pad).size(),
            controle.isEmpty() ? QStringLiteral("ok") : controle, nu.toString(Qt::ISODate)});
    if (!controle.isEmpty()) {
        uit.melding = QStringLiteral("De nieuwe backup is onleesbaar: ") + controle;
        noteer_backup_uitkomst(uit.melding, nu);
        return uit;
    }
    uit.ok = true;
    noteer_backup_uitkomst({}, nu);

    QList<QDateTime> momenten;
    const QList<AutomatischeBackup> alle = automatische_backups(map);
    for (const AutomatischeBackup& b : alle)
        momenten.append(b.moment);
    const QList<QDateTime> houden = te_bewaren_backups(momenten);
    const QSet<QDateTime> blijft(houden.cbegin(), houden.cend());
    for (const AutomatischeBackup& b : alle)
        if (!blijft.contains(b.moment) && QFile::remove(b.pad))
            noteer("DELETE FROM backup_controles WHERE bestand = ?", {QFileInfo(b.pad).fileName()});
    return uit;
}

bool automatische_backup_nodig(const QString& map, const QDateTime& nu) {
    const QList<AutomatischeBackup> alle = automatische_backups(map);
    return alle.isEmpty() || alle.first().moment.secsTo(nu) >= 24 * 3600;
}

std::optional<AutomatischeBackup> nieuwste_goede_backup(const QString& map) {
    for (const AutomatischeBackup& b : automatische_backups(map))
        if (controleer_backup(b.pad, true).isEmpty()) return b;
    return std::nullopt;
}
