#pragma once
// Whether a report of the plan subtype is handed on by itself: a component of a summary Rb-3x report
// is not.

#include <QString>
#include <QVariant>

namespace db {
class Connection;
}

// For a type beginning with "RB3": true when the plan row of the subtype has IVAL4 0 or less, or
// there is no such row; every other type: true.
bool CzyNieSkladowa(db::Connection* baza, const QString& typSpr, int podtyp);

// The two halves of that rule, for a caller that reads the plan row its own way: whether the type
// begins with "RB3", and whether the row's IVAL4 (invalid when there is no row) marks a report
// handed on by itself.
bool MozeBycSkladowa(const QString& typSpr);
bool NieSkladowaWgIval4(const QVariant& ival4);
