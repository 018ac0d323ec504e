#pragma once
// The benchmarks' empty database on the test server (TERAVO_TEST_FIREBIRD names its folder, as
// scripts/test.sh sets it); the password goes to isql through standard input. The file carries the
// process's id, so that two runs of one benchmark on the same server (two builds side by side) never
// drop each other's database, and it is removed when the process ends.

#include "platform/db/connection/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <optional>

// "name.fdb" as "name-<pid>.fdb"; a name that carries the id already stays as it is.
inline QString PlikTegoProcesu(const QString& nazwaPliku)
{
    const QString pid = QStringLiteral("-%1").arg(QCoreApplication::applicationPid());
    const QFileInfo f(nazwaPliku);
    if (f.completeBaseName().contains(pid))
        return nazwaPliku;
    return f.completeBaseName() + pid + (f.suffix().isEmpty() ? QString() : u'.' + f.suffix());
}

// The server's files of this process, removed when it ends; a connection still open then keeps the
// unlinked file on the server only until it closes.
inline void UsunPrzyWyjsciu(const QString& sciezka)
{
    static QStringList pliki;
    static const bool zarejestrowane = [] {
        std::atexit([] {
            for (const QString& p : pliki)
                QFile::remove(p);
        });
        return true;
    }();
    (void)zarejestrowane;
    if (!pliki.contains(sciezka))
        pliki << sciezka;
}

inline std::optional<db::FirebirdSettings> PustaBazaFirebird(const QString& nazwaPliku)
{
    const QString folder = qEnvironmentVariable("TERAVO_TEST_FIREBIRD");
    if (folder.isEmpty()) {
        std::printf("Firebird: skipped (TERAVO_TEST_FIREBIRD not set)\n");
        return std::nullopt;
    }
    db::FirebirdSettings s;
    s.path = QDir(folder).filePath(PlikTegoProcesu(nazwaPliku));
    UsunPrzyWyjsciu(s.path);
    s.user = qEnvironmentVariable("TERAVO_TEST_FIREBIRD_USER");
    s.password = qEnvironmentVariable("TERAVO_TEST_FIREBIRD_PASSWORD");
    QFile::remove(s.path);
    QProcess isql;
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    isql.waitForStarted();
    isql.write(QStringLiteral("CREATE DATABASE 'localhost:%1' USER '%2' PASSWORD '%3' PAGE_SIZE 16384 DEFAULT CHARACTER SET WIN1250 "
                              "COLLATION PXW_PLK;\nquit;\n")
                   .arg(s.path, s.user, s.password)
                   .toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished();
    return s;
}
