// The Rb-NDS financing and exclusion positions of 2014, the Rb-28NWS report (server tables, type and
// periods) and the templates dated by the changes of 2014.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"
#include "schema/creation/WersjaBazy.h"

#include "platform/db/connection/Connection.h"

using namespace slowniki;

namespace {

// First day of validity of the 2014 positions. It also serves as a boundary in the template dates
// of the upgrade block, so moving it shifts templates as well as the dictionary.
const QDate kOdNDS2014(2014, 1, 1);
const QDate kOdMarca(2014, 3, 1);
// The day before kOdMarca. It ends the versions whose successors start on 1 March, so the two
// constants have to move together; otherwise the date ranges overlap or leave days with no
// template.
const QDate kKoniecLutego(2014, 2, 28);



// Derives the names of the dependent objects from the table name: QVNWS gives the generator
// GEN_QVNWS_IDD, the primary key QVNWS_PRIMARY, the index QVNWS_IDSPRAW and the trigger
// TRIG_QVNWS_BI. The result is filled by position, so the order of the values must follow the
// fields of TabelaSerwera.
TabelaSerwera TabelaNWS(const QString& nazwa, bool bufor)
{
    QStringList k{QStringLiteral("IDD INTEGER NOT NULL"), QStringLiteral("IDSPRAW INTEGER"), QStringLiteral("ID_QV INTEGER"),
                  QStringLiteral("ID_VEK INTEGER"), QStringLiteral("REGON VARCHAR(9) CHARACTER SET WIN1250"),
                  QStringLiteral("REGON_2 VARCHAR(5) CHARACTER SET WIN1250")};
    for (const char* c : {"WK", "PK", "GK"})
        k << QStringLiteral("%1 VARCHAR(2) CHARACTER SET WIN1250").arg(QLatin1String(c));
    for (const char* c : {"GT", "PT"})
        k << QStringLiteral("%1 VARCHAR(1) CHARACTER SET WIN1250").arg(QLatin1String(c));
    k << QStringLiteral("ROK VARCHAR(2) CHARACTER SET WIN1250") << QStringLiteral("KWARTAL VARCHAR(1) CHARACTER SET WIN1250")
      << QStringLiteral("DAT_SKW DATE") << QStringLiteral("UWAGI BLOB SUB_TYPE TEXT SEGMENT SIZE 80 CHARACTER SET WIN1250")
      << QStringLiteral("DZIAL VARCHAR(3) CHARACTER SET WIN1250") << QStringLiteral("ROZDZIAL VARCHAR(5) CHARACTER SET WIN1250")
      << QStringLiteral("PAR VARCHAR(3) CHARACTER SET WIN1250") << QStringLiteral("PAR4 VARCHAR(1) CHARACTER SET WIN1250")
      << QStringLiteral("R1 DOUBLE PRECISION") << QStringLiteral("R4 DOUBLE PRECISION");
    // The buffer table is the main table plus this one trailing column, so a change to the shared
    // list above reaches both QVNWS and BUF_QVNWS.
    if (bufor)
        k << QStringLiteral("BUF_ID INTEGER");
    return {nazwa, QStringLiteral("GEN_%1_IDD").arg(nazwa), QStringLiteral("%1_PRIMARY").arg(nazwa),
            QStringLiteral("%1_IDSPRAW").arg(nazwa), QStringLiteral("TRIG_%1_BI").arg(nazwa), k};
}

// Makes one DodajTypOkresu call per period and keeps the order of the list. The unit letters and
// the three flags are fixed here, so a report that needs other flags has to call DodajTypOkresu
// itself.
void DodajOkresy(db::Connection* baza, const QString& tabela, const QString& typ, const QStringList& okresy)
{
    for (const QString& o : okresy)
        DodajTypOkresu(baza, tabela, typ, o, QStringLiteral("GMPWZ"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"));
}

} // namespace

bool AktualizujSlownikiNDS2014(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // The arguments of PozycjaNDS are identifier, name, parent identifier and order: 440 hangs
    // under 439 and sorts at 20, while 446 to 449 hang under 445. The identifiers must stay as
    // they are, because PoprawNazwyPozycjiNDS2018 later finds 439, 440, 448, 451 and 452 by number
    // when it renames them.
    DodajPozycjeSprawozdania(
        baza,
        {PozycjaNDS(439, "E. FINANSOWANIE DEFICYTU  (E1+E2+E3+E4+E5) z tego:", 10, 10),
         PozycjaNDS(440, "E1. sprzedaż papierów wartościowych wyemitowanych  przez jednostkę samorządu terytorialnego", 439, 20),
         PozycjaNDS(441, "E2. kredyty i pożyczki", 439, 30),
         PozycjaNDS(442, "E3. prywatyzacja majątku jednostki samorządu terytorialnego", 439, 40),
         PozycjaNDS(443, "E4. nadwyżka budżetu jednostki samorządu terytorialnego z lat ubiegłych", 439, 50),
         PozycjaNDS(444,
           "E5. wolne środki jako nadwyżka środków pieniężnych na rachunku bieżącym budżetu jednostki samorządu terytorialnego, "
           "wynikających z rozliczeń wyemitowanych papierów wartościowych, kredytów i pożyczek z lat ubiegłych",
           439, 60),
         PozycjaNDS(445,
           "F1. Łączna kwota wyłączeń z relacji, o której mowa w art. 243 ust. 1 ustawy o finansach publicznych w okresie "
           "sprawozdawczym w tym:",
           0, 100),
         PozycjaNDS(446, "F11. kwota wyłączeń, o których mowa w art. 243 ust. 3 ustawy o finansach publicznych", 445, 150),
         PozycjaNDS(447, "F12. kwota wyłączeń, o których mowa w art. 243 ust. 3a ustawy o finansach publicznych", 445, 160),
         PozycjaNDS(448,
           "F13. wykup papierów wartościowych, spłata kredytów i pożyczek zaciągniętych na spłatę przejętych zobowiązań "
           "samodzielnego publicznego zakładu opieki zdrowotnej ",
           445, 180),
         PozycjaNDS(449, "F14. wykup obligacji nominowanych w walutach obcych wyemitowanych na zagraniczne rynki przed 1 stycznia 2010 r.  ",
           445, 190),
         PozycjaNDS(450,
           "F2. Zobowiązania związku współtworzonego przez jednostkę samorządu terytorialnego przypadające do spłaty w roku "
           "budżetowym",
           0, 300),
         PozycjaNDS(451, "F3. Kwota związana z realizacją wydatków bieżących, o których mowa w art. 242 ustawy o finansach publicznych ", 0,
           400),
         PozycjaNDS(452,
           "F4. Kwota wydatków bieżących ponoszonych na spłatę przejętych zobowiązań samodzielnego publicznego zakładu opieki "
           "zdrowotnej przekształconego na zasadach określonych w ustawie o działalności leczniczej ",
           0, 500)},
        kOdNDS2014, kOtwarteDo);

    // The tables are created here only when an existing server database is upgraded. The report
    // type, template and period rows below do not depend on this condition.
    if (p.serwer() && !p.nowaBaza) {
        UtworzTabeleSerwera(baza, TabelaNWS(QStringLiteral("QVNWS"), false));
        UtworzTabeleSerwera(baza, TabelaNWS(QStringLiteral("BUF_QVNWS"), true));
    }
    DodajTypSprawozdania(baza, QStringLiteral("NWS"), QStringLiteral("Sprawozdanie z wykonania planu wydatków, które nie wygasły"),
                         QStringLiteral("Rb-NWS"), QStringLiteral("GMPWZ"));
    DodajWersjeObiektu(baza, QStringLiteral("qv_frSprNWS.frf"), QStringLiteral("qv_frSprNWS.frf"), kOdMarca, kOtwarteDo);

    // The stored version, as the ladder compares it: a database upgraded from 3.9.81 on has these already.
    bool zapisana = false;
    // The stored version is read only for an existing database; a new one goes to the comparison
    // with an empty text.
    const QString wersja = p.nowaBaza ? QString() : WersjaZapisana(baza, QStringLiteral("WerPl"), &zapisana);
    // Splits the history of the templates at the end of February 2014. For example qv_frSprD.frf
    // is served by qv_frSprD_5.frf from 1 January to 28 February, and by the file of its own name
    // from 1 March.
    if (PonizejBramki(wersja, QStringLiteral("3.9.81"))) {
        for (const char* w : {"qv_frSprD.frf", "qv_frSprRB30.frf", "qv_frSprP.frf", "qv_frSprRB50.frf", "qv_frSprRB34.frf",
                              "qv_frSprW_2010.frf"})
            UstawPoczatekWersji(baza, QString::fromLatin1(w), kOdMarca);
        DodajWersjeObiektu(baza, QStringLiteral("qv_frSprD.frf"), QStringLiteral("qv_frSprD_5.frf"), kOdNDS2014, kKoniecLutego);
        // The stems carry no extension because the suffix goes before it: qv_frSprP gives the
        // object qv_frSprP.frf and the version qv_frSprP_5.frf. These four reach back to 2010,
        // unlike qv_frSprD_5.frf, which is why that one is added separately.
        for (const char* o : {"qv_frSprRB30", "qv_frSprP", "qv_frSprRB50", "qv_frSprRB34"}) {
            const QString obiekt = QString::fromLatin1(o);
            DodajWersjeObiektu(baza, obiekt + QStringLiteral(".frf"), obiekt + QStringLiteral("_5.frf"), QDate(2010, 1, 1),
                               kKoniecLutego);
        }
        DodajWersjeObiektu(baza, QStringLiteral("qv_frSprW_2010.frf"), QStringLiteral("qv_frSprW_2010_5.frf"), QDate(2010, 1, 1),
                           kOdNDS2014);
    }

    // A common installation keeps period rows in S_TYPOKR as well as QVS_TYPOKR. With it the calls
    // below cover 4 + 4 + 2 + 2 = 12 periods, without it 4 + 2 = 6.
    const bool razem = p.k.WspolnaInstalacja;
    const QStringList kwartaly{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    // RB30 is given periods 1 and 3 alone, while NWS gets the four quarters.
    const QStringList rb30{QStringLiteral("1"), QStringLiteral("3")};
    if (razem)
        DodajOkresy(baza, QStringLiteral("S_TYPOKR"), QStringLiteral("NWS"), kwartaly);
    DodajOkresy(baza, QStringLiteral("QVS_TYPOKR"), QStringLiteral("NWS"), kwartaly);
    if (razem)
        DodajOkresy(baza, QStringLiteral("S_TYPOKR"), QStringLiteral("RB30"), rb30);
    DodajOkresy(baza, QStringLiteral("QVS_TYPOKR"), QStringLiteral("RB30"), rb30);
    return true;
}

// Hands the WS and P printouts over to their 2014 templates. The object names carry no year; the
// year appears only in the version name, and the dates decide which version applies.
bool DodajWersjeWydrukow2014(const PrzebiegPozycji& p)
{
    db::Connection* baza = p.baza();
    // The outgoing versions are closed on 28 February and the new ones open on 1 March.
    // UstawKoniecWersji is given the version's file name alone, whereas DodajWersjeObiektu takes
    // the object and the version.
    UstawKoniecWersji(baza, QStringLiteral("qv_frSprWS_2010.frf"), kKoniecLutego);
    UstawKoniecWersji(baza, QStringLiteral("qv_frSprP_5.frf"), kKoniecLutego);
    DodajWersjeObiektu(baza, QStringLiteral("qv_frSprWS.frf"), QStringLiteral("qv_frSprWS_2014.frf"), kOdMarca, kOtwarteDo);
    DodajWersjeObiektu(baza, QStringLiteral("qv_frSprP.frf"), QStringLiteral("qv_frSprP_2014.frf"), kOdMarca, kOtwarteDo);
    return true;
}
