#pragma once
#include "books/btw_aangifte.h"

#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <utility>

class Db;

// Filed VAT returns: the figures of a period per box, as they were filed, with the day and a hash
// over them. Documents dated in a filed period change only after the user confirms a correction.

// An amount in whole cents, for comparing figures and thresholds.
long long in_centen(double bedrag);

// One box of a return: its base and its VAT (either may be 0 for boxes that hold only one).
struct BtwVak {
    double grondslag = 0;
    double btw = 0;
    bool operator==(const BtwVak&) const = default;
};
// Box code ("1a", "5b", …) to its figures, in code order.
using BtwVakken = QMap<QString, BtwVak>;

// The boxes of a computed return. "5g" is the amount to pay (negative: to get back).
BtwVakken aangifte_vakken(const BtwAangifte& a);

// The name of a box as the return form words it, shortened.
QString vak_naam(const QString& code);

struct IngediendeAangifte {
    int id = 0;
    QString periode; // "Q1 2024"
    QString van, tot;
    QString ingediend_op; // ISO date
    BtwVakken vakken;
    QString hash;
    bool hash_klopt = true; // the stored figures still match their hash
};

QString vakken_naar_json(const BtwVakken& v);
BtwVakken vakken_uit_json(const QString& json);

// Stores the period's current figures as filed on that date. Throws DbError when the period (or one
// overlapping it) was filed already, or when the database fails.
IngediendeAangifte dien_aangifte_in(const BtwPeriode& periode, const QString& ingediend_op);
std::optional<IngediendeAangifte> ingediende_aangifte(const BtwPeriode& periode);
std::optional<IngediendeAangifte> ingediende_aangifte(Db& db, const QString& van, const QString& tot);
QList<IngediendeAangifte> ingediende_aangiften(); // by start date

// Per box, what was filed against what the documents say now.
struct VakVerschil {
    QString code;
    BtwVak ingediend;
    BtwVak nu;
    BtwVak verschil() const { return {nu.grondslag - ingediend.grondslag, nu.btw - ingediend.btw}; }
};
struct AangifteVergelijking {
    bool gewijzigd = false;         // "gewijzigd na indienen"
    QList<VakVerschil> vakken;      // every box that differs, in code order
    double te_betalen_verschil = 0; // the change of the amount to pay (box 5g)
};
AangifteVergelijking vergelijk(const BtwVakken& ingediend, const BtwVakken& nu);
// The filed figures of a period against its figures now; nothing when it was not filed.
std::optional<AangifteVergelijking> vergelijk_met_ingediend(const BtwPeriode& periode);
