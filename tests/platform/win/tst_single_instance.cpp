// Two processes: this test binary also plays the other instance when started with a role argument.
#include "platform/win/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const secondRole = "--second-instance";
const char* const crashingRole = "--crashing-primary";

// Exit codes of the helper roles.
enum { WokePrimary = 10, BecamePrimary = 11 };

int runRole(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QString role = QString::fromLocal8Bit(argv[1]);
    win::SingleInstance instance(QString::fromLocal8Bit(argv[2]));
    const bool primary = instance.tryBecomePrimary();
    if (role == QLatin1String(crashingRole)) {
        std::fflush(stdout);
        // Ends without any clean-up, as a crash does: the socket stays behind.
        std::_Exit(primary ? BecamePrimary : WokePrimary);
    }
    return primary ? BecamePrimary : WokePrimary;
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

private:
    QString m_name;
    int m_counter = 0;
    QTemporaryDir m_home;

    QString runtimeFolder() const { return m_home.filePath(QStringLiteral("run")); }
    QString cacheFolder() const { return m_home.filePath(QStringLiteral("cache")); }

    static int mode(const QString& path)
    {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
    }

    int runHelper(const char* role)
    {
        QProcess helper;
        helper.setProcessChannelMode(QProcess::ForwardedChannels);
        helper.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(role), m_name});
        if (!helper.waitForStarted(5000))
            return -1;
        // Our own event loop keeps running so that this process can answer the helper.
        QSignalSpy finished(&helper, &QProcess::finished);
        if (!finished.wait(10000))
            return -2;
        return helper.exitStatus() == QProcess::NormalExit ? helper.exitCode() : -3;
    }

private slots:
    // The session's runtime folder and the user's cache folder of this run; the helpers inherit both.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(QDir().mkdir(runtimeFolder()));
        QVERIFY(QFile::setPermissions(runtimeFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_CACHE_HOME", cacheFolder().toLocal8Bit());
    }
    void init()
    {
        qputenv("XDG_RUNTIME_DIR", runtimeFolder().toLocal8Bit());
        m_name = QStringLiteral("Wendral Teravo test %1-%2").arg(QCoreApplication::applicationPid()).arg(++m_counter);
    }

    // The socket lies where only the user can reach it: the session's runtime folder, or, without
    // one (or with one open to others), a folder of the user's own that is made or closed 0700.
    void socketLiesInAFolderOnlyTheUserReaches_data()
    {
        QTest::addColumn<QString>("runtime");
        QTest::addColumn<int>("cacheMode");
        QTest::addColumn<bool>("inRuntime");
        QTest::newRow("runtime folder") << QStringLiteral("run") << -1 << true;
        QTest::newRow("no runtime folder") << QString() << -1 << false;
        QTest::newRow("own folder left open") << QString() << 0755 << false;
        QTest::newRow("runtime folder open to others") << QStringLiteral("open") << -1 << false;
    }
    void socketLiesInAFolderOnlyTheUserReaches()
    {
        QFETCH(QString, runtime);
        QFETCH(int, cacheMode);
        QFETCH(bool, inRuntime);
        const QString own = cacheFolder() + QStringLiteral("/Wendral");
        QDir(own).removeRecursively();
        if (cacheMode >= 0) {
            QVERIFY(QDir().mkpath(own));
            QVERIFY(::chmod(QFile::encodeName(own).constData(), mode_t(cacheMode)) == 0);
        }
        if (runtime.isEmpty()) {
            qunsetenv("XDG_RUNTIME_DIR");
        } else if (runtime == QLatin1String("open")) {
            const QString open = m_home.filePath(runtime);
            QVERIFY(QDir().mkpath(open));
            QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
            qputenv("XDG_RUNTIME_DIR", open.toLocal8Bit());
        }
        win::SingleInstance instance(m_name);
        const QString folder = inRuntime ? runtimeFolder() : own;
        QCOMPARE(instance.serverName(), folder + QLatin1Char('/') + m_name);
        QCOMPARE(mode(folder), 0700);
        QVERIFY(instance.tryBecomePrimary());
        QVERIFY(QFile::exists(instance.serverName()));
    }

    // Another user listening where the program once put its socket (a name in the shared temporary
    // folder) does not end the start.
    void listenerAtTheSharedTemporaryNameIsNotAnInstance()
    {
        const passwd* user = ::getpwuid(::geteuid());
        QVERIFY(user);
        QLocalServer stranger;
        QVERIFY(stranger.listen(m_name + QLatin1Char('-') + QString::fromLocal8Bit(user->pw_name)));
        win::SingleInstance instance(m_name);
        QVERIFY(instance.tryBecomePrimary());
        QVERIFY(!stranger.hasPendingConnections());
    }

    // A listener on the program's own socket whose process runs as another user (the peer check
    // says so) is no instance: the start goes on and becomes the instance.
    void listenerOfAnotherUserDoesNotEndTheStart()
    {
        win::SingleInstance instance(m_name);
        QLocalServer stranger;
        QVERIFY(stranger.listen(instance.serverName()));
        instance.setPeerCheck([](qintptr) { return false; });
        QVERIFY(instance.tryBecomePrimary());
        QSignalSpy woken(&instance, &win::SingleInstance::wakeRequested);
        instance.setPeerCheck([](qintptr) { return true; });
        QCOMPARE(runHelper(secondRole), int(WokePrimary));
        QTRY_COMPARE(woken.count(), 1);
    }

    // A caller of another user gets no answer and wakes no window.
    void callerOfAnotherUserIsIgnored()
    {
        win::SingleInstance first(m_name);
        QVERIFY(first.tryBecomePrimary());
        QSignalSpy woken(&first, &win::SingleInstance::wakeRequested);
        first.setPeerCheck([](qintptr) { return false; });
        runHelper(secondRole);
        QTest::qWait(200);
        QCOMPARE(woken.count(), 0);
    }

    void secondStartWakesTheFirstAndEnds()
    {
        win::SingleInstance first(m_name);
        QVERIFY(first.tryBecomePrimary());
        QSignalSpy woken(&first, &win::SingleInstance::wakeRequested);

        QCOMPARE(runHelper(secondRole), int(WokePrimary));
        QTRY_COMPARE(woken.count(), 1);

        QCOMPARE(runHelper(secondRole), int(WokePrimary));
        QTRY_COMPARE(woken.count(), 2);
    }

    void socketOfACrashedPrimaryIsTakenOver()
    {
        QCOMPARE(runHelper(crashingRole), int(BecamePrimary));
        // The crashed helper left its socket file behind.
        QLocalServer probe;
        QVERIFY(!probe.listen(win::SingleInstance(m_name).serverName()));
        QCOMPARE(probe.serverError(), QAbstractSocket::AddressInUseError);

        win::SingleInstance next(m_name);
        QVERIFY(next.tryBecomePrimary());
        QSignalSpy woken(&next, &win::SingleInstance::wakeRequested);
        QCOMPARE(runHelper(secondRole), int(WokePrimary));
        QTRY_COMPARE(woken.count(), 1);
    }

    void theInstanceEndsAndTheNextStartIsPrimary()
    {
        {
            win::SingleInstance first(m_name);
            QVERIFY(first.tryBecomePrimary());
        }
        QCOMPARE(runHelper(secondRole), int(BecamePrimary));
    }
};

int main(int argc, char* argv[])
{
    if (argc == 3 && (qstrcmp(argv[1], secondRole) == 0 || qstrcmp(argv[1], crashingRole) == 0))
        return runRole(argc, argv);
    QCoreApplication app(argc, argv);
    TestSingleInstance test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_single_instance.moc"
