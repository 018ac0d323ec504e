// The rules brought by the forms of 2010 to 2012: Rb-NDS sums and capital incomes, the Rb-28S plan
// check, Rb-PDP deferrals and remissions, the Rb-30 working capital; and one Rb-ST rule retired.

#include "RegulyKrokow.h"
#include "RegulySlownika.h"
#include "schema/ladder/UpdateData_dm.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include <memory>

namespace {

// Values shared by the rules of one step.
struct WartosciKroku {
    // Rekord converts the four text codes of this structure with fromLatin1, so they should stay
    // plain ASCII. Texts with Polish letters belong in the rule rows, which go through
    // reguly::Tekst.
    const char* TYPSPR;
    const char* SPRAWOZDAN;
    const char* TYP;
    const char* FORMULARZ;
    // This flag, not the one in the rule row, is what Rekord writes. A step whose rules differ in
    // it has to copy the row's flag here first, as SBledy_P_UUU_RZ does.
    bool ONLINE;
    // First and last day of the rule's validity. 2080-12-31 serves as the open end, and an earlier
    // DKON is how a rule is retired.
    QDate DPOCZ;
    QDate DKON;
};

// The values are positional, in the order of the fields above, so a new field in the middle of the
// structure would shift them. Of these sets only this one fills FORMULARZ, and only this one and
// kPlanW2010 switch ONLINE on.
const WartosciKroku kNDS2010{"F", "GMPWZ", "B", "4", true, QDate(2010, 1, 1), QDate(2080, 12, 31)};
const WartosciKroku kPlanW2010{"W", "GMPWZ", "O", "", true, QDate(2010, 1, 1), QDate(2080, 12, 31)};
// Ends on 2006-12-31 instead of the open end. That date is what takes the sum rule out of use for
// later reports while keeping it for the years from 2000 to 2006.
const WartosciKroku kSumaST{"ST", "GMPW", "B", "", false, QDate(2000, 1, 1), QDate(2006, 12, 31)};
// Valid from 2007, whereas kPDP2010 below starts in 2010. The two sets agree in everything else,
// so take care which one a new Rb-PDP rule is given.
const WartosciKroku kRatyPDP{"P", "GM", "B", "", false, QDate(2007, 1, 1), QDate(2080, 12, 31)};
const WartosciKroku kPDP2010{"P", "GM", "B", "", false, QDate(2010, 1, 1), QDate(2080, 12, 31)};
const WartosciKroku kMajatkoweNDS{"F", "GMPWZ", "B", "", false, QDate(2012, 1, 1), QDate(2080, 12, 31)};
const WartosciKroku kRB30{"RB30", "GMPWZ", "B", "", false, QDate(2012, 1, 1), QDate(2080, 12, 31)};

// The plan and the performance of total incomes must each equal their two parts. With A1P = 700
// and A2P = 300, AP has to be 1000; AW is checked the same way against A1W and A2W. The order
// counts, because the step addresses the rows by index and writes the second only after the first.
const WierszReguly kSumyNDS[] = {
    {nullptr, nullptr, "AP", 1025, "F_AP_2010", "AP", "AP=A1P+A2P", "AP A1P A2P",
     "AP;Planowana kwota dochodów ogółem musi być sumą: AP=A1P+A2P", nullptr, true},
    {nullptr, nullptr, "AW", 1045, "F_AW_2010", "AW", "AW=A1W+A2W", "AW A1W A2W",
     "AW;Kwota wykonania dochodów ogółem musi być sumą: AW=A1W+A2W", nullptr, true},
};
// Performance, commitments and liabilities together must fit in the plan. With R1 = 100, the
// values R4 = 60, R10 = 30 and R11 = 10 pass, since the sum may equal the plan; R11 = 20 makes 110
// and breaks the rule.
const WierszReguly kPlanW{nullptr, nullptr, "R1", 7095, "W_R1vsR4R10R11_2010", "R1", "R1>=R4+R10+R11", "R1 R4 R10 R11",
                          "Suma zaangażowania, wykonania i zobowiązań nie powinna przekraczać planu", nullptr, true};
// Field RVEK in the sibling's dictionary, ROG in this program's.
const WierszReguly kSumaIII{nullptr, nullptr, nullptr, 0, "ST_SUM_III", nullptr, "III=I+II", nullptr,
                            "Suma środków ogółem musi być równa III=I+II", nullptr, false};
// Compares a cell of the Rb-PDP with another report: column R11R of the income report, paragraph
// 031, summed over 75615 and 75616. If these hold 200 and 50, UUU5R should be 250.
const WierszReguly kRatyUUU5R{nullptr, nullptr, "UUU5R", 5470, "P_UUU5R_1", "UUU5R", "UUU5R=Suma(D, [75615, 75616], 031, R11R)",
                              "UUU5R",
                              "UUU5R;Rozłożenie na raty (kolumna 6) wiersz A5 powinno być = RB-27s kol 15(R11R) (Suma par031) "
                              "75615 i 75616",
                              nullptr, false};
// Both capital income fields are compared with sums over the capital paragraphs of the income
// report: the planned A2P with R1, the performed A2W with R4. The rows are written in the order
// listed here, which is not the order of their KOLEJN values, 5470 and 5460.
const WierszReguly kMajatkowe[] = {
    {nullptr, nullptr, "A2P", 5470, "F_A2P", "A2P", "A2P=Suma(D, [majątkowe], R1)", "A2P",
     "A2P;Kwota planowanych dochodów majątkowych musi być sumą pola R1 sprawozd. o dochodach dla paragrafów majątkowych",
     nullptr, false},
    {nullptr, nullptr, "A2W", 5460, "F_A2W", "A2W", "A2W=Suma(D, [majątkowe], R4)", "A2W",
     "A2W;Kwota wykonanych dochodów majątkowych musi być sumą pola R4 sprawozd. o dochodach dla paragrafów majątkowych",
     nullptr, false},
};
// In these rows POLE names the line of the form, K110 or P130, and POLEOPIS its column R4; ZAZNACZ
// joins the two into one cell name. In the sum rules of the Rb-NDS, by contrast, POLE and POLEOPIS
// hold the same field.
const WierszReguly kSrodkiRB30[] = {
    {nullptr, nullptr, "K110", 5500, "RB30_K110_6", "R4", "K110R4<>W070R1", "K110R4",
     "K110R4<>W070R1; Środki obrotowe netto na początek okresu sprawozdawczego z częsći A i C muszą być równe", nullptr,
     false},
    {nullptr, nullptr, "P130", 5800, "RB30_P130_6", "R4", "P130R4<>W070R4", "P130R4",
     "P130R4<>W070R4; Środki obrotowe netto na koniec okresu sprawozdawczego z częsći B i C muszą być równe", nullptr,
     false},
};
// Deferrals and instalments (R, column 6) and remissions (Z, column 5) of the Rb-PDP; each rule has
// its own on-line flag.
const WierszReguly kUlgiPDP[] = {
    {nullptr, "P", "UUU10R", 5490, "P_UUU10R_1", "UUU10R", "UUU10R>=0", "UUU10R",
     "UUU10R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu opłaty skarbowej musi być większa lub równa zero: A10 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU10R", 5500, "P_UUU10R_2", "UUU10R", "UUU10R=Suma(D,041,R11R)", "UUU10R",
     "UUU10R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu opłaty skarbowej musi być sumą par. 041 (R11R) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU11R", 5510, "P_UUU11R_1", "UUU11R", "UUU11R>=0", "UUU11R",
     "UUU11R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu opłaty skarbowej musi być większa lub równa zero: A11 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU11R", 5520, "P_UUU11R_2", "UUU11R", "UUU11R=Suma(D,046,R11R)", "UUU11R",
     "UUU11R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu opłaty skarbowej musi być sumą par. 046 (R11R) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU111R", 5530, "P_UUU111R_1", "UUU12R", "UUU111R>=0", "UUU111R",
     "UUU111R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu opłaty eksploatacyjnej od przedsiębiorstwa górniczego musi być większa lub równa zero: A12 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU111R", 5540, "P_UUU111R_2", "UUU12R", "UUU111R<=UUU11R", "UUU11R UUU111R",
     "UUU111R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu opłaty eksploatacyjnej od przedsiębiorstwa górniczego musi być: A111 kol.6<=A11 kol.6",
     nullptr, false},
    {nullptr, "P", "UUU111R", 5550, "P_UUU111R_3", "UUU12R", "UUU111R=IIF[GminaG=0;0;UUU111R]", "UUU111R",
     "UUU111R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu opłaty eksploatacyjnej od przedsiębiorstwa górniczego może być wypełniona tylko przez gminy górnicze",
     nullptr, true},
    {nullptr, "P", "UUU1PR", 5560, "P_UUU1PR_1", "UUU1PR", "UUU1PR=UUU4R+UUU5R+UUU6R+UUU7R+UUU8R+UUU9R+UUU10R+UUU11R", "UUU1PR UUU4R UUU5R UUU6R UUU7R UUU8R UUU10R UUU11R",
     "UUU1PR;Kwota rozłożenia na raty,odroczenia terminu płatności musi być równa sumie udzielonych ulg z poszczególnych pozycji dochodów podstawowych: A1 kol.6=A4 kol.6+A5 kol.6+A6 kol.6+A7 kol.6+A8 kol.6+A9 kol.6+A10 kol.6+A11 kol.6",
     nullptr, true},
    {nullptr, "P", "UUU1PR", 5570, "P_UUU1PR_2", "UUU1PR", "UUU1PR>=0", "UUU1PR",
     "UUU1PR;Kwota rozłożenia na raty,odroczenia terminu płatności musi być większa lub równa zero: A1 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU4R", 5580, "P_UUU4R_1", "UUU4R", "UUU4R>=0", "UUU4R",
     "UUU4R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku rolnego musi być większa lub równa zero: A4 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU4R", 5590, "P_UUU4R_2", "UUU4R", "UUU4R=Suma(D,032,R11R)", "UUU4R",
     "UUU4R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 032 (R11R) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU5R", 5600, "P_UUU5R_1", "UUU5R", "UUU5R>=0", "UUU5R",
     "UUU5R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku od nieruchomości musi być większa lub równa zero: A5 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU5R", 5610, "P_UUU5R_2", "UUU5R", "UUU5R=Suma(D,031,R11R)", "UUU5R",
     "UUU5R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 031 (R11R) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU6R", 5620, "P_UUU6R_1", "UUU6R", "UUU6R>=0", "UUU6R",
     "UUU6R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku leśnego musi być większa lub równa zero: A6 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU6R", 5630, "P_UUU6R_2", "UUU6R", "UUU6R=Suma(D,033,R11R)", "UUU6R",
     "UUU6R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 033 (R11R) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU7R", 5640, "P_UUU7R_1", "UUU7R", "UUU7R>=0", "UUU7R",
     "UUU7R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku od środków transportowych musi być większa lub równa zero: A7 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU7R", 5650, "P_UUU7R_2", "UUU7R", "UUU7R=Suma(D,034,R11R)", "UUU7R",
     "UUU7R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku rolnego musi być suma skutków udzielonych ulg par.034 (R11R) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU8R", 5660, "P_UUU8R_1", "UUU8R", "UUU8R>=0", "UUU8R",
     "UUU8R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku opłacanego w formie karty podatkowej musi być większa lub równa zero: A8 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU8R", 5670, "P_UUU8R_2", "UUU8R", "UUU8R=Suma(D,035,R11R)", "UUU8R",
     "UUU8R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 035 (R11R) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU9R", 5680, "P_UUU9R_1", "UUU9R", "UUU9R>=0", "UUU9R",
     "UUU9R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku od czynności cywilnoprawnych musi być większa lub równa zero: A9 kol.6>=0",
     nullptr, true},
    {nullptr, "P", "UUU9R", 5690, "P_UUU9R_2", "UUU9R", "UUU9R=Suma(D,050,R11R)", "UUU9R",
     "UUU9R;Kwota rozłożenia na raty,odroczenia terminu płatności z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 050 (R11R) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU10Z", 5700, "P_UUU10Z_1", "UUU10Z", "UUU10Z>=0", "UUU10Z",
     "UUU10Z;Kwota umożenia zaległości podatkowych z tytułu opłaty skarbowej musi być większa lub równa zero: A10 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU10Z", 5710, "P_UUU10Z_2", "UUU10Z", "UUU10Z=Suma(D,041,R11Z)", "UUU10Z",
     "UUU10Z;Kwota umożenia zaległości podatkowych z tytułu opłaty skarbowej musi być sumą par. 041 (R11Z) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU11Z", 5720, "P_UUU11Z_1", "UUU11Z", "UUU11Z>=0", "UUU11Z",
     "UUU11Z;Kwota umożenia zaległości podatkowych z tytułu opłaty skarbowej musi być większa lub równa zero: A11 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU11Z", 5730, "P_UUU11Z_2", "UUU11Z", "UUU11Z=Suma(D,046,R11Z)", "UUU11Z",
     "UUU11Z;Kwota umożenia zaległości podatkowych z tytułu opłaty skarbowej musi być sumą par. 046 (R11Z) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU111Z", 5740, "P_UUU111Z_1", "UUU12Z", "UUU111Z>=0", "UUU111Z",
     "UUU111Z;Kwota umożenia zaległości podatkowych z tytułu opłaty eksploatacyjnej od przedsiębiorstwa górniczego musi być większa lub równa zero: A12 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU111Z", 5750, "P_UUU111Z_2", "UUU12Z", "UUU111Z<=UUU11Z", "UUU11Z UUU111Z",
     "UUU111Z;Kwota umożenia zaległości podatkowych z tytułu opłaty eksploatacyjnej od przedsiębiorstwa górniczego musi być: A111 kol.5<=A11 kol.5",
     nullptr, false},
    {nullptr, "P", "UUU111Z", 5760, "P_UUU111Z_3", "UUU12Z", "UUU111Z=IIF[GminaG=0;0;UUU111Z]", "UUU111Z",
     "UUU111Z;Kwota umożenia zaległości podatkowych z tytułu opłaty eksploatacyjnej od przedsiębiorstwa górniczego może być wypełniona tylko przez gminy górnicze",
     nullptr, true},
    {nullptr, "P", "UUU1PZ", 5770, "P_UUU1PZ_1", "UUU1PZ", "UUU1PZ=UUU4Z+UUU5Z+UUU6Z+UUU7Z+UUU8Z+UUU9Z+UUU10Z+UUU11Z", "UUU1PZ UUU4Z UUU5Z UUU6Z UUU7Z UUU8Z UUU10Z UUU11Z",
     "UUU1PZ;Kwota umożenia zaległości podatkowych musi być równa sumie udzielonych ulg z poszczególnych pozycji dochodów podstawowych: A1 kol.5=A4 kol.5+A5 kol.5+A6 kol.5+A7 kol.5+A8 kol.5+A9 kol.5+A10 kol.5+A11 kol.5",
     nullptr, true},
    {nullptr, "P", "UUU1PZ", 5780, "P_UUU1PZ_2", "UUU1PZ", "UUU1PZ>=0", "UUU1PZ",
     "UUU1PZ;Kwota umożenia zaległości podatkowych musi być większa lub równa zero: A1 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU4Z", 5790, "P_UUU4Z_1", "UUU4Z", "UUU4Z>=0", "UUU4Z",
     "UUU4Z;Kwota umożenia zaległości podatkowych z tytułu podatku rolnego musi być większa lub równa zero: A4 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU4Z", 5800, "P_UUU4Z_2", "UUU4Z", "UUU4Z=Suma(D,032,R11Z)", "UUU4Z",
     "UUU4Z;Kwota umożenia zaległości podatkowych z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 032 (R11Z) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU5Z", 5810, "P_UUU5Z_1", "UUU5Z", "UUU5Z>=0", "UUU5Z",
     "UUU5Z;Kwota umożenia zaległości podatkowych z tytułu podatku od nieruchomości musi być większa lub równa zero: A5 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU5Z", 5820, "P_UUU5Z_2", "UUU5Z", "UUU5Z=Suma(D,031,R11Z)", "UUU5Z",
     "UUU5Z;Kwota umożenia zaległości podatkowych z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 031 (R11Z) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU6Z", 5830, "P_UUU6Z_1", "UUU6Z", "UUU6Z>=0", "UUU6Z",
     "UUU6Z;Kwota umożenia zaległości podatkowych z tytułu podatku leśnego musi być większa lub równa zero: A6 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU6Z", 5840, "P_UUU6Z_2", "UUU6Z", "UUU6Z=Suma(D,033,R11Z)", "UUU6Z",
     "UUU6Z;Kwota umożenia zaległości podatkowych z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 033 (R11Z) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU7Z", 5850, "P_UUU7Z_1", "UUU7Z", "UUU7Z>=0", "UUU7Z",
     "UUU7Z;Kwota umożenia zaległości podatkowych z tytułu podatku od środków transportowych musi być większa lub równa zero: A7 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU7Z", 5860, "P_UUU7Z_2", "UUU7Z", "UUU7Z=Suma(D,034,R11Z)", "UUU7Z",
     "UUU7Z;Kwota umożenia zaległości podatkowych z tytułu podatku rolnego musi być suma skutków udzielonych ulg par.034 (R11Z) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU8Z", 5870, "P_UUU8Z_1", "UUU8Z", "UUU8Z>=0", "UUU8Z",
     "UUU8Z;Kwota umożenia zaległości podatkowych z tytułu podatku opłacanego w formie karty podatkowej musi być większa lub równa zero: A8 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU8Z", 5880, "P_UUU8Z_2", "UUU8Z", "UUU8Z=Suma(D,035,R11Z)", "UUU8Z",
     "UUU8Z;Kwota umożenia zaległości podatkowych z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 035 (R11Z) sprawozd. o dochodach",
     nullptr, false},
    {nullptr, "P", "UUU9Z", 5890, "P_UUU9Z_1", "UUU9Z", "UUU9Z>=0", "UUU9Z",
     "UUU9Z;Kwota umożenia zaległości podatkowych z tytułu podatku od czynności cywilnoprawnych musi być większa lub równa zero: A9 kol.5>=0",
     nullptr, true},
    {nullptr, "P", "UUU9Z", 5900, "P_UUU9Z_2", "UUU9Z", "UUU9Z=Suma(D,050,R11Z)", "UUU9Z",
     "UUU9Z;Kwota umożenia zaległości podatkowych z tytułu podatku rolnego musi być suma skutków udzielonych ulg par. 050 (R11Z) sprawozd. o dochodach",
     nullptr, false},
};

// Which dictionaries a step writes: S_BLEDY alone, or S_BLEDY and QVS_BLEDY. ZapiszRegule decides
// by it whether the second write takes place.
enum class Slowniki { TylkoVEK, Oba };

// Builds the full record of a rule from three sources: constants common to the rules here, the
// values of the step, and the texts and order of the single rule. The result is a copy of its own,
// so a step may alter it before writing, as the Rb-ST step does.
TSBledyRec Rekord(const WartosciKroku& s, const WierszReguly& w)
{
    TSBledyRec r;
    // Clearing has to come first: it gives the fields not assigned below a defined state, and done
    // later it would wipe the assignments.
    WyczyscRegule(r);
    r.WARTOSC = true;
    r.LICZBA = true;
    // The day the step runs, not a date belonging to the rule; a repeated run builds the record
    // with the new day.
    r.DATA_MOD = QDate::currentDate();
    r.PRZEKAZ = QStringLiteral("1");
    r.ZRODLO = QStringLiteral("MF");
    r.MOZNAEDYTOWAC = QStringLiteral("N");
    r.BYLOEDYTOWANE = QStringLiteral("N");
    r.TYPSPR = QString::fromLatin1(s.TYPSPR);
    r.SPRAWOZDAN = QString::fromLatin1(s.SPRAWOZDAN);
    r.TYP = QString::fromLatin1(s.TYP);
    r.FORMULARZ = QString::fromLatin1(s.FORMULARZ);
    // Taken from the step's values; w.ONLINE is not read in this function.
    r.ONLINE = s.ONLINE;
    r.DPOCZ = s.DPOCZ;
    r.DKON = s.DKON;
    // From here on the fields come from the rule row. Some rows hold null pointers: kSumaIII has
    // none of POLE, POLEOPIS and ZAZNACZ, and its step fills them in after this call.
    r.POLE = reguly::Tekst(w.POLE);
    r.KOLEJN = w.KOLEJN;
    r.FUNKCJA = reguly::Tekst(w.FUNKCJA);
    r.POLEOPIS = reguly::Tekst(w.POLEOPIS);
    r.WYRAZENIE = reguly::Tekst(w.WYRAZENIE);
    r.ZAZNACZ = reguly::Tekst(w.ZAZNACZ);
    r.TRESC = reguly::Tekst(w.TRESC);
    return r;
}

// Writes one rule with the writing object of the dictionary; the object reports its own failure.
bool Zapisz(db::Connection* baza, bool vek, TSBledyRec& r, const QString& funkcja, const QString& komunikat)
{
    // Both writers are used through their common base, so the steps after the choice are the same
    // for either dictionary. The writer is given the address of r, which therefore has to outlive
    // it; here it does, as r belongs to the caller.
    std::unique_ptr<TApdejtSBledy> zapis;
    if (vek)
        zapis = std::make_unique<TApdejtSBledyVEK>(baza, &r);
    else
        zapis = std::make_unique<TApdejtSBledyQV>(baza, &r);
    // Name and message are set before Apdejt, so that they are in place when the object has a
    // failure to report.
    zapis->SetNazwaFunkcji(funkcja);
    zapis->SetKomunikat(komunikat);
    return zapis->Apdejt();
}

// Writes the rule to S_BLEDY and then, where the step writes both, to QVS_BLEDY; true when every
// write succeeded.
bool ZapiszRegule(db::Connection* baza, Slowniki slowniki, TSBledyRec r, const QString& funkcja,
                  const QString& komunikat)
{
    // The record came in by value, so nothing done to it here reaches the caller. Both writes use
    // this one copy, in this order.
    bool wynik = Zapisz(baza, true, r, funkcja, komunikat);
    // The second write stands before && so that it is attempted even when the first has failed.
    // One dictionary can thus be updated while the answer is false.
    if (slowniki == Slowniki::Oba)
        wynik = Zapisz(baza, false, r, funkcja, komunikat) && wynik;
    return wynik;
}

// Writes the rules in order; the answer is that of the last rule.
template <std::size_t N>
bool ZapiszReguly(db::Connection* baza, Slowniki slowniki, const WartosciKroku& s, const WierszReguly (&lista)[N],
                  const QString& funkcja, const QString& komunikat)
{
    // Overwritten in every round. If the first of two rules fails and the second succeeds, the
    // answer is true, and the failure shows only in what the writing object reported. The array
    // type fixes the length at compile time, so the list is never empty and the starting value
    // does not reach the caller.
    bool ostatni = true;
    for (const WierszReguly& w : lista)
        ostatni = ZapiszRegule(baza, slowniki, Rekord(s, w), funkcja, komunikat);
    return ostatni;
}

// The common frame of the steps: opens a progress window if there is a text for it, runs the work,
// and turns an exception of any type into false. The work's own answer is passed on unchanged, so
// a false from a refused write is not reported a second time here.
template <typename Praca>
bool Krok(const QString& funkcja, const QString& komunikat, const QString& tekstPostepu, Praca praca)
{
    // Declared outside the try block, so the window lives until the function returns, including
    // while an error is being reported in the handler. Without a text the pointer stays empty and
    // no window is made.
    std::unique_ptr<OknoPostepuRegul> postep;
    if (!tekstPostepu.isEmpty())
        postep = std::make_unique<OknoPostepuRegul>(tekstPostepu, 0);
    try {
        return praca();
    } catch (...) {
        // An empty function name means a silent step: the exception still becomes false, but
        // nothing is reported.
        if (!funkcja.isEmpty())
            ZglosBladKroku(funkcja, komunikat);
        return false;
    }
}

} // namespace

// Adds the two Rb-NDS sum rules of 2010, AP and AW, to S_BLEDY only. Unlike the steps that go
// through a list to its end, it stops at the first failure, so true means that both rules were
// written.
bool SBledy_F_A1P_A2W_2010_02_03(KontekstAktualizacji& k)
{
    // The lambda below captures these texts by reference. That holds because Krok runs it before
    // returning; work kept for later would need copies.
    const QString f = QStringLiteral("uUpgradeData.SBledy_F_A1P_A2W_2010_02_03");
    const QString m = QStringLiteral("Nie dodano weryfikacji pól \"A1\" i \"A2\" w sprawozdaniach o nadwyżce/deficycie na "
                                     "rok 2010 i późniejsze.");
    return Krok(f, m,
                QStringLiteral("Aktualizacja weryfikacji pól \"A1\" i \"A2\" w sprawozdaniach o nadwyżce/deficycie na rok "
                               "2010 i późniejsze..."),
                [&] {
                    // The second sum is written only after the first.
                    return ZapiszRegule(k.DB_QV, Slowniki::TylkoVEK, Rekord(kNDS2010, kSumyNDS[0]), f, m) &&
                           ZapiszRegule(k.DB_QV, Slowniki::TylkoVEK, Rekord(kNDS2010, kSumyNDS[1]), f, m);
                });
}

// Adds the one plan rule of the Rb-28S to both dictionaries; the answer is true only when both
// writes succeeded.
bool SBledy_W_R10iR4iR11_vs_R1(KontekstAktualizacji& k)
{
    const QString f = QStringLiteral("uUpgradeData.SBledy_W_R10iR4iR11_vs_R1");
    const QString m = QStringLiteral("Nie dodano weryfikacji sumy pól \"R10\", \"R4\" i \"R11\" względem pola \"R1\" w "
                                     "sprawozdaniach Rb-28S");
    return Krok(f, m,
                QStringLiteral("Aktualizacja weryfikacji sumy pól \"R10\", \"R4\" i \"R11\" względem pola \"R1\" w "
                               "sprawozdaniach Rb-28S..."),
                [&] { return ZapiszRegule(k.DB_QV, Slowniki::Oba, Rekord(kPlanW2010, kPlanW), f, m); });
}

// Retires the rule III = I + II by writing it with a validity that ends in 2006. It calls Zapisz
// for each dictionary instead of ZapiszRegule, because the field is named differently in the two
// and one record cannot serve both unchanged.
bool SBledy_ST_SUM_III_nieaktualne(KontekstAktualizacji& k)
{
    const QString f = QStringLiteral("uUpgradeData.SBledy_ST_SUM_III_nieaktualne");
    const QString m = QStringLiteral("Nie poprawiono weryfikacji sprawozdań Rb-ST: dezaktualizacja reguły \"III = I + II\"");
    return Krok(f, m, QStringLiteral("Deaktualizacja reguły \"III = I + II\" w weryfikacji Rb-ST..."), [&] {
        TSBledyRec r = Rekord(kSumaST, kSumaIII);
        // The three fields carry the same name: the field checked, its description and the cell to
        // mark. They have to be set before the write, since the rule row leaves them null.
        r.POLE = r.POLEOPIS = r.ZAZNACZ = QStringLiteral("RVEK");
        const bool vek = Zapisz(k.DB_QV, true, r, f, m);
        // The same record is reused with the other dictionary's field name; the remaining values,
        // dates included, stay as they were for the first write.
        r.POLE = r.POLEOPIS = r.ZAZNACZ = QStringLiteral("ROG");
        // The first result is kept in vek and joined only after this write, so a failure in
        // S_BLEDY does not keep QVS_BLEDY from being updated.
        return Zapisz(k.DB_QV, false, r, f, m) && vek;
    });
}

// Adds the instalment rule for UUU5R to both dictionaries, valid from 2007. The later Rb-PDP rules
// have a step of their own with a start in 2010.
bool SBledy_P_UUU5R(KontekstAktualizacji& k)
{
    const QString f = QStringLiteral("uUpgradeData.SBledy_P_UUU5R");
    const QString m = QStringLiteral("Nie dodano reguły weryfikacji sprawozdań Rb-PDP: \"UUU5R=Suma(D, [75615, 75616], 031, "
                                     "R11R)\"");
    return Krok(f, m,
                QStringLiteral("Dodanie reguły \"UUU5R=Suma(D, [75615, 75616], 031, R11R)\" w weryfikacji Rb-PDP..."),
                [&] { return ZapiszRegule(k.DB_QV, Slowniki::Oba, Rekord(kRatyPDP, kRatyUUU5R), f, m); });
}

// Writes the whole list of deferral and remission rules to both dictionaries. It cannot use
// ZapiszReguly, which gives one set of step values to all its rules, while here the on-line flag
// changes from rule to rule.
bool SBledy_P_UUU_RZ(KontekstAktualizacji& k)
{
    // No routine name of its own: a failure outside the writes ends it quietly.
    return Krok(QString(), QString(), QString(), [&] {
        // As in ZapiszReguly, only the result of the last rule is returned; an earlier failure
        // does not stop the loop and is not visible in the answer.
        bool ostatni = true;
        for (const WierszReguly& w : kUlgiPDP) {
            // A fresh copy for each rule, so the shared constant stays as it is. P_UUU10R_1, which
            // looks at its own field, goes in with ONLINE true; P_UUU10R_2, which sums paragraph
            // 041 of the income report, with false.
            WartosciKroku s = kPDP2010;
            s.ONLINE = w.ONLINE;
            ostatni = ZapiszRegule(k.DB_QV, Slowniki::Oba, Rekord(s, w), QString(), QString());
        }
        return ostatni;
    });
}

// Writes both capital income rules, A2P and A2W, although the name and the messages mention only
// the first. They go to S_BLEDY alone, and the answer is that of A2W, the last in the list.
bool SBledy_F_A2P(KontekstAktualizacji& k)
{
    const QString f = QStringLiteral("uUpgradeData.SBledy_F_A2P");
    const QString m = QStringLiteral("Nie dodano reguły weryfikacji sprawozdań NDS: \"A2P=Suma(D, [majątkowe], R1)\"");
    return Krok(f, m, QStringLiteral("Dodanie reguły \"A2P=Suma(D, [majątkowe], R1)\" w weryfikacji NDS..."),
                [&] { return ZapiszReguly(k.DB_QV, Slowniki::TylkoVEK, kMajatkoweNDS, kMajatkowe, f, m); });
}

// Writes the two working capital rules of the Rb-30, for the start (K110) and the end (P130) of
// the period, to both dictionaries. The answer tells whether both writes of the P130 rule
// succeeded.
bool SBledy_R30_A(KontekstAktualizacji& k)
{
    const QString f = QStringLiteral("uUpgradeData.SBledy_R30_A");
    const QString m = QStringLiteral("Nie dodano reguły weryfikacji sprawozdań RB30 \"K110W=W070P\"");
    return Krok(f, m, QStringLiteral("Dodanie reguły \"K110=W070P\" w weryfikacji RB30..."),
                [&] { return ZapiszReguly(k.DB_QV, Slowniki::Oba, kRB30, kSrodkiRB30, f, m); });
}
