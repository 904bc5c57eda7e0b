#include "settings/backup.h"

#include "core/db.h"
#include "core/paths.h"
#include "core/zip_archive.h"
#include "documents/factuur_layout.h"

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
    return {};
}

// A fresh, empty file beside target whose name nothing else uses.
QString temp_beside(const QString& target, const QString& tag) {
    QTemporaryFile f(QFileInfo(target).absolutePath() +
                     QStringLiteral("/.%1.%2-XXXXXX").arg(QFileInfo(target).fileName(), tag));
    f.setAutoRemove(false);
    if (!f.open()) return {};
    return f.fileName();
}

// The restored database must read whole and be one of ours before it replaces the current one.
QString check_database(const QString& path) {
    try {
        Db db(path);
        const QString check = db.scalar("PRAGMA quick_check").toString();
        if (check != QLatin1String("ok"))
            return QStringLiteral("De database in de backup is beschadigd: ") + check;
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
    QList<ZipMember> members;
    const auto add = [&](const QString& name, const QString& path) {
        if (!path.isEmpty() && QFileInfo(path).isFile()) members.append({name, path});
    };
    add(QString::fromLatin1(BACKUP_DB), db_file());
    add(QString::fromLatin1(BACKUP_SETTINGS), settings_file());
    add(QString::fromLatin1(BACKUP_LAYOUT), layout_path());
    if (!logo_pad.isEmpty()) add(logo_member(QFileInfo(logo_pad).suffix().toLower()), logo_pad);
    return write_zip(zip_path, members);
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
        const QString temp = temp_beside(target, QStringLiteral("herstel"));
        if (temp.isEmpty()) {
            drop_temps();
            return {false, QStringLiteral("%1 kan niet worden geschreven.")
                               .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()))};
        }
        items.append({name, target, temp});
        if (const QString error = zip.extract(name, temp); !error.isEmpty()) {
            drop_temps();
            return {false, error};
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
