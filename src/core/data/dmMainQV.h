#pragma once
// The global data module: the two connections to the shared database and the storage mode, fixed
// for the run, the current state, the period and unit lists and the start tables.

#include "platform/db/connection/Connection.h"

#include <QObject>

#include <functional>

namespace db {
class DataSet;
class MemTable;
class SqlQuery;
class SqlTable;
} // namespace db
class TListyJednostek;

// Where the database is: the data folder (embedded SQLite file) or the server settings.
struct UstawieniaBazy {
    QString KatalogDanych;     // data folder: the SQLite file "teravo.sqlite" lives there
    QString GDBPath;           // server database; blank: embedded mode
    QString SerwerHost = QStringLiteral("localhost");
    QString SerwerUzytkownik;  // empty: "SYSDBA"
    QString SerwerHaslo;       // empty: the default server password setting; never logged
    QString DomyslneHasloSerwera;  // a setting, empty unless configured: no password is built in
    QString KatalogBufora;     // the workstation's buffer folder (its file is attached to DBi_QV)
};

class TdtmMainQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmMainQV(QObject* parent = nullptr);
    ~TdtmMainQV() override;

    db::Connection* DB_QV() const { return m_db; }
    db::Connection* DBi_QV() const { return m_dbi; }

    // The start's data sets, kept for the run.
    db::MemTable* MemMain() const { return m_memMain; }
    TListyJednostek* Listy() const { return m_listy; }
    db::SqlQuery* rxqrParams() const { return m_params; }
    db::SqlTable* TblConf() const { return m_conf; }
    db::SqlQuery* rxqrROK() const { return m_rok; }
    db::SqlQuery* rxqrOkres() const { return m_okres; }
    db::SqlQuery* rxqrOkresD() const { return m_okresD; }
    db::SqlTable* tblQVSprawPlan() const { return m_sprawPlan; }
    db::SqlTable* tblQVSprawozd() const { return m_sprawozd; }
    db::SqlTable* tblS_SprCzast() const { return m_sprCzast; }
    db::SqlQuery* tblQVSprawAkt() const;

    // The start of the module: connects both databases in the storage mode of the settings, makes
    // an empty database complete (through the routine set below), opens PARAMS, runs the first-run
    // check and the start statements, opens the current state with the last period and the
    // register, and starts the keep-alive when minutyDBPing > 0. Fatal failures end in BladKrytyczny.
    void SetStartData(const UstawieniaBazy& ustawienia, bool wspolnaInstalacja, int minutyDBPing);
    // Opens the report-list tables after the upgrade; a failure is fatal.
    void OpenStartDATA();
    // What makes an empty database complete right after it is connected (the schema's creation).
    static void UstawTworzenieBazy(std::function<void(db::Connection*)> utworz);

    // Server mode is on when the trimmed server path is not empty; set once per run.
    static void UstalTrybInterbase(const QString& gdbPath);
    static bool JestInterbase();
    // The server and the database of a GDBPath ("host:/path/db.fdb"); no host part: empty host.
    static void RozdzielGDBPath(const QString& gdbPath, QString* host, QString* sciezka);
    // Connects DB_QV, then DBi_QV, in the storage mode of the settings.
    void PolaczBazy(const UstawieniaBazy& ustawienia);
    // Disconnects DBi_QV and connects it again to the database of DB_QV (after a step re-pointed it).
    void PolaczPonownieDBi();
    // Embedded mode: the workstation's buffer file, when it exists, is attached to DBi_QV and each
    // of its BUF_ tables is read there by its plain name (a temporary view before the main file's
    // empty twin), so one statement can join a buffered report with the main tables. Server mode:
    // the twins are server tables already. Called again after the buffer got new tables.
    void UstawKatalogBufora(const QString& katalog) { m_katalogBufora = katalog; }
    const QString& KatalogBufora() const { return m_katalogBufora; }
    void PodlaczBufor();

    // Server mode: the column the server fills in the table (or live query of one table) just opened
    // becomes read-only.
    static void KluczeTylkoDoOdczytu(db::DataSet* tabela);
    static void TabelaAfterOpen(db::DataSet* tabela);
    // The read-only generated column of a server table, by the table's exact name ("" when none).
    static QString KluczGenerowany(const QString& nazwaTabeli, const db::DataSet& tabela);

    // Steps 7 and 9 of the start: OKRESD completed from OKRES with its closing codes in step with
    // OKRES2 (statements 2, 3, 4, 12), and the kind of every current report (24 in the embedded mode
    // and 25, their failures ignored). Every start may run them again.
    void UruchomInstrukcjeStartowe();

    // The first-run check: an empty PARAMS means the program was never set up. Inside the sibling's
    // installation the sibling must do that first (fatal stop); otherwise the first-run wizard runs.
    // False means that the start has already been stopped.
    bool PierwszeUruchomienie(bool wspolnaInstalacja);
    // The first-run wizard, registered by the unit that builds it; true when it was completed.
    static void UstawKreatorPierwszegoUruchomienia(std::function<bool()> kreator);

    static QString NazwaPlikuBazy() { return QStringLiteral("teravo.sqlite"); }
    // The workstation's buffer database in its buffer folder.
    static QString NazwaPlikuBufora() { return QStringLiteral("bufor.sqlite"); }

private:
    void OtworzOkresy();
    void PodlaczPlikBufora(const QString& plik);

    db::Connection* m_db;
    db::Connection* m_dbi;
    db::FirebirdSettings m_serwer;
    QString m_plikBazy;
    QString m_katalogBufora;
    db::MemTable* m_memMain;
    TListyJednostek* m_listy;
    db::SqlQuery* m_params;
    db::SqlTable* m_conf;
    db::SqlQuery* m_rok;
    db::SqlQuery* m_okres;
    db::SqlQuery* m_okresD;
    db::SqlTable* m_sprawPlan;
    db::SqlTable* m_sprawozd;
    db::SqlTable* m_sprCzast;
};

// The single instance, created at start and kept for the run.
extern TdtmMainQV* dtmMainQV;

// Creates the global data module (the parent owns it), makes it the run's dtmMainQV and runs
// SetStartData. A database that cannot be connected is reported under "dmMainQV.CreateDtmMainIB"
// and ends the start with "Błąd w trakcie otwierania tabel bazy danych.".
TdtmMainQV* CreateDtmMainIB(QObject* parent, const UstawieniaBazy& ustawienia, bool wspolnaInstalacja, int minutyDBPing);
