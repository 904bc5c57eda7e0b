// Temporary files of a run: they stay in one folder of the run, which goes when the program ends.
#include "core/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QtTest>
#include <cstdio>

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void temporary_files_share_the_runs_folder();
    void runs_folder_goes_at_exit();
};

void TestPlatform::temporary_files_share_the_runs_folder() {
    const QString dir = platform::run_temp_dir();
    QCOMPARE(QFileInfo(dir).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(QFileInfo(dir).isDir());
    const QString a = platform::unique_temp_path("factuur_", ".pdf");
    const QString b = platform::unique_temp_path("factuur_", ".pdf");
    QVERIFY(a != b);
    for (const QString& path : {a, b}) {
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(dir).absoluteFilePath());
        QVERIFY(QFileInfo(path).fileName().startsWith("factuur_") && path.endsWith(".pdf"));
        QVERIFY(QFileInfo::exists(path)); // the name stays taken until it is written
    }
    QCOMPARE(platform::run_temp_dir(), dir);
}

void TestPlatform::runs_folder_goes_at_exit() {
    // A run of this executable that only makes temporary files and says where.
    QProcess run;
    run.start(QCoreApplication::applicationFilePath(), {"--maak-tijdelijke-bestanden"});
    QVERIFY(run.waitForFinished(10000));
    QCOMPARE(run.exitCode(), 0);
    const QStringList paths =
        QString::fromLocal8Bit(run.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(paths.size(), 3);
    for (const QString& path : paths) {
        QVERIFY(path.startsWith(QDir::tempPath()));
        QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
    }
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], "--maak-tijdelijke-bestanden") == 0) {
        std::printf("%s\n", qPrintable(platform::run_temp_dir()));
        for (int i = 0; i < 2; ++i) {
            const QString path = platform::unique_temp_path("factuur_", ".pdf");
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write("%PDF-1.4\n") < 0) return 1;
            std::printf("%s\n", qPrintable(path));
        }
        return 0;
    }
    TestPlatform test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_platform.moc"
