// Which automatic backups stay: a program that ran (nearly) every day for three years, with a holiday
// and some days with two backups, thinned out after every backup as the program does.
#include "settings/backup_bewaren.h"

#include <QSet>
#include <QTest>

class TestBackupBewaren : public QObject {
    Q_OBJECT
private slots:
    void three_years_keep_exactly_the_expected_set();
    void few_backups_are_all_kept();
};

namespace {
QDateTime om(int y, int m, int d, int h = 18) {
    return QDateTime(QDate(y, m, d), QTime(h, 0));
}
} // namespace

void TestBackupBewaren::three_years_keep_exactly_the_expected_set() {
    QList<QDateTime> kept;
    for (QDate d(2024, 1, 1); d <= QDate(2026, 12, 31); d = d.addDays(1)) {
        // On holiday from 10 July to 5 August 2026: no program, no backup.
        if (d >= QDate(2026, 7, 10) && d <= QDate(2026, 8, 5)) continue;
        // Mondays also get a morning backup (the daily timer), the evening one at closing.
        if (d.dayOfWeek() == 1) {
            kept.append(QDateTime(d, QTime(9, 0)));
            kept = te_bewaren_backups(kept);
        }
        kept.append(QDateTime(d, QTime(18, 0)));
        kept = te_bewaren_backups(kept);
    }
    // Worked out by hand for Thursday 31 December 2026.
    const QList<QDateTime> expected = {// the last 7 days
                                       om(2026, 12, 31), om(2026, 12, 30), om(2026, 12, 29), om(2026, 12, 28),
                                       om(2026, 12, 27), om(2026, 12, 26), om(2026, 12, 25),
                                       // the last 5 weeks: this week's Thursday is above, then the Sundays
                                       om(2026, 12, 20), om(2026, 12, 13), om(2026, 12, 6),
                                       // the last 12 months: the last day of each, July's before the holiday
                                       om(2026, 11, 30), om(2026, 10, 31), om(2026, 9, 30), om(2026, 8, 31),
                                       om(2026, 7, 9), om(2026, 6, 30), om(2026, 5, 31), om(2026, 4, 30),
                                       om(2026, 3, 31), om(2026, 2, 28), om(2026, 1, 31),
                                       // one per year
                                       om(2025, 12, 31), om(2024, 12, 31)};
    QCOMPARE(kept, expected);
}

void TestBackupBewaren::few_backups_are_all_kept() {
    const QList<QDateTime> some = {om(2024, 3, 1, 9), om(2024, 3, 1), om(2024, 2, 10)};
    // Of one day only the newest stays; the older day is within the last seven that have a backup.
    QCOMPARE(te_bewaren_backups(some), (QList<QDateTime>{om(2024, 3, 1), om(2024, 2, 10)}));
    QVERIFY(te_bewaren_backups({}).isEmpty());
}

QTEST_MAIN(TestBackupBewaren)
#include "test_backup_bewaren.moc"
