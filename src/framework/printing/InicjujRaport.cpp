/*
 * Finds the named template in the templates folder and loads it into the report, unless the report
 * already holds that file. A missing file and a failed load are each reported before false is
 * returned.
 */
#include "framework/printing/InicjujRaport.h"

#include "framework/printing/SzablonyWydrukow.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/report/Report.h"

#include <QDir>
#include <QFileInfo>

bool InicjujRaport(report::Report& raport, const QString& nazwa)
{
    const QString plik = PlikSzablonu(KatalogSzablonow(), nazwa);
    if (plik.isEmpty()) {
        ZglosBlad(QStringLiteral("FQutils.InicjujRaport"), QStringLiteral("Brak pliku definiującego wydruk.\r\n(") + nazwa + u')',
                  false, QString(), true);
        return false;
    }
    const QString sciezka = QFileInfo(plik).absoluteFilePath();
    // Both sides are made absolute, so a relative and a full path to one file count as equal; an
    // empty file name never counts as a match.
    if (QFileInfo(raport.templ().fileName()).absoluteFilePath() == sciezka && !raport.templ().fileName().isEmpty())
        return true;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    if (!raport.loadTemplate(sciezka)) {
        ZglosBlad(QStringLiteral("FQutils.InicjujRaport"), QStringLiteral("Błąd odczytu pliku definiującego wydruk.\r\n(") + nazwa + u')',
                  false, QString(), true);
        return false;
    }
    return QFileInfo(raport.templ().fileName()).absoluteFilePath() == sciezka;
}
