#pragma once
// Converts a workbook with LibreOffice headless (libreoffice-calc-nogui): a second outside reader
// of the workbooks we write, stricter about the package than openpyxl.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

namespace libreoffice {

inline QString soffice()
{
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

inline bool available() { return !soffice().isEmpty(); }

// The first sheet of the workbook as CSV text (UTF-8, comma-separated); ok false with the
// converter's output when the conversion failed or wrote nothing.
inline QString firstSheetAsCsv(const QString& workbook, bool* ok)
{
    *ok = false;
    QTemporaryDir work;
    // A profile of its own: the converter must not touch, or wait on, the user's profile.
    const QString profile = QStringLiteral("-env:UserInstallation=file://") + work.filePath(QStringLiteral("profile"));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(soffice(), {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                        QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("--outdir"),
                        work.path(), workbook});
    const bool finished = p.waitForFinished(120000);
    const QString log = QString::fromUtf8(p.readAll());
    QFile csv(QDir(work.path()).filePath(QFileInfo(workbook).completeBaseName() + QStringLiteral(".csv")));
    if (!finished || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !csv.open(QIODevice::ReadOnly))
        return log;
    *ok = true;
    return QString::fromUtf8(csv.readAll());
}

} // namespace libreoffice
