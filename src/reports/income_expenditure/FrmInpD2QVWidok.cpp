// The Rb-27S window: editability, buttons, the sum mode, saving, the versions and the partial
// reports' gates.

#include "FrmInpD2QV.h"

#include "ElementyOknaSprawozdania.h"
#include "FrmInpD2QVPomocnicze.h"

#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uKontrolaKlasyfikacji.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/services/Konfiguracja.h"
#include "core/services/Okresy.h"
#include "core/ui/PokazKomunikat.h"
#include "mainform/MainForm.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace inpd2;

// ---- the version and its gates ------------------------------------------------------------

// ---- editability ----------------------------------------------------------------------------

void TfrmInpD2QV::OdswiezWidok()
{
    // A refresh asked for before the grid's rows are set up does nothing.
    if (!Modul || !Siatka)
        return;
    const bool otwarta = WersjaOtwarta();
    // Rows need one condition more than the rest: with partial reports present the amounts come
    // from merging them, so typing over them in the main report is shut off.
    const bool wiersze = MozeModyfikowac && otwarta && BezCzastkowych();
    Modul->MemD2->SetReadOnly(!wiersze);
    UstawFormatyPol(Modul->MemD2, true, 0, true);
    UstawFormatyPol(Modul->MemD2Sum, true, 0, false);
    for (ui::FieldLineEdit* e : EdWpisane)
        e->setReadOnly(!wiersze);

    // The wider gate, without the test for partial reports: the date and the two sum buttons stay
    // usable in an open version even when its rows are locked.
    const bool edycja = MozeModyfikowac && otwarta;
    oknosprawozdania::UstawEdycje(EdDataS, GridD, edycja);
    RxSpeedButton1->setEnabled(edycja);
    RxSpeedButton2->setEnabled(edycja);

    // Columns that follow the period, the unit's kind and the layout.
    const auto kolumna = [this](const char* pole, bool edytowalna, bool sumyWidoczne) {
        const int k = GridD->columnOfField(QLatin1String(pole));
        // A field without a column in the current grid is passed over.
        if (k < 0)
            return;
        GridD->setColumnReadOnly(k, !edytowalna);
        UstawWidocznoscSum(k, sumyWidoczne);
    };
    // The version's own period comes first; MemMain answers only while no version row is loaded.
    const QString okres = Modul->MemSprawozd->Active() && !Modul->MemSprawozd->IsEmpty()
                              ? Modul->MemSprawozd->FieldByName(QStringLiteral("OKRES")).AsString().trimmed()
                              : PoleMemMain("OKRES");
    const bool kwartal = okres == QLatin1String("1") || okres == QLatin1String("2") || okres == QLatin1String("3") ||
                         okres == QLatin1String("4");
    // With BlokMies on, these five columns are open only in a quarter. OKRES "3" opens them, while
    // "03" matches none of the four codes, so they become read-only and their sums are hidden.
    // With BlokMies off they are open in every period.
    const bool okresowe = kwartal || !BlokMies;
    for (const char* p : {"R10", "R5", "R6", "R2", "R3"})
        kolumna(p, okresowe, okresowe);
    const QString rodzaj = PoleMemMain("TYPVEK");
    const bool gm = rodzaj == QLatin1String("G") || rodzaj == QLatin1String("M");
    kolumna("R7", gm, gm);
    kolumna("R8", gm, gm);
    // In the 2006 layout R11 is editable for every kind of unit but shows no sum; the sums then
    // stand under R11Z and R11R, for kinds G and M only. Without that layout R11 is editable, with
    // its sum, only for G and M and only when Postac2005 is set.
    kolumna("R11", Uklad2006 || (gm && Postac2005), gm && Postac2005 && !Uklad2006);
    kolumna("R11Z", gm && Uklad2006, gm && Uklad2006);
    kolumna("R11R", gm && Uklad2006, gm && Uklad2006);
    // Placed after the visibility changes, so the sum edits are laid out as they now stand.
    UlozKolumny();

    UstawPrzyciski();

    // The sum mode, set without the question and without a change mark.
    const bool poprzednia = ObslugaPrzelacznika;
    // Przelacznik asks its question and sets the change mark only while this flag is true. The
    // earlier value is put back afterwards, so a caller that had it off keeps it off.
    ObslugaPrzelacznika = false;
    const bool reczny = !Siatka->AutoSum();
    // A checkable button signals only a real change of state. When it already stands right,
    // UstawTrybSumy is called directly so that the panel, the tooltip and the header still follow
    // the mode.
    if (RxSwitch1->isChecked() != reczny)
        RxSwitch1->setChecked(reczny);
    else
        UstawTrybSumy(reczny);
    ObslugaPrzelacznika = poprzednia;

    OdswiezTytul();
    GridD->viewport()->update();
}

