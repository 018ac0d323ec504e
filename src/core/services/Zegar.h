#pragma once
// The program's today. Every rule that compares with "today" (grey rows of dictionaries, default
// dates of new entries) asks here, so that tests can fix the day.

#include <QDate>

// Today: the day set by UstawDzisiaj, otherwise the system clock's date.
QDate Dzisiaj();
// Fixes today; an invalid (null) date returns to the system clock.
void UstawDzisiaj(const QDate& d);
