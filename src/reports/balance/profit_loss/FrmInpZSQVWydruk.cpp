// The profit-and-loss window's printouts (the template of the rounding, the date and the
// e-signature variant) and its workbook sheet.

#include "reports/balance/profit_loss/FrmInpZSQV.h"
#include "reports/balance/profit_loss/dmSprawQV_ZS.h"

#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxSprawozdania.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include "core/data/MemMain.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "mainform/MainForm.h"

#include "platform/db/DataSource.h"
#include "platform/db/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

#include <QAction>
#include <QComboBox>
#include <QToolButton>

// ---- the printouts -----------------------------------------------------------------------------

QString TFrmInpZSQV::NazwaSzablonu(int wariant, bool zData) const
{
    // The name is put together from the rounding, the date and the signature: a rounded view with
    // a date and an e-signature gives qv_frSprZS_1a_epodpis.frf, and the exact rows with neither
    // give qv_frSprZS.frf. Both rounded views share one template.
    QString nazwa = Zaokraglenie() == 0 ? QStringLiteral("qv_frSprZS") : QStringLiteral("qv_frSprZS_1");
    if (zData)
        nazwa += QLatin1Char('a');
    if (wariant == 1)
        nazwa += QStringLiteral("_epodpis");
    return nazwa + QStringLiteral(".frf");
}

bool TFrmInpZSQV::WczytajSzablon(int wariant, QObject* nadawca)
{
    if (!ModulZS)
        return false;
    // The sender alone decides about the date; BtnViewClick passes null and so gets the template
    // without it.
    const bool zData = nadawca == drukujzdata || nadawca == ActionPodpisZmiana;
    report::Report& r = frReport1();
    // PodlaczModulDanych registered the exact rows under this name, so each printout registers the
    // rows of the current rounding again.
    r.registerDataSet(QStringLiteral("frDBDataSet2"), Zaokraglenie() == 0 ? ModulZS->MemZS : ModulZS->MemZSR);
    // The report's remarks of page 2 (the base's remarks data set holds the rows' remarks).
    r.registerDataSet(QStringLiteral("frDBDataSetUwagiZS"), ModulZS->MemUwagi);
    // The version of the template valid on the period's last day.
    return WczytajSzablonWydruku(r, WersjaObiektuNaDzien(ModulZS->BazaSlownikow(), NazwaSzablonu(wariant, zData)));
}

// The order matters: a pending edit is saved before the rows are printed, and the template must be
// loaded before its pages can be hidden. Variant 1 picks the e-signature template, 0 the plain
// one.
void TFrmInpZSQV::Drukuj(int wariant, QObject* nadawca)
{
    if (!ZapiszCicho() || !WczytajSzablon(wariant, nadawca))
        return;
    // Any answer other than 1 ends the printout before the preview.
    if (UstalAdresata() != 1)
        return;
    // From 2012-10-01 the account prints without its page of remarks.
    report::Template& szablon = frReport1().templ();
    // Counting from 1 leaves the first page, index 0, visible.
    if (CzyOkresOd20121001())
        for (int i = 1; i < szablon.pageCount(); ++i)
            szablon.setPageVisible(i, false);
    db::MemTable* wiersze = Zaokraglenie() == 0 ? ModulZS->MemZS : ModulZS->MemZSR;
    // The bookmark is taken from the table that is printed, exact or rounded, and is used
    // afterwards only if that table is still open and the bookmark still valid.
    const db::Bookmark zakladka = wiersze->GetBookmark();
    DrukPodgladAkcja();
    // The rows stay open after the printout, on the row the clerk left.
    if (wiersze->Active() && wiersze->BookmarkValid(zakladka))
        wiersze->GotoBookmark(zakladka);
}

void TFrmInpZSQV::BtnViewClick()
{
    Drukuj(0, nullptr);
}

void TFrmInpZSQV::drukujzdataClick()
{
    Drukuj(0, drukujzdata);
}

void TFrmInpZSQV::ActionPodpisExecute()
{
    Drukuj(1, ActionPodpis);
}

void TFrmInpZSQV::ActionPodpisZmianaExecute()
{
    Drukuj(1, ActionPodpisZmiana);
}

void TFrmInpZSQV::ActionPodpisUpdate()
{
    // A negative state hides the signature actions and their button, 0 shows and enables them, and
    // a positive one shows the actions disabled. Without a main window the state counts as 0.
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    for (QAction* a : {ActionPodpis, ActionPodpisZmiana}) {
        a->setVisible(podpis >= 0);
        a->setEnabled(podpis == 0);
    }
    EPodpisDrukButton->setVisible(podpis >= 0);
}

// ---- the workbook ------------------------------------------------------------------------------

void TFrmInpZSQV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt || !ModulZS)
        return;
    // The sheet takes the rows the grid shows, so a rounded view is exported rounded.
    db::DataSet* wiersze = GridZS->dataSet();
    const int liczba = wiersze && wiersze->Active() ? wiersze->RecordCount() : 0;
    // Without a given name the sheet is numbered after those already there: a workbook with two
    // sheets gets "sheet3". The row count leaves 17 beyond the data, so 40 rows ask for 57.
    zeszyt->NowyArkusz(nazwaArkusza.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt->LiczbaArkuszy() + 1) : nazwaArkusza,
                       liczba + 17, 5);
    zeszyt->UstawSzerokosciKolumn({60, 20, 20});
    zeszyt->ZacznijDane();
    const int styl = zeszyt->StylKsiegowy();
    ZapiszNaglowekArkuszaPozycji(*zeszyt, ModulZS->MemSprawozd, RoundCombo->currentText());
    zeszyt->ZapiszNaglowkiGrida(GridZS);
    zeszyt->ZapiszDaneGrida(GridZS, styl);
    zeszyt->NowyWiersz();
    zeszyt->DodajTekst(QStringLiteral("UWAGI"));
    zeszyt->PominKomorke();
    zeszyt->ZakonczWiersz();
    const db::MemTable* uwagi = ModulZS->MemUwagi;
    zeszyt->NowyWiersz();
    zeszyt->DodajTekst(QStringLiteral("Informacje uzupełniające istotne dla oceny rzetelności i przejrzystości sytuacji finansowej:"));
    zeszyt->PominKomorke();
    zeszyt->PominKomorke();
    // A closed or empty remarks table still writes its cell, with an empty text, so the row keeps
    // its layout.
    zeszyt->DodajTekst(uwagi->Active() && !uwagi->IsEmpty() ? uwagi->FieldByName(QStringLiteral("UWAGIM1")).AsString() : QString());
    zeszyt->PominKomorke();
    zeszyt->PominKomorke();
    zeszyt->ZakonczWiersz();
    zeszyt->ZakonczArkusz();
}

void TFrmInpZSQV::Eksportdoxlsx1Click()
{
    // Saving first puts the amount being typed into the exported rows.
    if (ModulZS && ZapiszCicho())
        EksportujPokazane();
}

void TFrmInpZSQV::Eksportwszystkichsprawozda1Click()
{
    if (!ModulZS || !ZapiszCicho())
        return;
    EksportujWszystkie();
}
