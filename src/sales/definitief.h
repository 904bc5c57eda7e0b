#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "core/money.h"
#include "sales/klanten_store.h"

class Db;
class Settings;

// Final sales invoices and credit notes. A document becomes final the first time it leaves the program
// (PDF, print, mail, UBL) or when the user makes it final; from then on the database refuses changes to
// its number, date, customer, lines and amounts, and its deletion (see core/wijzigingslog). Its status
// and payment date still change.

// What the check of the Dutch invoice requirements looks at, as plain values.
struct FactuurEisenInvoer {
    QString type = QStringLiteral("verkoop"); // "verkoop" or "creditnota"
    QString bedrijf_naam, bedrijf_adres, bedrijf_postcode, bedrijf_stad, bedrijf_kvk, bedrijf_btwnr;
    std::optional<Klant> klant;
    QString nummer, datum;
    QString leverdatum; // empty: delivered on the invoice date
    QString btw_regeling;
    QList<Regel> regels;
    QString referentie; // credit notes: the invoice it credits
};

// What is missing, in Dutch, one sentence each, in the order the law lists them; empty when complete.
QStringList ontbrekende_factuureisen(const FactuurEisenInvoer& invoer);

// The check's input for a stored document, with today's settings.
std::optional<FactuurEisenInvoer> factuureisen_invoer(int factuur_id, const Settings& settings);

bool is_definitief(int factuur_id);
bool is_definitief(Db& db, int factuur_id);
// Sales invoices and credit notes can be final; purchases and quotes cannot.
bool kan_definitief(const QString& type);

// Makes the document final after the requirement check: stores the customer's details of now with it
// and the day. (true, "") when it is final (also when it already was, or when its kind is never final);
// (false, what is missing) when the check refuses. Throws DbError when the database fails.
std::pair<bool, QString> maak_definitief(int factuur_id);
std::pair<bool, QString> maak_definitief(int factuur_id, const Settings& settings);

// The customer's details stored with a final document; nothing for a draft.
std::optional<Klant> klant_snapshot(int factuur_id);
QString klant_naar_json(const Klant& k);
Klant klant_uit_json(const QString& json);

// Whether the stored lines of a document differ from these (every field the lines hold).
bool regels_gewijzigd(Db& db, int factuur_id, const QList<Regel>& regels);
// Whether the stores must rewrite the lines: always for a draft in an open period, so nothing typed is
// lost; for a locked document only when they differ (then the database refuses with its reason).
bool regels_herschrijven(Db& db, int factuur_id, const QList<Regel>& regels);

// Makes a credit note that refers to a final invoice, for the whole invoice (regel_indexen empty) or
// the chosen lines (indexes into its stored lines), dated today, numbered as credit notes are. Returns
// its id. Throws DbError (a draft or an unknown invoice, no lines chosen) with a Dutch reason.
int crediteer_factuur(int factuur_id, const QList<int>& regel_indexen = {});
