#pragma once
// The routines of the global data module that open a reporting period and fill its lists: the
// period rows OKRES and OKRESD, the supervising unit's VEKOBS row, the groups' members QVGRUPS, the
// units QVOBS and the placeholders of the reports due. They use the group and report modules,
// which lie above the global module, so they live here, over dtmMainQV.

#include <QDate>
#include <QString>

namespace db {
class Connection;
class SqlQuery;
} // namespace db

// OpZam of a period: the quarter followed by "000", or by the digits of the month marker ("1200",
// "1100", "1050" for January, February, March).
QString OpZamOkresu(const QString& kwartal, int okres2);

// Opens the period (quarter "1"-"4" and its month marker): memberships of the groups carried in;
// OKRES (a quarter only), OKRESD, for a period new to the database VEKOBS, the unit list and the
// placeholders of its reports in one transaction of the report store's connection, so that a period
// is never left opened without its units; then the carry-over choices from earlier periods. False
// when nothing was opened (the error has been reported).
bool OtworzOkres(const QString& rok, const QString& okres, int okres2, bool przepiszWykaz, bool przepiszPlany);

// The opened period becomes the program's current one (MemMain with the period's OKRESD row), and
// the year, period and unit lists of the global module follow it.
void UstawOkresBiezacyRejestrow(db::Connection* baza, const QString& rok, const QString& okres, int okres2);

// The supervising unit's VEKOBS row of the period (joined code, last day) from S_VEKWYK; nothing
// when the unit has no name there on that day. Runs in the caller's transaction.
void PrzepiszVekDoOkresu(db::Connection* baza, const QString& rok, const QString& kod, const QDate& dzien);

// The unit list of the period and the placeholders of the reports due, in one transaction of the
// report store's connection; lista (identifiers joined by ",") restricts the placeholders. False
// after a reported failure (nothing of the period's list is kept then).
bool PrzepiszJednostkiDoOkresu(const QString& rok, const QString& kod, const QString& lista, bool przepiszWykaz,
                               bool przepiszPlany, const QDate& dzien, int okres2);

// Every period's unit list rebuilt after the register or the groups changed (periods beginning on
// or after odDnia when it is valid), each period in its own transaction; the placeholders of the
// listed units (every unit without a list). False when a period failed (reported; the others go on).
bool PrzepiszJednostkiDoWszystkichOkresow(const QString& lista, const QDate& odDnia);

// The supervising units of S_VEKWYK valid on the day (of idVek when > 0), by WK, PK, GK, GT.
void OtworzVekWyk(db::SqlQuery& zapytanie, int idVek, const QDate& dzien);
// The register entries valid on the day (of idVek and idQv when > 0), by WK, PK, GK, GT; the number
// of entries, or -1 when the query could not be opened.
int OtworzQVDopNaDzien(db::SqlQuery& zapytanie, int idVek, int idQv, const QDate& dzien);
