#pragma once
// The dated version of a print template: the file that holds the layout in force on a day.

#include <QDate>
#include <QString>

namespace db {
class Connection;
}

// The name of the file to load for the template `nazwa` on the day `dzien`. A null day means the last
// day of the period (rok, okres); an empty year or period takes the current state's (MemMain). Without a dated version valid on the day the name itself is returned.
// Both bounds of a version are inclusive; of several versions valid on one day the one with the latest
// DataOd wins, then the one named like the object (case aside), then the first by name.
QString WersjaObiektuNaDzien(db::Connection* baza, const QString& nazwa, const QString& rok = QString(),
                             const QString& okres = QString(), const QDate& dzien = QDate());
