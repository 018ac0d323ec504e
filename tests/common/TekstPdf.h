#pragma once
// For tests of printouts: a prepared report rendered to PDF and read back with pdftotext.

#include "platform/report/Render.h"
#include "platform/report/Report.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <vector>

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

// One word of a PDF page as pdftotext finds it: its text and its box in points from the page's top
// left corner.
struct SlowoPdf {
    QString tekst;
    QRectF ramka;
};

struct StronaPdf {
    QSizeF rozmiar;   // points
    std::vector<SlowoPdf> slowa;
};

// Every word of every page of a PDF file with its box (pdftotext -bbox-layout); empty when the file
// cannot be read.
inline std::vector<StronaPdf> SlowaPlikuPdf(const QString& plik)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), plik, QStringLiteral("-")});
    p.waitForFinished(60000);
    QXmlStreamReader xml(p.readAllStandardOutput());
    std::vector<StronaPdf> strony;
    const auto liczba = [&xml](const char* nazwa) { return xml.attributes().value(QLatin1String(nazwa)).toDouble(); };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("page")) {
            strony.push_back({QSizeF(liczba("width"), liczba("height")), {}});
        } else if (xml.name() == QLatin1String("word") && !strony.empty()) {
            const QRectF ramka(QPointF(liczba("xMin"), liczba("yMin")), QPointF(liczba("xMax"), liczba("yMax")));
            // Ligatures ("ﬁ") read as their letters.
            strony.back().slowa.push_back({xml.readElementText().normalized(QString::NormalizationForm_KC), ramka});
        }
    }
    return strony;
}

} // namespace testpdf
