#include "core/zip_archive.h"

#include <QFile>
#include <QSaveFile>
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
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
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
        ZipEntry e{QString::fromUtf8(st.name), QByteArray(qsizetype(st.size), Qt::Uninitialized)};
        const zip_int64_t got = zip_fread(file, e.data.data(), st.size);
        zip_fclose(file);
        if (got != zip_int64_t(st.size)) {
            zip_discard(archive);
            return none(QStringLiteral("beschadigd lid %1").arg(e.name));
        }
        out.append(std::move(e));
    }
    zip_discard(archive);
    return out;
}
