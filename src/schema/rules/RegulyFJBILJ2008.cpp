// The rule changes of 2008 that come with the new columns of Rb-Z: the fund-statement (FJ) and
// balance (BILJ) comparisons get their current texts and their previous-year twins, and the Rb-Z
// and Rb-N rules of 2007 end.

#include "RegulyKrokow.h"
#include "RegulySlownika.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"

#include "platform/db/connection/Connection.h"

namespace {

// The texts the rules got with the first change of the Rb-Z columns, written only when the step
// adds those columns; the second set, which always follows, replaces the same cells.
const WierszReguly kPierwszaZmiana[] = {
    {"QVS_BLEDY", "FJ", nullptr, 0, "FJ_I_BILJ_A_I", nullptr, "BZ=A.I", nullptr,
     "Stan na koniec roku bieżącego \"Funduszu jednostki na koniec okresu\" (II) powinien być równy stanowi na koniec roku \"Funduszu jednostki\" (AI) w pasywach bilansu jednostki",
     nullptr, false},
    {"QVS_BLEDY", "FJ", nullptr, 0, "FJ_1_1_BILJ_A_II_1_1", nullptr, "3.a)=A.II.1.1", nullptr,
     "Stan na koniec roku poprzedniego \"Zysku netto\" (3.a)) powinien być równy stanowi na początek roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", nullptr, 0, "FJ_2_1_BILJ_A_II_1_2", nullptr, "3.b)=A.II.1.2", nullptr,
     "Stan na koniec roku poprzedniego \"Straty netto\" (3.b)) powinien być równy stanowi na początek roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", nullptr, 0, "BILJ_A_I_FJ_I", nullptr, "A.I.=II.", nullptr,
     "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na koniec okresu\" (II) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", nullptr, 0, "BILJ_A_II_1_1_FJ_I_I", nullptr, "A.II.1.1=3.a)", nullptr,
     "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku netto\" (3.a)) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", nullptr, 0, "BILJ_A_II_1_2_FJ_2_I", nullptr, "A.II.1.2=3.b)", nullptr,
     "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty netto\" (3.b)) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
};

// The current texts of the same six rules, FJ then BILJ.
const WierszReguly kDrugaZmiana[] = {
    {nullptr, nullptr, nullptr, 0, "FJ_I_BILJ_A_I", nullptr, "BO=A.I", nullptr,
     "Stan na koniec roku bieżącego \"Funduszu jednostki na początek okresu\" (I) powinien być równy stanowi na początek roku \"Funduszu jednostki\" (AI) w pasywach bilansu jednostki",
     nullptr, false},
    {nullptr, nullptr, nullptr, 0, "FJ_1_1_BILJ_A_II_1_1", nullptr, "1.1=A.II.1.1", nullptr,
     "Stan na koniec roku bieżącego \"Zysku bilansowego za rok ubiegły\" (1.1) powinien być równy stanowi na początek roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     nullptr, false},
    {nullptr, nullptr, nullptr, 0, "FJ_2_1_BILJ_A_II_1_2", nullptr, "1.2=A.II.1.2", nullptr,
     "Stan na koniec roku bieżącego \"Straty za rok ubiegły\" (2.1) powinien być równy stanowi na początek roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     nullptr, false},
    {nullptr, nullptr, nullptr, 0, "BILJ_A_I_FJ_I", nullptr, "A.I.=I.", nullptr,
     "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na początek okresu\" (I) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {nullptr, nullptr, nullptr, 0, "BILJ_A_II_1_1_FJ_I_I", nullptr, "A.II.1.1=1.1", nullptr,
     "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku bilansowego za rok ubiegły\" (1.1) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
    {nullptr, nullptr, nullptr, 0, "BILJ_A_II_1_2_FJ_2_I", nullptr, "A.II.1.2=1.2", nullptr,
     "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty za rok ubiegły\" (2.1) na koniec roku bieżącego w zmianach w funduszu jedn.",
     nullptr, false},
};

// The previous-year comparisons.
const WierszReguly kPoprzedniRok[] = {
    {"QVS_BLEDY", "FJ", nullptr, 1, "FJ_II_PREV_BILJ_A_I", nullptr, "BZ=A.I", nullptr,
     "Stan na koniec roku poprzedniego \"Funduszu jednostki na koniec okresu\" (II) powinien być równy stanowi na koniec roku \"Funduszu jednostki\" (AI) w pasywach bilansu jednostki",
     nullptr, false},
    {"QVS_BLEDY", "FJ", nullptr, 1, "FJ_3a_PREV_BILJ_A_II_1_1", nullptr, "3.a)=A.II.1.1", nullptr,
     "Stan na koniec roku poprzedniego \"Zysku netto\" (3.a)) powinien być równy stanowi na początek roku \"Zysku netto\" w pasywach bilansu jednostki (A.II.1.1)",
     nullptr, false},
    {"QVS_BLEDY", "FJ", nullptr, 1, "FJ_3b_PREV_BILJ_A_II_1_2", nullptr, "3.b)=A.II.1.2", nullptr,
     "Stan na koniec roku poprzedniego \"Straty netto\" (3.b)) powinien być równy stanowi na początek roku \"Straty netto\" w pasywach bilansu jednostki (A.II.1.2)",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", nullptr, 1, "BILJ_A_I_FJ_II_PREV", nullptr, "A.I.=II.", nullptr,
     "Stan \"Funduszu jednostki\" (A.I.) na początek roku powinien być równy stanowi \"Funduszu jednostki na koniec okresu\" (II) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", nullptr, 1, "BILJ_A_II_1_1_FJ_3a_PREV", nullptr, "A.II.1.1=3.a)", nullptr,
     "Stan na początek roku \"Zysku netto\" (A.II.1.1) powinien być równy stanowi \"Zysku netto\" (3.a)) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
    {"QVS_BLEDYPL", "BILJ", nullptr, 1, "BILJ_A_II_1_2_FJ_3b_PREV", nullptr, "A.II.1.2=3.b)", nullptr,
     "Stan na początek roku \"Straty netto\" (A.II.1.2) powinien być równy stanowi \"Straty netto\" (3.b)) na koniec roku poprzedniego w zmianach w funduszu jedn.",
     nullptr, false},
};

// Modification date given to both the six updated rules and the six inserted ones through
// WartosciZmiany. It is not a validity date and does not affect when a rule applies.
const QDate kDataZmiany(2008, 2, 29);
const QString kNowaLinia = QStringLiteral("\r\n");

// Splits the rules by report type: BILJ rules are in QVS_BLEDYPL and the others in QVS_BLEDY. It
// is needed for kDrugaZmiana, whose rows leave the table name null; the other two sets name their
// table in the row.
QString TabelaTypu(const QString& typspr)
{
    return typspr == QLatin1String("BILJ") ? reguly::QVS_BLEDYPL : reguly::QVS_BLEDY;
}

// Rewrites only the message and the expression of an existing rule, found by type and function.
// When no row matches, the statement changes nothing and adds no rule.
void ZmienTekst(db::Connection* baza, const QString& tabela, const QString& typspr, const QString& funkcja,
                const WierszReguly& w)
{
    // The table name is put into the text because SQL cannot bind an identifier as a parameter;
    // the values are bound, in the order of the question marks.
    baza->exec(QStringLiteral("UPDATE %1 SET TRESC = ?, WYRAZENIE = ? WHERE TYPSPR = ? AND FUNKCJA = ?")
                   .arg(db::Connection::sqlTableName(tabela)),
               {reguly::Tekst(w.TRESC), reguly::Tekst(w.WYRAZENIE), typspr, funkcja});
}

// Ends the Rb-Z and Rb-N rules on the last day of 2007. The filters do not look at the present end
// date, so running it again selects the same rules and sets the same date.
void ZamknijRegulyZN(KontekstAktualizacji& k)
{
    const QDate koniec(2007, 12, 31);
    QStringList tabele;
    // S_BLEDY is touched only when this flag is set; otherwise the list holds QVS_BLEDY alone.
    if (k.WspolnaInstalacja)
        tabele << reguly::S_BLEDY;
    tabele << reguly::QVS_BLEDY;
    // Z_E_1 and Z_E3_3 stay in force for every year.
    for (const QString& t : tabele)
        reguly::UstawKoniec(k.DB_QV, t, koniec, QStringLiteral("TYPSPR = ? AND FUNKCJA <> ? AND FUNKCJA <> ?"),
                            {QStringLiteral("Z"), QStringLiteral("Z_E_1"), QStringLiteral("Z_E3_3")});
    // Type N has no exceptions, hence the shorter filter. It runs after the Z rules, so an
    // exception there leaves the N rules as they were.
    for (const QString& t : tabele)
        reguly::UstawKoniec(k.DB_QV, t, koniec, QStringLiteral("TYPSPR = ?"), {QStringLiteral("N")});
}

// Common column values of this change, used in two ways: as the source of the UPDATE for existing
// rules and as the starting point for each inserted rule. A change here reaches both groups.
RegulaSlownika WartosciZmiany()
{
    RegulaSlownika r;
    r.SPRAWOZDAN = QStringLiteral("GMPW");
    r.WARTOSC = true;
    r.LICZBA = true;
    r.ONLINE = false;
    r.TYP = QStringLiteral("B");
    r.DATA_MOD = kDataZmiany;
    r.PRZEKAZ = QStringLiteral("1");
    r.ZRODLO = QStringLiteral("MF");
    return r;
}

// Works in two halves: six existing rules get new texts and attributes, then six previous-year
// rules are added where missing. The first half cannot create a rule, and the second does not
// alter one that is already there.
void ZmienRegulyFJBILJ(db::Connection* baza)
{
    const RegulaSlownika s = WartosciZmiany();
    for (const WierszReguly& w : kDrugaZmiana) {
        const QString funkcja = reguly::Tekst(w.FUNKCJA);
        // The rows of kDrugaZmiana have a null type, so it is read from the start of the name.
        // FJ_I_BILJ_A_I also contains BILJ, but not at the start, so it is FJ with the field CURR
        // in QVS_BLEDY; BILJ_A_I_FJ_I becomes BILJ with SPOCZ in QVS_BLEDYPL.
        const QString typspr = funkcja.startsWith(QLatin1String("BILJ")) ? QStringLiteral("BILJ") : QStringLiteral("FJ");
        const QString pole = typspr == QLatin1String("FJ") ? QStringLiteral("CURR") : QStringLiteral("SPOCZ");
        // Eleven values are set and two select the row, and the list below must keep that order.
        // POLEOPIS, DPOCZ and DKON are not in the statement, so the rule keeps its field
        // description and its validity.
        baza->exec(QStringLiteral("UPDATE %1 SET POLE = ?, TRESC = ?, WYRAZENIE = ?, SPRAWOZDAN = ?, WARTOSC = ?, "
                                  "LICZBA = ?, ONLINE = ?, TYP = ?, DATA_MOD = ?, PRZEKAZ = ?, ZRODLO = ? "
                                  "WHERE TYPSPR = ? AND FUNKCJA = ?")
                       .arg(db::Connection::sqlTableName(TabelaTypu(typspr))),
                   {pole, reguly::Tekst(w.TRESC), reguly::Tekst(w.WYRAZENIE), s.SPRAWOZDAN, s.WARTOSC, s.LICZBA, s.ONLINE,
                    s.TYP, s.DATA_MOD, s.PRZEKAZ, s.ZRODLO, typspr, funkcja});
    }
    for (const WierszReguly& w : kPoprzedniRok) {
        // Built anew for each row, so that the source cleared below does not carry over to other
        // rules and the shared values start out the same.
        RegulaSlownika r = WartosciZmiany();
        r.Wczytaj(w);
        // Must come after Wczytaj, which supplies the type tested here; the row itself has null
        // for both fields. The FJ rules get PREV and the BILJ rules SPOCZ, because last year's
        // closing state is compared with the opening balance.
        r.POLE = r.POLEOPIS = r.TYPSPR == QLatin1String("FJ") ? QStringLiteral("PREV") : QStringLiteral("SPOCZ");
        // Unlike the six updated rules, which get MF as their source, the added ones are stored
        // with an empty source.
        r.ZRODLO.clear();
        // The step gives no validity: the rules serve from the statements of 2007 on, like the
        // rules they accompany, and the change of the fourth quarter of 2008 closes them.
        r.DPOCZ = QDate(2007, 10, 1);
        // An open end matters later: the embedded step for the fourth quarter of 2008 ends FJ
        // rules in bulk only when DKON has this value.
        r.DKON = reguly::kOtwarta;
        // The check keeps a repeated step from adding the rule a second time.
        if (!reguly::JestWierszReguly(baza, reguly::Tekst(w.tabela), r))
            reguly::WstawRegule(baza, reguly::Tekst(w.tabela), r);
    }
}

} // namespace

// Writes the first set of texts only, for instance BZ=A.I for FJ_I_BILJ_A_I, which
// ZmienRegulyFJBILJ2008 then turns into BO=A.I. It has to run before that step, or the older text
// would remain. Nothing is caught here, so a failure reaches the caller as an exception.
bool ZmienRegulyFJBILJ2008ZestawA(KontekstAktualizacji& k)
{
    db::Transaction transakcja(k.DB_QV, db::Transaction::JoinRunning);
    for (const WierszReguly& w : kPierwszaZmiana)
        ZmienTekst(k.DB_QV, reguly::Tekst(w.tabela), reguly::Tekst(w.TYPSPR), reguly::Tekst(w.FUNKCJA), w);
    transakcja.commit();
    return true;
}

// Runs two independent parts in one transaction, each with its own handler, so a failure while
// ending the Z and N rules does not stop the FJ and BILJ changes. The result is true even after a
// reported error, so a caller cannot tell from it that a part failed.
bool ZmienRegulyFJBILJ2008(KontekstAktualizacji& k)
{
    db::Transaction transakcja(k.DB_QV, db::Transaction::JoinRunning);
    try {
        ZamknijRegulyZN(k);
    } catch (...) {
        // Both handlers report under the same function name; the bracketed mark at the end of the
        // message tells which part failed.
        ZglosBladKroku(QStringLiteral("TdtmMainQV.UpgradeDATA"),
                       QStringLiteral("Nie zdezaktywowano definicji błędów do sprawozdania o zobowiązaniach.") + kNowaLinia +
                           QStringLiteral("[bl Z2 2008]"));
    }
    try {
        ZmienRegulyFJBILJ(k.DB_QV);
    } catch (...) {
        ZglosBladKroku(QStringLiteral("TdtmMainQV.UpgradeDATA"),
                       QStringLiteral("Nie zaktualizowano definicji błędów do sprawozdań FJ/BILJ.") + kNowaLinia +
                           QStringLiteral("[bl FJ/BILJ 2008]"));
    }
    // Reached after success and after a caught error alike, so whatever either part managed to do
    // is handled in this one place.
    reguly::ZatwierdzZrobione(transakcja);
    return true;
}
