#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The intervals a template repeats at, in the order the dialog offers them.
const QStringList& PERIODIEK_INTERVALLEN();

// The next date one interval on from `datum`: "Maandelijks" one month, "Kwartaal" three, anything
// else (also "Jaarlijks") a year. A day the target month lacks becomes its last day (31 January →
// 29 February 2024); only the result is kept, so later periods stay on that shorter day.
QDate volgende_periode(const QDate& datum, const QString& interval);

// A template is due when its next date is a strict ISO date on or before today (whether it is
// active or not).
bool is_vervallen(const QString& volgende_datum, const QDate& vandaag);

// One template as stored; null columns stay null.
struct Sjabloon {
    QString naam;
    QVariant klant_id;
    QVariant interval;
    QVariant volgende_datum;
    QVariant omschrijving;
    QVariant prijs;
    QVariant btw_tarief;
    bool actief = true;
};
std::optional<Sjabloon> load_sjabloon(int id);
// Updates the template with the id or inserts it; returns its id. A template deleted meanwhile is
// refused ("Sjabloon niet gevonden").
int save_sjabloon(const Sjabloon& s, std::optional<int> id);
// Removes the template only; the invoices made from it stay.
void delete_sjabloon(int id);

struct SjabloonRij {
    int id = 0;
    QString naam;
    QString klant; // empty when none
    QString interval;
    QString volgende_datum; // as stored
    double prijs = 0;
    bool actief = false;
    bool vervallen = false;
};
// Every template by next date (those without one first), then id.
QList<SjabloonRij> list_sjablonen(const QDate& vandaag);

// "3 sjablonen", with "  |  ⚡ 1 vervallen" when any is due.
QString sjablonen_info(const QList<SjabloonRij>& rijen);

// Makes the invoices of every due active template in one transaction and returns how many: each an
// open sales invoice dated today with one line, numbered on this connection, and the template's next
// date moved one interval on from the old one. Throws DbError or std::runtime_error; nothing is
// stored then.
int maak_vervallen_facturen();
