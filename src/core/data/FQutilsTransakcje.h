#pragma once
// Transactions and the routines that let the rest of the code behave the same in both storage
// modes (embedded SQLite file, or Firebird server).

#include <QString>

class QObject;

namespace db {
class Connection;
class DataSet;
class SqlQuery;
class SqlTable;
} // namespace db

bool JestInterbase();

// Each reports its failure through ZglosBlad; with przerwijPrzyBledzie a failure raises the silent
// abort instead of returning false.
bool StartTransactionZ(db::Connection* baza, bool przerwijPrzyBledzie = false);
bool CommitX(db::Connection* baza, bool cicho = false, bool przerwijPrzyBledzie = false);
bool RollbackX(db::Connection* baza, bool cicho = false, bool przerwijPrzyBledzie = false);
bool CommitOrRollbackX(db::Connection* baza, bool cicho = false, bool przerwijPrzyBledzie = false);

// 1 for a data set on the embedded (file) database, 0 for another kind or the server, -1 when it
// has no connection.
int CzyBazaStandard(db::DataSet* dataSet);
// Ends the data set's edit (posting a changed record, cancelling an unchanged one) so that the change
// is on disk for the other computers at once.
bool BDEcommit(db::DataSet* dataSet, bool tylkoStandard = true);

QString NazwaTabeliSerwera(const QString& nazwaTabeli);
void ZamienTableNameNaDuzeLitery(db::SqlTable* tabela);
void ZamienSqlNaDuzeLitery(db::SqlQuery* zapytanie);
void ZamienNaDuzeLiteryKomponentow(QObject* wlasciciel);
