/*
 * Gathers what is known of the exception being handled and passes it to the registered reporter,
 * or to a plain message box when there is none. The short routines differ only in the arguments
 * they hand to ZglosBlad, which filters silent aborts, closes the wait windows and builds the text
 * through TekstWyjatku and OpiszWyjatek. The reporter and the window-closing callback are global
 * pointers that must stay valid while registered.
 */
#include "core/errors/ZglosBlad.h"

#include "core/errors/Appex.h"
#include "core/errors/KomunikatySilnika.h"
#include "core/ui/PokazKomunikat.h"
#include "core/errors/Wyjatki.h"
#include "platform/db/connection/DbError.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

namespace {

TAppException* g_reporter = nullptr;
void (*g_zamknijOkienkaCzekania)() = nullptr;

const QString NowaLinia = QStringLiteral("\r\n");

QString NazwaTypu(const std::type_info& typ)
{
    int status = 0;
    char* nazwa = abi::__cxa_demangle(typ.name(), nullptr, nullptr, &status);
    const QString wynik = QString::fromUtf8(status == 0 && nazwa ? nazwa : typ.name());
    // The demangler allocates the name with malloc, so it is released with free; on failure the
    // pointer is null, which free accepts.
    std::free(nazwa);
    return wynik;
}

// True only for EAbort itself: a descendant is a real error and is reported.
bool JestCichePrzerwanie(std::exception_ptr wyjatek)
{
    if (!wyjatek)
        return false;
    try {
        // An exception_ptr cannot be inspected directly, so it is thrown again here and sorted by
        // the catch clauses.
        std::rethrow_exception(wyjatek);
    } catch (const EAbort& e) {
        return typeid(e) == typeid(EAbort);
    } catch (...) {
    }
    return false;
}

void ZamknijOkienkaCzekania()
{
    if (!g_zamknijOkienkaCzekania)
        return;
    // Closing the windows is only a preparation: its failure must not keep the original error from
    // being reported.
    try {
        g_zamknijOkienkaCzekania();
    } catch (...) {
    }
}

} // namespace

OpisWyjatku OpiszWyjatek(std::exception_ptr wyjatek)
{
    OpisWyjatku opis;
    if (!wyjatek)
        return opis;
    try {
        // The order of the handlers matters: Exception derives from std::exception, so the general
        // handler placed first would take it and lose ClassName and the QString message.
        std::rethrow_exception(wyjatek);
    } catch (const Exception& e) {
        opis.klasa = e.ClassName();
        opis.tekst = e.Message();
    } catch (const db::Error& e) {
        opis.klasa = e.className();
        opis.tekst = e.message();
        opis.bladSilnika = e.isEngineError();
        // The numeric code wins unless it is 0 and a native code exists: 17 gives "17", 0 with
        // "08006" gives "08006", and 0 without a native code gives "0".
        opis.kodBledu = e.code() != 0 || e.nativeCode().isEmpty() ? QString::number(e.code()) : e.nativeCode();
        opis.komunikat = KomunikatBleduSilnika(e);
    } catch (const std::exception& e) {
        opis.klasa = NazwaTypu(typeid(e));
        opis.tekst = QString::fromUtf8(e.what());
    } catch (...) {
        // For a thrown object outside std::exception only the type can be told, so the text stays
        // empty.
        const std::type_info* typ = abi::__cxa_current_exception_type();
        opis.klasa = typ ? NazwaTypu(*typ) : QStringLiteral("unknown");
    }
    return opis;
}

QString TekstWyjatku(std::exception_ptr wyjatek)
{
    const OpisWyjatku opis = OpiszWyjatek(wyjatek);
    const QString tekst = opis.komunikat.isEmpty() ? opis.tekst : opis.komunikat;
    if (opis.bladSilnika)
        return tekst + NowaLinia + QStringLiteral("Error code: ") + opis.kodBledu;
    return tekst;
}

QString TekstWyjatku()
{
    return TekstWyjatku(std::current_exception());
}

// Changes the object in place: catch the exception by reference, or a later rethrow will not carry
// the added text.
void DopiszDoWyjatku(Exception& wyjatek, const QString& tekst)
{
    try {
        wyjatek.SetMessage(wyjatek.Message() + NowaLinia + tekst);
    } catch (...) {
    }
}

void RaiseAbort(const QString& tekst)
{
    throw EAbort(tekst);
}

void RaiseAbstractError(const QString& tekst)
{
    throw EAbstractError(tekst);
}

void UstawAppException(TAppException* reporter)
{
    g_reporter = reporter;
}

TAppException* AppException()
{
    return g_reporter;
}

void UstawZamykanieOkienCzekania(void (*zamknij)())
{
    g_zamknijOkienkaCzekania = zamknij;
}

void ZglosBlad(const QString& funkcja, const QString& komunikat, bool dopiszWyjatek, const QString& info,
               bool pomijajAbort)
{
    // Captured once at the start, so the abort test and the text below speak of the same
    // exception.
    const std::exception_ptr wyjatek = std::current_exception();
    if (pomijajAbort && JestCichePrzerwanie(wyjatek))
        return;
    ZamknijOkienkaCzekania();

    QString tekst = komunikat;
    if (dopiszWyjatek) {
        // The blank line comes only after a caller's message: "A" with exception text "B" gives
        // "A", an empty line and "B", while an empty message gives just "B".
        if (!tekst.isEmpty())
            tekst += NowaLinia + NowaLinia;
        tekst += TekstWyjatku(wyjatek);
    }

    if (TAppException* reporter = g_reporter) {
        reporter->ReportError(info, tekst, funkcja);
    } else if (!tekst.isEmpty() || !funkcja.isEmpty()) {
        // A failure of the box itself is swallowed, so it does not replace the error being
        // handled.
        try {
            PokazKomunikat(tekst + NowaLinia + NowaLinia + QStringLiteral("(") + funkcja + QStringLiteral(")"),
                           0x4002);
        } catch (...) {
        }
    }
}

// Here the extra information comes first and the routine name third, unlike in ZglosBlad. All
// three are QString, so swapped arguments would still compile.
void ZglosBladSzczegoly(const QString& info, const QString& komunikat, const QString& funkcja,
                        bool dopiszWyjatek)
{
    ZglosBlad(funkcja, komunikat, dopiszWyjatek, info, true);
}

void ZglosWyjatek(const QString& funkcja)
{
    ZglosBlad(funkcja, QString(), true, QString(), true);
}

void ZglosWyjatekAbort(const QString& funkcja, bool pomijajAbort)
{
    ZglosBlad(funkcja, QString(), true, QString(), pomijajAbort);
}

void ZglosBladKomunikat(const QString& funkcja, const QString& komunikat)
{
    ZglosBlad(funkcja, komunikat, true, QString(), true);
}

void ZglosBladKomunikatInfo(const QString& funkcja, const QString& komunikat, const QString& info)
{
    ZglosBlad(funkcja, komunikat, true, info, true);
}

void ZglosBladKomunikatInfoAbort(const QString& funkcja, const QString& komunikat, bool pomijajAbort,
                                 const QString& info)
{
    ZglosBlad(funkcja, komunikat, true, info, pomijajAbort);
}
