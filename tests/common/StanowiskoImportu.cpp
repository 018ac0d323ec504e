/*
 * Gives each caller its own copy of a database built with the program's schema, and sets up the
 * program's global data module on such a copy. Wzory() keeps the path of one pattern per engine;
 * KopiaBazyWzorcowej fills it on first use and the other functions get their copies through it.
 * StanowiskoImportu adds a filled MemMain and, outside Firebird, a buffer file. The module, the
 * current MemMain and the server mode are process-wide, so two workstations alive at once would
 * overwrite each other's.
 */
#include "StanowiskoImportu.h"

#include "TestDatabases.h"

#include "core/data/MemMain.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlQuery>

namespace {

QMap<QString, QString>& Wzory()
{
    static QMap<QString, QString> wzory;
    return wzory;
}

} // namespace

std::unique_ptr<db::Connection> KopiaBazyWzorcowej(const QString& engine, const QString& alias)
{
    // A reference into the map: assigning to it below stores the path, and later calls for the
    // engine skip the making.
    QString& wzor = Wzory()[engine];
    if (wzor.isEmpty()) {
        const QString seed = KatalogDanychProgramu() + QStringLiteral("/seed");
        // The connection is destroyed as the lambda returns, before openCopy copies the file at
        // the returned path.
        const auto utworz = [&engine, &seed] {
            auto c = testdb::open(engine);
            UtworzBazeJesliPusta(c.get(), seed);
            return c->filePath();
        };
        // The test server takes seconds to make a fresh database: the suites of one runner share
        // it over the run (the runner in the key: a suite of another may change the catalogue first).
        wzor = engine == QLatin1String("firebird")
                   ? testdb::sharedFirebirdPattern(
                         QFileInfo(QCoreApplication::applicationFilePath()).fileName() + QLatin1Char('-') +
                             testdb::buildKey(reinterpret_cast<const void*>(&UtworzBazeJesliPusta), seed),
                         utworz)
                   : utworz();
    }
    return testdb::openCopy(engine, wzor, alias);
}

QString KopiaBazyWzorcowejWKatalogu(const QString& engine, const QString& katalogDanych)
{
    // The connection is a temporary, gone at the end of this statement, before the file is moved.
    const QString kopia = KopiaBazyWzorcowej(engine)->filePath();
    if (engine == QLatin1String("firebird"))
        return kopia;
    const QString plik = QDir(katalogDanych).filePath(TdtmMainQV::NazwaPlikuBazy());
    // QFile::rename does not overwrite, so a file left under this name would make the move fail.
    QFile::remove(plik);
    if (!QFile::rename(kopia, plik))
        qFatal("cannot move the copy of the fresh database to %s", qPrintable(plik));
    return plik;
}

std::unique_ptr<TdtmMainQV> ModulNaKopiiBazy(const QString& engine)
{
    const bool serwer = engine == QLatin1String("firebird");
    const QString plik = KopiaBazyWzorcowej(engine, QStringLiteral("DB_QV"))->filePath();
    TdtmMainQV::UstalTrybInterbase(serwer ? plik : QString());
    auto modul = std::make_unique<TdtmMainQV>();
    dtmMainQV = modul.get();
    for (db::Connection* c : {modul->DB_QV(), modul->DBi_QV()})
        serwer ? c->openFirebird(testdb::firebirdSettings(plik)) : c->openSqlite(plik);
    return modul;
}

StanowiskoImportu::StanowiskoImportu(const QString& engine)
{
    serwer = engine == QLatin1String("firebird");
    modul = ModulNaKopiiBazy(engine);
    // UtworzMemMain comes before UstawOkres, which edits MemMain's fields ROK and OKRES.
    db::MemTable& m = *modul->MemMain();
    UtworzMemMain(m);
    UstawOkres(QStringLiteral("11"), QStringLiteral("1"));
    UstawBiezacyMemMain(&m);
    modul->UstawKatalogBufora(folder.path());
    if (!serwer) {
        db::Connection bufor(QStringLiteral("BUFOR"));
        bufor.openSqlite(folder.filePath(TdtmMainQV::NazwaPlikuBufora()));
        // Tables first, then their indexes.
        QSqlQuery ddl = Baza()->exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type IN ('table', 'index') AND sql IS NOT NULL "
                                                    "AND tbl_name LIKE 'BUF\\_%' ESCAPE '\\' ORDER BY type DESC"));
        // The underscore is escaped because a bare one matches any character in LIKE. Indexes
        // SQLite makes itself for UNIQUE or PRIMARY KEY have no sql; they come back with their
        // CREATE TABLE.
        while (ddl.next())
            bufor.exec(ddl.value(0).toString());
    }
}

StanowiskoImportu::~StanowiskoImportu()
{
    // Both globals are cleared while the module still exists, so neither is left pointing at a
    // destroyed object.
    UstawBiezacyMemMain(nullptr);
    dtmMainQV = nullptr;
    modul.reset();
    TdtmMainQV::UstalTrybInterbase(QString());
}

void StanowiskoImportu::UstawOkres(const QString& rok, const QString& okres)
{
    db::MemTable& m = *modul->MemMain();
    m.Edit();
    m.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
    m.FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
    m.Post();
}

void StanowiskoImportu::UstawRodzajJednostki(const QString& typVek)
{
    db::MemTable& m = *modul->MemMain();
    m.Edit();
    m.FieldByName(QStringLiteral("TYPVEK")).SetAsString(typVek);
    m.Post();
}
