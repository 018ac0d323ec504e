/*
 * Lets one holder at a time work on a database, through a file lock for an embedded one and a
 * table row for a server one. The constructors go through Czekaj, which tries the lock, shows a
 * wait window and tries again until it succeeds or throws. A process-wide table keeps the nesting
 * depth by connection, so an inner take returns at once. Only the object marked m_zewnetrzna
 * releases the lock, so it has to outlive the inner ones.
 */
#include "BlokadaBazy.h"

#include "core/errors/Wyjatki.h"
#include "core/ui/fmCzekajObliczenia.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/connection/FileLock.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QSysInfo>
#include <QThread>

namespace {

// Holders of this process, by connection: an inner take of the same connection only nests.
QHash<const db::Connection*, int>& ZagniezdzeniaBlokad()
{
    // Shared by the locks of the whole process and not synchronised: take and release them on one
    // thread.
    static QHash<const db::Connection*, int> stan;
    return stan;
}

const QString kCzekanieNaBlokade = QStringLiteral(
    "Baza danych jest właśnie tworzona lub aktualizowana na innym komputerze. Program poczeka, aż ta praca się "
    "zakończy...");

QString OpisTegoProgramu()
{
    // Stored in OPIS, where a waiting program reads it for its timeout message; the text has to
    // fit the column's 120 characters.
    return QStringLiteral("komputer %1, proces %2, od %3")
        .arg(QSysInfo::machineHostName())
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

int g_czasCzekania = 0;

} // namespace

void UstawCzasCzekaniaNaBlokade(int ms)
{
    // Czekaj reads this once at its start, so a change does not affect a wait already running.
    g_czasCzekania = ms;
}

int CzasCzekaniaNaBlokade()
{
    return g_czasCzekania > 0 ? g_czasCzekania : kCzasCzekaniaNaBlokade;
}

OknoCzekaniaBazy::~OknoCzekaniaBazy()
{
    if (m_pokazane)
        UkryjCzekajObliczenia();
}

void OknoCzekaniaBazy::Pokaz()
{
    // A console tool runs a plain QCoreApplication, for which the cast gives null. Once shown, the
    // window is not requested again.
    if (!m_pokazane && qobject_cast<QApplication*>(QCoreApplication::instance()))
        m_pokazane = PokazCzekajObliczenia(m_tekst);
    // Czekaj keeps the message loop from running, so pending events are handled here. Timers and
    // slots can therefore run in the middle of a wait.
    QCoreApplication::processEvents();
}

QString BlokadaBazy::PlikBlokady(const QString& plikBazy)
{
    return plikBazy + QStringLiteral(".blokada");
}

BlokadaBazy::BlokadaBazy(db::Connection* baza, int czekajMs) : m_baza(baza)
{
    int& glebokosc = ZagniezdzeniaBlokad()[baza];
    // An inner take makes no file lock and leaves m_zewnetrzna false. With an outer lock the depth
    // goes from 1 to 2, and the inner destructor brings it back to 1 without releasing anything.
    if (glebokosc > 0) {
        ++glebokosc;
        return;
    }
    if (!baza->isServer())
        m_plik = std::make_unique<db::FileLock>(PlikBlokady(baza->filePath()));
    try {
        Czekaj(czekajMs);
    } catch (...) {
        // The lookup above has already created an entry of 0. It is removed here because no
        // destructor runs for an object whose constructor throws.
        ZagniezdzeniaBlokad().remove(baza);
        throw;
    }
    m_zewnetrzna = true;
    // Looked up afresh: events handled during the wait may add entries to the hash, which can
    // invalidate the reference glebokosc.
    ZagniezdzeniaBlokad()[baza] = 1;
}

BlokadaBazy::BlokadaBazy(const QString& plikBazy, int czekajMs)
    : m_baza(nullptr), m_plik(std::make_unique<db::FileLock>(PlikBlokady(plikBazy)))
{
    Czekaj(czekajMs);
    m_zewnetrzna = true;
}

void BlokadaBazy::Obejmij(db::Connection* baza)
{
    // The file lock is already held by this object. Depth 1 makes a later lock on the connection
    // nest instead of trying the same file again, and the destructor now knows which entry to
    // remove.
    m_baza = baza;
    ZagniezdzeniaBlokad()[baza] = 1;
}

void BlokadaBazy::Czekaj(int czekajMs)
{
    if (czekajMs < 0)
        czekajMs = CzasCzekaniaNaBlokade();
    OknoCzekaniaBazy okno(kCzekanieNaBlokade);
    QElapsedTimer czas;
    czas.start();
    while (true) {
        if (m_plik) {
            const db::FileLock::Result wynik = m_plik->tryLock();
            // Waiting would not help here, so this ends at once. A result that is neither
            // Unsupported nor Locked counts as busy and leads to another try.
            if (wynik == db::FileLock::Result::Unsupported)
                throw Exception(QStringLiteral("Nie można założyć blokady pliku %1 (%2). Jeśli na żadnym komputerze baza "
                                               "nie jest teraz tworzona ani aktualizowana, usuń ten plik i uruchom "
                                               "program ponownie.")
                                    .arg(m_plik->path(), m_plik->errorText()));
            if (wynik == db::FileLock::Result::Locked)
                return;
        } else if (SprobujSerwer()) {
            return;
        }
        // Checked after the attempt, so a wait of 0 still tries the lock once.
        if (czas.elapsed() >= czekajMs) {
            if (m_plik)
                throw Exception(QStringLiteral("Baza danych jest nadal tworzona lub aktualizowana na innym komputerze "
                                               "(blokada pliku %1). Uruchom program ponownie później.")
                                    .arg(m_plik->path()));
            throw Exception(QStringLiteral("Baza danych jest nadal tworzona lub aktualizowana na innym komputerze (%1). "
                                           "Uruchom program ponownie później. Jeśli program na tamtym komputerze już nie "
                                           "działa, a blokada trwa, administrator serwera może ją zdjąć, czyszcząc wiersz "
                                           "tabeli %2.")
                                .arg(m_posiadacz, kTabelaBlokadyBazy));
        }
        okno.Pokaz();
        QThread::msleep(200);
    }
}

BlokadaBazy::~BlokadaBazy()
{
    if (!m_zewnetrzna) {
        --ZagniezdzeniaBlokad()[m_baza];
        return;
    }
    if (m_baza)
        ZagniezdzeniaBlokad().remove(m_baza);
    // Without m_plik the object was built on a server connection, so m_baza is set when
    // ZwolnijSerwer uses it.
    if (m_plik)
        m_plik->unlock();
    else
        ZwolnijSerwer();
}

bool BlokadaBazy::SprobujSerwer()
{
    // The lock table and its one row are made once; two computers making them at once both end
    // with one table and one row (the key refuses the second).
    if (!m_baza->hasTable(kTabelaBlokadyBazy)) {
        try {
            m_baza->exec(QStringLiteral("CREATE TABLE %1 (ID INTEGER NOT NULL PRIMARY KEY, POLACZENIE BIGINT, "
                                        "UZYTKOWNIK VARCHAR(63), OPIS VARCHAR(120))")
                             .arg(kTabelaBlokadyBazy));
        } catch (const db::Error&) {
        }
    }
    try {
        // RDB$DATABASE holds exactly one row in Firebird, so the SELECT yields one row to insert,
        // or none when the lock row exists.
        m_baza->exec(QStringLiteral("INSERT INTO %1 (ID) SELECT 1 FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM %1)")
                         .arg(kTabelaBlokadyBazy));
    } catch (const db::Error&) {
    }
    // Taken when free, held by ourselves, or held by an attachment that no longer lives: a program
    // that died gave its attachment up with it. Another server user's attachments are seen only by
    // an administrator: a holder of another user counts as alive for everybody else.
    try {
        m_baza->exec(QStringLiteral("UPDATE %1 SET POLACZENIE = CURRENT_CONNECTION, UZYTKOWNIK = CURRENT_USER, OPIS = ? "
                                    "WHERE ID = 1 AND (POLACZENIE IS NULL OR POLACZENIE = CURRENT_CONNECTION OR "
                                    "((UZYTKOWNIK IS NULL OR UZYTKOWNIK = CURRENT_USER OR CURRENT_USER = 'SYSDBA' OR "
                                    "CURRENT_ROLE = 'RDB$ADMIN') AND NOT EXISTS "
                                    "(SELECT 1 FROM MON$ATTACHMENTS A WHERE A.MON$ATTACHMENT_ID = %1.POLACZENIE)))")
                         .arg(kTabelaBlokadyBazy),
                     {OpisTegoProgramu()});
    } catch (const db::Error&) {
        // Another computer took it at this very moment (an update conflict): still busy.
    }
    // Reading the row back decides the outcome, whether the UPDATE changed it, matched nothing or
    // failed. It also gives the holder's description for the timeout message.
    QSqlQuery q = m_baza->exec(
        QStringLiteral("SELECT IIF(POLACZENIE = CURRENT_CONNECTION, 1, 0), OPIS FROM %1 WHERE ID = 1").arg(kTabelaBlokadyBazy));
    if (!q.next())
        return false;
    m_posiadacz = q.value(1).toString();
    return q.value(0).toInt() == 1;
}

void BlokadaBazy::ZwolnijSerwer()
{
    try {
        // The condition on POLACZENIE leaves the row alone if it names another connection.
        m_baza->exec(QStringLiteral("UPDATE %1 SET POLACZENIE = NULL, UZYTKOWNIK = NULL, OPIS = NULL "
                                    "WHERE ID = 1 AND POLACZENIE = CURRENT_CONNECTION")
                         .arg(kTabelaBlokadyBazy));
    } catch (...) {
        // A lost connection released the lock with itself.
    }
}
