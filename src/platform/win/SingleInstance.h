#pragma once
// One running instance of the program per user: a second start wakes the first and ends. The socket
// lies in a folder only the user can reach ($XDG_RUNTIME_DIR, or a folder of the user's own while
// that is unset), and both ends check that the other runs as the same user: a listener or a caller
// of another user is ignored, so no other user can end a start or wake a window.

#include <QObject>
#include <QString>

#include <functional>

class QLocalServer;

namespace win {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Whether the process at the other end of a connected local socket runs as this user.
    using PeerCheck = std::function<bool(qintptr socketDescriptor)>;

    // `baseName` names the socket in the user's own folder.
    explicit SingleInstance(const QString& baseName = QStringLiteral("Wendral Teravo"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True: no other instance of this user runs, this one now answers later starts. False: another
    // instance runs and has been sent the wake message; the caller ends without showing any window.
    bool tryBecomePrimary();

    // The socket's full path; empty when the user has no folder closed to others (the program then
    // runs without the guard rather than on a socket others could reach).
    QString serverName() const { return m_serverName; }

    // The folder the socket lies in: $XDG_RUNTIME_DIR when it is the user's own and closed to
    // others, else "Wendral" in the user's cache folder, made (or closed) 0700; empty when neither.
    static QString socketFolder();

    // Replaces the check of the peer's user (tests stand in for another user with it).
    void setPeerCheck(PeerCheck check) { m_peerCheck = std::move(check); }

signals:
    // A later start of this user asked this instance to restore its main window and bring it to
    // the front.
    void wakeRequested();

private:
    bool wakePrimary() const;
    void acceptConnections();

    QString m_serverName;
    QLocalServer* m_server = nullptr;
    PeerCheck m_peerCheck;
};

} // namespace win
