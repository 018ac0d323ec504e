// The shared Rb-3x body's keyboard beyond the grids' own: Enter taken where the form moves the clerk
// on (the control edits, the next tab), the control edits' Enter, the paragraph list's closing and
// Escape.

#include "reports/rb3x/FrmInpRb3xCialo.h"

#include "framework/entry/InpGrid.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTimer>

void TfrmInpRb3xCialo::GridAKeyPress(ui::DataGrid& s, QChar& znak)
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

std::function<void()> TfrmInpRb3xCialo::NaEdycje(QLineEdit* e) const
{
    return [e] {
        e->setFocus();
        e->selectAll();
    };
}

std::function<void()> TfrmInpRb3xCialo::NaZakladke(int zakladka, ui::DataGrid* siatka)
{
    return [this, zakladka, siatka] { PrzejdzDoZakladki(zakladka, siatka); };
}

void TfrmInpRb3xCialo::PrzejdzDoZakladki(int zakladka, ui::DataGrid* siatka)
{
    PCtrl->setCurrentIndex(zakladka);
    UaktywnijGrid(siatka);
}

bool TfrmInpRb3xCialo::eventFilter(QObject* obiekt, QEvent* zdarzenie)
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

void TfrmInpRb3xCialo::editHKeyDown(bool sekcjaA)
{
    ui::DataGrid* siatka = sekcjaA ? static_cast<ui::DataGrid*>(GridA1) : static_cast<ui::DataGrid*>(GridB1);
    rb3x::ZnajdzWiersz(sekcjaA ? *TblA1 : *TblB1, sekcjaA ? QStringLiteral("H") : QStringLiteral("N"), QString());
    UaktywnijGrid(siatka);
    siatka->setSelectedIndex(siatka->columnOfField(QStringLiteral("R1")));
}

ui::DataGrid* TfrmInpRb3xCialo::SiatkaListy(const ui::LookupList& lista) const
{
    if (&lista == RxLookB)
        return GridB;
    for (const Wolna& w : m_wolne)
        if (w.lista == &lista)
            return w.siatka;
    return GridA;
}

QString TfrmInpRb3xCialo::KolumnaPoOdmowie(const ui::DataGrid& siatka) const
{
    // The fourth digit where the grid takes one, else the paragraph; ListaBDoPar4: every grid but A's
    // goes back to its fourth digit in every year.
    return (FlagaPar4 || (ListaBDoPar4 && &siatka != GridA)) ? QStringLiteral("PAR4") : QStringLiteral("PAR");
}

void TfrmInpRb3xCialo::RxLookCloseUp(ui::LookupList& lista)
{
    ui::DataGrid* siatka = SiatkaListy(lista);
    lista.hide();
    siatka->setFocus();
    lista.setDataSource(nullptr);
    db::DataSet* t = siatka->dataSet();
    auto doKodu = [this, siatka] { siatka->setSelectedIndex(siatka->columnOfField(KolumnaPoOdmowie(*siatka))); };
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

void TfrmInpRb3xCialo::RxLookKeyDown(ui::LookupList& lista)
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
