#pragma once
// Whether a report of the plan subtype is handed on by itself: a component of a summary Rb-3x report
// is not.

#include <QString>

namespace db {
class Connection;
}

// For a type beginning with "RB3": true when the plan row of the subtype has IVAL4 0 or less, or
// there is no such row; every other type: true.
bool CzyNieSkladowa(db::Connection* baza, const QString& typSpr, int podtyp);
