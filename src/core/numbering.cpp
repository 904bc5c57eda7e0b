#include "core/numbering.h"

#include "core/clock.h"
#include "core/db.h"
#include "core/settings.h"

#include <QRegularExpression>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

std::optional<long long> parse_whole(const QString& text) {
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
    if (!whole.match(text).hasMatch()) return std::nullopt;
    bool ok = false;
    long long v = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(v) : std::nullopt;
}

QString pad3(long long n) {
    return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
}

// Matches numbers made by the pattern with this year filled in and captures the sequence number.
std::optional<QRegularExpression> pattern_regex(const QString& pattern, const QString& year) {
    const qsizetype at = pattern.indexOf(QLatin1String("{NR}"));
    if (at < 0) return std::nullopt;
    auto literal = [&](const QString& part) {
        QString out;
        const QStringList pieces = part.split(QLatin1String("{NR}"));
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0) out += QLatin1String("\\d+");
            out += QRegularExpression::escape(QString(pieces[i]).replace(QLatin1String("{JAAR}"), year));
        }
        return out;
    };
    const QString before = literal(pattern.left(at));
    const QString after = literal(pattern.mid(at + 4));
    return QRegularExpression(QStringLiteral("^\\s*%1\\s*(\\d+)\\s*%2\\s*$").arg(before, after));
}

// n + 1; past the largest sequence number there is none, and counting on would wrap to a negative one.
long long one_more(long long n) {
    if (n == std::numeric_limits<long long>::max())
        throw std::runtime_error(
            QStringLiteral("Er is geen volgend factuurnummer na volgnummer %1.").arg(n).toStdString());
    return n + 1;
}

// Counts on while the proposal is taken by any document; a pattern without a sequence number
// cannot count on, and the insert will report the duplicate.
QString first_free(Db& db, long long n, const std::function<QString(long long)>& make) {
    QString proposal = make(n);
    while (db.row("SELECT 1 FROM facturen WHERE nummer = ?", {proposal})) {
        n = one_more(n);
        QString next = make(n);
        if (next == proposal) break;
        proposal = next;
    }
    return proposal;
}

} // namespace

long long volgnummer_na_koppelteken(const QString& nummer) {
    const qsizetype dash = nummer.lastIndexOf('-');
    const auto n = parse_whole(dash < 0 ? nummer : nummer.mid(dash + 1));
    return n ? *n : -1;
}

QString genereer_factuurnummer(Db& db, const QString& type) {
    return genereer_factuurnummer(db, type, load_settings());
}

QString genereer_factuurnummer(Db& db, const QString& type, const Settings& settings) {
    const QString year = QString::number(today().year());

    if (type == QLatin1String("verkoop")) {
        QString pattern = settings.value("factuur_format");
        if (pattern.isEmpty()) pattern = QStringLiteral("F{JAAR}-{NR}");
        long long start = 1;
        const QString start_text = settings.value("factuur_startnr");
        if (!start_text.trimmed().isEmpty()) {
            auto s = parse_whole(start_text);
            if (!s)
                throw std::runtime_error(
                    QStringLiteral("Startnummer '%1' is geen geheel getal.").arg(start_text).toStdString());
            start = *s;
        }
        const auto regex = pattern_regex(pattern, year);
        long long highest = start - 1;
        for (const QSqlRecord& r : db.rows(
                 "SELECT nummer FROM facturen WHERE type = 'verkoop' AND substr(datum, 1, 4) = ?", {year})) {
            const QString nummer = r.value(0).toString();
            long long n = -1;
            if (regex) {
                const auto m = regex->match(nummer);
                if (m.hasMatch()) n = m.captured(1).toLongLong();
            }
            if (n < 0) n = volgnummer_na_koppelteken(nummer);
            if (n >= 0) highest = std::max(highest, n);
        }
        const long long next = std::max(one_more(highest), start);
        return first_free(db, next, [&](long long n) {
            return QString(pattern)
                .replace(QLatin1String("{JAAR}"), year)
                .replace(QLatin1String("{NR}"), pad3(n));
        });
    }

    const bool credit = type == QLatin1String("creditnota");
    const QList<QSqlRecord> rows =
        credit ? db.rows("SELECT nummer FROM facturen WHERE type = 'creditnota' AND substr(datum, 1, 4) = ?",
                         {year})
               : db.rows("SELECT nummer FROM facturen WHERE type IN ('inkoop', 'inkoop_creditnota')");
    long long highest = 0;
    for (const QSqlRecord& r : rows)
        highest = std::max(highest, volgnummer_na_koppelteken(r.value(0).toString()));
    return first_free(db, one_more(highest), [&](long long n) {
        return credit ? QStringLiteral("CN-%1-%2").arg(year, pad3(n)) : QStringLiteral("INK-") + pad3(n);
    });
}
