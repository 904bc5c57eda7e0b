#include "core/platform.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#ifdef Q_OS_WIN
#include <shellapi.h>
#include <windows.h>
#endif

namespace {
platform::HandOver& recorder() {
    static platform::HandOver r;
    return r;
}

bool hand_over(const QString& action, const QString& path) {
    if (recorder()) {
        recorder()(action, path);
        return true;
    }
    const QString native = QDir::toNativeSeparators(path);
#ifdef Q_OS_WIN
    const std::wstring file = native.toStdWString();
    const wchar_t* verb = action == QLatin1String("print") ? L"print" : L"open";
    auto rc = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, verb, file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    return rc > 32;
#elif defined(Q_OS_MACOS)
    return QProcess::startDetached(
        action == QLatin1String("print") ? QStringLiteral("lpr") : QStringLiteral("open"), {native});
#else
    return QProcess::startDetached(QStringLiteral("xdg-open"), {native});
#endif
}
} // namespace

namespace platform {

bool open_file(const QString& path) {
    return hand_over(QStringLiteral("open"), path);
}
bool print_file(const QString& path) {
    return hand_over(QStringLiteral("print"), path);
}

QString run_temp_dir() {
    // Removed at exit by its destructor: printed and mailed PDFs do not pile up in the system's folder.
    static QTemporaryDir dir(QDir(QDir::tempPath()).filePath(QStringLiteral("velmora-XXXXXX")));
    return dir.isValid() ? dir.path() : QDir::tempPath();
}

QString unique_temp_path(const QString& prefix, const QString& suffix) {
    const QDir dir(run_temp_dir());
    QTemporaryFile f(dir.filePath(prefix + QStringLiteral("XXXXXX") + suffix));
    f.setAutoRemove(false);
    if (!f.open()) return dir.filePath(prefix + suffix);
    return f.fileName();
}

QString safe_file_name(const QString& name) {
    QString out = name;
    for (QChar c : {'/', '\\', ':', '*', '?', '"', '<', '>', '|'})
        out.replace(c, QLatin1Char('-'));
    return out;
}

void set_hand_over_for_tests(HandOver r) {
    recorder() = std::move(r);
}

} // namespace platform
