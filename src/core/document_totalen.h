#pragma once
#include <QList>
#include <QString>
#include <array>

#include "core/money.h"

// A document's totals, the one way every page, list, statement, export and match computes them, so that
// its printed parts add up and its PDF and its e-invoice agree: per VAT rate the lines' net is summed in
// line order and rounded to cents; that rate's VAT is the rounded net times the rate, rounded to cents;
// the document's net and VAT are the sums of those, its gross their sum. A code outside BTW_TARIEVEN
// counts at 21% and joins that rate.

// The position of a code's rate in BTW_TARIEVEN; a code outside the table has the position of "21%".
int btw_index(const QString& code);

// One rate of a document, in cents.
struct TariefTotaal {
    QString code; // "21%", "9%" or "0%"
    double tarief = 0;
    double netto = 0;
    double btw = 0;
};

struct DocumentTotalen {
    double netto = 0;
    double btw = 0;
    double bruto = 0;
    QList<TariefTotaal> tarieven; // the rates the lines use, in the order of BTW_TARIEVEN
    // Each line's own figures, in the order given: its net and its VAT (of that rounded net) each
    // rounded to cents, its gross their sum. The rate's VAT stays the document's VAT when the lines'
    // rounded figures come to a cent more or less.
    QList<Totalen> regels;
    bool btw_in_rekening = true; // false: the treatment charges no VAT

    Totalen totalen() const { return {netto, btw, bruto}; }
};

// The totals of a domestic document (Dutch VAT charged on every line's rate).
DocumentTotalen document_totalen(const QList<Regel>& regels);
// The totals under a VAT treatment (btw_regeling.h). One that charges no VAT (reverse charge, EU,
// export, out of scope, KOR) gives VAT 0 and gross = net, on the document, per rate and per line; the
// lines keep their rates and each rate keeps its net, for the return and the printed block.
DocumentTotalen document_totalen(const QList<Regel>& regels, const QString& regeling);
// The three totals of document_totalen.
Totalen bereken_regels(const QList<Regel>& regels);
Totalen bereken_regels(const QList<Regel>& regels, const QString& regeling);
// Domestic totals turned into those of the treatment: unchanged where it charges VAT, else VAT 0.
Totalen totalen_onder(const Totalen& totalen, const QString& regeling);
// One line's own figures, as DocumentTotalen::regels holds them.
Totalen bereken_regel(const Regel& regel);

// The lines of one document added one at a time, in line order, with the arithmetic of
// document_totalen: for stores that sum the lines of many documents in one walk.
class TotalenSom {
public:
    static constexpr int TARIEVEN = 3; // the size of BTW_TARIEVEN

    void tel(int btw_index, double netto) {
        netto_[std::size_t(btw_index)] += netto;
        gebruikt_[std::size_t(btw_index)] = true;
    }
    void tel(const Regel& r) { tel(btw_index(r.btw_tarief), r.aantal * r.prijs); }
    bool leeg() const { return !gebruikt_[0] && !gebruikt_[1] && !gebruikt_[2]; }
    bool gebruikt(int btw_index) const { return gebruikt_[std::size_t(btw_index)]; }

    // The rounded net and VAT of one rate, whether the lines use it or not.
    TariefTotaal tarief(int btw_index) const;
    QList<TariefTotaal> tarieven() const; // the rates used
    Totalen totalen() const;

private:
    std::array<double, TARIEVEN> netto_{};
    std::array<bool, TARIEVEN> gebruikt_{};
};
