#pragma once
// The benchmarks' empty database on the test server (TERAVO_TEST_FIREBIRD names its folder, as
// scripts/test.sh sets it); the password goes to isql through standard input.

#include "platform/db/connection/Connection.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <optional>

inline std::optional<db::FirebirdSettings> PustaBazaFirebird(const QString& nazwaPliku)
{
    const QString folder = qEnvironmentVariable("TERAVO_TEST_FIREBIRD");
    if (folder.isEmpty()) {
        std::printf("Firebird: skipped (TERAVO_TEST_FIREBIRD not set)\n");
        return std::nullopt;
    }
    db::FirebirdSettings s;
    s.path = QDir(folder).filePath(nazwaPliku);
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
