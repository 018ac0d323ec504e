// The balance forms in force from 2018: closed balance and report positions, the units' year-end
// rows of 2018 of the closed positions, and the new positions.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"

using namespace slowniki;

namespace {

const QDate kOd(2018, 1, 1);
const QDate kKoniec(2017, 12, 31);


// The form type is a parameter here because 267 belongs to BILS, while the other rows keep the
// default; moznaDodac is fixed to false.
PozycjaBilansu B(int id, const char* typ, const char* nazwa, int kolej, int parent, const char* typSpr = "BILJ")
{
    return {id, Tekst(typ), Tekst(nazwa), false, true, kolej, parent, Tekst(typSpr), QDate()};
}

// The multiplier is fixed at 1, so a row with -1 would need a further parameter, as in the 2012
// step.
PozycjaSprawozdania S(int id, const char* typ, const char* nazwa, int parent, int zastap, int kolej, bool pogrub = false)
{
    return {id, Tekst(typ), Tekst(nazwa), parent, zastap, kolej, pogrub, 1};
}

} // namespace

// Unlike the 2012 step, this one neither recalculates the validity of the unit rows nor clears
// their mapping; the delete below is its only direct change to them.
bool AktualizujPozycjeBilansu2018(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    ZamknijPozycjeBilansu(baza, {96, 254, 255, 256, 113, 114, 115, 191, 129, 94, 95, 242, 243, 159, 174, 195}, kKoniec);
    ZamknijPozycjeSprawozdania(baza, {460, 42, 411, 44, 437, 381}, kKoniec);
    // These are the ids of the balance closing above in a slightly different order, so a change to
    // one list belongs in the other too. Each id is a statement of its own, and an error with one
    // does not keep the rest from being deleted.
    for (int id : {96, 254, 255, 256, 113, 114, 115, 191, 94, 95, 242, 243, 159, 174, 129, 195})
        WykonajPomijajacBlad(baza, QStringLiteral("DELETE FROM QVBILPOZ WHERE ROK = '18' AND OKRES = '4' AND ID_S_BILPOZ = ?"), {id});

    // Rows 259 and 264 name each other as parent, as the form's numbering gives them; readers of
    // the tree guard against the cycle.
    DodajPozycjeBilansu(
        baza,
        {B(263, "P", "III.  Odpisy z wyniku finansowego (nadwyżka środków obrotowych) (-)", 3100, 259),
         B(264, "P", "IV. Fundusz mienia zlikwidowanych jednostek", 3200, 259),
         B(265, "P", "B. Fundusze placówek", 710, 264),
         B(266, "P", "C. Państwowe fundusze celowe", 720, 264),
         B(257, "A",
           "1.1.1. Grunty stanowiące własność jednostki samorządu terytorialnego, przekazane w użytkowanie wieczyst innym "
           "podmiotom",
           510, 5),
         B(259, "P", "D. Zobowiazania i rezerwy na zobowiązania", 730, 264),
         B(260, "P", "8. Fundusze specjalne", 3000, 245),
         B(261, "P", "8.1. Zakładowy Fundusz Świadczeń Socjalnych", 3010, 260),
         B(262, "P", "8.2. Inne fundusze", 3020, 260),
         B(267, "A", "1.5. Środki przekazane na poczet inwestycji (środków trwałych w budowie)", 800, 184, "BILS")},
        kOd, kOtwarteDo);

    // Parents may be older rows or rows of this list: 489 goes below 34, and 490 below 489.
    DodajPozycjeSprawozdania(baza,
                             {S(488, "ZS", "I. Zysk (strata) brutto (F+G–H)", 0, 438, 1100000),
                              S(489, "ZS", "J. Podatek dochodowy", 34, 0, 1200000),
                              S(490, "ZS", "K. Pozostałe obowiązkowe zmniejszenia zysku (zwiększenia straty)", 489, 0, 1300000),
                              S(491, "ZS", "L. Zysk (strata) netto (I–J–K)", 0, 0, 1400000),
                              S(492, "FJ", "3. nadwyżka środków obrotowych", 67, 0, 340000),
                              S(493, "FJ", "IV. Fundusz (ll+, –III)", 0, 342, 600000, true)},
                             kOd, kOtwarteDo, true);
    return true;
}
