#include "core/zip_archive.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <limits>
#include <zip.h>

namespace {
QString zip_error_text(zip_error_t* error) {
    return QString::fromUtf8(zip_error_strerror(error));
}

bool fail(QString* reason, const QString& why) {
    if (reason) *reason = why;
    return false;
}

// The bytes of an archive held in a buffer source that was written and closed.
std::optional<QByteArray> source_bytes(zip_source_t* src) {
    if (zip_source_open(src) < 0) return std::nullopt;
    QByteArray bytes;
    if (zip_source_seek(src, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(src);
        if (size >= 0 && zip_source_seek(src, 0, SEEK_SET) == 0) {
            bytes.resize(qsizetype(size));
            if (zip_source_read(src, bytes.data(), zip_uint64_t(size)) != size) bytes.clear();
        }
    }
    zip_source_close(src);
    return bytes;
}
} // namespace

bool write_zip(const QString& path, const QList<ZipEntry>& entries, QString* reason) {
    const QString fout = QStringLiteral("ZIP kon niet worden gemaakt: %1");
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        const QString why = zip_error_text(&error);
        zip_error_fini(&error);
        return fail(reason, fout.arg(why));
    }
    zip_source_keep(buffer); // still needed after zip_close, to read the archive back
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        const QString why = zip_error_text(&error);
        zip_error_fini(&error);
        zip_source_free(buffer);
        return fail(reason, fout.arg(why));
    }
    zip_error_fini(&error);
    for (const ZipEntry& e : entries) {
        // The data lives in `entries` until zip_close has read it.
        zip_source_t* member = zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        const QByteArray name = e.name.toUtf8();
        zip_int64_t index = member ? zip_file_add(archive, name.constData(), member, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            if (member) zip_source_free(member);
            const QString why = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            zip_source_free(buffer);
            return fail(reason, fout.arg(why));
        }
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) < 0) {
        const QString why = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        zip_source_free(buffer);
        return fail(reason, fout.arg(why));
    }
    const std::optional<QByteArray> bytes = source_bytes(buffer);
    zip_source_free(buffer);
    if (!bytes || bytes->isEmpty()) return fail(reason, fout.arg(QStringLiteral("leeg archief")));

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(*bytes) != bytes->size() || !out.commit())
        return fail(reason,
                    QStringLiteral("ZIP kon niet worden opgeslagen in %1: %2").arg(path, out.errorString()));
    return true;
}

std::optional<QList<ZipEntry>> read_zip(const QString& path, QString* reason) {
    auto none = [reason](const QString& why) {
        if (reason) *reason = QStringLiteral("ZIP kan niet worden gelezen: %1").arg(why);
        return std::nullopt;
    };
    int code = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const QString why = zip_error_text(&error);
        zip_error_fini(&error);
        return none(why);
    }
    QList<ZipEntry> out;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_file_t* file = nullptr;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) == 0)
            file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!file) {
            const QString why = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            return none(why);
        }
        // In pieces, never past the stated size: that size decides no allocation by itself.
        ZipEntry e{QString::fromUtf8(st.name), {}};
        char piece[1 << 16];
        zip_int64_t got = 0;
        while (zip_uint64_t(e.data.size()) <= st.size && (got = zip_fread(file, piece, sizeof piece)) > 0)
            e.data.append(piece, qsizetype(got));
        zip_fclose(file);
        if (got < 0 || zip_uint64_t(e.data.size()) != st.size) {
            zip_discard(archive);
            return none(QStringLiteral("beschadigd lid %1").arg(e.name));
        }
        out.append(std::move(e));
    }
    zip_discard(archive);
    return out;
}

// Archives of files on disk, and reading member by member (backup and restore).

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
        if (m.level < 0)
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_STORE, 0);
        else
            zip_set_file_compression(za, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(m.level));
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

std::optional<qint64> ZipReader::declared_size(const QString& name) const {
    if (!za_) return std::nullopt;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(za_, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        st.size > zip_uint64_t(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return qint64(st.size);
}

// Reads a member to `sink`, never past its stated size: a member that unpacks to more or less than the
// archive states is refused, so the stated size bounds what is written or held.
template <class Sink> QString read_declared(zip_t* za, const QString& name, qint64 declared, Sink sink) {
    qint64 written = 0;
    bool too_large = false;
    const QString error = read_member(za, name, [&](const char* data, qint64 n) {
        if (n > declared - written) {
            too_large = true;
            return false;
        }
        written += n;
        return sink(data, n);
    });
    const QString lies =
        QStringLiteral("%1 bevat niet de %2 bytes die het archief opgeeft").arg(name).arg(declared);
    if (too_large) return lies;
    if (!error.isEmpty()) return QStringLiteral("%1: %2").arg(name, error);
    if (written != declared) return lies;
    return {};
}

QString ZipReader::extract(const QString& name, const QString& target_path, QByteArray* sha256) const {
    if (!za_) return error_;
    const std::optional<qint64> declared = declared_size(name);
    if (!declared) return QStringLiteral("%1: de grootte ontbreekt in het archief").arg(name);
    QFile out(target_path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("%1: %2").arg(target_path, out.errorString());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QString error = read_declared(za_, name, *declared, [&](const char* data, qint64 n) {
        if (sha256) hash.addData(QByteArrayView(data, n));
        return out.write(data, n) == n;
    });
    if (!error.isEmpty()) return error;
    if (!out.flush()) return QStringLiteral("%1: %2").arg(target_path, out.errorString());
    if (sha256) *sha256 = hash.result();
    return {};
}

std::pair<QString, QByteArray> ZipReader::sha256(const QString& name) const {
    if (!za_) return {error_, {}};
    const std::optional<qint64> declared = declared_size(name);
    if (!declared) return {QStringLiteral("%1: de grootte ontbreekt in het archief").arg(name), {}};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QString error = read_declared(za_, name, *declared, [&](const char* data, qint64 n) {
        hash.addData(QByteArrayView(data, n));
        return true;
    });
    if (!error.isEmpty()) return {error, {}};
    return {QString(), hash.result()};
}

std::pair<bool, QByteArray> ZipReader::read(const QString& name) const {
    if (!za_) return {false, {}};
    const std::optional<qint64> declared = declared_size(name);
    if (!declared) return {false, {}};
    QByteArray all;
    const QString error = read_declared(za_, name, *declared, [&](const char* data, qint64 n) {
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
