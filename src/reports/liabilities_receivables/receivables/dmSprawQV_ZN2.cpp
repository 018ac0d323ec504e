// The Rb-ZN data module: its layout of the parts and its counted pair.

#include "reports/liabilities_receivables/receivables/dmSprawQV_ZN2.h"
#include "reports/liabilities_receivables/receivables/dmSprawQV_N21Pomocnicze.h"

#include "framework/store/ModulySprawozdan.h"

#include "core/errors/Wyjatki.h"

// Describes the two Rb-ZN parts in one layout and gives it to the Rb-N class, which does the work.
// UtworzModulZN2 must succeed before a version can be filled; it and ZwolnijModulZN2 go through
// one static holder, and each then copies the holder's instance into this pointer.
TdtmSprawQV_ZN2* dtmSprawQV_ZN2 = nullptr;

namespace {

TModulRodziny<TdtmSprawQV_ZN2>& ModulZN2()
{
    static TModulRodziny<TdtmSprawQV_ZN2> modul;
    return modul;
}

UkladSprawozdaniaPozycji UkladRbZN()
{
    using C = CzescSprawozdaniaPozycji;
    UkladSprawozdaniaPozycji u;
    u.Typ = QStringLiteral("ZN");
    u.Nazwa = QStringLiteral("dtmSprawQV_ZN2");
    // Drzewo::Zawsze makes PrzeliczSumy take the tree in any period, so the fixed rows of
    // 2008-2009 are never used here.
    u.A = {QStringLiteral("MemZN2"), QStringLiteral("SrcZN2"), QStringLiteral("ZNZ"), QStringLiteral("ZNZ"), QStringLiteral("QVZN2"),
           QStringLiteral("ZNZ"), rbn::KolumnySektorow(), C::Sumy::Sektorowe, C::Drzewo::Zawsze, false};
    u.B = {QStringLiteral("MemZN2N"), QStringLiteral("SrcZN2N"), QStringLiteral("ZNN"), QStringLiteral("ZNN"), QStringLiteral("QVZN2"),
           QStringLiteral("ZNN"), rbn::KolumnySektorow(), C::Sumy::Sektorowe, C::Drzewo::Zawsze, false};
    u.CzescZPlanu = true;
    return u;
}

} // namespace

TdtmSprawQV_ZN2::TdtmSprawQV_ZN2(QObject* parent) : TdtmSprawQV_N21(UkladRbZN(), parent)
{
    // Second names for the base class's objects, copied once; they own nothing.
    MemZN2 = MemN21;
    MemZN2N = MemN21B;
    SrcZN2 = SrcN21;
    SrcZN2N = SrcN21B;
}

bool UtworzModulZN2()
{
    const bool wynik = ModulZN2().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    dtmSprawQV_ZN2 = ModulZN2().Instancja();
    return wynik;
}

bool ZwolnijModulZN2()
{
    const bool wynik = ModulZN2().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    dtmSprawQV_ZN2 = ModulZN2().Instancja();
    return wynik;
}

void GenerujNoweSprawozdanieZN2(int idSpraw, int idVek, int idQv, int okres2, const QString& okres, const QString& rok)
{
    if (!dtmSprawQV_ZN2)
        throw Exception(QStringLiteral("Moduł sprawozdania Rb-ZN nie jest otwarty."));
    // The order differs from this function's own: rok and okres are both strings, so a swap would
    // compile.
    dtmSprawQV_ZN2->GenerujNoweSprawozdanie(idSpraw, idVek, idQv, rok, okres, okres2);
}
