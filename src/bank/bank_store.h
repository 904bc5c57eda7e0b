#pragma once
#include "bank/bank_regel.h"
#include "bank/koppelen.h"

#include <QList>
#include <QString>

// A stored bank line as the pages list it; NULL columns read as empty text, 0 and not set.
struct BankregelRij {
    int id = 0;
    QString datum;
    QString omschrijving;
    double bedrag = 0;
    QString type;
    bool verwerkt = false;
};

// Stores the lines of one statement file in one transaction, every line unprocessed, typed
// "inkomst" or "uitgave" by its sign. Throws DbError; nothing is stored then. Returns the count.
int bankregels_opslaan(const QList<BankRegel>& regels);

// Bank lines, latest date first (dates compared as text, then the latest id); at most `limit`
// of them when limit >= 0.
QList<BankregelRij> bankregels(int limit = -1);

void zet_verwerkt(int bankregel_id, bool verwerkt);

// Lines whose flag is 0 (a NULL flag is not), in order of creation.
QList<OpenBankregel> open_bankregels();

// Every open invoice, in order of creation, with its gross total; the totals come from one query.
QList<Kandidaat> open_facturen();

// Each link marks its bank line processed and linked to the invoice and the invoice paid, with the
// bank line's date as its payment date when it has none yet; all in one transaction. Throws DbError, also
// when a line or an invoice no longer exists; nothing is linked then.
void koppel(const QList<Koppeling>& koppelingen);
