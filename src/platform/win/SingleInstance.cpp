#include "platform/win/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace win {

namespace {

const QByteArray wakeMessage = QByteArrayLiteral("WAKE\n");
const int connectTimeoutMs = 1000;

// A folder the user owns and nobody else may enter. `own`: our own folder, made when missing and
// closed when it stands open; the runtime folder the session gives is only taken as it is.
bool privateFolder(const QString& path, bool own)
{
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0) {
        if (!own || !QDir().mkpath(QFileInfo(path).absolutePath()) || ::mkdir(name.constData(), 0700) != 0 ||
            ::lstat(name.constData(), &info) != 0)
            return false;
    }
    // A link or a folder of someone else could lead the socket anywhere.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    if ((info.st_mode & 077) != 0 && (!own || ::chmod(name.constData(), 0700) != 0))
        return false;
    return true;
#else
    return own ? QDir().mkpath(path) : QFileInfo(path).isDir();
#endif
}

bool peerIsThisUser(qintptr descriptor)
{
#if defined(Q_OS_LINUX)
    ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
#elif defined(Q_OS_UNIX)
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(descriptor), &uid, &gid) == 0 && uid == ::geteuid();
#else
    // Named pipes: UserAccessOption already keeps other users out.
    Q_UNUSED(descriptor);
    return true;
#endif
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
