#pragma once
#include <QDateTime>
#include <QList>

// Which automatic backups to keep, given when each was made: the newest of each of the last 7 days
// that have one, of the last 5 weeks (ISO weeks), of the last 12 months and of the last 7 years. The
// newest of a period stays the newest once the period is over, so applying this after every backup
// keeps the same set as applying it once. Answers the kept moments, newest first.
QList<QDateTime> te_bewaren_backups(const QList<QDateTime>& momenten);
