// The printouts of a position statement (the template of the rounding, the date and the
// e-signature variant) and its workbook sheet.

#include "reports/balance/positions_report/FrmInpPozycjiQV.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/export/uXlsx.h"
#include "framework/export/uXlsxSprawozdania.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/store/dmSprawQV.h"

#include "core/data/MemMain.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "mainform/MainForm.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QAction>
#include <QBoxLayout>
#include <QComboBox>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

// Builds the controls of the date and e-signature printouts and of the workbook, and connects
// them. The slots and ActionPodpisUpdate use the members filled here without a null check, so this
// has to run once before any of them. PrintMenu hangs on the base bar's own BtnView, whose plain
// click is handled by BtnViewClick.
void TFrmInpPozycjiQV::UtworzWydruki()
{
    TPasekPrzyciskow& p = *Przyciski;
    PrintMenu = new QMenu(this);
    PrintMenu->setObjectName(QStringLiteral("PrintMenu"));
    drukujzdata = PrintMenu->addAction(QStringLiteral("Drukuj z datą sprawozdania"));
    drukujzdata->setObjectName(QStringLiteral("drukujzdata"));
    p.BtnView->setMenu(PrintMenu);
    ActionPodpis = new QAction(QStringLiteral("Podgląd wydruku/wydruk sprawozdania e-podpisanego"), this);
    ActionPodpis->setObjectName(QStringLiteral("ActionPodpis"));
    ActionPodpisZmiana = new QAction(QStringLiteral("Drukuj e-podpisane z datą sprawozdania"), this);
    ActionPodpisZmiana->setObjectName(QStringLiteral("ActionPodpisZmiana"));
    auto* menuPodpisu = new QMenu(this);
    menuPodpisu->setObjectName(QStringLiteral("EPodpisMenu"));
    menuPodpisu->addAction(ActionPodpisZmiana);
    EPodpisDrukButton = new QToolButton(this);
    EPodpisDrukButton->setObjectName(QStringLiteral("EPodpisDrukButton"));
    EPodpisDrukButton->setDefaultAction(ActionPodpis);
    // A tool button takes over the text of its default action, so the short caption has to be set
    // after setDefaultAction; set earlier, it would be replaced by the long text of ActionPodpis.
    EPodpisDrukButton->setText(QStringLiteral("E-Podpis"));
    EPodpisDrukButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    EPodpisDrukButton->setMenu(menuPodpisu);
    EPodpisDrukButton->setPopupMode(QToolButton::MenuButtonPopup);
    btnXlsx = new ui::DropDownToolButton(QStringLiteral("Xlsx"), this);
    btnXlsx->setObjectName(QStringLiteral("btnXlsx"));
    btnXlsx->setToolTip(QStringLiteral("Eksport do formatu xlsx"));
    btnXlsx->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnXlsx->setPopupMode(QToolButton::MenuButtonPopup);
    auto* xlsx = new QMenu(this);
    xlsx->setObjectName(QStringLiteral("XlsxMenu"));
    QAction* jedno = xlsx->addAction(QStringLiteral("Eksport do xlsx"));
    jedno->setObjectName(QStringLiteral("Eksportdoxlsx1"));
    QAction* wszystkie = xlsx->addAction(QStringLiteral("Eksport wszystkich sprawozdań"));
    wszystkie->setObjectName(QStringLiteral("Eksportwszystkichsprawozda1"));
    btnXlsx->setMenu(xlsx);
    // Both buttons already belong to the window; the bar's layout only gives them their place,
    // after the widgets the base has put there.
    if (auto* pasek = qobject_cast<QBoxLayout*>(p.layout())) {
        pasek->addWidget(EPodpisDrukButton);
        pasek->addWidget(btnXlsx);
    }
    // Every handler runs inside WykonajAkcjeOkna; a new action of this window should go the same
    // way. A click on EPodpisDrukButton triggers its default action, so the button needs no
    // connection of its own, while btnXlsx is given no default action and its clicked signal is
    // connected beside the menu item that does the same.
    connect(drukujzdata, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { drukujzdataClick(); }); });
    connect(ActionPodpis, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { ActionPodpisExecute(); }); });
    connect(ActionPodpisZmiana, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { ActionPodpisZmianaExecute(); }); });
    connect(jedno, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Eksportdoxlsx1Click(); }); });
    connect(btnXlsx, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { Eksportdoxlsx1Click(); }); });
    connect(wszystkie, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Eksportwszystkichsprawozda1Click(); }); });
}

// ---- the printouts -----------------------------------------------------------------------------

QString TFrmInpPozycjiQV::NazwaSzablonu(int wariant, bool zData) const
{
    // The suffixes are added in a fixed order: rounding, date, e-signature. With the prefix
    // qv_frSprZS, a rounded view, the date variant and wariant 1 the name becomes
    // qv_frSprZS_1a_epodpis.frf; the ordinary print in grosze gives qv_frSprZS.frf. Whole złoty
    // and thousands share the _1 template.
    QString nazwa = PrzedrostekSzablonu();
    if (Zaokraglenie() != 0)
        nazwa += QStringLiteral("_1");
    if (zData)
        nazwa += QLatin1Char('a');
    if (wariant == 1)
        nazwa += QStringLiteral("_epodpis");
    return nazwa + QStringLiteral(".frf");
}

bool TFrmInpPozycjiQV::WczytajSzablon(int wariant, QObject* nadawca)
{
    if (!Modul)
        return false;
    // The date variant is recognised by comparing pointers with the two date actions. BtnViewClick
    // passes a null sender, which counts as the ordinary print only because UtworzWydruki has
    // already created both actions.
    const bool zData = nadawca == drukujzdata || nadawca == ActionPodpisZmiana;
    report::Report& r = frReport1();
    // Registered anew before each load, because WierszeWydruku may answer another table after the
    // rounding has been changed.
    r.registerDataSet(QStringLiteral("frDBDataSet2"), WierszeWydruku());
    // The report's remarks of page 2 (the base's remarks data set holds the rows' remarks).
    r.registerDataSet(ZbiorUwagWydruku(), Modul->MemUwagi);
    // The version of the template valid on the period's last day.
    return WczytajSzablonWydruku(r, WersjaObiektuNaDzien(Modul->BazaSlownikow(), NazwaSzablonu(wariant, zData)));
}

bool TFrmInpPozycjiQV::BezStronyUwag() const
{
    // From 2012-10-01 the statements print without their page of remarks.
    return CzyOkresOd20121001();
}

void TFrmInpPozycjiQV::Drukuj(int wariant, QObject* nadawca)
{
    // The order matters: the rows are posted first, so that the printout holds the amounts just
    // typed, and a refused post stops the print before a template is loaded or an addressee asked
    // for.
    if (!ZapiszCicho() || !WczytajSzablon(wariant, nadawca))
        return;
    // Any answer other than 1 ends the print here, with the template loaded but no page shown.
    if (UstalAdresata() != 1)
        return;
    report::Template& szablon = frReport1().templ();
    // Page 0 holds the statement and always stays; every page from index 1 up is hidden. This
    // changes the template just loaded, so it has to come after WczytajSzablon and before the
    // preview.
    if (BezStronyUwag())
        for (int i = 1; i < szablon.pageCount(); ++i)
            szablon.setPageVisible(i, false);
    db::MemTable* wiersze = WierszeWydruku();
    // The preview may move the cursor of the printed table, so the place is remembered on that
    // same table, which in a rounded view is the copy and not the master.
    const db::Bookmark zakladka = wiersze->GetBookmark();
    DrukPodgladAkcja();
    // The rows stay open after the printout, on the row the clerk left.
    if (wiersze->Active() && wiersze->BookmarkValid(zakladka))
        wiersze->GotoBookmark(zakladka);
}

void TFrmInpPozycjiQV::BtnViewClick()
{
    Drukuj(0, nullptr);
}

void TFrmInpPozycjiQV::drukujzdataClick()
{
    Drukuj(0, drukujzdata);
}

void TFrmInpPozycjiQV::ActionPodpisExecute()
{
    Drukuj(1, ActionPodpis);
}

void TFrmInpPozycjiQV::ActionPodpisZmianaExecute()
{
    Drukuj(1, ActionPodpisZmiana);
}

void TFrmInpPozycjiQV::ActionPodpisUpdate()
{
    // StanPodpisu decides both things: below 0 hides the e-signature print, 0 shows it ready for
    // use, above 0 shows it greyed out. Without a main form the state counts as 0. The button's
    // visibility is set apart from that of the actions, as a tool button does not hide along with
    // its default action.
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    for (QAction* a : {ActionPodpis, ActionPodpisZmiana}) {
        a->setVisible(podpis >= 0);
        a->setEnabled(podpis == 0);
    }
    EPodpisDrukButton->setVisible(podpis >= 0);
}

// ---- the workbook ------------------------------------------------------------------------------

void TFrmInpPozycjiQV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt || !Modul)
        return;
    ui::DataGrid* grid = SiatkaRaportu();
    db::DataSet* wiersze = grid->dataSet();
    // A grid without an open data set counts as zero rows, and the sheet is still made with its
    // heading.
    const int liczba = wiersze && wiersze->Active() ? wiersze->RecordCount() : 0;
    const int kolumny = ArkuszZUwagami() ? 5 : 3;
    // The size of the sheet is declared before any cell is written, so a block added below must
    // fit into the rows and columns given here. An unnamed sheet is numbered after those already
    // in the workbook: with two present it is called sheet3.
    zeszyt->NowyArkusz(nazwaArkusza.isEmpty() ? QStringLiteral("sheet") + QString::number(zeszyt->LiczbaArkuszy() + 1) : nazwaArkusza,
                       liczba + 17, kolumny);
    // Column widths stand before the cell data in a worksheet's XML, so they have to be given
    // before ZacznijDane.
    zeszyt->UstawSzerokosciKolumn({60, 20, 20});
    zeszyt->ZacznijDane();
    const int styl = zeszyt->StylKsiegowy();
    ZapiszNaglowekArkuszaPozycji(*zeszyt, Modul->MemSprawozd, RoundCombo->currentText());
    zeszyt->ZapiszNaglowkiGrida(grid);
    zeszyt->ZapiszDaneGrida(grid, styl);
    if (ArkuszZUwagami()) {
        zeszyt->NowyWiersz();
        zeszyt->DodajTekst(QStringLiteral("UWAGI"));
        zeszyt->PominKomorke();
        zeszyt->ZakonczWiersz();
        const db::MemTable* uwagi = Modul->MemUwagi;
        zeszyt->NowyWiersz();
        zeszyt->DodajTekst(QStringLiteral("Informacje uzupełniające istotne dla oceny rzetelności i przejrzystości sytuacji finansowej:"));
        zeszyt->PominKomorke();
        zeszyt->PominKomorke();
        // With the remarks closed or empty an empty text is written, so the row keeps its layout.
        zeszyt->DodajTekst(uwagi->Active() && !uwagi->IsEmpty() ? uwagi->FieldByName(QStringLiteral("UWAGIM1")).AsString() : QString());
        zeszyt->PominKomorke();
        zeszyt->PominKomorke();
        zeszyt->ZakonczWiersz();
    }
    zeszyt->ZakonczArkusz();
}

void TFrmInpPozycjiQV::Eksportdoxlsx1Click()
{
    // Posting comes first, so that the workbook holds the edit in progress; a refused post cancels
    // the export.
    if (Modul && ZapiszCicho())
        EksportujPokazane();
}

void TFrmInpPozycjiQV::Eksportwszystkichsprawozda1Click()
{
    if (!Modul || !ZapiszCicho())
        return;
    EksportujWszystkie();
}
