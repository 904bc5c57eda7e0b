#include "core/backup_melding.h"

#include "core/db.h"

void noteer_backup_uitkomst(const QString& fout, const QDateTime& moment) {
    try {
        Db db = get_db();
        Transaction tx(db);
        if (fout.isEmpty()) {
            db.exec("DELETE FROM _meta WHERE key IN ('auto_backup_fout', 'auto_backup_fout_op')");
        } else {
            db.exec("INSERT OR REPLACE INTO _meta (key, value) VALUES ('auto_backup_fout', ?)", {fout});
            db.exec("INSERT OR REPLACE INTO _meta (key, value) VALUES ('auto_backup_fout_op', ?)",
                    {moment.toString(Qt::ISODate)});
        }
        tx.commit();
    } catch (const DbError&) {
    }
}

QString laatste_backup_fout() {
    try {
        Db db = get_db();
        const QString fout = db.scalar("SELECT value FROM _meta WHERE key = 'auto_backup_fout'").toString();
        if (fout.isEmpty()) return {};
        const QDateTime op = QDateTime::fromString(
            db.scalar("SELECT value FROM _meta WHERE key = 'auto_backup_fout_op'").toString(), Qt::ISODate);
        return QStringLiteral("⚠ De automatische backup van %1 is mislukt: %2")
            .arg(op.toString(QStringLiteral("dd-MM-yyyy HH:mm")), fout);
    } catch (const DbError&) {
        return {};
    }
}
