// Balance cross-report rules (unit balance sheet, profit and loss, changes in the fund, Rb-27S and
// Rb-28S) that serve the statements up to the third quarter of 2008.

#include "RegulyKrokow.h"
#include "RegulySlownika.h"
#include "schema/ladder/uUpgradeData.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/connection/Connection.h"

namespace {

// Rules 1 to 17 go into QVS_BLEDY, 18 to 26 into QVS_BLEDYPL.
const WierszReguly kRegulyBilansowe[] = {
    {"QVS_BLEDY", "D", "R4", 310, "D_R4_FJ_I_2_2", "R4", "R4=I.2.2", "R4",
     "Suma \"Dochodów wykonanych\" (R4) powinna być równa stanowi na koniec roku bieżącego \"Zrealizowanych dochodów budżetowych\" (I.2.2) w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDY", "W", "R4", 8000, "W_R4_FJ_I_1_2", "R4", "R4=I.1.2", "R4",
     "Suma \"Wydatków wykonanych\" (R4) powinna być równa stanowi na koniec roku bieżącego \"Zrealizowanych wydatków budżetowych\" (I.1.2) w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDY", "ZS", "CURR", 1, "ZS_D_III_FJ_I_2_5", "CURR", "D.III=I.2.5", "CURR",
     "Stan na koniec roku bieżącego \"Pokrycia amortyzacji\" (D.III) powinien być równy stanowi na koniec roku bieżącego \"Pokrycia amortyzacji\" (I.2.5) w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDY", "ZS", "CURR", 1, "ZS_N_FJ_I_3", "CURR", "N=I.3", "CURR",
     "Stan na koniec roku bieżącego \"Zysku (straty) netto\" (N) powinien być równy stanowi na koniec roku bieżącego \"Wyniku netto\" (I.3) w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDY", "ZS", "PREV", 1, "ZS_N_BILJ_A_II_PREV", "PREV", "N=A.II", "PREV",
     "Stan na koniec roku poprzedniego \"Zysku (straty) netto\" (N) powinien być równy stanowi na początek roku \"Wyniku finansowego netto\" (A.II) w pasywach bilansu jednostki",
     "GMPW", false},
    {"QVS_BLEDY", "ZS", "CURR", 1, "ZS_N_BILJ_A_II_CURR", "CURR", "N=A.II", "CURR",
     "Stan na koniec roku bieżącego \"Zysku (straty) netto\" (N) powinien być równy stanowi na koniec roku \"Wyniku finansowego netto\" (A.II) w pasywach bilansu jednostki",
     "GMPW", false},
    {"QVS_BLEDY", "FJ", "PREV", 1, "FJ_I_BILJ_A_I", "PREV", "I=A.I", "PREV",
     "Stan na koniec roku bieżącego \"Funduszu jednostki na początku okresu\" (I) powinien być równy stanowi na koniec roku \"Funduszu jednostki\" (AI) w pasywach bilansu jednostki",
     "GMPWZ", false},
    {"QVS_BLEDY", "FJ", "PREV", 1, "FJ_1_1_BILJ_A_II_1_1", "PREV", "1.1=A.II.1.1", "PREV",
     "Stan na koniec roku poprzedniego \"Zysku bilansowego za rok ubiegły\" (1.1) powinien być równy stanowi na początek roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     "GMPW", false},
    {"QVS_BLEDY", "FJ", "PREV", 1, "FJ_2_1_BILJ_A_II_1_2", "PREV", "2.1=A.II.1.2", "PREV",
     "Stan na koniec roku poprzedniego \"Straty za rok ubiegły\" (1.2) powinien być równy stanowi na początek roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     "GMPW", false},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ_3a_BILJ_A_II_1_1", "CURR", "3.a)=A.II.1.1", "CURR",
     "Stan na koniec roku bieżącego \"Zysku netto\" (3.a)) powinien być równy stanowi na koniec roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     "GMPWZ", false},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ_3b_BILJ_A_II_1_2", "CURR", "3.b)=A.II.1.2", "CURR",
     "Stan na koniec roku bieżącego \"Straty netto\" (3.b)) powinien być równy stanowi na koniec roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     "GMPWZ", false},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ_3c_BILJ_A_III_IV", "CURR", "3.c)=A.III lub A.IV", "CURR",
     "Stan na koniec roku bieżącego \"Odpisów z zysku\" (3.c)) powinien być równy stanowi na koniec roku \"Nadwyżki środków obrotowych\" lub \"Odpisów z wyniku finansowego\" w pasywach bilansu jednostki (A.III lub A.IV) (UWAGA: \"Wynik\" pokazuje sumę A.III+A.IV)",
     "GMPWZ", false},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ_BZ_BILJ_A_I", "CURR", "BZ=A.I", "CURR",
     "Stan na koniec roku bieżącego \"Funduszu jednostki na koniec okresu\" (BZ) powinien być równy stanowi na koniec roku \"Funduszu jednostki\" w pasywach bilansu jednostki (A.I)",
     "GMPWZ", false},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ_I_2_5_ZS_D_III", "CURR", "I.2.5=D.III", "CURR",
     "Stan na koniec roku bieżącego \"Pokrycia amortyzacji\" (I.2.5) powinien być równy stanowi na koniec roku bieżącego \"Pokrycia amortyzacji\" (D.III) w rachunkach zysków i strat",
     "GMPW", false},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ_I_3_ZS_N", "CURR", "I.3=N", "CURR",
     "Stan na koniec roku bieżącego \"Wyniku netto\" (I.3) powinien być równy stanowi na koniec roku bieżącego \"Zysku (straty) netto\" (N) w rachunkach zysków i strat",
     "GMPW", false},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ_I_1_2_W_R4", "CURR", "I.1.2=Suma Rb28-S.R4", "CURR",
     "Stan na koniec roku bieżącego \"Zrealizowanych wydatków budżetowych\" (I.1.2) powinien być równy sumie \"Wydatków wykonanych\" (R4) w Rb-28S",
     "GMPW", false},
    {"QVS_BLEDY", "FJ", "CURR", 1, "FJ_I_2_2_D_R4", "CURR", "I.2.2=Suma Rb27-S.R4", "CURR",
     "Stan na koniec roku bieżącego \"Zrealizowanych dochodów budżetowych\" (I.2.2) powinien być równy sumie \"Dochodów wykonanych\" (R4) w Rb-27S",
     "GMPW", false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2001, "BILJ_A_I_FJ_I", "Stan pocz", "A.I.=I.", "SPOCZ",
     "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na początku okresu\" (I) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2001, "BILJ_A_II_1_1_FJ_I_I", "Stan pocz", "A.II.1.1=1.1", "SPOCZ",
     "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku bilansowego za rok ubiegły\" (1.1) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2001, "BILJ_A_II_1_2_FJ_2_I", "Stan pocz", "A.II.1.2=2.1", "SPOCZ",
     "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty za rok ubiegły\" (2.1) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2001, "BILJ_A_II_1_1_FJ_3a", "Stan kon", "A.II.1.1=3.a", "SKON",
     "Stan na koniec roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku netto\" (3.a) na koniec roku bieżącego w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2001, "BILJ_A_II_1_2_FJ_3b", "Stan kon", "A.II.1.2=3.b", "SKON",
     "Stan na koniec roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty netto\" (3.b) na koniec roku bieżącego w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2001, "BILJ_A_III_IV_FJ_3c", "Stan kon", "A.III lub A.IV=3.c", "SKON",
     "Stan na koniec roku \"Nadwyżki środków obrotowych\" (A.III) lub \"Odpisów z wyniku finansowego\" (A.IV) w pasywach powinien być równy stanowi \"Odpisów z zysku\" (3.c)) na koniec roku bieżącego w zmianach w funduszu jedn. (UWAGA:\"Wynik\" jest sumą A.III+A.IV)",
     "GMPW", false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2001, "BILJ_A_I_FJ_II", "Stan kon", "A.I.=II.", "SKON",
     "Stan na koniec roku \"Funduszu jednostki\" (A.I) w pasywach powinien być równy stanowi \"Funduszu jednostki na koniec okresu (BZ)\" (II) na koniec roku bieżącego w zmianach w funduszu jedn.",
     "GMPW", false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2001, "BILJ_A_II_ZS_N_PREV", "Stan pocz", "A.II=N", "SPOCZ",
     "Stan na początek roku \"Wyniku finansowego netto\" (A.II) powinien być równy stanowi \"Zysku (straty) netto\" (N) na koniec roku poprzedniego w rachunku zysków i strat",
     "GMPW", false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2001, "BILJ_A_II_ZS_N_CURR", "Stan kon", "A.II=N", "SKON",
     "Stan na koniec roku \"Wyniku finansowego netto\" (A.II) powinien być równy stanowi \"Zysku (straty) netto\" (N) na koniec roku bieżącego w rachunku zysków i strat",
     "GMPW", false},
};

// The rules with limited validity, which WpiszStareBilansoweWSlowniki writes. Their position
// matters: PorownanieWyniku picks rows by their number counted from 1, so a row added or moved
// before number 32 means changing the numbers there too. In the expressions {p} marks a value from
// the earlier period: FJ_1_1_BILJ_A_II_1_1 compares the current 1.1 with A.II.1.1{p}, which its
// text calls the balance at the start of the year. Many names also occur in kRegulyBilansowe,
// mostly with another KOLEJN, such as 10 against 1 or 2010 against 2001.
const WierszReguly kStareBilansowe[] = {
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_I_BILJ_A_I", "CURR", "BO=A.I{p}", "CURR",
     "Stan na koniec roku bieżącego \"Funduszu jednostki na początek okresu\" (I) powinien być równy stanowi na początek roku \"Funduszu jednostki\" (A.I.) w pasywach bilansu jednostki",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_1_1_BILJ_A_II_1_1", "CURR", "1.1=A.II.1.1{p}", "CURR",
     "Stan na koniec roku bieżącego \"Zysku bilansowego za rok ubiegły\" (1.1) powinien być równy stanowi na początek roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_I_1_2_W_R4", "CURR", "I.1.2=Suma Rb28-S.R4", "CURR",
     "Stan na koniec roku bieżącego \"Zrealizowanych wydatków budżetowych\" (I.1.2) powinien być równy sumie \"Wydatków wykonanych\" (R4) w Rb-28S",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_2_1_BILJ_A_II_1_2", "CURR", "2.1=A.II.1.2{p}", "CURR",
     "Stan na koniec roku bieżącego \"Straty za rok ubiegły\" (2.1) powinien być równy stanowi na początek roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_I_2_2_D_R4", "CURR", "I.2.2=Suma Rb27-S.R4", "CURR",
     "Stan na koniec roku bieżącego \"Zrealizowanych dochodów budżetowych\" (I.2.2) powinien być równy sumie \"Dochodów wykonanych\" (R4) w Rb-27S",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_I_2_5_ZS_D_III", "CURR", "I.2.5=D.III", "CURR",
     "Stan na koniec roku bieżącego \"Pokrycia amortyzacji\" (I.2.5) powinien być równy stanowi na koniec roku bieżącego \"Pokrycia amortyzacji\" (D.III) w rachunkach zysków i strat",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "PREV", 10, "FJp_I_2_5_ZS_D_III", "PREV", "I.2.5{p}=D.III{p}", "PREV",
     "Stan na koniec roku poprzedniego \"Pokrycia amortyzacji\" (I.2.5) powinien być równy stanowi na koniec roku poprzedniego \"Pokrycia amortyzacji\" (D.III) w rachunkach zysków i strat",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_I_3_ZS_N", "CURR", "I.3=N", "CURR",
     "Stan na koniec roku bieżącego \"Wyniku netto\" (I.3) powinien być równy stanowi na koniec roku bieżącego \"Zysku (straty) netto\" (N) w rachunkach zysków i strat",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_3a_BILJ_A_II_1_1", "CURR", "3.a=A.II.1.1", "CURR",
     "Stan na koniec roku bieżącego \"Zysku netto\" (3.a)) powinien być równy stanowi na koniec roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "PREV", 10, "FJp_3a_BILJ_A_II_1_1", "PREV", "3.a{p}=A.II.1.1{p}", "PREV",
     "Stan na koniec roku poprzedniego \"Zysku netto\" (3.a)) powinien być równy stanowi na początek roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_3b_BILJ_A_II_1_2", "CURR", "3.b=A.II.1.2", "CURR",
     "Stan na koniec roku bieżącego \"Straty netto\" (3.b)) powinien być równy stanowi na koniec roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "PREV", 10, "FJp_3b_BILJ_A_II_1_2", "PREV", "3.b{p}=A.II.1.2{p}", "PREV",
     "Stan na koniec roku poprzedniego \"Straty netto\" (3.b)) powinien być równy stanowi na początek roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_3c_BILJ_A_III_IV", "CURR", "3.c)=A.III lub A.IV", "CURR",
     "Stan na koniec roku bieżącego \"Odpisów z zysku\" (3.c)) powinien być równy stanowi na koniec roku \"Nadwyżki środków obrotowych\" lub \"Odpisów z wyniku finansowego\" w pasywach bilansu jednostki (A.III lub A.IV) (UWAGA: \"Wynik\" pokazuje sumę A.III+A.IV)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "CURR", 10, "FJ_BZ_BILJ_A_I", "CURR", "BZ=A.I", "CURR",
     "Stan na koniec roku bieżącego \"Funduszu jednostki na koniec okresu\" (BZ) powinien być równy stanowi na koniec roku \"Funduszu jednostki\" w pasywach bilansu jednostki (A.I)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", "PREV", 10, "FJ_II_PREV_BILJ_A_I", "PREV", "BZ{p}=A.I{p}", "PREV",
     "Stan na koniec roku poprzedniego \"Funduszu jednostki na koniec okresu\" (II) powinien być równy stanowi na koniec roku \"Funduszu jednostki\" (AI) w pasywach bilansu jednostki",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2010, "BILJ_A_I_FJ_I", "Stan pocz", "A.I.{p}=I", "SPOCZ",
     "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na początek okresu\" (I) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2010, "BILJ_A_II_1_1_FJ_I_I", "Stan pocz", "A.II.1.1{p}=1.1", "SPOCZ",
     "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku bilansowego za rok ubiegły\" (1.1) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2010, "BILJ_A_II_1_2_FJ_2_I", "Stan pocz", "A.II.1.2{p}=2.1", "SPOCZ",
     "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty za rok ubiegły\" (2.1) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2010, "BILJ_A_II_1_1_FJ_3a", "Stan kon", "A.II.1.1=3.a", "SKON",
     "Stan na koniec roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku netto\" (3.a) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2010, "BILJp_A_II_1_1_FJ_3a", "SPOCZ", "A.II.1.1{p}=3.a{p}", "SPOCZ",
     "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku netto\" (3.a)) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2010, "BILJ_A_II_1_2_FJ_3b", "Stan kon", "A.II.1.2=3.b", "SKON",
     "Stan na koniec roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty netto\" (3.b) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2010, "BILJp_A_II_1_2_FJ_3b", "SPOCZ", "A.II.1.2{p}=3.b{p}", "SPOCZ",
     "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty netto\" (3.b)) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2010, "BILJ_A_III_IV_FJ_3c", "Stan kon", "A.III lub A.IV=3.c", "SKON",
     "Stan na koniec roku \"Nadwyżki środków obrotowych\" (A.III) lub \"Odpisów z wyniku finansowego\" (A.IV) w pasywach powinien być równy stanowi \"Odpisów z zysku\" (3.c)) na koniec roku bieżącego w zmianach w funduszu jedn. (UWAGA:\"Wynik\" jest sumą A.III+A.IV)",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2010, "BILJ_A_I_FJ_II", "Stan kon", "A.I.=II.", "SKON",
     "Stan na koniec roku \"Funduszu jednostki\" (A.I) w pasywach powinien być równy stanowi \"Funduszu jednostki na koniec okresu (BZ)\" (II) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2010, "BILJ_A_I_FJ_II_PREV", "SPOCZ", "A.I.{p}=II.{p}", "SPOCZ",
     "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na koniec okresu\" (II) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SKON", 2010, "BILJ_A_II_ZS_N_CURR", "Stan kon", "A.II=N", "SKON",
     "Stan na koniec roku \"Wyniku finansowego netto\" (A.II) powinien być równy stanowi \"Zysku (straty) netto\" (N) na koniec roku bieżącego w rachunku zysków i strat",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", "SPOCZ", 2010, "BILJ_A_II_ZS_N_PREV", "Stan pocz", "A.II{p}=N{p}", "SPOCZ",
     "Stan na początek roku \"Wyniku finansowego netto\" (A.II) powinien być równy stanowi \"Zysku (straty) netto\" (N) na koniec roku poprzedniego w rachunku zysków i strat",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "CURR", 10, "ZS_D_III_FJ_I_2_5", "CURR", "D.III=I.2.5", "CURR",
     "Stan na koniec roku bieżącego \"Pokrycia amortyzacji\" (D.III) powinien być równy stanowi na koniec roku bieżącego \"Pokrycia amortyzacji\" (I.2.5) w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "PREV", 10, "ZSp_D_III_FJ_I_2_5", "PREV", "D.III{p}=I.2.5{p}", "PREV",
     "Stan na koniec roku poprzedniego \"Pokrycia amortyzacji\" (D.III) powinien być równy stanowi na koniec roku poprzedniego \"Pokrycia amortyzacji\" (I.2.5) w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "CURR", 10, "ZS_N_FJ_I_3", "CURR", "N=I.3", "CURR",
     "Stan na koniec roku bieżącego \"Zysku (straty) netto\" (N) powinien być równy stanowi na koniec roku bieżącego \"Wyniku netto\" (I.3) w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "CURR", 10, "ZS_N_BILJ_A_II_CURR", "CURR", "N=A.II", "CURR",
     "Stan na koniec roku bieżącego \"Zysku (straty) netto\" (N) powinien być równy stanowi na koniec roku \"Wyniku finansowego netto\" (A.II) w pasywach bilansu jednostki",
     nullptr, false},
    {"QVS_BLEDY", "ZS", "PREV", 10, "ZS_N_BILJ_A_II_PREV", "PREV", "N{p}=A.II{p}", "PREV",
     "Stan na koniec roku poprzedniego \"Zysku (straty) netto\" (N) powinien być równy stanowi na początek roku \"Wyniku finansowego netto\" (A.II) w pasywach bilansu jednostki",
     nullptr, false},
    {"QVS_BLEDY", "D", "R4", 310, "D_R4_FJ_I_2_2", "R4", "R4=I.2.2", "R4",
     "Suma \"Dochodów wykonanych\" (R4) powinna być równa stanowi na koniec roku bieżącego \"Zrealizowanych dochodów budżetowych\" (I.2.2) w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDY", "W", "R4", 8000, "W_R4_FJ_I_1_2", "R4", "R4=I.1.2", "R4",
     "Suma \"Wydatków wykonanych\" (R4) powinna być równa stanowi na koniec roku bieżącego \"Zrealizowanych wydatków budżetowych\" (I.1.2) w zmianach w funduszu jedn.",
     nullptr, false},
};

// The comparisons of N with A.II (rules 26, 27, 31 and 32) stay open.
bool PorownanieWyniku(int numer)
{
    // Rows 26 and 27 are the balance sheet side, BILJ_A_II_ZS_N_CURR and BILJ_A_II_ZS_N_PREV; rows
    // 31 and 32 are the same comparison seen from the profit and loss account, ZS_N_BILJ_A_II_CURR
    // and ZS_N_BILJ_A_II_PREV. The two sides have to be kept alike, or a comparison would lapse in
    // one report and remain in the other.
    return numer == 26 || numer == 27 || numer == 31 || numer == 32;
}

// Writes a run of rules through one updater object that is filled again for each row. The caller
// has already bound that object to a pair of tables, so the table name inside the row is not
// consulted here; choosing a range that fits the updater is up to the caller. The range is half
// open: od is written, doKonca is not, and an empty range gives true without writing.
bool WpiszPrzez(TSBledyUpdate& u, const WierszReguly* od, const WierszReguly* doKonca, const char* przekaz)
{
    // Set once before the loop, as the value is the same for the whole range and the loop does not
    // touch it. All the other fields are assigned again for each row, so nothing of the previous
    // rule is carried into the next one.
    u.PRZEKAZ = QString::fromLatin1(przekaz);
    for (const WierszReguly* w = od; w != doKonca; ++w) {
        // The row is first loaded into a RegulaSlownika, which turns the plain C strings of the
        // table into the field values that the updater takes. A fresh object for each row keeps
        // values of different rules from mixing.
        RegulaSlownika r;
        r.Wczytaj(*w);
        u.TYPSPR = r.TYPSPR;
        u.POLE = r.POLE;
        u.KOLEJN = r.KOLEJN;
        u.FUNKCJA = r.FUNKCJA;
        u.POLEOPIS = r.POLEOPIS;
        u.TRESC = r.TRESC;
        u.WYRAZENIE = r.WYRAZENIE;
        u.ZAZNACZ = r.ZAZNACZ;
        u.SPRAWOZDAN = r.SPRAWOZDAN;
        // WpiszQV works on the fields as they stand now, so it has to come after the last
        // assignment. The first refusal ends the run: the rules after it are not tried, and the
        // caller gets false.
        if (!u.WpiszQV())
            return false;
    }
    return true;
}

// Gives the table name in the form that the current database mode needs. With JestInterbase set
// the name is used as it is; otherwise the file extension is added, so QVS_BLEDY becomes
// QVS_BLEDY.DB.
QString NazwaWTrybie(const QString& tabela, const KontekstAktualizacji& k)
{
    return k.JestInterbase ? tabela : tabela + QStringLiteral(".DB");
}

} // namespace

// Writes the 26 rules of kRegulyBilansowe in two runs, one for each pair of dictionary tables. The
// second run starts only when the first has gone through completely. No transaction is opened
// here, so whether the rows written before a failure remain depends on the transaction, if there
// is one, in which the caller runs this step.
bool WpiszWeryfikacjeBilansowychWSlowniki(KontekstAktualizacji& k)
{
    try {
        // The array is split by position and not by the table name in each row. The first 17 rows
        // must therefore be those for QVS_BLEDY and the rest those for QVS_BLEDYPL. Adding a rule
        // to the first group means raising 17 in both places below.
        const WierszReguly* pierwszy = std::begin(kRegulyBilansowe);
        {
            // The inner braces end the life of this updater before the next one is created, so the
            // two never exist at the same time. Each is tied to its own pair of tables, the QVS
            // one and the matching S one.
            TSBledyUpdate u(k.DB_QV, NazwaWTrybie(reguly::QVS_BLEDY, k), NazwaWTrybie(reguly::S_BLEDY, k));
            // Covers the indexes 0 to 16, from D_R4_FJ_I_2_2 to FJ_I_2_2_D_R4. These rows get
            // PRZEKAZ 1, while the balance sheet rows below get 0.
            if (!WpiszPrzez(u, pierwszy, pierwszy + 17, "1"))
                return false;
        }
        TSBledyUpdate u(k.DB_QV, NazwaWTrybie(reguly::QVS_BLEDYPL, k), NazwaWTrybie(reguly::S_BLEDYPL, k));
        // Starts at index 17, which is BILJ_A_I_FJ_I, and takes the remaining nine rows. The
        // result of this run is the result of the whole function, as the first run has succeeded
        // by then.
        return WpiszPrzez(u, pierwszy + 17, std::end(kRegulyBilansowe), "0");
    } catch (...) {
        // Reached only through an exception. A plain false from WpiszPrzez goes straight back to
        // the caller without this message.
        ZglosBladKroku(QStringLiteral("FQutils.WpiszWeryfikacjeBilansowychWSlowniki"),
                       QStringLiteral("Nie dodano funkcji weryfikacji sprawozdań bilansowych do tabel słowników błędów."));
        // The exception stops here and becomes false, so for the caller both kinds of failure look
        // the same.
        return false;
    }
}

// Goes through kStareBilansowe once, gives each rule its period of validity and hands it to
// WstawReguleJesliBrak. The dates are not stored in the table but worked out from the number of
// the rule and the database mode. The result is true only when every row has been handled and the
// commit has gone through; an exception on the way is reported and gives false.
bool WpiszStareBilansoweWSlowniki(KontekstAktualizacji& k)
{
    // The number of steps is taken from the array itself, now 34, and the loop makes one step for
    // each row. The window and the array therefore stay in line when rules are added.
    OknoPostepuRegul postep(QStringLiteral("Korekta weryfikacji błędów (bilansowe z 2007r.)"),
                            int(std::size(kStareBilansowe)));
    // Declared before the try block, because the catch block needs the same object to close the
    // work. It is created after the progress window and so is destroyed before it. The mode asks
    // to join a transaction that is already running, which matters when the step is called from a
    // larger update.
    db::Transaction transakcja(k.DB_QV, db::Transaction::JoinRunning);
    try {
        // Counts from 1 and is raised before it is used, so the first row is number 1 and not 0.
        // PorownanieWyniku expects this counting.
        int numer = 0;
        for (const WierszReguly& w : kStareBilansowe) {
            ++numer;
            RegulaSlownika r;
            r.Wczytaj(w);
            // The dates are assigned after Wczytaj, so they are the ones that reach the
            // dictionary. Each branch sets both ends, so no rule goes on with a period it did not
            // get here.
            if (PorownanieWyniku(numer)) {
                // For these four rules the start does not depend on the database mode. Row 26,
                // BILJ_A_II_ZS_N_CURR, is valid from 2007-10-01 with no end in either mode.
                r.DPOCZ = QDate(2007, 10, 1);
                r.DKON = reguly::kOtwarta;
            } else {
                // Only the start differs between the modes. Row 1, FJ_I_BILJ_A_I, is valid from
                // 2007-10-01 to 2008-09-30 with Interbase, which is exactly four quarters, and
                // from 2001-01-01 to 2008-09-30 without it.
                r.DPOCZ = k.JestInterbase ? QDate(2007, 10, 1) : QDate(2001, 1, 1);
                // The last day of the third quarter of 2008. The error message below speaks of the
                // time before the fourth quarter of that year, so the date and the message belong
                // together.
                r.DKON = QDate(2008, 9, 30);
            }
            // Here the target table does come from the row, unlike in WpiszPrzez, so rows for
            // QVS_BLEDY and QVS_BLEDYPL may follow each other in any order. In this table they do
            // alternate: the balance sheet rules stand between the FJ and the ZS ones.
            reguly::WstawReguleJesliBrak(k.DB_QV, reguly::Tekst(w.tabela), r);
            // Comes after the insert, so the window counts rules that have been dealt with. A rule
            // that throws is not counted.
            postep.Krok();
        }
        // The commit is inside the try block, so a failure of the commit itself is also reported
        // and gives false.
        transakcja.commit();
        return true;
    } catch (...) {
        // The report is made while the exception is still being handled, and before the
        // transaction is touched again.
        ZglosBladKroku(QStringLiteral("uUpgradeData.WpiszStareBilansoweWSlowniki"),
                       QStringLiteral("Nie dodano funkcji weryfikacji sprawozdań bilansowych (przed 4 kwartałem 2008r.) do "
                                      "tabel słowników błędów."));
        // The transaction is passed on explicitly, because the loop was left before its own commit
        // or during it. The rules handled before the failure are thus not simply left to the
        // destructor of the transaction.
        reguly::ZatwierdzZrobione(transakcja);
        // The caller learns that the step was not completed, even if some of the rules had been
        // handled before the exception.
        return false;
    }
}
