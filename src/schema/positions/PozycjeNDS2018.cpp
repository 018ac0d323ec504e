// The Rb-NDS positions of 2018 with their final names, and the Rb-30, Rb-33 and Rb-50 templates
// dated by the changes of 2017 and 2018.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"

using namespace slowniki;

namespace {

// Shared by the 2018 positions and templates. WersjeWydrukuRB30_2018 ends the 2017 templates on
// the day before, written out there as a literal date, so a change here has to be repeated there.
const QDate kOdNDS2018(2018, 1, 1);
// A date earlier than the other validity dates used here. Setting it as the end of a version takes
// that version out of use without deleting its row.
const QDate kNieczynna(1999, 12, 31);



} // namespace

// Lays down the 2018 tree that the next two steps build on: DodajPozycjeNDS2018 hangs a row under
// 470, and PoprawNazwyPozycjiNDS2018 renames rows by the identifiers given here. Both therefore
// have to run after this one.
bool AktualizujPozycjeNDS2018(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // Pairs of object name and version name; the loop gives them the same open-ended range from 1
    // January 2018. The names are plain ASCII, so fromLatin1 is enough; Polish letters in a UTF-8
    // source would be garbled by it.
    static const QList<std::pair<const char*, const char*>> wersje = {
        {"frSprRB50.frf", "frSprRB50_6.frf"},       {"frSprRB50_zl.frf", "frSprRB50_6_zl.frf"},
        {"frSprRB33.frf", "frSprRB33_6.frf"},       {"qv_frSprRB50.frf", "qv_frSprRB50_6.frf"},
        {"qv_frSprRB50_zl.frf", "qv_frSprRB50_6_zl.frf"}, {"qv_frSprRB33.frf", "qv_frSprRB33_6.frf"},
        {"qv_frSprRB50_epodpis.frf", "qv_frSprRB50_6_epodpis.frf"}};
    for (const auto& [obiekt, wersja] : wersje)
        DodajWersjeObiektu(baza, QString::fromLatin1(obiekt), QString::fromLatin1(wersja), kOdNDS2018, kOtwarteDo);
    // Moves only the start of this version. UstawWersjeWydrukuRB30_2017 later sets its end to
    // 1999, which leaves a range whose end lies before its start and so contains no day.
    UstawPoczatekWersji(baza, QStringLiteral("qv_frSprRB30.frf"), QDate(2017, 10, 1));

    // The third argument is the parent's identifier, not its order, so 472 sits under 471, which
    // sits under 470. The order runs from 10 to 260 in tens with 160 left free between D14 and
    // D16; that slot is taken by D15 in DodajPozycjeNDS2018.
    DodajPozycjeSprawozdania(
        baza,
        {PozycjaNDS(461, "A.  DOCHODY OGÓŁEM  (A1+A2)", 0, 10),
         PozycjaNDS(462, "A1. Dochody bieżące", 461, 20),
         PozycjaNDS(463, "A2. Dochody majątkowe w tym:", 461, 30),
         PozycjaNDS(464, "A21. dochody ze sprzedaży majątku", 463, 40),
         PozycjaNDS(465, "B.  WYDATKI OGÓŁEM  (B1+B2)", 0, 50),
         PozycjaNDS(466, "B1. Wydatki bieżące", 465, 60),
         PozycjaNDS(467, "B2. Wydatki majątkowe", 465, 70),
         PozycjaNDS(468, "C.  WYNIK BUDŻETU (nadwyżka+ / deficyt-)  (A-B)", 0, 80),
         PozycjaNDS(469, "C1. Różnica między dochodami bieżącymi a wydatkami bieżącymi  (A1-B1)", 468, 90),
         PozycjaNDS(470, "D1.  PRZYCHODY OGÓŁEM", 0, 100),
         PozycjaNDS(471, "D11. kredyty, pożyczki, emisja papierów wartościowych", 470, 110),
         PozycjaNDS(472, "D111. ze sprzedaży papierów wartościowych", 471, 120),
         PozycjaNDS(473, "D12. spłata udzielonych pożyczek", 470, 130),
         PozycjaNDS(474, "D13. nadwyżka z lat ubiegłych", 470, 140),
         PozycjaNDS(475, "D14. prywatyzacja majątku VEK", 470, 150),
         PozycjaNDS(476, "D16. inne źródła ", 470, 170),
         PozycjaNDS(477, "D2.  ROZCHODY OGÓŁEM", 0, 180),
         PozycjaNDS(478, "D21. spłaty kredytów i pożyczek, wykup papierów ", 477, 190),
         PozycjaNDS(479, "D211. wykup papierów wartościowych", 478, 200),
         PozycjaNDS(480, "D22. udzielone pożyczki ", 477, 210),
         PozycjaNDS(481, "D23. inne cele ", 477, 220),
         PozycjaNDS(482,
           "G1. PRZYCHODY z tytułu kredytów, pożyczek, emisji papierów wartościowych na realizację programów i projektów "
           "realizowanych z udziałem środków, o których mowa w art. 5 ust.1 pkt 2 ustawy o finansach publicznych, w tym:",
           0, 230),
         PozycjaNDS(483, "G11. ze sprzedaży papierów wartościowych", 482, 240),
         PozycjaNDS(484,
           "G2. ROZCHODY z tytułu splaty kredytów, pożyczek, wykupu papierów wartościowych na realizację programów i projektów "
           "realizowanych z udziałem środków, o których mowa w art. 5 ust.1 pkt 2 ustawy o finansach publicznych, w tym:",
           0, 250),
         PozycjaNDS(485, "G21.  wykup papierów wartościowych", 484, 260)},
        kOdNDS2018, kOtwarteDo);
    return true;
}

// Completes the tree: 486 goes under 470 with order 160, between D14 at 150 and D16 at 170. Row
// 487 is a top-level row whose order 600 places it after F4 of 2014, which has 500.
bool DodajPozycjeNDS2018(const PrzebiegPozycji& p)
{
    DodajPozycjeSprawozdania(
        p.baza(),
        {PozycjaNDS(486, "D15. wolne środki, o których mowa w art. 217 ust.2 pkt 6", 470, 160),
         PozycjaNDS(487,
           "F5. Kwota wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego zakładu opieki "
           "zdrowotnej przekształconego na zasadach określonych w ustawie o działalności leczniczej",
           0, 600)},
        kOdNDS2018, kOtwarteDo);
    return true;
}

// Rewrites the names of positions that already exist, in the dictionary S_SPRPOZ and in
// F2UZUPELNIENIE. An UPDATE on an absent identifier changes nothing, so rows 486 and 487 must be
// inserted first. A rerun writes the same texts again and does no harm.
bool PoprawNazwyPozycjiNDS2018(const PrzebiegPozycji& p)
{
    struct Nazwa {
        // One or two identifiers that share a name, such as 439 and 454. The list must not be
        // empty, and a third identifier would be ignored by the loop below.
        QList<int> id;
        const char* slownik;
        const char* uzupelnienie;   // nullptr: the same
    };
    // The text for F2UZUPELNIENIE differs from this one by a single space, "ust.3" against "ust.
    // 3". Merging the two would change a stored name.
    static const char* kF3 = "F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ust. 3 ustawy o "
                             "finansach publicznych 8)";
    static const QList<Nazwa> nazwy = {
        {{470}, "D1.  PRZYCHODY OGÓŁEM z tego:", nullptr},
        {{471}, "D11. kredyty, pożyczki, emisja papierów wartościowych w tym:", nullptr},
        {{472}, "D111. ze sprzedaży papierów wartościowych 2)", nullptr},
        {{486}, "D15. wolne środki, o których mowa w art. 217 ust.2 pkt 6 ustawy o finansach publicznych", nullptr},
        {{477}, "D2.  ROZCHODY OGÓŁEM z tego:", "D2.  ROZCHODY OGÓŁEM z tego: "},
        {{478}, "D21. spłaty kredytów i pożyczek, wykup papierów wartościowych w tym:", nullptr},
        {{479}, "D211. wykup papierów wartościowych 2)", nullptr},
        {{439, 454}, "E. FINANSOWANIE DEFICYTU 5) (E1+E2+E3+E4+E5) z tego:", nullptr},
        {{440, 455}, "E1. sprzedaż papierów wartościowych wyemitowanych  przez jednostkę samorządu terytorialnego 6)", nullptr},
        {{448},
         "F13. wykup papierów wartościowych, spłata kredytów i pożyczek zaciągniętych na spłatę przejętych zobowiązań "
         "samodzielnego publicznego zakładu opieki zdrowotnej 7)",
         nullptr},
        {{451, 453}, kF3,
         "F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ust.3 ustawy o finansach publicznych 8)"},
        {{452},
         "F4. Kwota planowanych wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego ZOZ "
         "przekształconego na zasadach określonych w ustawie o działalności leczniczej 9)",
         nullptr},
        {{487},
         "F5. Kwota wykonanych wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego ZOZ "
         "przekształconego na zasadach określonych w ustawie o działalności leczniczej 9)",
         nullptr},
        {{483}, "G11. ze sprzedaży papierów wartościowych 10)", nullptr},
        {{485}, "G21.  wykup papierów wartościowych 10)", nullptr},
    };
    db::Connection* baza = p.baza();
    // The 15 entries give 30 statements, two per entry.
    for (const Nazwa& n : nazwy) {
        const QString slownik = Tekst(n.slownik);
        // A null second text means both tables get the dictionary name. Row 477 has its own text
        // because of the trailing space.
        const QString uzupelnienie = n.uzupelnienie ? Tekst(n.uzupelnienie) : slownik;
        // Both statements have two identifier placeholders. An entry with one identifier repeats
        // it, so {470} is bound as 470 and 470 and the same SQL serves both cases.
        const int drugi = n.id.size() > 1 ? n.id[1] : n.id[0];
        WykonajPomijajacBlad(baza, QStringLiteral("UPDATE S_SPRPOZ SET NAZWA = ? WHERE ID_S_SPRPO = ? OR ID_S_SPRPO = ?"),
                             {slownik, n.id[0], drugi});
        WykonajPomijajacBlad(baza, QStringLiteral("UPDATE F2UZUPELNIENIE SET NAZWA = ? WHERE ID_S_SPRPO = ? OR ID_S_SPRPO = ?"),
                             {uzupelnienie, n.id[0], drugi});
    }
    return true;
}

// Switches Rb-30 from the undated templates to the 2017 ones by changing end dates alone; the
// start dates stay. It has to run before WersjeWydrukuRB30_2018, since running it afterwards would
// reopen the 2017 templates and make them overlap with those of 2018.
bool UstawWersjeWydrukuRB30_2017(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    for (const char* w : {"frSprRB30_2017.frf", "frSprRB30_epodpis_2017.frf", "qv_frSprRB30_2017.frf", "qv_frSprRB30_epodpis_2017.frf"})
        UstawKoniecWersji(baza, QString::fromLatin1(w), kOtwarteDo);
    for (const char* w : {"frSprRB30.frf", "frSprRB30_epodpis.frf", "qv_frSprRB30.frf", "qv_frSprRB30_epodpis.frf"})
        UstawKoniecWersji(baza, QString::fromLatin1(w), kNieczynna);
    return true;
}

bool WersjeWydrukuRB30_2018(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // Start and end are both set to the same day in 1999, so whatever range the version had
    // before, it no longer reaches any later reporting date.
    for (const char* w : {"frSprRB30.frf", "qv_frSprRB30.frf"}) {
        UstawPoczatekWersji(baza, QString::fromLatin1(w), kNieczynna);
        UstawKoniecWersji(baza, QString::fromLatin1(w), kNieczynna);
    }
    // Closes the range that UstawWersjeWydrukuRB30_2017 left open, on the day before the 2018
    // versions begin. The epodpis templates are not touched in this step.
    for (const char* w : {"frSprRB30_2017.frf", "qv_frSprRB30_2017.frf"})
        UstawKoniecWersji(baza, QString::fromLatin1(w), QDate(2017, 12, 31));
    // The 2018 file is registered under the undated object name, so the object stays the same and
    // only its version changes.
    DodajWersjeObiektu(baza, QStringLiteral("frSprRB30.frf"), QStringLiteral("frSprRB30_2018.frf"), kOdNDS2018, kOtwarteDo);
    DodajWersjeObiektu(baza, QStringLiteral("qv_frSprRB30.frf"), QStringLiteral("qv_frSprRB30_2018.frf"), kOdNDS2018, kOtwarteDo);
    return true;
}
