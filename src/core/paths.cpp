#include "core/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace {
QString& override_dir() {
    static QString dir;
    return dir;
}
} // namespace

QString data_dir() {
    if (!override_dir().isEmpty()) return override_dir();
#ifdef Q_OS_WIN
    return QStringLiteral("C:\\Boekhoud");
#else
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath("Boekhoud");
#endif
}

QString db_file() {
    return QDir(data_dir()).filePath("velmora.db");
}
QString settings_file() {
    return QDir(data_dir()).filePath("velmora_settings.json");
}
QString credentials_file() {
    return QDir(data_dir()).filePath("velmora_credentials.json");
}

bool ensure_data_dir() {
    return QDir().mkpath(data_dir());
}

void set_data_dir_for_tests(const QString& dir) {
    override_dir() = dir;
}
