#include "settings/backup_bewaren.h"

#include <QSet>
#include <algorithm>
#include <functional>

QList<QDateTime> te_bewaren_backups(const QList<QDateTime>& momenten) {
    QList<QDateTime> nieuwste_eerst = momenten;
    std::sort(nieuwste_eerst.begin(), nieuwste_eerst.end(), std::greater<>());
    nieuwste_eerst.erase(std::unique(nieuwste_eerst.begin(), nieuwste_eerst.end()), nieuwste_eerst.end());

    QSet<int> bewaard; // indices into nieuwste_eerst
    // Walking newest first, the first backup of each new period is that period's newest.
    const auto per_periode = [&](int aantal, const std::function<qint64(const QDate&)>& periode) {
        QSet<qint64> gezien;
        for (int i = 0; i < nieuwste_eerst.size() && gezien.size() < aantal; ++i) {
            const qint64 p = periode(nieuwste_eerst[i].date());
            if (gezien.contains(p)) continue;
            gezien.insert(p);
            bewaard.insert(i);
        }
    };
    per_periode(7, [](const QDate& d) { return d.toJulianDay(); });
    per_periode(5, [](const QDate& d) {
        int jaar = 0;
        const int week = d.weekNumber(&jaar);
        return qint64(jaar) * 100 + week;
    });
    per_periode(12, [](const QDate& d) { return qint64(d.year()) * 100 + d.month(); });
    per_periode(7, [](const QDate& d) { return qint64(d.year()); });

    QList<QDateTime> uit;
    for (int i = 0; i < nieuwste_eerst.size(); ++i)
        if (bewaard.contains(i)) uit.append(nieuwste_eerst[i]);
    return uit;
}
