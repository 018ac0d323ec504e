/*
 * Runs real programs, mostly /bin/sh, through win::runAndWait and checks what comes back. The
 * result is seen in two ways: as the returned exit code with its started flag, and as files the
 * child writes into a temporary folder, which linesOf reads back. The last test looks at the
 * calling side instead, counting the repaints of a window while the call blocks. The programs are
 * named by Unix paths, so the tests need a system that has them.
 */
#include "TestMain.h"
#include "platform/win/RunAndWait.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

namespace {

// Counts paints only while `waiting` is set, which leaves out those caused by showing the window.
class PaintCounter : public QWidget {
public:
    bool waiting = false;
    int paintsWhileWaiting = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        if (waiting)
            ++paintsWhileWaiting;
    }
};

// Drops just one empty piece, the one after the final newline, so an empty argument keeps its
// line: "a\n\n" gives "a" and "". An unreadable file yields a marker line that matches no expected
// list.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<no file>")};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestRunAndWait : public QObject {
    Q_OBJECT

private slots:
    void exitCode_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("started");

        QTest::newRow("exit 3") << "/bin/sh" << QStringList{"-c", "exit 3"} << QString() << 3 << true;
        QTest::newRow("exit 0") << "/bin/sh" << QStringList{"-c", "exit 0"} << QString() << 0 << true;
        QTest::newRow("no such program") << "/nonexistent/program" << QStringList() << QString() << -1 << false;
        QTest::newRow("no such folder") << "/bin/sh" << QStringList{"-c", "exit 0"} << "/nonexistent/folder" << -1
                                        << false;
        // $$ is the shell's own process id, so the shell kills itself. The code is -1, as for a
        // program that never ran; only the started flag tells the two apart.
        QTest::newRow("crash is no success") << "/bin/sh" << QStringList{"-c", "kill -SEGV $$"} << QString() << -1
                                             << true;
    }

    void exitCode()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        QFETCH(QString, folder);
        QFETCH(int, exitCode);
        QFETCH(bool, started);
        // Begins as the opposite of what is expected, so the check passes only if the call really
        // sets it.
        bool didStart = !started;
        QCOMPARE(win::runAndWait(program, arguments, folder, &didStart), exitCode);
        QCOMPARE(didStart, started);
    }

    // Every argument reaches the program as one argument, exactly as written: no shell splits,
    // expands or interprets it.
    void argumentsArriveAsWritten()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString out = dir.filePath(QStringLiteral("args.txt"));
        const QStringList arguments{QStringLiteral("two words"), QStringLiteral("\"double\" and 'single'"),
                                    QStringLiteral("$HOME `id` ; rm -rf x | y & z"), QStringLiteral("C:\\Arch\\a b.zip"),
                                    QString(), QStringLiteral("zażółć gęślą jaźń")};
        // printf writes each positional argument on its own line into the file named by $0.
        const int code = win::runAndWait(QStringLiteral("/bin/sh"),
                                         QStringList{QStringLiteral("-c"), QStringLiteral("printf '%s\\n' \"$@\" > \"$0\""),
                                                     out} + arguments);
        QCOMPARE(code, 0);
        QCOMPARE(linesOf(out), arguments);
    }

    void runsInTheWorkingFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The relative file name lands in the temporary folder only if the child was started
        // there. pwd -P resolves symbolic links, hence the canonical path in the comparison.
        QCOMPARE(win::runAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("pwd -P > here.txt")},
                                 dir.path()),
                 0);
        QCOMPARE(linesOf(dir.filePath(QStringLiteral("here.txt"))), QStringList{QFileInfo(dir.path()).canonicalFilePath()});
    }

    void windowsRepaintWhileWaiting()
    {
        PaintCounter window;
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Asks for a repaint every 20 ms, which can fire during the 0.4 s sleep only if events are
        // processed while the call waits.
        QTimer repaint;
        QObject::connect(&repaint, &QTimer::timeout, &window, [&] { window.update(); });
        repaint.start(20);
        window.waiting = true;
        QCOMPARE(win::runAndWait(QStringLiteral("/bin/sleep"), {QStringLiteral("0.4")}), 0);
        window.waiting = false;
        QVERIFY(window.paintsWhileWaiting > 0);
    }
};

TERAVO_TEST_MAIN(TestRunAndWait, Widgets);
#include "tst_run_and_wait.moc"
