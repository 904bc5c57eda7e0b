#include "bank/bank_regel.h"

#include <QDate>
#include <QRegularExpression>
#include <charconv>
#include <cmath>
#include <limits>

QString bank_datum(const QString& text) {
    struct Vorm {
        QRegularExpression re;
        int jaar, maand, dag; // capture groups
    };
    static const Vorm vormen[] = {
        {QRegularExpression(QStringLiteral("^([0-9]{4})([0-9]{2})([0-9]{2})$")), 1, 2, 3},
        {QRegularExpression(QStringLiteral("^([0-9]{1,2})-([0-9]{1,2})-([0-9]{4})$")), 3, 2, 1},
        {QRegularExpression(QStringLiteral("^([0-9]{4})-([0-9]{1,2})-([0-9]{1,2})$")), 1, 2, 3},
        {QRegularExpression(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$")), 3, 2, 1},
        {QRegularExpression(QStringLiteral("^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$")), 3, 1, 2},
    };
    for (const Vorm& v : vormen) {
        const QRegularExpressionMatch m = v.re.match(text);
        if (!m.hasMatch()) continue;
        const QDate d(m.captured(v.jaar).toInt(), m.captured(v.maand).toInt(), m.captured(v.dag).toInt());
        if (d.isValid()) return d.toString(Qt::ISODate);
    }
    return text;
}

QString bank_datum_label(const QString& stored) {
    const QDate d = QDate::fromString(stored, QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : stored;
}

QString kort_omschrijving(const QString& text) {
    constexpr int MAX = 200;
    int tekens = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate()) continue;
        if (++tekens > MAX) return text.left(i);
    }
    return text;
}

std::optional<double> lees_bedrag(const QString& text) {
    static const QRegularExpression decimaal(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (!decimaal.match(t).hasMatch()) return std::nullopt;
    const QByteArray bytes = t.toLatin1();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    if (*begin == '+') ++begin;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<qint64> lees_centen(const QString& text, QChar punt) {
    const QString t = text.trimmed();
    const qsizetype at = t.indexOf(punt);
    const QString heel = at < 0 ? t : t.left(at);
    QString deel = at < 0 ? QString() : t.mid(at + 1);
    static const QRegularExpression cijfers(QStringLiteral("^[0-9]+$"));
    while (deel.size() > 2 && deel.endsWith(QLatin1Char('0')))
        deel.chop(1);
    if (!cijfers.match(heel).hasMatch() || heel.size() > 15 || deel.size() > 2) return std::nullopt;
    if (!deel.isEmpty() && !cijfers.match(deel).hasMatch()) return std::nullopt;
    return heel.toLongLong() * 100 + (deel + QStringLiteral("00")).left(2).toLongLong();
}

qint64 centen(double amount) {
    if (!std::isfinite(amount) || std::abs(amount) >= 1e15) return std::numeric_limits<qint64>::max();
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, amount, std::chars_format::fixed, 2);
    qint64 value = 0;
    bool negative = false;
    for (const char* p = buf; p < res.ptr; ++p) {
        if (*p == '-')
            negative = true;
        else if (*p != '.')
            value = value * 10 + (*p - '0');
    }
    return negative ? -value : value;
}

QString niet_in_euro(const QString& valuta) {
    return QStringLiteral("Het afschrift bevat bedragen in %1; alleen afschriften in euro worden ingelezen.")
        .arg(valuta.isEmpty() ? QStringLiteral("een onbekende munt") : valuta);
}

QString samengevoegd(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (const QString t = p.trimmed(); !t.isEmpty()) kept << t;
    return kept.join(QLatin1Char(' '));
}

QString Afschrift::controle() const {
    const QString naam = datum.isEmpty()
                             ? QStringLiteral("Een afschrift in het bestand")
                             : QStringLiteral("Het afschrift van %1").arg(bank_datum_label(datum));
    if (!begin || !eind)
        return naam + QStringLiteral(" heeft geen begin- of eindsaldo: het bestand is onvolledig.");
    if (*begin + mutaties != *eind)
        return naam +
               QStringLiteral(" sluit niet: beginsaldo plus mutaties is niet het eindsaldo. Het bestand "
                              "is onvolledig.");
    return {};
}
