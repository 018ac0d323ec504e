// The unit balance sheet, profit and loss and fund-change forms in force from 2012-10-01.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"

#include "core/ui/PokazKomunikat.h"

using namespace slowniki;

namespace {

// The day after kKoniec. Taken as inclusive ends, the two leave no day with both sets of rows and
// none without either, so change them together.
const QDate kOd(2012, 10, 1);
const QDate kKoniec(2012, 9, 30);


// Builds one balance position. Here kolej comes before parent, while S takes parent, zastap and
// then kolej, and a swap still compiles. B(217, ..., 1000, 3) has sort value 1000 and lies below
// position 3. Of the rows built here, only 242 sets moznaDodac.
PozycjaBilansu B(int id, const char* typ, const char* nazwa, int kolej, int parent, bool moznaDodac = false)
{
    // Filled by position, so the list must follow the member order of PozycjaBilansu; moznaDodac,
    // the last parameter, goes fourth. The final date stays null, as the validity dates go to
    // DodajPozycjeBilansu with the whole list.
    return {id, Tekst(typ), Tekst(nazwa), moznaDodac, true, kolej, parent, QStringLiteral("BILJ"), QDate()};
}

// Builds one report position. S(414, ..., 413, 2, 101000) lies below 413, replaces the closed row
// 2 and sorts at 101000; 0 means no parent or no row replaced. A row that needs another mnoznik
// must also spell out pogrub, as 427 does with false.
PozycjaSprawozdania S(int id, const char* typ, const char* nazwa, int parent, int zastap, int kolej, bool pogrub = false,
                      double mnoznik = 1)
{
    return {id, Tekst(typ), Tekst(nazwa), parent, zastap, kolej, pogrub, mnoznik};
}

// Builds one symbol row. The arguments after the id are all plain text, so a mistaken order
// compiles.
SymbolBestii E(int id, const char* rodzaj, const char* nazwa, const char* symbol)
{
    return {id, Tekst(rodzaj), Tekst(nazwa), QStringLiteral("BILJ"), Tekst(symbol)};
}

} // namespace

// Old dictionary rows are not deleted but given an end date, then the new rows are added and the
// unit rows follow. The recalculation of the unit rows has to come after the dictionary changes,
// since it takes the validity they set. No id closed here is also added to the same dictionary, so
// the step cannot close its own new rows.
bool AktualizujPozycjeBilansu2012(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // Profit and loss rows. Apart from 3, each id here returns as the zastap of a new row below: 1
    // passes to 413, 20 to 420, 405 to 419 and 410 to 438.
    ZamknijPozycjeSprawozdania(baza, {1, 2, 3, 4, 5, 6, 20, 410, 405}, kKoniec);
    ZamknijPozycjeSprawozdania(baza, {409}, kKoniec);
    // Fund-change rows, each with a successor among 423 to 437, such as 423 for 385 and 437 for
    // 380. Their parents 379, 381 and 382 must stay out of the list, because the new rows use
    // them.
    ZamknijPozycjeSprawozdania(baza, {385, 387, 380, 388, 389, 393, 394, 395, 400, 401, 402, 396, 397, 398, 399}, kKoniec);
    // Symbol ids are a series of their own and must not be mixed with position ids: 217 is fixed
    // assets under construction among the positions, but a liability among the symbols.
    ZamknijSymboleBestii(baza, {95,  96,  99,  100, 101, 105, 106, 107, 108, 110, 111, 113, 114, 159, 115,
                                116, 117, 119, 120, 121, 150, 151, 162, 126, 125, 163, 160, 146, 147, 148,
                                149, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 142, 143, 145},
                         kKoniec);
    // The ids 3, 13, 19, 72, 73 and 78 must stay out of this list, as new positions below hang
    // under them.
    ZamknijPozycjeBilansu(baza, {10,  11,  14,  15, 16, 74,  75,  76,  77,  79,  80,  90,  82,  83,
                                 84,  85,  86,  92, 88, 89,  93,  201, 99,  100, 101, 102, 103, 200,
                                 191, 105, 106, 116, 202, 203, 107, 108, 109, 110, 111, 112, 198},
                          kKoniec);

    // A parent is either a row of this list or an older one: 414 to 419 belong to 413, while 423
    // to 426 go below 382. Sort values place children after their parent and before the next
    // group, here 101000 to 106000 between 413 at 100000 and 420 at 300000. Only 427 and 437 carry
    // the multiplier -1. 418 and 421 replace nothing, hence their zastap of 0.
    DodajPozycjeSprawozdania(
        baza,
        {S(413, "ZS", "A. Przychody netto z podstawowej działalności operacyjnej", 0, 1, 100000),
         S(414, "ZS", "I. Przychody netto ze sprzedaży produktów", 413, 2, 101000),
         S(415, "ZS", "II. Zmiana stanu produktów (zwiększenie – wartość dodatnia, zmniejszenie – wartość ujemna)", 413, 4, 102000),
         S(416, "ZS", "III. Koszt wytworzenia produktów na własne potrzeby jednostki", 413, 5, 103000),
         S(417, "ZS", "IV. Przychody netto ze sprzedaży towarów i materiałów", 413, 6, 104000),
         S(418, "ZS", "V. Dotacje na finansowanie działalności podstawowej", 413, 0, 105000),
         S(419, "ZS", "VI. Przychody z tytułu dochodów budżetowych", 413, 405, 106000),
         S(420, "ZS", "C. Zysk (strata) z działalności podstawowej (A-B)", 0, 20, 300000),
         S(421, "ZS",
           "I. Koszty inwestycji finansowanych ze środków własnych samorządowych zakładów budżetowych i dochodów jednostek "
           "budżetowych gromadzonych na wydzielonym rachunku",
           26, 0, 502000),
         S(422, "ZS", "II. Pozostałe koszty operacyjne", 26, 409, 503000),
         S(423, "FJZ", "1.3. Zrealizowane płatności ze środków europejskich", 382, 385, 113000),
         S(424, "FJZ", "1.5. Aktualizacja wyceny środków trwałych", 382, 387, 115000),
         S(425, "FJZ", "1.6. Nieodpłatnie otrzymane środki trwałe i środki trwałe w budowie oraz wartości niematerialne i prawne",
           382, 388, 116000),
         S(426, "FJZ", "1.7. Aktywa przejęte od zlikwidowanych lub połączonych jednostek", 382, 389, 117000),
         S(427, "FJS", "2. Zmniejszenia funduszu jednostki (z tytułu)", 379, 393, 130000, false, -1),
         S(428, "FJS", "2.1. Strata za rok ubiegły", 427, 394, 131000),
         S(429, "FJS", "2.2. Zrealizowane dochody budżetowe", 427, 395, 132000),
         S(430, "FJS", "2.3. Rozliczenie wyniku finansowego i środków obrotowych za rok ubiegły", 427, 396, 133000),
         S(431, "FJS", "2.4. Dotacje i środki na inwestycje", 427, 397, 134000),
         S(432, "FJS", "2.5. Aktualizacja wyceny środków trwałych", 427, 398, 135000),
         S(433, "FJS",
           "2.6. Wartość sprzedanych i nieodpłatnie przekazanych środków trwałych i środków trwałych w budowie oraz wartości "
           "niematerialnych i prawnych",
           427, 399, 136000),
         S(434, "FJS", "2.7. Pasywa przejęte od zlikwidowanych lub połączonych jednostek", 427, 400, 137000),
         S(435, "FJS", "2.8. Aktywa przekazane w ramach centralnego zaopatrzenia", 427, 401, 138000),
         S(436, "FJS", "2.9. Inne zmniejszenia", 427, 402, 139000),
         S(437, "FJ", "IV. Nadwyżka dochodów jednostek budżetowych, nadwyżka środków obrotowych samorządowych zakładów budżetowych",
           381, 380, 500000, true, -1),
         S(438, "ZS", "K. Zysk (strata) brutto (I±J)", 0, 410, 1100000)},
        kOd, kOtwarteDo);

    // Sort values repeat between the two sides: 1000 is both 217 on side A and 242 on side P, so
    // they give an order only together with typ. Unlike report positions, these rows have no
    // zastap, so nothing in them points back to the closed position.
    DodajPozycjeBilansu(baza,
                        {B(217, "A", "2. Środki trwałe w budowie (inwestycje)", 1000, 3),
                         B(218, "A", "3. Zaliczki na środki trwałe w budowie (inwestycje)", 1100, 3),
                         B(219, "A", "1. Akcje i udziały", 1400, 13),
                         B(220, "A", "2. Inne papiery wartościowe", 1500, 13),
                         B(221, "A", "3. Inne długoterminowe aktywa finansowe", 1600, 13),
                         B(222, "A", "1. Materiały", 2000, 73),
                         B(223, "A", "2. Półprodukty i produkty w toku", 2100, 73),
                         B(224, "A", "3. Produkty gotowe", 2200, 73),
                         B(225, "A", "4. Towary", 2300, 73),
                         B(226, "A", "1. Należności z tytułu dostaw i usług", 2500, 78),
                         B(227, "A", "2. Należności od budżetów", 2600, 78),
                         B(228, "A", "3. Należności z tytułu ubezpieczeń i innych świadczeń", 2700, 78),
                         B(229, "A", "4. Pozostałe należności", 2800, 78),
                         B(230, "A", "5. Rozliczenia z tytułu środków na wydatki budżetowe i z tytułu dochodów budżetowych", 2900, 78),
                         B(231, "A", "III. Krótkoterminowe aktywa finansowe", 3000, 72),
                         B(232, "A", "1. Środki pieniężne w kasie", 3100, 231),
                         B(233, "A", "2. Środki pieniężne na rachunkach bankowych", 3200, 231),
                         B(234, "A", "3. Środki pieniężne państwowego funduszu celowego", 3300, 231),
                         B(235, "A", "4. Inne środki pieniężne", 3400, 231),
                         B(236, "A", "5. Akcje lub udziały", 3500, 231),
                         B(237, "A", "6. Inne papiery wartościowe", 3600, 231),
                         B(238, "A", "7. Inne krótkoterminowe aktywa finansowe", 3700, 231),
                         B(239, "A", "IV. Rozliczenia międzyokresowe", 3800, 72),
                         B(240, "P", "1. Zysk netto (+)", 400, 19),
                         B(241, "P", "2. Strata netto (-)", 500, 19),
                         B(242, "P", "B. Państwowe fundusze celowe", 1000, 0, true),
                         B(243, "P", "C. Zobowiązania i rezerwy na zobowiązania", 2000, 0),
                         B(244, "P", "I. Zobowiązania długoterminowe", 2100, 243),
                         B(245, "P", "II. Zobowiązania krótkoterminowe", 2200, 243),
                         B(246, "P", "1. Zobowiązania z tytułu dostaw i usług", 2300, 245),
                         B(247, "P", "2. Zobowiązania wobec budżetów", 2400, 245),
                         B(248, "P", "3. Zobowiązania z tytułu ubezpieczeń i innych świadczeń", 2500, 245),
                         B(249, "P", "4. Zobowiązania z tytułu wynagrodzeń", 2600, 245),
                         B(250, "P", "5. Pozostałe zobowiązania", 2700, 245),
                         B(251, "P", "6. Sumy obce (depozytowe, zabezpieczenie wykonania umów)", 2800, 245),
                         B(252, "P", "7. Rozliczenia z tytułu środków na wydatki budżetowe i z tytułu dochodów budżetowych", 2900, 245),
                         B(253, "P", "III. Rezerwy na zobowiązania", 3000, 243),
                         B(254, "P", "D. Fundusze specjalne", 3100, 0),
                         B(255, "P", "1. Zakładowy Fundusz Świadczeń Socjalnych", 3200, 254),
                         B(256, "P", "2. Inne fundusze", 3300, 254)},
                        kOd, kOtwarteDo);

    // The rows run parallel to the new positions, in the same order and with the same names, 186
    // with 217 and 225 with 256, so a change of name belongs in both lists. The symbol spells the
    // path in the form, and its first letter is the section, not the side. It is unique only
    // together with the side: A.II.2 is 186 on side A and 210 on side P.
    DodajSymboleBestii(baza,
                       {E(186, "A", "2. Środki trwałe w budowie (inwestycje)", "A.II.2"),
                        E(187, "A", "3. Zaliczki na środki trwałe w budowie (inwestycje)", "A.II.3"),
                        E(188, "A", "1. Akcje i udziały", "A.IV.1"),
                        E(189, "A", "2. Inne papiery wartościowe", "A.IV.2"),
                        E(190, "A", "3. Inne długoterminowe aktywa finansowe", "A.IV.3"),
                        E(191, "A", "1. Materiały", "B.I.1"),
                        E(192, "A", "2. Półprodukty i produkty w toku", "B.I.2"),
                        E(193, "A", "3. Produkty gotowe", "B.I.3"),
                        E(194, "A", "4. Towary", "B.I.4"),
                        E(195, "A", "1. Należności z tytułu dostaw i usług", "B.II.1"),
                        E(196, "A", "2. Należności od budżetów", "B.II.2"),
                        E(197, "A", "3. Należności z tytułu ubezpieczeń i innych świadczeń", "B.II.3"),
                        E(198, "A", "4. Pozostałe należności", "B.II.4"),
                        E(199, "A", "5. Rozliczenia z tytułu środków na wydatki budżetowe i z tytułu dochodów budżetowych", "B.II.5"),
                        E(200, "A", "III. Krótkoterminowe aktywa finansowe", "B.III"),
                        E(201, "A", "1. Środki pieniężne w kasie", "B.III.1"),
                        E(202, "A", "2. Środki pieniężne na rachunkach bankowych", "B.III.2"),
                        E(203, "A", "3. Środki pieniężne państwowego funduszu celowego", "B.III.3"),
                        E(204, "A", "4. Inne środki pieniężne", "B.III.4"),
                        E(305, "A", "5. Akcje lub udziały", "B.III.5"),
                        E(206, "A", "6. Inne papiery wartościowe", "B.III.6"),
                        E(207, "A", "7. Inne krótkoterminowe aktywa finansowe", "B.III.7"),
                        E(208, "A", "IV. Rozliczenia międzyokresowe", "B.IV"),
                        E(209, "P", "1. Zysk netto (+)", "A.II.1"),
                        E(210, "P", "2. Strata netto (-)", "A.II.2"),
                        E(211, "P", "B. Państwowe fundusze celowe", "B"),
                        E(212, "P", "C. Zobowiązania i rezerwy na zobowiązania", "C"),
                        E(213, "P", "I. Zobowiązania długoterminowe", "C.I"),
                        E(214, "P", "II. Zobowiązania krótkoterminowe", "C.II"),
                        E(215, "P", "1. Zobowiązania z tytułu dostaw i usług", "C.II.1"),
                        E(216, "P", "2. Zobowiązania wobec budżetów", "C.II.2"),
                        E(217, "P", "3. Zobowiązania z tytułu ubezpieczeń i innych świadczeń", "C.II.3"),
                        E(218, "P", "4. Zobowiązania z tytułu wynagrodzeń", "C.II.4"),
                        E(219, "P", "5. Pozostałe zobowiązania", "C.II.5"),
                        E(220, "P", "6. Sumy obce (depozytowe, zabezpieczenie wykonania umów)", "C.II.6"),
                        E(221, "P", "7. Rozliczenia z tytułu środków na wydatki budżetowe i z tytułu dochodów budżetowych", "C.II.7"),
                        E(222, "P", "III. Rezerwy na zobowiązania", "C.III"),
                        E(223, "P", "D. Fundusze specjalne", "D"),
                        E(224, "P", "1. Zakładowy Fundusz Świadczeń Socjalnych", "D.1"),
                        E(225, "P", "2. Inne fundusze", "D.2")},
                       kOd, kOtwarteDo);

    // Unit rows of 2012 on: validity from the dictionary, closed ones deleted, their mapping cleared.
    PrzeliczWaznoscDrzew(baza, QStringLiteral("QVBILPOZ"), QStringLiteral("11"));
    // ROK is two digits of text and is compared as a string: '12' and '18' match, '11' does not.
    // An error in this statement is passed over and does not end the step.
    WykonajPomijajacBlad(baza, QStringLiteral("DELETE FROM BILMAP WHERE ROK >= '12'"));
    // A new database has no earlier reports to correct, so the request is shown only for an
    // existing one.
    if (!p.nowaBaza)
        PokazKomunikat(QStringLiteral("Uaktualniono pozycje bilansu dla roku 2012. Jeżeli masz już sprawozdania bilansowe za "
                                      "ten okres popraw je."));
    return true;
}
