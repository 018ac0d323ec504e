// The two lists of the PRBZ window: their defaults, the checks before a row is posted (each failure
// on its page, its column selected, in a "Kalmeno" box), the LP renumbering, the keys, the kind of
// instrument and the currency menu.

#include "reports/rb50_zz_debt_unz/debt/InpPRBZQV.h"
#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"

#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/errors/Wyjatki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

#include <QMenu>
#include <QTabWidget>

namespace {

// The kinds a security may carry: the two the list offers and "i", kept when stored.
bool ZnanyRodzaj(const QString& rodzaj)
{
    // The comparison is exact and case-sensitive: "S" or "s " would be refused. Callers trim the
    // text first.
    return rodzaj == QLatin1String("s") || rodzaj == QLatin1String("z") || rodzaj == QLatin1String("i");
}

// Zero counts as not filled in, so an amount of 0 is refused like an empty one, while 0.01 passes.
// Null is tested first, before the value is read.
bool ZeroLubPuste(const db::Field& f)
{
    return f.IsNull() || f.AsFloat() == 0.0;
}

} // namespace

bool TfrmInpPRBZQV::ObslugaAktywna() const
{
    // A version being loaded (the window's own or, for a workbook, another unit's) is data, not typing.
    return ObslugaZdarzen && ModulPRB && ModulPRB->StanModulu != 2;
}

// Does not return. The row is not cancelled, so what the user typed stays in place to be
// corrected.
void TfrmInpPRBZQV::OdrzucWiersz(QWidget* strona, ui::DataGrid* grid, const QString& pole, const QString& komunikat)
{
    PCtrl->setCurrentWidget(strona);
    grid->setFocus(Qt::OtherFocusReason);
    // Has to follow the page change, because PCtrlChange puts the column back to 0.
    grid->setSelectedIndex(grid->columnOfField(pole));
    PokazKomunikat(komunikat, 0x1, QStringLiteral("Kalmeno"));
    throw EAbort(QString());
}

void TfrmInpPRBZQV::MemPRBZPBeforePost(db::DataSet& ds)
{
    if (!ObslugaAktywna())
        return;
    // The kind is checked ahead of the other fields and has its own path, since it ends in the
    // drop-down list and not just in a message.
    if (!ZnanyRodzaj(ds.FieldByName(QStringLiteral("PRI")).AsString().trimmed())) {
        PCtrl->setCurrentWidget(tsPW);
        GridPW->setFocus(Qt::OtherFocusReason);
        // SprawdzRodzajInstrumentu does nothing unless PRI is the selected column, so the column
        // is set before the call.
        GridPW->setSelectedIndex(GridPW->columnOfField(QStringLiteral("PRI")));
        // For example, a stored "z" overtyped with "x" brings the message, and Cancel then returns
        // the row to "z". In a new row "x" becomes "s" and the row stays open. Either way this
        // post is aborted.
        const bool nowy = ds.State() == db::DataSetState::Insert;
        SprawdzRodzajInstrumentu(false);
        // A stored row goes back to what it was; a new one stays, its kind set to "s".
        if (!nowy)
            ds.Cancel();
        throw EAbort(QString());
    }
    // From here on OdrzucWiersz throws at the first failure, so the user sees one message per
    // attempt, in the order of the columns.
    if (ZeroLubPuste(ds.FieldByName(QStringLiteral("PWN"))))
        OdrzucWiersz(tsPW, GridPW, QStringLiteral("PWN"), QStringLiteral("Proszę wprowadzić wartość w pole \"Wartość nominalna\"."));
    if (ds.FieldByName(QStringLiteral("PWE")).AsString().trimmed().isEmpty())
        OdrzucWiersz(tsPW, GridPW, QStringLiteral("PWE"), QStringLiteral("Proszę wprowadzić wartość w pole \"Waluta emisji\"."));
    if (ds.FieldByName(QStringLiteral("PDE")).IsNull())
        OdrzucWiersz(tsPW, GridPW, QStringLiteral("PDE"), QStringLiteral("Proszę wprowadzić wartość w pole \"Data emisji\"."));
    if (ds.FieldByName(QStringLiteral("PDW")).IsNull())
        OdrzucWiersz(tsPW, GridPW, QStringLiteral("PDW"), QStringLiteral("Proszę wprowadzić wartość w pole \"Data wykupu\"."));
    // Both dates are known to be filled by now. Equal dates pass, and a redemption even one day
    // before the issue is refused.
    if (ds.FieldByName(QStringLiteral("PDE")).AsDate() > ds.FieldByName(QStringLiteral("PDW")).AsDate())
        OdrzucWiersz(tsPW, GridPW, QStringLiteral("PDW"), QStringLiteral("Data wykupu jest wcześniejsza od daty emisji."));
    // Left until the checks are over, so that they judge the fields as the user left them.
    ZerujPustePola(&ds);
}

// Follows the pattern of the securities list without a kind to check. KZO and KZP are not tested,
// so a credit can be posted without its interest data.
void TfrmInpPRBZQV::MEmPRBZKBeforePost(db::DataSet& ds)
{
    if (!ObslugaAktywna())
        return;
    if (ZeroLubPuste(ds.FieldByName(QStringLiteral("KZN"))))
        OdrzucWiersz(tsKZ, GridKZ, QStringLiteral("KZN"), QStringLiteral("Proszę wprowadzić wartość w pole \"Wartość nominalna\"."));
    if (ds.FieldByName(QStringLiteral("KZW")).AsString().trimmed().isEmpty())
        OdrzucWiersz(tsKZ, GridKZ, QStringLiteral("KZW"), QStringLiteral("Proszę wprowadzić wartość w pole \"Waluta\"."));
    if (ds.FieldByName(QStringLiteral("KDZ")).IsNull())
        OdrzucWiersz(tsKZ, GridKZ, QStringLiteral("KDZ"), QStringLiteral("Proszę wprowadzić wartość w pole \"Data zaciągnięcia\"."));
    if (ds.FieldByName(QStringLiteral("KDS")).IsNull())
        OdrzucWiersz(tsKZ, GridKZ, QStringLiteral("KDS"), QStringLiteral("Proszę wprowadzić wartość w pole \"Data spłaty\"."));
    if (ds.FieldByName(QStringLiteral("KDZ")).AsDate() > ds.FieldByName(QStringLiteral("KDS")).AsDate())
        OdrzucWiersz(tsKZ, GridKZ, QStringLiteral("KDS"),
                     QStringLiteral("Data spłaty kredytu jest wcześniejsza od daty jego zaciągnięcia."));
    ZerujPustePola(&ds);
}

void TfrmInpPRBZQV::PodlaczObslugeList()
{
    // Calling this twice is harmless. Without a module the flag stays down, so a later show can
    // still bind the lists.
    if (!ModulPRB || m_obslugaList)
        return;
    m_obslugaList = true;
    db::MemTable* pw = ModulPRB->MemPRBZP;
    db::MemTable* kz = ModulPRB->MEmPRBZK;
    pw->AfterInsert = [this](db::DataSet& ds) {
        // Raised before the activity test, so rows inserted by a load count as inserted too.
        WstawionoPW = true;
        if (!ObslugaAktywna())
            return;
        // A provisional number. Once the row is posted, the whole list is renumbered.
        ds.FieldByName(QStringLiteral("LP")).SetAsInteger(GridPW->currentRow() + 1);
        // With this default the currency check passes for a row whose currency the user never
        // touched.
        ds.FieldByName(QStringLiteral("PWE")).SetAsString(QStringLiteral("PLN"));
        GridPW->setSelectedIndex(GridPW->columnOfField(QStringLiteral("PRI")));
    };
    kz->AfterInsert = [this](db::DataSet& ds) {
        WstawionoKZ = true;
        if (!ObslugaAktywna())
            return;
        ds.FieldByName(QStringLiteral("LP")).SetAsInteger(GridKZ->currentRow() + 1);
        ds.FieldByName(QStringLiteral("KZW")).SetAsString(QStringLiteral("PLN"));
    };
    pw->BeforePost = [this](db::DataSet& ds) { MemPRBZPBeforePost(ds); };
    kz->BeforePost = [this](db::DataSet& ds) { MEmPRBZKBeforePost(ds); };
    // After a post of an inserted row, and after a delete, the list is numbered 1, 2, … again; the
    // flag is cleared first, the renumbering's own posts leave it alone.
    const auto poZapisie = [](db::MemTable* lista, bool& wstawiono) {
        // A post of a row that was merely edited leaves the numbering alone.
        if (!wstawiono)
            return;
        wstawiono = false;
        PrzenumerujLP(lista);
    };
    pw->AfterPost = [this, pw, poZapisie](db::DataSet&) { poZapisie(pw, WstawionoPW); };
    kz->AfterPost = [this, kz, poZapisie](db::DataSet&) { poZapisie(kz, WstawionoKZ); };
    // Needs no flag, as a deletion can always leave a gap: removing 2 from 1, 2, 3 leaves 1, 3,
    // which becomes 1, 2.
    pw->AfterDelete = [pw](db::DataSet&) { PrzenumerujLP(pw); };
    kz->AfterDelete = [kz](db::DataSet&) { PrzenumerujLP(kz); };
}

void TfrmInpPRBZQV::OdlaczObslugeList()
{
    if (!m_obslugaList)
        return;
    m_obslugaList = false;
    // Goes by the global module pointer and not by ModulPRB. When it is null there are no tables
    // to unhook.
    if (!dtmSprawQV_PRB)
        return;
    for (db::MemTable* t : {dtmSprawQV_PRB->MemPRBZP, dtmSprawQV_PRB->MEmPRBZK}) {
        t->AfterInsert = nullptr;
        t->BeforePost = nullptr;
        t->AfterPost = nullptr;
        t->AfterDelete = nullptr;
    }
}

// ---- the kind of instrument --------------------------------------------------------------------

void TfrmInpPRBZQV::SprawdzRodzajInstrumentu(bool wymus)
{
    // Callers may call this from any column. Outside PRI, or in a version closed to editing, it
    // has no effect.
    if (!ModulPRB || !Edytowalny() || GridPW->selectedIndex() != GridPW->columnOfField(QStringLiteral("PRI")))
        return;
    db::MemTable* pw = ModulPRB->MemPRBZP;
    if (!pw->Active())
        return;
    // An empty list in Browse state has no current row to read, so its kind counts as missing.
    const QString rodzaj = pw->IsEmpty() && pw->State() == db::DataSetState::Browse
                               ? QString()
                               : pw->FieldByName(QStringLiteral("PRI")).AsString().trimmed();
    const bool znany = ZnanyRodzaj(rodzaj);
    if (!znany && !wymus)
        PokazKomunikat(QStringLiteral("Podaj wartość ze słownika."), 0x2);
    // A known kind ends the check unless F5 forced it. Forced on a row holding "z" or "i", the
    // code goes on, writes "s" and opens the list.
    if (znany && !wymus)
        return;
    MemRodzajeInstrumentow->First();
    // A field can be written only in a row open for editing. A row already in Edit or Insert state
    // is used as it is, and an empty list gets a new row, with the defaults of AfterInsert.
    if (pw->State() == db::DataSetState::Browse) {
        if (pw->IsEmpty())
            pw->Append();
        else
            pw->Edit();
    }
    pw->FieldByName(QStringLiteral("PRI")).SetAsString(MemRodzajeInstrumentow->FieldByName(QStringLiteral("skrot")).AsString());
    RXLookPI->placeOverHeader(GridPW, GridPW->columnOfField(QStringLiteral("PRI")));
    // The box must be visible and hold the focus before its list is dropped down.
    RXLookPI->show();
    RXLookPI->raise();
    RXLookPI->setFocus(Qt::OtherFocusReason);
    RXLookPI->dropDown();
}

// The bool that OnCloseUp passes is ignored, so the box is hidden and the grid gets the keyboard
// back however the list was closed.
void TfrmInpPRBZQV::RXLookPICloseUp()
{
    RXLookPI->hide();
    GridPW->setFocus(Qt::OtherFocusReason);
}

// ---- keys and the currency menu ----------------------------------------------------------------

void TfrmInpPRBZQV::PokazMenuWalut()
{
    // The menu opens at a fixed spot, 170 to the right and 80 down from the window's corner,
    // whichever list asked for it.
    PopupMenu1->popup(mapToGlobal(QPoint(170, 80)));
}

void TfrmInpPRBZQV::GridPWKeyDown(int& klawisz, Qt::KeyboardModifiers modyfikatory)
{
    const bool ctrl = (modyfikatory & Qt::ControlModifier) != 0;
    if (klawisz == Qt::Key_F5) {
        klawisz = 0;
        // F5 depends on the column: the currency menu on PWE, the kinds on PRI. In the other
        // columns SprawdzRodzajInstrumentu returns at once, yet the key is still consumed.
        if (GridPW->selectedIndex() == GridPW->columnOfField(QStringLiteral("PWE")))
            PokazMenuWalut();
        else
            SprawdzRodzajInstrumentu(true);
    } else if (klawisz == Qt::Key_Delete && (modyfikatory & Qt::ShiftModifier)) {
        klawisz = 0;
        db::MemTable* pw = ModulPRB ? ModulPRB->MemPRBZP : nullptr;
        // A row still being inserted counts even when the list is otherwise empty. It was not
        // stored yet, so it is cancelled, while a stored row is deleted and the rest renumbered by
        // AfterDelete.
        if (pw && Edytowalny() && pw->Active() && (!pw->IsEmpty() || pw->State() == db::DataSetState::Insert)) {
            if (pw->State() == db::DataSetState::Insert)
                pw->Cancel();
            else
                pw->Delete();
        }
    } else if (ctrl && (klawisz == Qt::Key_Right || klawisz == Qt::Key_Left)) {
        // The key is read before it is set to 0 on the next line. Swapping the two would send both
        // arrows to tsF.
        PCtrl->setCurrentWidget(klawisz == Qt::Key_Right ? tsKZ : tsF);
        klawisz = 0;
    }
}

void TfrmInpPRBZQV::GridKZKeyDown(int& klawisz, Qt::KeyboardModifiers modyfikatory)
{
    const bool ctrl = (modyfikatory & Qt::ControlModifier) != 0;
    // The menu opens from any column here, because PLN1Click picks the field by page and not by
    // column.
    if (klawisz == Qt::Key_F5) {
        klawisz = 0;
        PokazMenuWalut();
    } else if (ctrl && klawisz == Qt::Key_Left) {
        PCtrl->setCurrentWidget(tsPW);
        klawisz = 0;
    } else if (ctrl && klawisz == Qt::Key_Right) {
        klawisz = 0;   // the last page
    }
}

void TfrmInpPRBZQV::PLN1Click(const QString& pozycja)
{
    if (!ModulPRB || !Edytowalny())
        return;
    db::MemTable* lista = nullptr;
    QString pole;
    // Both lists share one menu, so the page in view decides which table and field receive the
    // code.
    if (PCtrl->currentWidget() == tsKZ) {
        lista = ModulPRB->MEmPRBZK;
        pole = QStringLiteral("KZW");
    } else if (PCtrl->currentWidget() == tsPW) {
        lista = ModulPRB->MemPRBZP;
        pole = QStringLiteral("PWE");
    } else {
        return;
    }
    if (lista->State() == db::DataSetState::Browse) {
        if (lista->IsEmpty())
            lista->Append();
        else
            lista->Edit();
    }
    // "EUR - Euro" gives "EUR", and "PLN" is taken whole. The row is left open, so its checks run
    // when it is posted later.
    lista->FieldByName(pole).SetAsString(pozycja.left(3));
}
