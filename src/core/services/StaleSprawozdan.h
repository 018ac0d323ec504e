#pragma once
// Constants shared by the report modules.

#include <QString>
#include <QStringList>

// The position tables that carry a unit's rows per period, in the order a unit's rows are removed
// from a period (the plan of reports follows them).
const QStringList& TabelePozycjiJednostki();

// Failure messages of the openers and closers of the balance-position and archive-reading modules.
QString NiepowodzenieOtwarciaModulu();
QString NiepowodzenieZamknieciaModulu();

// The VAL2 value of QVSPRAWPLAN marking the summary row of a group of units.
QString WartoscZbiorcze();
