/*
 * Looks up the wording of a fixed report row in constant tables keyed by section code and row
 * code. The public functions pick their report's tables, by period where the wording differs, and
 * the first matching row wins. The result is written only on a hit, so a text the caller put there
 * beforehand survives a miss. Nothing is cached: the period checks are asked again on every call
 * that depends on them.
 */
#include "WyszczegolnienieRb3x.h"

#include "core/services/BramkiOkresow.h"

namespace WyszczegolnienieRb3xPomocnicze {

// The pointers refer to string literals, so the tables own nothing. The codes are read as Latin-1
// and must stay plain ASCII; the text is UTF-8. Leading spaces and dashes in a text are its
// indentation on the form and are returned as they stand.
struct Wiersz {
    const char* kod;
    const char* par;
    const char* tekst;
};

// Scans from the top, so of two rows with the same pair the later one would never be seen. The
// section code must match exactly, while the row code is trimmed first: "W" with "010 " finds row
// 010, but "W " finds nothing.
bool Szukaj(const Wiersz* wiersze, int ile, const QString& kod, const QString& par, QString& wynik)
{
    for (int i = 0; i < ile; ++i)
        if (kod == QLatin1String(wiersze[i].kod) && par.trimmed() == QLatin1String(wiersze[i].par)) {
            // The Polish letters need the UTF-8 conversion; Latin-1, enough for the codes, would
            // garble them.
            wynik = QString::fromUtf8(wiersze[i].tekst);
            return true;
        }
    return false;
}

// Takes the row count from the array type, so a row can be added to a table without changing a
// number elsewhere. It works only on the arrays themselves, not on a pointer to one.
template <int N>
bool Szukaj(const Wiersz (&wiersze)[N], const QString& kod, const QString& par, QString& wynik)
{
    return Szukaj(wiersze, N, kod, par, wynik);
}

// Rb-30 section C, the 2005 layout, rows that do not depend on 2014.
const Wiersz kRb30C2005[] = {
    {"W", "010", "Środki pieniężne (w tym środki w kasie)"},
    {"W", "020", "Należności netto"},
    {"W", "021", "Kwota odpisu aktualizującego należności"},
    {"W", "030", "Pozostałe środki obrotowe"},
    {"W", "040", "Zobowiązania i inne rozliczenia"},
    {"W", "041", "w tym: wobec inwest. finans. z środków własnych"},
    {"W", "042", "    wobec inwestycji finansowanych z dotacji"},
    {"W", "043", "    wobec inwestycji finans. z środków z innych źródeł"},
    {"W", "070", "Stan środków obrotowych netto(W010+W020+W030-W040)"},
    {"W", "080", "Należności od pracowników"},
    {"W", "081", "Należności z tytułu sprzedaży dóbr i usług"},
    {"W", "090", "Zobowiązania z tytułu wynagrodzeń"},
    {"W", "091", "Zobowiązania z tytułu składek na ubezpieczenia społeczne"},
    {"W", "092", "w tym z tytułu: składek na FUS"},
    {"W", "093", "    składek na Fundusz Pracy"},
    {"W", "094", "Zobowiązania z tytułu zakupu dóbr i usług"},
};
// Row 022 has another wording before 2014, and 023 and 044 have none then. They must stay out of
// kRb30C2005, which is searched first and would give them in every year of that layout.
const Wiersz kRb30C2014[] = {
    {"W", "022", "Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)"},
    {"W", "023", "Należności netto wymagalne"},
    {"W", "044", "Zobowiązania wymagalne"},
};
// Only 022 is known here, so before 2014 a request for W 023 or W 044 leaves the result untouched.
const Wiersz kRb30CPrzed2014[] = {
    {"W", "022", "Kwota odsetek od należności niezapłaconych w terminie"},
};
// A complete section C of its own, not an addition to the 2005 one: liabilities stand in 050 to
// 053 instead of 040 to 043, and the formula in 070 subtracts W050 accordingly.
const Wiersz kRb30CDawny[] = {
    {"W", "010", "Środki pieniężne (w tym środki w kasie)"},
    {"W", "020", "Należności"},
    {"W", "030", "Pozostałe środki obrotowe"},
    {"W", "050", "Zobowiązania i inne rozliczenia"},
    {"W", "051", "w tym: wobec inwest. finans. ze środków własnych"},
    {"W", "052", "    wobec inwestycji finansowanych z dotacji"},
    {"W", "053", "    wobec inwestycji finans. ze środków z innych źródeł"},
    {"W", "070", "Stan środków obrotowych netto(W010+W020+W030-W050)"},
};
// Sections U and Z, the same in every period. No pair here occurs in the section C tables, so
// searching this table first hides nothing.
const Wiersz kRb30D[] = {
    {"U", "100", "Wydatki inwestycyjne"},
    {"U", "200", "Źródła sfinansowania wydatków inwestycyjnych:"},
    {"U", "201", " - środki z lat ubiegłych"},
    {"U", "202", " - dotacje celowe"},
    {"U", "203", " - środki własne"},
    {"U", "204", " - inne środki"},
    {"U", "300", "Zobowiązania dotyczące inwestycji:"},
    {"U", "301", " - na początek okresu sprawozdawczego"},
    {"U", "302", " - na koniec okresu sprawozdawczego"},
    {"U", "303", "Zobowiązania wobec budżetu z tytułu zwrotu dotacji na inwestycje"},
    {"Z", "100", "Podatek dochodowy od osób prawnych"},
    {"Z", "101", "Wpłata nadwyżki środków obrotowych"},
    {"Z", "102", "Podatek VAT od otrzymanych dotacji przedmiotowych"},
};

// Rb-31: sections C to F; the 2005 layout adds rows and changes two texts.
const Wiersz kRb31[] = {
    {"S", "100", "Wynik finansowy brutto  (H - N)"},
    {"Q", "110", "Podatek dochodowy od osób prawnych (ustalony)"},
    {"Q", "111", "  kwota zwolnienia od podatku dochodowego"},
    {"Q", "120", "Inne obciążenia wyniku finansowego"},
    {"R", "200", "Zysk do podziału  (S100-Q110-Q120)"},
    {"R", "210", "  wpłata  do budżetu"},
    {"R", "100", "zysk pozostający w gospodarstwie pomocniczym"},
    {"R", "110", "Strata  -  ze znakiem minus"},
    {"T", "100", " - zysk"},
    {"T", "200", " - strata"},
    {"T", "120", "Zwiększenie środków obrotowych"},
    {"T", "130", "Dofinansowanie inwestycji"},
    {"T", "140", "Inne cele"},
    {"T", "210", "Zmniejszenie środków obrotowych na pokrycie ujemnego wyniku finansowego"},
    {"W", "010", "Środki pieniężne (w tym środki w kasie)"},
    {"W", "030", "Pozostałe środki obrotowe"},
    {"W", "040", "Zobowiązania"},
    {"Z", "100", "Podatek dochodowy od osób prawnych"},
    {"Z", "101", "Wpłata z zysku do budżetu"},
};
// Holds only what kRb31 lacks. W 010, 030 and 040 come from that shared table, which is searched
// first, so repeating them here would have no effect.
const Wiersz kRb31Postac2005[] = {
    {"W", "020", "Należności netto"},
    {"W", "021", "Kwota odpisu aktualizującego należności"},
    {"W", "022", "Kwota odsetek od należności niezapłaconych w terminie"},
    {"W", "070", "Stan środków obrotowych netto (W010+W020+W030-W040)"},
    {"W", "080", "Należności od pracowników"},
    {"W", "081", "Należności z tytułu sprzedaży dóbr i usług"},
    {"W", "090", "Zobowiązania z tytułu wynagrodzeń"},
    {"W", "091", "Zobowiązania z tytułu składek na ubezpieczenia społeczne"},
    {"W", "092", "w tym z tytułu: składek na FUS"},
    {"W", "093", "    składek na Fundusz Pracy"},
    {"W", "094", "Zobowiązania z tytułu zakupu dóbr i usług"},
    {"Z", "102", "Podatek VAT od otrzymanych dotacji przedmiotowych"},
};
// The same two pairs have other texts in kRb31Postac2005, which is why neither may move to the
// shared table.
const Wiersz kRb31Dawny[] = {
    {"W", "020", "Należności"},
    {"W", "070", "Stan środków obrotowych netto"},
};

// Rb-32 section C: the same in every period.
const Wiersz kRb32C[] = {
    {"W", "020", "Należności"},
    {"W", "040", "Zobowiązania"},
};

// Rows 010 to 022 only; 030, 040 and 070 are in kRb33CWspolne for both layouts.
const Wiersz kRb33C2005[] = {
    {"W", "010", "Środki pieniężne (w tym środki w kasie)"},
    {"W", "020", "Należności netto"},
    {"W", "021", "Kwota odpisu aktualizującego należności"},
    {"W", "022", "Kwota odsetek od należności niezapłaconych w terminie"},
};
const Wiersz kRb33CDawny[] = {
    {"W", "010", "Środki pieniężne (w tym środki w kasie)"},
    {"W", "020", "Należności"},
};
const Wiersz kRb33CWspolne[] = {
    {"W", "030", "Pozostałe środki obrotowe"},
    {"W", "040", "Zobowiązania"},
    {"W", "070", "Stan środków obrotowych netto (W010+W020+W030-W040)"},
};

// Rb-34 section C by the end of the period: from 2014, from 2006-06-01, before.
const Wiersz kRb34C2014[] = {
    {"W", "020", "Należności netto"},
    {"W", "021", "Kwota odpisu aktualizującego należności"},
    {"W", "022", "Odsetki od należności niezapłaconych w terminie (nieobjęte odpisem aktualizującym)"},
    {"W", "040", "Zobowiązania"},
};
// Differs from the 2014 table in the texts of 020 and 022, not in its set of rows.
const Wiersz kRb34C2006[] = {
    {"W", "020", "Należności"},
    {"W", "021", "Kwota odpisu aktualizującego należności"},
    {"W", "022", "Kwota odsetek od należności niezapłaconych w terminie"},
    {"W", "040", "Zobowiązania"},
};
const Wiersz kRb34CDawny[] = {
    {"W", "020", "Należności"},
    {"W", "040", "Zobowiązania"},
};

} // namespace WyszczegolnienieRb3xPomocnicze

// For W 044 in a period from 2014 in the 2005 layout, kRb30D and kRb30C2005 miss and kRb30C2014
// gives the text; in an earlier period of that layout all three searches miss and the result stays
// as it was.
void PodajWyszczegolnienieRB30(const QString& kod, const QString& par, QString& wynik)
{
    using namespace WyszczegolnienieRb3xPomocnicze;
    if (Szukaj(kRb30D, kod, par, wynik))
        return;
    if (!CzyPostac2005(QString())) {
        // The search must end here even on a miss: going on to the 2005 tables would give W 040 a
        // text that this layout does not have.
        Szukaj(kRb30CDawny, kod, par, wynik);
        return;
    }
    if (Szukaj(kRb30C2005, kod, par, wynik))
        return;
    if (CzyOkresOd20140101())
        Szukaj(kRb30C2014, kod, par, wynik);
    else
        Szukaj(kRb30CPrzed2014, kod, par, wynik);
}

// Shared rows first, then the one table of the layout in force. W 020 misses in kRb31 and becomes
// "Należności netto" in the 2005 layout, "Należności" in the older one.
void PodajWyszczegolnienieRB31(const QString& kod, const QString& par, QString& wynik)
{
    using namespace WyszczegolnienieRb3xPomocnicze;
    if (Szukaj(kRb31, kod, par, wynik))
        return;
    if (CzyPostac2005(QString()))
        Szukaj(kRb31Postac2005, kod, par, wynik);
    else
        Szukaj(kRb31Dawny, kod, par, wynik);
}

void PodajWyszczegolnienieRB32(const QString& kod, const QString& par, QString& wynik)
{
    using namespace WyszczegolnienieRb3xPomocnicze;
    Szukaj(kRb32C, kod, par, wynik);
}

// The shared and the period tables have no pair in common, so their order does not change the
// answer; a pair added to both would take the shared text.
void PodajWyszczegolnienieRB33(const QString& kod, const QString& par, QString& wynik)
{
    using namespace WyszczegolnienieRb3xPomocnicze;
    if (Szukaj(kRb33CWspolne, kod, par, wynik))
        return;
    if (CzyPostac2005(QString()))
        Szukaj(kRb33C2005, kod, par, wynik);
    else
        Szukaj(kRb33CDawny, kod, par, wynik);
}

// Chosen by date alone, without the layout check the other reports use. The newest date is asked
// first, since a period from 2014 also lies after June 2006 and would otherwise get the 2006
// wording. Exactly one table is searched, so each has to be complete.
void PodajWyszczegolnienieRB34(const QString& kod, const QString& par, QString& wynik)
{
    using namespace WyszczegolnienieRb3xPomocnicze;
    if (CzyOkresOd20140101())
        Szukaj(kRb34C2014, kod, par, wynik);
    else if (CzyOkresOd20060601())
        Szukaj(kRb34C2006, kod, par, wynik);
    else
        Szukaj(kRb34CDawny, kod, par, wynik);
}
