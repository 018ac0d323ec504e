// The Rb-27S window: creation, layout, the columns of the period, showing and the opener.

#include "FrmInpD2QV.h"

#include "ElementyOknaSprawozdania.h"
#include "FrmInpD2QVPomocnicze.h"
#include "OtwieraczOknaDW.h"

#include "FrmWyborSprCzast.h"
#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/ZamykanieOkna.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/D_FastReportPodgladQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/verification/FrmBledyQV.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"
#include "mainform/MainForm.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"
#include "platform/ui/Prompt.h"

#include <QApplication>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the Rb-27S entry window on top of the shared TfrmInpDW2QV. The constructor hands the base
// its templates, amount fields and column list, settles three layout flags and then builds the
// controls. UlozKolumny and UstawKolumnyOkresu turn those flags, the period and the TYPVEK field
// into column settings. The grid object Siatka waits for the first FormShow that finds Modul,
// because it works on Modul's tables; later showings reuse it and just present the report again.
// FormShow stores the window in frmInpD2QV, a QPointer that becomes null once the window is
// destroyed.
QPointer<TfrmInpD2QV> frmInpD2QV;

using namespace inpd2;

namespace {

// The amount fields in their fixed order, and the grid's columns with their titles.
const QStringList& KwotyD()
{
    // Holds R11 beside R11Z and R11R, so one list serves both layouts. The order goes by field
    // number, unlike the grid, where R9 and R10 stand before R5.
    static const QStringList k{QStringLiteral("R1"),  QStringLiteral("R2"),  QStringLiteral("R3"),   QStringLiteral("R4"),
                               QStringLiteral("R5"),  QStringLiteral("R6"),  QStringLiteral("R7"),   QStringLiteral("R8"),
                               QStringLiteral("R9"),  QStringLiteral("R10"), QStringLiteral("R11"),  QStringLiteral("R11Z"),
                               QStringLiteral("R11R")};
    return k;
}

const QList<KolumnaOknaDW>& KolumnyD()
{
    // The order matters: UlozKolumny pairs entry i with grid column i. R11, R11Z and R11R are all
    // listed, and the layout flag decides which of them show.
    static const QList<KolumnaOknaDW> k{{"DZIAL", "1", 30},        {"ROZDZIAL", "2", 45},     {"PAR", "3", 32},        {"PAR4", " ", 14},
                                        {"R1", "4 (R1)", 80},      {"R2", "5 (R2)", 80},      {"R3", "6 (R3)", 80},    {"R4", "7 (R4)", 80},
                                        {"R9", "8 (R9)", 80},      {"R10", "9 (R10)", 80},    {"R5", "10 (R5)", 80},   {"R6", "11 (R6)", 80},
                                        {"R7", "12 (R7)", 80},     {"R8", "13 (R8)", 80},     {"R11", "14 (R11)", 66}, {"R11Z", "14 (R11Z)", 66},
                                        {"R11R", "15 (R11R)", 66}, {"JESTU", "U", 16}};
    return k;
}

} // namespace

TfrmInpD2QV::TfrmInpD2QV(QWidget* parent)
    : TfrmInpDW2QV({QStringLiteral("D"), QStringLiteral("Rb-27S"), QStringLiteral("qv_frSprD.frf"), QStringLiteral("qv_frSprD_csv.frf"),
                   QStringLiteral("qv_frSprD_epodpis.frf"), QStringLiteral("qv_frSprD_par.frf"), QStringLiteral("qv_frSprD_R.frf"),
                   QStringLiteral("qv_czastdoch.frf"), QStringLiteral("qv_D2.xlsx"), QStringLiteral("Dochody"), 18,
                   {QStringLiteral("R1"), QStringLiteral("R2"), QStringLiteral("R3"), QStringLiteral("R4"), QStringLiteral("R9"),
                    QStringLiteral("R10"), QStringLiteral("R5"), QStringLiteral("R6"), QStringLiteral("R7"), QStringLiteral("R8"),
                    QStringLiteral("R11Z"), QStringLiteral("R11R")},
                   KolumnyD(), 4}, parent)
{
    setObjectName(QStringLiteral("frmInpD2QV"));
    setWindowTitle(QStringLiteral("Sprawozdanie o dochodach budżetowych jednostek organizacyjnych"));
    // The flags are settled before ZbudujOkno, because the column layout reads them; changing one
    // later would need UlozKolumny again, and the indexes FormShow sets up would not follow.
    CzwartaCyfra = CzyRokOd2004();
    Uklad2006 = CzyOkresOd20060601();
    Postac2005 = CzyPostac2005(QString());
    ZbudujOkno();
    m_podglad = std::make_unique<TFastReportPodglad_D>(this);
}

TfrmInpD2QV::~TfrmInpD2QV()
{
    // Runs while the members and child widgets still exist; Qt deletes the children later, in the
    // base destructors, when handlers of this class must no longer be reached.
    silenceChildren();
    OdlaczZdarzenia();
}

// ---- layout ------------------------------------------------------------------------------------

void TfrmInpD2QV::UtworzUklad()
{
    QLabel* lblData = nullptr;
    GridD = UtworzGornaCzesc(QStringLiteral("GridD"), 420, lblData);

    Panel4 = new QWidget(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setAutoFillBackground(true);
    UtworzPrzyciskiSum(Panel4);

    UtworzDolnaCzesc();
    UlozOkno(lblData, {}, GridD, {Panel4});
    // Connected last, once the grid, the panel and the bottom part have been created.
    PodlaczPrzyciski();
}

void TfrmInpD2QV::UlozKolumny()
{
    // Without a grid there is nothing to arrange, so a call before UtworzUklad has no effect.
    if (!GridD)
        return;
    // The 2006 layout splits the Ordynacja podatkowa column in two.
    const QList<KolumnaOknaDW>& kolumny = m_ustawienia.Kolumny;
    // Bounded by both counts, so a grid with fewer columns than the list is not indexed past its
    // end.
    for (int i = 0; i < kolumny.size() && i < GridD->columnCount(); ++i) {
        const QString pole = QLatin1String(kolumny[i].pole);
        if (pole == QLatin1String("R11"))
            GridD->setColumnVisible(i, !Uklad2006);
        else if (pole == QLatin1String("R11Z") || pole == QLatin1String("R11R"))
            GridD->setColumnVisible(i, Uklad2006);
        else if (pole == QLatin1String("PAR4"))
            GridD->setColumnVisible(i, CzwartaCyfra);
        // With PAR4 hidden, PAR takes over its width: 32 + 14 = 46, so the columns to the right
        // keep their places.
        if (pole == QLatin1String("PAR"))
            GridD->setColumnWidthPx(i, CzwartaCyfra ? 32 : 46);
    }
    // Comes after the loop, when the columns' visibility and the PAR width are final.
    UlozSumyPodKolumnami(CzwartaCyfra);
}

void TfrmInpD2QV::UstawKolumnyOkresu()
{
    // These five columns get both flags on in a quarterly period, and in other periods too unless
    // BlokMies is set.
    const bool okresowe = OkresKwartalny() || !BlokMies;
    for (const char* p : {"R10", "R5", "R6", "R2", "R3"})
        UstawKolumne(p, okresowe, okresowe);
    const QString rodzaj = PoleMemMain("TYPVEK");
    const bool gm = rodzaj == QLatin1String("G") || rodzaj == QLatin1String("M");
    UstawKolumne("R7", gm, gm);
    UstawKolumne("R8", gm, gm);
    // R11 is the one column here whose two flags can differ. With TYPVEK "G", Postac2005 on and
    // Uklad2006 off, it gets true, true, while R11Z and R11R get false, false. With Uklad2006 on
    // it gets true, false whatever TYPVEK is, and UlozKolumny hides it.
    UstawKolumne("R11", Uklad2006 || (gm && Postac2005), gm && Postac2005 && !Uklad2006);
    UstawKolumne("R11Z", gm && Uklad2006, gm && Uklad2006);
    UstawKolumne("R11R", gm && Uklad2006, gm && Uklad2006);
}

// ---- showing -----------------------------------------------------------------------------------

void TfrmInpD2QV::FormShow()
{
    frmInpD2QV = this;
    if (!Modul)
        return;
    WczytajSzablon(QStringLiteral("qv_frSprD.frf"));
    // False when there is no main form.
    const bool moznaPuste = MainForm && MainForm->MoznaPrzekazacPuste(QStringLiteral("D"));

    // The grid over the module's tables and dictionaries.
    if (!Siatka) {
        UstawieniaSiatki u = UstawieniaSiatkiOkna();
        u.Sumy = Modul->MemD2Sum;
        u.Paragrafy = Modul->rxqrS_ParD;
        u.Czwarte = Modul->rxqrS_ParD4;
        u.Kwoty = KwotyD();
        u.CzwartaCyfra = CzwartaCyfra;
        // The values differ by 66, the width of one column: the 2006 layout shows R11Z and R11R
        // (132) where the older one shows R11 (66).
        u.PozycjaPrzewiniecia = Uklad2006 ? 301 : 235;
        Siatka = new TSiatkaKlasyfikacji(u, GridD, RXLook1, RXLook2, this);
        PolaczSiatke(moznaPuste, Modul->srcD2Sum);
        GridD->OnGetCellParams = [this](ui::DataGrid&, db::Field* f, int w, ui::CellParams& p, bool wybrana) {
            Siatka->GridGetCellParams(f, w, p, wybrana);
        };
        // Without the fourth digit PAR4 drops out of both unique keys, so a section, chapter and
        // paragraph may occur just once. The old indexes go first because the new ones reuse their
        // names, and PrimIndex is then selected again as the current order.
        if (!CzwartaCyfra) {
            Modul->MemD2->DeleteIndex(QStringLiteral("PrimIndex"));
            Modul->MemD2->DeleteIndex(QStringLiteral("ParIndex"));
            Modul->MemD2->AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("DZIAL;ROZDZIAL;PAR"), db::UniqueIndex);
            Modul->MemD2->AddIndex(QStringLiteral("ParIndex"), QStringLiteral("PAR;DZIAL;ROZDZIAL"), db::UniqueIndex);
            Modul->MemD2->SetIndexName(QStringLiteral("PrimIndex"));
        }
        UlozKolumny();
    }
    // Runs on each showing with a module, after the grid object and its indexes are ready.
    PokazSprawozdanie(moznaPuste);
}

// Needs Siatka, so FormShow must have run with a module. It passes PoprzedniaKolumna, which
// StanPoPokazaniu sets to 1.
void TfrmInpD2QV::PoPrzejsciuDoKolumny()
{
    // The column rules run as on entering the column.
    WykonajAkcjeOkna([this] { Siatka->GridColEnter(Siatka->PoprzedniaKolumna); });
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpD2(bool ZBufora, int IdBufora, int Czast)
{
    // "D" is the same report code the constructor gives the base and FormShow asks the main form
    // about; keep the three alike.
    OtworzOknoDW<TfrmInpD2QV>(QStringLiteral("D"), frmInpD2QV, ZBufora, IdBufora, Czast);
}
