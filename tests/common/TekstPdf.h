#pragma once
// For tests of printouts: a prepared report rendered to PDF and read back with pdftotext.

#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace testpdf {

// A PDF file as pdftotext reads it (layout kept), blanks squeezed.
inline QString TekstPlikuPdf(const QString& plik)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), plik, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).replace(QRegularExpression(QStringLiteral("[ \\t]+")), QStringLiteral(" "));
}

// The PDF of the prepared report as pdftotext reads it (layout kept), blanks squeezed; the failure
// of preparing or exporting instead.
inline QString TekstPdf(report::Report& raport)
{
    if (!raport.prepare())
        return QStringLiteral("prepare: ") + raport.error();
    QTemporaryDir k;
    const QString plik = k.filePath(QStringLiteral("wydruk.pdf"));
    QString blad;
    if (!report::exportPdf(raport.prepared(), plik, &blad))
        return QStringLiteral("pdf: ") + blad;
    return TekstPlikuPdf(plik);
}

// The lines of the text holding `co`, trimmed.
inline QStringList Linie(const QString& tekst, const QString& co)
{
    QStringList w;
    for (const QString& l : tekst.split(u'\n'))
        if (l.contains(co))
            w << l.trimmed();
    return w;
}

} // namespace testpdf
