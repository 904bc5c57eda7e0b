#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// ZIP archives through libzip. An archive is built in memory and then written beside its target and
// put in place, so a failed write keeps the file that was there.
struct ZipEntry {
    QString name; // member name as stored, "map/bestand.txt"
    QByteArray data;
};

// Writes the entries, deflated, in the order given. On failure answers false with a Dutch reason.
bool write_zip(const QString& path, const QList<ZipEntry>& entries, QString* reason);

// The members of an archive in their stored order; nothing (and a Dutch reason) when it cannot be read.
std::optional<QList<ZipEntry>> read_zip(const QString& path, QString* reason);

// Archives of files on disk, and reading member by member.

struct ZipMember {
    QString name;        // the name inside the archive, with "/" as separator
    QString source_path; // the file whose bytes go in
    // Deflate level 1..9, 0 for libzip's default; -1 stores the bytes as they are (files that are
    // compressed already, such as PDFs, gain nothing from deflate).
    int level = 0;
};

// Writes the members, deflated and in the given order, into a new archive at path. libzip writes beside
// the target and renames at the end, so a failure keeps an older archive of that name. Answers (true, "")
// or (false, the reason).
std::pair<bool, QString> write_zip(const QString& path, const QList<ZipMember>& members);

// An archive opened for reading, with its consistency checked on opening (a truncated file fails).
class ZipReader {
public:
    explicit ZipReader(const QString& path);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool ok() const { return za_ != nullptr; }
    const QString& error() const { return error_; } // why it did not open
    const QStringList& names() const { return names_; }
    // The size the archive states for the member once unpacked; nothing when it states none.
    std::optional<qint64> declared_size(const QString& name) const;
    // Reads the member whole into target_path (created or replaced); the checksum is verified at the
    // end. Writing stops at the member's stated size: a member that holds more or less than it states
    // is refused. Answers "" or the reason.
    // With sha256 given, it receives the SHA-256 of what was written.
    QString extract(const QString& name, const QString& target_path, QByteArray* sha256 = nullptr) const;
    // The SHA-256 of the member as unpacked, read the same way as extract; (reason, {}) on failure.
    std::pair<QString, QByteArray> sha256(const QString& name) const;
    // The member whole in memory; (false, reason) when it cannot be read or its checksum is wrong.
    std::pair<bool, QByteArray> read(const QString& name) const;

private:
    struct zip* za_ = nullptr;
    QString error_;
    QStringList names_;
};

// A member name that would land outside the folder it is extracted to, or mean different things on
// different systems: empty, absolute, with a drive letter, a backslash or a ".." segment.
bool unsafe_member_name(const QString& name);
