#include "DefinicjeTabelSprawozdania.h"

#include "DefinicjeBudowa.h"

namespace schema {

using namespace budowa;

namespace {

// Lead columns of a position table: the row key, the version, the unit with its codes, the period,
// the report date and the row's remark. Rows are copied by position between a table, its buffer twin
// and the memory tables, so every position table starts with exactly these.
QList<Kolumna> Prowadzace(int szerokoscRegon2 = 5)
{
    return Identyfikacja(true, szerokoscRegon2) << D("DAT_SKW") << M("UWAGI");
}

QList<Kolumna> ProwadzaceKalmeno(int szerokoscKwartalu = 1)
{
    return Identyfikacja(false, 5, 1, szerokoscKwartalu) << D("DAT_SKW") << M("UWAGI");
}

QList<Kolumna> ZBuforem(QList<Kolumna> kolumny)
{
    kolumny << I("BUF_ID");
    return kolumny;
}

// A position table of this program and its generated buffer twin. The sibling's edition of a table has
// the same columns without ID_QV and REGON_2.
Tabela Pozycje(const char* nazwa, const QList<Kolumna>& wlasne, QList<Indeks> indeksy = {})
{
    return T(nazwa, TeravoZBuforem, Prowadzace() + wlasne, {"IDD"}, std::move(indeksy));
}

Tabela PozycjeKalmeno(const char* nazwa, const QList<Kolumna>& wlasne, QList<Indeks> indeksy = {})
{
    return T(nazwa, KalmenoZBuforem, ProwadzaceKalmeno() + wlasne, {"IDD"}, std::move(indeksy));
}

// The buffer twin of a sibling table this program never holds itself (the coded XML import fills it).
Tabela BuforKalmeno(const char* nazwa, const char* indeksBufora, const QList<Kolumna>& wlasne)
{
    return T(nazwa, Kalmeno, ZBuforem(ProwadzaceKalmeno() + wlasne), {"IDD"}, {Idx(indeksBufora, {"BUF_ID"})});
}

QList<Kolumna> Kolumny(std::initializer_list<QList<Kolumna>> czesci)
{
    QList<Kolumna> out;
    for (const QList<Kolumna>& c : czesci)
        out += c;
    return out;
}

// ---- Report header, current version, plan of reports -------------------------------------------

QList<Kolumna> KolumnyNaglowka(bool zJednostka)
{
    QList<Kolumna> k{G("IDSPRAW")};
    if (zJednostka)
        k << I("ID_QV");
    k << I("ID_VEK") << V("ROK", 2) << V("OKRES", 1) << I("OKRES2") << V("TYPSPR", 4) << I("PODTYP")
      << I("WERSJA") << D("DATAROZP") << D("DATAZAK") << D("DATAWYSLANIA") << D("DAT_SKW") << V("OPERATOR", 4)
      << TS("LastModify") << TS("LastPrint") << TN("NoData") << TN("AutoSum") << I("CountB") << I("CountO")
      << I("CountI") << I("Aktualne") << V("Stamp", 20) << I("ZdarzWysl") << I("ZdarzImp") << M("Uwagi")
      << TN("DOPOPR") << V("KTOPOPR", 80) << D("DOKIEDY") << V("KTO", 80) << D("ETYKDATA") << V("PAPIER", 1)
      << D("PAPIERDATA") << V("TESTSTAMP", 1) << D("TESTSTDATA") << V("ZRODLODAN", 1) << V("WERPROG", 20)
      << Wym(Dom(I("CZAST"), "0"));
    return k;
}

const QStringList kWersjeQV{"ROK", "OKRES", "OKRES2", "ID_VEK", "ID_QV", "TYPSPR", "PODTYP", "CZAST", "WERSJA"};
const QStringList kWersjeKalmeno{"ROK", "OKRES", "OKRES2", "ID_VEK", "TYPSPR", "PODTYP", "CZAST", "WERSJA"};

QList<Kolumna> KolumnyAktualnych(bool zJednostka)
{
    QList<Kolumna> k;
    if (zJednostka)
        k << I("ID_QV");
    // PRZEKAZ holds "-1" when the period lists no such type.
    k << I("ID_VEK") << V("ROK", 2) << V("OKRES", 1) << I("OKRES2") << V("TYPSPR", 4) << I("PODTYP") << I("WERSJA")
      << I("IDSPRAW") << D("DAT_SKW") << V("PRZEKAZ", 2) << V("OBOW", 1) << V("PRZEKPUSTE", 1)
      << Dom(I("CZAST"), "0");
    if (zJednostka)
        k << V("RODZSPR", 1) << V("KONS", 1);
    return k;
}

const QStringList kAktualneQV{"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "CZAST"};
const QStringList kAktualneKalmeno{"ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "CZAST"};

QList<Kolumna> KolumnyPlanu(bool zJednostka)
{
    QList<Kolumna> k{G("PODTYP"), I("ID_VEK")};
    if (zJednostka)
        k << I("ID_QV");
    k << V("REGON", 9) << V("WK", 2) << V("PK", 2) << V("GK", 2) << V("GT", 1) << V("PT", 1) << V("ROK", 2)
      << V("KWARTAL", 1) << I("OKRES2") << D("DAT_SKW") << M("UWAGI") << V("TYPSPR", 4) << V("DZIAL", 3)
      << V("ROZDZIAL", 5) << V("VAL1", 16) << V("VAL2", 16) << V("VAL3", 16) << TN("TYMCZ");
    if (zJednostka)
        k << V("REGON_2", 5);
    k << Dom(I("IVAL4"), "0");
    return k;
}

const QStringList kPlan{"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "DZIAL", "ROZDZIAL", "VAL2"};

void DodajNaglowki(Katalog& k)
{
    // One header per version; a second workstation may hold the same report in its own slice.
    k.Dodaj(T("QVSPRAWOZD", Teravo, KolumnyNaglowka(true), {"IDSPRAW"},
              {Idx("QVSPRAWOZD_ROKOKRVEKTYP", kWersjeQV, true)}));
    k.Dodaj(T("BUF_QVSPRAWOZD", Teravo, ZBuforem(KolumnyNaglowka(true)), {"IDSPRAW"},
              {Idx("BUF_QVSPRAWOZD_ROKOKRVEKTYP", kWersjeQV + QStringList{"BUF_ID"}, true),
               Idx("BUF_QVSPRAWOZD_BUF_ID", {"BUF_ID"})}));
    k.Dodaj(T("SPRAWOZD", Kalmeno, KolumnyNaglowka(false), {"IDSPRAW"},
              {Idx("SPRAWOZD_ROKOKRVEKTYP", kWersjeKalmeno, true)}));
    k.Dodaj(T("BUF_SPRAWOZD", Kalmeno, ZBuforem(KolumnyNaglowka(false)), {"IDSPRAW"},
              {Idx("BUF_SPRAWOZD_ROKOKRVEKTYP", QStringList{"BUF_ID"} + kWersjeKalmeno, true),
               Idx("BUF_SPRAWOZD_BUF_ID", {"BUF_ID"})}));

    // The current version of every report; its counts of errors and remarks are the header's CountB,
    // CountO and CountI. No index on PODTYP alone: almost every report has PODTYP 0, and the server,
    // whose index statistics are never renewed, would join such an index to the key's in every look-up
    // of a unit's reports.
    k.Dodaj(T("QVSPRAWAKT", Teravo, KolumnyAktualnych(true), kAktualneQV));
    k.Dodaj(T("BUF_QVSPRAWAKT", Teravo, ZBuforem(KolumnyAktualnych(true)), kAktualneQV + QStringList{"BUF_ID"},
              {Idx("BUF_QVSPRAWAKT_BUF_ID", {"BUF_ID"})}));
    k.Dodaj(T("SPRAWAKT", Kalmeno, KolumnyAktualnych(false), kAktualneKalmeno));
    k.Dodaj(T("BUF_SPRAWAKT", Kalmeno, ZBuforem(KolumnyAktualnych(false)), {},
              {Idx("BUF_SPRAWAKT_PRIMARY1", QStringList{"BUF_ID"} + kAktualneKalmeno, true),
               Idx("BUF_SPRAWAKT_BUF_ID", {"BUF_ID"})}));

    // Plan of reports: the subtype PODTYP of the reports delivered more than once per period.
    k.Dodaj(T("QVSPRAWPLAN", Teravo, KolumnyPlanu(true), {"PODTYP"}, {Idx("QVSPRAWPLAN_PLANSPRAWOZD", kPlan, true)}));
    k.Dodaj(T("BUF_QVSPRAWPLAN", Teravo, ZBuforem(KolumnyPlanu(true)), {"PODTYP"},
              {Idx("BUF_QVSPRAWPLAN_PLANSPRAWOZD", kPlan + QStringList{"BUF_ID"}, true),
               Idx("BUF_QVSPRAWPLAN_BUF_ID", {"BUF_ID"})}));
    k.Dodaj(T("SPRAWPLAN", KalmenoZBuforem, KolumnyPlanu(false), {"PODTYP"}));
}

// ---- Satellites of a version --------------------------------------------------------------------

QList<Kolumna> KolumnyParametrow()
{
    return {G("IDSPRAWOZDPARAMS"), Wym(I("IDSPRAW")), V("NAZWA", 60), V("WARTOSC", 255), V("OPIS", 255)};
}

QList<Kolumna> KolumnyXml()
{
    return {G("ID_SPRAWXML"),       Wym(I("IDSPRAW")),        V("TYP", 6),
            I("CZY_EPODPISANE"),    I("CZY_EPODPISWIAZACYPRAWNIE"), M("WYEKSPORTOWANY_XML"),
            V("XMLELEMENTID", 255), SI("TYPPODPISU")};
}

QList<Kolumna> KolumnyEPodpisu()
{
    return {G("ID_EPODPIS"),       Wym(I("IDSPRAW")),     V("TYP", 6),           V("NAZWA", 150),
            M("DANE"),             M("DANE_WERYFIKAC"),   V("ROLA", 128),        V("PODPISUJACY", 128),
            Wym(D("DATA_WAZNOSCI")), V("WYSTAWCA", 255),  I("CZY_KWALIFIKOWANY"), I("ID_WERYFIKACJA"),
            Wym(I("ID_SPRAWXML")), SI("ZUPOWAZNIENIA")};
}

QList<Kolumna> KolumnyPodpisow()
{
    return {G("ID"), I("IDSPRAW"), V("PRZEWZARZ", 40), V("SKARBNIK", 40)};
}

// Remarks have no report date; their PT is two characters wide. IDD leads, as in every row table: a
// loaded report is written from the second column on, and incoming remarks are matched in IDD order.
QList<Kolumna> KolumnyUwag(bool zJednostka)
{
    return Identyfikacja(zJednostka, 5, 2)
           << V("TYPSPR", 4) << I("IDU") << V("UWAGIA1", 255) << V("UwagiA2", 255) << V("UwagiA3", 255)
           << V("UwagiA4", 255) << M("UwagiM1") << F("UwagiF1") << F("UwagiF2") << F("UwagiF3") << F("UwagiF4")
           << V("UwagiA5", 255) << F("UwagiF5") << V("UWAGIA6", 255) << F("UWAGIF6") << V("UWAGIA7", 255)
           << F("UWAGIF7");
}

// Errors found by the rule scripts. IDBL leads, as IDD does in the row tables. The comparison sides are
// kept as computed: rounding them would hide differences below a grosz. OPIS holds the rule's TRESC, a
// blank and the query's own description; DZIAL, ROZDZIAL and PAR are 10 wide, as PAR may carry the
// fourth digit.
QList<Kolumna> KolumnyBledow()
{
    return {G("IDBL"),         V("FORM", 4),       V("POLE", 15),     I("KOLEJN"),       I("IDSPRAW"),
            TS("TSTAMP"),      V("ALGORYTM", 120), V("OPIS", 1000),   F("ROZNICA"),      F("LEWA"),
            F("PRAWA"),        V("OPERATOR", 10),  V("STATUS", 5),    V("DZIAL", 10),    V("ROZDZIAL", 10),
            V("PAR", 10),      V("KTO", 3),        V("ZRODLO", 20),   V("PRZEKAZ", 1),   V("POLEOPIS", 12),
            V("FUNKCJA", 24),  V("TYP", 1)};
}

void DodajSatelity(Katalog& k)
{
    k.Dodaj(T("QVSPRAWOZDPARAMS", TeravoZBuforem, KolumnyParametrow(), {"IDSPRAWOZDPARAMS"},
              {Idx("QVSPRAWOZDPARAMS_IDX", {"IDSPRAW"})}));
    k.Dodaj(T("SPRAWOZDPARAMS", KalmenoZBuforem, KolumnyParametrow(), {"IDSPRAWOZDPARAMS"},
              {Idx("SPRAWOZDPARAMS_IDX", {"IDSPRAW"})}));

    // At most one row of signatories per version; the buffer holds one per version and slice.
    k.Dodaj(T("QVSPRAWOZDPODPISY", Teravo, KolumnyPodpisow(), {"ID"},
              {Idx("QVSPRAWOZDPODPISY_IDSPRAW", {"IDSPRAW"}, true)}));
    QList<Kolumna> podpisyBufora = KolumnyPodpisow();
    podpisyBufora << Wym(I("BUF_ID"));
    k.Dodaj(T("BUF_QVSPRAWOZDPODPISY", Teravo, podpisyBufora, {"ID"},
              {Idx("BUF_QVSPRAWOZDPODPISY_IDSPRAW", {"IDSPRAW", "BUF_ID"}, true),
               Idx("BUF_QVSPRAWOZDPODPISY_BUF_ID", {"BUF_ID"})}));

    // Exported XML documents and the electronic signatures made on them.
    k.Dodaj(T("QVSPRAWOZDXML", TeravoZBuforem, KolumnyXml(), {"ID_SPRAWXML"}, {Idx("QVSPRAWOZDXML_IDX", {"IDSPRAW"})}));
    k.Dodaj(T("SPRAWOZDXML", KalmenoZBuforem, KolumnyXml(), {"ID_SPRAWXML"}, {Idx("SPRAWOZDXML_IDX", {"IDSPRAW"})}));
    k.Dodaj(T("QVSPRAWOZDEPODPIS", TeravoZBuforem, KolumnyEPodpisu(), {"ID_EPODPIS"},
              {Idx("QVSPRAWOZDEPODPIS_IDX", {"IDSPRAW"}), Idx("QVSPRAWOZDEPODPIS_XML_IDX", {"ID_SPRAWXML"})}));
    k.Dodaj(T("SPRAWOZDEPODPIS", KalmenoZBuforem, KolumnyEPodpisu(), {"ID_EPODPIS"},
              {Idx("SPRAWOZDEPODPIS_IDX", {"IDSPRAW"}), Idx("SPRAWOZDEPODPIS_XML_IDX", {"ID_SPRAWXML"})}));

    // Remarks of a version, numbered by IDU.
    k.Dodaj(T("QVUWAGI", TeravoZBuforem, KolumnyUwag(true), {"IDD"}));
    k.Dodaj(T("UWAGI", KalmenoZBuforem, KolumnyUwag(false), {"IDD"}));

    // The errors of the current report are read ordered by POLE.
    k.Dodaj(T("QVBLEDY", TeravoZBuforem, KolumnyBledow(), {"IDBL"}, {Idx("QVBLEDY_IPOLE2", {"IDSPRAW", "POLE"})}));
    k.Dodaj(T("BLEDY", KalmenoZBuforem, KolumnyBledow(), {"IDBL"}, {Idx("BLEDY_IPOLE2", {"IDSPRAW", "POLE"})}));
}

// ---- Unit register: consolidation and the reports a unit makes --------------------------------

void DodajRejestr(Katalog& k)
{
    // SPRAWOZDANIA: "WSZYSTKIE" or the chosen kinds, each after a ";" (49 characters at most).
    k.Dodaj(T("QVKONS", Teravo,
              {I("ID_QV"), I("ID_VEK"), I("HISTORIA"), TN("KONSOLIDACJA"), V("SPRAWOZDANIA", 64)},
              {"ID_QV", "ID_VEK", "HISTORIA"}));
    k.Dodaj(T("QVSPRAWWYK", Teravo, {I("ID_VEK"), I("ID_QV"), V("ROK", 2), V("OKRES", 1), I("OKRES2")},
              {"ID_VEK", "ID_QV", "ROK", "OKRES", "OKRES2"}));
}

// ---- Rb-27S, Rb-28S, Rb-28NWS -------------------------------------------------------------------

const QStringList kKwotyD{"1", "2", "3", "4", "9", "10", "5", "6", "7", "8", "11", "11Z", "11R"};
const QStringList kKwotyW{"1", "10", "4", "11", "12", "9", "12U", "12B", "14"};

QList<Kolumna> Klasyfikacja()
{
    return {V("DZIAL", 3), V("ROZDZIAL", 5), V("STATUS", 1), V("PAR", 7), V("PAR4", 1)};
}

// A chapter's control row: the lead of the sum tables is shorter than that of the position tables.
QList<Kolumna> ProwadzaceSum(bool zJednostka)
{
    QList<Kolumna> k{G("IDD"), I("IDSPRAW")};
    if (zJednostka)
        k << I("ID_QV");
    k << I("ID_VEK") << V("ROK", 2) << V("KWARTAL", 1) << V("DZIAL", 3) << V("ROZDZIAL", 5) << V("STATUS", 1)
      << V("APAR", 7);
    return k;
}

const QStringList kNdxDR{"IDSPRAW", "DZIAL", "ROZDZIAL", "PAR", "PAR4"};

void DodajDochodyWydatki(Katalog& k)
{
    const QList<Kolumna> d = Klasyfikacja() + Kwoty("R", kKwotyD);
    const QList<Kolumna> w = Klasyfikacja() + Kwoty("R", kKwotyW) + QList<Kolumna>{V("KOD_GRPAR", 5)};
    const QList<Kolumna> dSum = Kwoty("AR", kKwotyD);
    const QList<Kolumna> wSum = Kwoty("AR", kKwotyW) + QList<Kolumna>{V("KOD_GRPAR", 5)};

    k.Dodaj(Pozycje("QVD2", d, {Idx("QVD2_NDXDR", kNdxDR)}));
    k.Dodaj(T("QVD2SUM", TeravoZBuforem, ProwadzaceSum(true) + dSum, {"IDD"}));
    k.Dodaj(Pozycje("QVW2", w, {Idx("QVW2_NDXDR", kNdxDR)}));
    k.Dodaj(T("QVW2SUM", TeravoZBuforem, ProwadzaceSum(true) + wSum, {"IDD"}));

    k.Dodaj(PozycjeKalmeno("D2", d, {Idx("D2_NDXDR", kNdxDR)}));
    k.Dodaj(T("D2SUM", KalmenoZBuforem, ProwadzaceSum(false) + dSum, {"IDD"}));
    k.Dodaj(PozycjeKalmeno("W2", w));
    k.Dodaj(T("W2SUM", KalmenoZBuforem, ProwadzaceSum(false) + wSum, {"IDD"}));

    // Rb-28NWS: no chapter totals, three-digit paragraphs.
    const QList<Kolumna> nws{V("DZIAL", 3), V("ROZDZIAL", 5), V("PAR", 3), V("PAR4", 1), N("R1"), N("R4")};
    k.Dodaj(Pozycje("QVNWS", nws, {Idx("QVNWS_IDSPRAW", {"IDSPRAW"})}));
    k.Dodaj(BuforKalmeno("BUF_NWS", "BUF_NWS_BUF_ID", nws));
}

// ---- Rb-NDS (surplus or deficit) ----------------------------------------------------------------

// One plan (P) and one execution (W) column per position symbol of the form. The first list stands in
// the order that puts every column where the upgrade steps' fixed positions have it; A1 and A2 follow,
// then D26 and the E rows.
QList<Kolumna> ParyPW(const QStringList& symbole)
{
    QList<Kolumna> out;
    for (const QString& s : symbole)
        out += Kwoty(s.toLatin1().constData(), {"P", "W"});
    return out;
}

QList<Kolumna> KwotyNDS()
{
    return ParyPW({"A",    "B",    "B1",  "B2",   "B3",   "D",    "D1",   "D11",  "D111", "D112", "D12", "D13",
                   "D131", "D14",  "D141", "D142", "D15", "D151", "D152", "D16",  "D17",  "D171", "D2",  "D21",
                   "D211", "D212", "D22", "D23",  "D231", "D24",  "D241", "D242", "D25",  "D251", "D252"}) +
           ParyPW({"A1", "A2"}) + ParyPW({"D26", "E", "E1", "E2", "E3", "E4", "E5"});
}

// Position rows of the supplement: name, amounts, order and print attributes of the dictionary row.
QList<Kolumna> PozycjaUzupelnienia()
{
    return {I("ID_S_SPRPO"), V("NAZWA", 255)};
}

QList<Kolumna> AtrybutyPozycji()
{
    return {I("KOLEJ"), I("PARENT"), TN("POGRUB"), F("MNOZNIKSUM")};
}

void DodajNadwyzkeDeficyt(Katalog& k)
{
    // QVF2 has every symbol too: the XML reader writes them into its buffer and skips a missing column
    // without a word, so an amount would be lost.
    k.Dodaj(Pozycje("QVF2", KwotyNDS()));
    k.Dodaj(PozycjeKalmeno("F2", KwotyNDS()));

    const QList<Kolumna> uzupelnienie = PozycjaUzupelnienia() + QList<Kolumna>{N("R1"), N("R4")} + AtrybutyPozycji();
    k.Dodaj(Pozycje("QVF2UZUPELNIENIE", uzupelnienie));
    // The sibling's supplements carry a two-character period code.
    k.Dodaj(T("F2UZUPELNIENIE", KalmenoZBuforem, ProwadzaceKalmeno(2) + uzupelnienie, {"IDD"},
              {Idx("F2UZUPELNIENIE_IDSPRAW", {"IDSPRAW"})}));
    k.Dodaj(T("F2H", KalmenoZBuforem,
              Kolumny({ProwadzaceKalmeno(2), PozycjaUzupelnienia(), {V("KOD", 10)}, Kwoty("KZ", {"", "1", "2", "P"}),
                       AtrybutyPozycji()}),
              {"IDD"}, {Idx("F2H_IDSPRAW", {"IDSPRAW"})}));
}

// ---- Rb-Z, older Rb-N ---------------------------------------------------------------------------

QList<Kolumna> KwotyZ()
{
    QList<Kolumna> out;
    const QStringList sufiksyE{"", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"};
    for (const char* wiersz : {"E", "E1", "E11", "E12", "E2", "E21", "E22", "E3", "E4", "E41", "E42"})
        out += Kwoty(wiersz, sufiksyE);
    const QStringList sufiksyF{"", "F", "R", "P", "S", "U"};
    out += Kwoty("F2", sufiksyF + QStringList{"I"});
    out += Kwoty("F7", sufiksyF);
    out += Kwoty("F8", sufiksyF + QStringList{"I"});
    out += Kwoty("F9", sufiksyF);
    out += Kwoty("F10", sufiksyF);
    out += Kwoty("F11", sufiksyF);
    out += Kwoty("F12", sufiksyF + QStringList{"I"});
    return out;
}

QList<Kolumna> KredytyPozyczki()
{
    return Kolumny({{SI("LP")},
                    Kwoty("KP", {"B", "BD", "I", "ID", "B1", "B1D", "I1", "I1D", "B2", "B2D", "I2", "I2D"}),
                    Kwoty("KP_", {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "D1", "D2"})});
}

QList<Kolumna> UmowyNaLataNastepne()
{
    return {SI("LP"), N("ZBAN"), D("ZBAP"), D("ZBAS"), D("ZBAZ"), SI("ZBAU"),
            N("ZBBN"), D("ZBBP"), D("ZBBS"), D("ZBBZ"), SI("ZBBU")};
}

QList<Kolumna> ListaJednostek()
{
    return {I("NUMER"),           V("LP", 5),         Wym(Dom(I("PARENT"), "0")), V("QVREGON", 9),
            V("QVREGON_2", 5),    I("ID_JEDNOSTKI"),  V("URZAD", 252)};
}

QList<Kolumna> KwotyN()
{
    QList<Kolumna> out;
    const QStringList sufiksy{"", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "ZO", "ZZ", "ZF"};
    for (const char* wiersz : {"N", "N1", "N11", "N2", "N21", "N3", "N4", "N41"})
        out += Kwoty(wiersz, sufiksy);
    return out;
}

void DodajZobowiazania(Katalog& k)
{
    k.Dodaj(Pozycje("QVZ2", KwotyZ()));
    k.Dodaj(Pozycje("QVZ2KP", KredytyPozyczki()));
    k.Dodaj(Pozycje("QVZ2ZB", UmowyNaLataNastepne()));
    // Foreign credits (KZO is the interest rate) and issued securities of the older layout.
    k.Dodaj(Pozycje("QVZ2KZ", {SI("LP"), N("KZN"), V("KZW", 3), F("KZO"), D("KDZ"), D("KDS")}));
    k.Dodaj(Pozycje("QVZ2PW", {SI("LP"), V("PI", 1), N("PWN"), V("PWE", 3), D("PDE"), D("PDW")}));
    k.Dodaj(Pozycje("QVZ2JEDNOSTKI", ListaJednostek(), {Idx("QVZ2JEDNOSTKI_IDSPRAW", {"IDSPRAW"})}));

    k.Dodaj(PozycjeKalmeno("Z2", KwotyZ()));
    k.Dodaj(PozycjeKalmeno("Z2KP", KredytyPozyczki()));
    k.Dodaj(PozycjeKalmeno("Z2JEDNOSTKI", ListaJednostek(), {Idx("Z2JEDNOSTKI_IDSPRAW", {"IDSPRAW"})}));
    k.Dodaj(BuforKalmeno("BUF_Z2ZB", "BUF_Z2ZB_BUF_ID", UmowyNaLataNastepne()));

    k.Dodaj(Pozycje("QVN2", KwotyN()));
}

// ---- Rb-N (2008 layout), Rb-ZN --------------------------------------------------------------------

QList<Kolumna> WierszPozycji(const QList<Kolumna>& kwoty)
{
    return Kolumny({{I("ID_S_SPRPO"), V("NAZWA", 255)}, kwoty, {I("KOLEJ"), I("PARENT")}});
}

const QStringList kSektory{"K_0", "KO", "KF", "KR", "KP", "KS", "KU", "KC", "KK", "KI", "KB", "KG", "KD", "ZO", "ZZ", "ZF"};

void DodajNaleznosci(Katalog& k)
{
    const QList<Kolumna> a = WierszPozycji(Kwoty("", kSektory));
    const QList<Kolumna> b = WierszPozycji(Kwoty("", {"K_0", "F", "R", "P", "S", "U", "Z"}));
    k.Dodaj(Pozycje("QVN21", a));
    k.Dodaj(Pozycje("QVN21B", b));
    k.Dodaj(PozycjeKalmeno("N21", a));
    k.Dodaj(BuforKalmeno("BUF_N21B", "BUF_N21B_BUF_ID", b));

    // State Treasury liabilities (PODTYPSPR "ZNZ") and receivables ("ZNN") of one budget part.
    const QList<Kolumna> zn =
        Kolumny({{V("CZESC", 5), I("ID_S_SPRPO"), V("PODTYPSPR", 4), V("NAZWA", 255)}, Kwoty("", kSektory),
                 {I("KOLEJ"), I("PARENT")}});
    // REGON_2 of QVZN2 is 9 wide and ZN2's index keeps its misspelt name: both as the upgrade makes them.
    k.Dodaj(T("QVZN2", TeravoZBuforem, Prowadzace(9) + zn, {"IDD"}, {Idx("QVZN2_IDX_IDSPRAW", {"IDSPRAW"})}));
    k.Dodaj(PozycjeKalmeno("ZN2", zn, {Idx("ZN2_IDX_IDPSRAW", {"IDSPRAW"})}));
}

// ---- Rb-PDP, lost incomes -----------------------------------------------------------------------

QList<Kolumna> KwotyPDP()
{
    QList<Kolumna> out = Kwoty("", {"A1WP", "U1", "UU1P", "UUU1P", "UUU1PZ", "UUU1PR", "A2W", "A3W"});
    for (const char* n : {"4", "5", "6", "7"}) {
        const QString s = QString::fromLatin1(n);
        out += Kwoty("", {"A" + s + "W", "U" + s, "UU" + s, "UUU" + s, "UUU" + s + "Z", "UUU" + s + "R"});
    }
    for (const char* n : {"8", "9", "10", "11", "111"}) {
        const QString s = QString::fromLatin1(n);
        out += Kwoty("", {"A" + s + "W", "UU" + s, "UUU" + s, "UUU" + s + "Z", "UUU" + s + "R"});
    }
    out += Kwoty("AA", {"1WP", "4W", "5W", "6W", "7W", "8W", "9W", "10W", "11W", "111W"});
    return out;
}

QList<Kolumna> KwotyUtraconych()
{
    return Kwoty("", {"G",  "G1", "G2", "G3", "G4", "G5", "G6", "G7", "G8", "G9", "H",  "H1A", "H1B", "H2A", "H2B",
                      "L",  "I",  "I1", "I2", "I3", "I4", "J",  "J1", "J2", "J3", "J4", "K"});
}

void DodajPodatkowe(Katalog& k)
{
    k.Dodaj(Pozycje("QVP2", KwotyPDP()));
    k.Dodaj(PozycjeKalmeno("P2", KwotyPDP()));
    k.Dodaj(Pozycje("QVU2", KwotyUtraconych()));
    k.Dodaj(T("U2", Kalmeno, ProwadzaceKalmeno() + KwotyUtraconych(), {"IDD"}));
}

// ---- Rb-WS, Rb-ST ---------------------------------------------------------------------------------

void DodajWydatkiStrukturalneIRachunki(Katalog& k)
{
    const QList<Kolumna> ws = WierszPozycji({N("PREV"), N("CURR")});
    k.Dodaj(Pozycje("QVWS", ws));
    k.Dodaj(BuforKalmeno("BUF_WS", "BUF_WS_BUF_ID", ws));

    const QList<Kolumna> st = Kwoty("R", {"VEK", "N", "D", "R", "QV", "OG", "FP", "DW"});
    k.Dodaj(Pozycje("QVRBST", st));
    k.Dodaj(BuforKalmeno("BUF_RBST", "BUF_RBST_BUF_ID", st));
}

} // namespace

void DodajTabeleSprawozdania(Katalog& k)
{
    DodajNaglowki(k);
    DodajSatelity(k);
    DodajRejestr(k);
    DodajDochodyWydatki(k);
    DodajNadwyzkeDeficyt(k);
    DodajZobowiazania(k);
    DodajNaleznosci(k);
    DodajPodatkowe(k);
    DodajWydatkiStrukturalneIRachunki(k);
}

} // namespace schema
