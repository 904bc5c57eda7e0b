#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// Statutory interest on a late payment: the commercial rate of art. 6:119a BW between businesses,
// the rate of art. 6:119 BW otherwise. Rates come from a dated table: the one built into the program,
// extended (or corrected) by the file WETTELIJKE_RENTE_FILE in the data directory, so a new half-year's
// rate needs no new program.
enum class RenteSoort { Handel, NietHandel };

struct RenteTarief {
    RenteSoort soort = RenteSoort::Handel;
    QDate vanaf;        // the first day the rate applies
    double procent = 0; // per year
    bool operator==(const RenteTarief&) const = default;
};

struct RenteTabel {
    QList<RenteTarief> tarieven; // by kind, then by date
    QString fout;                // why the data directory's file was left out; empty when read or absent
};

inline constexpr const char* WETTELIJKE_RENTE_FILE = "wettelijke_rente.json";

// The table's JSON form: {"handelstransacties": [{"vanaf": "2024-01-01", "procent": 12.5}, ...],
// "niet_handelstransacties": [...]}. Nothing and a Dutch reason in *fout for anything else.
std::optional<QList<RenteTarief>> lees_rente_tabel(const QByteArray& json, QString* fout);
// The rates built into the program.
const QList<RenteTarief>& INGEBOUWDE_RENTE();
// The built-in rates with those of the data directory's file; a rate of the file replaces the
// built-in one of the same kind and date. An unreadable file is left out and said in `fout`.
RenteTabel wettelijke_rente_tabel();

// The rate of a kind on a day: that of the latest entry on or before it; 0 before the first one.
double rente_procent(const QList<RenteTarief>& tabel, RenteSoort soort, const QDate& dag);

// Interest on hoofdsom for every day from `van` up to and including `tot_en_met`: per day the rate of
// that day over 365 (actual days over 365, also in a leap year), and at the end of each full year from
// `van` the year's interest added to the amount the interest runs on (art. 6:119 lid 2 BW). Unrounded;
// 0 when the period is empty.
double bereken_wettelijke_rente(double hoofdsom, const QDate& van, const QDate& tot_en_met, RenteSoort soort,
                                const QList<RenteTarief>& tabel);
