#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// ZIP archives through libzip. An archive is built in memory and then written beside its target and
// put in place, so a failed write keeps the file that was there.
struct ZipEntry {
    QString name; // member name as stored, "map/bestand.txt"
    QByteArray data;
};

// Writes the entries, deflated, in the order given. On failure answers false with a Dutch reason.
bool write_zip(const QString& path, const QList<ZipEntry>& entries, QString* reason);

// The members of an archive in their stored order; nothing (and a Dutch reason) when it cannot be read.
std::optional<QList<ZipEntry>> read_zip(const QString& path, QString* reason);
