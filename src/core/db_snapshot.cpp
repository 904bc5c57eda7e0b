#include "core/db_snapshot.h"

#include "core/db.h"

#include <QFile>
#include <QSqlDriver>
#include <QThread>
#include <sqlite3.h>

QString maak_db_snapshot(const QString& target) {
    try {
        Db bron = get_db();
        const QVariant h = bron.handle().driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0)
            return QStringLiteral("De database geeft geen SQLite-verbinding.");
        sqlite3* src = *static_cast<sqlite3* const*>(h.constData());
        if (!src) return QStringLiteral("De database is niet geopend.");
        QFile::remove(target);
        sqlite3* dst = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(target).constData(), &dst,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            const QString why = QString::fromUtf8(dst ? sqlite3_errmsg(dst) : "geen geheugen");
            sqlite3_close(dst);
            return why;
        }
        sqlite3_backup* b = sqlite3_backup_init(dst, "main", src, "main");
        if (!b) {
            const QString why = QString::fromUtf8(sqlite3_errmsg(dst));
            sqlite3_close(dst);
            return why;
        }
        // All pages in one step, so the copy is of one moment; a writer holding the file makes us wait.
        int rc = SQLITE_OK;
        for (int poging = 0; poging < 500; ++poging) {
            rc = sqlite3_backup_step(b, -1);
            if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
            QThread::msleep(10);
        }
        sqlite3_backup_finish(b);
        const QString why = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errstr(rc));
        if (sqlite3_close(dst) != SQLITE_OK && why.isEmpty())
            return QStringLiteral("De kopie kan niet worden gesloten.");
        if (!why.isEmpty()) QFile::remove(target);
        return why;
    } catch (const DbError& e) {
        return e.text();
    }
}

QString db_controle(const QString& path, bool snel) {
    try {
        Db db(path);
        QSqlQuery q =
            db.exec(snel ? QStringLiteral("PRAGMA quick_check") : QStringLiteral("PRAGMA integrity_check"));
        QStringList regels;
        while (next_row(q))
            regels << q.value(0).toString();
        return regels.join(QLatin1Char('\n'));
    } catch (const DbError& e) {
        return e.text();
    }
}
