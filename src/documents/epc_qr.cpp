#include "documents/epc_qr.h"

#include "core/money.h"
#include "core/settings.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {
// One line of the payload: no line breaks or other control characters inside, no outer spaces.
QString veld(const QString& tekst, int max) {
    QString s;
    s.reserve(tekst.size());
    for (const QChar c : tekst)
        s += c.category() == QChar::Other_Control ? QLatin1Char(' ') : c;
    s = s.simplified();
    return s.size() > max ? s.left(max).trimmed() : s;
}
} // namespace

QString geldige_iban(const QString& iban) {
    QString s = iban;
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    s = s.toUpper();
    static const QRegularExpression vorm(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!vorm.match(s).hasMatch()) return {};
    const QString herschikt = s.mid(4) + s.left(4);
    int rest = 0;
    for (const QChar c : herschikt) {
        const int v = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        rest = (v >= 10 ? rest * 100 + v : rest * 10 + v) % 97;
    }
    return rest == 1 ? s : QString();
}

QByteArray epc_payload(const EpcOverboeking& o) {
    const QString iban = geldige_iban(o.iban);
    const QString naam = veld(o.naam, 70);
    if (iban.isEmpty() || naam.isEmpty() || !std::isfinite(o.bedrag)) return {};
    const double centen = std::round(o.bedrag * 100);
    if (centen < EPC_MIN_BEDRAG * 100 || centen > std::round(EPC_MAX_BEDRAG * 100)) return {};
    QString bic = o.bic.trimmed().toUpper();
    static const QRegularExpression bic_vorm(QStringLiteral("^[A-Z0-9]{8}([A-Z0-9]{3})?$"));
    if (!bic_vorm.match(bic).hasMatch()) bic.clear();
    const QStringList regels{QStringLiteral("BCD"),
                             QStringLiteral("002"),
                             QStringLiteral("1"),
                             QStringLiteral("SCT"),
                             bic,
                             naam,
                             iban,
                             QStringLiteral("EUR") + fmt_decimaal(centen / 100, 2),
                             QString(), // purpose
                             QString(), // structured reference
                             veld(o.omschrijving, 140)};
    QStringList gebruikt = regels;
    while (!gebruikt.isEmpty() && gebruikt.last().isEmpty()) // nothing after the last element given
        gebruikt.removeLast();
    const QByteArray payload = gebruikt.join(QLatin1Char('\n')).toUtf8();
    return payload.size() <= EPC_MAX_BYTES ? payload : QByteArray();
}

EpcOverboeking epc_overboeking(const Settings& s, double bedrag, const QString& omschrijving) {
    EpcOverboeking o;
    o.bic = s.value(QStringLiteral("bedrijf_bic"));
    o.naam = s.value(QStringLiteral("bedrijf_naam"));
    o.iban = s.value(QStringLiteral("bedrijf_iban"));
    o.bedrag = bedrag;
    o.omschrijving = omschrijving;
    return o;
}
