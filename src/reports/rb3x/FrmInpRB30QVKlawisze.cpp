// Where Enter takes the Rb-30 clerk next: the control edits, the next tab.

#include "reports/rb3x/FrmInpRB30QV.h"

#include "framework/entry/InpGrid.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"

namespace {

// Decides where Enter leads when the clerk reaches the end of a part of the Rb-30 window.
// CelKlawiszaEnter looks at the grid, its current row and its selected column, and returns the
// action that opens a control edit or the next tab; an empty function means there is no special
// target. editHKeyDown goes the other way, from a control edit back into the totals grid.
QString TekstWiersza(const db::DataSet& t, int wiersz, const char* pole)
{
    if (wiersz < 0 || wiersz >= t.RecordCount())
        return {};
    return t.valueAt(wiersz, t.fieldIndex(QString::fromLatin1(pole))).toString().trimmed();
}

// The rightmost amount column the layout shows (R5 is hidden in the 2005 layout).
int OstatniaKolumnaKwot(const ui::DataGrid& siatka)
{
    for (int i = siatka.columnCount() - 1; i >= 0; --i) {
        const ui::GridColumn& k = siatka.column(i);
        if (k.visible && (k.fieldName == QLatin1String("R1") || k.fieldName == QLatin1String("R4") || k.fieldName == QLatin1String("R5")))
            return i;
    }
    return -1;
}

} // namespace

std::function<void()> TfrmInpRB30QV::CelKlawiszaEnter(const ui::DataGrid& s)
{
    const db::DataSet* t = s.dataSet();
    if (!t || !t->Active() || t->IsEmpty())
        return {};
    const int wiersz = s.currentRow();
    const bool ostatniWiersz = wiersz == t->RecordCount() - 1;
    const bool ostatniaKwota = s.selectedIndex() == OstatniaKolumnaKwot(s);
    if (&s == GridA1 && ostatniaKwota) {
        // The row below is read by position, without moving the table. On the last row
        // TekstWiersza gives an empty text, so the test fails and the last-row case is tried.
        if (TekstWiersza(*t, wiersz + 1, "KOD") == QLatin1String("H"))
            return NaEdycje(editH);
        if (ostatniWiersz)
            return NaZakladke(1, GridB);
    } else if (&s == GridB1) {
        if (ostatniaKwota && TekstWiersza(*t, wiersz + 1, "KOD") == QLatin1String("N"))
            return NaEdycje(editN);
        if (TekstWiersza(*t, wiersz, "KOD") == QLatin1String("S") && TekstWiersza(*t, wiersz, "PAR") == QLatin1String("190"))
            return NaZakladke(2, GridC);
    } else if (&s == GridC) {
        // The row that leads on to D.1 depends on the layout: 094 in the 2005 one, 070 in the
        // older one.
        if (ostatniaKwota && TekstWiersza(*t, wiersz, "PAR") == QLatin1String(Postac2005 ? "094" : "070"))
            return NaZakladke(3, GridD1);
    } else if (&s == GridD1 && ostatniWiersz) {
        // For D.1 and D.2 the last row is enough, whatever the column.
        return NaZakladke(4, GridD2);
    } else if (&s == GridD2 && ostatniWiersz) {
        return NaZakladke(0, GridA);
    }
    return {};
}

void TfrmInpRB30QV::editHKeyDown(bool sekcjaA)
{
    ui::DataGrid* siatka = sekcjaA ? static_cast<ui::DataGrid*>(GridA1) : static_cast<ui::DataGrid*>(GridB1);
    if (sekcjaA)
        rb3x::ZnajdzWiersz(*TblA1, QStringLiteral("H"), QString());
    else
        TblB1->MoveBy(1);
    UaktywnijGrid(siatka);
    siatka->setSelectedIndex(2);
}
