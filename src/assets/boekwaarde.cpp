#include "assets/boekwaarde.h"

#include "core/dates.h"

#include <QSqlRecord>
#include <algorithm>

namespace {
double levensduur(const QVariant& afschrijving_jaren) {
    const double n = afschrijving_jaren.toDouble();
    return std::max(n == 0 ? 5.0 : n, 1.0);
}
} // namespace

double jaarlijkse_afschrijving(const QVariant& aanschafwaarde, const QVariant& restwaarde,
                               const QVariant& afschrijving_jaren) {
    return (aanschafwaarde.toDouble() - restwaarde.toDouble()) / levensduur(afschrijving_jaren);
}

double boekwaarde(const QVariant& aanschafwaarde, const QVariant& restwaarde,
                  const QVariant& afschrijving_jaren, const QVariant& aanschafdatum, const QDate& peildatum) {
    const double a = aanschafwaarde.toDouble();
    const double r = restwaarde.toDouble();
    QString tekst = aanschafdatum.isNull() ? QString() : aanschafdatum.toString();
    if (tekst.isEmpty()) tekst = QStringLiteral("2000-01-01");
    const QDate datum = parse_iso_datum(tekst);
    if (!datum.isValid()) return a;
    // A purchase date in the future would otherwise lift the value above the purchase value.
    const double jaren = std::max<qint64>(datum.daysTo(peildatum), 0) / 365.25;
    return std::max(r, a - (a - r) / levensduur(afschrijving_jaren) * jaren);
}

double boekwaarde(const QSqlRecord& inventaris, const QDate& peildatum) {
    return boekwaarde(inventaris.value("aanschafwaarde"), inventaris.value("restwaarde"),
                      inventaris.value("afschrijving_jaren"), inventaris.value("aanschafdatum"), peildatum);
}
