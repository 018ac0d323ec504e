// Balance cross-report rules from the fourth quarter of 2008, when the statement of changes in the
// fund got its new layout: the old rules end on 2008-09-30, the new ones start on 2008-10-01.

#include "RegulyKrokow.h"
#include "RegulySlownika.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/connection/Connection.h"

namespace {

// Rules 1 to 8 (the sum checks of the fund statement) also go into the sibling's S_BLEDY; rules
// 37 to 40 keep the comparison of N with A.II, valid since 2007-10-01.
const WierszReguly kReguly2008kw4[] = {
    {"QVS_BLEDY", "FJ", "PREV", 1, "FJ8_II_PREV_SUM", "PREV", "II=II.1+II.2+II.3+II.4+II.5+II.6+II.7+II.8+II.9", "PREV",
     "Łączna wartość zwiększeń powinna być równa sumie wszystkich składowych",
     nullptr, true},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ8_II_CURR_SUM", "CURR", "II=II.1+II.2+II.3+II.4+II.5+II.6+II.7+II.8+II.9", "CURR",
     "Łączna wartość zwiększeń powinna być równa sumie wszystkich składowych",
     nullptr, true},
    {"QVS_BLEDY", "FJ", "PREV", 1, "FJ8_III_PREV_SUM", "PREV", "III=III.1+III.2+III.3+III.4+III.5+III.6+III.7+III.8+III.9+III.10", "PREV",
     "Łączna wartość zmniejszeń powinna być równa sumie wszystkich składowych",
     nullptr, true},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ8_III_CURR_SUM", "CURR", "III=III.1+III.2+III.3+III.4+III.5+III.6+III.7+III.8+III.9+III.10", "CURR",
     "Łączna wartość zmniejszeń powinna być równa sumie wszystkich składowych",
     nullptr, true},
    {"QVS_BLEDY", "FJ", "PREV", 1, "FJ8_IV_PREV_SUM", "PREV", "IV=I+II-III", "PREV",
     "Fundusz jednostki na koniec okresu (BZ) powinnien być równy sumie funduszu jednostki na początek okresu (BO) i zwiększeń, pomniejszonej o zmniejszenia.",
     nullptr, true},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ8_IV_CURR_SUM", "CURR", "IV=I+II-III", "CURR",
     "Fundusz jednostki na koniec okresu (BZ) powinnien być równy sumie funduszu jednostki na początek okresu (BO) i zwiększeń, pomniejszonej o zmniejszenia.",
     nullptr, true},
    {"QVS_BLEDY", "FJ", "PREV", 1, "FJ8_VII_PREV_SUM", "PREV", "VII=IV-V-VI", "PREV",
     "Fundusz powinien być równy funduszowi jednostki na koniec okresu (BZ) pomniejszonemu o wynik finansowy netto i nadwyżkę dochodów, środków obrotowych, odpisy z wyniku finansowego",
     nullptr, true},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ8_VII_CURR_SUM", "CURR", "VII=IV-V-VI", "CURR",
     "Fundusz powinien być równy funduszowi jednostki na koniec okresu (BZ) pomniejszonemu o wynik finansowy netto i nadwyżkę dochodów, środków obrotowych, odpisy z wyniku finansowego",
     nullptr, true},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_I_BILJ_A_I", "CURR", "I=A.I", "CURR",
     "Stan na koniec roku bieżącego \"Funduszu jednostki na początku okresu\" (I) powinien być równy stanowi na koniec roku \"Funduszu jednostki\" (AI) w pasywach bilansu jednostki",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_II1_BILJ_A_II1_1", "CURR", "II.1=A.II.1.1", "CURR",
     "Stan na koniec roku poprzedniego \"Zysku bilansowego za rok ubiegły\" (II.1) powinien być równy stanowi na początek roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_II_2_W_R4", "CURR", "II.2=Suma Rb28-S.R4", "CURR",
     "Stan na koniec roku bieżącego \"Zrealizowanych wydatków budżetowych\" (II.2) powinien być równy sumie \"Wydatków wykonanych\" (R4) w Rb-28S",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_III1_BILJ_AII1_2", "CURR", "III.1=A.II.1.2", "CURR",
     "Stan na koniec roku poprzedniego \"Straty za rok ubiegły\" (III.1) powinien być równy stanowi na początek roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_III2_D_R4", "CURR", "III.2=Suma Rb27-S.R4", "CURR",
     "Stan na koniec roku bieżącego \"Zrealizowanych dochodów budżetowych\" (III.2) powinien być równy sumie \"Dochodów wykonanych\" (R4) w Rb-27S",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_III_5_ZS_D_III", "CURR", "III.5=D.III", "CURR",
     "Stan na koniec roku bieżącego \"Pokrycia amortyzacji\" (III.5) powinien być równy stanowi na koniec roku bieżącego \"Pokrycia amortyzacji\" (D.III) w rachunkach zysków i strat",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "PREV", 10, "FJ8p_III_5_ZS_D_III", "PREV", "III.5=D.III", "PREV",
     "Stan na koniec roku poprzedniego \"Pokrycia amortyzacji\" (III.5) powinien być równy stanowi na koniec roku poprzedniego \"Pokrycia amortyzacji\" (D.III) w rachunkach zysków i strat",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_V_ZS_N", "CURR", "V=N", "CURR",
     "Stan na koniec roku bieżącego \"Wyniku netto\" (V) powinien być równy stanowi na koniec roku bieżącego \"Zysku (straty) netto\" (N) w rachunkach zysków i strat",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_V1_BILJ_A_II_1_1", "CURR", "V.1=A.II.1.1", "CURR",
     "Stan na koniec roku bieżącego \"Zysku netto\" (V.1) powinien być równy stanowi na koniec roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "PREV", 10, "FJ8p_V1_BILJ_A_II1_1", "PREV", "V.1p=A.II.1.1p", "PREV",
     "Stan na koniec roku poprzedniego \"Zysku netto\" (V.1) powinien być równy stanowi na początek roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_V2_BILJ_A_II_1_2", "CURR", "V.2=A.II.1.2", "CURR",
     "Stan na koniec roku bieżącego \"Straty netto\" (V.2) powinien być równy stanowi na koniec roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "PREV", 10, "FJ8p_V2_BILJ_A_II1_2", "PREV", "V.2p=A.II.1.2p", "PREV",
     "Stan na koniec roku poprzedniego \"Straty netto\" (V.2) powinien być równy stanowi na początek roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ8_IV_BILJ_A_I", "CURR", "IV BZ=A.I", "CURR",
     "Stan na koniec roku bieżącego \"Funduszu jednostki na koniec okresu (BZ) (poz.I+II-III)\" (IV) powinien być równy stanowi na koniec roku \"Funduszu jednostki\" w pasywach bilansu jednostki (A.I)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "PREV", 10, "FJ8p_IV_BILJ_A_I", "PREV", "IVp BZ=A.Ip", "PREV",
     "Stan na koniec roku poprzedniego \"Funduszu jednostki na koniec okresu (BZ) (poz.I+II-III)\" (IV) powinien być równy stanowi na koniec roku \"Funduszu jednostki\" w pasywach bilansu jednostki (A.I.)",
     nullptr, false},
    {"QVS_BLEDY", "BILJ", "SPOCZ", 2010, "BILJ8_A_I_FJ_I", "Stan pocz", "A.I.=I.", "SPOCZ",
     "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na początek okresu\" (I) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "BILJ", "SPOCZ", 2010, "BILJ8_A_II1_1_FJ_II1", "Stan pocz", "A.II.1.1=II.1", "SPOCZ",
     "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku bilansowego za rok ubiegły\" (II.1) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "BILJ", "SPOCZ", 2010, "BILJ8_AII1_2_FJ_III1", "Stan pocz", "A.II.1.2=III.1", "SPOCZ",
     "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty za rok ubiegły\" (III.1) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "BILJ", "SKON", 2010, "BILJ8_A_II1_1_FJ_V1", "Stan kon", "A.II.1.1=V.1", "SKON",
     "Stan na koniec roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku netto\" (V.1) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "BILJ", "SPOCZ", 2010, "BILJ8p_A_II1_1_FJ_V1", "Stan pocz", "A.II.1.1p=V.1p", "SPOCZ",
     "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku netto\" (V.1)) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "BILJ", "SKON", 2010, "BILJ8_A_II1_2_FJ_V2", "Stan kon", "A.II.1.2=V.2", "SKON",
     "Stan na koniec roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty netto\" (V.2) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "BILJ", "SPOCZ", 2010, "BILJ8p_A_II1_2_FJ_V2", "Stan pocz", "A.II.1.2p=V.2p", "SPOCZ",
     "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty netto\" (V.2) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "BILJ", "SKON", 2010, "BILJ8_A_I_FJ_IV", "Stan kon", "A.I.=IV.", "SKON",
     "Stan na koniec roku \"Funduszu jednostki\" (A.I) w pasywach powinien być równy stanowi \"Funduszu jednostki na koniec okresu (BZ) (poz.I+II-III)\" (IV) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "BILJ", "SPOCZ", 2010, "BILJ8p_A_I_FJ_IV", "Stan pocz", "A.I.p=IV.p", "SPOCZ",
     "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na koniec okresu (BZ) (poz.I+II-III)\" (IV) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "CURR", 10, "ZS8_D_III_FJ_III5", "CURR", "D.III=III.5", "CURR",
     "Stan na koniec roku bieżącego \"Pokrycia amortyzacji\" (D.III) powinien być równy stanowi na koniec roku bieżącego \"Pokrycia amortyzacji\" (III.5) w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "PREV", 10, "ZS8p_D_III_FJ_III5", "PREV", "D.IIIp=III.5p", "PREV",
     "Stan na koniec roku poprzedniego \"Pokrycia amortyzacji\" (D.III) powinien być równy stanowi na koniec roku poprzedniego \"Pokrycia amortyzacji\" (III.5) w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "CURR", 10, "ZS8_N_FJ_V", "CURR", "N=V", "CURR",
     "Stan na koniec roku bieżącego \"Zysku (straty) netto\" (N) powinien być równy stanowi na koniec roku bieżącego \"Wyniku netto za rok bieżący (+,-)\" (V) w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "D", "R4", 320, "D8_R4_FJ_III2", "R4", "R4=III.2", "R4",
     "Suma \"Dochodów wykonanych\" (R4) powinna być równa stanowi na koniec roku bieżącego \"Zrealizowanych dochodów budżetowych\" (III.2) w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "W", "R4", 8010, "W8_R4_FJ_II_2", "R4", "R4=II.2", "R4",
     "Suma \"Wydatków wykonanych\" (R4) powinna być równa stanowi na koniec roku bieżącego \"Zrealizowanych wydatków budżetowych\" (II.2) w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "CURR", 10, "ZS_N_BILJ_A_II_CURR", "CURR", "N=A.II", "CURR",
     "Stan na koniec roku bieżącego \"Zysku (straty) netto\" (N) powinien być równy stanowi na koniec roku \"Wyniku finansowego netto\" (A.II) w pasywach bilansu jednostki",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "PREV", 10, "ZS_N_BILJ_A_II_PREV", "PREV", "N=A.II", "PREV",
     "Stan na koniec roku poprzedniego \"Zysku (straty) netto\" (N) powinien być równy stanowi na początek roku \"Wyniku finansowego netto\" (A.II) w pasywach bilansu jednostki",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2010, "BILJ_A_II_ZS_N_CURR", "Stan kon", "A.II=N", "SKON",
     "Stan na koniec roku \"Wyniku finansowego netto\" (A.II) powinien być równy stanowi \"Zysku (straty) netto\" (N) na koniec roku bieżącego w rachunku zysków i strat",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2010, "BILJ_A_II_ZS_N_PREV", "Stan pocz", "A.II=N", "SPOCZ",
     "Stan na początek roku \"Wyniku finansowego netto\" (A.II) powinien być równy stanowi \"Zysku (straty) netto\" (N) na koniec roku poprzedniego w rachunku zysków i strat",
     nullptr, false},
};

// Pairs a position in kReguly2008kw4 with the rule it supersedes. No report type is stored here,
// because WpiszNowe takes it from the new rule; an old rule and its replacement must therefore
// share the same TYPSPR, as BILJ8_A_I_FJ_I and BILJ_A_I_FJ_I do.
struct StaraRegula {
    // One-based position of the new rule in kReguly2008kw4, not an array index: 9 means
    // FJ8_I_BILJ_A_I, the ninth row. Adding or removing a row in that table shifts the positions
    // after it, so these numbers have to move with it.
    int przedNumerem;
    // Name under which the old rule is stored in FUNKCJA; it must match the stored spelling, since
    // the rule is looked up by it.
    const char* funkcja;
};

// The old rule each new one replaces (embedded mode): FJ, ZS, D and W rules live in QVS_BLEDY, the
// BILJ rules in QVS_BLEDYPL.
const StaraRegula kStareReguly[] = {
    {9, "FJ_I_BILJ_A_I"},
    {10, "FJ_1_1_BILJ_A_II_1_1"},
    {11, "FJ_I_1_2_W_R4"},
    {12, "FJ_2_1_BILJ_A_II_1_2"},
    {13, "FJ_I_2_2_D_R4"},
    {14, "FJ_I_2_5_ZS_D_III"},
    {16, "FJ_I_3_ZS_N"},
    {17, "FJ_3a_BILJ_A_II_1_1"},
    {18, "FJ_3a_PREV_BILJ_A_II_1_1"},
    {19, "FJ_3b_BILJ_A_II_1_2"},
    {20, "FJ_3b_PREV_BILJ_A_II_1_2"},
    {21, "FJ_BZ_BILJ_A_I"},
    {22, "FJ_II_PREV_BILJ_A_I"},
    {23, "BILJ_A_I_FJ_I"},
    {24, "BILJ_A_II_1_1_FJ_I_I"},
    {25, "BILJ_A_II_1_2_FJ_2_I"},
    {26, "BILJ_A_II_1_1_FJ_3a"},
    {27, "BILJ_A_II_1_1_FJ_3a_PREV"},
    {28, "BILJ_A_II_1_2_FJ_3b"},
    {29, "BILJ_A_II_1_2_FJ_3b_PREV"},
    {30, "BILJ_A_I_FJ_II"},
    {31, "BILJ_A_I_FJ_II_PREV"},
    {32, "ZS_D_III_FJ_I_2_5"},
    {34, "ZS_N_FJ_I_3"},
    {35, "D_R4_FJ_I_2_2"},
    {36, "W_R4_FJ_I_1_2"},
};

// Names an old rule by report type and function together. Unlike StaraRegula it has to carry the
// type itself, because the server lists are closed on their own, before the new rules are walked,
// and there is no new rule at hand to take the type from.
struct RegulaTypu {
    const char* typspr;
    const char* funkcja;
};

// What the server step closes instead of the single old rules; names longer than the old width are
// closed under their cut spelling too.
const RegulaTypu kStareBILJSerwer[] = {
    {"BILJ", "BILJ_A_I_FJ_I"},        {"BILJ", "BILJ_A_II_1_1_FJ_I_I"},    {"BILJ", "BILJ_A_II_1_2_FJ_2_I"},
    {"BILJ", "BILJ_A_II_1_1_FJ_3a"},  {"BILJ", "BILJ_A_II_1_1_FJ_3a_PREV"}, {"BILJ", "BILJp_A_II_1_1_FJ_3a"},
    {"BILJ", "BILJ_A_II_1_2_FJ_3b"},  {"BILJ", "BILJ_A_II_1_2_FJ_3b_PREV"}, {"BILJ", "BILJp_A_II_1_2_FJ_3b"},
    {"BILJ", "BILJ_A_I_FJ_II"},       {"BILJ", "BILJ_A_I_FJ_II_PREV"},      {"BILJ", "BILJ_A_III_IV_FJ_3c"},
};
// Holds no FJ rules, because Wykonaj has by then ended the FJ rules in bulk by type. Compared with
// the ZS, D and W entries of kStareReguly it has one name more, ZSp_D_III_FJ_I_2_5, which has no
// counterpart in the embedded list.
const RegulaTypu kStareQVSerwer[] = {
    {"ZS", "ZS_D_III_FJ_I_2_5"}, {"ZS", "ZSp_D_III_FJ_I_2_5"}, {"ZS", "ZS_N_FJ_I_3"},
    {"D", "D_R4_FJ_I_2_2"},      {"W", "W_R4_FJ_I_1_2"},
};

// Last day on which the old rules are valid. It must stay exactly one day before the 2008-10-01
// that Nowa gives to the new rules, or a report date could fall under both sets or under neither.
const QDate kKoniecRegulDo2008(2008, 9, 30);

// Turns one table row into a complete dictionary rule. The position is passed in because the row
// itself has no start date, and the date depends on where the row stands in the table.
RegulaSlownika Nowa(const WierszReguly& w, int numer)
{
    RegulaSlownika r;
    r.Wczytaj(w);
    // Set after Wczytaj so that loading the row cannot replace it. Position 36, W8_R4_FJ_II_2,
    // starts on 2008-10-01, while position 37, ZS_N_BILJ_A_II_CURR, starts on 2007-10-01. The
    // bound 37 is tied to the row order: a rule added before the last four rows moves it.
    r.DPOCZ = numer >= 37 ? QDate(2007, 10, 1) : QDate(2008, 10, 1);
    return r;
}

// Finds the old rule by a linear search over the 26 pairs. The result points to a string literal,
// so nobody has to free it.
const char* StaraPrzed(int numer)
{
    for (const StaraRegula& s : kStareReguly)
        if (s.przedNumerem == numer)
            return s.funkcja;
    // A null result is a normal answer, not an error. Positions 15 and 33, the previous-year
    // comparisons of D.III with III.5, have no pair, so WpiszNowe inserts these rules without
    // closing anything first.
    return nullptr;
}

// Gives the table in which the old rule is closed, which may differ from the table the new rule
// goes into. Position 23 closes BILJ_A_I_FJ_I in QVS_BLEDYPL, but its replacement BILJ8_A_I_FJ_I
// is written to QVS_BLEDY, as its own row says.
QString TabelaStarej(const QString& typspr)
{
    return typspr == QLatin1String("BILJ") ? reguly::QVS_BLEDYPL : reguly::QVS_BLEDY;
}

// Both twins write the same rules; they differ in what they close. A rule is inserted only where
// its type and function are missing, so a second run adds nothing.
void WpiszNowe(db::Connection* baza, OknoPostepuRegul& postep, bool serwer)
{
    // Counts rows from 1 and is raised before its first use, so the first rule is number 1. Four
    // things depend on this count: the start date in Nowa, the pairs in kStareReguly, the range 9
    // to 36 and the limit 8 below. Reordering the table means checking all of them.
    int numer = 0;
    for (const WierszReguly& w : kReguly2008kw4) {
        ++numer;
        const RegulaSlownika r = Nowa(w, numer);
        // Only the embedded step closes old rules one by one here; the server step has already
        // closed its own two lists in Wykonaj. Rules 1 to 8 and 37 to 40 replace no single old
        // rule, so they fall outside the range.
        if (!serwer && numer >= 9 && numer <= 36)
            if (const char* stara = StaraPrzed(numer)) {
                // Takes the type from the new rule and the name from the pair. For position 35 it
                // closes D_R4_FJ_I_2_2 of type D in QVS_BLEDY with the end date 2008-09-30, and
                // the insert below then adds D8_R4_FJ_III2, valid from the next day.
                reguly::ZamknijRegule(baza, TabelaStarej(r.TYPSPR), r.TYPSPR, QString::fromLatin1(stara), kKoniecRegulDo2008, true);
                postep.Krok();
            }
        // The target comes from the row and not from TabelaStarej. The BILJ rules 23 to 31 name
        // QVS_BLEDY, while the BILJ rules 39 and 40 name QVS_BLEDYPL, so the type alone would not
        // give the right table.
        reguly::WstawReguleJesliBrak(baza, reguly::Tekst(w.tabela), r);
        postep.Krok();
        // The sum checks are written twice with the same values. Each insert makes its own test
        // for a missing rule, so when only one of the two tables already has the rule, the other
        // still receives it.
        if (numer <= 8) {
            reguly::WstawReguleJesliBrak(baza, reguly::S_BLEDY, r);
            postep.Krok();
        }
    }
}

// Common body of both public steps: it ends the old FJ rules in bulk, closes the server lists when
// serwer is set, then writes the new rules. The texts in funkcja and komunikat are used only when
// something throws; tekst and kroki go to the progress window.
bool Wykonaj(KontekstAktualizacji& k, bool serwer, const QString& tekst, int kroki, const QString& funkcja,
             const QString& komunikat)
{
    // Created before the transaction and outside the try block, so it is destroyed after the
    // transaction and is still alive while the handler below runs.
    OknoPostepuRegul postep(tekst, kroki);
    // Also stands outside the try block, because the handler needs it. An exception from opening
    // the transaction is therefore not turned into a false result but goes to the caller.
    db::Transaction transakcja(k.DB_QV, db::Transaction::JoinRunning);
    try {
        // The rules of the old fund-statement layout end; the new ones (FJ8...) are never closed, so
        // that a repeated step leaves them in force.
        const QString fj = QStringLiteral("FJ");
        // Both tables are covered because FJ rules are kept in each of them: the new sum checks 1
        // to 8 go into S_BLEDY as well as QVS_BLEDY. The name pattern also spares the
        // previous-year rules, whose names begin with FJ8p.
        for (const QString& t : {reguly::S_BLEDY, reguly::QVS_BLEDY}) {
            // The two filters differ in DKON. The embedded one picks only rules that are still
            // open, so a rule that already has an end date keeps it; the server one selects by
            // type and name alone. The bound values must follow the order of the question marks,
            // with the type first and the pattern last.
            if (serwer)
                reguly::UstawKoniec(k.DB_QV, t, kKoniecRegulDo2008, QStringLiteral("TYPSPR = ? AND FUNKCJA NOT LIKE ?"),
                                    {fj, QStringLiteral("FJ8%")});
            else
                reguly::UstawKoniec(k.DB_QV, t, kKoniecRegulDo2008,
                                    QStringLiteral("TYPSPR = ? AND DKON = ? AND FUNKCJA NOT LIKE ?"),
                                    {fj, reguly::kOtwarta, QStringLiteral("FJ8%")});
            postep.Krok();
        }
        // Has to be done here, because WpiszNowe closes nothing when serwer is set. Without this
        // block the old BILJ, ZS, D and W rules would stay in force beside their replacements.
        if (serwer) {
            for (const RegulaTypu& s : kStareBILJSerwer) {
                // The list decides the table, so an entry placed in the wrong list would be looked
                // for in the wrong table. This list is for QVS_BLEDYPL and the next one for
                // QVS_BLEDY, the same split that TabelaStarej makes by type for the embedded step.
                reguly::ZamknijRegule(k.DB_QV, reguly::QVS_BLEDYPL, QString::fromLatin1(s.typspr),
                                      QString::fromLatin1(s.funkcja), kKoniecRegulDo2008, true);
                postep.Krok();
            }
            for (const RegulaTypu& s : kStareQVSerwer) {
                reguly::ZamknijRegule(k.DB_QV, reguly::QVS_BLEDY, QString::fromLatin1(s.typspr),
                                      QString::fromLatin1(s.funkcja), kKoniecRegulDo2008, true);
                postep.Krok();
            }
        }
        // Runs after the closing above, inside the same transaction, so that ending the old rules
        // and adding the new ones are committed together when nothing fails.
        WpiszNowe(k.DB_QV, postep, serwer);
        // Kept inside the try block, so a failing commit is reported and answered with false like
        // a failing statement.
        transakcja.commit();
        return true;
    } catch (...) {
        // Called while the exception is still being handled, before anything else touches the
        // transaction. The handler catches every exception type and does not rethrow, so the
        // caller learns of the failure only from the result.
        ZglosBladKroku(funkcja, komunikat);
        reguly::ZatwierdzZrobione(transakcja);
        return false;
    }
}

} // namespace

// Embedded variant: old rules are closed one by one, each just before its replacement is inserted,
// and the bulk closing of FJ rules touches only open ones.
bool WpiszBilansoweWSlowniki2008kw4(KontekstAktualizacji& k)
{
    return Wykonaj(k, false, QStringLiteral("Aktualizacja weryfikacji błędów (bilansowe z 2008r.)"), 86,
                   QStringLiteral("uUpgradeData.WpiszBilansoweWSlowniki2008kw4"),
                   QStringLiteral("Nie dodano funkcji weryfikacji sprawozdań bilansowych (od 4 kwartału 2008r.) do tabel "
                                  "słowników błędów."));
}

// Server variant: it closes the two fixed lists up front and inserts the same 40 rules. Its lists
// also name a few old rules that the embedded step does not, such as BILJ_A_III_IV_FJ_3c.
bool WpiszBilansoweWSlowniki2008kw4_IB(KontekstAktualizacji& k)
{
    return Wykonaj(k, true, QStringLiteral("Aktualizacja weryfikacji błędów (bilansowe od 2008r.)"), 63,
                   QStringLiteral("uUpgradeData.WpiszBilansoweWSlowniki2008kw4_IB"),
                   QStringLiteral("Nie dodano funkcji weryfikacji sprawozdań bilansowych (obowiązujących od 4 kwartału "
                                  "2008r.) do \"firebird-owych\" tabel słowników błędów."));
}
