// The template versions valid up to 2009 and from 2010: Rb-28S printouts, paragraph and CSV
// templates, spreadsheet patterns, consolidation templates and the Rb-30, Rb-33, Rb-34 printouts.

#include "KrokiPozycji.h"
#include "SlownikiPozycji.h"
#include "schema/ladder/UpdateData_dm.h"

#include "core/errors/ZglosBlad.h"
#include "schema/ladder/BladKroku.h"
#include "platform/db/connection/Connection.h"

using namespace slowniki;

namespace {

// The last day of the old templates and the first day of the new ones. They are consecutive, so an
// old row ending on k2009 and a new one starting on kOdWersji2010 leave no day uncovered and none
// covered twice. Move both together or not at all.
const QDate k2009(2009, 12, 31);
const QDate kOdWersji2010(2010, 1, 1);

// How a row of the list is looked up. ObiektINaDzien wants the object's name and an end date equal
// to doDnia, not a period containing that day; Wersja wants the version's file name alone,
// whatever its object and dates.
enum class Szukaj { ObiektINaDzien, Wersja };
// What happens to a row that was found: nothing, both dates set, or the end date alone. A row that
// was not found goes to the insert branch whichever value stands here.
enum class Zmiana { Nic, Daty, KoniecWersji };

// One line of the 2010 list: how to search, what to insert when the search misses, and what to
// change when it hits. With KoniecWersji, od matters for the insert only.
struct WierszOW {
    Szukaj szukaj;
    const char* obiekt;
    const char* wersja;
    QDate od, doDnia;
    Zmiana zmiana;
};


// Turns a database error into a reported false, so that the caller can go on with the next row.
// Exceptions of other types pass through.
bool WykonajOW(db::Connection* baza, const QString& sql, const QVariantList& w)
{
    try {
        baza->exec(sql, w);
        return true;
    } catch (const db::Error&) {
        ZglosBladKroku(QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03.ExecSqlOW"),
                       QStringLiteral("Nie zaktualizowano listy wersji szablonów wydruku na rok 2010."));
        return false;
    }
}

struct WersjaOW {
    const char* obiekt;
    const char* wersja;
    QDate od, doDnia;
};

// Loads one version into the shared writing object and saves it. The four fields are overwritten
// on each call; the function name and the message are not touched here, so the caller sets them
// beforehand.
bool Zapisz(TApdejtObiektyWersje& ow, const WersjaOW& w)
{
    ow.NazwaObiektu = Tekst(w.obiekt);
    ow.NazwaWersjiObiektu = Tekst(w.wersja);
    ow.DataOd = w.od;
    ow.DataDo = w.doDnia;
    return ow.Apdejt();
}

} // namespace

// Brings the template list in line with the table below and can be repeated: rows found are set to
// the same values again, rows missing are added. A failed write does not stop the loop but makes
// the answer false.
bool sObiektyWersje_2010_02_03(const PrzebiegPozycji& p)
{
    static const QDate d2000(2000, 1, 1), d2006(2006, 6, 21), d2007(2007, 12, 31);
    // Old and new versions stand in pairs. For frSprW_csv.frf the first line adds
    // frSprW_csv_2009.frf for 2000-01-01 to 2009-12-31 unless the object has a row ending that
    // day; the second sets the file frSprW_csv.frf to 2010-01-01 until 2080-12-31.
    static const QList<WierszOW> wiersze = {
        {Szukaj::ObiektINaDzien, "frSprW_csv.frf", "frSprW_csv_2009.frf", d2000, k2009, Zmiana::Nic},
        {Szukaj::Wersja, "frSprW_csv.frf", "frSprW_csv.frf", kOdWersji2010, kOtwarteDo, Zmiana::Daty},
        {Szukaj::ObiektINaDzien, "frSprW_par.frf", "frSprW_par_2009.frf", d2000, k2009, Zmiana::Nic},
        {Szukaj::Wersja, "frSprW_par.frf", "frSprW_par.frf", kOdWersji2010, kOtwarteDo, Zmiana::Daty},
        {Szukaj::Wersja, "frSprW_1.frf", "frSprW_1_2008.frf", d2007, k2009, Zmiana::KoniecWersji},
        {Szukaj::Wersja, "frSprW_1.frf", "frSprW_1_2010.frf", kOdWersji2010, kOtwarteDo, Zmiana::Nic},
        {Szukaj::Wersja, "frSprW.frf", "frSprW_2008.frf", d2007, k2009, Zmiana::KoniecWersji},
        {Szukaj::Wersja, "frSprW.frf", "frSprW_2010.frf", kOdWersji2010, kOtwarteDo, Zmiana::Nic},
        {Szukaj::Wersja, "qv_frSprW.frf", "qv_frSprW_2008.frf", d2007, k2009, Zmiana::KoniecWersji},
        {Szukaj::Wersja, "qv_frSprW.frf", "qv_frSprW_2010.frf", kOdWersji2010, kOtwarteDo, Zmiana::Nic},
        {Szukaj::Wersja, "qv_frSprW_par.frf", "qv_frSprW_par_2009.frf", d2006, k2009, Zmiana::Daty},
        {Szukaj::Wersja, "qv_frSprW_par.frf", "qv_frSprW_par.frf", kOdWersji2010, kOtwarteDo, Zmiana::Daty},
        {Szukaj::Wersja, "qv_frSprW_R.frf", "qv_frSprW_R_2008.frf", d2007, k2009, Zmiana::Daty},
        {Szukaj::Wersja, "qv_frSprW_R.frf", "qv_frSprW_R_2010.frf", kOdWersji2010, kOtwarteDo, Zmiana::Daty},
        {Szukaj::Wersja, "qv_frSprW_csv.frf", "qv_frSprW_csv_2009.frf", d2006, k2009, Zmiana::Daty},
        {Szukaj::Wersja, "qv_frSprW_csv.frf", "qv_frSprW_csv.frf", kOdWersji2010, kOtwarteDo, Zmiana::Daty},
    };
    db::Connection* baza = p.baza();
    // It runs at every start: a database without the dictionary has nothing to put right.
    if (!baza->hasTable(QStringLiteral("S_OBIEKTYWERSJE")))
        return true;
    bool wynik = true;
    for (const WierszOW& w : wiersze) {
        const QString obiekt = Tekst(w.obiekt), wersja = Tekst(w.wersja);
        // A failed look-up is not caught here: it leaves the step.
        const bool znaleziony =
            w.szukaj == Szukaj::Wersja
                ? JestWersjaObiektu(baza, wersja)
                : JestWiersz(baza, QStringLiteral("SELECT 1 FROM S_OBIEKTYWERSJE WHERE UPPER(NazwaObiektu) = ? AND DataDo = ?"),
                             {obiekt.toUpper(), w.doDnia});
        // A miss by object and end date does not prove that the file is absent. When the file is
        // listed with another end date, the row is neither inserted nor changed, and the result
        // stays as it was.
        if (!znaleziony) {
            // Never a second row of the same file, whatever its object or dates.
            if (!JestWersjaObiektu(baza, wersja))
                wynik = WykonajOW(baza,
                                  QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NazwaObiektu, NazwaWersjiObiektu, TYPOBIEKTU, "
                                                 "IDWERSJIOBIEKTU, DataOd, DataDo) VALUES (?, ?, NULL, NULL, ?, ?)"),
                                  {obiekt, wersja, w.od, w.doDnia}) &&
                        wynik;
        } else if (w.zmiana == Zmiana::Daty) {
            // The write stands to the left of && on purpose: with wynik first, one earlier failure
            // would short-circuit the remaining writes. The name is upper-cased on both sides, so
            // letter case in the table does not matter.
            wynik = WykonajOW(baza,
                              QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DataOd = ?, DataDo = ? WHERE UPPER(NazwaWersjiObiektu) = ?"),
                              {w.od, w.doDnia, wersja.toUpper()}) &&
                    wynik;
        } else if (w.zmiana == Zmiana::KoniecWersji) {
            // The start already in the row is kept. For frSprW_2008.frf only DataDo becomes
            // 2009-12-31; the 2007-12-31 of the list is used just when the row has to be inserted.
            wynik = WykonajOW(baza, QStringLiteral("UPDATE S_OBIEKTYWERSJE SET DataDo = ? WHERE UPPER(NazwaWersjiObiektu) = ?"),
                              {w.doDnia, wersja.toUpper()}) &&
                    wynik;
        }
    }
    return wynik;
}

// Works in three stages through one writing object: spreadsheet patterns, one renamed template,
// consolidation templates. A refused row in the first or last stage ends the step with false; the
// outcome of the renaming does not affect the answer.
bool sObiektyWersje_2010_02_03_uzupelnienie(const PrzebiegPozycji& p)
{
    static const QDate d2003(2003, 1, 1), d2006a(2006, 6, 20), d2006(2006, 6, 21);
    static const QList<WersjaOW> arkusze = {
        {"W2.xls", "W2_2009.xls", d2006, k2009},
        {"W2.xls", "W2.xls", kOdWersji2010, kOtwarteDo},
        {"qv_W2.xls", "qv_W2_2009.xls", d2006, k2009},
        {"qv_W2.xls", "qv_W2.xls", kOdWersji2010, kOtwarteDo},
    };
    // With the renaming below, rptScalW2AnalitRozdzialy.frf gets three adjoining periods: the _1
    // file from 2003-01-01 to 2006-06-20, the _2009 file from 2006-06-21 to 2009-12-31, and the
    // plain file from 2010-01-01.
    static const QList<WersjaOW> konsolidacja = {
        {"rptScalW2.frf", "rptScalW2_2009.frf", d2006, k2009},
        {"rptScalW2.frf", "rptScalW2.frf", kOdWersji2010, kOtwarteDo},
        {"frSprScalW.frf", "frSprScalW_2009.frf", d2006, k2009},
        {"frSprScalW.frf", "frSprScalW.frf", kOdWersji2010, kOtwarteDo},
        {"rptScalW2Analit.frf", "rptScalW2Analit_2009.frf", d2006, k2009},
        {"rptScalW2Analit.frf", "rptScalW2Analit.frf", kOdWersji2010, kOtwarteDo},
        {"rptScalW2Analit2.frf", "rptScalW2Analit2_2009.frf", d2006, k2009},
        {"rptScalW2Analit2.frf", "rptScalW2Analit2.frf", kOdWersji2010, kOtwarteDo},
        {"rptScalW2AnalitSumDzial.frf", "rptScalW2AnalitSumDzial_2009.frf", d2006, k2009},
        {"rptScalW2AnalitSumDzial.frf", "rptScalW2AnalitSumDzial.frf", kOdWersji2010, kOtwarteDo},
        {"rptScalW2AnalitRozdzialy.frf", "rptScalW2AnalitRozdzialy_2009.frf", d2006, k2009},
        {"rptScalW2AnalitRozdzialy.frf", "rptScalW2AnalitRozdzialy.frf", kOdWersji2010, kOtwarteDo},
    };
    TApdejtObiektyWersje ow(p.baza());
    ow.SetNazwaFunkcji(QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03_uzupelnienie"));
    ow.SetKomunikat(QStringLiteral("Błąd w trakcie aktualizacji listy prawidłowych wzorców eksportu do excela sprawozdań o "
                                   "wydatkach na rok 2010 i późniejsze."));
    for (const WersjaOW& w : arkusze)
        if (!Zapisz(ow, w))
            return false;

    // The message is replaced before each stage, so a failure is reported with the text of the
    // stage it happened in.
    ow.SetKomunikat(QStringLiteral("Błąd w trakcie aktualizacji nazwy szablonu wydruku \"Raporty Analityczne - rozdziały dla "
                                   "wybranego działu\" w konsolidacji sprawozdań o wydatkach na rok 2006 i wcześniejsze."));
    ow.NazwaObiektu = QStringLiteral("rptScalW2AnalitRozdzialy.frf");
    ow.NazwaWersjiObiektu = QStringLiteral("rptScalW2AnalitRozdzialy_1.frf");
    // The file name the row carried before; NazwaWersjiObiektu above holds the one it is to carry.
    ow.NazwaWersjiObiektuPoprzednia = QStringLiteral("rptScalW2AnalitRozdzialy_.frf");
    ow.DataOd = d2003;
    ow.DataDo = d2006a;
    // Renaming onto a file that is listed already would list it twice: then the listed row is set.
    try {
        if (JestWersjaObiektu(p.baza(), ow.NazwaWersjiObiektu))
            ow.Apdejt();
        else
            ow.ZmienWersje();
    } catch (const db::Error&) {
        // A database error ends the renaming only; the consolidation templates below are still
        // written.
        ZglosBladKroku(QStringLiteral("uUpgradeData.sObiektyWersje_2010_02_03_uzupelnienie"),
                       QStringLiteral("Nie zaktualizowano nazwy szablonu wydruku rptScalW2AnalitRozdzialy.frf."));
    }

    ow.SetKomunikat(QStringLiteral("Błąd w trakcie aktualizacji listy szablonów wydruku w konsolidacji sprawozdań o wydatkach na "
                                   "rok 2010 i późniejsze."));
    for (const WersjaOW& w : konsolidacja)
        if (!Zapisz(ow, w))
            return false;
    return true;
}

// Splits six Rb printouts at the turn of 2009 and 2010, each into a _2009 file and the plain file.
// The old Rb-34 versions start on 2006-06-21, those of Rb-30 and Rb-33 on 2000-01-01. The first
// row refused ends the step with false, and the rows after it are not tried.
bool sObiektyWersje_RB30_33_34_dotyczy_2010_02_03(const PrzebiegPozycji& p)
{
    static const QDate d2000(2000, 1, 1), d2006(2006, 6, 21);
    static const QList<WersjaOW> wiersze = {
        {"frSprRB30.frf", "frSprRB30_2009.frf", d2000, k2009},       {"frSprRB30.frf", "frSprRB30.frf", kOdWersji2010, kOtwarteDo},
        {"qv_frSprRB30.frf", "qv_frSprRB30_2009.frf", d2000, k2009}, {"qv_frSprRB30.frf", "qv_frSprRB30.frf", kOdWersji2010, kOtwarteDo},
        {"frSprRB33.frf", "frSprRB33_2009.frf", d2000, k2009},       {"frSprRB33.frf", "frSprRB33.frf", kOdWersji2010, kOtwarteDo},
        {"qv_frSprRB33.frf", "qv_frSprRB33_2009.frf", d2000, k2009}, {"qv_frSprRB33.frf", "qv_frSprRB33.frf", kOdWersji2010, kOtwarteDo},
        {"frSprRB34.frf", "frSprRB34_2009.frf", d2006, k2009},       {"frSprRB34.frf", "frSprRB34.frf", kOdWersji2010, kOtwarteDo},
        {"qv_frSprRB34.frf", "qv_frSprRB34_2009.frf", d2006, k2009}, {"qv_frSprRB34.frf", "qv_frSprRB34.frf", kOdWersji2010, kOtwarteDo},
    };
    TApdejtObiektyWersje ow(p.baza());
    ow.SetNazwaFunkcji(QStringLiteral("uUpgradeData.sObiektyWersje_RB30_33_34_dotyczy_2010_02_03"));
    ow.SetKomunikat(QStringLiteral("Błąd w trakcie aktualizacji listy wydruków RB30, RB33, Rb34 na rok 2009, 2010 i późniejsze."));
    for (const WersjaOW& w : wiersze)
        if (!Zapisz(ow, w))
            return false;
    return true;
}
