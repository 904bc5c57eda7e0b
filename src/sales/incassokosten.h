#pragma once
#include <QDate>

class Settings;

// Statutory collection costs (art. 6:96 BW and the Besluit vergoeding voor buitengerechtelijke
// incassokosten): 15 % of the first € 2.500, 10 % of the next € 2.500, 5 % of the next € 5.000, 1 % of
// the next € 190.000 and 0,5 % above that, at least € 40 and at most € 6.775.
inline constexpr double WIK_MINIMUM = 40.0;
inline constexpr double WIK_MAXIMUM = 6775.0;
inline constexpr double WIK_BTW = 0.21;

struct Incassokosten {
    double kosten = 0; // the scale's amount, in cents
    double btw = 0;    // VAT on it, only when the seller cannot deduct VAT
    double totaal() const { return kosten + btw; }
};

// The scale's amount for a principal, rounded to cents; € 40 for anything up to € 266,67.
double wik_kosten(double hoofdsom);
// The costs with, when btw_erover, 21 % VAT on top, rounded to cents.
Incassokosten bereken_incassokosten(double hoofdsom, bool btw_erover);

// Whether the seller may add VAT to the costs on a date: only when it cannot deduct VAT itself, that is
// while it uses the small-business scheme (KOR, the settings kor_vanaf / kor_tot).
bool btw_over_incassokosten(const Settings& settings, const QDate& datum);
