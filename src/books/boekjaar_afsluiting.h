#pragma once
#include <QList>
#include <QString>

// The past years that can still be closed, newest first: the five before this year, less the closed ones.
QList<int> af_te_sluiten_jaren();

struct BoekjaarSamenvatting {
    double omzet = 0;  // net total of the year's sales invoices
    double kosten = 0; // net total of the year's purchase invoices
    double winst = 0;
    int openstaand = 0; // open sales invoices
};
BoekjaarSamenvatting boekjaar_samenvatting(int jaar);
// "Omzet: … | Kosten: … | Winst: …" and the open count on a second line.
QString samenvatting_tekst(const BoekjaarSamenvatting& s);

// The open invoices that closing the year would archive, by type.
struct TeArchiveren {
    int verkoop = 0;
    int inkoop = 0;
    int creditnota = 0;
    int totaal() const { return verkoop + inkoop + creditnota; }
};
TeArchiveren te_archiveren(int jaar);
// The confirmation question, with what changes.
QString afsluiten_vraag(int jaar, const TeArchiveren& t);

// Archives the year's open invoices as "verlopen" and records the year as closed, in one transaction:
// on failure nothing changed and DbError says why.
void sluit_boekjaar_af(int jaar);
