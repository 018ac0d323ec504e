/*
 * Runs a small count query on a timer, giving the database connection regular traffic.
 * UruchomDBPing creates the single module on first use, then sets the interval and starts the
 * timer; later calls reuse the module with its first connection and ignore the one passed in.
 */
#include "DBPing.h"

#include "core/ui/PokazKomunikat.h"
#include "core/errors/Wyjatki.h"
#include "dmMainQV.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QPointer>
#include <QTimer>

#include <limits>

namespace {
// Does not own the module: when its owner deletes it this turns null, and the next start creates a
// new one.
QPointer<TDBPingQVDataModule> g_modul;
const QString ZnacznikBledu = QStringLiteral("4a4d4836-00be-439c-bcc1-3eb723d4cfe1:\r\n");
} // namespace

TDBPingQVDataModule::TDBPingQVDataModule(db::Connection* baza, QObject* wlasciciel)
    : QObject(wlasciciel), m_stoper(new QTimer(this)), m_userCount(new db::SqlQuery(baza, this))
{
    setObjectName(QStringLiteral("DBPingQVDataModule"));
    m_stoper->setObjectName(QStringLiteral("Stoper"));
    // 20 minutes, until UruchomDBPing sets its own interval; the timer is not started here.
    m_stoper->setInterval(1200000);
    connect(m_stoper, &QTimer::timeout, this, &TDBPingQVDataModule::StoperTimer);
    m_userCount->SetName(QStringLiteral("UserCount"));
    m_userCount->SetSQL(QStringLiteral("select count(*) as ILOSC from PARAMS"));
}

TDBPingQVDataModule::~TDBPingQVDataModule()
{
    try {
        m_userCount->Close();
    } catch (...) {
    }
}

void TDBPingQVDataModule::StoperTimer()
{
    // A failed query is no news: the next tick tries again.
    try {
        m_userCount->Close();
        m_userCount->Open();
        const int ilosc = m_userCount->FieldByName(QStringLiteral("ILOSC")).AsInteger();
        m_ostatniaIlosc = ilosc;
        if (ilosc < 0)
            PokazKomunikat(QStringLiteral("16dc8369-1634-474b-8a41-a1f44b8d9e13:\r\nTen komunikat nigdy nie powinien się wyświetlić."));
    } catch (...) {
    }
    // In its own try, so the query is closed even when the reading above failed.
    try {
        m_userCount->Close();
    } catch (...) {
    }
}

void UruchomDBPing(int minuty, db::Connection* baza, QObject* wlasciciel)
{
    // Zero or less does not stop a timer that is already running.
    if (minuty <= 0)
        return;
    try {
        if (!g_modul) {
            if (!baza)
                throw Exception(QStringLiteral("Brak połączenia z bazą danych."));
            g_modul = new TDBPingQVDataModule(baza, wlasciciel);
        }
        // QTimer counts in int milliseconds: a larger interval would wrap around to a negative one.
        const int maks = std::numeric_limits<int>::max() / 60000;
        // The limit is 2147483647 / 60000 = 35791 minutes, so a request for 40000 is cut to 35791,
        // or 2147460000 ms.
        g_modul->Stoper()->setInterval(qMin(minuty, maks) * 60000);
        g_modul->Stoper()->start();
    } catch (Exception& e) {
        // The same exception object goes on with the marker before its message; other standard
        // exceptions are turned into Exception below.
        e.SetMessage(ZnacznikBledu + e.Message());
        throw;
    } catch (const std::exception& e) {
        throw Exception(ZnacznikBledu + QString::fromUtf8(e.what()));
    }
}

void UruchomDBPing(int minuty)
{
    UruchomDBPing(minuty, dtmMainQV ? dtmMainQV->DB_QV() : nullptr, dtmMainQV);
}

TDBPingQVDataModule* DBPingQVDataModule()
{
    return g_modul;
}
