#include "platform/win/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace win {

namespace {

const QByteArray wakeMessage = QByteArrayLiteral("WAKE\n");
const int connectTimeoutMs = 1000;

QString userName()
{
#ifdef Q_OS_UNIX
    if (const passwd* entry = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(entry->pw_name);
    return QString::number(::geteuid());
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

} // namespace

SingleInstance::SingleInstance(const QString& baseName, QObject* parent)
    : QObject(parent), m_serverName(baseName + QLatin1Char('-') + userName())
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::wakePrimary() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    socket.write(wakeMessage);
    socket.waitForBytesWritten(connectTimeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(connectTimeoutMs);
    return true;
}

bool SingleInstance::tryBecomePrimary()
{
    if (m_server)
        return true;
    if (wakePrimary())
        return false;

    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        // Either an instance started just now, or a crashed one left its socket behind.
        if (wakePrimary()) {
            delete server;
            return false;
        }
        QLocalServer::removeServer(m_serverName);
        if (!server->listen(m_serverName)) {
            // Nobody answers and the name cannot be taken: run unguarded rather than not at all.
            qWarning("SingleInstance: cannot listen on %s: %s", qPrintable(m_serverName),
                     qPrintable(server->errorString()));
            delete server;
            return true;
        }
    }
    m_server = server;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto readWake = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == wakeMessage)
                    emit wakeRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readWake);
        readWake();
    }
}

} // namespace win
