// Two processes: this test binary also plays the other instance when started with a role argument.
#include "platform/win/SingleInstance.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocalServer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>
#include <cstdlib>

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
    void init() { m_name = QStringLiteral("Wendral Teravo test %1-%2").arg(QCoreApplication::applicationPid()).arg(++m_counter); }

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
