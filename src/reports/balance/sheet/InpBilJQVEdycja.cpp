// The balance-sheet window's editing: the grids' keys, the sign rule of the liabilities, the cell
// colours, the change of precision and the overrides of the entry window, each storing the grids
// into the report rows first.

#include "reports/balance/sheet/InpBilJQV.h"
#include "reports/balance/sheet/UdzialProcentowy.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/RejestrOtwieraczy.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"

#include <QApplication>
#include <QPushButton>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>

namespace {

// The dictionary positions of the liabilities whose amounts are deductions: a positive amount is
// entered as negative. 263 succeeds 94 on the forms from 2018.
bool CzyPozycjaUjemna(int idS)
{
    // The positions are matched by the row's ID_S_BILPOZ, so a position missing from this list
    // keeps the sign that was typed.
    return idS == 93 || idS == 94 || idS == 95 || idS == 241 || idS == 263;
}

// The questions of a change of precision (from, to), asked with Yes and No.
QString PytanieDokladnosci(int z, int na)
{
    // The key is the old precision times ten plus the new one, so 12 means from 1 to 2, while 1
    // and 2 are changes from precision 0.
    static const QHash<int, const char*> pytania{
        {1, "Zaokrąglić wprowadzone wartości w groszach do pełnych złotych?"},
        {2, "Zaokrąglić wprowadzone wartości w groszach do tysięcy złotych?"},
        {12, "Zaokrąglić wprowadzone wartości w złotych do tysięcy złotych?"},
        {10, "Przeliczyć wprowadzone wartości w złotych do groszy?"},
        {21, "Przeliczyć wprowadzone wartości w tysiacach złotych do złotych?"},
        {20, "Przeliczyć wprowadzone wartości w tysiacach złotych do groszy?"}};
    // A pair without an entry gives an empty string, which cbxFlagChange takes as a change that
    // needs no confirmation.
    const char* p = pytania.value(z * 10 + na, nullptr);
    return p ? QString::fromUtf8(p) : QString();
}

} // namespace

// ---- grids -------------------------------------------------------------------------------------

ui::DataGrid* TFrmInpBilJQV::AktywnaSiatka() const
{
    // Any tab other than 1, the notes tab included, yields the assets grid, so callers that care
    // about the notes tab must test the index themselves.
    return Zakladki->currentIndex() == 1 ? GridPasywa : GridAktywa;
}

// Runs as BeforePost of mtbAktywa and mtbPasywa. The order matters: the sign is settled first, so
// that the share and the sign check both work on the amount that will be stored. For example,
// 1500.00 typed at position 94 becomes -1500.00, while -1500.00, zero and null stay as they are,
// so posting the same row again does not flip it back.
void TFrmInpBilJQV::PrzedZapisemWiersza(db::DataSet& ds, bool pasywa)
{
    // Raised before the early return below, so that posts made with m_edycjaGrida off count as
    // changes too.
    m_zmienionoWiersz = true;
    if (pasywa && CzyPozycjaUjemna(ds.FieldByName(QStringLiteral("ID_S_BILPOZ")).AsInteger()))
        for (const char* k : {"SPOCZ", "SKON"}) {
            db::Field& f = ds.FieldByName(QString::fromLatin1(k));
            if (!f.IsNull() && f.AsFloat() > 0)
                f.SetAsFloat(-f.AsFloat());
        }
    if (ModulBil)
        UstawUdzialWiersza(ds, ProcentUdzialu(ModulBil->ProcentUdzialuSrc));
    // The sign check concerns amounts entered in the grid; posts made while the flag is off end
    // here.
    if (!m_edycjaGrida)
        return;
    ui::DataGrid* g = pasywa ? GridPasywa : GridAktywa;
    const db::Field* f = g->selectedField();
    // Only the selected amount column is checked, and its grid title is passed along with the
    // field name.
    if (f && (f->FieldName() == QLatin1String("SPOCZ") || f->FieldName() == QLatin1String("SKON"))) {
        const int c = g->columnOfField(f->FieldName());
        SprawdzZnakKwotyBilansu(true, &ds, f->FieldName(), g->column(c).title);
    }
}

// Binds the grids to the tables that suit the current precision: the rounded copies for 1 and 2,
// the editable tables otherwise. It can be called repeatedly, since each call merely replaces the
// sources and handlers. The BeforePost hooks always go to the editable tables, whichever pair is
// displayed.
void TFrmInpBilJQV::PodlaczSiatki()
{
    const bool zaokraglone = Dokladnosc() == 1 || Dokladnosc() == 2;
    GridAktywa->setDataSource(zaokraglone ? dsAktywaCalc : dsAktywa);
    GridPasywa->setDataSource(zaokraglone ? dsPasywaCalc : dsPasywa);
    mtbAktywa->BeforePost = [this](db::DataSet& ds) { PrzedZapisemWiersza(ds, false); };
    mtbPasywa->BeforePost = [this](db::DataSet& ds) { PrzedZapisemWiersza(ds, true); };
    for (ui::DataGrid* g : {GridAktywa, GridPasywa}) {
        g->OnKeyPress = [this](ui::DataGrid&, QChar& ch) {
            // Keys are filtered only while the version's DATAZAK is null; without a version, or
            // with that date filled in, they pass unchanged.
            if (!Wersje || Wersje->IsEmpty() || !Wersje->FieldByName(QStringLiteral("DATAZAK")).IsNull())
                return;
            const bool separator = ch == QLatin1Char('.') || ch == QLatin1Char(',');
            // Letters never belong in an amount, and a separator has no use when the precision is
            // not 0. At precision 0 both the dot and the comma become the decimal point of the
            // locale, so 12.5 and 12,5 are entered alike.
            if (ch.isLetter() || (separator && Dokladnosc() != 0))
                ch = QChar();
            else if (separator)
                ch = QLocale().decimalPoint().at(0);
        };
        // Setting key to 0 marks it as used up here. Enter walks through the columns as far as
        // SKON and then goes on to the first column of the next row; End and Ctrl+Right jump to
        // SKON, and a plain Right stops there, so the cursor does not move into the columns behind
        // it.
        g->OnKeyDown = [this](ui::DataGrid& siatka, int& key, Qt::KeyboardModifiers m) {
            const int ostatnia = siatka.columnOfField(QStringLiteral("SKON"));
            const int kolumna = siatka.selectedIndex();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                key = 0;
                if (kolumna >= ostatnia)
                    siatka.queueNextRowFirstColumn();
                else
                    siatka.queueNextColumn();
            } else if (key == Qt::Key_End || (key == Qt::Key_Right && (m & Qt::ControlModifier))) {
                key = 0;
                siatka.setSelectedIndex(ostatnia);
            } else if (key == Qt::Key_Right && kolumna >= ostatnia) {
                key = 0;
            }
        };
        // The tests run from weakest to strongest, and a later one overwrites the background set
        // earlier: a row whose AKTUALNE is false is painted in the button colour throughout, even
        // in a JESTU cell that has a mark. Values are read by row number because the painted row
        // need not be the current record.
        g->OnGetCellParams = [](ui::DataGrid& siatka, db::Field* pole, int wiersz, ui::CellParams& p, bool zaznaczona) {
            db::DataSet* t = siatka.dataSet();
            // The selection keeps its own colours, so that its text stays readable.
            if (!t || !pole || zaznaczona)
                return;
            const QColor twarz = QApplication::palette().color(QPalette::Button);
            if (pole->FieldName() == QLatin1String("Nazwa"))
                p.background = twarz;
            if (pole->FieldName() == QLatin1String("JESTU") && !t->valueAt(wiersz, pole->Index()).toString().isEmpty())
                p.background = QColor(128, 128, 0);
            const db::Field* aktualne = t->FindField(QStringLiteral("AKTUALNE"));
            if (aktualne && !t->valueAt(wiersz, aktualne->Index()).isNull() && !t->valueAt(wiersz, aktualne->Index()).toBool())
                p.background = twarz;
        };
    }
}

bool TFrmInpBilJQV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if (obiekt == Image1 && zdarzenie->type() == QEvent::MouseButtonDblClick) {
        WykonajAkcjeOkna([this] { Image1DblClick(); });
        return true;
    }
    // The precision is chosen with the mouse or the arrows of the list only.
    if (obiekt == cbxFlag && zdarzenie->type() == QEvent::KeyPress) {
        // Arrow keys carry no text and control keys such as Enter carry an unprintable character,
        // so they pass on to the list; a printable character is swallowed.
        auto* k = static_cast<QKeyEvent*>(zdarzenie);
        if (!k->text().isEmpty() && k->text().at(0).isPrint())
            return true;
    }
    return TFrmInpQV::eventFilter(obiekt, zdarzenie);
}

void TFrmInpBilJQV::UstawFormatyKwot()
{
    // A negative precision, meaning none chosen yet, is formatted like precision 0.
    const bool grosze = Dokladnosc() <= 0;
    for (db::MemTable* t : {mtbAktywa, mtbPasywa, MemAktywaCalc, MemPasywaCalc}) {
        // Only the rounded copies lose their decimals; the editable tables keep two places at
        // every precision.
        const bool zaokraglona = t == MemAktywaCalc || t == MemPasywaCalc;
        for (const char* k : {"SPOCZ", "SKON"}) {
            db::Field& f = t->FieldByName(QString::fromLatin1(k));
            f.SetDisplayFormat(grosze || !zaokraglona ? QStringLiteral("### ### ### ### ##0.00") : QStringLiteral("### ### ### ### ##0"));
        }
    }
}

// ---- precision ---------------------------------------------------------------------------------

void TFrmInpBilJQV::cbxFlagChange()
{
    const int z = m_dokladnoscPoprzednia;
    const int na = Dokladnosc();
    if (na == z)
        return;
    // A negative previous precision means that none was chosen before, so there is nothing to
    // confirm.
    const QString pytanie = z < 0 ? QString() : PytanieDokladnosci(z, na);
    if (!pytanie.isEmpty() &&
        PokazKomunikat(pytanie, 0x8 | 0x20, QStringLiteral("Kalmeno - Potwierdzenie")) != mrTak) {
        // The refused choice is put back while m_dokladnoscPoprzednia still holds z, so a change
        // notice caused by this line compares equal and ends at once.
        cbxFlag->setCurrentIndex(z);
        return;
    }
    // A pending grid edit reaches its row before the view changes.
    for (db::MemTable* t : {mtbAktywa, mtbPasywa})
        if (t->Active() && t->State() != db::DataSetState::Browse)
            t->Post();
    m_dokladnoscPoprzednia = na;
    if (na == 1 || na == 2)
        WypelnijZaokraglone(na);
    PodlaczSiatki();
    OdswiezWidok();
}

// ---- view --------------------------------------------------------------------------------------

void TFrmInpBilJQV::OdswiezWidok()
{
    UstawFormatyKwot();
    const bool otwarta = Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
                         CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
    // Amounts can be edited only at precision 0, because at 1 and 2 the grids show the rounded
    // copies.
    const bool edycja = otwarta && MozeModyfikowac && Dokladnosc() == 0 && !ZBufora;
    const ui::GridOptions tylkoOdczyt = ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines |
                                        ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection;
    const ui::GridOptions edytowalne = ui::GridOption::Editing | ui::GridOption::Titles | ui::GridOption::ColLines |
                                       ui::GridOption::RowLines | ui::GridOption::ConfirmDelete | ui::GridOption::CancelOnExit;
    for (ui::DataGrid* g : {GridAktywa, GridPasywa})
        g->setOptions(edycja ? edytowalne : tylkoOdczyt);
    // Unlike the amounts, the note fields do not depend on the precision.
    const bool uwagiEdytowalne = otwarta && MozeModyfikowac && !ZBufora;
    for (QWidget* w : m_polaUwag)
        w->setEnabled(uwagiEdytowalne);
    TFrmInpQV::OdswiezWidok();
}

void TFrmInpBilJQV::UstawPrzyciski()
{
    TFrmInpQV::UstawPrzyciski();
    const bool otwarta = Wersje && Wersje->Active() && !Wersje->IsEmpty() &&
                         CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
    btnSumy->setEnabled(MozeModyfikowac && otwarta && !ZBufora);
    btnPrzelicz->setEnabled(MozeModyfikowac && otwarta && !ZBufora && TypSpr == QLatin1String("BILL"));
    // Follows the state of BtnZakoncz, so it must come after the base call.
    btnImpPopRok->setEnabled(Przyciski->BtnZakoncz->isEnabled());
    UstawUdzialy();
}

void TFrmInpBilJQV::UstawFokus()
{
    Zakladki->setCurrentIndex(0);
    // Takes the source the grid has now, which at precision 1 or 2 is the rounded copy and not
    // dsAktywa.
    Przyciski->DBNavigator1->setDataSource(GridAktywa->dataSource());
    GridAktywa->setFocus(Qt::OtherFocusReason);
}

void TFrmInpBilJQV::PodlaczModulDanych()
{
    TFrmInpQV::PodlaczModulDanych();
    if (!ModulBil)
        return;
    EdDataS->bind(ModulBil->SrcSpraw, QStringLiteral("DAT_SKW"));
    Przyciski->DBNavigator1->setDataSource(dsAktywa);
}

void TFrmInpBilJQV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    if (db::MemTable* spr = Sprawozdanie())
        ZapiszRekordTabeli(spr, ZachowajBeforePost);
    if (ModulBil)
        ZapiszRekordTabeli(ModulBil->MemUwagi, ZachowajBeforePost);
}

void TFrmInpBilJQV::ZapiszPrzedUsunieciem()
{
    ZapiszTabeleDanych(false);
    TFrmInpQV::ZapiszPrzedUsunieciem();
}

// EnableTabele undoes these steps in the reverse order; a table added here must be added there as
// well, or its controls stay disabled.
void TFrmInpBilJQV::DisableTabele()
{
    TFrmInpQV::DisableTabele();
    for (db::MemTable* t : {mtbAktywa, mtbPasywa, MemAktywaCalc, MemPasywaCalc})
        t->DisableControls();
    if (db::MemTable* spr = Sprawozdanie())
        spr->DisableControls();
}

void TFrmInpBilJQV::EnableTabele()
{
    if (db::MemTable* spr = Sprawozdanie())
        spr->EnableControls();
    for (db::MemTable* t : {mtbAktywa, mtbPasywa, MemAktywaCalc, MemPasywaCalc})
        t->EnableControls();
    TFrmInpQV::EnableTabele();
}

// ---- the entry window's operations, each storing the grids first ---------------------------------

void TFrmInpBilJQV::ZapiszSprawozdanie(bool Sumuj)
{
    // Without a precision the grids are not stored; the callers that need them refuse first.
    if (Dokladnosc() >= 0 && MozeModyfikowac && !CzyBilansZatwierdzony())
        PrzepiszDoSprawozdania();
    // The base call comes last, so that it finds the grids' amounts already in the report rows; it
    // runs even when the grids were not stored.
    TFrmInpQV::ZapiszSprawozdanie(Sumuj);
}

void TFrmInpBilJQV::BtnZakonczClick()
{
    if (SprawdzIPrzepisz())
        TFrmInpQV::BtnZakonczClick();
}

void TFrmInpBilJQV::BtnWeryfikujClick()
{
    // The positions are restored whether or not the check succeeded. The bounds guard against an
    // empty table and against one that has become shorter: position 40 is not restored when 30
    // rows remain.
    const int wA = mtbAktywa->RecNo(), wP = mtbPasywa->RecNo();
    if (SprawdzIPrzepisz())
        TFrmInpQV::BtnWeryfikujClick();
    if (wA > 0 && wA <= mtbAktywa->RecordCount())
        mtbAktywa->SetRecNo(wA);
    if (wP > 0 && wP <= mtbPasywa->RecordCount())
        mtbPasywa->SetRecNo(wP);
}

void TFrmInpBilJQV::BtnKorClick()
{
    // The value -1 stands for no version, so that a first version appearing also counts as a
    // change.
    const int wersja = Wersje && !Wersje->IsEmpty() ? Wersje->FieldByName(QStringLiteral("WERSJA")).AsInteger() : -1;
    if (!SprawdzIPrzepisz())
        return;
    TFrmInpQV::BtnKorClick();
    // An unchanged number means that no other version became current, and the grids can stay as
    // they are.
    if (Wersje && !Wersje->IsEmpty() && Wersje->FieldByName(QStringLiteral("WERSJA")).AsInteger() != wersja) {
        // The row lock is lifted just for refilling the tables; the rounded copies are rebuilt
        // afterwards because they would still show the previous version.
        m_blokadaWierszy = false;
        UzgodnijIWypelnijTabele();
        m_blokadaWierszy = true;
        if (Dokladnosc() == 1 || Dokladnosc() == 2)
            WypelnijZaokraglone(Dokladnosc());
        OdswiezWidok();
    }
}

void TFrmInpBilJQV::BtnTakClick()
{
    TFrmInpQV::BtnTakClick();
    WczytajIPokaz();
}

void TFrmInpBilJQV::BtnUsunSprClick()
{
    // Visibility is tested after the deletion, since the window may have been closed by then and
    // needs no reloading.
    if (!UsunSprawozdanie() || !isVisible())
        return;
    WczytajDane();
    PodlaczSiatki();
    OdswiezWidok();
}

void TFrmInpBilJQV::done(int result)
{
    // Returning without the base call keeps the window open, so a failed check cancels the
    // closing.
    if (ZapiszPrzyZamknieciu && !SprawdzIPrzepisz())
        return;
    TFrmInpQV::done(result);
}

void TFrmInpBilJQV::ButtonUwagiClick()
{
    ui::DataGrid* g = AktywnaSiatka();
    db::DataSource* zrodlo = g->dataSource();
    db::DataSet* t = g->dataSet();
    if (!t || t->IsEmpty())
        return;
    // A row still being edited is posted first, so that the notes window starts from a stored
    // record.
    if (t->State() != db::DataSetState::Browse)
        t->Post();
    const bool edycja = MozeModyfikowac && !CzyBilansZatwierdzony() && Dokladnosc() == 0;
    TFrmUwagiQV okno(this);
    okno.Edycja = edycja;
    okno.UstawZrodlo(zrodlo);
    okno.move(pos());
    okno.exec();
    // The notes window may leave the row posted; it is reopened so that JESTU can be brought into
    // line with UWAGI.
    if (t->State() == db::DataSetState::Browse && edycja)
        t->Edit();
    if (t->State() != db::DataSetState::Browse) {
        // Notes made up of spaces alone count as none. The grid colours the JESTU cell by this
        // mark.
        t->FieldByName(QStringLiteral("JESTU"))
            .SetAsString(t->FieldByName(QStringLiteral("UWAGI")).AsString().trimmed().isEmpty() ? QString() : QStringLiteral("U"));
        // The hook is taken off for this post because only the notes changed, so the sign rule and
        // the amount check have no work here. The change flag it would have raised is therefore
        // set by hand below.
        const auto przed = t->BeforePost;
        t->BeforePost = nullptr;
        t->Post();
        t->BeforePost = przed;
        m_zmienionoWiersz = true;
    }
    g->setFocus(Qt::OtherFocusReason);
}

void TFrmInpBilJQV::ButtonMetkaClick()
{
    TFrmInpQV::BtnMetkaClick();
    if (Zakladki->currentIndex() < 2)
        AktywnaSiatka()->setFocus(Qt::OtherFocusReason);
    else if (!m_polaUwag.isEmpty())
        m_polaUwag.first()->setFocus(Qt::OtherFocusReason);
}

void TFrmInpBilJQV::btnSumyClick()
{
    // Rows in editing are posted first, so that the totals include the amounts just typed, with
    // their signs already settled by the BeforePost hook.
    for (db::MemTable* t : {mtbAktywa, mtbPasywa})
        if (t->State() != db::DataSetState::Browse)
            t->Post();
    ObliczSumy(*mtbAktywa);
    ObliczSumy(*mtbPasywa);
    m_zmienionoWiersz = true;
}
