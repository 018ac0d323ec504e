/*
 * Keeps the fixed table of the form's tabs and answers lookups against it, by the kind of
 * supervising unit or by section and part. The table is built at the first call and then shared by
 * reference. The other half accumulates the figures of one chapter: Zacznij has to run before the
 * chapter's first Dodaj, because it seeds the control number and clears both sums.
 */
#include "reports/rb3x/rb50/SekcjeRB50.h"

#include "reports/rb3x/ZakladkiRb3x.h"

#include "platform/db/datasets/DataSet.h"

namespace rb50 {

using rb3x::Grosze;
using rb3x::Liczba;

const QList<Sekcja>& Sekcje()
{
    static const QList<Sekcja> sekcje{
        {0, "1. Powiat - dochody", 'D', 'P', true, "MP"},
        {1, "2. Powiat - wydatki", 'W', 'P', true, "MP"},
        {2, "3. Gmina - dochody", 'D', 'G', true, "GM"},
        {3, "4. Gmina - wydatki", 'W', 'G', true, "GM"},
        {4, "5. Województwo - dochody", 'D', 'W', true, "W"},
        {5, "6. Województwo - wydatki", 'W', 'W', true, "W"},
        {6, "7. Powiat - wydatki A", 'A', 'P', false, "MP"},
        {7, "8. Powiat - wydatki B", 'B', 'P', false, "MP"},
        {8, "9. Gmina - wydatki A", 'A', 'G', false, "GM"},
        {9, "10. Gmina - wydatki B", 'B', 'G', false, "GM"},
        {10, "11. Województwo - wydatki A", 'A', 'W', false, "W"},
        {11, "12. Województwo - wydatki B", 'B', 'W', false, "W"},
    };
    return sekcje;
}

QList<int> StronyRodzaju(const QString& typVek)
{
    const QString rodzaj = typVek.trimmed().toUpper();
    QList<int> strony;
    // An empty string is contained in every text and "GM" is contained in "GM", so without this
    // check a blank or two-letter kind would match sections.
    if (rodzaj.size() != 1)
        return strony;
    for (const Sekcja& s : Sekcje())
        if (QString::fromUtf8(s.Rodzaje).contains(rodzaj))
            strony << s.Strona;
    return strony;
}

QString TekstPola(const db::DataSet& ds, const QString& pole)
{
    return ds.FieldByName(pole).AsString().trimmed();
}

int PierwszaStrona(const QString& typVek)
{
    const QString rodzaj = typVek.trimmed().toUpper();
    if (rodzaj == QLatin1String("G"))
        return 2;
    if (rodzaj == QLatin1String("M") || rodzaj == QLatin1String("P"))
        return 0;
    if (rodzaj == QLatin1String("W"))
        return 4;
    return -1;
}

// The match is exact: unlike the lookups by kind, nothing is trimmed or upper-cased here, so "d"
// or "D " gives -1.
int StronaSekcji(const QString& symbol, const QString& kodn)
{
    for (const Sekcja& s : Sekcje())
        if (symbol == QChar::fromLatin1(s.Symbol) && kodn == QChar::fromLatin1(s.Kodn))
            return s.Strona;
    return -1;
}

void SumaRozdzialu::Zacznij(const QString& dzial, const QString& rozdzial)
{
    Kontrolna = Liczba(dzial) + Liczba(rozdzial);
    Plan = 0;
    Wykonanie = 0;
}

void SumaRozdzialu::Dodaj(const QString& par, const QString& par4, bool zCzwarta, double kw1, double kw2)
{
    // PAR 201 with PAR4 7 adds 10 * 201 + 7 = 2017 when the fourth digit counts, and 201 when it
    // does not.
    Kontrolna += zCzwarta ? 10 * Liczba(par) + Liczba(par4) : Liczba(par);
    // Amounts become whole grosze before they are added, so binary fractions do not build up over
    // the rows.
    Plan += Grosze(kw1);
    Wykonanie += Grosze(kw2);
}

} // namespace rb50
