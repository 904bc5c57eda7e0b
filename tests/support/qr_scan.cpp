#include "support/qr_scan.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

namespace {
bool run(const QString& program, const QStringList& args, QByteArray* out, QString* fout) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        if (fout) *fout = program + QStringLiteral(" did not finish: ") + p.errorString();
        return false;
    }
    if (out) *out = p.readAllStandardOutput();
    if (p.exitCode() != 0) {
        if (fout)
            *fout = program + QStringLiteral(" exit ") + QString::number(p.exitCode()) +
                    QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError());
        return false;
    }
    return true;
}
} // namespace

std::optional<QByteArray> scan_qr(const QString& pdf, int page, QString* fout) {
    QTemporaryDir dir;
    const QString prefix = QDir(dir.path()).filePath(QStringLiteral("pagina"));
    const QString nr = QString::number(page + 1);
    if (!run(QStringLiteral("pdftoppm"),
             {"-r", "300", "-f", nr, "-l", nr, "-singlefile", "-png", pdf, prefix}, nullptr, fout))
        return std::nullopt;
    QByteArray out;
    // -Sbinary: the bytes of the code as they are, without a guess at their character set.
    if (!run(QStringLiteral("zbarimg"), {"--raw", "-q", "-Sbinary", prefix + QStringLiteral(".png")}, &out,
             fout))
        return std::nullopt;
    return out;
}
