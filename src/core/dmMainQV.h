#pragma once
// The global data module: the two connections to the shared database and the storage mode, fixed
// for the run. Later parts of the start add the current state, the lists and the start tables.

#include "platform/db/Connection.h"

#include <QObject>

#include <functional>

namespace db {
class DataSet;
}

// Where the database is: the data folder (embedded SQLite file) or the server settings.
struct UstawieniaBazy {
    QString KatalogDanych;     // data folder: the SQLite file "teravo.sqlite" lives there
    QString GDBPath;           // server database; blank: embedded mode
    QString SerwerHost = QStringLiteral("localhost");
    QString SerwerUzytkownik;  // empty: "SYSDBA"
    QString SerwerHaslo;       // empty: the default server password setting; never logged
    QString DomyslneHasloSerwera;  // a setting, empty unless configured: no password is built in
};

class TdtmMainQV : public QObject {
    Q_OBJECT
public:
    explicit TdtmMainQV(QObject* parent = nullptr);
    ~TdtmMainQV() override;

    db::Connection* DB_QV() const { return m_db; }
    db::Connection* DBi_QV() const { return m_dbi; }

    // Server mode is on when the trimmed server path is not empty; set once per run.
    static void UstalTrybInterbase(const QString& gdbPath);
    static bool JestInterbase();
    // The server and the database of a GDBPath ("host:/path/db.fdb"); no host part: empty host.
    static void RozdzielGDBPath(const QString& gdbPath, QString* host, QString* sciezka);
    // Connects DB_QV, then DBi_QV, in the storage mode of the settings.
    void PolaczBazy(const UstawieniaBazy& ustawienia);

    // Server mode: the column the server fills in the table just opened becomes read-only.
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
    db::Connection* m_db;
    db::Connection* m_dbi;
};

// The single instance, created at start and kept for the run.
extern TdtmMainQV* dtmMainQV;
