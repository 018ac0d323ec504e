#pragma once
// Running a piece of a test in a forked copy of the test process, so that a signal, an escaped
// exception or a hang of the code under test is a finding instead of the end of the run. The child's
// stack may not grow past 1 MB, the main thread's stack on the users' platform. The work may send the
// parent lines as it goes (a child can try many inputs, telling which one it is at); it is stopped when
// nothing comes for the given time.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <csignal>
#include <exception>
#include <functional>

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildOutcome {
    enum How { Exited, Signalled, TimedOut, NotStarted };
    How how = NotStarted;
    int code = 0;        // the exit code, or the signal
    QByteArray output;   // what the work sent and returned

    bool finished() const { return how == Exited && code == 0; }
    QString describe() const
    {
        switch (how) {
        case Exited:
            return code == 0 ? QString::fromUtf8(output) : QStringLiteral("exit %1: %2").arg(code).arg(QString::fromUtf8(output));
        case Signalled:
            return QStringLiteral("signal %1").arg(code);
        case TimedOut:
            return QStringLiteral("no end within the time limit");
        case NotStarted:
            break;
        }
        return QStringLiteral("child not started");
    }
};

constexpr rlim_t kUsersStackBytes = 1024 * 1024;

using ChildSend = std::function<void(const QByteArray&)>;

inline void writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

inline ChildOutcome runInChild(const std::function<QByteArray(const ChildSend& send)>& work, int silenceMs)
{
    ChildOutcome outcome;
    int fds[2];
    if (pipe(fds) != 0)
        return outcome;
    const pid_t pid = fork();
    if (pid < 0) {
        close(fds[0]);
        close(fds[1]);
        return outcome;
    }
    if (pid == 0) {
        close(fds[0]);
        // A crash ends the child with its signal: the test framework's own handlers stay out of it.
        for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
            std::signal(s, SIG_DFL);
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        rlimit stack{};
        getrlimit(RLIMIT_STACK, &stack);
        stack.rlim_cur = kUsersStackBytes;
        setrlimit(RLIMIT_STACK, &stack);
        QByteArray out;
        int code = 0;
        try {
            out = work([&](const QByteArray& bytes) { writeAll(fds[1], bytes); });
        } catch (const std::exception& e) {
            out = QByteArray("escaped exception: ") + e.what();
            code = 3;
        } catch (...) {
            out = "escaped exception";
            code = 3;
        }
        writeAll(fds[1], out);
        _exit(code);   // no destructors of the parent's objects run twice
    }
    close(fds[1]);
    QElapsedTimer timer;
    timer.start();
    bool timedOut = false;
    for (;;) {
        const qint64 left = silenceMs - timer.elapsed();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, int(left)) <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        outcome.output.append(buffer, n);
        timer.restart();
    }
    close(fds[0]);
    if (timedOut)
        kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    if (timedOut)
        outcome.how = ChildOutcome::TimedOut;
    else if (WIFSIGNALED(status))
        outcome = {ChildOutcome::Signalled, WTERMSIG(status), outcome.output};
    else
        outcome = {ChildOutcome::Exited, WEXITSTATUS(status), outcome.output};
    return outcome;
}
