#include "support/test_files.h"

#include "core/settings.h"

#include <QFile>
#include <QTest>

void write_file(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(f.write(bytes), qint64(bytes.size()));
}

QByteArray read_file(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void set_settings(const QList<std::pair<QString, QString>>& values) {
    Settings s = load_settings();
    for (const auto& [key, value] : values)
        s.set(key, value);
    save_settings(s);
}
