// The Rb-28S window: editability, buttons, the sum mode, saving, the versions and the partial
// reports' gates.

#include "FrmInpW2QV.h"

#include "ElementyOknaSprawozdania.h"
#include "FrmInpD2QVPomocnicze.h"

#include "SiatkaKlasyfikacjiW.h"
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
#include "core/data/FQutilsSprawozdania.h"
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

QString TfrmInpW2QV::KodOkresu() const
{
    // The period of the loaded report comes first; the main window's period stands in while there
    // is no module or its header table is closed or empty.
    if (Modul && Modul->MemSprawozd->Active() && !Modul->MemSprawozd->IsEmpty())
        return Modul->MemSprawozd->FieldByName(QStringLiteral("OKRES")).AsString().trimmed();
    return PoleMemMain("OKRES");
}

bool TfrmInpW2QV::OkresKwartalny() const
{
    const QString okres = KodOkresu();
    // The comparison is on exact text, so "4" is a quarter while "04" would not be.
    return okres == QLatin1String("1") || okres == QLatin1String("2") || okres == QLatin1String("3") || okres == QLatin1String("4");
}

// ---- editability ----------------------------------------------------------------------------

void TfrmInpW2QV::OdswiezWidok()
{
    // A refresh may come before the module or the grid helper is set, and then there is nothing to
    // adjust.
    if (!Modul || !Siatka)
        return;
    const bool otwarta = WersjaOtwarta();
    // Typing into rows needs one condition more than the date and the two buttons below:
    // BezCzastkowych() must hold as well.
    const bool wiersze = MozeModyfikowac && otwarta && BezCzastkowych();
    Modul->MemW2->SetReadOnly(!wiersze);
    UstawFormatyPol(Modul->MemW2, true, 0, true);
    UstawFormatyPol(Modul->MemW2Sum, true, 0, false);
    for (ui::FieldLineEdit* e : EdWpisane)
        e->setReadOnly(!wiersze);

    const bool edycja = MozeModyfikowac && otwarta;
    oknosprawozdania::UstawEdycje(EdDataS, GridW, edycja);
    RxSpeedButton1->setEnabled(edycja);
    RxSpeedButton2->setEnabled(edycja);

    // Columns that follow the period, the layout and the [Par W] blocks.
    const auto kolumna = [this](const char* pole, bool edytowalna, bool sumyWidoczne) {
        // A column absent from the grid is skipped, so the calls below need not know which columns
        // the current layout has.
        const int k = GridW->columnOfField(QLatin1String(pole));
        if (k < 0)
            return;
        GridW->setColumnReadOnly(k, !edytowalna);
        UstawWidocznoscSum(k, sumyWidoczne);
    };
    const QString okres = KodOkresu();
    // With both blocks on, period "2" locks R9 and opens R10, while period "4" opens both. With a
    // block off, its column stays open in any period.
    const bool r9 = okres == QLatin1String("4") || !BlokMies;
    kolumna("R9", r9, r9);
    const bool r10 = OkresKwartalny() || !BlokZ;
    kolumna("R10", r10, r10);
    // R12 and the pair R12U/R12B exclude each other: one flag opens and shows the sums of one side
    // and closes the other.
    kolumna("R12", !Uklad2006, !Uklad2006);
    kolumna("R12U", Uklad2006, Uklad2006);
    kolumna("R12B", Uklad2006, Uklad2006);
    const bool r14 = NowyWzor2010(QStringLiteral("W"));
    kolumna("R14", r14, r14);
    // Outside the paragraph-group form the group column is never typed into.
    Siatka->SetColumns();
    UlozKolumny();

    UstawPrzyciski();

    // The sum mode, set without the question and without a change mark.
    const bool poprzednia = ObslugaPrzelacznika;
    // The flag is lowered while the switch is set from code and then put back to its earlier
    // value, not simply to true, so a refresh made while it was already lowered does not raise it.
    ObslugaPrzelacznika = false;
    const bool reczny = !Siatka->AutoSum();
    // A Qt button signals a toggle only when its state really changes. If the switch already shows
    // the right mode, setChecked would do nothing, so the mode is applied directly.
    if (RxSwitch1->isChecked() != reczny)
        RxSwitch1->setChecked(reczny);
    else
        UstawTrybSumy(reczny);
    ObslugaPrzelacznika = poprzednia;

    OdswiezTytul();
    GridW->viewport()->update();
}

