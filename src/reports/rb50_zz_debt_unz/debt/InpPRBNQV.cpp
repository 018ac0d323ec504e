// The PRBN entry window: its grid, its sheet and its opener.

#include "reports/rb50_zz_debt_unz/debt/InpPRBNQV.h"
#include "reports/rb50_zz_debt_unz/debt/SiatkaKwotPRB.h"
#include "reports/rb50_zz_debt_unz/debt/dmSprawQV_PRB.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/export/uXlsx.h"
#include "framework/forms/uInpWspolneQV.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataNavigator.h"

#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Describes the receivables grid of PRBN and builds the window and the workbook sheet around it.
// Row and sector codes come from TdtmSprawQV_PRB, while the titles and headings are written out
// here and matched to those codes by position. A change to the code lists therefore needs the same
// change in the grid titles, in TytulyWierszyPRBN and in the sheet's headings. The constructor
// hands the grid to the shared base class, which does the binding, keys and saving.
OpisSiatkiPRB OpisNaleznosci()
{
    OpisSiatkiPRB o;
    o.Litera = QStringLiteral("N");
    o.Wiersze = TdtmSprawQV_PRB::WierszeTytulow();
    o.Sektory = TdtmSprawQV_PRB::SektoryTytulow();
    // One entry per row code, in the same order; the strings inside an entry are the pieces of
    // that row's title.
    o.TytulyWierszy = {{"N. NALEŻNOŚCI  WG TYTUŁÓW", "(N1+N2+N3+N4)", "z tego:"},
                       {"N1. papiery wartościowe", "w tym:"},
                       {"N11.   długoterminowe"},
                       {"N2.  kredyty i pożyczki", "w tym:"},
                       {"N21.    długoterminowe"},
                       {"N3.  depozyty"},
                       {"N4.  wymagalne należności", "w tym z tytułu:"},
                       {"N41.   dostaw towarów i usług"}};
    // Twelve column headings, one per sector code; the spans below count them from 1.
    o.Naglowki = {{"Kwota", "należności", "ogółem"},
                  {"ogółem"},
                  {"sektora", "finansów", "publicznych"},
                  {"grupy I"},
                  {"Skarbu", "Państwa"},
                  {"grupy II"},
                  {"grupy III"},
                  {"banku", "centralnego"},
                  {"banków", "komercyjnych"},
                  {"ogółem"},
                  {"rządów", "i agend", "rządowych"},
                  {"międzynarod.", "instytucji", "finansowych"}};
    o.PoziomyRozpiec = 3;
    o.Rozpiecia = {{QStringLiteral("z tego od dłużników krajowych"), 0, 2, 9},
                   {QStringLiteral("od dłużników zagranicznych"), 0, 10, 12},
                   {QStringLiteral("w tym od:"), 1, 3, 3},
                   {QStringLiteral("z tego od jednostek należących do:"), 1, 4, 7},
                   {QStringLiteral("w tym od:"), 1, 8, 9},
                   {QStringLiteral("w tym od:"), 1, 11, 12},
                   {QStringLiteral("w tym od:"), 2, 5, 5}};
    return o;
}

} // namespace

const QStringList& TytulyWierszyPRBN()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // DodajArkusz indexes it with the row number, so it must not be shorter than WierszeTytulow.
    static const QStringList t{"N. NALEŻNOŚCI  WG TYTUŁÓW(N1+N2+N3+N4)z tego:",
                               "N1. papiery wartościowe w tym:",
                               "N11.   długoterminowe",
                               "N2.  kredyty i pożyczki w tym:",
                               "N21.    długoterminowe",
                               "N3.  depozyty",
                               "N4.  wymagalne należności w tym z tytułu:",
                               "N41.   dostaw towarów i usług"};
    return t;
}

TfrmInpPRBNQV::TfrmInpPRBNQV(QWidget* parent) : TFrmInpPRBQV(QStringLiteral("PRBN"), parent)
{
    setObjectName(QStringLiteral("frmInpPRBNQV"));
    Siatka = new TSiatkaKwotPRB(OpisNaleznosci(), PanelDanych);
    Siatka->Przewijanie()->setObjectName(QStringLiteral("ScrollBox1"));
    // Has to be filled before ZbudujNawigacje, which takes the movement table and the edits from
    // this list; left empty, no key would be handled.
    m_siatki = {Siatka};
    auto* uklad = new QVBoxLayout(PanelDanych);
    uklad->setContentsMargins(8, 4, 8, 4);
    uklad->addWidget(UtworzNarzedzia(PanelDanych));
    uklad->addWidget(Siatka);
    uklad->addStretch(1);
    ZbudujNawigacje();
    // These three save what was typed before they act.
    const QString zapis = QStringLiteral(" - Powoduje zapis wprowadzonych zmian do bazy !");
    // The note is added to the tooltip the base class already gave each button, so this runs once,
    // in the constructor.
    for (QPushButton* b : {Przyciski->BtnKor, Przyciski->BtnWeryfikuj, Przyciski->BtnZakoncz})
        b->setToolTip(b->toolTip() + zapis);
    resize(1000, 560);
}

QList<db::MemTable*> TfrmInpPRBNQV::TabeleJednowierszowe() const
{
    // One table for the one grid, at the same index. Without a module the list is empty and the
    // base class's loops do nothing.
    return ModulPRB ? QList<db::MemTable*>{ModulPRB->MemPRBN} : QList<db::MemTable*>{};
}

void TfrmInpPRBNQV::PodlaczModulDanych()
{
    // The base binds the date and the grid first; the navigator is then pointed at the same PRBN
    // row that the grid edits.
    TFrmInpPRBQV::PodlaczModulDanych();
    if (ModulPRB)
        Przyciski->DBNavigator1->setDataSource(ModulPRB->SrcPRBN);
}

void TfrmInpPRBNQV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    if (!zeszyt || !ModulPRB)
        return;
    const int styl = ZacznijArkusz(zeszyt, nazwaArkusza);
    // Thirteen headings: one for the row titles and twelve for the amounts, in the order of the
    // sector codes.
    WierszTekstow(zeszyt, {"Wyszczególnienie", "Kwota należności ogółem", "ogółem", "sektora finansów publicznych", "grupay I",
                           "Skarbu Państwa", "grupy II", "grupy III", "banku centralnego", "banków komercyjnych",
                           "od dłużników zagranicznych", "rządów i agend rządowych", "międzynarod. instytucji finansowych"});
    const QStringList& wiersze = TdtmSprawQV_PRB::WierszeTytulow();
    for (int w = 0; w < wiersze.size(); ++w) {
        QStringList pola;
        // A field name is N, the row code and the sector code joined: a row code 11 with a sector
        // code X, say, would read N11X. Each name must exist in MemPRBN, as WierszKwot looks it up
        // there.
        for (const QString& s : TdtmSprawQV_PRB::SektoryTytulow())
            pola << QStringLiteral("N") + wiersze[w] + s;
        WierszKwot(zeszyt, styl, TytulyWierszyPRBN()[w], ModulPRB->MemPRBN, pola);
    }
    zeszyt->ZakonczArkusz();
}

void OtworzInpPRBN(bool ZBufora, int Podtyp, int IdBufora)
{
    // The type text selects the plan rows and the template, and must match the one the window's
    // constructor passes. The factory is a temporary that lives until OtworzInpPRB returns, which
    // covers the time the window is created.
    OtworzInpPRB(QStringLiteral("PRBN"), ZBufora, Podtyp, IdBufora, [] { return std::make_unique<TfrmInpPRBNQV>(); });
}
