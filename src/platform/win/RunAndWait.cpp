#include "platform/win/RunAndWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>

namespace win {

int runAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder, bool* started)
{
    if (started)
        *started = false;
    if (program.isEmpty())
        return -1;

    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // The program gets no input from us (it would wait for it forever) and writes where we write.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedChannels);

    QEventLoop loop;
    bool ended = false;
    QObject::connect(&process, &QProcess::finished, &loop, [&] {
        ended = true;
        loop.quit();
    });

    process.start();
    if (!process.waitForStarted(-1))
        return -1;
    if (started)
        *started = true;

    if (QCoreApplication::instance()) {
        if (!ended && process.state() != QProcess::NotRunning)
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        process.waitForFinished(-1);
    }
    if (process.state() != QProcess::NotRunning)
        process.waitForFinished(-1);

    // A crash must not look like success: its exit code means nothing.
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace win
