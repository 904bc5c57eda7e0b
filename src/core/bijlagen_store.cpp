#include "core/bijlagen_store.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/platform.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace {

const char* const TABELLEN[] = {
    R"(CREATE TABLE IF NOT EXISTS bijlagen (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        sha256 TEXT UNIQUE NOT NULL, naam TEXT NOT NULL, type TEXT, grootte INTEGER NOT NULL,
        opgeslagen TEXT NOT NULL))",
    // No cascade from the document: the link, with the document's date, outlives a deleted document.
    // It is marked loose then, so a later document that gets the same id (ids restart after the
    // administration is wiped) does not take its files.
    R"(CREATE TABLE IF NOT EXISTS document_bijlagen (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        document_type TEXT NOT NULL, document_id INTEGER NOT NULL, soort TEXT NOT NULL,
        bijlage_id INTEGER NOT NULL REFERENCES bijlagen(id), naam TEXT NOT NULL,
        document_datum TEXT NOT NULL, gekoppeld TEXT NOT NULL, oud_pad TEXT,
        los INTEGER NOT NULL DEFAULT 0))",
    R"(CREATE TRIGGER IF NOT EXISTS document_bijlagen_los AFTER DELETE ON facturen BEGIN
        UPDATE document_bijlagen SET los = 1
        WHERE document_type = 'factuur' AND document_id = OLD.id AND los = 0; END)",
    "CREATE INDEX IF NOT EXISTS idx_document_bijlagen_document ON document_bijlagen "
    "(document_type, document_id, soort)",
    "CREATE INDEX IF NOT EXISTS idx_document_bijlagen_bijlage ON document_bijlagen (bijlage_id)",
    R"(CREATE TABLE IF NOT EXISTS bijlagen_ontbrekend (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        document_type TEXT NOT NULL, document_id INTEGER NOT NULL, oud_pad TEXT NOT NULL,
        gemeld INTEGER NOT NULL DEFAULT 0, UNIQUE (document_type, document_id, oud_pad)))",
};

QString nu_iso() {
    return QDateTime::currentDateTime().toString(Qt::ISODate);
}

Bijlage van_rij(const QSqlRecord& r, const QString& naam) {
    Bijlage b;
    b.id = r.value("id").toLongLong();
    b.sha256 = r.value("sha256").toString();
    b.naam = naam.isEmpty() ? r.value("naam").toString() : naam;
    b.type = r.value("type").toString();
    b.grootte = r.value("grootte").toLongLong();
    b.opgeslagen = r.value("opgeslagen").toString();
    return b;
}

// The bytes in place under their hash: an existing file of the right size is the same content.
void schrijf_inhoud(const QString& sha256, const QByteArray& data) {
    const QString doel = bijlage_bestand(sha256);
    const QFileInfo bestaand(doel);
    if (bestaand.isFile() && bestaand.size() == data.size()) return;
    if (!QDir().mkpath(bestaand.absolutePath()))
        throw DbError(QStringLiteral("De map %1 kan niet worden aangemaakt.")
                          .arg(QDir::toNativeSeparators(bestaand.absolutePath())));
    QSaveFile f(doel);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size() || !f.commit())
        throw DbError(QStringLiteral("De bijlage kan niet worden bewaard in %1: %2")
                          .arg(QDir::toNativeSeparators(doel), f.errorString()));
}

} // namespace

QString bijlagen_dir() {
    return QDir(data_dir()).filePath(QStringLiteral("bijlagen"));
}

QString bijlage_bestand(const QString& sha256) {
    return QDir(bijlagen_dir()).filePath(sha256.left(2) + QLatin1Char('/') + sha256);
}

bool is_sha256(const QString& text) {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(text).hasMatch();
}

QString bijlage_member(const QString& sha256) {
    return QStringLiteral("Boekhoud/bijlagen/") + sha256.left(2) + QLatin1Char('/') + sha256;
}

std::optional<QString> bijlage_van_member(const QString& member) {
    static const QRegularExpression vorm(QStringLiteral("^Boekhoud/bijlagen/([0-9a-f]{2})/([0-9a-f]{64})$"));
    const QRegularExpressionMatch m = vorm.match(member);
    if (!m.hasMatch() || !m.captured(2).startsWith(m.captured(1))) return std::nullopt;
    return m.captured(2);
}

void maak_bijlagen_tabellen(Db& db) {
    for (const char* sql : TABELLEN)
        db.exec(QString::fromUtf8(sql));
}

Bijlage bewaar_bijlage_data(Db& db, const QByteArray& data, const QString& naam) {
    const QString sha256 =
        QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
    schrijf_inhoud(sha256, data);
    const QString bestandsnaam = naam.isEmpty() ? sha256 : QFileInfo(naam).fileName();
    db.exec(
        "INSERT OR IGNORE INTO bijlagen (sha256, naam, type, grootte, opgeslagen) VALUES (?,?,?,?,?)",
        {sha256, bestandsnaam, QFileInfo(bestandsnaam).suffix().toLower(), qint64(data.size()), nu_iso()});
    const auto r = db.row("SELECT * FROM bijlagen WHERE sha256 = ?", {sha256});
    if (!r) throw DbError(QStringLiteral("De bijlage kan niet worden vastgelegd."));
    return van_rij(*r, bestandsnaam);
}

Bijlage bewaar_bijlage_bestand(Db& db, const QString& pad, const QString& naam) {
    QFile f(pad);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Het bestand %1 kan niet worden gelezen: %2")
                          .arg(QDir::toNativeSeparators(pad), f.errorString()));
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw DbError(QStringLiteral("Het bestand %1 kan niet worden gelezen: %2")
                          .arg(QDir::toNativeSeparators(pad), f.errorString()));
    return bewaar_bijlage_data(db, data, naam.isEmpty() ? QFileInfo(pad).fileName() : naam);
}

void koppel_bijlage(Db& db, const QString& document_type, int document_id, const QString& soort,
                    const Bijlage& bijlage, const QString& document_datum, const QString& oud_pad) {
    // The newest link decides what the document shows; the same file again changes nothing.
    const auto nieuwste = document_bijlage(db, document_type, document_id, soort);
    if (nieuwste && nieuwste->id == bijlage.id && nieuwste->naam == bijlage.naam) {
        db.exec("UPDATE document_bijlagen SET document_datum = ? WHERE document_type = ? AND document_id = ? "
                "AND bijlage_id = ? AND los = 0",
                {document_datum, document_type, document_id, bijlage.id});
        return;
    }
    db.exec("INSERT INTO document_bijlagen (document_type, document_id, soort, bijlage_id, naam, "
            "document_datum, gekoppeld, oud_pad) VALUES (?,?,?,?,?,?,?,?)",
            {document_type, document_id, soort, bijlage.id, bijlage.naam, document_datum, nu_iso(),
             oud_pad.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(oud_pad)});
}

std::optional<Bijlage> document_bijlage(Db& db, const QString& document_type, int document_id,
                                        const QString& soort) {
    const auto r = db.row("SELECT b.*, d.naam AS link_naam FROM document_bijlagen d "
                          "JOIN bijlagen b ON b.id = d.bijlage_id "
                          "WHERE d.document_type = ? AND d.document_id = ? AND d.soort = ? AND d.los = 0 "
                          "ORDER BY d.id DESC LIMIT 1",
                          {document_type, document_id, soort});
    if (!r) return std::nullopt;
    return van_rij(*r, r->value("link_naam").toString());
}

QString bijlage_kopie_om_te_openen(const Bijlage& bijlage) {
    const QString bron = bijlage_bestand(bijlage.sha256);
    if (!QFileInfo(bron).isFile()) return {};
    const QFileInfo naam(platform::safe_file_name(bijlage.naam));
    const QString suffix = naam.suffix().isEmpty() ? QString() : QLatin1Char('.') + naam.suffix();
    const QString kopie = platform::unique_temp_path(naam.completeBaseName() + QLatin1Char('_'), suffix);
    QFile::remove(kopie);
    if (!QFile::copy(bron, kopie)) return {};
    // A viewer that saves changes must not make the books' copy look edited.
    QFile::setPermissions(kopie, QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup |
                                     QFileDevice::ReadOther);
    return kopie;
}

QString bewaar_uitgaand_document(int factuur_id, const QString& pad, const QString& soort) {
    try {
        Db db = get_db();
        Transaction tx(db);
        const auto f = db.row("SELECT nummer, datum, type FROM facturen WHERE id = ?", {factuur_id});
        if (!f) return QStringLiteral("Factuur niet gevonden");
        // A purchase's own PDF is the supplier's file; what the program draws of it is not evidence.
        const QString type = f->value("type").toString();
        if (type != QLatin1String("verkoop") && type != QLatin1String("creditnota")) return {};
        const QString ext = QFileInfo(pad).suffix().toLower();
        const QString naam = f->value("nummer").toString() + QLatin1Char('.') + (ext.isEmpty() ? "pdf" : ext);
        const Bijlage b = bewaar_bijlage_bestand(db, pad, platform::safe_file_name(naam));
        koppel_bijlage(db, QString::fromLatin1(DOC_FACTUUR), factuur_id, soort, b,
                       f->value("datum").toString());
        tx.commit();
        return {};
    } catch (const DbError& e) {
        return e.text();
    }
}

QList<PeriodeBijlage> bijlagen_in_periode(Db& db, const QString& van, const QString& tot) {
    QList<PeriodeBijlage> uit;
    for (const QSqlRecord& r :
         db.rows("SELECT b.*, d.naam AS link_naam, d.soort, d.document_datum, f.nummer "
                 "FROM document_bijlagen d JOIN bijlagen b ON b.id = d.bijlage_id "
                 "LEFT JOIN facturen f ON f.id = d.document_id AND d.document_type = 'factuur' AND d.los = 0 "
                 "WHERE d.document_datum BETWEEN ? AND ? ORDER BY d.document_datum, d.document_id, d.id",
                 {van, tot}))
        uit.append({r.value("nummer").toString(), r.value("document_datum").toString(),
                    r.value("soort").toString(), van_rij(r, r.value("link_naam").toString())});
    return uit;
}

void migreer_bijlage_paden(Db& db) {
    const QList<QSqlRecord> open =
        db.rows("SELECT f.id, f.bijlage_pad, f.datum FROM facturen f "
                "WHERE f.bijlage_pad IS NOT NULL AND f.bijlage_pad <> '' "
                "AND NOT EXISTS (SELECT 1 FROM document_bijlagen d WHERE d.document_type = 'factuur' "
                "AND d.document_id = f.id AND d.soort = 'bijlage' AND d.los = 0) "
                "AND NOT EXISTS (SELECT 1 FROM bijlagen_ontbrekend o WHERE o.document_type = 'factuur' "
                "AND o.document_id = f.id AND o.oud_pad = f.bijlage_pad)");
    for (const QSqlRecord& r : open) {
        const int id = r.value(0).toInt();
        const QString pad = r.value(1).toString();
        std::optional<Bijlage> b;
        if (QFileInfo(pad).isFile()) {
            try {
                b = bewaar_bijlage_bestand(db, pad);
            } catch (const DbError&) {
                // Unreadable counts as gone: the user hears of it and the path stays noted.
            }
        }
        if (b)
            koppel_bijlage(db, QString::fromLatin1(DOC_FACTUUR), id, QString::fromLatin1(SOORT_BIJLAGE), *b,
                           r.value(2).toString(), pad);
        else
            db.exec("INSERT OR IGNORE INTO bijlagen_ontbrekend (document_type, document_id, oud_pad) "
                    "VALUES ('factuur', ?, ?)",
                    {id, pad});
    }
}

QStringList bijlagen_ontbrekend_melden() {
    Db db = get_db();
    Transaction tx(db);
    QStringList uit;
    for (const QSqlRecord& r :
         db.rows("SELECT o.oud_pad, f.nummer FROM bijlagen_ontbrekend o "
                 "LEFT JOIN facturen f ON f.id = o.document_id WHERE o.gemeld = 0 ORDER BY o.id"))
        uit << QStringLiteral("%1: %2").arg(r.value(1).toString(),
                                            QDir::toNativeSeparators(r.value(0).toString()));
    db.exec("UPDATE bijlagen_ontbrekend SET gemeld = 1 WHERE gemeld = 0");
    tx.commit();
    return uit;
}

int ruim_oude_bijlagen_op(const QDate& vandaag) {
    const QString grens = iso_datum(vandaag.addYears(-BEWAARTERMIJN_JAREN));
    Db db = get_db();
    Transaction tx(db);
    // A file goes only when every link is past the period and no linked invoice is still there.
    const QList<QSqlRecord> weg =
        db.rows("SELECT b.id, b.sha256 FROM bijlagen b WHERE NOT EXISTS ("
                "SELECT 1 FROM document_bijlagen d WHERE d.bijlage_id = b.id AND (d.document_datum >= ? "
                "OR d.los = 0))",
                {grens});
    for (const QSqlRecord& r : weg) {
        db.exec("DELETE FROM document_bijlagen WHERE bijlage_id = ?", {r.value(0)});
        db.exec("DELETE FROM bijlagen WHERE id = ?", {r.value(0)});
    }
    tx.commit();
    int n = 0;
    for (const QSqlRecord& r : weg)
        if (QFile::remove(bijlage_bestand(r.value(1).toString()))) ++n;
    return n;
}
