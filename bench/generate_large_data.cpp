#include "large_data.h"

#include "core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "gebruik: generate_large_data MAP\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    if (QFile::exists(QDir(dir).filePath("velmora.db"))) {
        std::fprintf(stderr, "%s bevat al een database\n", argv[1]);
        return 1;
    }
    set_data_dir_for_tests(dir);
    generate_large_data();
    return 0;
}
