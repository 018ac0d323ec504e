/*
 * Decides whether a window holds unposted typing, pushes open editors into their fields, and
 * routes the close event through the dialog's reject(). The first two walk all grids found below
 * the window, at any depth, and treat a missing window as having nothing to save.
 */
#include "framework/entry/ZamykanieOkna.h"

#include "framework/entry/uPomocnikiWprowadzania.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"
#include "platform/ui/DataGrid.h"

#include <QCloseEvent>
#include <QDialog>
#include <QPointer>

namespace {

bool WEdycji(const db::DataSet* ds)
{
    return ds && ds->Active() && (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert);
}

} // namespace

bool OknoMaWpisaneDane(const QWidget* okno)
{
    if (!okno)
        return false;
    for (const ui::DataGrid* siatka : okno->findChildren<ui::DataGrid*>()) {
        // Only the grids the clerk types into: a read-only list (the version band's) says nothing.
        const db::DataSet* ds = siatka->dataSet();
        if (!siatka->options().testFlag(ui::GridOption::Editing) || !ds || !ds->Active() || !ds->CanModify())
            continue;
        if (siatka->isEditing()) {
            const db::Field* pole = siatka->selectedField();
            // The comparison is by text, so an editor opened and left unchanged is no change;
            // without a field there is nothing to compare with and the text counts as typed.
            if (!pole || siatka->editText() != pole->EditText())
                return true;
        }
        if (WEdycji(ds) && ds->Modified())
            return true;
    }
    return false;
}

bool PrzeniesTekstyEdytorow(QWidget* okno)
{
    if (!okno)
        return true;
    for (ui::DataGrid* siatka : okno->findChildren<ui::DataGrid*>())
        if (siatka->isEditing() && !siatka->commitEdit())
            return false;
    // Reached only when no editor refused; after a refusal, editors committed earlier stay
    // committed.
    return true;
}

void ZamknijJakWlasnaDroga(QDialog& okno, QCloseEvent* zdarzenie)
{
    if (!okno.isVisible()) {
        zdarzenie->accept();
        return;
    }
    const QPointer<QDialog> straz(&okno);
    WykonajAkcjeOkna([&okno] { okno.reject(); });
    // reject() may hide the dialog, destroy it or leave it open after a question, hence the
    // guarded pointer and the visibility test.
    zdarzenie->setAccepted(!straz || !straz->isVisible());
}
