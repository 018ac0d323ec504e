#pragma once
// Tells whether a file was opened or read since the watch began: the tests' proof that the code
// under test never touched a file it must leave alone.

#include <QFile>
#include <QString>

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

class NadzorPliku {
public:
    explicit NadzorPliku(const QString& sciezka) : m_fd(inotify_init1(IN_NONBLOCK))
    {
        if (m_fd < 0 || inotify_add_watch(m_fd, QFile::encodeName(sciezka).constData(), IN_OPEN | IN_ACCESS) < 0)
            qFatal("cannot watch %s", qPrintable(sciezka));
    }
    ~NadzorPliku() { close(m_fd); }
    NadzorPliku(const NadzorPliku&) = delete;
    NadzorPliku& operator=(const NadzorPliku&) = delete;
    bool Otwarty() const
    {
        char bufor[4096];
        return read(m_fd, bufor, sizeof bufor) > 0;
    }

private:
    int m_fd;
};
