#include "core/wijzigingslog.h"

#include "core/clock.h"
#include "core/dates.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/settings.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QSqlDriver>
#include <QStringList>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace wijzigingslog {

namespace {

int& sloten_open() {
    static int n = 0;
    return n;
}
int& correcties() {
    static int n = 0;
    return n;
}

// Fields are joined with the unit separator, which no JSON text or ISO date holds unescaped.
constexpr char SEP = '\x1f';

QByteArray hash_invoer(const QByteArray& vorige, const QByteArray& tijd, const QByteArray& tabel,
                       const QByteArray& rij_id, const QByteArray& actie, const QByteArray& oud,
                       const QByteArray& nieuw) {
    QByteArray b;
    b.reserve(vorige.size() + tijd.size() + tabel.size() + rij_id.size() + actie.size() + oud.size() +
              nieuw.size() + 6);
    b += vorige;
    b += SEP;
    b += tijd;
    b += SEP;
    b += tabel;
    b += SEP;
    b += rij_id;
    b += SEP;
    b += actie;
    b += SEP;
    b += oud;
    b += SEP;
    b += nieuw;
    return QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex();
}

QByteArray arg_tekst(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return {};
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return QByteArray(t, sqlite3_value_bytes(v));
}

void sql_hash(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc != 7) {
        sqlite3_result_error(ctx, "wl_hash takes 7 arguments", -1);
        return;
    }
    const QByteArray h =
        hash_invoer(arg_tekst(argv[0]), arg_tekst(argv[1]), arg_tekst(argv[2]), arg_tekst(argv[3]),
                    arg_tekst(argv[4]), arg_tekst(argv[5]), arg_tekst(argv[6]));
    sqlite3_result_text(ctx, h.constData(), int(h.size()), SQLITE_TRANSIENT);
}

// wl_json('a,b,c', x, y, z): the JSON object of a row's columns, as json_object writes it, with the
// names given once; a short trigger text is parsed and compiled faster on every connection.
void sql_json(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 1) {
        sqlite3_result_null(ctx);
        return;
    }
    const QList<QByteArray> namen = arg_tekst(argv[0]).split(',');
    QByteArray out = "{";
    const auto tekst = [&out](const char* t, int n) {
        out += '"';
        for (int i = 0; i < n; ++i) {
            const unsigned char c = static_cast<unsigned char>(t[i]);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += char(c);
            } else if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += char(c);
            }
        }
        out += '"';
    };
    for (int i = 1; i < argc && i - 1 < namen.size(); ++i) {
        if (i > 1) out += ',';
        tekst(namen.at(i - 1).constData(), int(namen.at(i - 1).size()));
        out += ':';
        sqlite3_value* v = argv[i];
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            out += "null";
            break;
        case SQLITE_INTEGER:
            out += QByteArray::number(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT: {
            char buf[64];
            sqlite3_snprintf(sizeof buf, buf, "%!.15g", sqlite3_value_double(v));
            out += buf;
            break;
        }
        default:
            tekst(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        }
    }
    out += '}';
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void sql_open(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, sloten_open() > 0 ? 1 : 0);
}
void sql_correctie(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, correcties() > 0 ? 1 : 0);
}

// Columns a final document, or one in a closed year or filed period, may still change: its payment
// state, its attachment and the finalising itself. Everything else is its content.
const QStringList& VRIJE_KOLOMMEN() {
    static const QStringList k = {QStringLiteral("status"),        QStringLiteral("betaaldatum"),
                                  QStringLiteral("bijlage_pad"),   QStringLiteral("definitief"),
                                  QStringLiteral("definitief_op"), QStringLiteral("klant_gegevens")};
    return k;
}

QStringList kolommen(Db& db, const QString& tabel) {
    QStringList out;
    // The table name is one of our own constants, never input.
    for (const QSqlRecord& r : db.rows(QStringLiteral("PRAGMA table_info(%1)").arg(tabel)))
        out.append(r.value(QStringLiteral("name")).toString());
    return out;
}

bool bestaat(Db& db, const QString& tabel) {
    return db.row("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {tabel}).has_value();
}

QString sql_tekst(const QString& s) {
    QString t = s;
    t.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

QString json_van(const QStringList& cols, const QString& rij) {
    QStringList waarden;
    for (const QString& c : cols)
        waarden.append(QStringLiteral("%1.\"%2\"").arg(rij, c));
    return QStringLiteral("wl_json('%1', %2)")
        .arg(cols.join(QLatin1Char(',')), waarden.join(QStringLiteral(", ")));
}

QString iets_gewijzigd(const QStringList& cols) {
    QStringList delen;
    for (const QString& c : cols)
        delen.append(QStringLiteral("NEW.\"%1\" IS NOT OLD.\"%1\"").arg(c));
    return delen.isEmpty() ? QStringLiteral("0")
                           : QStringLiteral("(") + delen.join(QStringLiteral(" OR ")) + ')';
}

// A change of content: empty text and NULL count as the same (an editor writes "" where NULL was).
QString inhoud_gewijzigd(const QStringList& cols) {
    QStringList delen;
    for (const QString& c : cols)
        delen.append(QStringLiteral("COALESCE(NEW.\"%1\", '') IS NOT COALESCE(OLD.\"%1\", '')").arg(c));
    return delen.isEmpty() ? QStringLiteral("0")
                           : QStringLiteral("(") + delen.join(QStringLiteral(" OR ")) + ')';
}

QString log_insert(const QString& tabel, const QString& rij, const QString& actie, const QString& oud,
                   const QString& nieuw) {
    // The hash is sealed by wl_log_seal right after, from the stored values: the JSON is built once.
    return QStringLiteral("INSERT INTO wijzigingen (tijd, tabel, rij_id, actie, oud, nieuw) VALUES "
                          "(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), '%1', %2.id, '%3', %4, %5);")
        .arg(tabel, rij, actie, oud, nieuw);
}

QString gesloten(const QString& datum) {
    return QStringLiteral("EXISTS (SELECT 1 FROM boekjaren WHERE gesloten = 1 AND jaar = "
                          "CAST(substr(%1, 1, 4) AS INTEGER))")
        .arg(datum);
}
QString ingediend(const QString& datum) {
    return QStringLiteral("EXISTS (SELECT 1 FROM ingediende_aangiften WHERE %1 BETWEEN van AND tot)")
        .arg(datum);
}

void trigger(Db& db, const QString& naam, const QString& wanneer, const QString& tabel, const QString& als,
             const QString& body) {
    db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(naam));
    db.exec(QStringLiteral("CREATE TRIGGER %1 %2 ON %3 %4 BEGIN %5 END")
                .arg(naam, wanneer, tabel, als.isEmpty() ? QString() : QStringLiteral("WHEN ") + als, body));
}

QString raise(const QString& melding) {
    return QStringLiteral("SELECT RAISE(ABORT, %1);").arg(sql_tekst(melding));
}

void log_triggers(Db& db, const QString& tabel) {
    const QStringList cols = kolommen(db, tabel);
    trigger(db, QStringLiteral("wl_%1_ins").arg(tabel), QStringLiteral("AFTER INSERT"), tabel, {},
            log_insert(tabel, QStringLiteral("NEW"), QStringLiteral("insert"), QStringLiteral("NULL"),
                       json_van(cols, QStringLiteral("NEW"))));
    trigger(db, QStringLiteral("wl_%1_upd").arg(tabel), QStringLiteral("AFTER UPDATE"), tabel,
            iets_gewijzigd(cols),
            log_insert(tabel, QStringLiteral("NEW"), QStringLiteral("update"),
                       json_van(cols, QStringLiteral("OLD")), json_van(cols, QStringLiteral("NEW"))));
    trigger(db, QStringLiteral("wl_%1_del").arg(tabel), QStringLiteral("AFTER DELETE"), tabel, {},
            log_insert(tabel, QStringLiteral("OLD"), QStringLiteral("delete"),
                       json_van(cols, QStringLiteral("OLD")), QStringLiteral("NULL")));
}

// The date locks of a table with a date of its own (invoices, expenses): a closed fiscal year, and a
// filed VAT period unless a correction was confirmed. Each refuses an insert, a change of content and a
// delete dated in it.
void datum_sloten(Db& db, const QString& tabel) {
    QStringList inhoud;
    for (const QString& c : kolommen(db, tabel))
        if (!VRIJE_KOLOMMEN().contains(c)) inhoud.append(c);
    const QString c = inhoud_gewijzigd(inhoud);
    struct Slot {
        const char* naam;
        QString open; // when the lock holds
        QString (*geldt)(const QString& datum);
        QString melding;
    };
    const Slot sloten[] = {
        {"jaar", QStringLiteral("wl_open() = 0"), gesloten, raise(melding_gesloten_jaar())},
        {"aang", QStringLiteral("wl_open() = 0 AND wl_correctie() = 0"), ingediend,
         raise(melding_ingediend())},
    };
    for (const Slot& sl : sloten) {
        const QString naam = QStringLiteral("slot_%1_%2_").arg(tabel, QLatin1String(sl.naam));
        trigger(db, naam + QStringLiteral("ins"), QStringLiteral("BEFORE INSERT"), tabel,
                sl.open + QStringLiteral(" AND ") + sl.geldt(QStringLiteral("NEW.datum")), sl.melding);
        trigger(db, naam + QStringLiteral("upd"), QStringLiteral("BEFORE UPDATE"), tabel,
                sl.open + QStringLiteral(" AND ") + c + QStringLiteral(" AND (") +
                    sl.geldt(QStringLiteral("OLD.datum")) + QStringLiteral(" OR ") +
                    sl.geldt(QStringLiteral("NEW.datum")) + ')',
                sl.melding);
        trigger(db, naam + QStringLiteral("del"), QStringLiteral("BEFORE DELETE"), tabel,
                sl.open + QStringLiteral(" AND ") + sl.geldt(QStringLiteral("OLD.datum")), sl.melding);
    }
}

void factuur_sloten(Db& db) {
    QStringList inhoud;
    for (const QString& c : kolommen(db, QStringLiteral("facturen")))
        if (!VRIJE_KOLOMMEN().contains(c)) inhoud.append(c);
    const QString msg = raise(melding_definitief());
    trigger(db, QStringLiteral("slot_def_upd"), QStringLiteral("BEFORE UPDATE"), QStringLiteral("facturen"),
            QStringLiteral("wl_open() = 0 AND OLD.definitief = 1 AND (") + inhoud_gewijzigd(inhoud) +
                QStringLiteral(" OR NEW.definitief IS NOT 1 OR NEW.klant_gegevens IS NOT OLD.klant_gegevens "
                               "OR NEW.definitief_op IS NOT OLD.definitief_op)"),
            msg);
    trigger(db, QStringLiteral("slot_def_del"), QStringLiteral("BEFORE DELETE"), QStringLiteral("facturen"),
            QStringLiteral("wl_open() = 0 AND OLD.definitief = 1"), msg);

    // The lines follow their document.
    const QString ouder = QStringLiteral("(SELECT %2 FROM facturen WHERE id = %1.factuur_id)");
    const struct {
        const char* naam;
        const char* wanneer;
        const char* rij;
    } soorten[] = {
        {"ins", "BEFORE INSERT", "NEW"}, {"upd", "BEFORE UPDATE", "NEW"}, {"del", "BEFORE DELETE", "OLD"}};
    for (const auto& s : soorten) {
        const QString rij = QLatin1String(s.rij);
        const QString datum = ouder.arg(rij, QStringLiteral("datum"));
        QString def = QStringLiteral("wl_open() = 0 AND ") + ouder.arg(rij, QStringLiteral("definitief")) +
                      QStringLiteral(" = 1");
        QString jaar = QStringLiteral("wl_open() = 0 AND ") + gesloten(datum);
        QString aang = QStringLiteral("wl_open() = 0 AND wl_correctie() = 0 AND ") + ingediend(datum);
        if (QLatin1String(s.naam) == QLatin1String("upd")) {
            // An update that moves a line to another document checks that one too.
            const QString old_datum = ouder.arg(QStringLiteral("OLD"), QStringLiteral("datum"));
            def += QStringLiteral(" OR wl_open() = 0 AND ") +
                   ouder.arg(QStringLiteral("OLD"), QStringLiteral("definitief")) + QStringLiteral(" = 1");
            jaar += QStringLiteral(" OR wl_open() = 0 AND ") + gesloten(old_datum);
            aang += QStringLiteral(" OR wl_open() = 0 AND wl_correctie() = 0 AND ") + ingediend(old_datum);
        }
        const QString wanneer = QLatin1String(s.wanneer);
        trigger(db, QStringLiteral("slot_regel_def_%1").arg(QLatin1String(s.naam)), wanneer,
                QStringLiteral("factuur_regels"), def, msg);
        trigger(db, QStringLiteral("slot_regel_jaar_%1").arg(QLatin1String(s.naam)), wanneer,
                QStringLiteral("factuur_regels"), jaar, raise(melding_gesloten_jaar()));
        trigger(db, QStringLiteral("slot_regel_aang_%1").arg(QLatin1String(s.naam)), wanneer,
                QStringLiteral("factuur_regels"), aang, raise(melding_ingediend()));
    }
}

void try_exec(Db& db, const QString& sql) {
    try {
        db.exec(sql);
    } catch (const DbError&) {
    }
}

KetenControle controle(Db& db) {
    KetenControle k;
    QSqlQuery q =
        db.exec("SELECT id, tijd, tabel, rij_id, actie, oud, nieuw, hash FROM wijzigingen ORDER BY id");
    QByteArray vorige;
    qint64 vorige_id = 0;
    while (next_row(q)) {
        const qint64 id = q.value(0).toLongLong();
        const QByteArray tabel = q.value(2).toString().toUtf8();
        // A chain begins at its first row or at a row that starts a new one after a reset.
        if (tabel == "_keten") vorige.clear();
        const QByteArray h = hash_invoer(
            vorige, q.value(1).toString().toUtf8(), tabel, QByteArray::number(q.value(3).toLongLong()),
            q.value(4).toString().toUtf8(), q.value(5).toString().toUtf8(), q.value(6).toString().toUtf8());
        const QByteArray bewaard = q.value(7).toString().toUtf8();
        ++k.rijen;
        if (h != bewaard || (vorige_id != 0 && id != vorige_id + 1 && tabel != "_keten")) {
            k.intact = false;
            k.eerste_fout = id;
            return k;
        }
        vorige = bewaard;
        vorige_id = id;
    }
    // Rows removed at the end leave the id counter ahead of the last row.
    if (db.row("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'sqlite_sequence'")) {
        const QVariant seq = db.scalar("SELECT seq FROM sqlite_sequence WHERE name = 'wijzigingen'");
        if (!seq.isNull() && seq.toLongLong() > vorige_id) {
            k.intact = false;
            k.eerste_fout = 0;
        }
    }
    return k;
}

} // namespace

const QStringList& GELOGDE_TABELLEN() {
    static const QStringList t = {QStringLiteral("facturen"),  QStringLiteral("factuur_regels"),
                                  QStringLiteral("kosten"),    QStringLiteral("bankimport"),
                                  QStringLiteral("boekjaren"), QStringLiteral("ingediende_aangiften")};
    return t;
}

QString melding_definitief() {
    return QStringLiteral(
        "Dit document is definitief: nummer, datum, klant, regels en bedragen kunnen niet meer "
        "wijzigen en het kan niet worden verwijderd. Alleen de status en de betaaldatum kunnen "
        "nog. Maak zo nodig een creditnota (Crediteren).");
}
QString melding_gesloten_jaar() {
    return QStringLiteral("Deze datum valt in een afgesloten boekjaar: documenten daarin kunnen niet meer "
                          "wijzigen. Heropen het boekjaar eerst (Boekjaar afsluiten).");
}
QString melding_ingediend() {
    return QStringLiteral("Deze datum valt in een periode waarvan de btw-aangifte al is ingediend. Bevestig "
                          "eerst dat u een correctie wilt maken.");
}

bool is_slot_melding(const QString& text) {
    return text == melding_definitief() || text == melding_gesloten_jaar() || text == melding_ingediend() ||
           text == QLatin1String("Het wijzigingslog kan niet worden aangepast.");
}

void registreer_functies(const QSqlDatabase& handle) {
    const QVariant v = handle.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return;
    sqlite3* db = *static_cast<sqlite3* const*>(v.constData());
    if (!db) return;
    sqlite3_create_function_v2(db, "wl_hash", 7, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sql_hash,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "wl_json", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sql_json,
                               nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "wl_open", 0, SQLITE_UTF8, nullptr, sql_open, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "wl_correctie", 0, SQLITE_UTF8, nullptr, sql_correctie, nullptr, nullptr,
                               nullptr);
}

void installeer(Db& db, bool bestaande_administratie) {
    db.exec(
        "CREATE TABLE IF NOT EXISTS wijzigingen (id INTEGER PRIMARY KEY AUTOINCREMENT, tijd TEXT NOT NULL, "
        "tabel TEXT NOT NULL, rij_id INTEGER, actie TEXT NOT NULL, oud TEXT, nieuw TEXT, hash TEXT)");
    db.exec("CREATE TABLE IF NOT EXISTS ingediende_aangiften (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "periode TEXT NOT NULL, van TEXT NOT NULL, tot TEXT NOT NULL, ingediend_op TEXT NOT NULL, "
            "vakken TEXT NOT NULL, hash TEXT NOT NULL)");
    const bool nieuw_begrip =
        !kolommen(db, QStringLiteral("facturen")).contains(QStringLiteral("definitief"));
    try_exec(db, QStringLiteral("ALTER TABLE facturen ADD COLUMN definitief INTEGER DEFAULT 0"));
    try_exec(db, QStringLiteral("ALTER TABLE facturen ADD COLUMN definitief_op TEXT"));
    try_exec(db, QStringLiteral("ALTER TABLE facturen ADD COLUMN klant_gegevens TEXT"));

    // A new row gets its hash once, from the row before it; after that nothing in it changes.
    trigger(db, QStringLiteral("wl_log_upd"), QStringLiteral("BEFORE UPDATE"), QStringLiteral("wijzigingen"),
            QStringLiteral(
                "OLD.hash IS NOT NULL OR NEW.id IS NOT OLD.id OR NEW.tijd IS NOT OLD.tijd OR NEW.tabel IS "
                "NOT OLD.tabel OR NEW.rij_id IS NOT OLD.rij_id OR NEW.actie IS NOT OLD.actie OR NEW.oud IS "
                "NOT OLD.oud OR NEW.nieuw IS NOT OLD.nieuw"),
            raise(QStringLiteral("Het wijzigingslog kan niet worden aangepast.")));
    trigger(
        db, QStringLiteral("wl_log_seal"), QStringLiteral("AFTER INSERT"), QStringLiteral("wijzigingen"),
        QStringLiteral("NEW.hash IS NULL"),
        QStringLiteral("UPDATE wijzigingen SET hash = wl_hash(CASE WHEN NEW.tabel = '_keten' THEN NULL ELSE "
                       "(SELECT hash FROM wijzigingen WHERE id < NEW.id ORDER BY id DESC LIMIT 1) END, "
                       "NEW.tijd, NEW.tabel, NEW.rij_id, NEW.actie, NEW.oud, NEW.nieuw) WHERE id = NEW.id;"));
    trigger(db, QStringLiteral("wl_log_del"), QStringLiteral("BEFORE DELETE"), QStringLiteral("wijzigingen"),
            QStringLiteral("wl_open() = 0"),
            raise(QStringLiteral("Het wijzigingslog kan niet worden aangepast.")));

    for (const QString& t : GELOGDE_TABELLEN())
        if (bestaat(db, t)) log_triggers(db, t);
    if (nieuw_begrip && bestaande_administratie) {
        // Whatever may have left the program counts as sent: better a final invoice too many than a
        // sent one that can still be rewritten. The customer's details of today are its snapshot.
        const QString vandaag = iso_datum(today());
        const QSqlQuery q = db.exec(
            "UPDATE facturen SET definitief = 1, definitief_op = ?, klant_gegevens = (SELECT json_object("
            "'naam', k.naam, 'email', k.email, 'telefoon', k.telefoon, 'kvk', k.kvk, 'btwnr', k.btwnr, "
            "'adres', k.adres, 'postcode', k.postcode, 'stad', k.stad, 'land', k.land, 'zakelijk', "
            "k.zakelijk) FROM klanten k WHERE k.id = facturen.klant_id) WHERE type IN ('verkoop', "
            "'creditnota') AND (status IN ('betaald', 'vervallen', 'verlopen', 'geannuleerd', "
            "'gecrediteerd') OR datum < ?)",
            {vandaag, vandaag});
        db.exec("INSERT OR REPLACE INTO _meta (key, value) VALUES ('definitief_migratie', ?)",
                {QString::number(q.numRowsAffected())});
    }
    factuur_sloten(db);
    datum_sloten(db, QStringLiteral("facturen"));
    datum_sloten(db, QStringLiteral("kosten"));
}

std::optional<int> definitief_migratie_te_melden() {
    Db db = get_db();
    if (db.row("SELECT 1 FROM _meta WHERE key = 'definitief_migratie_gemeld'")) return std::nullopt;
    const QVariant n = db.scalar("SELECT value FROM _meta WHERE key = 'definitief_migratie'");
    if (n.isNull()) return std::nullopt;
    db.exec("INSERT OR REPLACE INTO _meta (key, value) VALUES ('definitief_migratie_gemeld', '1')");
    return n.toInt();
}

QString rij_hash(const QString& vorige, const QString& tijd, const QString& tabel, qint64 rij_id,
                 const QString& actie, const QString& oud, const QString& nieuw) {
    return QString::fromLatin1(hash_invoer(vorige.toUtf8(), tijd.toUtf8(), tabel.toUtf8(),
                                           QByteArray::number(rij_id), actie.toUtf8(), oud.toUtf8(),
                                           nieuw.toUtf8()));
}

void schrijf(Db& db, const QString& tabel, qint64 rij_id, const QString& actie, const QString& oud,
             const QString& nieuw) {
    const QVariant o = oud.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(oud);
    const QVariant n = nieuw.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(nieuw);
    // The seal trigger gives it its hash, chained to the row before (a new chain starts from nothing).
    db.exec("INSERT INTO wijzigingen (tijd, tabel, rij_id, actie, oud, nieuw) VALUES "
            "(strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime'), ?, ?, ?, ?, ?)",
            {tabel, rij_id, actie, o, n});
}

bool is_factuur_instelling(const QString& key) {
    return key.startsWith(QLatin1String("bedrijf_")) || key.startsWith(QLatin1String("factuur_")) ||
           key.startsWith(QLatin1String("logo"));
}

void log_instellingen(const QHash<QString, QString>& vorige, const Settings& nieuw) {
    nlohmann::ordered_json oud = nlohmann::ordered_json::object();
    nlohmann::ordered_json nu = nlohmann::ordered_json::object();
    QStringList sleutels;
    for (const QString& k : nieuw.keys())
        if (is_factuur_instelling(k)) sleutels.append(k);
    for (auto it = vorige.cbegin(); it != vorige.cend(); ++it)
        if (is_factuur_instelling(it.key()) && !sleutels.contains(it.key())) sleutels.append(it.key());
    for (const QString& k : sleutels) {
        const bool was = vorige.contains(k);
        const bool is = nieuw.contains(k);
        if (was == is && vorige.value(k) == nieuw.value(k)) continue;
        if (was) oud[k.toStdString()] = vorige.value(k).toStdString();
        if (is) nu[k.toStdString()] = nieuw.value(k).toStdString();
    }
    if (oud.empty() && nu.empty()) return;
    if (!QFileInfo::exists(db_file())) return;
    try {
        Db db = get_db();
        if (!db.row("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'wijzigingen'")) return;
        schrijf(db, QStringLiteral("instellingen"), 0, QStringLiteral("update"),
                QString::fromStdString(oud.dump()), QString::fromStdString(nu.dump()));
    } catch (const DbError&) {
    }
}

void begin_nieuwe_keten(Db& db, const QString& reden) {
    SlotenOpen open;
    db.exec("DELETE FROM wijzigingen");
    schrijf(db, QStringLiteral("_keten"), 0, QStringLiteral("insert"), QString(),
            QStringLiteral("{\"melding\":\"%1\"}").arg(reden));
}

void wis_voor_nieuwe_start(Db& db) {
    const SlotenOpen open;
    db.exec("DELETE FROM ingediende_aangiften");
    begin_nieuwe_keten(db, QStringLiteral("Administratie gewist: nieuwe keten"));
}

QList<Wijziging> load_wijzigingen(const WijzigingFilter& f) {
    Db db = get_db();
    QSqlQuery q = db.exec("SELECT id, tijd, tabel, rij_id, actie, oud, nieuw, hash FROM wijzigingen "
                          "WHERE (? = '' OR tabel = ?) AND (? = '' OR substr(tijd, 1, 10) >= ?) "
                          "AND (? = '' OR substr(tijd, 1, 10) <= ?) ORDER BY id DESC LIMIT ?",
                          {bind_text(f.tabel), bind_text(f.tabel), bind_text(f.van), bind_text(f.van),
                           bind_text(f.tot), bind_text(f.tot), f.limiet});
    QList<Wijziging> out;
    while (next_row(q))
        out.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(),
                    q.value(3).toLongLong(), q.value(4).toString(), q.value(5).toString(),
                    q.value(6).toString(), q.value(7).toString()});
    return out;
}

QStringList tabellen_in_log() {
    Db db = get_db();
    QStringList out;
    for (const QSqlRecord& r : db.rows("SELECT DISTINCT tabel FROM wijzigingen ORDER BY tabel"))
        out.append(r.value(0).toString());
    return out;
}

QString KetenControle::tekst() const {
    if (intact) return QStringLiteral("Keten intact (%1 regels)").arg(rijen);
    if (eerste_fout && *eerste_fout == 0)
        return QStringLiteral("Keten verbroken: de laatste regels van het log ontbreken.");
    return QStringLiteral("Keten verbroken bij regel %1: deze regel past niet bij de vorige.")
        .arg(eerste_fout.value_or(0));
}

KetenControle controleer_keten(Db& db) {
    return controle(db);
}
KetenControle controleer_keten() {
    Db db = get_db();
    return controle(db);
}

SlotenOpen::SlotenOpen() {
    ++sloten_open();
}
SlotenOpen::~SlotenOpen() {
    --sloten_open();
}
CorrectieBevestigd::CorrectieBevestigd() {
    ++correcties();
}
CorrectieBevestigd::~CorrectieBevestigd() {
    --correcties();
}

bool in_gesloten_jaar(Db& db, const QString& datum) {
    return db
        .row("SELECT 1 FROM boekjaren WHERE gesloten = 1 AND jaar = CAST(substr(?, 1, 4) AS INTEGER)",
             {datum})
        .has_value();
}
bool in_ingediende_periode(Db& db, const QString& datum) {
    return db.row("SELECT 1 FROM ingediende_aangiften WHERE ? BETWEEN van AND tot", {datum}).has_value();
}

} // namespace wijzigingslog
