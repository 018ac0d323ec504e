#include "DefinicjeTabelRdzen.h"

#include "DefinicjeBudowa.h"

namespace schema {

using namespace budowa;

namespace {

QList<Kolumna> Okres() { return {V("ROK", 2), V("OKRES", 1), I("OKRES2")}; }
QList<Kolumna> Kody() { return {V("WK", 2), V("PK", 2), V("GK", 2), V("GT", 1), V("PT", 1)}; }

// A buffer twin whose key or unique index must hold the slice too, so that several workstations may
// buffer the same unit at once; the catalogue would copy the key of the working table as it is.
Tabela Blizniak(const Tabela& t, QStringList klucz, QList<Indeks> indeksy = {})
{
    Tabela b = t;
    b.nazwa = NazwaBufora(t.nazwa);
    b.maBufor = false;
    b.kolumny << KolumnaBufId();
    b.klucz = std::move(klucz);
    b.indeksy = std::move(indeksy);
    b.indeksy << Indeks{b.nazwa + QStringLiteral("_BUF_ID"), {QStringLiteral("BUF_ID")}, false};
    return b;
}

// Periods: quarters in OKRES, quarters and months in OKRESD, the same columns.
QList<Kolumna> KolumnyOkresu()
{
    return {V("Rok", 2),        V("Okres", 1),      I("Okres2"),     V("TypOkresu", 1), V("Operator", 4), TS("TStamp"),
            TS("Zamkniecie"),   TS("Otwarcie"),     V("OpZam", 4),   V("OpOtw", 4),     D("DPOCZ"),       D("DKON")};
}

// A verification rule. The sibling's tables keep FORMULARZ among the rule's columns; this program's
// have it after them.
QList<Kolumna> Regula(bool formularzWsrod)
{
    QList<Kolumna> k{V("TYPSPR", 4),   V("POLE", 15),     I("KOLEJN"),        V("FUNKCJA", 24), V("POLEOPIS", 15),
                     V("TRESC", 255),  V("WYRAZENIE", 120), V("ZAZNACZ", 82), V("SPRAWOZDAN", 5), TN("WARTOSC"),
                     TN("LICZBA")};
    if (formularzWsrod)
        k << V("FORMULARZ", 8);
    k << V("TYP", 1) << TN("ONLINE") << D("DATA_MOD") << V("PRZEKAZ", 1) << V("ZRODLO", 5) << D("DPOCZ") << D("DKON");
    if (!formularzWsrod)
        k << V("FORMULARZ", 8);
    return k;
}

// The sibling's rules, editable here: the delivered values are kept in the S_ columns at the first edit.
QList<Kolumna> RegulaKalmeno()
{
    return Regula(true) << TN("MOZNAEDYTOWAC") << TN("BYLOEDYTOWANE") << M("S_UWAGI") << M("UWAGI") << D("DATAEDYCJI")
                        << V("KTOEDYTOWAL", 11) << V("S_SPRAWOZDAN", 5) << V("S_TYP", 1) << V("S_PRZEKAZ", 1)
                        << V("S_ZRODLO", 5) << D("S_DPOCZ") << D("S_DKON") << TN("ROZNICA");
}

const QStringList kKluczReguly{QStringLiteral("TYPSPR"), QStringLiteral("POLE"), QStringLiteral("KOLEJN"), QStringLiteral("FUNKCJA")};

// Income and expenditure paragraphs; only the expenditure ones belong to a group of S_GPARW.
QList<Kolumna> Paragrafy(bool zGrupa)
{
    QList<Kolumna> k{V("PAR", 3), I("HIST")};
    if (zGrupa)
        k << V("GRUPA", 1);
    k << V("NAZWA", 500) << V("GPW", 16) << V("ZAWSZEGPW", 16) << D("DPOCZ") << D("DKON") << M("UWAGI") << I("ID_GrpPar");
    return k;
}

QList<Kolumna> CzwartaCyfra() { return {V("PAR4", 1), V("NAZWA", 252), M("UWAGI")}; }

QList<Kolumna> GrupaParagrafow()
{
    QList<Kolumna> k{G("ID_GRPAR"), V("PRZEPLYW", 1), V("KOD_GRPAR", 5), V("NAZWA", 255), V("NAZWA_SKROT", 255), M("UWAGI"),
                     V("PAR4G", 10)};
    // A fourth digit counts in the group unless it is switched off. An upgraded server has a trigger
    // that fills a null flag with 'T'; the default gives every database the same on insert.
    for (int cyfra = 0; cyfra <= 9; ++cyfra)
        k << Dom(TN(QStringLiteral("PAR4_%1").arg(cyfra).toLatin1().constData()), "'T'");
    k << Dom(I("TYP_GRPAR"), "0");
    return k;
}

// Members of the paragraph groups with the paragraph's validity and the group's settings. The name
// comes whole: the two engines share no function that would cut it.
Widok WidokGrupParagrafow(const char* nazwa, const char* paragrafy)
{
    QStringList flagi;
    for (int cyfra = 0; cyfra <= 9; ++cyfra)
        flagi << QStringLiteral("G.PAR4_%1").arg(cyfra);
    return Widok{QString::fromLatin1(nazwa),
                 QStringLiteral("SELECT GP.PAR, GP.HIST, GP.ID_GRPAR, P.DPOCZ, P.DKON, G.PRZEPLYW, G.KOD_GRPAR, G.NAZWA, %1 "
                                "FROM GRUPYPAR GP LEFT JOIN %2 P ON P.PAR = GP.PAR AND P.HIST = GP.HIST "
                                "LEFT JOIN S_GRPAR G ON G.ID_GRPAR = GP.ID_GRPAR")
                     .arg(flagi.join(QStringLiteral(", ")), QString::fromLatin1(paragrafy))};
}

} // namespace

void DodajTabeleRdzen(Katalog& k)
{
    // Configuration: rows looked up by Kod (several Bufor and Temp rows, one per computer). Kod is 20
    // wide for the longest code the start writes ("PokazSumyGrupowych").
    k.Dodaj(T("CONF", Teravo, {G("Idpar"), V("Kod", 20), V("Opis", 50), I("ParNum"), V("ParStr", 255), D("ParDat")}, {"Idpar"}));
    // The supervising unit and its mail settings, one row. The mail password is not kept here: it
    // lives in the user's own settings file.
    k.Dodaj(T("PARAMS", Kalmeno,
              {V("typuzytk", 1), I("idvek"), V("typvek", 1), TN("jedb"), V("regon", 9), V("wk", 2), V("pk", 2), V("gk", 2),
               V("gt", 1), V("pt", 1), V("nazwa", 252), V("wojewodztwo", 40), V("powiat", 40), V("gmina", 40),
               V("typgminy", 40), V("RIOw", 40), V("PostName", 128), V("MailAdr", 128), V("UserId", 128), V("SMTP", 128),
               V("POP3", 128), V("SMTPport", 10), V("POP3port", 10), I("SerwTime"), TN("IsPost")}));

    // Users and rights. The users table is USER_ on the server, where User and Position become USER_
    // and POSITION_. Pas holds the password's salted slow hash (about 90 characters), never the password.
    // LOGIN comes last, where the upgrade step that fills it from UserID adds it to an older database.
    k.Dodaj(T("USER", Kalmeno,
              {Wym(V("UserID", 4)), V("User", 40), Wym(V("Rights", 4)), V("Position", 20), V("Contact", 128),
               Wym(V("Operator", 4)), SI("Ptype"), V("Pas", 128), M("Note"), V("Imie", 15), V("Nazwisko", 20),
               Wym(V("LOGIN", 30))},
              {"UserID"}, {Idx("USER_LOGIN", {"LOGIN"}, true)}));
    k.Dodaj(T("RIGHTS", Kalmeno,
              {V("UserID", 4), V("Grupa", 20), V("Opcja", 32), V("Val1", 12), V("Operator", 4), M("Val2")},
              {"UserID", "Grupa", "Opcja"}));
    // The rights a new user gets; a pattern row is written once.
    k.Dodaj(T("RIGHPAT", Kalmeno, {V("Modul", 20), V("Opcja", 32), V("Val1", 12), M("Val2")}, {"Modul", "Opcja"}));
    // USERID is 11 wide, as older databases have it (USER's UserID has 4).
    k.Dodaj(T("RIGHTQV", Teravo, {V("USERID", 11), I("ID_QV")}));

    // Reporting periods, shared with the sibling.
    k.Dodaj(T("OKRES", Kalmeno, KolumnyOkresu(), {"Rok", "Okres", "Okres2"}));
    k.Dodaj(T("OKRESD", Kalmeno, KolumnyOkresu(), {"Rok", "Okres", "Okres2"}));

    // Units served in a period and the unit register with its history. Rows are copied by position, so
    // the order is every database's: NAZWA_S right after NAZWA in QVOBS, last in QVDOP.
    // QVDOP: EDYCJA empty marks an incomplete entry; STOP_PRZYN and PROCENTUDZIALU are shares, not money.
    const Tabela obs = T("QVOBS", TeravoZBuforem,
                         Okres() + QList<Kolumna>{I("ID_QV"), I("ID_VEK"), V("IDWYK", 2), V("REGON", 9), V("REGON_2", 5)} + Kody() +
                             QList<Kolumna>{V("ZWK", 4), V("NAZWA", 252), V("NAZWA_S", 50), V("KODGUS", 7), V("OPERATOR", 4),
                                            TS("TSTAMP"), I("PARENT"), V("TYPVEK", 1), V("Wojewodztwo", 40), V("Powiat", 40),
                                            V("Gmina", 40), I("KodWoj"), I("IdPow"), V("GminaG", 1), V("WykTmp", 2),
                                            I("LiczbaB"), I("LiczbaO"), I("LiczbaI"), I("NieZamk"), I("LiczbaBrak"),
                                            I("TypInit"), V("TYP_QV", 1)},
                         {"ROK", "OKRES", "OKRES2", "ID_QV"},
                         {Idx(kIndeksRegonuJednostki, {"ROK", "OKRES", "REGON"}), Idx(kIndeksNazwyJednostki, {"ROK", "OKRES", "NAZWA"})});
    k.Dodaj(obs);
    k.Dodaj(Blizniak(obs, {}, {Idx("BUF_QVOBS_BUF_ID_PRIMARY", {"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "BUF_ID"}, true)}));
    const Tabela dop = T("QVDOP", TeravoZBuforem,
                         QList<Kolumna>{I("ID_QV"), I("ID_VEK"), I("HISTORIA"), V("URZAD", 252), V("MIEJSC", 40), V("ULICA", 40),
                                        V("KODPOCZ", 6), V("POCZTA", 40), V("TELEFON", 20), V("FAKS", 20), V("TELFAX", 20),
                                        V("KONTAKT", 80), V("EMAIL", 128), V("OPERATOR", 4), TS("TSTAMP"), M("UWAGI"),
                                        V("OBSLUG", 1), V("WYK", 2), V("STATUS", 1), D("DSTATUS"), V("REGON", 9)} +
                             Kody() +
                             QList<Kolumna>{V("PRZEWRADY", 40), V("PRZEWZARZ", 40), V("SKARNIK", 40), V("REGON_2", 5),
                                            V("TYP_QV", 1), TN("EDYCJA"), D("DPOCZ"), D("DKON"), V("RODZ_JEDN", 2),
                                            F("STOP_PRZYN"), V("ID_OBCY", 15), F("PROCENTUDZIALU"), V("NAZWA_S", 50)},
                         {"ID_QV", "ID_VEK", "HISTORIA"});
    k.Dodaj(dop);
    k.Dodaj(Blizniak(dop, {"ID_QV", "ID_VEK", "HISTORIA", "BUF_ID"}));
    k.Dodaj(T("QVGRUPS", Teravo,
              {I("ID_GRUPY"), I("ID_QV"), V("ROK", 2), V("OKRES", 1), I("OKRES2"), I("ID_VEK"), I("IDSPRAW"), V("FLAG", 1)}, {},
              {Idx("QVGRUPS_IDGRUPY", {"ID_GRUPY"})}));

    // The sibling's register of the supervising unit per period, its details and the country's units.
    k.Dodaj(T("VEKOBS", Kalmeno,
              Okres() + QList<Kolumna>{I("ID_VEK"), V("NAZWA", 252), V("REGON", 9)} + Kody() +
                  QList<Kolumna>{V("ZWK", 4), V("TYPVEK", 1), V("GMINAG", 1), V("GMINA", 40), V("POWIAT", 40), V("WOJEWODZTWO", 40)},
              {"ROK", "OKRES", "OKRES2", "ID_VEK"}));
    k.Dodaj(T("VEKDOP", Kalmeno,
              {I("ID_VEK"), V("URZAD", 252), V("MIEJSC", 40), V("ULICA", 40), V("KODPOCZ", 6), V("POCZTA", 40),
               V("KONTAKT", 80), V("TELEFON", 20), V("FAKS", 20), V("TELFAX", 20), V("EMAIL", 128), M("UWAGI"),
               V("REGON", 9), TN("OBSLUG")}));
    // A unit may have several rows over time (DATA_ROZ .. DATA_ZAK), so ID_VEK is no key.
    k.Dodaj(T("S_VEKWYK", Kalmeno,
              QList<Kolumna>{I("ID_VEK"), V("TYPVEK", 1)} + Kody() +
                  QList<Kolumna>{V("ZWK", 4), V("NAZWA", 252), V("REGON", 9), D("DATA_ROZ"), D("DATA_ZAK"), V("GMINAG", 1),
                                 I("PARENT")},
              {}, {Idx(kIndeksKodowVek, {"WK", "PK", "GK", "GT"}), Idx(kIndeksIdVek, {"ID_VEK"})}));

    // Event log of shipments and imports, with the reports of each shipment.
    k.Dodaj(T("ZDARZEN", Teravo,
              {G("ID_ZD"), V("TYP", 10), V("ROK", 2), V("OKRES", 1), I("OKRES2"), TS("DATA"), TS("TSTAMP"), V("KOMENTARZ", 255)},
              {"ID_ZD"}));
    k.Dodaj(T("ZDARZSPR", Teravo, {I("ID_ZD"), I("IDSPRAWOZD")}));

    // Addressees of printouts and of mail.
    k.Dodaj(T("ADRESAT", Teravo, {G("IDTF"), V("ADRESAT", 255), M("ADRES")}, {"IDTF"}));
    k.Dodaj(T("ODBIORCA", Teravo, {V("EMAIL", 128)}));

    // Control data read by the verification rules. The loader fills KONTR by position: key, unit,
    // period, then the member's codes and source; check values beyond these come from outside.
    k.Dodaj(T("KONTR", Kalmeno, QList<Kolumna>{G("IDKONTR"), I("ID_VEK")} + Okres() + Kody() + QList<Kolumna>{V("ZRODLO", 5)},
              {"IDKONTR"}));
    k.Dodaj(T("QVKONTR", Teravo,
              QList<Kolumna>{G("IDKONTR"), I("ID_VEK"), I("ID_QV")} + Okres() + QList<Kolumna>{V("REGON", 9), V("REGON_2", 5)},
              {"IDKONTR"}));

    // Workstation slices of the buffer tables.
    k.Dodaj(T("BUF_MAN", Teravo, {V("GUID", 38), V("NAZWA_KOMP", 15), G("BUF_ID")}, {"BUF_ID"}));

    // Report types, the periods they are due in, kinds of communes and units, period names and order.
    // NAZWAS 40: the longest seeded short name has 38 characters.
    k.Dodaj(T("S_TYPSPR", Teravo, {V("TYPSPR", 4), V("NAZWA", 255), V("NAZWAS", 40), V("GMPW", 16)}, {"TYPSPR"}));
    k.Dodaj(T("S_TYPSPREXP", Teravo, {V("KOD", 20), V("SYMBOL", 40), V("BESTIA", 1)}));
    k.Dodaj(T("S_TYPGM", Teravo, {V("GT", 1), V("TYPGMINY", 40), V("SKROT", 10)}));
    const QList<Kolumna> typOkresu{V("TYPSPR", 4), V("OKRES", 1), I("OKRES2"), V("GMPW", 16), V("PRZEKAZ", 1), V("OBOW", 1),
                                   V("PRZEKPUSTE", 1)};
    k.Dodaj(T("S_TYPOKR", Kalmeno, typOkresu, {"TYPSPR", "OKRES", "OKRES2"}));
    k.Dodaj(T("QVS_TYPOKR", Teravo, typOkresu, {"TYPSPR", "OKRES", "OKRES2"}));
    k.Dodaj(T("QVS_RODZJEDN", Teravo, {V("RODZ_JEDN", 2), V("RODZ_JEDN_OPIS", 255)}));
    k.Dodaj(T("S_OKRESNR", Teravo, {V("OKRES", 1), I("NUMER")}));
    k.Dodaj(T("S_OKRESY", Teravo, {V("OKRES", 1), V("NazwaOkresu", 40)}));

    // Partial reports and the units that deliver them.
    k.Dodaj(T("S_SPRCZAST", Teravo,
              {G("CZAST"), V("NAZWA", 255), D("DPOCZ"), D("DKON"), V("ID_RACHUNKU", 10), V("NUMER_RACHUNKU", 30), V("KOD", 10),
               D("DATAMODYFIKACJI")},
              {"CZAST"}));
    k.Dodaj(T("SPRCZAST_QV", Teravo, {Wym(I("CZAST")), Wym(I("ID_QV")), D("DPOCZ"), D("DKON"), D("DATAMODYFIKACJI")}, {},
              {Idx("SPRCZAST_QV_IDQV", {"ID_QV", "CZAST"}, true)}));

    // Dated versions of the print templates; nothing writes TYPOBIEKTU and IDWERSJIOBIEKTU.
    k.Dodaj(T("S_OBIEKTYWERSJE", Teravo,
              {V("NazwaObiektu", 255), V("NazwaWersjiObiektu", 255), V("TYPOBIEKTU", 20), I("IDWERSJIOBIEKTU"), D("DataOd"),
               D("DataDo")}));

    // Verification rules: this program's (always read together) and the sibling's. TYPSPR, POLE, KOLEJN
    // and FUNKCJA together identify a rule; FUNKCJA is as wide as the longest rule name, DATA_MOD holds a day.
    k.Dodaj(T("QVS_BLEDY", Teravo, Regula(false), kKluczReguly));
    k.Dodaj(T("QVS_BLEDYPL", Teravo, Regula(false), kKluczReguly));
    k.Dodaj(T("S_BLEDY", Kalmeno, RegulaKalmeno(), kKluczReguly));
    k.Dodaj(T("S_BLEDYPL", Kalmeno, RegulaKalmeno(), kKluczReguly));

    // Budget classification, each code in history versions with validity dates; NAZWA 500 holds the
    // longest classification name. ID_GrpPar of the paragraphs is last, where the upgrade appends it.
    k.Dodaj(T("S_DZIAL", Teravo, {V("DZIAL", 3), I("HISTORIA"), V("NAZWA", 500), V("SYMBPKD", 40), D("DPOCZ"), D("DKON"), M("UWAGI")},
              {"DZIAL", "HISTORIA"}));
    // A report's rows name their rozdział, which the classification check of a carried-over report
    // looks up without its dział: the key leads with DZIAL, so the rozdział has an index of its own.
    k.Dodaj(T("S_ROZDZ", Teravo, {V("DZIAL", 3), V("ROZDZIAL", 5), I("HIST"), V("NAZWA", 500), D("DPOCZ"), D("DKON"), M("UWAGI")},
              {"DZIAL", "ROZDZIAL", "HIST"}, {Idx(kIndeksRozdzialu, {"ROZDZIAL"})}));
    k.Dodaj(T("S_PARD", Teravo, Paragrafy(false), {"PAR", "HIST"}));
    k.Dodaj(T("S_PARW", Teravo, Paragrafy(true), {"PAR", "HIST"}));
    k.Dodaj(T("S_PARD4", Teravo, CzwartaCyfra()));
    k.Dodaj(T("S_PARW4", Teravo, CzwartaCyfra()));
    k.Dodaj(T("S_GPARW", Teravo, {V("GRUPA", 1), V("NAZWA", 255)}));
    // The user's own groups: a paragraph version belongs to at most one.
    k.Dodaj(T("S_GRPPAR", Teravo, {G("ID_GrpPar"), V("Nazwa", 80), V("Typ", 1), I("Parent"), M("Uwagi")}, {"ID_GrpPar"}));

    // Paragraph groups of the summaries: a version may belong to several. KOD_GRPAR is as wide as
    // QVW2.KOD_GRPAR it is copied into. GRUPYPAR.PAR is text, as the S_PARD.PAR it is joined with.
    k.Dodaj(T("S_GRPAR", Teravo, GrupaParagrafow(), {"ID_GRPAR"}));
    k.Dodaj(T("GRUPYPAR", Teravo, {V("PAR", 3), I("HIST"), I("ID_GRPAR")}));
    k.DodajWidok(WidokGrupParagrafow("GRUPYPARS_GRPAR_D", "S_PARD"));
    k.DodajWidok(WidokGrupParagrafow("GRUPYPARS_GRPAR_W", "S_PARW"));

    // Budget parts, groups of units of the public-debt reports, Rb-3x and own-income symbols, target funds.
    // An Rb-3x symbol is as wide as the plan's VAL1 that holds it.
    k.Dodaj(T("S_CZESCIB", Teravo, {G("CZB_ID"), V("CZESCBUDZET", 5), V("NAZWA", 254), TN("ARCH")}, {"CZB_ID"}));
    k.Dodaj(T("S_DDP", Teravo, {V("PT", 2), V("Nazwa", 176), V("NazwaSkrot", 64)}, {"PT"}));
    k.Dodaj(T("S_RB3XSYMB", Teravo, {V("SYMBOL", 16), V("OPIS", 255), V("TYPSPR", 4)}));
    k.Dodaj(T("S_SYMDOCHWLAS", Teravo, {V("SYMBOL", 16), V("OPIS", 255)}));
    k.Dodaj(T("S_FUNDCELOW", Kalmeno, {V("GMPW", 16), D("DATA_OD"), D("DATA_DO"), I("LP"), V("NAZWA", 252)}));

    // Results of signature verification, shared by both families of signature tables.
    k.Dodaj(T("S_EPODPIS_WERYFIKAC", Teravo,
              {G("ID_WERYFIKACJA"), Wym(V("KOD", 15)), Wym(Dom(D("DATA_POCZ"), "'2000-01-01'")),
               Wym(Dom(D("DATA_KONC"), "'2100-12-31'")), V("NAZWA", 255)},
              {"ID_WERYFIKACJA"}, {Idx("SEPODPISWERYFIKAC_KODDATY_IDX", {"KOD", "DATA_POCZ", "DATA_KONC"})}));
}

} // namespace schema
