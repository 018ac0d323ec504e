#pragma once
// Fixtures of the record-position and edit-routine tests: a small table POZ on a fresh database of
// either engine, a second connection to it (another computer), and the storage mode of the run.

#include "TestDatabases.h"

#include "core/data/dmMainQV.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

namespace pozycje {

inline const QString ID = QStringLiteral("ID");

inline int Id(const db::DataSet& ds)
{
    return ds.FieldByName(ID).AsInteger();
}

// POZ (ID primary key, KOD, NAZWA) with the rows 10, 20, 30, 40 (KOD "K10" ...).
inline std::unique_ptr<db::Connection> Baza(const QString& engine)
{
    auto baza = testdb::open(engine);
    baza->exec(baza->isServer()
                   ? QStringLiteral("CREATE TABLE POZ (ID INTEGER NOT NULL PRIMARY KEY, KOD VARCHAR(10), NAZWA VARCHAR(40))")
                   : QStringLiteral("CREATE TABLE POZ (ID INTEGER PRIMARY KEY, KOD VARCHAR(10), NAZWA VARCHAR(40))"));
    for (int id : {10, 20, 30, 40})
        baza->exec(QStringLiteral("INSERT INTO POZ (ID, KOD, NAZWA) VALUES (?, ?, ?)"),
                   {id, QStringLiteral("K%1").arg(id), QStringLiteral("Pozycja %1").arg(id)});
    return baza;
}

inline std::unique_ptr<db::Connection> DrugiKomputer(const db::Connection& baza)
{
    auto drugie = std::make_unique<db::Connection>(QStringLiteral("DB_QV"));
    if (baza.isServer())
        drugie->openFirebird(testdb::firebirdSettings(baza.filePath()));
    else
        drugie->openSqlite(baza.filePath());
    return drugie;
}

inline void Dopisz(db::Connection& baza, int id, const QString& kod)
{
    baza.exec(QStringLiteral("INSERT INTO POZ (ID, KOD) VALUES (?, ?)"), {id, kod});
}

// Server mode for a Firebird database, the file mode otherwise; the file mode again afterwards.
class TrybBazy {
public:
    explicit TrybBazy(const db::Connection& baza) { m_modul.UstalTrybInterbase(baza.isServer() ? baza.filePath() : QString()); }
    explicit TrybBazy(bool serwer) { m_modul.UstalTrybInterbase(serwer ? QStringLiteral("serwer") : QString()); }
    ~TrybBazy() { m_modul.UstalTrybInterbase(QString()); }

private:
    TdtmMainQV m_modul;
};

// The database, its storage mode for the run and another computer on it.
struct Stanowisko {
    explicit Stanowisko(const QString& engine) : baza(Baza(engine)), tryb(*baza), drugi(DrugiKomputer(*baza)) {}
    std::unique_ptr<db::Connection> baza;
    TrybBazy tryb;
    std::unique_ptr<db::Connection> drugi;
};

inline void OtworzPozycje(db::SqlQuery& q, bool naZywo = false)
{
    q.SetSQL(QStringLiteral("SELECT * FROM POZ ORDER BY ID"));
    q.SetRequestLive(naZywo);
    q.Open();
}

// One row per engine for each case: the column "engine" first, then what dopisz adds.
template <class Wiersz, class Dopisz>
void WierszeSilnikow(std::initializer_list<Wiersz> przypadki, Dopisz dopisz)
{
    for (const char* engine : {"sqlite", "firebird"})
        for (const Wiersz& w : przypadki)
            dopisz(QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(engine), QLatin1String(w.nazwa))))
                       << QString::fromLatin1(engine),
                   w);
}

} // namespace pozycje
