#pragma once
// Stops a server statement that runs past its deadline. One thread of the program watches the
// statements being run; when a deadline passes it cancels the operation running on that
// statement's attachment with the client library's cancel call (made for use from another
// thread), and the statement fails where it runs, with the server's "operation was cancelled".

#include <QSqlDatabase>

#include <atomic>

namespace db {

class ServerStatementWatch {
public:
    // Watches the attachment of the database (a server connection) for msLeft milliseconds.
    ServerStatementWatch(const QSqlDatabase& database, qint64 msLeft);
    // When it ends no cancel of this watch is under way or to come.
    ~ServerStatementWatch();
    ServerStatementWatch(const ServerStatementWatch&) = delete;
    ServerStatementWatch& operator=(const ServerStatementWatch&) = delete;

    // The deadline passed while the watch lived and the attachment's operation was cancelled.
    bool fired() const { return m_fired.load(); }

private:
    quint64 m_ticket = 0;
    std::atomic<bool> m_fired{false};
};

} // namespace db
