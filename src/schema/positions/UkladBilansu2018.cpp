#include "UkladBilansu2018.h"

const QList<MiejscePozycjiBilansu>& UkladBilansu2018()
{
    static const QDate od(2018, 1, 1);
    // The fund's III and IV at the places of the lines they replace, after the net result's
    // 1. and 2.; B, C and D at the top; the liabilities and the reserves under D, the reserves
    // after the special funds of II (8.2 at 3020).
    static const QList<MiejscePozycjiBilansu> uklad{
        {od, 263, 17, 600}, {od, 264, 17, 700},   {od, 265, 0, 1000},   {od, 266, 0, 1500},
        {od, 259, 0, 2000}, {od, 244, 259, 2100}, {od, 245, 259, 2200}, {od, 253, 259, 3100},
        // The fund statement: "3. nadwyżka środków obrotowych" under III, so that III is
        // 1. - |2.| + 3.; II and III under "IV. Fundusz", so that IV is II + III.
        {od, 492, 378, 340000, "S_SPRPOZ"}, {od, 379, 493, 200000, "S_SPRPOZ"}, {od, 378, 493, 300000, "S_SPRPOZ"},
    };
    return uklad;
}

namespace {

bool MiejsceWSlowniku(const char* slownik, int pozycja, const QDate& dzien, int& parent, int& kolej)
{
    for (const MiejscePozycjiBilansu& m : UkladBilansu2018())
        if (qstrcmp(m.Slownik, slownik) == 0 && m.Pozycja == pozycja && dzien >= m.OdDnia) {
            parent = m.Parent;
            kolej = m.Kolej;
            return true;
        }
    return false;
}

} // namespace

bool MiejsceWgUkladu(const QString& typSpr, int pozycja, const QDate& dzien, int& parent, int& kolej)
{
    return typSpr == QLatin1String("BILJ") && MiejsceWSlowniku("S_BILANSPOZ", pozycja, dzien, parent, kolej);
}

bool MiejscePozycjiSprawozdaniaWgUkladu(int pozycja, const QDate& dzien, int& parent, int& kolej)
{
    return MiejsceWSlowniku("S_SPRPOZ", pozycja, dzien, parent, kolej);
}
