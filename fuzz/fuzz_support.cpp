#include "fuzz_support.h"

#include "core/credential_store.h"
#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace fuzz {

namespace {
QTemporaryDir* map() {
    static QTemporaryDir dir;
    return &dir;
}
} // namespace

void start() {
    static bool klaar = false;
    if (klaar) return;
    klaar = true;
    static int argc = 1;
    static char naam[] = "velmora_fuzz";
    static char* argv[] = {naam, nullptr};
    static QCoreApplication app(argc, argv);
    credentials::use_file_store_only(true);
    QDir(map()->path()).mkpath(QStringLiteral("Boekhoud"));
    QDir(map()->path()).mkpath(QStringLiteral("werk"));
    set_data_dir_for_tests(map()->filePath(QStringLiteral("Boekhoud")));
    QDir::setCurrent(map()->filePath(QStringLiteral("werk")));
}

QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString bestand(const uint8_t* data, size_t size, const QString& naam) {
    const QString pad = map()->filePath(naam);
    QFile f(pad);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    return pad;
}

} // namespace fuzz
