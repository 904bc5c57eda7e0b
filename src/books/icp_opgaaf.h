#pragma once
#include "books/btw_aangifte.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

class Db;

// The periods of the ICP return: the quarters of the current year and the three before it, then the
// months of the current and the previous year ("Maart 2024").
BtwPeriode icp_maand(int jaar, int maand);
QList<BtwPeriode> icp_periodes(int huidig_jaar);

// Whether a VAT number has the form its EU country gives it (prefix and digits; spaces, dots and
// hyphens ignored). Greece's prefix is EL.
bool btwnummer_vorm_geldig(const QString& btwnr);

// One customer VAT number of the ICP return, with what we supplied under it in the period.
struct IcpRij {
    QString btwnr; // as the customer has it, without spaces; empty when missing
    QString land;  // ISO code
    QString klant; // the first customer name under this number
    double goederen = 0;
    double diensten = 0;
    QStringList meldingen; // why the row needs a look, in Dutch; empty when fine
    double totaal() const { return goederen + diensten; }
};

struct IcpOpgaaf {
    QString periode;
    QList<IcpRij> rijen; // in the order of the first document per number
    double goederen = 0;
    double diensten = 0;
    double totaal = 0;
    double rubriek_3b = 0; // box 3b of the VAT return of the same period
    bool gelijk_aan_3b() const;
    // "Gelijk aan rubriek 3b", or the difference.
    QString vergelijking() const;
};

// The intra-community supplies of a period: sales documents under the intra-EU treatment, per
// customer VAT number, credit notes subtracted. Goods count in the period of the invoice date,
// services in that of the delivery date (the invoice date when none is set). Each document's net
// is split so that goods (rounded per rate) and services (the rest) make its net as its totals
// round it, so the total equals box 3b when the dates agree.
IcpOpgaaf bereken_icp_opgaaf(Db& db, const BtwPeriode& periode);
IcpOpgaaf bereken_icp_opgaaf(const BtwPeriode& periode); // own connection

// The return as a table: a header, one record per row, then the totals and the comparison with 3b.
QList<QStringList> icp_tabel(const IcpOpgaaf& opgaaf);
// "ICP_Q1_2024.csv" / ".xlsx".
QString icp_bestandsnaam(const QString& periode, const QString& extensie);
// Writes the table as CSV (";", decimal comma); (ok, path or the reason).
std::pair<bool, QString> export_icp_csv(const IcpOpgaaf& opgaaf, const QString& path);
// Writes it as a one-sheet workbook with numbers for the amounts; (ok, path or the reason).
std::pair<bool, QString> export_icp_xlsx(const IcpOpgaaf& opgaaf, const QString& bedrijf_regel,
                                         const QString& path);
