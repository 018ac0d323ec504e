/*
 * Guards rows of the classification grids at two moments: when a row is about to be posted and
 * when focus leaves the grid. Both rest on the virtual WynikSprawdzenia, where 0 means a good row,
 * so TSiatkaDU replaces the check and the question's text yet inherits the leaving logic. The main
 * grid refuses a bad row itself, while the supplementary grid leaves refusal to dtmInpRBZZQV and
 * asks it to recompute the dział's sums after a column is left or its pick list closes.
 */
#include "reports/rb50_zz_debt_unz/rb27zz/SiatkiRBZZ.h"

#include "reports/rb50_zz_debt_unz/rb27zz/FrmInpRBZZQV.h"
#include "reports/rb50_zz_debt_unz/rb27zz/PomocnikiRBZZ.h"

#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/LookupList.h"

TSiatkaRBZZ::TSiatkaRBZZ(TfrmInpRBZZQV& forma, const UstawieniaSiatki& ustawienia, ui::DataGrid* grid, ui::LookupList* look1,
                         ui::LookupList* look2, QObject* parent)
    : TSiatkaKlasyfikacji(ustawienia, grid, look1, look2, parent), m_forma(forma)
{
}

int TSiatkaRBZZ::WynikSprawdzenia() const
{
    return m_forma.SprawdzKlasyfikacje(Tekst(QStringLiteral("DZIAL")), Tekst(QStringLiteral("ROZDZIAL")), Tekst(QStringLiteral("PAR")),
                                       Tekst(QStringLiteral("PAR4")));
}

QString TSiatkaRBZZ::PytanieOUsuniecie() const
{
    return QStringLiteral("Na bieżącej pozycji sprawozdania niepoprawna podziałka klasyfikacji budżetowej.\rCzy chcesz usunąć tą pozycję?");
}

bool TSiatkaRBZZ::WierszPoprawny()
{
    return WynikSprawdzenia() == 0;
}

void TSiatkaRBZZ::SprawdzWiersz(db::DataSet& ds)
{
    if (m_obslugaZmian && m_forma.Gotowy && WierszWEdycji()) {
        const int wynik = WynikSprawdzenia();
        // A wrong code passes while the cursor is still in the rozdział column, but a missing code
        // (4) is refused there too. So result 2 in that column goes on, and result 4 aborts.
        if (wynik != 0 && (!m_grid || m_grid->selectedIndex() != m_u.KolumnaRozdzialu || wynik == 4)) {
            PokazKomunikat(rbzz::kNiepelne, 0x2);
            // Marked before the abort, because nothing after RaiseAbort runs.
            m_forma.BladZapisu = true;
            RaiseAbort(QString());
        }
    }
    ZerujPustePola(&ds);
}

void TSiatkaRBZZ::GridExit(QWidget* nowyFokus)
{
    // Focus moving into one of the grid's own pick lists is not leaving the grid, so no question
    // is asked.
    for (ui::LookupList* l : {m_look1, m_look2})
        if (l && nowyFokus && (nowyFokus == l || l->isAncestorOf(nowyFokus) || nowyFokus == l->listView()))
            return;
    if (!ZBufora && Otwarta() && WierszWEdycji() && ZadnaListaRozwinieta() && WynikSprawdzenia() > 0) {
        if (PokazKomunikat(PytanieOUsuniecie(), 0x2 | 0x40) != mrOK) {
            if (m_grid)
                m_grid->setFocus();
            // The clerk keeps the row: focus returns and the base's exit work is skipped.
            return;
        }
        // Read before Cancel, which ends the insert. A row being inserted is gone after Cancel,
        // and a Delete then would take away a neighbouring row.
        const bool wstawiany = m_u.Wiersze->State() == db::DataSetState::Insert;
        m_u.Wiersze->Cancel();
        if (!wstawiany && !m_u.Wiersze->IsEmpty())
            m_u.Wiersze->Delete();
        return;
    }
    TSiatkaKlasyfikacji::GridExit(nowyFokus);
}

TSiatkaDU::TSiatkaDU(TfrmInpRBZZQV& forma, QChar czesc, const UstawieniaSiatki& ustawienia, ui::DataGrid* grid, ui::LookupList* lista,
                     QObject* parent)
    : TSiatkaRBZZ(forma, ustawienia, grid, lista, nullptr, parent), m_czesc(czesc)
{
    // Closing the pick list recomputes the dział, its row posted first.
    if (lista) {
        // The handler set earlier is kept and run first, since assigning OnCloseUp replaces it.
        auto zamkniecie = lista->OnCloseUp;
        lista->OnCloseUp = [this, zamkniecie](ui::LookupList& l, bool przyjeta) {
            if (zamkniecie)
                zamkniecie(l, przyjeta);
            if (m_forma.Edytowalne && dtmInpRBZZQV)
                dtmInpRBZZQV->LiczSumeDzialu(m_czesc);
        };
    }
}

int TSiatkaDU::WynikSprawdzenia() const
{
    // Without the module no row can be checked, and the row counts as one with a code missing.
    return dtmInpRBZZQV ? dtmInpRBZZQV->SprawdzKlasyfikacjeDU(Tekst(QStringLiteral("DZIAL")), Tekst(QStringLiteral("ROZDZIAL"))) : 4;
}

QString TSiatkaDU::PytanieOUsuniecie() const
{
    return QStringLiteral("Niepoprawna klasyfikacja budżetowa na bieżącej pozycji sprawozdania.\r\nCzy chcesz usunąć tą pozycję?");
}

void TSiatkaDU::SprawdzWiersz(db::DataSet& ds)
{
    ZerujPustePola(&ds);
}

void TSiatkaDU::GridColExit()
{
    TSiatkaKlasyfikacji::GridColExit();
    // A grid without the Editing option cannot have changed an amount, so the sums stay as they
    // are.
    if (m_grid && !m_grid->options().testFlag(ui::GridOption::Editing))
        return;
    if (dtmInpRBZZQV)
        dtmInpRBZZQV->LiczSumeDzialu(m_czesc);
}
