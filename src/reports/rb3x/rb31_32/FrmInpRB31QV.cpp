// The Rb-31 window: its tabs, rows and columns, the tab-C lock, the cells it greys, the Enter moves
// and the opener.

#include "reports/rb3x/rb31_32/FrmInpRB31QV.h"

#include "reports/rb3x/OtwieraczRb3x.h"
#include "reports/rb3x/WyszczegolnienieRb3x.h"
#include "reports/rb3x/rb31_32/PrzyciskiWydrukuRb3x.h"

#include "framework/entry/InpGrid.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Profile.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"

#include <QEvent>

namespace {

using rb3x::Okres;
using rb3x::WierszStaly;
using ui::GridColumn;

// Each entry gives a row's code, its paragraph and the layout it belongs to, in screen order.
// CelKlawiszaEnter looks for H in the row below the cursor, so the total has to come straight
// after the last typed row; the same holds for N in the B list.
const QList<WierszStaly> kWierszeA1{{"I", "110", Okres::Postac2005}, {"K", "100", Okres::Zawsze}, {"H", "", Okres::Zawsze}};
const QList<WierszStaly> kWierszeB1{{"I", "100", Okres::Postac2005}, {"P", "100", Okres::Zawsze}, {"N", "", Okres::Zawsze}};
// KomorkaLiczona and PrzeliczC find S and (R, 200) by these codes, and (Q, 110) and (Q, 120) are
// the charges taken off the result. A code or paragraph changed here has to change there too.
const QList<WierszStaly> kWierszeC{{"S", "100", Okres::Zawsze}, {"Q", "110", Okres::Zawsze}, {"Q", "111", Okres::Zawsze},
                                   {"Q", "120", Okres::Zawsze}, {"R", "200", Okres::Zawsze}, {"R", "210", Okres::Zawsze},
                                   {"R", "100", Okres::Zawsze}, {"R", "110", Okres::Zawsze}};
const QList<WierszStaly> kWierszeD{{"T", "100", Okres::Zawsze}, {"T", "200", Okres::Zawsze}, {"T", "120", Okres::Zawsze},
                                   {"T", "130", Okres::Zawsze}, {"T", "140", Okres::Zawsze}, {"T", "210", Okres::Zawsze}};
// The last row differs by layout: 094 in the 2005 one, 070 in the other, where the Postac2005 rows
// drop out. CelKlawiszaEnter names both paragraphs to leave the tab, so a row appended to this
// list needs that test changed as well.
const QList<WierszStaly> kWierszeE{
    {"W", "010", Okres::Zawsze},     {"W", "020", Okres::Zawsze},     {"W", "021", Okres::Postac2005}, {"W", "022", Okres::Postac2005},
    {"W", "030", Okres::Zawsze},     {"W", "040", Okres::Zawsze},     {"W", "070", Okres::Zawsze},     {"W", "080", Okres::Postac2005},
    {"W", "081", Okres::Postac2005}, {"W", "090", Okres::Postac2005}, {"W", "091", Okres::Postac2005}, {"W", "092", Okres::Postac2005},
    {"W", "093", Okres::Postac2005}, {"W", "094", Okres::Postac2005}};
const QList<WierszStaly> kWierszeF{{"Z", "100", Okres::Zawsze}, {"Z", "101", Okres::Zawsze}, {"Z", "102", Okres::Postac2005}};

// The two arguments change the captions only. The fields stay R1 and R4, so tab E shows the start
// and end of the period in the same fields that hold plan and execution on C, and the Enter moves
// can test for R4 on every fixed-row tab.
QList<GridColumn> KolumnyStaleRb31(int szerKod, const QString& r1, const QString& r4)
{
    return {GridColumn::of("KOD", "Kod", szerKod, true), GridColumn::of("PAR", "Symbol", 45, true),
            GridColumn::of("WYSZ", "Wyszczególnienie", 297, true), GridColumn::of("R1", r1, 100),
            GridColumn::of("R4", r4, 100), GridColumn::of("U", "U", 15, true)};
}

QList<GridColumn> KolumnyWolneRb31(int szerKod, int szerPar, const QString& r5)
{
    return {GridColumn::of("KOD", "Kod", szerKod, true), GridColumn::of("PAR", "Paragraf", szerPar), GridColumn::of("PAR4", " ", 20),
            GridColumn::of("R1", "Plan (R1)", 135), GridColumn::of("R4", "Wykonanie (R4)", 135), GridColumn::of("R5", r5, 135),
            GridColumn::of("U", "U", 15, true)};
}

QList<GridColumn> KolumnySumRb31(const QString& r5)
{
    return {GridColumn::of("KOD", "Kod", 34, true), GridColumn::of("PAR", "Paragraf", 140, true), GridColumn::of("R1", "Plan (R1)", 135),
            GridColumn::of("R4", "Wykonanie (R4)", 135), GridColumn::of("R5", r5, 135), GridColumn::of("U", "U", 15, true)};
}

// Describes the whole window as data for the shared body, which the constructor passes to the base
// class. The layout flag is set before the height that is chosen from it: 161 in the 2005 layout,
// which has one more row under A and B, and 180 otherwise.
OpisCialaRb3x OpisRb31()
{
    OpisCialaRb3x o = OpisCialaRb3x::Formy(QStringLiteral("RB31"),
                                           QStringLiteral("Sprawozdanie z wykonania planów finansowych gospodarstw pomocniczych"),
                                           QStringLiteral("Symbol gosp. pom."));
    o.postac2005 = CzyPostac2005(QString());
    o.dodajWierszPrzyF5 = false;
    o.wysokoscWolnych = o.postac2005 ? 161 : 180;
    o.wierszeA1 = kWierszeA1;
    o.wierszeB1 = kWierszeB1;
    o.wyszczegolnienie = &PodajWyszczegolnienieRB31;
    // The paragraph column gives up 20 when the fourth-digit flag is set, the width of PAR4: 120 +
    // 20 = 140, the width of the paragraph column in the totals grid below, so the amounts stay
    // roughly in line.
    o.kolumnyA = KolumnyWolneRb31(35, o.flagaPar4 ? 120 : 140, QStringLiteral("Należności (R5)"));
    o.kolumnyA1 = KolumnySumRb31(QStringLiteral("Należności (R5)"));
    o.kolumnyB = KolumnyWolneRb31(34, 120, QStringLiteral("Zobowiązania (R5)"));
    o.kolumnyB1 = KolumnySumRb31(QStringLiteral("Zobowiązania (R5)"));
    // The order is binding: the constructor takes the grids and tables of C, D, E and F by
    // positions 0 to 3, and the Enter moves count the same tabs as 2 to 5, after A and B. A
    // swapped entry still compiles but ties GridC to another tab's rows.
    o.stale = {{"TabSheetC", QStringLiteral("C. Rozliczenie  wyniku"), QStringLiteral("Rozliczenie  wyniku"), "GridC", "TblC", kWierszeC,
                KolumnyStaleRb31(33, QStringLiteral("Plan (R1)"), QStringLiteral("Wykonanie (R4)"))},
               {"TabSheetD", QStringLiteral("D. Podział zysku"),
                QStringLiteral("D. Podział zysku pozostającego w gospodarstwie lub pokrycie straty"), "GridD", "TblD", kWierszeD,
                KolumnyStaleRb31(32, QStringLiteral("Plan (R1)"), QStringLiteral("Wykonanie (R4)"))},
               {"TabSheetE", QStringLiteral("E. Stan"), QStringLiteral("E. Stan"), "GridE", "TblE", kWierszeE,
                KolumnyStaleRb31(33, QStringLiteral("początek okresu"), QStringLiteral("koniec okresu"))},
               {"TabSheetF", QStringLiteral("F. Dane uzupełniające"), QStringLiteral("F. Dane uzupełniające"), "GridF", "TblF", kWierszeF,
                KolumnyStaleRb31(33, QStringLiteral("poprzedni rok"), QStringLiteral("okres sprawozd."))}};
    return o;
}

// Reads a row by its index, so the caller can look at a neighbour of the current one. An index
// outside the table gives an empty text, which lets CelKlawiszaEnter ask for the row after the
// last without a check of its own.
QString TekstWierszaRb31(const db::DataSet& t, int wiersz, const char* pole)
{
    if (wiersz < 0 || wiersz >= t.RecordCount())
        return {};
    return t.valueAt(wiersz, t.fieldIndex(QString::fromLatin1(pole))).toString().trimmed();
}

} // namespace

QPointer<TfrmInpRB31QV> frmInpRB31QV;
bool TfrmInpRB31QV::WyzerowanoC = false;

TfrmInpRB31QV::TfrmInpRB31QV(QWidget* parent) : TfrmInpRb3xCialo(OpisRb31(), parent)
{
    setObjectName(QStringLiteral("frmInpRB31QV"));
    // The flag is shared by all windows of the class; clearing it here keeps a notice left pending
    // by an earlier window from appearing in this one.
    WyzerowanoC = false;
    SzablonBezWersji = true;
    ListaBDoPar4 = true;
    PrzeliczZawszeAktywne = true;
    GridC = SiatkaStala(0);
    GridD = SiatkaStala(1);
    GridE = SiatkaStala(2);
    GridF = SiatkaStala(3);
    TblC = TabelaStala(0);
    TblD = TabelaStala(1);
    TblE = TabelaStala(2);
    TblF = TabelaStala(3);
    // Read once per window, so a switch changed in the INI while the window is open counts from
    // the next one opened. Until this line the member's default keeps the tab locked.
    BlokadaC = CzytajBlokadeC();
    UstawPrzyciskiWydruku(*this);
    // Typing into A, B, C or D recomputes A to C; a row typed on E the working capital
    // (WierszZapisany), which opening the form leaves as stored.
    PrzeliczPoZmianie(TblA, TblA1, [this] { PrzeliczABC(); });
    // B cannot be recomputed alone, because C starts from H minus N. With H 1000, N 700, (Q, 110)
    // 50 and (Q, 120) 20, S becomes 300 and (R, 200) 230; a cost raised by 100 lowers both by 100.
    PrzeliczPoZmianie(TblB, TblB1, [this] { PrzeliczABC(); });
    PrzeliczPoZmianie(TblC, TblD, [this] { PrzeliczABC(); });
    resize(900, 650);
}

bool TfrmInpRB31QV::CzytajBlokadeC()
{
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // Without a configuration or an INI path the tab stays locked and nothing is written.
    if (!k || k->PlikIni.isEmpty())
        return true;
    TProfile ini;
    ini.SetFileName(k->PlikIni);
    ini.SetSection(QStringLiteral("QV Rb3x"));
    ini.SetEntry(QStringLiteral("BlokCRb31"));
    // With an empty default a missing entry and an empty one read alike, and both take the branch
    // that writes the entry.
    ini.SetDefaultText(QString());
    const QString wartosc = ini.Text();
    if (wartosc.trimmed().isEmpty()) {
        ini.SetText(QStringLiteral("tak"));
        return true;
    }
    // Only the exact lower-case word unlocks the tab.
    return wartosc != QLatin1String("nie");
}

bool TfrmInpRB31QV::ZakladkaCZablokowana() const
{
    // With no version open, or an empty version table, the period is an empty text. That is not
    // "4", so the tab counts as locked whenever the switch is on.
    const QString okres = Wersje && Wersje->Active() && !Wersje->IsEmpty() ? Wersje->FieldByName(QStringLiteral("OKRES")).AsString().trimmed()
                                                                           : QString();
    return BlokadaC && okres != QLatin1String("4");
}

bool TfrmInpRB31QV::PrzyjmujeKwoty(const db::MemTable* t) const
{
    return t != TblC || !ZakladkaCZablokowana();
}

void TfrmInpRB31QV::KwotyPominiete(const QVariantList&)
{
    // Only a flag is set, so however many rows are dropped, the clerk gets one message, at the
    // next activation.
    WyzerowanoC = true;
}

void TfrmInpRB31QV::WierszZapisany(db::MemTable* t)
{
    // W070 depends on rows of E alone, so a row written in another table does not touch it. In a
    // report that cannot be edited the stored value stays.
    if (t == TblE && Edytowalne)
        PrzeliczE();
}

bool TfrmInpRB31QV::SiatkaEdytowalna(const ui::DataGrid* siatka) const
{
    return siatka != GridC || !ZakladkaCZablokowana();
}

void TfrmInpRB31QV::changeEvent(QEvent* zdarzenie)
{
    TfrmInpRb3xCialo::changeEvent(zdarzenie);
    // Qt sends this event both when the window gains activation and when it loses it; the second
    // test keeps the gain only.
    if (zdarzenie->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

void TfrmInpRB31QV::FormActivate()
{
    ZapiszPrzyZamknieciu = true;
    if (!WyzerowanoC)
        return;
    // Cleared before the message is shown: the message window takes the activation and hands it
    // back on closing, which runs this method again. With the flag still set the message would
    // come back each time.
    WyzerowanoC = false;
    UstawZmiany(true);
    PokazKomunikat(QStringLiteral("Na zakładce \"C. Rozliczenie wyniku\" zostały \r\nwyzerowane dane. Zmiany zostaną uwzględnione\r\npo "
                                  "zapisaniu sprawozdania."),
                   0x4);
}

bool TfrmInpRB31QV::KomorkaLiczona(const ui::DataGrid& s, const QString& kod, const QString& par, const QString&) const
{
    // With the automatic sums off the totals are typed by hand, so no cell counts as computed.
    if (!AutoSum)
        return false;
    if (&s == GridA1)
        return kod == QLatin1String("H");
    if (&s == GridB1)
        return kod == QLatin1String("N");
    // The two rows PrzeliczC writes. While the tab is locked that method returns at once, so the
    // rows are not reported as computed either.
    if (&s == GridC)
        return !ZakladkaCZablokowana() && (kod == QLatin1String("S") || (kod == QLatin1String("R") && par == QLatin1String("200")));
    if (&s == GridE)
        return par == QLatin1String("070");
    return false;
}

// D and F feed no sum, so leaving a column there recomputes nothing. Any grid of A, B or C runs
// the whole chain, as the result in C draws on both totals.
void TfrmInpRB31QV::PrzeliczPoKolumnie(ui::DataGrid& s)
{
    if (&s == GridE)
        PrzeliczE();
    else if (&s == GridA || &s == GridA1 || &s == GridB || &s == GridB1 || &s == GridC)
        PrzeliczABC();
}

void TfrmInpRB31QV::PrzeliczPoWyjsciu(ui::DataGrid& s)
{
    PrzeliczPoKolumnie(s);
}

// Returns the move Enter should make from the current cell, or an empty function where this window
// has no move of its own.
std::function<void()> TfrmInpRB31QV::CelKlawiszaEnter(const ui::DataGrid& s)
{
    const db::DataSet* t = s.dataSet();
    if (!t || !t->Active() || t->IsEmpty())
        return {};
    const int wiersz = s.currentRow();
    const bool ostatniWiersz = wiersz == t->RecordCount() - 1;
    const QString pole = s.selectedField() ? s.selectedField()->FieldName() : QString();
    const bool kolumnaR4 = pole == QLatin1String("R4");
    const bool tylkoOdczyt = !s.options().testFlag(ui::GridOption::Editing);
    if (&s == GridA1 || &s == GridB1) {
        // The last amount the layout shows: R4 in the 2005 layout, R5 before it.
        if (pole != QLatin1String(Postac2005 ? "R4" : "R5"))
            return {};
        const bool sekcjaA = &s == GridA1;
        // In A1 with rows (I, 110), (K, 100), H: Enter on K finds H below and goes to the total's
        // edit field. On H itself the row below is out of range and reads as empty, so the
        // last-row test takes over and opens tab B.
        if (TekstWierszaRb31(*t, wiersz + 1, "KOD") == QLatin1String(sekcjaA ? "H" : "N"))
            return NaEdycje(sekcjaA ? editH : editN);
        if (ostatniWiersz)
            return sekcjaA ? NaZakladke(1, GridB) : NaZakladke(2, GridC);
        return {};
    }
    // In a grid without editing, Enter on the last row leaves the tab from any column, since there
    // is no amount to reach first.
    if (&s == GridC && ostatniWiersz && (kolumnaR4 || tylkoOdczyt))
        return NaZakladke(3, GridD);
    if (&s == GridD && ostatniWiersz && kolumnaR4)
        return NaZakladke(4, GridE);
    // The row is known by its paragraph here, not by its position, so this test follows the
    // layout's last row in kWierszeE.
    if (&s == GridE && kolumnaR4 && TekstWierszaRb31(*t, wiersz, "PAR") == QLatin1String(Postac2005 ? "094" : "070"))
        return NaZakladke(5, GridF);
    // The last tab leads back to the first, closing the round of A to F.
    if (&s == GridF && ostatniWiersz && (kolumnaR4 || tylkoOdczyt))
        return NaZakladke(0, GridA);
    return {};
}

// ---- the opener ----------------------------------------------------------------------------------

void OtworzInpRB31(bool ZBufora, int Podtyp, int Kontekst)
{
    OtworzOknoRb3x(QStringLiteral("RB31"), frmInpRB31QV, ZBufora, Podtyp, Kontekst, true);
}
