#pragma once
// Runs a short openpyxl script (Debian's interpreter sees python3-openpyxl): the outside reader
// and writer of workbooks in tests.

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace openpyxl {

inline QString python()
{
    if (QFileInfo::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

inline bool available()
{
    QProcess p;
    p.start(python(), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The script's standard output (UTF-8); the arguments are in sys.argv[1:]. ok false when it failed,
// and the output then carries its error text.
inline QString run(const QString& script, const QStringList& arguments, bool* ok)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(python(), QStringList{QStringLiteral("-c"), QStringLiteral("import sys, openpyxl\n") + script} + arguments);
    const bool finished = p.waitForFinished(60000);
    *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    return *ok ? out : out + QString::fromUtf8(p.readAllStandardError());
}

} // namespace openpyxl
