#include "core/db_foutmelding.h"

#include "core/csv.h"
#include "core/db.h"
#include "core/paths.h"
#include "core/wijzigingslog.h"

#include <QDir>
#include <new>
#include <typeinfo>

namespace {
// SQLite's primary result codes (the low byte of an extended code).
enum Sqlite : int {
    Perm = 3,
    Busy = 5,
    Locked = 6,
    NoMem = 7,
    ReadOnly = 8,
    IoErr = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    Constraint = 19,
    Auth = 23,
    NotADb = 26,
};

QString database_file() {
    return QDir::toNativeSeparators(db_file());
}

QString zin(int code) {
    switch (code & 0xff) {
    case Busy:
    case Locked:
        return QStringLiteral("De database is in gebruik door een ander programma. Probeer het opnieuw.");
    case Full:
        return QStringLiteral("De schijf is vol: maak ruimte vrij en sla opnieuw op.");
    case ReadOnly:
        return alleen_lezen_melding();
    case Corrupt:
    case NotADb:
        return QStringLiteral(
                   "Het databasebestand %1 is beschadigd. Zet een back-up terug: vervang dit bestand "
                   "door velmora.db uit uw laatste back-up (velmora_backup_….zip) en start Velmora "
                   "Pro opnieuw.")
            .arg(database_file());
    case IoErr:
        return QStringLiteral(
                   "Het databasebestand %1 kon niet worden gelezen of geschreven. Controleer de schijf "
                   "of de verbinding met de map en probeer het opnieuw.")
            .arg(database_file());
    case CantOpen:
        return QStringLiteral(
                   "Het databasebestand %1 kan niet worden geopend. Controleer of de map bestaat en "
                   "of u erin mag schrijven.")
            .arg(database_file());
    case Perm:
    case Auth:
        return QStringLiteral("U heeft geen toegang tot het databasebestand %1. Controleer de rechten op dit "
                              "bestand.")
            .arg(database_file());
    case Constraint:
        return QStringLiteral("Deze gegevens botsen met wat al is opgeslagen (bijvoorbeeld een nummer dat al "
                              "bestaat). Pas ze aan en sla opnieuw op.");
    case NoMem:
        return QStringLiteral(
            "Er is niet genoeg geheugen vrij. Sluit andere programma's en probeer het opnieuw.");
    default:
        return QStringLiteral(
            "De database meldt een fout. Probeer het opnieuw; blijft de fout terugkomen, zet "
            "dan een back-up terug.");
    }
}
} // namespace

QString alleen_lezen_melding() {
    return QStringLiteral(
               "De administratie in %1 is alleen-lezen: wijzigingen kunnen niet worden opgeslagen. "
               "Geef uzelf schrijfrechten op deze map en start Velmora Pro opnieuw.")
        .arg(QDir::toNativeSeparators(data_dir()));
}

bool is_alleen_lezen(const DbError& e) {
    return (e.code() & 0xff) == ReadOnly;
}

QString db_foutmelding(const DbError& e) {
    if (e.code() == 0) return e.text();
    // The locks of final documents, closed years and filed periods speak for themselves.
    if (wijzigingslog::is_slot_melding(e.text())) return e.text();
    return zin(e.code()) + QStringLiteral("\n\nMelding van de database: ") + e.text();
}

QString foutmelding(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DbError*>(&e)) return db_foutmelding(*db);
    const QString detail = QString::fromUtf8(e.what());
    // Only exactly std::runtime_error: the standard library's own kinds of it (system_error, regex_error,
    // ...) speak English.
    if (typeid(e) == typeid(std::runtime_error) || dynamic_cast<const CsvError*>(&e)) return detail;
    const QString sentence =
        dynamic_cast<const std::bad_alloc*>(&e)
            ? zin(NoMem)
            : QStringLiteral("Er is een onverwachte fout opgetreden. Probeer het opnieuw.");
    return detail.isEmpty() ? sentence : sentence + QStringLiteral("\n\nDetails: ") + detail;
}

QString foutmelding(const QString& wat, const std::exception& e) {
    const QString waarom = foutmelding(e);
    return wat.isEmpty() ? waarom : wat + QStringLiteral("\n\n") + waarom;
}
