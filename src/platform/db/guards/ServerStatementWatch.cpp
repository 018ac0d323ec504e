/*
 * Puts a time limit on statements running on a Firebird connection. A ServerStatementWatch
 * registers its attachment and deadline with one shared Watchdog, whose thread sleeps until the
 * earliest deadline, cancels what runs on that attachment and sets the watch's flag. Destroying
 * the watch in time withdraws it. One mutex guards the list and is also held during the cancel
 * call.
 */
#include "platform/db/guards/ServerStatementWatch.h"

#include <QLibrary>
#include <QSqlDriver>
#include <QVariant>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <thread>

namespace db {

namespace {

using Clock = std::chrono::steady_clock;

// The client library's cancel of the operation running on an attachment; the library is the one
// the server driver has loaded already.
using CancelOperation = std::intptr_t (*)(std::intptr_t* status, unsigned int* attachment, unsigned short option);
constexpr unsigned short kCancelRaise = 3;

CancelOperation cancelOperation()
{
    // Looked up once. It is null if the library or function is not found; the constructor then
    // arms nothing, so run may call it unchecked.
    static const CancelOperation cancel = [] {
        QLibrary client(QStringLiteral("fbclient"), 2);
        return reinterpret_cast<CancelOperation>(client.resolve("fb_cancel_operation"));
    }();
    return cancel;
}

struct Watched {
    unsigned int attachment;
    Clock::time_point deadline;
    // Belongs to the watch and is written under the lock; disarm in the watch's destructor keeps
    // it from being written after it is gone.
    std::atomic<bool>* fired;
};

class Watchdog {
public:
    static Watchdog& instance()
    {
        static Watchdog watchdog;
        return watchdog;
    }

    quint64 arm(unsigned int attachment, Clock::time_point deadline, std::atomic<bool>* fired)
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
        // Tickets start at 1, which leaves 0 free to mean that nothing was armed.
        const quint64 ticket = ++m_lastTicket;
        m_watched.emplace(ticket, Watched{attachment, deadline, fired});
        // The new deadline may be earlier than the one the thread is sleeping towards, so it has
        // to choose again.
        m_wake.notify_all();
        return ticket;
    }

    // Holds the lock the cancel is made under: once it returns, the watch can fire no more.
    void disarm(quint64 ticket)
    {
        std::lock_guard lock(m_mutex);
        m_watched.erase(ticket);
    }

private:
    ~Watchdog()
    {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
            m_wake.notify_all();
        }
        // The lock is released before joining, because run needs it to wake up and see m_quit.
        if (m_thread.joinable())
            m_thread.join();
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        while (!m_quit) {
            if (m_watched.empty()) {
                m_wake.wait(lock);
                continue;
            }
            // The map is ordered by ticket, not by deadline, so the earliest has to be searched
            // for after every wake-up.
            auto first = m_watched.begin();
            for (auto it = m_watched.begin(); it != m_watched.end(); ++it)
                if (it->second.deadline < first->second.deadline)
                    first = it;
            if (Clock::now() < first->second.deadline) {
                m_wake.wait_until(lock, first->second.deadline);
                continue;
            }
            // Copied before the erase destroys the entry, which is removed so that a watch fires
            // at most once.
            Watched due = first->second;
            m_watched.erase(first);
            std::intptr_t status[20] = {};
            cancelOperation()(status, &due.attachment, kCancelRaise);
            due.fired->store(true);
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<quint64, Watched> m_watched;
    quint64 m_lastTicket = 0;
    bool m_quit = false;
    std::thread m_thread;
};

} // namespace

ServerStatementWatch::ServerStatementWatch(const QSqlDatabase& database, qint64 msLeft)
{
    if (!cancelOperation() || !database.driver())
        return;
    const QVariant handle = database.driver()->handle();
    // The handle is read below as an unsigned int, so one of another size leaves the statement
    // unwatched.
    if (!handle.isValid() || handle.metaType().sizeOf() != int(sizeof(unsigned int)))
        return;
    const unsigned int attachment = *static_cast<const unsigned int*>(handle.constData());
    // A negative time left counts as 0, so the cancel is due at once.
    m_ticket = Watchdog::instance().arm(attachment, Clock::now() + std::chrono::milliseconds(std::max<qint64>(msLeft, 0)), &m_fired);
}

ServerStatementWatch::~ServerStatementWatch()
{
    if (m_ticket)
        Watchdog::instance().disarm(m_ticket);
}

} // namespace db
