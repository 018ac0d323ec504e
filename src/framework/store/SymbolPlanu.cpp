/*
 * Compares the length of a plan symbol with the catalogue's size of the column that stores it, and
 * words the refusal. A width of 0 switches the check off.
 */
#include "framework/store/SymbolPlanu.h"

#include "core/services/TypySprawozdan.h"

#include "schema/catalogue/Katalog.h"

namespace {

// The characters of the plan's symbol the type's rows hold; 0 when the type writes no symbol.
int SzerokoscSymboluPlanu(const QString& typ)
{
    QString kolumna;
    if (CzyRB30do33(typ))
        kolumna = QStringLiteral("RODZ");
    else if (typ == QLatin1String("RB34"))
        kolumna = QStringLiteral("SYMBOL");
    else
        return 0;
    // An unknown table or column also gives 0, so such a type refuses nothing.
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(TabelaSprawozdania(typ));
    const schema::Kolumna* k = t ? t->kolumna(kolumna) : nullptr;
    return k ? k->rozmiar : 0;
}

} // namespace

QString KomunikatZaDlugiegoSymbolu(const QString& typ, const QString& symbol)
{
    const int szerokosc = SzerokoscSymboluPlanu(typ);
    // Only blanks at the end are dropped: "AB  " counts as 2, " AB" as 3.
    qsizetype dlugosc = symbol.size();
    while (dlugosc > 0 && symbol.at(dlugosc - 1) == u' ')
        --dlugosc;
    if (szerokosc <= 0 || dlugosc <= szerokosc)
        return QString();
    // The type loses its first two characters, so RB34 reads as Rb-34.
    return QStringLiteral("Symbol \"%1\" jest za długi: sprawozdanie Rb-%2 przechowuje symbol najwyżej %3-znakowy.")
        .arg(symbol.left(dlugosc), typ.mid(2))
        .arg(szerokosc);
}
