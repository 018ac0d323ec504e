/*
 * Chooses the message by elimination: first a kind that was not recognised, then a contractor's
 * file, and what remains is a recognised file without a unit in the register.
 */
#include "PowodOdrzuceniaPliku.h"

QString PowodOdrzuceniaPliku(const TWczytywanyPlik& plik)
{
    if (plik.Rodzaj == TWczytywanyPlik::Nierozpoznany) {
        // The comparison is case-sensitive and relies on Nazwa being in upper case, as the
        // wizard's FileEditChange fills it.
        if (plik.Nazwa.endsWith(QLatin1String(".XML")))
            return QStringLiteral("Pliku nie można wczytać: nie jest to pakiet sprawozdań XML (na początku pliku brak elementu "
                                  "PaczkaSprawozdan) ani pakiet sprawozdań tego programu.");
        return QStringLiteral("Pliku nie można wczytać: program rozpoznaje pliki ze sprawozdaniami po nazwie nadanej przy wysyłce, "
                              "a nazwa \"%1\" nie odpowiada żadnemu z rodzajów plików, które wczytuje. Plik o zmienionej nazwie "
                              "trzeba zapisać pod nazwą, pod którą został wysłany.")
            .arg(plik.Nazwa);
    }
    if (plik.Wykonawca)
        return QString();
    return QStringLiteral("Pliku nie można wczytać: w rejestrze nie ma jednostki, której dotyczy plik, w okresie pliku.");
}
