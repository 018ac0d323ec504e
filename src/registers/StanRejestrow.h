#pragma once
// What the registers read of the running program: the two connections of the global data module,
// the current state MemMain, the supervising unit of PARAMS and the main window's settings (the
// installation shared with the sibling program, the supervising unit with special report types).
// Tests set the connections of a fixture module the same way.

#include <QDate>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
class MemTable;
} // namespace db

db::Connection* BazaRejestrow();      // DB_QV
db::Connection* BazaSprawozdan();     // DBi_QV, the report store's connection
db::MemTable* MemMainRejestrow();     // nullptr without a current state

// A field of the current state (an invalid value without it).
QVariant PoleMemMain(const char* pole);
// The supervising unit: PARAMS.IDVEK; its kind letter PARAMS.TYPVEK.
QVariant IdVekParams(db::Connection* baza);
QString TypVekParams(db::Connection* baza);
// The supervising unit new entries take: MemMain's, else PARAMS'.
QVariant IdVekBiezacy(db::Connection* baza);
// A territorial code (WK, PK, GK, GT, PT) of the current state, else of PARAMS.
QVariant KodTerytorialny(db::Connection* baza, const char* kod);

// The main window's settings; the defaults when the program runs without it (tests).
bool WspolnaInstalacjaRejestrow();
QString IdVekSpecjalnyRejestrow();
void UstawWspolnaInstalacjeRejestrow(bool wspolna);            // tests
