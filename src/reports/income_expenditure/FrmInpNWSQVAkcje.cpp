// The report actions of the Rb-28NWS window: verification and the error marks, approval,
// correction, deleting and reopening a version, and printing with its menu and the CSV export.

#include "FrmInpNWSQV.h"

#include "ElementyOknaSprawozdania.h"
#include "SiatkaKlasyfikacjiNWS.h"
#include "dmSprawQV_NWS.h"

#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/D_FastReportPodgladQV.h"
#include "framework/printing/SzablonyWydrukow.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// The standard template of this report. DrukujSzablonem comes back to this name after it has
// printed with another one.
const QString kSzablonNWS = QString::fromLatin1(SzablonWydruku::Rb28NWS);
// The pair of fields that ties rows to their chapter. Drukuj passes it as master and detail key
// alike, in both directions of the link, so both tables must have these two fields.
const QString kRozdzialNWS = QStringLiteral("DZIAL;ROZDZIAL");

} // namespace

// ---- verification and the error marks ------------------------------------------------------

void TfrmInpNWSQV::BtnWeryfikujClick()
{
    // The mark gets ZapiszSprawozdanie past its test of Zmieniony, so an open version is written
    // before the check even if nothing was typed. A version that is not open keeps its mark as it
    // was.
    if (WersjaOtwarta())
        UstawZmieniony(true);
    ZapiszSprawozdanie(false);
    ZapiszIWeryfikuj(ZBufora);
    // The error list's jump knows the grids of Rb-27S and Rb-28S only.
    PokazWynikWeryfikacji(true);
    if (BledyWidoczne && dtmInpQV)
        dtmInpQV->OtworzBledy();
    GridD->viewport()->update();
}

void TfrmInpNWSQV::BtnShowEClick(bool wlaczony)
{
    // The state kept is the one the helper returns, not the one the button asked for, and the
    // grid's own flag is then set from it. The lambda lets the helper save the report itself.
    BledyWidoczne = oknosprawozdania::PrzelaczZaznaczeniaBledow(wlaczony, ZBufora, BtnShowE, [this] { ZapiszSprawozdanie(false); });
    if (Siatka)
        Siatka->ZaznaczBledy = BledyWidoczne;
    EdBl->clear();
    GridD->viewport()->update();
}

// ---- approval and correction ---------------------------------------------------------------

void TfrmInpNWSQV::BtnZakonczClick()
{
    // A failed date check ends the action before anything is saved or approved.
    if (!SprawdzDateSprawozdania(true))
        return;
    // The approving save writes the rows whatever the mark says.
    UstawZmieniony(true);
    // When the check or the write of the rows fails, this throws EAbort, so ZatwierdzSprawozdanie
    // below is not reached.
    ZapiszSprawozdanie(true);
    const bool zatwierdzone = ZatwierdzSprawozdanie();
    // The view is refreshed whether or not the approval succeeded; the question about printing
    // comes only after a success.
    OdswiezWidok();
    if (zatwierdzone && CzyDrukowac())
        Drukuj(false);
}

void TfrmInpNWSQV::BtnKorClick()
{
    // Pending edits are stored before the correction is generated. A save that throws leaves the
    // current version without one.
    ZapiszSprawozdanie(false);
    GenerujKorekte();
    // PrzeladujWiersze puts back the read-only state it found, so OdswiezWidok comes after it to
    // set that state for the version now shown.
    PrzeladujWiersze();
    OdswiezWidok();
}

// ---- deleting and reopening a version ----------------------------------------------------------

void TfrmInpNWSQV::btnUsunSprClick()
{
    if (!Modul)
        return;
    oknosprawozdania::UsunWersje(
        *this, *Modul, QStringLiteral("NWS"), 0, ZapiszPrzyZamknieciu, [this] { Siatka->ZapiszRekordy(); },
        [this] {
            // Editability is set first; the reload lifts it for the load and puts it back. The
            // mark is cleared last, so that nothing the reload does leaves the form marked as
            // changed.
            OdswiezWidok();
            PrzeladujWiersze();
            UstawZmieniony(false);
        });
}

void TfrmInpNWSQV::btnOtworzSprClick()
{
    // When the approval is not withdrawn, the rows and the buttons stay as they are.
    if (!oknosprawozdania::CofnijZatwierdzenieWersji(Modul))
        return;
    OdswiezWidok();
    PrzeladujWiersze();
}

// ---- printing --------------------------------------------------------------------------------

report::Report& TfrmInpNWSQV::frReport1()
{
    // The report object is made on first use and then kept, so the variable handler is set only
    // once. The handler captures nothing from the window.
    if (!m_raport) {
        m_raport = std::make_unique<report::Report>();
        m_raport->setOwner(this);
        m_raport->setVariableHandler([](const QString& nazwa) { return PodajZmiennaWydruku(nazwa, QStringLiteral("NWS")); });
    }
    return *m_raport;
}

QString TfrmInpNWSQV::SzablonOkresu(const QString& nazwa) const
{
    return WersjaObiektuNaDzien(Modul ? Modul->BazaSlownikow() : nullptr, nazwa);
}

bool TfrmInpNWSQV::WczytajSzablon(const QString& nazwa)
{
    return WczytajSzablonWydruku(frReport1(), SzablonOkresu(nazwa));
}

void TfrmInpNWSQV::PodlaczZbioryWydruku(report::Report& raport)
{
    // The header data set shows the current version only.
    oknosprawozdania::KopiujNaglowekWydruku(m_naglowekWydruku, this, QStringLiteral("frDBDataSetSpraw"), *Modul->MemSprawozd);
    raport.registerDataSet(QStringLiteral("frDBDataSetSpraw"), m_naglowekWydruku);
    // The rows are registered under two names, so a template may refer to them by either.
    raport.registerDataSet(QStringLiteral("frDBDataSetSprawozd"), Modul->MemNWS);
    raport.registerDataSet(QStringLiteral("frDBDataSetNWS"), Modul->MemNWS);
    raport.registerDataSet(QStringLiteral("frDBDataSetNWS_S"), Modul->MemNWS_S);
    raport.registerDataSet(QStringLiteral("frDBDataSetNWS_Dzial"), Modul->MemNWS_Dzial);
    if (!dtmDrukQV)
        return;
    raport.registerDataSet(QStringLiteral("frDBDataSetQry"), dtmDrukQV->QueryW);
    raport.registerDataSet(QStringLiteral("frDBDataSetUwagi"), dtmDrukQV->qrUwagi);
}

void TfrmInpNWSQV::Drukuj(bool CSV)
{
    // Any answer other than 1 from UstalAdresata stops here, before anything is saved or relinked.
    if (!Modul || !Siatka || UstalAdresata() != 1)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    // The record being edited is committed before the sums are counted, so the last amount typed
    // is in the sums, the saved rows and the printout.
    Siatka->ZapiszRekordy();
    Siatka->PrzeliczSumy();
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();

    // Declared before the guard koniec, so it is destroyed after it: change handling stays off
    // while the tables are linked back and the cursor returns.
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
    db::MemTable& wiersze = *Modul->MemNWS;
    db::MemTable& rozdzialy = *Modul->MemNWS_S;
    Modul->DisableTabele();
    // The printout runs chapter by chapter with each chapter's rows under it: the rows follow the
    // chapters for its length, the other way round from editing.
    const db::Bookmark miejsce = wiersze.GetBookmark();
    // The editing link is cut before the reverse one is made; otherwise each table would be the
    // master of the other.
    rozdzialy.SetMasterSource(nullptr, QString(), QString());
    wiersze.SetMasterSource(&rozdzialy, kRozdzialNWS, kRozdzialNWS);
    rozdzialy.First();
    // Its destructor restores the editing link on every way out, including the return after the
    // CSV export and an exception.
    struct Koniec {
        TfrmInpNWSQV* f;
        db::MemTable& wiersze;
        db::MemTable& rozdzialy;
        db::Bookmark miejsce;
        ~Koniec()
        {
            wiersze.SetMasterSource(nullptr, QString(), QString());
            rozdzialy.SetMasterSource(&wiersze, kRozdzialNWS, kRozdzialNWS);
            // The cursor goes back only once the rows are free of their master, because under the
            // link they are limited to one chapter.
            if (wiersze.BookmarkValid(miejsce))
                wiersze.GotoBookmark(miejsce);
            oknosprawozdania::ZakonczWydruk(*f->Modul, QStringLiteral("TfrmInpNWSQV.Drukuj"));
        }
    } koniec{this, wiersze, rozdzialy, miejsce};

    if (dtmDrukQV) {
        dtmDrukQV->PrzygotujWydrukW();
        // The remarks of this report's rows, with their classification, as the other forms print them.
        db::SqlQuery* uwagi = dtmDrukQV->qrUwagi;
        uwagi->Close();
        // The first placeholder takes the table name and the second the buffer's extra condition.
        // The report's id is bound as a parameter, and the order follows the classification codes.
        uwagi->SetSQL(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW=:IDSPRAW AND UWAGI IS NOT NULL%2 "
                                     "ORDER BY DZIAL, ROZDZIAL, PAR, PAR4")
                          .arg(dtmDrukQV->TabelaOdczytu(QStringLiteral("QVNWS")), dtmDrukQV->WarunekBufora()));
        uwagi->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(dtmDrukQV->IdSprawozdania());
        dtmDrukQV->UstawParametrBufora(uwagi);
        uwagi->Open();
    }
    report::Report& r = frReport1();
    PodlaczZbioryWydruku(r);
    if (CSV) {
        if (dtmDrukQV)
            dtmDrukQV->EksportDoCSV(r, SzablonOkresu(kSzablonNWS), SzablonOkresu(QString::fromLatin1(SzablonWydruku::Rb28NWSCsv)), Tytul);
        return;
    }
    // With no template loaded there is nothing to show. The guard runs after Pokaz returns, so the
    // rows stay linked to their chapters for the whole call.
    if (!r.templ().isEmpty())
        m_podglad->Pokaz(&r);
}

void TfrmInpNWSQV::DrukujSzablonem(const QString& szablon)
{
    // The standard template is loaded again however this method ends, even when the requested one
    // could not be loaded.
    struct Przywroc {
        TfrmInpNWSQV* f;
        ~Przywroc()
        {
            // An exception leaving a destructor would end the program, so it is reported here
            // instead.
            try {
                f->WczytajSzablon(kSzablonNWS);
            } catch (...) {
                ZglosWyjatek(QStringLiteral("TfrmInpNWSQV.DrukujSzablonem"));
            }
        }
    } przywroc{this};
    if (WczytajSzablon(szablon))
        Drukuj(false);
}
