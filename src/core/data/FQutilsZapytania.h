#pragma once
// Opening data sets and running statements so that a failure is never silent: it is logged with the
// routine, the database, the owner, the component, the table name or the SQL text with its parameter
// values, and then returned as false or passed on.

#include <QString>
#include <QVariant>

namespace db {
class Connection;
class DataSet;
class SqlQuery;
} // namespace db

class TBladOtwarcia;

struct OpcjeOtwarcia {
    bool ZamienNaDuze = false;
    bool PonowWyjatek = true;
    QString Przedrostek;
    QString Komunikat;
    bool DopiszWyjatek = true;
    QString TrescBledu;   // out
    int KodBledu = 0;     // out
};

// "SQL:\r\n" + the text with its macros expanded, then "Params: " and each value followed by ";".
// Values of parameters named for passwords are never written out.
QString SqlText4Exception(db::SqlQuery* zapytanie);
// "<database>.<owner>.<name>)" as the reports name a component.
QString PelnaNazwaKomponentu(db::DataSet* dataSet);

bool OtworzDataSet(db::DataSet* dataSet, OpcjeOtwarcia* opcje = nullptr);
bool OtworzTabele(db::DataSet* dataSet, TBladOtwarcia* blad = nullptr);
void UruchomZapytanie(db::SqlQuery* zapytanie);

// Lists are QVariantList or QStringList; any other value means "no list".
bool UstawParametryZapytania(db::SqlQuery* zapytanie, const QVariant& nazwy, const QVariant& wartosci);
bool UstawMakraZapytania(db::SqlQuery* zapytanie, const QVariant& nazwy, const QVariant& wartosci);
bool OtworzZapytanie(db::DataSet* dataSet, const QVariant& nazwyParametrow, const QVariant& wartosciParametrow,
                     const QVariant& nazwyMakr, const QVariant& wartosciMakr, const QString& sql = QString(),
                     TBladOtwarcia* blad = nullptr);
bool OtworzZapytanieWgPozycji(db::SqlQuery* zapytanie, const QVariant& wartosciParametrow,
                              const QVariant& wartosciMakr, const QString& sql = QString(),
                              TBladOtwarcia* blad = nullptr);
void ZamknijZapytanie(db::SqlQuery* zapytanie);
void ZamknijBezFiltra(db::DataSet* dataSet);
bool CzyJestPole(db::DataSet* zapytanie, const QString& nazwa);

// Runs the statement; in a transaction it starts itself when asked (and only then commits or rolls
// back). A failure always reaches the caller.
void WykonajWTransakcji(db::Connection* baza, db::SqlQuery* zapytanie, bool wTransakcji);
