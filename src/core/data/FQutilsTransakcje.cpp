/*
 * Starts and ends database transactions, reporting failures, and evens out the differences between
 * the embedded file database and the server. Commit and rollback share one routine, which takes
 * its direction and its texts from a small record. The remaining routines depend on JestInterbase:
 * on the server BDEcommit has nothing to do and table names are rewritten, while in file mode the
 * names stay as given. No state is kept here; it lives in the connection and in the data sets.
 */
#include "FQutilsTransakcje.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "dmMainQV.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

bool JestInterbase()
{
    return TdtmMainQV::JestInterbase();
}

// A transaction already running counts as success and no second one is started. The result
// therefore does not tell the caller whether it owns the transaction, and a later CommitX ends the
// one that was running before.
bool StartTransactionZ(db::Connection* baza, bool przerwijPrzyBledzie)
{
    try {
        // Thrown inside the try so that a missing connection takes the same way out as an engine
        // failure: the report, then the abort or false.
        if (!baza)
            throw Exception(QStringLiteral("Brak połączenia z bazą danych."));
        if (baza->inTransaction())
            return true;
        baza->startTransaction();
        return baza->inTransaction();
    } catch (...) {
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie blokowania dostępu do danych."),
                           QStringLiteral("FQutils.StartTransactionZ"));
        if (przerwijPrzyBledzie)
            RaiseAbort(QString());
        return false;
    }
}

namespace {

// What sets a commit apart from a rollback in Zakoncz. The texts are bare pointers and must
// outlive the call; both callers pass literals.
struct Zakonczenie {
    bool zatwierdz;
    const char* brakTransakcji;
    const char* blad;
    const char* funkcja;
};

// True means the transaction has really ended. A missing connection or transaction is reported and
// gives false even with przerwijPrzyBledzie set; the abort follows only an exception from the
// commit or rollback.
bool Zakoncz(db::Connection* baza, bool cicho, bool przerwijPrzyBledzie, const Zakonczenie& z)
{
    const QString funkcja = QString::fromLatin1(z.funkcja);
    if (!baza || !baza->inTransaction()) {
        // cicho only empties the message, the report is still made. The messages hold Polish
        // letters and so are read as UTF-8, unlike the plain routine name.
        ZglosBladSzczegoly(QStringLiteral("(poza blokiem except)"), cicho ? QString() : QString::fromUtf8(z.brakTransakcji),
                           funkcja);
        return false;
    }
    try {
        if (z.zatwierdz)
            baza->commit();
        else
            baza->rollback();
        return !baza->inTransaction();
    } catch (...) {
        ZglosBladSzczegoly(QString(), QString::fromUtf8(z.blad), funkcja);
        if (przerwijPrzyBledzie)
            RaiseAbort(QString());
        return false;
    }
}

} // namespace

bool CommitX(db::Connection* baza, bool cicho, bool przerwijPrzyBledzie)
{
    return Zakoncz(baza, cicho, przerwijPrzyBledzie,
                   {true, "Nie można rozpocząć zapisu danych (brak transakcji).", "Błąd w trakcie zapisu danych.",
                    "FQutils.CommitX"});
}

bool RollbackX(db::Connection* baza, bool cicho, bool przerwijPrzyBledzie)
{
    return Zakoncz(baza, cicho, przerwijPrzyBledzie,
                   {false, "Nie można rozpocząć przywracania danych do postaci sprzed zmian (brak transakcji).",
                    "Błąd w trakcie przywracania danych do postaci sprzed zmian.", "FQutils.RollbackX"});
}

// The result speaks for the commit alone: after a failed commit and a successful rollback it is
// still false, because the changes were not saved.
bool CommitOrRollbackX(db::Connection* baza, bool cicho, bool przerwijPrzyBledzie)
{
    const bool ok = CommitX(baza, cicho, przerwijPrzyBledzie);
    if (!ok)
        RollbackX(baza, cicho, przerwijPrzyBledzie);
    return ok;
}

namespace {
// sqlowy separates the two meanings of a null result: false for a data set that is neither a table
// nor a query, true for one that has no connection. A null ds gives false.
db::Connection* PolaczenieZbioru(db::DataSet* ds, bool* sqlowy)
{
    *sqlowy = true;
    if (auto* t = qobject_cast<db::SqlTable*>(ds))
        return t->connection();
    if (auto* q = qobject_cast<db::SqlQuery*>(ds))
        return q->connection();
    *sqlowy = false;
    return nullptr;
}
} // namespace

int CzyBazaStandard(db::DataSet* dataSet)
{
    bool sqlowy = false;
    db::Connection* baza = PolaczenieZbioru(dataSet, &sqlowy);
    if (!sqlowy)
        return 0;
    if (!baza)
        return -1;
    return baza->engine() == db::Engine::Sqlite ? 1 : 0;
}

// True also stands for "nothing to do": on the server, or with tylkoStandard when CzyBazaStandard
// answers 0 or -1. An exception is reported and not passed on.
bool BDEcommit(db::DataSet* dataSet, bool tylkoStandard)
{
    bool wynik = true;
    try {
        if (JestInterbase())
            return true;
        if (tylkoStandard && CzyBazaStandard(dataSet) != 1)
            return true;
        // From here on an exception or an early exit must answer false, until the edit has ended.
        wynik = false;
        bool sqlowy = false;
        PolaczenieZbioru(dataSet, &sqlowy);
        // The sqlowy test comes first because without tylkoStandard a null or foreign data set can
        // get this far.
        if (!sqlowy || !dataSet->Active())
            return false;
        // The embedded database writes a posted record through at once (synchronous writes):
        // what remains is to end the edit.
        dataSet->CheckBrowseMode();
        wynik = true;
    } catch (...) {
        ZglosBladSzczegoly(QStringLiteral("(wyciszony)"), QString(), QStringLiteral("FQutils.BDEcommit(TDataSet)"));
    }
    return wynik;
}

// On the server the name is put in capitals and cut at its last dot: "dane.db" becomes "DANE",
// "a.b.db" becomes "A.B".
QString NazwaTabeliSerwera(const QString& nazwaTabeli)
{
    if (!JestInterbase())
        return nazwaTabeli;
    QString nazwa = nazwaTabeli.toUpper();
    const int kropka = nazwa.lastIndexOf(QLatin1Char('.'));
    if (kropka >= 0)
        nazwa = nazwa.left(kropka);
    return nazwa;
}

// Leaves the table closed on the server, so the caller has to open it afterwards. A failure is
// reported and not rethrown here.
void ZamienTableNameNaDuzeLitery(db::SqlTable* tabela)
{
    if (!JestInterbase() || !tabela)
        return;
    try {
        tabela->Close();
        tabela->SetTableName(NazwaTabeliSerwera(tabela->TableName()));
        // The server's generators fill auto-increment columns: the fields become read-only on open.
        const auto poprzedni = tabela->AfterOpen;
        // The earlier handler is captured by value and runs last, so it already sees the
        // auto-increment fields as read-only.
        tabela->AfterOpen = [poprzedni](db::DataSet& ds) {
            for (int i = 0; i < ds.FieldCount(); ++i)
                if (ds.Fields(i).DataType() == db::FieldType::AutoInc)
                    ds.Fields(i).SetReadOnly(true);
            if (poprzedni)
                poprzedni(ds);
        };
    } catch (...) {
        ZglosBlad(QStringLiteral("FQutils.ZamienTableNameNaDuzeLitery(TTable)"), QString(), true, QString(), true);
    }
}

void ZamienSqlNaDuzeLitery(db::SqlQuery* zapytanie)
{
    // Identifiers are written unquoted, which both engines fold to one case; the text itself is
    // left as written, so that string literals (and the values they compare with) stay intact.
    Q_UNUSED(zapytanie);
}

// Takes direct children only; data sets nested deeper under the owner keep their names.
void ZamienNaDuzeLiteryKomponentow(QObject* wlasciciel)
{
    if (!JestInterbase() || !wlasciciel)
        return;
    for (db::SqlTable* t : wlasciciel->findChildren<db::SqlTable*>(QString(), Qt::FindDirectChildrenOnly))
        ZamienTableNameNaDuzeLitery(t);
    for (db::SqlQuery* q : wlasciciel->findChildren<db::SqlQuery*>(QString(), Qt::FindDirectChildrenOnly))
        ZamienSqlNaDuzeLitery(q);
}
