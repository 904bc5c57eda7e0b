#pragma once
#include <QList>
#include <QString>

// The kinds of the ledger's choice, in its order.
enum class GrootboekSoort { Alle, Verkoop, Inkoop, Kosten, Kilometers };

// One movement of the cash journal. Only paid invoices carry an amount.
struct JournaalPost {
    QString datum; // as stored
    QString soort; // "Verkoop", "Inkoop", "Kosten", "Kilometers"
    QString omschrijving;
    QString relatie;
    QString referentie;
    double debet = 0;
    double credit = 0;
    double saldo = 0; // running balance after this entry
    bool open = false;
};

struct Grootboek {
    QList<JournaalPost> posten;
    double ontvangen = 0;
    double uitgegeven = 0;
    double saldo = 0; // ontvangen - uitgegeven
};

// The movements dated from van to tot (ISO texts, inclusive) in date order; on one day sales come
// before purchases, purchases before expenses, expenses before mileage, each source in its own date
// and id order. A "van" after "tot" gives an empty journal.
Grootboek bereken_grootboek(const QString& van, const QString& tot, GrootboekSoort soort);

// A distance in its shortest form with at least one decimal: "12.0", "12.25".
QString km_tekst(double km);
