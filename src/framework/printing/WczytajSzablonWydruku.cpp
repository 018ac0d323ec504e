/*
 * Finds a template by name and loads it into the caller's report; the short form only supplies the
 * current folder. A missing file is answered with false but a failed load throws, so callers have
 * to expect both.
 */
#include "framework/printing/WczytajSzablonWydruku.h"

#include "framework/printing/SzablonyWydrukow.h"

#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/Wyjatki.h"

#include "platform/report/Report.h"

#include <QGuiApplication>

bool WczytajSzablonWydruku(report::Report& raport, const QString& nazwa)
{
    return WczytajSzablonWydruku(raport, nazwa, KatalogSzablonow());
}

bool WczytajSzablonWydruku(report::Report& raport, const QString& nazwa, const QString& katalog)
{
    const QString plik = PlikSzablonu(katalog, nazwa);
    if (plik.isEmpty()) {
        // Emptied before the message, so the old layout is already gone while the box is shown.
        raport.templ().clear();
        PokazKomunikat(QStringLiteral("Brak pliku definiującego wydruk sprawozdania\r\n(") + nazwa + QLatin1Char(')'), 0x2,
                       QGuiApplication::applicationDisplayName());
        return false;
    }
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    if (!raport.loadTemplate(plik))
        throw Exception(raport.templateError().toString());
    return true;
}
