#pragma once
// The error-reporting routines the whole system calls from its exception handlers. Called inside a
// catch block they see the exception being handled (std::current_exception); elsewhere there is none.

#include <QString>
#include <exception>

class Exception;
class TAppException;

// The core: F routine name, M message, A add the exception's text, X extra information,
// K skip a silent abort (EAbort exactly).
void ZglosBlad(const QString& funkcja, const QString& komunikat, bool dopiszWyjatek,
               const QString& info, bool pomijajAbort);
void ZglosBladSzczegoly(const QString& info, const QString& komunikat, const QString& funkcja,
                        bool dopiszWyjatek = false);
void ZglosWyjatek(const QString& funkcja);
void ZglosWyjatekAbort(const QString& funkcja, bool pomijajAbort);
void ZglosBladKomunikat(const QString& funkcja, const QString& komunikat);
void ZglosBladKomunikatInfo(const QString& funkcja, const QString& komunikat, const QString& info);
void ZglosBladKomunikatInfoAbort(const QString& funkcja, const QString& komunikat, bool pomijajAbort,
                                 const QString& info);

// The current exception's message; for a database-engine error also "\r\nError code: " and its code.
// An engine failure the clerk can act on is told by its Polish sentence (KomunikatySilnika.h)
// instead of the engine's text and statement.
// Empty when no exception is being handled.
QString TekstWyjatku();
// Appends a line break and the text to the exception's message.
void DopiszDoWyjatku(Exception& wyjatek, const QString& tekst);
[[noreturn]] void RaiseAbort(const QString& tekst);
[[noreturn]] void RaiseAbstractError(const QString& tekst);

// Registers the reporter ZglosBlad uses (nullptr: none; ZglosBlad then shows its own box only).
void UstawAppException(TAppException* reporter);
TAppException* AppException();

// Closes the wait and progress windows before a message is shown; the wait windows register it.
void UstawZamykanieOkienCzekania(void (*zamknij)());

// What the reporter tells of one exception: its class name and message and, for an error of the
// database engine, the engine's code. An empty class name means there is no exception.
struct OpisWyjatku {
    QString klasa;
    QString tekst;
    bool bladSilnika = false;
    QString kodBledu;
    // For an engine failure the clerk can act on: the Polish sentence he is shown instead of the
    // engine's text, which goes to the log only.
    QString komunikat;
};
OpisWyjatku OpiszWyjatek(std::exception_ptr wyjatek);
// The text TekstWyjatku gives for the given exception.
QString TekstWyjatku(std::exception_ptr wyjatek);
