#include "app/backup_planner.h"

#include "core/bijlagen_store.h"
#include "core/clock.h"
#include "core/db.h"
#include "core/db_snapshot.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/ui/prompts.h"
#include "settings/automatische_backup.h"
#include "settings/backup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

BackupPlanner::BackupPlanner(QObject* parent) : QObject(parent) {
    timer_.setInterval(60 * 60 * 1000);
    connect(&timer_, &QTimer::timeout, this, &BackupPlanner::kijk);
}

void BackupPlanner::start() {
    timer_.start();
}

void BackupPlanner::kijk() {
    const Settings s = load_settings();
    const QString map = backup_map(s);
    const QDateTime nu = QDateTime::currentDateTime();
    if (automatische_backup_nodig(map, nu)) maak_automatische_backup(map, nu, s.value("logo_pad"));
}

void BackupPlanner::bij_afsluiten() {
    timer_.stop();
    const Settings s = load_settings();
    maak_automatische_backup(backup_map(s), QDateTime::currentDateTime(), s.value("logo_pad"));
}

namespace {
// Damage as SQLite names it; a lock or a read-only file is not damage.
bool beschadigd(QString& wat) {
    if (!QFileInfo(db_file()).isFile()) return false;
    try {
        Db db(db_file());
        QSqlQuery q = db.exec(QStringLiteral("PRAGMA quick_check"));
        QStringList regels;
        while (next_row(q))
            regels << q.value(0).toString();
        wat = regels.join(QLatin1Char('\n'));
        return wat != QLatin1String("ok");
    } catch (const DbError& e) {
        wat = e.text();
        const int code = e.code() & 0xff;
        return code == 11 || code == 26; // SQLITE_CORRUPT, SQLITE_NOTADB
    }
}
} // namespace

void controleer_database_bij_start() {
    QString wat;
    if (!beschadigd(wat)) return;
    QString tekst = QStringLiteral("De database %1 is beschadigd:\n%2")
                        .arg(QDir::toNativeSeparators(db_file()), wat.left(500));
    const auto goed = nieuwste_goede_backup(backup_map(load_settings()));
    if (!goed) {
        prompts::warning(
            nullptr, QStringLiteral("Database beschadigd"),
            tekst + QStringLiteral("\n\nEr is geen automatische backup die in orde is. Zet zo nodig een "
                                   "backup terug via Instellingen."));
        return;
    }
    const QString bewaard = QDir(data_dir())
                                .filePath(QStringLiteral("velmora-beschadigd-%1.db")
                                              .arg(QDateTime::currentDateTime().toString("yyyyMMdd_HHmmss")));
    tekst +=
        QStringLiteral("\n\nDe nieuwste automatische backup die in orde is, is van %1.\nDie terugzetten? De "
                       "beschadigde database wordt bewaard als %2.")
            .arg(goed->moment.toString(QStringLiteral("dd-MM-yyyy HH:mm")),
                 QDir::toNativeSeparators(bewaard));
    if (!prompts::question(nullptr, QStringLiteral("Database beschadigd"), tekst)) return;
    if (!QFile::copy(db_file(), bewaard)) {
        prompts::critical(
            nullptr, QStringLiteral("Fout"),
            QStringLiteral("De beschadigde database kan niet worden bewaard als %1; er is niets "
                           "teruggezet.")
                .arg(QDir::toNativeSeparators(bewaard)));
        return;
    }
    const auto [ok, fout] = zet_backup_terug(goed->pad);
    if (ok)
        prompts::information(nullptr, QStringLiteral("Backup teruggezet"),
                             QStringLiteral("De backup van %1 is teruggezet.")
                                 .arg(goed->moment.toString(QStringLiteral("dd-MM-yyyy HH:mm"))));
    else
        prompts::critical(nullptr, QStringLiteral("Fout"), QStringLiteral("Terugzetten mislukt:\n") + fout);
}

void bijlagen_na_start(bool read_only) {
    if (read_only) return;
    try {
        const QStringList weg = bijlagen_ontbrekend_melden();
        if (!weg.isEmpty())
            prompts::warning(
                nullptr, QStringLiteral("Bijlagen"),
                QStringLiteral("Deze bijlagen stonden niet meer op hun plaats en konden niet in de "
                               "administratie worden opgenomen:\n• ") +
                    weg.join(QStringLiteral("\n• ")) +
                    QStringLiteral("\n\nDe boekingen houden het oude pad als notitie."));
        ruim_oude_bijlagen_op(today());
    } catch (const DbError&) {
        // Nothing here may keep the program from starting.
    }
}
