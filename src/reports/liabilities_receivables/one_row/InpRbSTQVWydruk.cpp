// The Rb-ST window's printout (the template of the period and rounding) and its workbook sheets.

#include "reports/liabilities_receivables/one_row/InpRbSTQV.h"
#include "reports/liabilities_receivables/one_row/dmSprawQV_RbST.h"

#include "framework/export/PotwierdzenieZapisu.h"
#include "framework/export/uXlsx.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"

#include "core/services/BramkiOkresow.h"
#include "core/services/WyborAdresata.h"
#include "mainform/MainForm.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

#include <QAction>
#include <QLabel>
#include <QRegularExpression>
#include <QToolButton>

namespace {

// A caption of the form on one line.
QString JednaLinia(const QString& napis)
{
    // The white space on both sides of a break goes with it, so a caption broken over several
    // lines, even with blank ones between them, keeps one space at each break. The copy is needed
    // because replace() changes the string it is called on.
    return QString(napis).replace(QRegularExpression(QStringLiteral("\\s*\\n\\s*")), QStringLiteral(" "));
}

} // namespace

// ---- the printout ------------------------------------------------------------------------------

QString TFrmInpRbSTQV::NazwaSzablonu(int rodzaj) const
{
    // The suffix goes in front of the extension: kind 1 without rounding for a period ending
    // 2014-03-31 gives "qv_frSprST_2014_epodpis.frf".
    const QString przyrostek = rodzaj == 1 ? QStringLiteral("_epodpis") : QString();
    QString nazwa;
    if (Zaokraglenie() == 0) {
        const QDate koniec = KoniecBiezacegoOkresu();
        // The later date must be tested first, since an end in 2014 also passes the 2009 test.
        // Postac2008 counts here just for periods ending by 31 December 2009.
        if (koniec >= QDate(2014, 1, 1))
            nazwa = QStringLiteral("qv_frSprST_2014");
        else if (koniec > QDate(2009, 12, 31))
            nazwa = QStringLiteral("qv_frSprST_2010");
        else
            nazwa = Postac2008 ? QStringLiteral("qv_frSprST_2007") : QStringLiteral("qv_frSprST");
    } else {
        // The rounded names do not depend on the period's end; DrukujSprawozdanie picks the layout
        // inside such a template by its pages.
        nazwa = Postac2008 ? QStringLiteral("qv_frSprST_1_2007") : QStringLiteral("qv_frSprST_1");
    }
    return nazwa + przyrostek + QStringLiteral(".frf");
}

void TFrmInpRbSTQV::DrukujSprawozdanie(int rodzaj)
{
    if (!ModulST)
        return;
    const int zaokraglenie = Zaokraglenie();
    // The handler copies the rounding, so it does not refer to a local variable of this method if
    // the report asks for a value later.
    report::Report& r = frReport1();
    // The rounded printout says in which unit its amounts are.
    r.setVariableHandler([zaokraglenie](const QString& zmienna) -> QVariant {
        // The name is matched without regard to case; other variables fall through to the common
        // PodajZmiennaWydruku.
        if (zmienna.compare(QLatin1String("jednostkaKwot"), Qt::CaseInsensitive) == 0)
            return zaokraglenie == 2 ? QStringLiteral("w tysiącach złotych")
                   : zaokraglenie == 1 ? QStringLiteral("w pełnych złotych")
                                       : QStringLiteral("w złotych z groszami");
        return PodajZmiennaWydruku(zmienna);
    });
    db::MemTable* wiersz = zaokraglenie == 0 ? ModulST->MemST : ModulST->MemSTR;
    r.registerDataSet(QStringLiteral("frDBDataSet2"), wiersz);
    if (!WczytajSzablonWydruku(r, NazwaSzablonu(rodzaj)))
        return;
    // A rounded template of the later layouts holds a page per layout: the period's one prints.
    if (r.templ().pageCount() > 1) {
        // The limits are those of NazwaSzablonu: an end of 2013-12-31 gives Uklad2010, and
        // 2014-01-01 gives Uklad2014. The two places must change together.
        const QDate koniec = KoniecBiezacegoOkresu();
        const QString uklad = koniec >= QDate(2014, 1, 1)      ? QStringLiteral("Uklad2014")
                              : koniec > QDate(2009, 12, 31) ? QStringLiteral("Uklad2010")
                                                             : QStringLiteral("Uklad2008");
        // Pages are matched by their exact name, so a page called anything else is hidden. A
        // template with a single page never gets here and prints whatever its page is called.
        for (int i = 0; i < r.templ().pageCount(); ++i)
            r.templ().setPageVisible(i, r.templ().pages()[size_t(i)].name == uklad);
    }
    // The addressee is asked for after the template has loaded, so a failed load does not trouble
    // the user with the question; any answer but 1 ends the print.
    if (UstalAdresata() != 1)
        return;
    DrukPodgladAkcja();
    // When the exact row of an editable report is found in the browse state after the print, it
    // goes back to editing. The rounded row is left as it is.
    if (zaokraglenie == 0 && m_edytowalny && wiersz->Active() && !wiersz->IsEmpty() &&
        wiersz->State() == db::DataSetState::Browse)
        wiersz->Edit();
}

void TFrmInpRbSTQV::BtnViewClick()
{
    DrukujSprawozdanie(0);
}

void TFrmInpRbSTQV::ActionPodpisExecute()
{
    DrukujSprawozdanie(1);
}

void TFrmInpRbSTQV::ActionPodpisUpdate()
{
    // Without a main window the state counts as 0, so the action is shown and enabled. A negative
    // state hides it, a positive one shows it disabled.
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    ActionPodpis->setVisible(podpis >= 0);
    ActionPodpis->setEnabled(podpis == 0);
    EPodpisDrukButton->setVisible(podpis >= 0);
}

void TFrmInpRbSTQV::PrzygotujWydruk()
{
    TFrmInpQV::PrzygotujWydruk();
    // The print module's saved rows of this version only.
    if (dtmDrukQV && dtmDrukQV->frST) {
        dtmDrukQV->frST->Close();
        dtmDrukQV->frST->Open();
    }
}

// ---- the workbooks -----------------------------------------------------------------------------

void TFrmInpRbSTQV::DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza)
{
    // The caller owns the workbook, unpacks it before the call and saves it afterwards; this
    // method adds one sheet and closes it.
    if (!zeszyt || !ModulST)
        return;
    const int styl = zeszyt->ZacznijArkusz(nazwaArkusza, 19, 5, {60, 16, 16});
    ZapiszMetryke(zeszyt);

    // The rows of the period's layout with its captions, each amount exact (never the rounded view).
    QList<std::pair<QString, QString>> wiersze;   // caption, field ("" for a heading)
    // From 2014 the captions are fixed here. The one that occurs twice is first an amount row
    // (RVEK) and then, with no field, the heading above RFP.
    if (CzyOkresOd20140101()) {
        wiersze = {{QStringLiteral(" Stan środków na rachunku budżetu jednostki samorządu terytorialnego w tym:"), QStringLiteral("RVEK")},
                   {QStringLiteral("1. środki niewykorzystanych dotacji w roku budżetowym"), QStringLiteral("RN")},
                   {QStringLiteral("2. środki dotacji i subwencji przekazane w grudniu na styczeń następnego roku"), QStringLiteral("RD")},
                   {QStringLiteral(" Stan środków na rachunku budżetu jednostki samorządu terytorialnego w tym:"), QString()},
                   {QStringLiteral("1. stan środków na rachunku wydatków niewygasających (art. 263 ust. 6 ustawy o finansach publicznych)"),
                    QStringLiteral("RFP")}};
    } else {
        // Each label is tied to its column; LblInformacja has none and becomes a heading. A column
        // renamed in the table must be renamed here too.
        const std::pair<QLabel*, const char*> uklad[] = {{LblRVEK, "RVEK"}, {LblRN, "RN"},   {LblRD, "RD"},
                                                         {LblRR, "RR"},     {LblRQV, "RQV"}, {LblROG, "ROG"},
                                                         {LblInformacja, ""}, {LblRFP, "RFP"}, {LblRDW, "RDW"}};
        for (const auto& [napis, pole] : uklad)
            if (!napis->isHidden())
                wiersze.append({JednaLinia(napis->text()), QString::fromLatin1(pole)});
    }
    db::MemTable* st = ModulST->MemST;
    // With no row the sheet still gets all its captions, with 0 as each amount, and no field is
    // read from an empty table.
    const bool jestWiersz = st->Active() && !st->IsEmpty();
    for (const auto& [napis, pole] : wiersze) {
        zeszyt->NowyWiersz();
        zeszyt->DodajTekst(napis);
        zeszyt->PominKomorke();
        zeszyt->PominKomorke();
        // An amount row takes five cells: the caption, two skipped, the amount, one skipped. A
        // heading ends after the first three.
        if (!pole.isEmpty()) {
            zeszyt->DodajLiczbeStyl(styl, jestWiersz ? st->FieldByName(pole).AsFloat() : 0.0);
            zeszyt->PominKomorke();
        }
        zeszyt->ZakonczWiersz();
    }
    zeszyt->ZakonczArkusz();
}

void TFrmInpRbSTQV::Eksportdoxlsx1Click()
{
    if (!ModulST || !Wersje || !Wersje->Active() || Wersje->IsEmpty())
        return;
    // This must come before DodajArkusz, which reads the amounts from the same row and would
    // otherwise miss what is still being typed.
    ZapiszRekordTabeli(ModulST->MemST, true);
    const QString rok = Wersje->FieldByName(QStringLiteral("ROK")).AsString().trimmed();
    const int idQv = Wersje->FieldByName(QStringLiteral("ID_QV")).AsInteger();
    TEksportXlsx zeszyt;
    // The year and the version's id form the name: "14" and 57 give "RBST1457". If the template
    // cannot be unpacked, nothing is written.
    if (!zeszyt.RozpakujSzablon(SzablonZeszytu(), QStringLiteral("RBST") + rok + QString::number(idQv)))
        return;
    QString nazwa;
    ModulST->NazwaJednostki(idQv, nazwa);
    DodajArkusz(&zeszyt, nazwa);
    ZapiszZPotwierdzeniem(zeszyt, this);
}

void TFrmInpRbSTQV::Eksportwszystkichsprawozda1Click()
{
    if (!ModulST)
        return;
    // The export loads other units' reports into the module and this one again at its end: what is
    // being typed is saved first, so that it is neither lost nor shown under another unit.
    ZapiszWszystko();
    try {
        EksportujWszystkie();
    } catch (...) {
        // An exception skips the reload at the end of the export, so this report is loaded again
        // here, the version first and then its data, before the exception goes on to the caller.
        ModulST->WczytajWersje(TypSpr, 0);
        ModulST->WczytajSprawozdanie(TypSpr);
        throw;
    }
    // The module now holds freshly loaded data, so a chosen rounding is applied to it again.
    if (Zaokraglenie() != 0)
        RoundComboChange();
}
