#include "BlokadaAktualizacji.h"

#include "WersjaBazy.h"

#include "core/errors/BladKrytyczny.h"
#include "core/errors/Wyjatki.h"

#include "platform/db/Connection.h"

#include <QElapsedTimer>
#include <QLockFile>
#include <QThread>

namespace {
const QString kWierszBlokady = QStringLiteral("UpgLck");
}

struct BlokadaAktualizacji::Stan {
    std::unique_ptr<QLockFile> plik;
    std::unique_ptr<db::Connection> polaczenie;
};

BlokadaAktualizacji::BlokadaAktualizacji(const KontekstAktualizacji& k, int czekajMs) : m_stan(std::make_unique<Stan>())
{
    if (!k.DB_QV->isServer()) {
        m_stan->plik = std::make_unique<QLockFile>(k.DB_QV->filePath() + QStringLiteral(".aktualizacja.lock"));
        // A lock left by a program that died on this computer is taken over; a live one is never
        // taken, however long its upgrade runs.
        m_stan->plik->setStaleLockTime(0);
        if (!m_stan->plik->tryLock(czekajMs))
            throw Exception(QStringLiteral("Baza danych jest aktualizowana na innym komputerze."));
        return;
    }
    // The server: the lock row is made once; its lock is held by a transaction of our own
    // connection until the upgrade ends, and a second computer waits on it.
    const QSqlDatabase wzor = k.DB_QV->database();
    db::FirebirdSettings s;
    s.host = wzor.hostName();
    s.path = wzor.databaseName();
    s.user = wzor.userName();
    s.password = wzor.password();
    m_stan->polaczenie = std::make_unique<db::Connection>(QStringLiteral("BLOKADA"));
    m_stan->polaczenie->openFirebird(s);
    db::Connection* c = m_stan->polaczenie.get();
    QSqlQuery jest = c->exec(QStringLiteral("SELECT COUNT(*) FROM CONF WHERE Kod = ?"), {kWierszBlokady});
    if (jest.next() && jest.value(0).toInt() == 0)
        c->exec(QStringLiteral("INSERT INTO CONF (Kod, Opis) VALUES (?, 'Blokada aktualizacji bazy')"), {kWierszBlokady});
    QElapsedTimer czas;
    czas.start();
    while (true) {
        c->startTransaction();
        try {
            c->exec(QStringLiteral("UPDATE CONF SET Opis = Opis WHERE Kod = ?"), {kWierszBlokady});
            return;
        } catch (const db::Error&) {
            // The other computer committed while we waited: try again with a new transaction.
            c->rollback();
            if (czas.elapsed() > czekajMs)
                throw Exception(QStringLiteral("Baza danych jest aktualizowana na innym komputerze."));
            QThread::msleep(200);
        }
    }
}

BlokadaAktualizacji::~BlokadaAktualizacji()
{
    try {
        if (m_stan->polaczenie && m_stan->polaczenie->inTransaction())
            m_stan->polaczenie->commit();
    } catch (...) {
    }
}

QString UruchomAktualizacje(KontekstAktualizacji& k)
{
    BlokadaAktualizacji blokada(k);
    QString wersja = OdczytajWersjeBazy(k.DB_QV);
    if (BazaNowszaNizProgram(wersja)) {
        UstawBazeNowsza(true);
        BladKrytyczny(kKomunikatBazaNowsza);
    }
    UpgradeDATAInterbase(k, wersja);
    UpgradeDATA(k, wersja);
    return wersja;
}
