/*
 * Turns the fault kind of a database error into a Polish sentence with advice. The error's subject
 * is prepared in two forms, whole for file faults and split into server and path for server
 * faults, and the switch picks the sentence that uses the right one. An empty result tells the
 * caller to fall back on the error's own text, as TekstWyjatku does.
 */
#include "core/errors/KomunikatySilnika.h"

#include "core/data/dmMainQV.h"
#include "platform/db/connection/DbError.h"

namespace {

// The leading space belongs to the name, so the templates have none before %1. With "a.gdb" the
// text reads "Plik bazy danych „a.gdb” jest…", and with an empty name "Plik bazy danych jest…",
// with no double space.
QString Nazwany(const QString& nazwa)
{
    return nazwa.isEmpty() ? QString() : QStringLiteral(" „") + nazwa + QStringLiteral("”");
}

} // namespace

QString KomunikatBleduSilnika(const db::Error& blad)
{
    const QString plik = Nazwany(blad.subject());
    QString serwer, sciezka;
    // A server database is named "host:path", as GDBPath names it.
    TdtmMainQV::RozdzielGDBPath(blad.subject(), &serwer, &sciezka);
    switch (blad.fault()) {
    case db::Fault::None: return QString();
    case db::Fault::Damaged:
        return QStringLiteral("Plik bazy danych%1 jest uszkodzony lub nie jest bazą programu. Zakończ pracę programu na "
                              "wszystkich komputerach i odtwórz bazę z ostatniej kopii zapasowej.")
            .arg(plik);
    case db::Fault::ReadOnly:
        return QStringLiteral("Plik bazy danych%1 jest tylko do odczytu: program nie może zapisać w nim zmian. Zdejmij z "
                              "pliku atrybut „tylko do odczytu” albo poproś administratora o prawo zapisu w pliku i w jego "
                              "katalogu, a potem spróbuj ponownie.")
            .arg(plik);
    case db::Fault::Unreachable:
        return QStringLiteral("Brak dostępu do pliku bazy danych%1: katalog danych nie istnieje, dysk sieciowy jest "
                              "odłączony albo brak prawa odczytu i zapisu w katalogu. Sprawdź, czy katalog jest dostępny "
                              "i czy wpis PathData w pliku INI programu go wskazuje, a potem spróbuj ponownie.")
            .arg(plik);
    case db::Fault::NoServerDatabase:
        return QStringLiteral("Serwer baz danych%1 nie ma bazy danych%2. Sprawdź, czy wpis GDBPath w pliku INI programu "
                              "podaje serwer i ścieżkę pliku bazy na serwerze (serwer:ścieżka) i czy ten plik istnieje.")
            .arg(Nazwany(serwer), Nazwany(sciezka));
    case db::Fault::ServerUnreachable:
        return QStringLiteral("Serwer baz danych%1 nie odpowiada. Sprawdź, czy komputer serwera jest włączony i dostępny "
                              "w sieci, czy działa na nim serwer baz danych i czy wpis GDBPath w pliku INI programu podaje "
                              "właściwą nazwę serwera, a potem spróbuj ponownie.")
            .arg(Nazwany(serwer));
    case db::Fault::ValueTooLong: {
        // The limit is mentioned only when it is known: 40 gives " (największa dozwolona długość:
        // 40)", while 0 or less adds nothing.
        const QString dlugosci = blad.allowedLength() > 0
                                     ? QStringLiteral(" (największa dozwolona długość: %1)").arg(blad.allowedLength())
                                     : QString();
        // Both values go into one arg call, so a "%2" inside a file name is not taken for the
        // second placeholder.
        return QStringLiteral("Wpisany tekst jest dłuższy, niż mieści pole w bazie danych%1%2. Skróć go i zapisz ponownie.")
            .arg(plik, dlugosci);
    }
    }
    // Reached by a fault without a case above. A new fault kind needs its own case, or the user
    // gets the error's own text.
    return QString();
}
