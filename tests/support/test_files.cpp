#include "support/test_files.h"

#include "core/settings.h"

#include <QDir>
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

namespace {
void make_dir(const QString& path) {
    QVERIFY2(QDir().mkpath(path), qPrintable(path));
}
} // namespace

QString unwritable_target(const QString& dir, const QString& kind, const QString& name) {
    const QDir d(dir);
    if (kind == "underfile") {
        write_file(d.filePath("bestand"), "oud");
        return d.filePath("bestand/" + name);
    }
    const QString path = d.filePath(name);
    if (kind == "dir") {
        make_dir(path);
        write_file(path + "/binnen.txt", "oud");
    } else {
        write_file(path, "oud");
        make_dir(path + ".part");
    }
    return path;
}

void unwritable_target_rows() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("existing directory") << "dir";
    QTest::newRow("under a file") << "underfile";
    QTest::newRow("old file, write fails") << "oldfile";
}

void awkward_text_rows() {
    QTest::addColumn<QString>("naam");
    QTest::newRow("markup") << QStringLiteral("Jan & <Piet> \"B.V.\" \\ 'x' ]]>");
    QTest::newRow("emoji") << QStringLiteral("Bloem 🌷 Shop");
    QTest::newRow("line breaks") << QStringLiteral("Regel een\r\nRegel twee\nDrie");
    QTest::newRow("500 characters") << QString(500, QChar('W'));
    QTest::newRow("control characters") << QStringLiteral("Bel\u0007Tab\tVT\u000bEind");
    QTest::newRow("escape lookalike") << QStringLiteral("_x0041_ blijft _X00e9_");
    QTest::newRow("huge") << QString(40000, QChar('H'));
}
