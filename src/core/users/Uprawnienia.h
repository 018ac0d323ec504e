#pragma once
// The signed-in user and the checks of his rights. Function rights are RIGHTS rows of the group
// "Uprawnienia", report-type rights rows of the group "Sprawozdania"; only Val1 "Tak" grants. The
// units a user without "Wszystkie QV" may work on are his RIGHTQV rows.

#include <QString>

namespace db {
class Connection;
}
class TListyJednostek;

// The signed-in user's identifier (empty before sign-in and after a login that was not found).
QString CurrentUserID();
QString CurrentUserLogin();
// Set by the sign-in and the main window's change of user; empty values sign the user out.
void UstawBiezacegoUzytkownika(const QString& userId, const QString& login);

// The database the checks read: the given one, or dtmMainQV->DB_QV() when none is set.
void UstawBazeUprawnien(db::Connection* baza);
db::Connection* BazaUprawnien();

// The row (user, group, option) grants; with a report type, a user whose "Wszystkie sprawozdania"
// row exists and does not grant must also hold ("Sprawozdania", type). A user without the
// "Wszystkie sprawozdania" row holds no report type.
bool HasRightBase(const QString& grupa, const QString& opcja, const QString& typ = QString());
// With a type: (all report types or that type) and the option; without: the option alone.
bool HasRight(const QString& grupa, const QString& opcja, const QString& typ = QString());
// A unit the signed-in user may work on: every unit with "Wszystkie QV", else the units of his
// RIGHTQV rows; never -2 without "Wszystkie QV".
bool HasUnitRight(int idQV);
// The unit among the signed-in user's RIGHTQV rows (never -2), "Wszystkie QV" not asked: for a
// caller that has read that right once for many units.
bool HasListedUnitRight(int idQV);

// Hands the signed-in user and the rights check to the unit lists (their unit restriction).
void PrzekazUzytkownikaListom(TListyJednostek* listy);
