#pragma once
// The deletion of everything a unit or a group has in one period: its rows of the report tables,
// its plan of reports, error lists, report headers and current versions, control rows, its row of
// the unit list and its memberships. Runs in the caller's transaction.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace db {
class Connection;
}

// The report tables a unit's rows are deleted from, in the order they are deleted.
const QStringList& TabeleSprawozdanJednostki();

enum class RodzajWpisu { Jednostka, Grupa };

// kod is the joined period code (sub-period 0). A unit also loses its memberships in groups and its
// QVSPRAWWYK rows; a group loses its members of the period. A failure raises db::Error.
void UsunDaneWpisuWOkresie(db::Connection* baza, RodzajWpisu rodzaj, const QVariant& idVek, int idQv, const QString& rok,
                           const QString& kod);
