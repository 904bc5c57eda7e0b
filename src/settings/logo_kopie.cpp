#include "settings/logo_kopie.h"

#include "core/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

std::pair<bool, QString> kopieer_logo(const QString& source) {
    const QFileInfo from(source);
    const QString target =
        QDir(data_dir()).filePath(QStringLiteral("velmora_logo.") + from.suffix().toLower());
    const QFileInfo to(target);
    // Removing the target first would delete the very file we mean to copy.
    if (to.exists() && from.canonicalFilePath() == to.canonicalFilePath())
        return {true, to.absoluteFilePath()};
    if (!from.isFile())
        return {false, QStringLiteral("%1 bestaat niet.").arg(QDir::toNativeSeparators(source))};
    const QString temp = target + QStringLiteral(".nieuw");
    QFile::remove(temp);
    QFile in(source);
    if (!in.copy(temp)) return {false, QStringLiteral("Logo kopiëren mislukt: ") + in.errorString()};
    QFile out(temp);
    if (out.open(QIODevice::ReadWrite)) {
        out.setFileTime(from.lastModified(), QFileDevice::FileModificationTime);
        out.setFileTime(from.lastRead(), QFileDevice::FileAccessTime);
        out.close();
    }
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        return {false, QStringLiteral("Logo kopiëren mislukt: %1 kan niet worden geschreven.")
                           .arg(QDir::toNativeSeparators(target))};
    }
    return {true, to.absoluteFilePath()};
}
