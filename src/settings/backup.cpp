#include "settings/backup.h"

#include "core/bijlagen_store.h"
#include "core/db.h"
#include "core/db_snapshot.h"
#include "core/paths.h"
#include "core/platform.h"
#include "core/zip_archive.h"
#include "documents/factuur_layout.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <limits>
#include <nlohmann/json.hpp>

const QString GEEN_VELMORA_BACKUP =
    QStringLiteral("Dit is geen backup van Velmora Pro: de database (Boekhoud/velmora.db) ontbreekt.");

namespace {
const QStringList LOGO_EXTENSIONS{"png", "jpg", "jpeg", "svg"};
const QStringList DB_SIDE_FILES{"-journal", "-wal", "-shm"};

QString layout_path() {
    return QDir::current().absoluteFilePath(QString::fromLatin1(LAYOUT_FILE));
}

QString logo_member(const QString& extension) {
    return QStringLiteral("Boekhoud/velmora_logo.") + extension;
}

// Where a known member goes; empty for any other member, which is never written.
QString target_of(const QString& member) {
    if (member == QLatin1String(BACKUP_DB)) return db_file();
    if (member == QLatin1String(BACKUP_SETTINGS)) return settings_file();
    if (member == QLatin1String(BACKUP_LAYOUT)) return layout_path();
    for (const QString& ext : LOGO_EXTENSIONS)
        if (member == logo_member(ext))
            return QDir(data_dir()).filePath(QStringLiteral("velmora_logo.") + ext);
    if (const auto hash = bijlage_van_member(member)) return bijlage_bestand(*hash);
    return {};
}

struct ManifestRegel {
    qint64 grootte = 0;
    QByteArray sha256; // raw
};
using Manifest = QHash<QString, ManifestRegel>;

QByteArray sha256_of_file(const QString& path, QString& error) {
    QFile f(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!f.open(QIODevice::ReadOnly) || !hash.addData(&f)) {
        error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), f.errorString());
        return {};
    }
    return hash.result();
}

// The manifest of an archive, checked against the archive's own list: nullopt and no error for an
// archive from before manifests.
std::optional<Manifest> read_manifest(const ZipReader& zip, QString& error) {
    const QString naam = QString::fromLatin1(BACKUP_MANIFEST);
    if (!zip.names().contains(naam)) return std::nullopt;
    const auto fout = [&](const QString& why) {
        error = QStringLiteral("De backup klopt niet met zijn inhoudsopgave: %1. Er is niets teruggezet.")
                    .arg(why);
        return std::nullopt;
    };
    const std::optional<qint64> size = zip.declared_size(naam);
    if (!size || *size > (qint64(16) << 20)) return fout(QStringLiteral("de inhoudsopgave is te groot"));
    const auto [ok, bytes] = zip.read(naam);
    if (!ok) return fout(QStringLiteral("de inhoudsopgave is niet leesbaar"));
    Manifest m;
    try {
        const nlohmann::json doc = nlohmann::json::parse(bytes.toStdString());
        for (const auto& e : doc.at("bestanden")) {
            const QString lid = QString::fromStdString(e.at("naam").get<std::string>());
            const QByteArray hex = QByteArray::fromStdString(e.at("sha256").get<std::string>());
            const qint64 grootte = e.at("grootte").get<qint64>();
            if (hex.size() != 64 || grootte < 0 || m.contains(lid))
                return fout(QStringLiteral("een ongeldige regel voor %1").arg(lid));
            m.insert(lid, {grootte, QByteArray::fromHex(hex)});
        }
    } catch (const std::exception&) {
        return fout(QStringLiteral("de inhoudsopgave is geen geldige lijst"));
    }
    for (const QString& lid : zip.names()) {
        if (lid == naam) continue;
        if (!m.contains(lid)) return fout(QStringLiteral("%1 staat er niet in").arg(lid));
        if (zip.declared_size(lid) != m.value(lid).grootte)
            return fout(QStringLiteral("%1 heeft een andere grootte").arg(lid));
    }
    for (auto it = m.cbegin(); it != m.cend(); ++it)
        if (!zip.names().contains(it.key())) return fout(QStringLiteral("%1 ontbreekt").arg(it.key()));
    return m;
}

// A fresh, empty file beside target whose name nothing else uses.
QString temp_beside(const QString& target, const QString& tag) {
    QTemporaryFile f(QFileInfo(target).absolutePath() +
                     QStringLiteral("/.%1.%2-XXXXXX").arg(QFileInfo(target).fileName(), tag));
    f.setAutoRemove(false);
    if (!f.open()) return {};
    return f.fileName();
}

// The restored database must pass the integrity check and be one of ours before it replaces the current
// one.
QString check_database(const QString& path) {
    try {
        Db db(path);
        QSqlQuery q = db.exec(QStringLiteral("PRAGMA integrity_check"));
        QStringList regels;
        while (next_row(q))
            regels << q.value(0).toString();
        const QString check = regels.join(QLatin1Char('\n'));
        if (check != QLatin1String("ok"))
            return QStringLiteral("De database in de backup is beschadigd: ") + check.left(500);
        for (const char* table : {"facturen", "factuur_regels", "klanten"})
            if (!db.row("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                        {QString::fromLatin1(table)}))
                return QStringLiteral(
                           "De database in de backup is niet van Velmora Pro: de tabel %1 ontbreekt.")
                    .arg(QString::fromLatin1(table));
    } catch (const DbError& e) {
        return QStringLiteral("De database in de backup kan niet worden gelezen: ") + e.text();
    }
    return {};
}

// A backup from another machine names its logo where it was; point logo_pad at the restored one here.
QString point_logo_here(const QString& settings_path, const QString& logo_path) {
    QFile f(settings_path);
    if (!f.open(QIODevice::ReadOnly)) return f.errorString();
    nlohmann::ordered_json doc;
    try {
        doc = nlohmann::ordered_json::parse(f.readAll().toStdString());
    } catch (const std::exception&) {
        return {}; // an unreadable settings file loads as the defaults; nothing to point
    }
    f.close();
    if (!doc.is_object()) return {};
    const std::string wanted = logo_path.toStdString();
    auto it = doc.find("logo_pad");
    if (it != doc.end() && it->is_string() && it->get<std::string>() == wanted) return {};
    doc["logo_pad"] = wanted;
    const std::string text = doc.dump(2, ' ', true);
    QSaveFile out(settings_path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), qint64(text.size())) != qint64(text.size()) || !out.commit())
        return out.errorString();
    return {};
}

QString megabytes(qint64 bytes) {
    return QStringLiteral("%1 MB").arg((bytes + (1 << 20) - 1) >> 20);
}

// Each member's stated size, counted together per disk, must fit in that disk's free space: the new files
// are written beside the current ones before these are replaced.
QString check_space(const ZipReader& zip) {
    QHash<QString, qint64> needed; // by the root of the disk
    for (const QString& name : zip.names()) {
        const QString target = target_of(name);
        if (target.isEmpty()) continue;
        const std::optional<qint64> size = zip.declared_size(name);
        if (!size || *size < 0)
            return QStringLiteral("De backup geeft de grootte van %1 niet op; er is niets teruggezet.")
                .arg(name);
        const QStorageInfo disk(QFileInfo(target).absolutePath());
        if (!disk.isValid()) continue;
        qint64& total = needed[disk.rootPath()];
        total = *size > std::numeric_limits<qint64>::max() - total ? std::numeric_limits<qint64>::max()
                                                                   : total + *size;
        if (total > disk.bytesAvailable())
            return QStringLiteral(
                       "Er is te weinig vrije ruimte voor %1 uit de backup: nodig %2, vrij %3 in %4. Er "
                       "is niets teruggezet.")
                .arg(name, megabytes(total), megabytes(disk.bytesAvailable()),
                     QDir::toNativeSeparators(QFileInfo(target).absolutePath()));
    }
    return {};
}

struct Move {
    QString from;
    QString to;
};

// Renames in order, noting each one made; answers the reason of the first that fails.
QString rename_all(const QList<Move>& moves, QList<Move>& done) {
    for (const Move& m : moves) {
        if (!QFile::rename(m.from, m.to))
            return QStringLiteral("%1 kan niet worden vervangen.").arg(QDir::toNativeSeparators(m.to));
        done.append(m);
    }
    return {};
}

} // namespace

std::pair<bool, QString> maak_backup(const QString& zip_path, const QString& logo_pad) {
    // The database as one moment, beside the archive; it and the manifest go when the archive is done.
    const QString snapshot = temp_beside(zip_path, QStringLiteral("snapshot"));
    const QString manifest_pad = temp_beside(zip_path, QStringLiteral("manifest"));
    const auto opruimen = [&] {
        QFile::remove(snapshot);
        QFile::remove(manifest_pad);
    };
    if (snapshot.isEmpty() || manifest_pad.isEmpty()) {
        opruimen();
        return {false, QStringLiteral("%1 kan niet worden geschreven.")
                           .arg(QDir::toNativeSeparators(QFileInfo(zip_path).absolutePath()))};
    }
    QList<ZipMember> members;
    const auto add = [&](const QString& name, const QString& path, int level) {
        if (!path.isEmpty() && QFileInfo(path).isFile()) members.append({name, path, level});
    };
    if (QFileInfo(db_file()).isFile()) {
        if (const QString error = maak_db_snapshot(snapshot); !error.isEmpty()) {
            opruimen();
            return {false, QStringLiteral("De database kan niet worden gekopieerd: ") + error};
        }
        // Fast deflate: the database is most of the archive and the time.
        members.append({QString::fromLatin1(BACKUP_DB), snapshot, 1});
    }
    add(QString::fromLatin1(BACKUP_SETTINGS), settings_file(), 0);
    add(QString::fromLatin1(BACKUP_LAYOUT), layout_path(), 0);
    if (!logo_pad.isEmpty()) add(logo_member(QFileInfo(logo_pad).suffix().toLower()), logo_pad, 0);
    // The stored attachments the snapshot names, as they are (mostly PDFs, compressed already).
    try {
        Db db(snapshot);
        if (db.row("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'bijlagen'"))
            for (const QSqlRecord& r : db.rows("SELECT sha256 FROM bijlagen ORDER BY id")) {
                const QString hash = r.value(0).toString();
                if (is_sha256(hash)) add(bijlage_member(hash), bijlage_bestand(hash), -1);
            }
    } catch (const DbError& e) {
        opruimen();
        return {false, QStringLiteral("De kopie van de database kan niet worden gelezen: ") + e.text()};
    }

    nlohmann::ordered_json lijst = nlohmann::ordered_json::array();
    for (const ZipMember& m : members) {
        QString error;
        const QByteArray hash = sha256_of_file(m.source_path, error);
        if (!error.isEmpty()) {
            opruimen();
            return {false, error};
        }
        lijst.push_back({{"naam", m.name.toStdString()},
                         {"sha256", hash.toHex().toStdString()},
                         {"grootte", QFileInfo(m.source_path).size()}});
    }
    const nlohmann::ordered_json doc{
        {"programma", "Velmora Pro"},
        {"gemaakt", QDateTime::currentDateTime().toString(Qt::ISODate).toStdString()},
        {"bestanden", lijst}};
    const std::string text = doc.dump(2, ' ', true);
    QFile mf(manifest_pad);
    if (!mf.open(QIODevice::WriteOnly) || mf.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        opruimen();
        return {false, mf.errorString()};
    }
    mf.close();
    members.append({QString::fromLatin1(BACKUP_MANIFEST), manifest_pad, 0});
    auto uitkomst = write_zip(zip_path, members);
    opruimen();
    return uitkomst;
}

QString controleer_backup(const QString& zip_path, bool database) {
    const ZipReader zip(zip_path);
    if (!zip.ok()) return QStringLiteral("Het bestand is geen leesbaar ZIP-archief (%1).").arg(zip.error());
    for (const QString& name : zip.names())
        if (unsafe_member_name(name))
            return QStringLiteral("Het archief bevat een ongeldige bestandsnaam (\"%1\").").arg(name);
    if (!zip.names().contains(QLatin1String(BACKUP_DB))) return GEEN_VELMORA_BACKUP;
    QString error;
    const std::optional<Manifest> manifest = read_manifest(zip, error);
    if (!error.isEmpty()) return error;
    if (manifest)
        for (auto it = manifest->cbegin(); it != manifest->cend(); ++it) {
            const auto [why, hash] = zip.sha256(it.key());
            if (!why.isEmpty()) return why;
            if (hash != it->sha256)
                return QStringLiteral("De backup klopt niet met zijn inhoudsopgave: %1 is veranderd.")
                    .arg(it.key());
        }
    if (!database) return {};
    const QString temp =
        platform::unique_temp_path(QStringLiteral("backup_controle_"), QStringLiteral(".db"));
    if (temp.isEmpty()) return QStringLiteral("Er kan geen tijdelijk bestand worden gemaakt.");
    error = zip.extract(QString::fromLatin1(BACKUP_DB), temp);
    if (error.isEmpty()) error = check_database(temp);
    QFile::remove(temp);
    return error;
}

std::pair<bool, QString> zet_backup_terug(const QString& zip_path) {
    const ZipReader zip(zip_path);
    if (!zip.ok())
        return {false, QStringLiteral("Het bestand is geen leesbaar ZIP-archief (%1).").arg(zip.error())};
    for (const QString& name : zip.names())
        if (unsafe_member_name(name))
            return {false,
                    QStringLiteral("Het archief bevat een ongeldige bestandsnaam (\"%1\"); er is niets "
                                   "teruggezet.")
                        .arg(name)};
    if (!zip.names().contains(QLatin1String(BACKUP_DB))) return {false, GEEN_VELMORA_BACKUP};
    QString manifest_fout;
    const std::optional<Manifest> manifest = read_manifest(zip, manifest_fout);
    if (!manifest_fout.isEmpty()) return {false, manifest_fout};
    if (const QString error = check_space(zip); !error.isEmpty()) return {false, error};

    // Extract every known member beside its target; nothing live is touched yet.
    struct Item {
        QString member, target, temp;
    };
    QList<Item> items;
    const auto drop_temps = [&] {
        for (const Item& i : items)
            QFile::remove(i.temp);
    };
    QString logo_target;
    for (const QString& name : zip.names()) {
        const QString target = target_of(name);
        if (target.isEmpty()) continue;
        // A stored attachment is named by its content: one already here is the same file.
        const std::optional<QString> blob = bijlage_van_member(name);
        if (blob && QFileInfo(target).isFile() && QFileInfo(target).size() == zip.declared_size(name))
            continue;
        if (blob) QDir().mkpath(QFileInfo(target).absolutePath());
        const QString temp = temp_beside(target, QStringLiteral("herstel"));
        if (temp.isEmpty()) {
            drop_temps();
            return {false, QStringLiteral("%1 kan niet worden geschreven.")
                               .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()))};
        }
        items.append({name, target, temp});
        QByteArray hash;
        if (const QString error = zip.extract(name, temp, &hash); !error.isEmpty()) {
            drop_temps();
            return {false, error};
        }
        const bool klopt = (!manifest || hash == manifest->value(name).sha256) &&
                           (!blob || hash.toHex() == blob->toLatin1());
        if (!klopt) {
            drop_temps();
            return {false,
                    QStringLiteral("De backup klopt niet met zijn inhoudsopgave: %1 is veranderd. Er is "
                                   "niets teruggezet.")
                        .arg(name)};
        }
        if (name.startsWith(QLatin1String("Boekhoud/velmora_logo."))) logo_target = target;
    }
    for (const Item& i : items) {
        QString error;
        if (i.member == QLatin1String(BACKUP_DB)) error = check_database(i.temp);
        if (i.member == QLatin1String(BACKUP_SETTINGS) && !logo_target.isEmpty())
            error = point_logo_here(i.temp, logo_target);
        if (!error.isEmpty()) {
            drop_temps();
            return {false, error};
        }
    }

    // Set the current files aside (the database with its journal, which SQLite must never roll into the
    // restored file), then rename the new ones in.
    QList<Move> aside;
    QList<Move> in;
    for (const Item& i : items) {
        QStringList olds{i.target};
        if (i.member == QLatin1String(BACKUP_DB))
            for (const QString& side : DB_SIDE_FILES)
                olds.append(i.target + side);
        for (const QString& old : olds)
            if (QFileInfo::exists(old)) aside.append({old, temp_beside(old, QStringLiteral("voor-herstel"))});
        in.append({i.temp, i.target});
    }
    QList<Move> done_aside;
    QList<Move> done_in;
    // The names reserved for the aside copies are empty files; rename needs them gone.
    for (const Move& m : aside)
        if (m.to.isEmpty() || !QFile::remove(m.to)) {
            drop_temps();
            return {false,
                    QStringLiteral("%1 kan niet opzij worden gezet.").arg(QDir::toNativeSeparators(m.from))};
        }
    QString error = rename_all(aside, done_aside);
    if (error.isEmpty()) error = rename_all(in, done_in);
    if (error.isEmpty()) {
        try {
            init_db();
        } catch (const DbError& e) {
            error = QStringLiteral("De teruggezette database kan niet worden bijgewerkt: ") + e.text();
        }
    }
    if (!error.isEmpty()) {
        // Put back exactly what was there: the restored files go, the aside copies return.
        for (auto it = done_in.crbegin(); it != done_in.crend(); ++it)
            QFile::remove(it->to);
        for (const QString& side : DB_SIDE_FILES)
            QFile::remove(db_file() + side);
        for (auto it = done_aside.crbegin(); it != done_aside.crend(); ++it)
            QFile::rename(it->to, it->from);
        drop_temps();
        return {false, error};
    }
    for (const Move& m : aside)
        QFile::remove(m.to);
    return {true, QString()};
}

namespace {

// The leftovers of a restore beside one file: the extracted copies ("herstel") and the set-aside
// current ones ("voor-herstel"), as temp_beside names them.
QStringList leftovers(const QString& target, const QString& tag) {
    const QFileInfo info(target);
    const QString prefix = QStringLiteral(".%1.%2-").arg(info.fileName(), tag);
    QStringList out;
    for (const QString& name :
         QDir(info.absolutePath())
             .entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System))
        if (name.size() == prefix.size() + 6) out << QDir(info.absolutePath()).filePath(name);
    return out;
}

} // namespace

HerstelOpruiming ruim_herstel_resten() {
    HerstelOpruiming uit;
    // Puts a set-aside copy back where its file is missing, or keeps the copies when that cannot be
    // decided or done; removes the copies of a file that is there. Answers whether it was put back.
    const auto opruimen = [&](const QString& target, bool put_back_allowed) {
        for (const QString& temp : leftovers(target, QStringLiteral("herstel")))
            QFile::remove(temp);
        const QStringList aside = leftovers(target, QStringLiteral("voor-herstel"));
        if (aside.isEmpty()) return false;
        if (QFileInfo::exists(target) || !put_back_allowed) {
            for (const QString& copy : aside)
                QFile::remove(copy);
            return false;
        }
        if (aside.size() == 1 && QFile::rename(aside.first(), target)) {
            uit.teruggezet.append({target, target});
            return true;
        }
        for (const QString& copy : aside)
            uit.bewaard.append({target, copy});
        return false;
    };
    // The database's journal files belong to the copy they were set aside with, never beside another.
    const bool db_back = opruimen(db_file(), true);
    const bool db_kept = !uit.bewaard.isEmpty();
    for (const QString& side : DB_SIDE_FILES) {
        const QString target = db_file() + side;
        if (db_kept) {
            for (const QString& copy : leftovers(target, QStringLiteral("voor-herstel")))
                uit.bewaard.append({target, copy});
            for (const QString& temp : leftovers(target, QStringLiteral("herstel")))
                QFile::remove(temp);
        } else {
            opruimen(target, db_back);
        }
    }
    opruimen(settings_file(), true);
    for (const QString& ext : LOGO_EXTENSIONS)
        opruimen(QDir(data_dir()).filePath(QStringLiteral("velmora_logo.") + ext), true);
    opruimen(layout_path(), true);
    // Attachments are only ever added by a restore: what it left half-way simply goes.
    const QDir store(bijlagen_dir());
    for (const QString& sub : store.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir map(store.filePath(sub));
        for (const QString& name :
             map.entryList({QStringLiteral(".*.herstel-*")}, QDir::Files | QDir::Hidden))
            QFile::remove(map.filePath(name));
    }
    return uit;
}

QString herstel_melding(const HerstelOpruiming& opruiming) {
    if (opruiming.teruggezet.isEmpty() && opruiming.bewaard.isEmpty()) return {};
    QString text = QStringLiteral("Een eerder terugzetten van een backup is afgebroken.");
    if (!opruiming.teruggezet.isEmpty()) {
        text += QStringLiteral("\n\nWat toen opzij was gezet, staat weer op zijn plaats:");
        for (const HerstelRest& r : opruiming.teruggezet)
            text += QStringLiteral("\n• ") + QDir::toNativeSeparators(r.bestand);
    }
    if (!opruiming.bewaard.isEmpty()) {
        text +=
            QStringLiteral("\n\nDeze kopieën zijn bewaard, omdat ze de enige kopie van uw gegevens kunnen "
                           "zijn:");
        for (const HerstelRest& r : opruiming.bewaard)
            text += QStringLiteral("\n• %1 (van %2)")
                        .arg(QDir::toNativeSeparators(r.kopie), QDir::toNativeSeparators(r.bestand));
    }
    return text + QStringLiteral("\n\nZet de backup zo nodig opnieuw terug.");
}
