#pragma once
// The rows of a group's members in a group summation, in the connection's dialect: on the server a
// join with the members, which it hashes (a look-up of the members for every row grows with the
// square of the group there); in the embedded file a set the rows are looked up in, which it
// indexes.

#include <QString>

namespace db {
class Connection;
}

struct CzlonkowieGrupy {
    QString Zlaczenie;   // after the FROM of the rows
    QString Warunek;     // after their WHERE conditions, beginning with " AND"
};

// The members of the rows with alias `a`: parameters :ID_GRUPY, :ROK and :OKRES, and whatever
// warunkiCzlonka (conditions on the members' rows, alias G, each beginning with " AND") names.
CzlonkowieGrupy CzlonkowieGrupyWZapytaniu(const db::Connection& baza, const QString& a, const QString& warunkiCzlonka = QString());

// The same for members chosen by a statement of their own that gives their ID_QV once each.
CzlonkowieGrupy CzlonkowieZWyboru(const db::Connection& baza, const QString& a, const QString& wyborCzlonkow);
