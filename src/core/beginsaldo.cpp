#include "core/beginsaldo.h"

#include <QRegularExpression>
#include <cmath>

std::optional<double> parse_beginsaldo(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0.0;
    static const QRegularExpression dutch(QStringLiteral(R"(^-?(\d+|\d{1,3}(\.\d{3})+),\d+$)"));
    static const QRegularExpression point(QStringLiteral(R"(^-?\d+(\.\d+)?$)"));
    QString plain;
    if (t.contains(u',')) {
        if (!dutch.match(t).hasMatch()) return std::nullopt;
        plain = QString(t).remove(u'.').replace(u',', u'.');
    } else {
        if (!point.match(t).hasMatch()) return std::nullopt;
        plain = t;
    }
    bool ok = false;
    const double v = plain.toDouble(&ok); // QString::toDouble reads the C notation, whatever the locale
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}
