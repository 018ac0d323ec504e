// The behaviour of a position grid: moves that never rest on a blocked row, typing refused on
// blocked rows, the decimal separator, and the bold and grey cells.

#include "reports/balance/positions_report/BilanseDM.h"

#include "core/data/FQutilsEdycja.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QPalette>

namespace {

ui::DataGrid* Siatka(QWidget* w)
{
    return qobject_cast<ui::DataGrid*>(w);
}

// Answers -1 when no column is visible. ObsluzZnak compares the result with the selected column to
// tell when Enter has reached the end of a row.
int OstatniaWidocznaKolumna(const ui::DataGrid* grid)
{
    for (int i = grid->columnCount() - 1; i >= 0; --i)
        if (grid->column(i).visible)
            return i;
    return -1;
}

// Data-aware controls off for the length of a move.
class TBezKontrolek {
public:
    // The controls are switched back on in the destructor, so an exception thrown during a move
    // cannot leave them off.
    explicit TBezKontrolek(db::DataSet* ds) : m_ds(ds) { m_ds->DisableControls(); }
    ~TBezKontrolek() { m_ds->EnableControls(); }

private:
    db::DataSet* m_ds;
};

} // namespace

// At the end of the data this can stop on a blocked row, because the loop also ends on Eof.
// PrzesunWiersz checks for that and turns back.
void TdtmBilanse::NastepnyWiersz(ui::DataGrid* grid)
{
    db::DataSet* ds = grid->dataSet();
    if (!ds || ds->IsEmpty())
        return;
    ds->Next();
    while (!ds->Eof() && CzyBlokowany(PozycjaWiersza(ds)))
        ds->Next();
}

void TdtmBilanse::PoprzedniWiersz(ui::DataGrid* grid)
{
    db::DataSet* ds = grid->dataSet();
    if (!ds || ds->IsEmpty())
        return;
    ds->Prior();
    while (!ds->Bof() && CzyBlokowany(PozycjaWiersza(ds)))
        ds->Prior();
}

void TdtmBilanse::OminBlokowany(ui::DataGrid* grid, bool wDol)
{
    db::DataSet* ds = grid->dataSet();
    if (ds && !ds->IsEmpty() && CzyBlokowany(PozycjaWiersza(ds)))
        PrzesunWiersz(grid, wDol);
}

// Moves one step in the asked direction and, if that ends on a blocked row, looks the other way.
// With an open row A followed by a blocked last row B, moving down from A runs into Eof on B, and
// the walk back returns to A.
void TdtmBilanse::PrzesunWiersz(ui::DataGrid* grid, bool wDol)
{
    db::DataSet* ds = grid->dataSet();
    if (!ds || ds->IsEmpty())
        return;
    {
        // The inner block ends before queueReselectRow, so the grid is asked to reselect with its
        // controls already on.
        TBezKontrolek bez(ds);
        if (wDol) {
            NastepnyWiersz(grid);
            if (CzyBlokowany(PozycjaWiersza(ds)))
                PoprzedniWiersz(grid);
        } else {
            PoprzedniWiersz(grid);
            if (CzyBlokowany(PozycjaWiersza(ds)))
                NastepnyWiersz(grid);
        }
    }
    grid->queueReselectRow();
}

// The row is read before the post and handed to KombinacjaAlpejska after it. RaiseAbort leaves by
// an exception, so a caller's move that follows this call does not run after a refused post.
void TdtmBilanse::ZatwierdzWiersz(ui::DataGrid* grid)
{
    const int wiersz = WierszGrida(grid);
    // A refused value or post (the sign check) keeps the cursor where it is.
    if (!grid->post())
        RaiseAbort(QString());
    KombinacjaAlpejska(grid, wiersz);
}

// True with the key set to 0 means the key is used up. Insert and Ctrl+Delete are swallowed with
// no action, while a plain Delete, Home or End goes on to the grid.
bool TdtmBilanse::ObsluzKlawisz(QWidget* kontrolka, int& klawisz, Qt::KeyboardModifiers shift)
{
    ui::DataGrid* grid = Siatka(kontrolka);
    if (!grid || !grid->dataSet())
        return false;
    // An exact comparison: Ctrl together with Shift does not count as Ctrl here.
    const bool ctrl = shift == Qt::ControlModifier;
    switch (klawisz) {
    case Qt::Key_Insert:
        break;
    case Qt::Key_Delete:
        if (!ctrl)
            return false;
        break;
    case Qt::Key_Down:
    case Qt::Key_Up:
        ZatwierdzWiersz(grid);
        PrzesunWiersz(grid, klawisz == Qt::Key_Down);
        break;
    case Qt::Key_Home:
    case Qt::Key_End: {
        if (!ctrl)
            return false;
        ZatwierdzWiersz(grid);
        db::DataSet* ds = grid->dataSet();
        {
            TBezKontrolek bez(ds);
            if (klawisz == Qt::Key_Home)
                ds->First();
            else
                ds->Last();
            // The search for an open row goes inwards: down from the first row after Home, up from
            // the last one after End.
            OminBlokowany(grid, klawisz == Qt::Key_Home);
        }
        grid->queueReselectRow();
        break;
    }
    default:
        return false;
    }
    klawisz = 0;
    return true;
}

bool TdtmBilanse::ObsluzZnak(QWidget* kontrolka, QChar& znak)
{
    ui::DataGrid* grid = Siatka(kontrolka);
    if (!grid || !grid->dataSet())
        return false;
    bool wynik = false;
    // Enter is handled before the blocked-row test, so it also moves on from a blocked row. In the
    // last visible column it queues Home and Down, elsewhere Right.
    if (znak == QLatin1Char('\r')) {
        znak = QChar();
        ZatwierdzWiersz(grid);
        if (grid->selectedIndex() == OstatniaWidocznaKolumna(grid)) {
            grid->queueKey(Qt::Key_Home);
            grid->queueKey(Qt::Key_Down);
        } else {
            grid->queueKey(Qt::Key_Right);
        }
        wynik = true;
    }
    if (CzyBlokowany(PozycjaWiersza(grid->dataSet()))) {
        znak = QChar();
        return true;
    }
    if (znak == QLatin1Char(',') || znak == QLatin1Char('.')) {
        // The program's decimal separator, whatever the desktop's.
        znak = QLatin1Char(',');
        return true;
    }
    return wynik;
}

// The position is read by row number through valueAt, so painting does not move the data set's
// cursor. True tells the caller that the font or the background was changed.
bool TdtmBilanse::UstawWygladKomorki(QWidget* kontrolka, const db::Field* pole, int wiersz, QColor& tlo, QFont& czcionka)
{
    ui::DataGrid* grid = Siatka(kontrolka);
    db::DataSet* ds = grid ? grid->dataSet() : nullptr;
    if (!ds || !ds->Active() || wiersz < 0 || wiersz >= ds->RecordCount())
        return false;
    const int pozycja = ds->valueAt(wiersz, ds->FieldByName(QStringLiteral("ID_S_SPRPO")).Index()).toInt();
    bool wynik = false;
    if (CzyBold(pozycja)) {
        czcionka.setBold(true);
        wynik = true;
    }
    // Grey covers the two amount columns alone, whereas bold applies to the whole row.
    if (pole && CzySzary(pozycja) &&
        (pole->FieldName().compare(QLatin1String("PREV"), Qt::CaseInsensitive) == 0 ||
         pole->FieldName().compare(QLatin1String("CURR"), Qt::CaseInsensitive) == 0)) {
        tlo = QApplication::palette().color(QPalette::Button);
        wynik = true;
    }
    return wynik;
}
