#include "platform/win/SingleInstance.h"

#include "platform/os/PrivateFolder.h"
#include "platform/os/Sockets.h"
#include "platform/text/OsNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace win {

namespace {

const QByteArray wakeMessage = QByteArrayLiteral("WAKE\n");
const int connectTimeoutMs = 1000;

// A folder the user owns and nobody else may enter. `own`: our own folder, made when missing and
// closed when it stands open; the runtime folder the session gives is only taken as it is.
bool privateFolder(const QString& path, bool own)
{
    return os::privateFolder(text::osPath(path), own);
}

bool peerIsThisUser(qintptr descriptor)
{
    // Named pipes on Windows: UserAccessOption already keeps other users out.
    return os::localPeerIsThisUser(std::intptr_t(descriptor));
}

} // namespace

QString SingleInstance::socketFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && privateFolder(runtime, false))
        return QDir::cleanPath(runtime);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString own = QDir::cleanPath(cache + QStringLiteral("/Wendral"));
    return privateFolder(own, true) ? own : QString();
}

SingleInstance::SingleInstance(const QString& baseName, QObject* parent) : QObject(parent), m_peerCheck(peerIsThisUser)
{
    const QString folder = socketFolder();
    if (!folder.isEmpty())
        m_serverName = folder + QLatin1Char('/') + baseName;
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::wakePrimary() const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    // A listener of another user is no instance of ours: it gets nothing and ends nothing.
    if (!m_peerCheck(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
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
    if (m_serverName.isEmpty()) {
        qWarning("SingleInstance: no folder of this user's own for the instance socket");
        return true;
    }
    if (wakePrimary())
        return false;

    auto* server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_serverName)) {
        // Either an instance started just now, or a crashed one (or a stranger) left its socket.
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
        // Only a start of this same user may wake the window.
        if (!m_peerCheck(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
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
