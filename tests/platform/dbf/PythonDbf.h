#pragma once
// The outside readers and writer of dBASE tables in tests: short scripts run by Debian's interpreter,
// which sees python3-dbfread and python3-dbf.

#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace pythondbf {

// The script's standard output (UTF-8), its arguments in sys.argv[1:]; on a failure (ok false)
// the output ends with the script's error text.
inline QString run(const QString& script, const QStringList& arguments, bool* ok)
{
    const QString interpreter = QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                        : QStringLiteral("python3");
    QProcess process;
    process.start(interpreter, QStringList{QStringLiteral("-c"), QStringLiteral("import sys, json\n") + script} + arguments);
    *ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    QString output = QString::fromUtf8(process.readAllStandardOutput());
    if (!*ok)
        output += QString::fromUtf8(process.readAllStandardError());
    return output;
}

} // namespace pythondbf
