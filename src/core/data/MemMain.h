#pragma once
// The current state of the run: one row holding the chosen year and period with its dates, the
// supervising local-government unit of that period and the chosen budget unit. Every feature reads
// it; the main window changes it when the user picks a year, a period or a unit.

#include <QString>

namespace db {
class Connection;
class DataSet;
class MemTable;
} // namespace db

// Defines the fields of the (closed) table, the computed period name among them, and opens it with
// its one empty row.
void UtworzMemMain(db::MemTable& memMain);

// The table every period gate and list reads; registering it also gives the report-type map its
// layout gate. nullptr: no current state.
void UstawBiezacyMemMain(db::MemTable* memMain);
db::MemTable* BiezacyMemMain();

// "I kwartał" ... "IV kwartał" for 1-4, "Styczeń" ... "Grudzień" for A-L, empty otherwise.
QString NazwaOkresuMemMain(const QString& kod);
// The period text of an OKRESD row: the month of a quarter for -200, -100, -50, "kwart. " and the
// quarter digit for 0, empty otherwise.
QString OkresTekstOkresuD(const QString& okres, int okres2);

// Puts a period row (OKRESD columns) into the current state: the joined period code, its sub-period,
// OPZAM and the dates; saves.
void UstawOkresZWiersza(db::MemTable& memMain, const db::DataSet& okresD);
// The register row of the supervising unit (the register query's columns) into the current state.
void KopiujWierszRejestru(db::MemTable& memMain, const db::DataSet& vekObs);
// The unit under the unit list's cursor becomes the current unit.
void UstawJednostkeZListy(db::MemTable& memMain, const db::DataSet& qvObs);

// The start's period: the last year marked for this program, its last period row (months of a
// quarter come before the quarter row) and PARAMS.RIOw. Without such a row the year, the period,
// the dates and OkresOkres2 stay empty. False in that case.
bool UstawOkresPoczatkowy(db::Connection* baza, db::MemTable& memMain);

// Before a row of OKRES or OKRESD is saved.
void OkresBeforePost(db::DataSet& okres);

// The period data sets as the program shows them: the editable tables tblOkres and tblOkresD (text
// RokFull, OkresTekst, the save stamp; tblOkresD hides the rows not marked for this program), the
// year list rxqrROK (integer RokFull) and the period list rxqrOkresD (OkresTekst). Call while closed.
enum class RodzajOkresow { tblOkres, tblOkresD, rxqrROK, rxqrOkresD };
void PrzygotujOkresy(db::DataSet& okresy, RodzajOkresow rodzaj);
