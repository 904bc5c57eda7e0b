#pragma once
#include <QDate>

// The one source of "today" for every date rule, so tests can pin the date.
QDate today();
void set_today_for_tests(const QDate& date); // an invalid date returns to the real clock
