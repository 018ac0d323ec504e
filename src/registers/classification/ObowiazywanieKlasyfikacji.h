#pragma once
// The one reading rule of the classification dictionaries (sections, chapters, paragraphs), for
// every reader, in code and in SQL:
// - entry of a report: a code is offered and accepted when it is in force on the day of reference
//   (the last day of the report's period): DPOCZ <= day <= DKON, both ends included;
// - lists over a whole period: the versions whose validity overlaps the period from its first to
//   its last day, an empty DPOCZ or DKON counting as open on that side.

#include <QDate>
#include <QString>

// In force on the day; a version without DPOCZ or DKON is not.
bool ObowiazujeWDniu(const QDate& dpocz, const QDate& dkon, const QDate& dzien);
// Validity overlapping [od, doDnia]; any null date is open on its side.
bool ObowiazujeWOkresie(const QDate& dpocz, const QDate& dkon, const QDate& od, const QDate& doDnia);

// The same rules as SQL conditions over the columns DPOCZ and DKON of `alias` (empty: unqualified),
// comparing with the named parameters (given without the colon) that the caller binds.
QString WarunekObowiazujeWDniu(const QString& alias, const QString& parametrDnia);
QString WarunekObowiazujeWOkresie(const QString& alias, const QString& parametrOd, const QString& parametrDo);
