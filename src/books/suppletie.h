#pragma once
#include "books/ingediende_aangifte.h"

#include <QDate>
#include <QList>
#include <QString>
#include <utility>

// Corrections of a filed return whose figures changed afterwards. A net change of at most € 1.000 is
// carried into the next open return as a separate, named correction; a larger one needs a correction
// (suppletie) of its own, which states per box the corrected full figure (the form asks for the
// corrected totals, not the difference) and is due within eight weeks of discovery.

inline constexpr long long SUPPLETIE_GRENS_CENTEN = 100000; // € 1.000

enum class CorrectieWijze {
    Geen,             // nothing changed
    VolgendeAangifte, // at most € 1.000: in the next open return
    Suppletie,        // above: a correction sheet of its own
};
// The way by the net change of the amount to pay, compared in whole cents.
CorrectieWijze correctie_wijze(double netto_verschil);

struct SuppletieVak {
    QString code;
    BtwVak ingediend;
    BtwVak gecorrigeerd; // the corrected full figure
    BtwVak verschil;
};
struct Suppletie {
    QString periode;
    QString ingediend_op;
    QDate ontdekt;
    QDate uiterlijk; // eight weeks after discovery
    double netto_verschil = 0;
    CorrectieWijze wijze = CorrectieWijze::Geen;
    QList<SuppletieVak> vakken; // every box, in code order
};
Suppletie bereken_suppletie(const IngediendeAangifte& ingediend, const BtwVakken& nu, const QDate& ontdekt);

// The period of the first return after `na` that has not been filed (quarters; a year after a year).
BtwPeriode volgende_open_periode(const BtwPeriode& na);

// A correction of an earlier period carried into a return.
struct MeegenomenCorrectie {
    QString naam; // "Correctie Q1 2024"
    QString periode;
    double netto_verschil = 0;
    QList<VakVerschil> vakken;
};
// The small corrections of filed periods that land in this period's return.
QList<MeegenomenCorrectie> meegenomen_correcties(const BtwPeriode& periode);

// The correction sheet as PDF and as XLSX; (true, path) or (false, the Dutch reason).
std::pair<bool, QString> export_suppletie_pdf(const Suppletie& s, const QString& path);
std::pair<bool, QString> export_suppletie_xlsx(const Suppletie& s, const QString& path);
