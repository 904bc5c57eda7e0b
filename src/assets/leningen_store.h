#pragma once
#include <QList>
#include <QStringList>
#include <QVariant>
#include <optional>

// The loan types, in the order the dialog offers them.
const QStringList& LENING_TYPES();

// One loan as stored; null columns stay null.
struct Lening {
    int id = 0; // 0 for a new loan
    QVariant naam;
    QVariant type;
    QVariant verstrekker;
    QVariant startdatum;
    QVariant einddatum;
    QVariant hoofdsom;
    QVariant rente_pct;
    QVariant maandlast;
    QVariant saldo_huidig;
    QVariant omschrijving;
    QVariant actief;
};

std::optional<Lening> load_lening(int id);
// Every loan by name in plain text order (ties by id), closed ones included.
QList<Lening> list_leningen();
// Inserts (id 0) or updates the eleven data columns as given; returns the id. An update of a loan
// deleted meanwhile throws DbError "Lening niet gevonden".
int save_lening(const Lening& lening);
void delete_lening(int id);

// Sum of saldo_huidig (null as 0) in list order, closed loans included.
double leningen_saldo(const QList<Lening>& leningen);
