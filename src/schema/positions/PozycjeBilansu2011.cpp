// The balance-sheet family's dictionaries of the forms in force from 2011, the new positions in the
// yearly trees of units and of the local-government unit, and the fund and profit-and-loss positions.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"

#include "core/ui/PokazKomunikat.h"
#include "platform/db/connection/Connection.h"

using namespace slowniki;

namespace {

// New rows start on the day after kKoniec2010, the closing date used for the rows they replace, so
// the two periods neither overlap nor leave a gap.
const QDate kOd(2011, 1, 1);
const QDate kKoniec2010(2010, 12, 31);
// A two-digit year as text, used in conditions of the form ROK > '10': rows of year 11 qualify,
// rows of year 10 do not.
const QString kRokPo = QStringLiteral("10");


// Shorthand for a table row; the field after moznaDodac is fixed to true. Without the last
// argument the row carries an invalid QDate as its own start, and the list it belongs to is passed
// with kOd.
PozycjaBilansu B(int id, const char* typ, const char* nazwa, bool moznaDodac, int kolej, int parent, const char* typSpr,
                 QDate od = QDate())
{
    return {id, Tekst(typ), Tekst(nazwa), moznaDodac, true, kolej, parent, Tekst(typSpr), od};
}

// Mind the order of the three numbers: parent, replaced position, sort key. zastap is 0 where a
// row has no predecessor; 382, for example, names 316, which is closed just before it is added.
PozycjaSprawozdania S(int id, const char* typ, const char* nazwa, int parent, int zastap, int kolej, bool pogrub, double mnoznik)
{
    return {id, Tekst(typ), Tekst(nazwa), parent, zastap, kolej, pogrub, mnoznik};
}

SymbolBestii E(int id, const char* rodzaj, const char* nazwa, const char* typSpr, const char* symbol)
{
    return {id, Tekst(rodzaj), Tekst(nazwa), Tekst(typSpr), Tekst(symbol)};
}

// Deletes nothing: it sets STATUS to 'D' on the yearly rows after 2010 and leaves 2010 and earlier
// as they were. The table name is pasted into the SQL because a name cannot be bound as a
// parameter, so pass fixed names only.
void UsunWierszeZamknietych(db::Connection* baza, const QString& tabela, const QList<int>& pozycje)
{
    for (int id : pozycje)
        WykonajPomijajacBlad(baza, QStringLiteral("UPDATE %1 SET STATUS = 'D' WHERE ID_S_BILPOZ = ? AND ROK > ?").arg(tabela),
                             {id, kRokPo});
}

} // namespace

// Works in three rounds: balance positions with their yearly trees, then fund and profit-and-loss
// positions, then the symbols. Within each round old entries are closed before new ones are added.
// The numbers are fixed and refer to one another as parents and predecessors, so none can be
// changed on its own.
bool AktualizujPozycjeBilansu2011(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    if (p.serwer() && !p.nowaBaza)
        WykonajPomijajacBlad(baza, QStringLiteral("DROP TRIGGER TRIG_S_BILANSPOZ_BI"));

    // Closing the dictionary entry and marking the yearly rows are separate steps: the first ends
    // the validity, the second deals with rows already created for later years.
    ZamknijPozycjeBilansu(baza, {81, 87, 97, 98, 104}, kKoniec2010);
    UsunWierszeZamknietych(baza, QStringLiteral("QVBILPOZ"), {81, 87, 97, 98, 104});
    // Position 201 has parent 0 and is therefore a root; the other four hang under positions that
    // this step does not add (78, 84 and 101).
    DodajPozycjeBilansu(baza,
                        {B(198, "A", "1.3. Należności z tytułu ubezpieczeń i innych świadczeń", false, 2700, 78, "BILJ"),
                         B(200, "P", "1.3. Zobowiązania z tytułu ubezpieczeń i innych świadczeń", false, 2500, 101, "BILJ"),
                         B(201, "P", "B. Państwowy fundusz celowy", true, 1000, 0, "BILJ"),
                         B(202, "A", "1.3. Środki pieniężne państwowego funduszu celowego", false, 3300, 84, "BILJ"),
                         B(203, "A", "1.4. Inne środki pieniężne", false, 3350, 84, "BILJ")},
                        kOd, kOtwarteDo);

    // Position 19 is renamed in place instead of being closed and replaced. It keeps its number,
    // but the new wording is not limited to 2011 and later.
    WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_BILANSPOZ SET NAZWA = ? WHERE ID_S_BILPOZ = 19"),
                         {Tekst("II. Wynik finansowy netto (+,-)")});
    ZamknijPozycjeBilansu(baza, {151, 152, 173, 176, 177, 178, 179, 180, 182, 183}, kKoniec2010);
    UsunWierszeZamknietych(baza, QStringLiteral("BILPOZ"), {151, 152, 173, 176, 178, 180, 182, 183});
    // Rows 206, 207 and 208 are children of 205, added in the same list; their sort keys 810 to
    // 830 place them between 205 at 800 and 211 at 1200.
    DodajPozycjeBilansu(baza,
                        {B(204, "A", "1.2. Pozostałe środki pieniężne", false, 400, 149, "BILB"),
                         B(205, "P", "1. Wynik wykonania budżetu (+,-)", false, 800, 167, "BILB"),
                         B(206, "P", "1.1. Nadwyżka budżetu (+)", false, 810, 205, "BILB"),
                         B(207, "P", "1.2. Deficyt budżetu (-)", false, 820, 205, "BILB"),
                         B(208, "P", "1.3. Niewykonane wydatki (-)", false, 830, 205, "BILB"),
                         B(211, "P", "4. Środki z prywatyzacji", false, 1200, 167, "BILB"),
                         B(212, "P", "5. Skumulowany wynik budżetu (+, -)", false, 1300, 167, "BILB")},
                        kOd, kOtwarteDo);

    ZamknijPozycjeBilansu(baza, {66, 67}, kKoniec2010);
    // Position 189 ends on 31 July 2010, apart from the others. That fits 216 below, the one row
    // with its own start date, 1 August 2010.
    ZamknijPozycjeBilansu(baza, {189}, QDate(2010, 7, 31));
    UsunWierszeZamknietych(baza, QStringLiteral("BILPOZ"), {66, 67});
    DodajPozycjeBilansu(baza,
                        {B(213, "P", "II. Skumulowany wynik budżetu(+,-)", false, 300, 64, "BILS"),
                         B(214, "P", "III. Wynik budżetu (+,-)", false, 400, 64, "BILS"),
                         B(216, "P", "VI. Kapitały mniejszości", false, 1100, 64, "BILS", QDate(2010, 8, 1))},
                        kOd, kOtwarteDo);

    // 198 is the lowest position number added above. The trees can be completed only after all
    // three lists are in the dictionary, and their validity is worked out after that, in a second
    // loop.
    for (const QString& tabela : {QStringLiteral("QVBILPOZ"), QStringLiteral("BILPOZ")})
        UzupelnijDrzewaPozycji(baza, tabela, kRokPo, 198);
    for (const QString& tabela : {QStringLiteral("BILPOZ"), QStringLiteral("QVBILPOZ")})
        PrzeliczWaznoscDrzew(baza, tabela, kRokPo);
    // Unlike the yearly positions, which are only marked, the BILMAP rows after 2010 are removed
    // outright.
    WykonajPomijajacBlad(baza, QStringLiteral("DELETE FROM BILMAP WHERE ROK > ?"), {kRokPo});
    if (!p.nowaBaza)
        PokazKomunikat(QStringLiteral("Uaktualniono pozycje bilansu dla roku 2011. Jeżeli masz już sprawozdania bilansowe za "
                                      "ten okres popraw je."));

    // Each group of closings precedes the rows that replace it.
    ZamknijPozycjeSprawozdania(baza, {337, 341, 342}, kKoniec2010);
    // The multipliers follow the formula in the name of 381, II +,- III - IV: 379 and 378 count
    // with 1, 380 with -1. The rows 378 to 380 name 381 as parent before it appears in the list,
    // and the sort keys, not the numbers, put 379 ahead of 378.
    DodajPozycjeSprawozdania(
        baza,
        {S(378, "FJW", "III. Wynik finansowy netto za rok bieżący (+,-)", 381, 0, 300000, true, 1),
         S(379, "FJ", "II. Fundusz jednostki na koniec okresu (BZ)", 381, 0, 200000, true, 1),
         S(380, "FJ",
           "IV. Nadwyżka dochodów samorządowych jednostek budżetowych, nadwyżka środków obrotowych samorządowych zakładów "
           "budżetowych",
           381, 341, 500000, true, -1),
         S(381, "FJ", "V. Fundusz ( II+,-III-IV)", 0, 342, 600000, true, 1)},
        kOd, kOtwarteDo);
    ZamknijPozycjeSprawozdania(baza, {316, 317, 318, 319, 320, 321, 322, 323, 324, 325}, kKoniec2010);
    // 385 is new and has no predecessor, so the pairing shifts by one after it: 384 replaces 318
    // and 386 replaces 319.
    DodajPozycjeSprawozdania(
        baza,
        {S(382, "FJZ", "1. Zwiększenia funduszu (z tytułu)", 379, 316, 110000, false, 1),
         S(383, "FJZ", "1.1. Zysk bilansowy za rok ubiegły", 382, 317, 111000, false, 1),
         S(384, "FJZ", "1.2. Zrealizowane wydatki budżetowe", 382, 318, 112000, false, 1),
         S(385, "FJZ", "1.3. Zrealizowane płatności ze środków europejskich na rzecz jednostki budżetowej", 382, 0, 113000, false, 1),
         S(386, "FJZ", "1.4. Środki na inwestycje", 382, 319, 114000, false, 1),
         S(387, "FJZ", "1.5. Aktualizacja środków trwałych", 382, 320, 115000, false, 1),
         S(388, "FJZ", "1.6. Nieodpłatnie otrzymane środki trwałe i inwestycje", 382, 321, 116000, false, 1),
         S(389, "FJZ", "1.7. Aktywa przejęte od zlikwidowanych (połączonych) jednostek", 382, 322, 117000, false, 1),
         S(390, "FJZ", "1.8. Aktywa otrzymane w ramach centralnego zaopatrzenia", 382, 323, 118000, false, 1),
         S(391, "FJZ", "1.9. Pozostałe odpisy z wyniku finansowego za rok bieżący", 382, 324, 119000, false, 1),
         S(392, "FJZ", "1.10. Inne zwiększenia", 382, 325, 120000, false, 1)},
        kOd, kOtwarteDo);
    ZamknijPozycjeSprawozdania(baza, {326, 327, 328, 329, 330, 331, 332, 333, 334, 335, 336}, kKoniec2010);
    // The heading 393 carries -1 and its children 1, so decreases are entered as positive amounts
    // and the sign is applied once, at the heading. 331 is closed without a successor, so 397
    // replaces 330 and 398 replaces 332.
    DodajPozycjeSprawozdania(
        baza,
        {S(393, "FJS", "2. Zmniejszenia funduszu jednostki", 379, 326, 130000, false, -1),
         S(394, "FJS", "2.1. Strata za rok ubiegły", 393, 327, 131000, false, 1),
         S(395, "FJS", "2.2. Zrealizowane dochody budżetowe", 393, 328, 132000, false, 1),
         S(396, "FJS", "2.3. Rozliczenie wyniku finansowego i środków obrotowych za rok ubiegły", 393, 329, 133000, false, 1),
         S(397, "FJS", "2.4. Dotacje i środki na inwestycje", 393, 330, 134000, false, 1),
         S(398, "FJS", "2.5. Aktualizacja środków trwałych", 393, 332, 135000, false, 1),
         S(399, "FJS", "2.6. Wartość sprzedanych i nieodpłatnie przekazanych środków trwałych i inwestycji", 393, 333, 136000,
           false, 1),
         S(400, "FJS", "2.7. Pasywa przejęte od zlikwidowanych (połączonych) jednostek", 393, 334, 137000, false, 1),
         S(401, "FJS", "2.8. Aktywa przekazane w ramach centralnego zaopatrzenia", 393, 335, 138000, false, 1),
         S(402, "FJS", "2.9. Inne zmniejszenia", 393, 336, 139000, false, 1)},
        kOd, kOtwarteDo);
    ZamknijPozycjeSprawozdania(baza, {338, 339, 340}, kKoniec2010);
    DodajPozycjeSprawozdania(baza,
                             {S(403, "FJW", "1. zysk netto (+)", 378, 339, 310000, false, 1),
                              S(404, "FJW", "2. strata netto (-)", 378, 340, 330000, false, -999)},
                             kOd, kOtwarteDo);
    ZamknijPozycjeSprawozdania(baza, {7, 17, 18, 19, 24, 25, 27, 28, 41, 43}, kKoniec2010);
    // Positions 17, 24 and 27 are closed with no successor here. The ones that follow them are
    // renumbered in their names, as with 406 and 407, which become IX and X.
    DodajPozycjeSprawozdania(
        baza,
        {S(405, "ZS", "V. Przychody z tytułu dochodów budżetowych", 1, 7, 105000, false, 1),
         S(406, "ZS", "IX. Inne świadczenia finansowane z budżetu", 8, 18, 210000, false, 1),
         S(407, "ZS", "X. Pozostałe obciążenia", 8, 19, 211000, false, 1),
         S(408, "ZS", "III. Inne przychody operacyjne", 21, 25, 403000, false, 1),
         S(409, "ZS", "I. Pozostałe koszty operacyjne", 26, 28, 502000, false, 1),
         S(410, "ZS", "K. Zysk (strata) (I±J)", 0, 41, 1100000, true, 1),
         S(411, "ZS",
           "M. Pozostałe obowiązkowe zmniejszenia zysku (zwiększenia straty) oraz nadwyżki środków obrotowych", 43, 0, 1300000,
           false, 1)},
        kOd, kOtwarteDo);

    if (p.serwer() && !p.nowaBaza)
        WykonajPomijajacBlad(baza, QStringLiteral("DROP TRIGGER S_BILBESTIA_IDD_TRIG"));
    ZamknijSymboleBestii(baza, {112, 118, 130, 131, 144}, kKoniec2010);
    // The symbols belong to the BILJ positions added earlier and match them by name: 159 to 198,
    // then 160 to 163 to positions 200 to 203.
    DodajSymboleBestii(baza,
                       {E(159, "A", "Należności z tytułu ubezpieczeń i innych świadczeń", "BILJ", "B.II.1.3"),
                        E(160, "P", "Zobowiązania z tytułu ubezpieczeń i innych świadczeń", "BILJ", "D.I.1.3"),
                        E(161, "P", "Państwowy fundusz celowy", "BILJ", "B"),
                        E(162, "A", "Środki pieniężne państwowego funduszu celowego", "BILJ", "B.III.1.3"),
                        E(163, "A", "Inne środki pieniężne", "BILJ", "B.III.1.4")},
                       kOd, kOtwarteDo);
    // This closes symbols by ID_S_BILPOZ and sets DKON on every row with that number, whatever
    // date it held. It runs before the next insert, so the new rows cannot be caught by it.
    for (int pozycja : {4, 5, 29, 20, 21, 22, 23, 24, 27, 28, 64})
        WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_BILBESTIA SET DKON = ? WHERE ID_S_BILPOZ = ?"), {kKoniec2010, pozycja});
    // Counterparts of the BILB positions 204 to 208, 211 and 212, in that order; a position added
    // there needs its symbol here.
    DodajSymboleBestii(baza,
                       {E(164, "A", "Pozostałe środki pieniężne", "BILB", "I.1.2"),
                        E(165, "P", "Wynik wykonania budżetu (+,-)", "BILB", "II.1"),
                        E(166, "P", "Nadwyżka budżetu (+)", "BILB", "II.1.1"),
                        E(167, "P", "Deficyt budżetu (-)", "BILB", "II.1.2"),
                        E(168, "P", "Niewykonane wydatki (-)", "BILB", "II.1.3"),
                        E(169, "P", "Środki z prywatyzacji", "BILB", "II.4"),
                        E(170, "P", "Skumulowany wynik budżetu (+, -)", "BILB", "II.5")},
                       kOd, kOtwarteDo);
    for (int pozycja : {56, 57})
        WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_BILBESTIA SET DKON = ? WHERE ID_S_BILPOZ = ?"), {kKoniec2010, pozycja});
    DodajSymboleBestii(baza,
                       {E(171, "P", "Skumulowany wynik budżetu(+,-)", "BILS", "A.II"),
                        E(172, "P", "Wynik budżetu (+,-)", "BILS", "A.III"),
                        E(173, "P", "Kapitały mniejszości", "BILS", "A.VI")},
                       kOd, kOtwarteDo);
    // Reached whatever the single statements did, since their results are not examined; only an
    // exception would end the step differently.
    return true;
}
