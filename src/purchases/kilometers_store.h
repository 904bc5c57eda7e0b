#pragma once
#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

// The trip purposes, in the order the dialog offers them.
const QStringList& RIT_DOELEN();

// One trip as stored; null columns stay null.
struct Rit {
    int id = 0; // 0 for a new trip
    QVariant datum;
    QVariant van;
    QVariant naar;
    QVariant km;
    QVariant tarief;
    QVariant doel;
    QVariant kenteken;
    QVariant vergoeding;
};

std::optional<Rit> load_rit(int id);
// Every trip, newest date first (ties by id, newest first).
QList<Rit> list_ritten();
// Inserts (id 0) or updates the eight data columns as given; returns the id. An update of a trip
// deleted meanwhile throws DbError "Rit niet gevonden".
int save_rit(const Rit& rit);
void delete_rit(int id);

struct RittenTotaal {
    double km = 0;
    double vergoeding = 0; // nulls as 0
};
RittenTotaal ritten_totaal(const QList<Rit>& ritten);
