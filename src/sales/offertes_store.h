#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "core/money.h"

class Db;

// The statuses a quote moves through by hand, in the order the choice offers them.
const QStringList& OFFERTE_STATUSSEN();

// One quote with its lines, as the editor reads and writes it.
struct OfferteRecord {
    std::optional<int> id; // absent for a new quote
    QString nummer;
    QString datum;      // ISO date text
    QString geldig_tot; // ISO date text; shown only
    QVariant klant_id;  // null without a customer
    QString status = QStringLiteral("concept");
    QString notities;
    QList<Regel> regels; // in stored order
};

std::optional<OfferteRecord> load_offerte(int offerte_id);
// Writes the quote and replaces its lines in one transaction; returns its id. A number another quote
// uses, a quote deleted meanwhile or a chosen customer that is gone throw DbError; nothing is stored then.
int save_offerte(const OfferteRecord& offerte);
// Removes the quote and its lines; an invoice made from it stays.
void delete_offerte(int offerte_id);

// The number proposed for a new quote: "O", this year, "-" and the counter of the quote created last
// plus one (1 when there is none or its number has no counter), at least three digits; counted on
// while another quote has that number.
QString volgend_offertenummer(Db& db);
QString volgend_offertenummer(); // own connection

// Turns the quote into an open sales invoice dated today with the quote's customer and lines, and
// marks the quote "geaccepteerd" with a link to that invoice, all in one transaction. Returns the
// invoice's number, or nothing when the quote is gone. Throws DbError (a taken invoice number, a
// locked database) or std::runtime_error (numbering); nothing is stored then.
std::optional<QString> zet_om_naar_factuur(int offerte_id);

// Totals of every quote from one query over the lines: the same arithmetic as an invoice's.
// Quotes without lines are absent (their totals are zero).
QHash<int, Totalen> get_offerte_totalen(Db& db);

// One row of the quote list.
struct OfferteRij {
    int id = 0;
    QString nummer;
    QString datum;
    QString geldig_tot;
    QString klant; // "–" when there is none or it is gone
    QString status;
    double bedrag = 0; // gross
};
// Every quote, the one created last first.
QList<OfferteRij> load_offertes_lijst();
