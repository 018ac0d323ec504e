// The Rb-30 window's keyboard beyond the grids' own: where Enter takes the clerk next (the control
// edits, the next tab) and the paragraph list's closing and Escape.

#include "reports/rb3x/FrmInpRB30QV.h"

#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "platform/db/DataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

namespace {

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

void TfrmInpRB30QV::GridAKeyPress(ui::DataGrid& s, QChar& znak)
{
    if (znak == u'\r') {
        if (const std::function<void()> dalej = CelKlawiszaEnter(s)) {
            znak = QChar();
            // Out of the grid's own key, once it returned; a typed amount the cell refuses keeps the
            // clerk in it.
            QTimer::singleShot(0, this, [dalej, siatka = QPointer<ui::DataGrid>(&s)] {
                if (siatka && siatka->isEditing() && !siatka->commitEdit())
                    return;
                WykonajAkcjeOkna(dalej);
            });
            return;
        }
    }
    FiltrujKlawiszGrida(&s, znak, false);
}

std::function<void()> TfrmInpRB30QV::CelKlawiszaEnter(const ui::DataGrid& s)
{
    const db::DataSet* t = s.dataSet();
    if (!t || !t->Active() || t->IsEmpty())
        return {};
    const int wiersz = s.currentRow();
    const bool ostatniWiersz = wiersz == t->RecordCount() - 1;
    const bool ostatniaKwota = s.selectedIndex() == OstatniaKolumnaKwot(s);
    auto naEdycje = [](QLineEdit* e) {
        return [e] {
            e->setFocus();
            e->selectAll();
        };
    };
    auto naZakladke = [this](int zakladka, ui::DataGrid* siatka) {
        return [this, zakladka, siatka] { PrzejdzDoZakladki(zakladka, siatka); };
    };
    if (&s == GridA1 && ostatniaKwota) {
        if (TekstWiersza(*t, wiersz + 1, "KOD") == QLatin1String("H"))
            return naEdycje(editH);
        if (ostatniWiersz)
            return naZakladke(1, GridB);
    } else if (&s == GridB1) {
        if (ostatniaKwota && TekstWiersza(*t, wiersz + 1, "KOD") == QLatin1String("N"))
            return naEdycje(editN);
        if (TekstWiersza(*t, wiersz, "KOD") == QLatin1String("S") && TekstWiersza(*t, wiersz, "PAR") == QLatin1String("190"))
            return naZakladke(2, GridC);
    } else if (&s == GridC) {
        if (ostatniaKwota && TekstWiersza(*t, wiersz, "PAR") == QLatin1String(Postac2005 ? "094" : "070"))
            return naZakladke(3, GridD1);
    } else if (&s == GridD1 && ostatniWiersz) {
        return naZakladke(4, GridD2);
    } else if (&s == GridD2 && ostatniWiersz) {
        return naZakladke(0, GridA);
    }
    return {};
}

void TfrmInpRB30QV::PrzejdzDoZakladki(int zakladka, ui::DataGrid* siatka)
{
    PCtrl->setCurrentIndex(zakladka);
    UaktywnijGrid(siatka);
}

bool TfrmInpRB30QV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    if ((obiekt == editH || obiekt == editN) && zdarzenie->type() == QEvent::KeyPress) {
        const int klawisz = static_cast<QKeyEvent*>(zdarzenie)->key();
        if (klawisz == Qt::Key_Return || klawisz == Qt::Key_Enter) {
            // Taken here: the window's default button must not get it.
            const bool sekcjaA = obiekt == editH;
            WykonajAkcjeOkna([this, sekcjaA] { editHKeyDown(sekcjaA); });
            return true;
        }
    }
    return TfrmInpRb3xQV::eventFilter(obiekt, zdarzenie);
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

ui::DataGrid* TfrmInpRB30QV::SiatkaListy(const ui::LookupList& lista) const
{
    return &lista == RxLookB ? GridB : GridA;
}

void TfrmInpRB30QV::RxLookCloseUp(ui::LookupList& lista)
{
    ui::DataGrid* siatka = SiatkaListy(lista);
    lista.hide();
    siatka->setFocus();
    lista.setDataSource(nullptr);
    db::DataSet* t = siatka->dataSet();
    auto doKodu = [this, siatka] {
        siatka->setSelectedIndex(siatka->columnOfField(FlagaPar4 ? QStringLiteral("PAR4") : QStringLiteral("PAR")));
    };
    try {
        ZapiszRekord(t, true, false);
    } catch (...) {
        doKodu();
        throw;
    }
    // A post abandoned by its error handler (a repeated paragraph) leaves the row in edit.
    if (t->State() != db::DataSetState::Browse)
        doKodu();
}

void TfrmInpRB30QV::RxLookKeyDown(ui::LookupList& lista)
{
    ui::DataGrid* siatka = SiatkaListy(lista);
    db::DataSet* t = siatka->dataSet();
    if (t->State() == db::DataSetState::Browse && !t->IsEmpty())
        t->Edit();
    int lewa = siatka->selectedIndex() - 1;
    while (lewa > 1 && !siatka->column(lewa).visible)
        --lewa;
    if (lewa >= 1)
        siatka->setSelectedIndex(lewa);
}
