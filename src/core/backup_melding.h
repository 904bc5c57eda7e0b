#pragma once
#include <QDateTime>
#include <QString>

// The result of the last automatic backup, kept in the database for the dashboard: a failure stays
// shown until a backup succeeds. A read-only administration keeps no note.
void noteer_backup_uitkomst(const QString& fout, const QDateTime& moment); // empty fout: it succeeded

// The last automatic backup's failure as the dashboard shows it; empty once one succeeded.
QString laatste_backup_fout();
