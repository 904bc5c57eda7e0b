#include "core/zip_archive.h"

#include <QFile>
#include <QRegularExpression>
#include <zip.h>

namespace {
QString zip_text(zip_error_t* err) {
    return QString::fromUtf8(zip_error_strerror(err));
}
QString zip_text(zip_t* za) {
    return QString::fromUtf8(zip_strerror(za));
}
} // namespace

std::pair<bool, QString> write_zip(const QString& path, const QList<ZipMember>& members) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        const QString text = zip_text(&err);
        zip_error_fini(&err);
        return {false, text};
    }
    for (const ZipMember& m : members) {
        // Opened now, so a file that cannot be read names itself rather than failing at close.
        QFile probe(m.source_path);
        if (!probe.open(QIODevice::ReadOnly)) {
            zip_discard(za);
            return {false, QStringLiteral("%1: %2").arg(m.source_path, probe.errorString())};
        }
        probe.close();
        zip_source_t* src = zip_source_file(za, QFile::encodeName(m.source_path).constData(), 0, -1);
        const zip_int64_t index =
            src ? zip_file_add(za, m.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                : -1;
        if (index < 0) {
            const QString text = zip_text(za);
            if (src) zip_source_free(src);
            zip_discard(za);
            return {false, text};
        }
        zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(za) != 0) {
        const QString text = zip_text(za);
        zip_discard(za);
        return {false, text};
    }
    return {true, QString()};
}

ZipReader::ZipReader(const QString& path) {
    int code = 0;
    za_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!za_) {
        zip_error_t err;
        zip_error_init_with_code(&err, code);
        error_ = zip_text(&err);
        zip_error_fini(&err);
        return;
    }
    const zip_int64_t n = zip_get_num_entries(za_, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(za_, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        names_.append(name ? QString::fromUtf8(name) : QString());
    }
}

ZipReader::~ZipReader() {
    if (za_) zip_discard(za_);
}

namespace {
// Streams a member to `sink` in chunks; libzip reports a wrong checksum on the last read.
template <class Sink> QString read_member(zip_t* za, const QString& name, Sink sink) {
    zip_file_t* zf = zip_fopen(za, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8);
    if (!zf) return zip_text(za);
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    QString error;
    for (;;) {
        const zip_int64_t n = zip_fread(zf, buffer.data(), zip_uint64_t(buffer.size()));
        if (n < 0) {
            error = QString::fromUtf8(zip_file_strerror(zf));
            break;
        }
        if (n == 0) break;
        if (!sink(buffer.constData(), qint64(n))) {
            error = QStringLiteral("schrijven mislukt");
            break;
        }
    }
    zip_fclose(zf);
    return error;
}
} // namespace

QString ZipReader::extract(const QString& name, const QString& target_path) const {
    if (!za_) return error_;
    QFile out(target_path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("%1: %2").arg(target_path, out.errorString());
    const QString error =
        read_member(za_, name, [&](const char* data, qint64 n) { return out.write(data, n) == n; });
    if (!error.isEmpty()) return QStringLiteral("%1: %2").arg(name, error);
    if (!out.flush()) return QStringLiteral("%1: %2").arg(target_path, out.errorString());
    return {};
}

std::pair<bool, QByteArray> ZipReader::read(const QString& name) const {
    if (!za_) return {false, {}};
    QByteArray all;
    const QString error = read_member(za_, name, [&](const char* data, qint64 n) {
        all.append(data, n);
        return true;
    });
    return {error.isEmpty(), all};
}

bool unsafe_member_name(const QString& name) {
    if (name.isEmpty() || name.startsWith(u'/') || name.contains(u'\\')) return true;
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch()) return true;
    for (const QString& segment : name.split(u'/'))
        if (segment == QLatin1String("..")) return true;
    return false;
}
