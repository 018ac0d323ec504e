// The shipped rule scripts at work: small stored reports verified through SprawdzFormularz with the
// rules of a fresh database, in both modes. Each case loads the rules it tests and names the errors
// it expects (by FUNKCJA, in the order of the error rows).

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "WeryfikacjaFixture.h"

#include "framework/store/UstawTrybBufora.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include <QSqlQuery>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

using weryfikacja::Weryfikacja;

namespace {

// The order matters twice: WczytajReguly selects the columns in this order and reads FUNKCJA by
// its index 3, and DodajReguly passes the same list beside the stored values. A column can be
// added at the end freely if the three rule tables have it, but moving FUNKCJA means changing that
// index too.
const QStringList kKolumnyRegul{"TYPSPR", "POLE", "KOLEJN", "FUNKCJA", "POLEOPIS", "TRESC", "WYRAZENIE", "ZAZNACZ", "SPRAWOZDAN",
                                "WARTOSC", "LICZBA", "TYP", "ONLINE", "PRZEKAZ", "ZRODLO", "DPOCZ", "DKON"};

// The rule rows of a fresh database by FUNKCJA; P_UUU5Z_1 also at 5460, as an older database holds it.
QMultiMap<QString, QVariantList>& Reguly()
{
    // A multimap, because one FUNKCJA can stand for several rules that differ in KOLEJN, such as
    // P_UUU5R_1 at 5470 and 5600. The function-local static is built on first use and then shared
    // by the test functions of the process.
    static QMultiMap<QString, QVariantList> reguly;
    return reguly;
}

// Builds a fresh SQLite database from the seed directory, reads the rule rows once and keeps them
// as plain values. The engine under test plays no part here: the same rows are later inserted into
// whichever database a test opens.
void WczytajReguly()
{
    // A second fill would insert each row again under its key, and every rule would then be loaded
    // twice.
    if (!Reguly().isEmpty())
        return;
    auto c = testdb::open(QStringLiteral("sqlite"));
    UtworzBazeJesliPusta(c.get(), KatalogDanychProgramu() + QStringLiteral("/seed"));
    const QString kolumny = kKolumnyRegul.join(QStringLiteral(", "));
    // One arg() call fills the three %1 markers, so the three SELECTs have matching columns, as
    // UNION requires. UNION also drops rows equal in every listed column, so a rule held
    // identically by two of the tables comes out once.
    QSqlQuery q = c->exec(QStringLiteral("SELECT %1 FROM QVS_BLEDY UNION SELECT %1 FROM QVS_BLEDYPL "
                                         "UNION SELECT %1 FROM S_BLEDY WHERE FUNKCJA = 'P_UUU5Z_1' AND KOLEJN = 5460")
                              .arg(kolumny));
    while (q.next()) {
        QVariantList w;
        for (int i = 0; i < kKolumnyRegul.size(); ++i)
            w << q.value(i);
        Reguly().insert(q.value(3).toString(), w);
    }
}

// Reads a file of the program's data directory as UTF-8. A file that cannot be opened gives an
// empty string and no error here, so a wrong name shows up only in the checks after a run.
QString Plik(const QString& nazwa)
{
    QFile f(QDir(KatalogDanychProgramu()).filePath(nazwa));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Loads the rules of the names into the fixture's dictionary; a name ending in "*" stands for every
// rule of that prefix. Answers the number of rows loaded.
int DodajReguly(const Weryfikacja& w, const QStringList& funkcje)
{
    // Rows are counted, not names: P_UUU5R_1 alone adds at least two. Callers therefore compare
    // with >= or > 0, and with an exact number only where each name is known to have one rule.
    int ile = 0;
    // Each name scans the whole map, so a rule matched by two entries of the list, say by its full
    // name and by a prefix, is inserted twice.
    for (const QString& f : funkcje)
        for (auto it = Reguly().cbegin(); it != Reguly().cend(); ++it)
            if (f.endsWith(QLatin1Char('*')) ? it.key().startsWith(f.chopped(1)) : it.key() == f) {
                testdb::insertRow(w.Baza(), QStringLiteral("QVS_BLEDY"), kKolumnyRegul, it.value());
                ++ile;
            }
    return ile;
}

// One run over a stored report, as the entry forms start it (the first quarter of 2011 unless told).
bool Sprawdz(int idSpraw, const QString& typ, const QString& rok = QStringLiteral("11"), const QString& okres = QStringLiteral("1"))
{
    // The module has to exist before the lines below write through DataModule1QV. A false from
    // here looks to the caller the same as a false from the verification itself.
    if (!UtworzModulBledow())
        return false;
    // SprawdzFormularz takes no year or period among its arguments, so both are set on the module
    // before the call. Both are text: a two-digit year and a period code such as "1", "4" or "E".
    DataModule1QV->ROK = rok;
    DataModule1QV->OKRES = okres;
    return DataModule1QV->SprawdzFormularz(idSpraw, typ, QStringLiteral("G"), QStringLiteral("VEK"), QStringLiteral("definicjaQV.pas"),
                                           0, 0);
}

// One row of the table in Przypadki. The case is filled as an aggregate, so the member order is
// the order of the braces, and the two members with defaults come last so that most cases can
// leave them out.
struct Przypadek {
    QString nazwa;
    const char* typ;
    QStringList funkcje;  // rules loaded; a name ending in "*" loads every rule of that prefix
    // Writes the report's rows. It is called with the fixture and the IDSPRAW of a header that
    // already exists, after the rules are loaded and before the run, so it may also change
    // dictionaries or add other statements.
    std::function<void(const Weryfikacja&, int)> wiersze;
    // A name may carry "@KOLEJN", as in "P_UUU5R_1@5470", where the case has to tell apart two
    // rules that share a FUNKCJA. Without the suffix only the name is compared.
    QStringList bledy;    // FUNKCJA of the error rows, ordered by FUNKCJA, KOLEJN
    const char* rok = "11";
    const char* okres = "1";
};

// A row of Rb-Z, for the cases that need nothing but amounts; columns and values go in parallel.
void Z(const Weryfikacja& w, int id, const QStringList& kolumny, const QVariantList& wartosci)
{
    w.Wiersz(QStringLiteral("QVZ2"), id, kolumny, wartosci);
}

// A classification row of Rb-27S or Rb-28S.
void D(const Weryfikacja& w, const QString& tabela, int id, const QString& dzial, const QString& rozdzial, const QString& par,
       const QString& status, const QStringList& kolumny = {}, const QVariantList& wartosci = {})
{
    // The five classification columns come first and the amounts are appended, so `kolumny` and
    // `wartosci` must have the same length. PAR4 is fixed at "0". STATUS is "0" for a position and
    // "1" for a chapter total.
    w.Wiersz(tabela, id, QStringList{"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS"} + kolumny,
             QVariantList{dzial, rozdzial, par, "0", status} + wartosci);
}

// The unit's current Rb-27S of the period with income rows of paragraph 031 in R11R.
void Rb27SDlaPdp(const Weryfikacja& w, double r75615, double r75616)
{
    // The header is made here and not by the caller, because this Rb-27S is only a source the
    // Rb-PDP rules look up; the report being checked is another one.
    const int d = w.Naglowek(QStringLiteral("D"));
    // This row names the version d as the unit's current "D" for year 11, period 1. The period
    // must be the one Sprawdz runs with, which is its default.
    testdb::insertRow(w.Baza(), QStringLiteral("QVSPRAWAKT"),
                      {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                      {magazyn::kIdQv, magazyn::kIdVek, "11", "1", 0, "D", 0, 0, d, 0});
    // With 100 and 40 the sum the rules compare with is 140. The rows below would each spoil it
    // visibly: chapter 75618 would give 1140, paragraph 032 would give 147, and the chapter total
    // 240.
    D(w, QStringLiteral("QVD2"), d, "756", "75615", "031", "0", {"R11R"}, {r75615});
    D(w, QStringLiteral("QVD2"), d, "756", "75616", "031", "0", {"R11R"}, {r75616});
    // Neither another chapter, another paragraph nor the chapter total counts.
    D(w, QStringLiteral("QVD2"), d, "756", "75618", "031", "0", {"R11R"}, {1000.0});
    D(w, QStringLiteral("QVD2"), d, "756", "75615", "032", "0", {"R11R"}, {7.0});
    D(w, QStringLiteral("QVD2"), d, "756", "75615", "31", "1", {"R11R"}, {r75615});
}

// The profit and loss account ("N", position 44, 491 from 2018) and the unit balance sheet ("A.II",
// position 19) of the unit for the year's fourth quarter: the version checked is `id`; the other
// statement's version is current (a placeholder when `wersjaDrugiego` is -1); a side without a row
// is left out (NaN).
void RachunekIBilans(const Weryfikacja& w, int id, const QString& typ, const QString& rok, double zsCurr, double zsPrev,
                     double bilSkon, double bilSpocz, int wersjaDrugiego = 0)
{
    // The checked type decides which statement is the other one. For "ZS" the balance sheet is
    // created here and `id` is the account; for "BILJ" it is the reverse. Any type but "ZS" is
    // taken as the balance sheet.
    const QString drugi = typ == QLatin1String("ZS") ? QStringLiteral("BILJ") : QStringLiteral("ZS");
    const int inny = w.Naglowek(drugi, wersjaDrugiego);
    // Naglowek is given no year or period, so both headers are moved to the fourth quarter of
    // `rok` afterwards. The two must agree, since the rules compare statements of the same period.
    for (int k : {id, inny})
        w.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET ROK = ?, OKRES = '4' WHERE IDSPRAW = ?"), {rok, k});
    // Only the other statement is registered as current. The checked one reaches the run by its
    // IDSPRAW.
    testdb::insertRow(w.Baza(), QStringLiteral("QVSPRAWAKT"),
                      {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                      {magazyn::kIdQv, magazyn::kIdVek, rok, "4", 0, drugi, 0, wersjaDrugiego, inny, 0});
    // From here on the amounts are written by statement and no longer by role, so the same two
    // blocks serve both directions.
    const int zs = typ == QLatin1String("ZS") ? id : inny;
    const int bil = typ == QLatin1String("ZS") ? inny : id;
    // NaN in the first amount alone decides that the row is left out; the second is then not
    // looked at. The year is compared as text, so "13" gives position 44 and "24" gives 491.
    if (!std::isnan(zsCurr))
        w.Wiersz(QStringLiteral("QVZS"), zs, {"ID_S_SPRPO", "CURR", "PREV"}, {rok >= QLatin1String("18") ? 491 : 44, zsCurr, zsPrev}, rok);
    if (!std::isnan(bilSkon))
        w.Wiersz(QStringLiteral("QVBILJ"), bil, {"ID_S_BILPOZ", "SKON", "SPOCZ"}, {19, bilSkon, bilSpocz}, rok);
}

// The statements the fund-statement rules tie together, consistent in the layout of the year's
// fourth quarter: the fund statement, the unit balance sheet, the profit and loss account, Rb-27S
// and Rb-28S (each with a chapter-total row, STATUS "1", that no sum may count). The statement of
// `typ` is `id`; the others are the unit's current versions, except the types in `bez` (left out,
// or with "~" before the type, only a placeholder of version -1 holding the rows). `blad`
// names one amount ("FJ:BZ:CURR") that is a grosz off.
struct PozycjeUkladu {
    // Position numbers of one year's layout. Members up to `fundusz` are lines of the fund
    // statement, `aii1` to `aiv` are lines of the balance sheet, and `n` is the net result of the
    // account. Zero means that the layout has no such line, and the writers below skip it.
    int bo, zwi, zwi1, zwi2, zmn, zmn1, zmn2, zmn5, bz, wynik, zysk, strata, nadw, fundusz, aii1, aii2, aiii, aiv, n;
};
// Picks the layout by the two-digit year. The values are given by position, so a new member of
// PozycjeUkladu has to be added at the same place in each of the four lists.
PozycjeUkladu Uklad(const QString& rok)
{
    if (rok == QLatin1String("07"))
        return {45, 46, 47, 48, 53, 54, 55, 58, 66, 62, 63, 64, 65, 67, 99, 100, 94, 95, 44};
    if (rok == QLatin1String("09"))
        return {343, 316, 317, 318, 326, 327, 328, 331, 337, 338, 339, 340, 341, 342, 99, 100, 94, 95, 44};
    if (rok == QLatin1String("13"))
        return {412, 382, 383, 384, 427, 428, 429, 0, 379, 378, 403, 404, 437, 381, 240, 241, 94, 95, 44};
    // Any year not named above gets this layout, which the tests use for 2024. It has neither the
    // fifth decrease, nor the surplus line, nor A.IV, and its net result is position 491.
    return {412, 382, 383, 384, 427, 428, 429, 0, 379, 378, 403, 404, 0, 493, 240, 241, 263, 0, 491};
}
// Works in four steps: create and register the headers, set the dictionary's parents, write
// amounts that agree across the statements, and finally shift one amount. The fault comes last so
// that the consistent values stay in one place and each case differs from them by a single 0.01.
void ZestawFunduszu(const Weryfikacja& w, int id, const QString& typ, const QString& rok, const QString& blad = {},
                    const QStringList& bez = {})
{
    const PozycjeUkladu u = Uklad(rok);
    // Holds the IDSPRAW of the statements that were created. A type left out through `bez` has no
    // entry, and each block below asks for the entry before writing rows.
    QMap<QString, int> id_;
    for (const char* t : {"FJ", "BILJ", "ZS", "D", "W"}) {
        const QString tt = QLatin1String(t);
        if (bez.contains(tt))
            continue;
        // With "~FJ" the fund statement gets version -1 but still receives its full set of rows,
        // so a rule that read the placeholder would find amounts to compare.
        const int wersja = bez.contains(QLatin1Char('~') + tt) ? -1 : 0;
        // The checked statement keeps the header the test made; a new one is created only for the
        // others.
        const int k = tt == typ ? id : w.Naglowek(tt, wersja);
        id_.insert(tt, k);
        w.Baza()->exec(QStringLiteral("UPDATE QVSPRAWOZD SET ROK = ?, OKRES = '4' WHERE IDSPRAW = ?"), {rok, k});
        // The checked statement is not entered as current, because the run receives its IDSPRAW
        // directly.
        if (tt != typ)
            testdb::insertRow(w.Baza(), QStringLiteral("QVSPRAWAKT"),
                              {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                              {magazyn::kIdQv, magazyn::kIdVek, rok, "4", 0, tt, 0, wersja, k, 0});
    }
    // The children the sum rules read from the dictionary.
    for (const auto& [dziecko, rodzic] : {std::pair{u.zwi1, u.zwi}, std::pair{u.zwi2, u.zwi}, std::pair{u.zmn1, u.zmn},
                                          std::pair{u.zmn2, u.zmn}, std::pair{u.zmn5, u.zmn}}) {
        // The layouts of 2013 and 2024 have no fifth decrease, so its pair has child 0 and is
        // passed over.
        if (!dziecko)
            continue;
        // The dictionary may already hold this position, so it is removed first. After the insert
        // it exists once, with the parent the sum rules need here.
        w.Baza()->exec(QStringLiteral("DELETE FROM S_SPRPOZ WHERE ID_S_SPRPO = ?"), {dziecko});
        testdb::insertRow(w.Baza(), QStringLiteral("S_SPRPOZ"), {"ID_S_SPRPO", "TYPSPR", "NAZWA", "PARENT"},
                          {dziecko, "FJ", "poz", rodzic});
    }
    // Last year's fund at the end is this year's at the start; the end is start + increases - decreases.
    const double zmn5C = u.zmn5 ? 30.0 : 0.0, zmn5P = u.zmn5 ? 25.0 : 0.0;
    // The decreases are added up from their parts, so the line and its children agree in each
    // layout: 250 and 225 with the fifth decrease, 220 and 200 without it.
    const double zmnC = 20.0 + 200.0 + zmn5C, zmnP = 10.0 + 190.0 + zmn5P;
    // With the fifth decrease, as in 2007, the previous year is 905 + 320 - 225 = 1000 and the
    // current one 1000 + 350 - 250 = 1100. Without it, as in 2013, they are 880 + 320 - 200 = 1000
    // and 1000 + 350 - 220 = 1130. The previous start is worked out backwards so that the two
    // years always meet at 1000.
    const double boC = 1000.0, bzP = boC, boP = bzP - 320.0 + zmnP, bzC = boC + 350.0 - zmnC;
    // A layout without the surplus line takes zero, so the closing fund below needs no special
    // case: 1100 - 60 - 5 = 1035 in 2007, but 1130 - 60 - 0 = 1070 in 2024.
    const double nadwC = u.nadw ? 5.0 : 0.0, nadwP = u.nadw ? 4.0 : 0.0;
    if (id_.contains(QStringLiteral("FJ"))) {
        const int fj = id_.value(QStringLiteral("FJ"));
        // Writes one line with its current and previous amount. A position of 0 writes nothing, so
        // the calls below can name each line whatever the layout has.
        auto fw = [&](int poz, double curr, double prev) {
            if (poz)
                w.Wiersz(QStringLiteral("QVFJ"), fj, {"ID_S_SPRPO", "CURR", "PREV"}, {poz, curr, prev}, rok);
        };
        fw(u.bo, boC, boP);
        fw(u.zwi, 350.0, 320.0);
        // The current 50 is last year's profit, the previous amount of `zysk`, and the current 20
        // of the first decrease is last year's loss, the previous amount of `strata`. The balance
        // sheet's opening column has to match both uses.
        fw(u.zwi1, 50.0, 40.0);
        fw(u.zwi2, 300.0, 280.0);
        fw(u.zmn, zmnC, zmnP);
        fw(u.zmn1, 20.0, 10.0);
        fw(u.zmn2, 200.0, 190.0);
        fw(u.zmn5, zmn5C, zmn5P);
        fw(u.bz, bzC, bzP);
        fw(u.wynik, 60.0, 55.0);
        fw(u.zysk, 70.0, 50.0);
        fw(u.strata, 15.0, 20.0);
        fw(u.nadw, nadwC, nadwP);
        fw(u.fundusz, bzC - 60.0 - nadwC, bzP - 55.0 - nadwP);
        // A detail row of the other increases has no position and counts in no sum.
        w.Wiersz(QStringLiteral("QVFJ"), fj, {"ID_S_SPRPO", "CURR", "PREV"}, {-1, 999.0, 999.0}, rok);
    }
    if (id_.contains(QStringLiteral("BILJ"))) {
        const int b = id_.value(QStringLiteral("BILJ"));
        auto bw = [&](int poz, double skon, double spocz) {
            if (poz)
                w.Wiersz(QStringLiteral("QVBILJ"), b, {"ID_S_BILPOZ", "SKON", "SPOCZ"}, {poz, skon, spocz}, rok);
        };
        // The closing column takes this year's end of the fund and the opening one this year's
        // start. The opening 1000 is also last year's end, so it answers rules that look at either
        // amount.
        bw(18, bzC, boC);
        // SKON 70 equals the current profit. SPOCZ 50 equals both the previous profit and the
        // first increase, so a grosz here can break more than one rule; the loss in the next line
        // works the same way with 20.
        bw(u.aii1, 70.0, 50.0);
        bw(u.aii2, 15.0, 20.0);
        // Where A.IV exists the surplus of 5 is split as 3 + 2, so a rule that reads only one of
        // the two lines would not agree. Without A.IV this line holds the whole amount, which is 0
        // in the 2024 layout.
        bw(u.aiii, u.aiv ? 3.0 : nadwC, 0.0);
        bw(u.aiv, 2.0, 0.0);
    }
    if (id_.contains(QStringLiteral("ZS"))) {
        const int z = id_.value(QStringLiteral("ZS"));
        // Position 24 carries the same amounts as the fifth decrease, 30 and 25. In the layouts
        // without that decrease the row is still written, with zeros.
        w.Wiersz(QStringLiteral("QVZS"), z, {"ID_S_SPRPO", "CURR", "PREV"}, {24, zmn5C, zmn5P}, rok);
        w.Wiersz(QStringLiteral("QVZS"), z, {"ID_S_SPRPO", "CURR", "PREV"}, {u.n, 60.0, 55.0}, rok);
    }
    // The sums are the fund statement's own current amounts: 200 is its second decrease and 300
    // its second increase. Changing one of them means changing the other place too.
    for (const auto& [t, tabela, suma] : {std::tuple{"D", "QVD2", 200.0}, std::tuple{"W", "QVW2", 300.0}}) {
        if (!id_.contains(QLatin1String(t)))
            continue;
        const int k = id_.value(QLatin1String(t));
        const bool dochody = QLatin1String(t) == QLatin1String("D");
        // The amount is split over two positions, 120 + 80 for Rb-27S and 220 + 80 for Rb-28S, so
        // the rules have to add rows up. The third row is the chapter total; counting it would
        // double the sum, 400 in place of 200.
        D(w, QLatin1String(tabela), k, "801", "80101", dochody ? "083" : "421", "0", {"R4"}, {suma - 80.0});
        D(w, QLatin1String(tabela), k, "801", "80101", dochody ? "097" : "401", "0", {"R4"}, {80.0});
        D(w, QLatin1String(tabela), k, "801", "80101", "3", "1", {"R4"}, {suma});
    }
    // The fault: "typ:role:column" (or "D:R4", "W:R4": one position row) a grosz up.
    const QStringList b = blad.split(QLatin1Char(':'));
    // An empty `blad` gives fewer than two parts, which leaves the set consistent. A fault in a
    // statement that was left out is ignored as well.
    if (b.size() < 2 || !id_.contains(b[0]))
        return;
    static const QMap<QString, QString> tabele{{"FJ", "QVFJ"}, {"BILJ", "QVBILJ"}, {"ZS", "QVZS"}, {"D", "QVD2"}, {"W", "QVW2"}};
    // Turns the role in the fault into the position of the year's layout. "A.I" and "D.III" are
    // the same in each layout here. A role the layout lacks maps to 0, and the update then finds
    // no row.
    const QMap<QString, int> role{{"BO", u.bo},         {"ZWI", u.zwi},       {"ZWI_1", u.zwi1},    {"ZWI_2", u.zwi2},
                                  {"ZMN", u.zmn},       {"ZMN_1", u.zmn1},    {"ZMN_2", u.zmn2},    {"ZMN_5", u.zmn5},
                                  {"BZ", u.bz},         {"WYNIK", u.wynik},   {"ZYSK", u.zysk},     {"STRATA", u.strata},
                                  {"NADWYZKA", u.nadw}, {"FUNDUSZ", u.fundusz}, {"A.I", 18},        {"A.II.1", u.aii1},
                                  {"A.II.2", u.aii2},   {"A.III", u.aiii},    {"D.III", 24},        {"N", u.n}};
    const QString tabela = tabele.value(b[0]);
    // Only the rows of paragraph 083 or 421 are changed, one per statement, so Rb-27S goes from
    // 120 to 120.01 and its positions add up to 200.01. The chapter total keeps its old amount.
    // The other form needs three parts, since its column is taken from the third.
    if (b[1] == QLatin1String("R4"))
        w.Baza()->exec(QStringLiteral("UPDATE %1 SET R4 = R4 + 0.01 WHERE IDSPRAW = ? AND PAR IN ('083', '421')").arg(tabela),
                       {id_.value(b[0])});
    else
        w.Baza()->exec(QStringLiteral("UPDATE %1 SET %2 = %2 + 0.01 WHERE IDSPRAW = ? AND %3 = ?")
                           .arg(tabela, b[2], b[0] == QLatin1String("BILJ") ? QStringLiteral("ID_S_BILPOZ") : QStringLiteral("ID_S_SPRPO")),
                       {id_.value(b[0]), role.value(b[1])});
}

// One row for any of the four types RB30 to RB33; the table name is made from the type. The
// amounts are the same in each row because the cases that use it test only whether a paragraph is
// allowed under KOD.
void Rb3x(const Weryfikacja& w, const QString& typ, int id, const QString& kod, const QString& par)
{
    w.Wiersz(QStringLiteral("QV") + typ, id, {"DZIAL", "ROZDZIAL", "KOD", "PAR", "PAR4", "R1", "R4"},
             {"801", "80101", kod, par, "0", 10.0, 5.0}, QStringLiteral("12"));
}

// The list is built once and then only read. The data function stores indexes into it and the test
// takes a reference to an element, so the order and the elements must stay as they are for the
// whole process.
const QList<Przypadek>& Przypadki()
{
    static const QList<Przypadek> p = [] {
        QList<Przypadek> l;
        const QStringList e12kf{"E12KF", "E12KR", "E12KP", "E12KS", "E12KU"};
        // The four parts make 100.00 against 100.01, the smallest difference the rule has to
        // report.
        l << Przypadek{"Rb-Z sum broken by a grosz", "Z", {"Z9_E12KF_2"},
                       [=](const Weryfikacja& w, int id) { Z(w, id, e12kf, {100.01, 25.0, 25.0, 25.0, 25.0}); }, {"Z9_E12KF_2"}};
        // In binary floating point 0.1 + 0.2 is 0.30000000000000004. An exact comparison would
        // report an error, so an empty result shows that the rule compares at grosz precision.
        l << Przypadek{"Rb-Z 0.1 + 0.2 against 0.3", "Z", {"Z9_E12KF_2"},
                       [=](const Weryfikacja& w, int id) { Z(w, id, e12kf, {0.3, 0.1, 0.2, 0.0, 0.0}); }, {}};
        // The total and its only non-zero part are both -0.01, so the sum holds and the error can
        // come only from the sign rule.
        l << Przypadek{"Rb-Z non-negative", "Z", {"Z9_E12KF_1", "Z9_E12KF_2"},
                       [=](const Weryfikacja& w, int id) { Z(w, id, e12kf, {-0.01, -0.01, 0.0, 0.0, 0.0}); }, {"Z9_E12KF_1"}};
        // Rb-27S gives 100 + 40 = 140 while the report says 150. The amount is positive, so the
        // second rule of the same name, at 5600, stays silent.
        l << Przypadek{"P_UUU5R_1 at 5470: sum of 75615 and 75616", "P", {"P_UUU5R_1"},
                       [](const Weryfikacja& w, int id) {
                           Rb27SDlaPdp(w, 100.0, 40.0);
                           w.Wiersz(QStringLiteral("QVP2"), id, {"UUU5R"}, {150.0});
                       },
                       {"P_UUU5R_1@5470"}};
        // The report's -10 equals -4 - 6, so the rule at 5470 agrees and only the one at 5600
        // reports. The two cases together show that both rows are loaded and told apart.
        l << Przypadek{"P_UUU5R_1 at 5600: non-negative", "P", {"P_UUU5R_1"},
                       [](const Weryfikacja& w, int id) {
                           Rb27SDlaPdp(w, -4.0, -6.0);
                           w.Wiersz(QStringLiteral("QVP2"), id, {"UUU5R"}, {-10.0});
                       },
                       {"P_UUU5R_1@5600"}};
        l << Przypadek{"P_UUU5Z_1 at 5460 and 5810 clean", "P", {"P_UUU5Z_1"},
                       [](const Weryfikacja& w, int id) {
                           Rb27SDlaPdp(w, 0.0, 0.0);
                           w.Wiersz(QStringLiteral("QVP2"), id, {"UUU5Z"}, {0.0});
                       },
                       {}};
        // No VEKOBS row is written for the unit here; the next case adds one with GMINAG '1' for
        // the same period and the same amount passes.
        l << Przypadek{"mining-commune field outside a mining commune", "P", {"P_UUU111R_3"},
                       [](const Weryfikacja& w, int id) { w.Wiersz(QStringLiteral("QVP2"), id, {"UUU111R"}, {5.0}); },
                       {"P_UUU111R_3"}};
        l << Przypadek{"mining-commune field in a mining commune", "P", {"P_UUU111R_3"},
                       [](const Weryfikacja& w, int id) {
                           w.Baza()->exec(QStringLiteral("INSERT INTO VEKOBS (ROK, OKRES, OKRES2, ID_VEK, GMINAG) VALUES ('11', '1', 0, ?, '1')"),
                                          {magazyn::kIdVek});
                           w.Wiersz(QStringLiteral("QVP2"), id, {"UUU111R"}, {5.0});
                       },
                       {}};
        l << Przypadek{"ST_SUM_III: III differs from I + II", "ST", {"ST_SUM_III"},
                       [](const Weryfikacja& w, int id) {
                           w.Wiersz(QStringLiteral("QVRBST"), id, {"RVEK", "RQV", "ROG"}, {10.1, 5.2, 15.31}, QStringLiteral("05"));
                       },
                       {"ST_SUM_III"}, "05"};
        l << Przypadek{"ST_SUM_III: III equals I + II", "ST", {"ST_SUM_III"},
                       [](const Weryfikacja& w, int id) {
                           w.Wiersz(QStringLiteral("QVRBST"), id, {"RVEK", "RQV", "ROG"}, {10.1, 5.2, 15.3}, QStringLiteral("05"));
                       },
                       {}, "05"};
        // K 110 has 50 in R4 and W 070 has 40 in R1. The second rule is loaded too but finds no P
        // 130 row, so it must not add an error.
        l << Przypadek{"RB30_K110_6: K110 R4 differs from W070 R1", "RB30", {"RB30_K110_6", "RB30_P130_6"},
                       [](const Weryfikacja& w, int id) {
                           w.Wiersz(QStringLiteral("QVRB30"), id, {"KOD", "PAR", "R1", "R4"}, {"K", "110", 1.0, 50.0}, QStringLiteral("12"));
                           w.Wiersz(QStringLiteral("QVRB30"), id, {"KOD", "PAR", "R1", "R4"}, {"W", "070", 40.0, 0.0}, QStringLiteral("12"));
                       },
                       {"RB30_K110_6"}, "12"};
        // Two separate pairs agree: R4 of K 110 with R1 of W 070 at 40, and R4 of P 130 with R4 of
        // W 070 at 7.5.
        l << Przypadek{"RB30_K110_6 and RB30_P130_6 clean", "RB30", {"RB30_K110_6", "RB30_P130_6"},
                       [](const Weryfikacja& w, int id) {
                           w.Wiersz(QStringLiteral("QVRB30"), id, {"KOD", "PAR", "R1", "R4"}, {"K", "110", 1.0, 40.0}, QStringLiteral("12"));
                           w.Wiersz(QStringLiteral("QVRB30"), id, {"KOD", "PAR", "R1", "R4"}, {"P", "130", 0.0, 7.5}, QStringLiteral("12"));
                           w.Wiersz(QStringLiteral("QVRB30"), id, {"KOD", "PAR", "R1", "R4"}, {"W", "070", 40.0, 7.5}, QStringLiteral("12"));
                       },
                       {}, "12"};
        // The first row has 50 + 30 + 20.01 = 100.01 against a plan of 100 and is reported. The
        // second adds up to exactly 100, so the single error also shows that equality is accepted.
        l << Przypadek{"W_R1vsR4R10R11_2010 warns", "W", {"W_R1vsR4R10R11_2010"},
                       [](const Weryfikacja& w, int id) {
                           D(w, QStringLiteral("QVW2"), id, "801", "80101", "401", "0", {"R1", "R4", "R10", "R11"}, {100.0, 50.0, 30.0, 20.01});
                           D(w, QStringLiteral("QVW2"), id, "801", "80101", "421", "0", {"R1", "R4", "R10", "R11"}, {100.0, 50.0, 30.0, 20.0});
                       },
                       {"W_R1vsR4R10R11_2010"}};

        // The account's net result against the balance sheet's, both ways, at grosz precision.
        const QStringList zsBilans{"ZS_N_BILJ_A_II_CURR", "ZS_N_BILJ_A_II_PREV"};
        const QStringList bilansZs{"BILJ_A_II_ZS_N_CURR", "BILJ_A_II_ZS_N_PREV"};
        const double brak = std::nan("");
        l << Przypadek{"ZS N equals A.II (2013)", "ZS", zsBilans,
                       [](const Weryfikacja& w, int id) { RachunekIBilans(w, id, "ZS", "13", 1000.0, 500.0, 1000.0, 500.0); }, {}, "13", "4"};
        // The closing amounts differ by +0.01 and the opening ones by -0.01, so a rule that looked
        // in one direction only would miss one of them.
        l << Przypadek{"ZS N a grosz off both ways (2024)", "ZS", zsBilans,
                       [](const Weryfikacja& w, int id) { RachunekIBilans(w, id, "ZS", "24", 1000.0, 500.0, 1000.01, 499.99); },
                       zsBilans, "24", "4"};
        // The balance sheet exists and is current but has no row for position 19. A missing row
        // must not be read as zero, or the 1000 and 500 would be reported.
        l << Przypadek{"ZS without a balance sheet (2024)", "ZS", zsBilans,
                       [=](const Weryfikacja& w, int id) { RachunekIBilans(w, id, "ZS", "24", 1000.0, 500.0, brak, brak); }, {}, "24", "4"};
        l << Przypadek{"BILJ A.II a grosz off the current N (2013)", "BILJ", bilansZs,
                       [](const Weryfikacja& w, int id) { RachunekIBilans(w, id, "BILJ", "13", 1000.0, 500.0, 1000.01, 500.0); },
                       {"BILJ_A_II_ZS_N_CURR"}, "13", "4"};
        // The amounts are far apart, 1000 against 1 and 500 against 2, but the account is version
        // -1. No error shows that a placeholder is not compared.
        l << Przypadek{"BILJ against a placeholder account (2024)", "BILJ", bilansZs,
                       [](const Weryfikacja& w, int id) { RachunekIBilans(w, id, "BILJ", "24", 1000.0, 500.0, 1.0, 2.0, -1); }, {}, "24",
                       "4"};
        // The authored rules: a clean report, then each fault.
        const auto czyste = [](const QString& t) {
            // The table name is captured by value, because the returned function runs long after
            // the loop variable it came from is gone. The amounts are 0.1 + 0.2 against a total of
            // 0.3, so the clean case also covers rounding.
            return [t](const Weryfikacja& w, int id) {
                D(w, t, id, "010", "01095", t == QLatin1String("QVD2") ? "083" : "421", "0", {"R1"}, {0.1});
                D(w, t, id, "010", "01095", t == QLatin1String("QVD2") ? "097" : "401", "0", {"R1"}, {0.2});
                D(w, t, id, "010", "01095", "3", "1", {"R1"}, {0.3});
            };
        };
        // The same cases run for income and spending reports; only the table, the paragraph and
        // the prefix of the rule names differ. Loading the rules by prefix means that each fault
        // must trigger its own rule and leave the other ones silent.
        for (const char* typ : {"D", "W"}) {
            const QString t = QStringLiteral("QV") + QLatin1String(typ) + QLatin1Char('2');
            const QString par = QLatin1String(typ) == QLatin1String("D") ? QStringLiteral("083") : QStringLiteral("421");
            const QString n = QStringLiteral("TV_%1_").arg(QLatin1String(typ));
            auto napis = [typ](const char* s) { return QStringLiteral("%1 %2").arg(QLatin1String(typ), QLatin1String(s)); };
            l << Przypadek{napis("clean"), typ, {n + "*"}, czyste(t), {}};
            // Two errors from one row: the section is unknown, and therefore the chapter cannot
            // belong to it either.
            l << Przypadek{napis("section not in the classification"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) { D(w, t, id, "999", "01095", par, "0"); },
                           {n + "DZIAL", n + "ROZDZIAL"}};
            // Section 010 exists and chapter 75615 exists too, but under section 756, so only the
            // chapter rule reports.
            l << Przypadek{napis("chapter of another section"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) { D(w, t, id, "010", "75615", par, "0"); }, {n + "ROZDZIAL"}};
            // The period is the first quarter of 2011, which ends on 31 March. A chapter that ends
            // on 30 March is no longer valid on the last day, while in the next case an end on 31
            // March still is: the last day is included.
            l << Przypadek{napis("chapter ending the day before the period's last day"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) {
                               w.Baza()->exec(QStringLiteral("UPDATE S_ROZDZ SET DKON = ? WHERE ROZDZIAL = '01095'"), {QDate(2011, 3, 30)});
                               D(w, t, id, "010", "01095", par, "0");
                           },
                           {n + "ROZDZIAL"}};
            l << Przypadek{napis("chapter ending on the period's last day"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) {
                               w.Baza()->exec(QStringLiteral("UPDATE S_ROZDZ SET DKON = ? WHERE ROZDZIAL = '01095'"), {QDate(2011, 3, 31)});
                               D(w, t, id, "010", "01095", par, "0");
                           },
                           {}};
            l << Przypadek{napis("paragraph not in the classification"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) { D(w, t, id, "010", "01095", "999", "0"); }, {n + "PARAGRAF"}};
            l << Przypadek{napis("paragraph not for the unit's kind"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) {
                               // The new list of letters leaves out "G", the letter that Sprawdz
                               // passes for the unit. The paragraph stays in the dictionary, so
                               // the error comes from the kind and not from a missing paragraph.
                               w.Baza()->exec(QStringLiteral("UPDATE %1 SET GPW = 'PWZMS' WHERE PAR = ?")
                                                  .arg(QLatin1String(typ) == QLatin1String("D") ? "S_PARD" : "S_PARW"),
                                              {par});
                               D(w, t, id, "010", "01095", par, "0");
                           },
                           {n + "PARAGRAF"}};
            // R1 has 60.01 in the total against 60.00 in its only position, while R4 agrees at 1.
            // One error is expected, for the one column that differs.
            l << Przypadek{napis("chapter total differs from its positions"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) {
                               D(w, t, id, "010", "01095", par, "0", {"R1", "R4"}, {60.0, 1.0});
                               D(w, t, id, "010", "01095", "3", "1", {"R1", "R4"}, {60.01, 1.0});
                           },
                           {n + "SUMY_ROZDZIALU"}};
        }
        // The first position has 60 + 40.01 against 100 and is reported; the second has exactly
        // 100 and passes. The total row also exceeds, 200.01 against 200, but it adds up from its
        // positions and is not a position itself, so there is one error and not two.
        l << Przypadek{"W due liabilities above all liabilities", "W", {"TV_W_*"},
                       [](const Weryfikacja& w, int id) {
                           D(w, QStringLiteral("QVW2"), id, "010", "01095", "421", "0", {"R11", "R12U", "R12B"}, {100.0, 60.0, 40.01});
                           D(w, QStringLiteral("QVW2"), id, "010", "01095", "401", "0", {"R11", "R12U", "R12B"}, {100.0, 60.0, 40.0});
                           D(w, QStringLiteral("QVW2"), id, "010", "01095", "3", "1", {"R11", "R12U", "R12B"}, {200.0, 120.0, 80.01});
                       },
                       {"TV_W_WYMAGALNE"}};
        // The 2006 layout begins with the periods ending on or after 2006-06-01 (May, code "E", is before it).
        const auto wymagalne = [](const Weryfikacja& w, int id) {
            D(w, QStringLiteral("QVW2"), id, "010", "01095", "421", "0", {"R11", "R12U", "R12B"}, {100.0, 60.0, 40.01});
        };
        // The same row is checked in both months: period "E" expects nothing and "F" expects the
        // error, so the two cases differ only in the rule's start date.
        l << Przypadek{"W due liabilities in May 2006", "W", {"TV_W_*"}, wymagalne, {}, "06", "E"};
        l << Przypadek{"W due liabilities in June 2006", "W", {"TV_W_*"}, wymagalne, {"TV_W_WYMAGALNE"}, "06", "F"};
        for (const char* typ : {"RB30", "RB31", "RB32", "RB33"}) {
            const QString n = QStringLiteral("TV_%1_").arg(QLatin1String(typ));
            auto napis = [typ](const char* s) { return QStringLiteral("%1 %2").arg(QLatin1String(typ), QLatin1String(s)); };
            const QString t = QLatin1String(typ);
            l << Przypadek{napis("clean"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) {
                               Rb3x(w, t, id, "G", "083");
                               Rb3x(w, t, id, "M", "421");
                               Rb3x(w, t, id, "K", "110");
                           },
                           {}, "12"};
            // Paragraph 421 is a spending one, used here under KOD "G" where the clean case has
            // 083. The same paragraph under "M" stays accepted, so only the income rule reports.
            l << Przypadek{napis("income paragraph not valid"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) {
                               Rb3x(w, t, id, "G", "421");
                               Rb3x(w, t, id, "M", "421");
                           },
                           {n + "PAR_G"}, "12"};
            l << Przypadek{napis("cost paragraph not for establishments"), typ, {n + "*"},
                           [=](const Weryfikacja& w, int id) {
                               // This list leaves out "S", which the Rb-27S and Rb-28S cases above
                               // keep. The paragraph under "M" is then refused, while the income
                               // row is untouched.
                               w.Baza()->exec(QStringLiteral("UPDATE S_PARW SET GPW = 'GPWZM' WHERE PAR = '421'"));
                               Rb3x(w, t, id, "G", "083");
                               Rb3x(w, t, id, "M", "421");
                           },
                           {n + "PAR_M"}, "12"};
        }
        return l;
    }();
    return p;
}

} // namespace

class TestRuleBehaviour : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other test functions, so the rules are in memory when
    // DodajReguly first needs them.
    void initTestCase() { WczytajReguly(); }

    // The case travels as an index, because a struct holding a function would first have to be
    // made known to Qt's meta-type system to serve as test data. The engine is part of the row
    // name, which keeps the names of the two engines apart.
    void shippedScripts_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<int>("przypadek");
        for (const char* engine : {"sqlite", "firebird"})
            for (int i = 0; i < Przypadki().size(); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(engine), Przypadki()[i].nazwa)))
                    << QString::fromLatin1(engine) << i;
    }
    // Each row follows the same order: fixture, scripts, rules, header, rows, run, and then the
    // comparison of error rows, counters and result. The header must come before the rows because
    // they need its IDSPRAW.
    void shippedScripts()
    {
        QFETCH(QString, engine);
        QFETCH(int, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const Przypadek& p = Przypadki()[przypadek];
        Weryfikacja w(engine);
        w.Skrypty(Plik(QStringLiteral("definicjaQV.pas")), Plik(QStringLiteral("definicjaTeravo.pas")));
        QVERIFY(DodajReguly(w, p.funkcje) >= p.funkcje.size());
        const QString typ = QString::fromLatin1(p.typ);
        const int id = w.Naglowek(typ);
        p.wiersze(w, id);

        // Created after the setup, so it catches only what the run itself logs. An empty log is
        // required even where errors are expected, since an error in a report is not a failure of
        // a script.
        LogCapture log;
        const bool wynik = Sprawdz(id, typ, QString::fromLatin1(p.rok), QString::fromLatin1(p.okres));
        QVERIFY2(log.empty(), qPrintable(log.log()));
        QVERIFY(!DataModule1QV->SkryptyBledne());

        QStringList bledy, opisy;
        QSqlQuery q = w.Baza()->exec(QStringLiteral("SELECT FUNKCJA, KOLEJN, TYP, OPIS, LEWA, PRAWA, OPERATOR FROM QVBLEDY "
                                                    "WHERE IDSPRAW = ? ORDER BY FUNKCJA, KOLEJN"),
                                     {id});
        int ostrzezenia = 0;
        while (q.next()) {
            const QString f = q.value(0).toString();
            // KOLEJN is added to the found name only when the expected list names that rule with
            // "@". A case that expects plain "Z9_E12KF_2" therefore does not depend on the number.
            bool dwieReguly = false;
            for (const QString& e : p.bledy)
                dwieReguly |= e.startsWith(f + QLatin1Char('@'));
            bledy << (dwieReguly ? QStringLiteral("%1@%2").arg(f).arg(q.value(1).toInt()) : f);
            // Collected only for the failure message, so that a mismatch shows the description and
            // both sides with their operator.
            opisy << QStringLiteral("%1 %2 %3 %4").arg(q.value(3).toString(), q.value(4).toString(), q.value(6).toString(),
                                                      q.value(5).toString());
            // TYP "O" marks a warning; it is an error row like the others and is listed among the
            // expected names, but counted apart.
            ostrzezenia += q.value(2).toString() == QLatin1String("O");
        }
        QVERIFY2(bledy == p.bledy, qPrintable(bledy.join(QLatin1String(", ")) + QLatin1String(" | ") + opisy.join(QLatin1String("; "))));
        const QList<int> liczniki = w.Liczniki(id);
        // The first and third counters together must cover the error rows, and the third alone the
        // warnings. value() gives 0 for an index the list lacks, so a short list fails the
        // comparison and does not crash.
        QCOMPARE(liczniki.value(0) + liczniki.value(2), int(p.bledy.size()));
        QCOMPARE(liczniki.value(2), ostrzezenia);
        // The set-based run answers true; a row-by-row run is false when a row had an error.
        const bool wierszowy = typ == QLatin1String("Z") || typ == QLatin1String("P") || typ == QLatin1String("ST");
        QCOMPARE(wynik, !wierszowy || p.bledy.isEmpty());
    }

    // The Rb-PDP rules keep what they read from the unit's Rb-27S and VEKOBS for one run: each row
    // of a run is compared with the same sums, and the next run sees what changed in between.
    void rowRunKeepsLookUpsForItselfOnly_data() { testdb::addEngineRows(); }
    // Two runs over the same two rows, with the data they are compared with changed in between. In
    // the first run the row with 150 is in error, in the second the one with 140, so a sum kept
    // from the first run would show at once.
    void rowRunKeepsLookUpsForItselfOnly()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        w.Skrypty(Plik(QStringLiteral("definicjaQV.pas")), Plik(QStringLiteral("definicjaTeravo.pas")));
        QVERIFY(DodajReguly(w, {"P_UUU5R_1", "P_UUU111R_3"}) >= 2);
        Rb27SDlaPdp(w, 100.0, 40.0);
        const int id = w.Naglowek(QStringLiteral("P"));
        // Rb-27S adds up to 140, so the first row is clean. The second breaks both rules: 150
        // differs from 140, and 5 stands in a mining-commune field while the unit is not one.
        w.Wiersz(QStringLiteral("QVP2"), id, {"UUU5R", "UUU111R"}, {140.0, 0.0});
        w.Wiersz(QStringLiteral("QVP2"), id, {"UUU5R", "UUU111R"}, {150.0, 5.0});
        const auto bledy = [&] {
            QStringList l;
            QSqlQuery q = w.Baza()->exec(
                QStringLiteral("SELECT FUNKCJA, KOLEJN, LEWA FROM QVBLEDY WHERE IDSPRAW = ? ORDER BY FUNKCJA, KOLEJN, LEWA"), {id});
            while (q.next())
                l << QStringLiteral("%1@%2 %3").arg(q.value(0).toString()).arg(q.value(1).toInt()).arg(q.value(2).toDouble());
            return l;
        };
        ScriptedResponder odpowiedzi;
        QVERIFY(!Sprawdz(id, QStringLiteral("P")));
        QCOMPARE(bledy(), (QStringList{"P_UUU111R_3@5550 5", "P_UUU5R_1@5470 150"}));
        // Rb-27S now sums to 150, and the unit became a mining commune.
        w.Baza()->exec(QStringLiteral("UPDATE QVD2 SET R11R = 50 WHERE ROZDZIAL = '75616' AND PAR = '031'"));
        w.Baza()->exec(QStringLiteral("INSERT INTO VEKOBS (ROK, OKRES, OKRES2, ID_VEK, GMINAG) VALUES ('11', '1', 0, ?, '1')"),
                       {magazyn::kIdVek});
        LogCapture log;
        QVERIFY(!Sprawdz(id, QStringLiteral("P")));
        QVERIFY2(log.empty(), qPrintable(log.log()));
        // Now 100 + 50 = 150, so the rows change places, and the new VEKOBS row accepts the 5. A
        // single row in the list also shows that the errors of the first run were replaced.
        QCOMPARE(bledy(), (QStringList{"P_UUU5R_1@5470 140"}));
    }

    // A report of the intake buffer: the rules' SQL reads the twins of the tables it names, the
    // dictionaries stay the program's.
    void bufferedReport_data() { testdb::addEngineRows(); }
    void bufferedReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        w.Skrypty(Plik(QStringLiteral("definicjaQV.pas")), Plik(QStringLiteral("definicjaTeravo.pas")));
        QVERIFY(DodajReguly(w, {QStringLiteral("TV_D_*")}) > 0);
        // While `cel` points at the buffer the fixture writes there. It is set back to null before
        // the main table's row is written, otherwise that row would land in the buffer too.
        w.cel = w.s.Bufor({QStringLiteral("BUF_QVSPRAWOZD"), QStringLiteral("BUF_QVD2"), QStringLiteral("BUF_QVBLEDY")});
        // The last argument is the buffer id, which must equal the BUF_ID in the rows below and
        // the one set on the module before the run.
        const int id = w.Naglowek(QStringLiteral("D"), 0, QStringLiteral("BUF_QVSPRAWOZD"), 7);
        const QStringList kolumny{"DZIAL", "ROZDZIAL", "PAR", "PAR4", "STATUS", "R1", "BUF_ID"};
        // The unknown section and chapter give two errors. The next two rows give the third: the
        // position has 2.00 and the chapter total 2.01.
        w.Wiersz(QStringLiteral("BUF_QVD2"), id, kolumny, {"999", "99999", "083", "0", "0", 1.0, 7});
        w.Wiersz(QStringLiteral("BUF_QVD2"), id, kolumny, {"010", "01095", "083", "0", "0", 2.0, 7});
        w.Wiersz(QStringLiteral("BUF_QVD2"), id, kolumny, {"010", "01095", "3", "0", "1", 2.01, 7});
        w.cel = nullptr;
        // The same IDSPRAW in the main table is another report, which is clean.
        D(w, QStringLiteral("QVD2"), id, "010", "01095", "083", "0", {"R1"}, {2.0});

        // The module is created here already because BUF_ID has to be set before the run. Sprawdz
        // calls UtworzModulBledow again, so this relies on the second call leaving the value in
        // place.
        QVERIFY(UtworzModulBledow());
        DataModule1QV->BUF_ID = 7;
        UstawTrybBufora(true);
        const bool wynik = Sprawdz(id, QStringLiteral("D"));
        // The mode is switched off before the first check. QVERIFY leaves the function when it
        // fails, and the mode would otherwise stay on for the tests that follow.
        UstawTrybBufora(false);
        QVERIFY(wynik);
        QStringList funkcje;
        QSqlQuery q = w.Baza()->exec(QStringLiteral("SELECT FUNKCJA FROM BUF_QVBLEDY WHERE IDSPRAW = ? AND BUF_ID = 7 ORDER BY FUNKCJA"), {id});
        while (q.next())
            funkcje << q.value(0).toString();
        QCOMPARE(funkcje, (QStringList{"TV_D_DZIAL", "TV_D_ROZDZIAL", "TV_D_SUMY_ROZDZIALU"}));
        // Together with the clean row in QVD2 this shows both directions: the rules did not read
        // the main table and the errors were not written to it.
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY")), 0);
    }

    // What one error row holds: the sides at grosz precision, the operator, the column named.
    // The fund statement's cross-checks on consistent sets of 2007, 2009, 2013 and 2024, each checked
    // type in turn, then one amount a grosz off, a missing balance sheet, and Rb-27S's total row.
    void fundStatementRules_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("blad");
        QTest::addColumn<QStringList>("bez");
        QTest::addColumn<QStringList>("bledy");
        // One case of the table below; `firebird` tells whether it also runs on that engine.
        // SQLite runs them all.
        struct P {
            const char* nazwa;
            const char* typ;
            const char* rok;
            const char* blad;
            QStringList bez;
            QStringList bledy;
            bool firebird;
        };
        QList<P> l;
        // Four years with five checked types make twenty consistent sets that must give no error.
        // Only the five of 2009 are repeated on Firebird.
        for (const char* rok : {"07", "09", "13", "24"})
            for (const char* typ : {"FJ", "BILJ", "ZS", "D", "W"})
                l << P{"consistent", typ, rok, "", {}, {}, QLatin1String(rok) == QLatin1String("09")};
        l << P{"BO a grosz off (2007)", "FJ", "07", "FJ:BO:CURR", {}, {"FJ_I_BILJ_A_I"}, true};
        // The first increase becomes 50.01. It no longer matches the balance sheet's opening 50,
        // and the children add up to 350.01 against 350, so one fault gives two errors.
        l << P{"II.1 a grosz off (2009)", "FJ", "09", "FJ:ZWI_1:CURR", {}, {"FJ8_II1_BILJ_A_II1_1", "FJ8_II_CURR_SUM"}, true};
        l << P{"VII a grosz off (2013)", "FJ", "13", "FJ:FUNDUSZ:CURR", {}, {"FJ8_VII_CURR_SUM"}, false};
        // The same fault as in the 2013 case above, but the 2024 layout has no surplus line, and
        // no error is expected.
        l << P{"VII without a surplus line (2024)", "FJ", "24", "FJ:FUNDUSZ:CURR", {}, {}, false};
        l << P{"A.II.1.1 a grosz off (2013)", "BILJ", "13", "BILJ:A.II.1:SKON", {}, {"BILJ8_A_II1_1_FJ_V1"}, false};
        l << P{"A.II.1.1 a grosz off (2007)", "BILJ", "07", "BILJ:A.II.1:SKON", {}, {"BILJ_A_II_1_1_FJ_3a"}, false};
        l << P{"N a grosz off (2024)", "ZS", "24", "ZS:N:CURR", {}, {"ZS8_N_FJ_V"}, false};
        l << P{"N a grosz off (2007)", "ZS", "07", "ZS:N:CURR", {}, {"ZS_N_FJ_I_3"}, false};
        l << P{"Rb-27S R4 a grosz off (2009)", "D", "09", "D:R4", {}, {"D8_R4_FJ_III2"}, true};
        l << P{"Rb-28S R4 a grosz off (2007)", "W", "07", "W:R4", {}, {"W_R4_FJ_I_1_2"}, false};
        // The fault lies in Rb-28S while the fund statement is the one checked, so the error must
        // be found from the other side.
        l << P{"Rb-28S R4 a grosz off, against the fund (2013)", "FJ", "13", "W:R4", {}, {"FJ8_II_2_W_R4"}, false};
        // The start of 1000.01 has no balance sheet to be compared with, but 1000.01 + 350 - 250
        // still differs from the end of 1100. The check inside the statement reports and the ones
        // across statements stay silent.
        l << P{"no balance sheet nor account (2009)", "FJ", "09", "FJ:BO:CURR", {"BILJ", "ZS"}, {"FJ8_IV_CURR_SUM"}, false};
        l << P{"no fund statement (2013)", "BILJ", "13", "BILJ:A.II.1:SKON", {"FJ"}, {}, false};
        // The fund statement holds its full rows, but as version -1, so 60.01 against its 60 must
        // not be reported.
        l << P{"a placeholder fund statement (2024)", "ZS", "24", "ZS:N:CURR", {"~FJ"}, {}, false};
        for (const char* engine : {"sqlite", "firebird"})
            for (const P& p : l)
                if (QLatin1String(engine) == QLatin1String("sqlite") || p.firebird)
                    QTest::newRow(qPrintable(QStringLiteral("%1: %2 %3 %4").arg(QLatin1String(engine), QLatin1String(p.typ), QLatin1String(p.rok),
                                                                                 QLatin1String(p.nazwa))))
                        << QString::fromLatin1(engine) << QString::fromLatin1(p.typ) << QString::fromLatin1(p.rok)
                        << QString::fromLatin1(p.blad) << p.bez << p.bledy;
    }
    void fundStatementRules()
    {
        QFETCH(QString, engine);
        QFETCH(QString, typ);
        QFETCH(QString, rok);
        QFETCH(QString, blad);
        QFETCH(QStringList, bez);
        QFETCH(QStringList, bledy);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        w.Skrypty(Plik(QStringLiteral("definicjaQV.pas")), Plik(QStringLiteral("definicjaTeravo.pas")));
        // For the two budget reports only the rules against the fund statement are named; a prefix
        // would also bring in rules such as the TV_ ones' older neighbours, for which this data is
        // not prepared. For the other types the prefix loads each rule whose name begins with the
        // type.
        const QStringList funkcje = typ == QLatin1String("D")   ? QStringList{"D_R4_FJ_I_2_2", "D8_R4_FJ_III2"}
                                    : typ == QLatin1String("W") ? QStringList{"W_R4_FJ_I_1_2", "W8_R4_FJ_II_2"}
                                                                : QStringList{typ + QLatin1Char('*')};
        QVERIFY(DodajReguly(w, funkcje) > 0);
        const int id = w.Naglowek(typ);
        ZestawFunduszu(w, id, typ, rok, blad, bez);

        LogCapture log;
        // The result is not used here; the error rows below decide.
        Sprawdz(id, typ, rok, QStringLiteral("4"));
        QVERIFY2(log.empty(), qPrintable(log.log()));
        QVERIFY(!DataModule1QV->SkryptyBledne());
        QStringList znalezione;
        // DISTINCT, because the expected lists name each rule once however many rows it wrote.
        QSqlQuery q = w.Baza()->exec(QStringLiteral("SELECT DISTINCT FUNKCJA FROM QVBLEDY WHERE IDSPRAW = ? ORDER BY FUNKCJA"), {id});
        while (q.next())
            znalezione << q.value(0).toString();
        // The query returns the names in order, while the cases list them as is convenient, so the
        // expected names are sorted too. QFETCH made a local copy, so the test data stays
        // unchanged.
        std::sort(bledy.begin(), bledy.end());
        QCOMPARE(znalezione, bledy);
    }

    // Each rule alone finds a grosz off its own side, in a year of its validity.
    void eachFundRuleFindsItsOwnFault_data()
    {
        QTest::addColumn<QString>("funkcja");
        QTest::addColumn<QString>("typ");
        QTest::addColumn<QString>("rok");
        QTest::addColumn<QString>("blad");
        struct R {
            const char* funkcja;
            const char* typ;
            const char* rok;
            const char* blad;
        };
        // The fault is put into the checked statement in each row, on an amount that the rule
        // reads, and the year chooses the layout in which the rule is valid. Rules on the previous
        // year need a PREV or SPOCZ column: a fault in CURR would leave them silent.
        static const R reguly[] = {
            {"FJ_I_BILJ_A_I", "FJ", "07", "FJ:BO:CURR"},
            {"FJ_1_1_BILJ_A_II_1_1", "FJ", "07", "FJ:ZWI_1:CURR"},
            {"FJ_2_1_BILJ_A_II_1_2", "FJ", "07", "FJ:ZMN_1:CURR"},
            {"FJ_3a_BILJ_A_II_1_1", "FJ", "07", "FJ:ZYSK:CURR"},
            {"FJ_3a_PREV_BILJ_A_II_1_1", "FJ", "07", "FJ:ZYSK:PREV"},
            {"FJp_3a_BILJ_A_II_1_1", "FJ", "07", "FJ:ZYSK:PREV"},
            {"FJ_3b_BILJ_A_II_1_2", "FJ", "07", "FJ:STRATA:CURR"},
            {"FJ_3b_PREV_BILJ_A_II_1_2", "FJ", "07", "FJ:STRATA:PREV"},
            {"FJp_3b_BILJ_A_II_1_2", "FJ", "07", "FJ:STRATA:PREV"},
            {"FJ_3c_BILJ_A_III_IV", "FJ", "07", "FJ:NADWYZKA:CURR"},
            {"FJ_BZ_BILJ_A_I", "FJ", "07", "FJ:BZ:CURR"},
            {"FJ_II_PREV_BILJ_A_I", "FJ", "07", "FJ:BZ:PREV"},
            {"FJ_I_2_5_ZS_D_III", "FJ", "07", "FJ:ZMN_5:CURR"},
            {"FJp_I_2_5_ZS_D_III", "FJ", "07", "FJ:ZMN_5:PREV"},
            {"FJ_I_3_ZS_N", "FJ", "07", "FJ:WYNIK:CURR"},
            {"FJ_I_1_2_W_R4", "FJ", "07", "FJ:ZWI_2:CURR"},
            {"FJ_I_2_2_D_R4", "FJ", "07", "FJ:ZMN_2:CURR"},
            {"FJ8_I_BILJ_A_I", "FJ", "09", "FJ:BO:CURR"},
            {"FJ8_II1_BILJ_A_II1_1", "FJ", "13", "FJ:ZWI_1:CURR"},
            {"FJ8_II_2_W_R4", "FJ", "24", "FJ:ZWI_2:CURR"},
            {"FJ8_III1_BILJ_AII1_2", "FJ", "09", "FJ:ZMN_1:CURR"},
            {"FJ8_III2_D_R4", "FJ", "13", "FJ:ZMN_2:CURR"},
            {"FJ8_III_5_ZS_D_III", "FJ", "09", "FJ:ZMN_5:CURR"},
            {"FJ8p_III_5_ZS_D_III", "FJ", "09", "FJ:ZMN_5:PREV"},
            {"FJ8_V_ZS_N", "FJ", "13", "FJ:WYNIK:CURR"},
            {"FJ8_V1_BILJ_A_II_1_1", "FJ", "24", "FJ:ZYSK:CURR"},
            {"FJ8p_V1_BILJ_A_II1_1", "FJ", "09", "FJ:ZYSK:PREV"},
            {"FJ8_V2_BILJ_A_II_1_2", "FJ", "13", "FJ:STRATA:CURR"},
            {"FJ8p_V2_BILJ_A_II1_2", "FJ", "24", "FJ:STRATA:PREV"},
            {"FJ8_IV_BILJ_A_I", "FJ", "09", "FJ:BZ:CURR"},
            {"FJ8p_IV_BILJ_A_I", "FJ", "13", "FJ:BZ:PREV"},
            {"FJ8_II_PREV_SUM", "FJ", "24", "FJ:ZWI:PREV"},
            {"FJ8_II_CURR_SUM", "FJ", "09", "FJ:ZWI:CURR"},
            {"FJ8_III_PREV_SUM", "FJ", "13", "FJ:ZMN:PREV"},
            {"FJ8_III_CURR_SUM", "FJ", "24", "FJ:ZMN:CURR"},
            {"FJ8_IV_PREV_SUM", "FJ", "09", "FJ:BZ:PREV"},
            {"FJ8_IV_CURR_SUM", "FJ", "13", "FJ:BZ:CURR"},
            {"FJ8_VII_PREV_SUM", "FJ", "09", "FJ:FUNDUSZ:PREV"},
            {"FJ8_VII_CURR_SUM", "FJ", "13", "FJ:FUNDUSZ:CURR"},
            {"BILJ_A_I_FJ_I", "BILJ", "07", "BILJ:A.I:SPOCZ"},
            {"BILJ_A_II_1_1_FJ_I_I", "BILJ", "07", "BILJ:A.II.1:SPOCZ"},
            {"BILJ_A_II_1_2_FJ_2_I", "BILJ", "07", "BILJ:A.II.2:SPOCZ"},
            {"BILJ_A_II_1_1_FJ_3a", "BILJ", "07", "BILJ:A.II.1:SKON"},
            {"BILJ_A_II_1_1_FJ_3a_PREV", "BILJ", "07", "BILJ:A.II.1:SPOCZ"},
            {"BILJp_A_II_1_1_FJ_3a", "BILJ", "07", "BILJ:A.II.1:SPOCZ"},
            {"BILJ_A_II_1_2_FJ_3b", "BILJ", "07", "BILJ:A.II.2:SKON"},
            {"BILJ_A_II_1_2_FJ_3b_PREV", "BILJ", "07", "BILJ:A.II.2:SPOCZ"},
            {"BILJp_A_II_1_2_FJ_3b", "BILJ", "07", "BILJ:A.II.2:SPOCZ"},
            {"BILJ_A_III_IV_FJ_3c", "BILJ", "07", "BILJ:A.III:SKON"},
            {"BILJ_A_I_FJ_II", "BILJ", "07", "BILJ:A.I:SKON"},
            {"BILJ_A_I_FJ_II_PREV", "BILJ", "07", "BILJ:A.I:SPOCZ"},
            {"BILJ8_A_I_FJ_I", "BILJ", "13", "BILJ:A.I:SPOCZ"},
            {"BILJ8_A_II1_1_FJ_II1", "BILJ", "24", "BILJ:A.II.1:SPOCZ"},
            {"BILJ8_AII1_2_FJ_III1", "BILJ", "09", "BILJ:A.II.2:SPOCZ"},
            {"BILJ8_A_II1_1_FJ_V1", "BILJ", "13", "BILJ:A.II.1:SKON"},
            {"BILJ8p_A_II1_1_FJ_V1", "BILJ", "24", "BILJ:A.II.1:SPOCZ"},
            {"BILJ8_A_II1_2_FJ_V2", "BILJ", "09", "BILJ:A.II.2:SKON"},
            {"BILJ8p_A_II1_2_FJ_V2", "BILJ", "13", "BILJ:A.II.2:SPOCZ"},
            {"BILJ8_A_I_FJ_IV", "BILJ", "24", "BILJ:A.I:SKON"},
            {"BILJ8p_A_I_FJ_IV", "BILJ", "09", "BILJ:A.I:SPOCZ"},
            {"ZS_D_III_FJ_I_2_5", "ZS", "07", "ZS:D.III:CURR"},
            {"ZSp_D_III_FJ_I_2_5", "ZS", "07", "ZS:D.III:PREV"},
            {"ZS_N_FJ_I_3", "ZS", "07", "ZS:N:CURR"},
            {"ZS8_D_III_FJ_III5", "ZS", "09", "ZS:D.III:CURR"},
            {"ZS8p_D_III_FJ_III5", "ZS", "09", "ZS:D.III:PREV"},
            {"ZS8_N_FJ_V", "ZS", "09", "ZS:N:CURR"},
            {"D_R4_FJ_I_2_2", "D", "07", "D:R4"},
            {"D8_R4_FJ_III2", "D", "13", "D:R4"},
            {"W_R4_FJ_I_1_2", "W", "07", "W:R4"},
            {"W8_R4_FJ_II_2", "W", "24", "W:R4"},
        };
        // The row is named after the rule, so a failure points to it directly and one rule can be
        // run alone.
        for (const R& r : reguly)
            QTest::newRow(r.funkcja) << QString::fromLatin1(r.funkcja) << QString::fromLatin1(r.typ) << QString::fromLatin1(r.rok)
                                     << QString::fromLatin1(r.blad);
    }
    void eachFundRuleFindsItsOwnFault()
    {
        QFETCH(QString, funkcja);
        QFETCH(QString, typ);
        QFETCH(QString, rok);
        QFETCH(QString, blad);
        Weryfikacja w(QStringLiteral("sqlite"));
        w.Skrypty(Plik(QStringLiteral("definicjaQV.pas")), Plik(QStringLiteral("definicjaTeravo.pas")));
        // Only the rule under test is loaded. One fault can break several rules at once, as the
        // cases above show, and here the result must belong to this one alone.
        QVERIFY(DodajReguly(w, {funkcja}) > 0);
        const int id = w.Naglowek(typ);
        ZestawFunduszu(w, id, typ, rok, blad);
        Sprawdz(id, typ, rok, QStringLiteral("4"));
        QVERIFY(!DataModule1QV->SkryptyBledne());
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(DISTINCT FUNKCJA) FROM QVBLEDY WHERE IDSPRAW = ? AND FUNKCJA = ?"), {id, funkcja}), 1);
        // The count above allows several rows from the rule; this one makes sure that no error
        // comes under another name.
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? AND FUNKCJA <> ?"), {id, funkcja}), 0);
    }

    void errorRows_data() { testdb::addEngineRows(); }
    void errorRows()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        w.Skrypty(Plik(QStringLiteral("definicjaQV.pas")), Plik(QStringLiteral("definicjaTeravo.pas")));
        // An exact number, because errorRows reads one error row per report below: each of the
        // three names has exactly one rule.
        QCOMPARE(DodajReguly(w, {"Z9_E12KF_2", "TV_D_SUMY_ROZDZIALU", "W_R1vsR4R10R11_2010"}), 3);
        const int z = w.Naglowek(QStringLiteral("Z"));
        Z(w, z, {"E12KF", "E12KR", "E12KP", "E12KS", "E12KU"}, {100.01, 25.0, 25.0, 25.0, 25.0});
        const int d = w.Naglowek(QStringLiteral("D"));
        D(w, QStringLiteral("QVD2"), d, "010", "01095", "083", "0", {"R4"}, {0.1});
        D(w, QStringLiteral("QVD2"), d, "010", "01095", "097", "0", {"R4"}, {0.2});
        D(w, QStringLiteral("QVD2"), d, "010", "01095", "3", "1", {"R4"}, {0.31});
        const int wyd = w.Naglowek(QStringLiteral("W"));
        D(w, QStringLiteral("QVW2"), wyd, "801", "80101", "401", "0", {"R1", "R4", "R10", "R11"}, {100.0, 50.0, 30.0, 20.01});

        // Rb-Z is checked row by row and answers false on an error. The other two are checked by
        // set-based rules and answer true although each gets an error row. The three rules are
        // loaded together, but each run must report only the one for its own type.
        QVERIFY(!Sprawdz(z, QStringLiteral("Z")));
        QVERIFY(Sprawdz(d, QStringLiteral("D")));
        QVERIFY(Sprawdz(wyd, QStringLiteral("W")));
        const auto wiersz = [&](int id) {
            QSqlQuery q = w.Baza()->exec(QStringLiteral("SELECT LEWA, PRAWA, OPERATOR, ROZNICA, OPIS, DZIAL, ROZDZIAL, PAR, STATUS, TYP "
                                                        "FROM QVBLEDY WHERE IDSPRAW = ?"),
                                         {id});
            QList<QStringList> wiersze;
            while (q.next()) {
                QStringList pola{QString::number(q.value(0).toDouble()), QString::number(q.value(1).toDouble()), q.value(2).toString(),
                                 QString::number(q.value(3).toDouble(), 'f', 2), q.value(4).toString().section(QLatin1Char(' '), -1)};
                for (int i = 5; i < 10; ++i)
                    pola << q.value(i).toString();
                wiersze << pola;
            }
            // With no row or several, the answer is a text such as "2 rows", so the failed
            // comparison shows the count.
            const QStringList pola = wiersze.size() == 1 ? wiersze.first() : QStringList{QStringLiteral("%1 rows").arg(wiersze.size())};
            return pola;
        };
        // Row by row: ROZNICA = |PRAWA| - |LEWA|, no classification; set-based: LEWA - PRAWA.
        const QStringList rbz = wiersz(z);
        // |100| - |100.01| = -0.01: on this path the difference is the right side minus the left.
        QCOMPARE(rbz.mid(0, 4), (QStringList{"100.01", "100", "=", "-0.01"}));
        QCOMPARE(rbz.mid(5, 3), (QStringList{"", "", ""}));
        // 0.31 - 0.30 = 0.01, the other way round from the row above. PAR is empty because the
        // error belongs to the chapter as a whole, and the description ends with the column that
        // differs, R4.
        QCOMPARE(wiersz(d), (QStringList{"0.31", "0.3", "=", "0.01", "R4", "010", "01095", "", "1", "B"}));
        // The left side is the plan of 100 and the right one 50 + 30 + 20.01. The paragraph is
        // reported as "4010", that is PAR "401" followed by PAR4 "0", and TYP "O" marks a warning.
        QCOMPARE(wiersz(wyd), (QStringList{"100", "100.01", ">=", "-0.01", "planu", "801", "80101", "4010", "0", "O"}));
    }
};

// The test class with Q_OBJECT is declared in this source file, so the generated moc code has to
// be included after it, at the end.
TERAVO_TEST_MAIN(TestRuleBehaviour, Widgets);
#include "tst_rule_behaviour.moc"
