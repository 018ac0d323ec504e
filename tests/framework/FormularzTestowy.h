/*
 * Fills the base window's data panel with a grid and ties it to the data module in use, with the
 * type code "D" choosing the data source. The constructor builds the widgets, PodlaczModulDanych
 * binds the grid, its colouring, the error text and the date field, and OdswiezWidok decides
 * whether they can be edited. The module has to be in dtmSprawAkt before the window is
 * constructed, because the pointer is copied there once.
 */
#pragma once
// A small entry window over the test family "D" of RodzinaTestowa.h: the base's frame with one data
// grid on MemD2, bound, saved and made read-only the way a real family's window does it.

#include "RodzinaTestowa.h"

#include "framework/entry/FrmInpQV.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"

#include "platform/db/forms/DataSetModel.h"
#include "platform/db/forms/DataSource.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

class TFrmInpTestowy : public TFrmInpQV {
public:
    ui::DataGrid* GridD = nullptr;
    int WidokowOdswiezonych = 0;

    explicit TFrmInpTestowy(QWidget* parent = nullptr) : TFrmInpQV(parent)
    {
        TypSpr = QStringLiteral("D");
        Modul = dtmSprawAkt;
        GridD = new ui::DataGrid(PanelDanych);
        GridD->setObjectName(QStringLiteral("GridD"));
        auto* uklad = new QVBoxLayout(PanelDanych);
        uklad->setContentsMargins(0, 0, 0, 0);
        uklad->addWidget(GridD);
    }

    // The cast is unchecked, so Modul has to be a TdtmSprawQV_Test whenever this is called.
    db::MemTable* MemD2() const { return static_cast<TdtmSprawQV_Test*>(Modul)->MemD2; }
    db::DataSource* SrcD2() const { return Modul->PodajZrodlo(TypSpr); }

    void PodlaczModulDanych() override
    {
        TFrmInpQV::PodlaczModulDanych();
        UstawFormatyPol(MemD2(), true, 0, true);
        GridD->setDataSource(SrcD2());
        auto kolumna = [](const char* pole, const char* tytul, int szerokosc) {
            ui::GridColumn k;
            k.fieldName = QString::fromLatin1(pole);
            k.title = QString::fromUtf8(tytul);
            k.width = szerokosc;
            return k;
        };
        GridD->setColumns({kolumna("DZIAL", "Dział", 50), kolumna("ROZDZIAL", "Rozdział", 70), kolumna("PAR", "Paragraf", 70),
                           kolumna("R1", "Plan", 150), kolumna("R4", "Wykonanie", 150), kolumna("UWAGI", "Uwagi", 200)});
        GridD->OnGetCellParams = [this](ui::DataGrid& g, db::Field* pole, int wiersz, ui::CellParams& p, bool zaznaczona) {
            if (!pole || !g.dataModel())
                return;
            // The callback gets a model row while OznaczBlednePole is given a view row, so the
            // number is converted first. An invalid colour leaves the cell's background as it was.
            const QColor kolor = OznaczBlednePole(MemD2(), g.dataModel()->viewRowOfModel(wiersz), pole->FieldName(), zaznaczona);
            if (kolor.isValid())
                p.background = kolor;
        };
        GridD->OnColEnter = [this](ui::DataGrid& g, int) {
            if (db::Field* pole = g.selectedField())
                EdBl->setPlainText(PodajOpisBledu(pole->FieldName()));
        };
        GridD->OnKeyPress = [](ui::DataGrid& g, QChar& znak) { FiltrujKlawiszGrida(&g, znak, true); };
        EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
    }

    void ZapiszTabeleDanych(bool ZachowajBeforePost) override { ZapiszRekordTabeli(MemD2(), ZachowajBeforePost); }

    void OdswiezWidok() override
    {
        TFrmInpQV::OdswiezWidok();
        ++WidokowOdswiezonych;
        // Editing needs the right to modify, a versions table and a DATAZAK that CzyDataOtwarta
        // accepts. The order matters: the test of Wersje stops the field from being read through a
        // null pointer.
        const bool edycja = MozeModyfikowac && Wersje && CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value());
        MemD2()->SetReadOnly(!edycja);
        const ui::GridOptions wspolne = ui::GridOption::Titles | ui::GridOption::ColLines | ui::GridOption::RowLines |
                                        ui::GridOption::ConfirmDelete | ui::GridOption::CancelOnExit;
        // Without edycja the grid selects whole rows and keeps the selection visible, so the rows
        // can still be browsed.
        GridD->setOptions(edycja ? wspolne | ui::GridOption::Editing
                                 : wspolne | ui::GridOption::RowSelect | ui::GridOption::AlwaysShowSelection);
        EdDataS->setEnabled(edycja);
    }

    void UstawFokus() override
    {
        Przyciski->DBNavigator1->setDataSource(SrcD2());
        GridD->setFocus();
    }
};
