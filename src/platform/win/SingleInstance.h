#pragma once
// One running instance of the program per user: a second start wakes the first and ends.

#include <QObject>
#include <QString>

class QLocalServer;

namespace win {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `baseName` names the instance; the user's name is appended so that users do not meet.
    explicit SingleInstance(const QString& baseName = QStringLiteral("Wendral Teravo"), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True: no other instance runs, this one now answers later starts. False: another instance runs
    // and has been sent the wake message; the caller ends without showing any window.
    bool tryBecomePrimary();

    QString serverName() const { return m_serverName; }

signals:
    // A later start asked this instance to restore its main window and bring it to the front.
    void wakeRequested();

private:
    bool wakePrimary() const;
    void acceptConnections();

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

} // namespace win
