#include "BladKroku.h"

#include "core/errors/KomunikatySilnika.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/DbError.h"

#include <exception>

namespace {

const QString kNowaLinia = QStringLiteral("\r\n");

// What the clerk may read of the cause: the program's own message, or the Polish sentence for an
// engine failure; an engine's text (English, with the statement) never.
QString PrzyczynaDlaUzytkownika(std::exception_ptr wyjatek)
{
    if (!wyjatek)
        return QString();
    try {
        std::rethrow_exception(wyjatek);
    } catch (const Exception& e) {
        return e.Message();
    } catch (const db::Error& e) {
        return KomunikatBleduSilnika(e);
    } catch (...) {
    }
    return QString();
}

QString TekstBleduKroku(const QString& komunikat)
{
    QString tekst = komunikat.isEmpty() ? QStringLiteral("Nie wykonano części aktualizacji bazy danych.") : komunikat;
    const QString przyczyna = PrzyczynaDlaUzytkownika(std::current_exception());
    if (!przyczyna.isEmpty())
        tekst += kNowaLinia + kNowaLinia + przyczyna;
    return tekst + kNowaLinia + kNowaLinia + QStringLiteral("Szczegóły błędu zapisano w pliku except.log.");
}

} // namespace

void ZglosBladKroku(const QString& funkcja, const QString& komunikat, const QString& info, bool pomijajAbort)
{
    ZglosBlad(funkcja, TekstBleduKroku(komunikat), false, info, pomijajAbort);
}
