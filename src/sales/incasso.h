#pragma once
#include <QDate>
#include <QString>
#include <optional>

#include "sales/incassokosten.h"
#include "sales/wettelijke_rente.h"

// What a late invoice costs its customer on a given day, by the Dutch rules:
// - a business owes the statutory costs (at least € 40) and the commercial interest of art. 6:119a BW
//   once the due date has passed, without any letter first;
// - a consumer owes the costs only when a 14-day letter (art. 6:96 lid 6 BW) was sent after the due date
//   and its term passed without payment; interest (art. 6:119 BW) runs from the day after that term,
//   when the consumer is in default for certain. Until then every letter is such a 14-day letter.

enum class IncassoFase {
    NietVervallen,      // on or before the due date (or no due date): nothing is owed beyond the invoice
    Veertiendagenbrief, // consumer: the letter announces the costs and gives 14 days
    KostenVerschuldigd, // costs (and interest) are owed now
};

struct IncassoInvoer {
    double hoofdsom = 0; // what the invoice still asks
    QDate vervaldatum;   // invalid when the invoice has no date
    bool zakelijk = false;
    bool btw_over_kosten = false;
    QDate termijn_eind; // consumers: the last day of the earliest 14-day term sent; invalid when none
    QDate peildatum;    // the letter's date, or today
};

struct IncassoStand {
    IncassoFase fase = IncassoFase::NietVervallen;
    Incassokosten kosten; // the scale's costs: announced (14-day letter) or owed
    RenteSoort soort = RenteSoort::NietHandel;
    QDate rente_vanaf;     // the first day of interest; invalid when none runs
    double rente = 0;      // up to and including the peildatum, in cents
    QDate kosten_vanaf;    // consumers in a running term: the first day the costs may be charged
    double te_voldoen = 0; // principal plus what is owed now

    bool kosten_verschuldigd() const { return fase == IncassoFase::KostenVerschuldigd; }
};

IncassoStand bereken_incasso(const IncassoInvoer& invoer, const QList<RenteTarief>& tarieven);

// How a letter went out: "mail", "print" or "pdf" (saved; posted or handed over by the user).
inline constexpr const char* VERZONDEN_MAIL = "mail";
inline constexpr const char* VERZONDEN_PRINT = "print";
inline constexpr const char* VERZONDEN_PDF = "pdf";

// The 14 days of a 14-day letter. They start the day after the customer receives it: for a mail the
// day after sending, for a letter on paper two working days (Monday to Friday) after its date.
struct Termijn {
    QDate eerste_dag;
    QDate laatste_dag;
};
Termijn veertiendagen_termijn(const QString& verzendwijze, const QDate& briefdatum,
                              const QDate& verzonden_op);

// The day `werkdagen` working days (Monday to Friday) after `dag`.
QDate werkdagen_na(const QDate& dag, int werkdagen);
