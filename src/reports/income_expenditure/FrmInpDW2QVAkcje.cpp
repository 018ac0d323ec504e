// The report actions both entry windows share: verification and the error marks, approval,
// correction, printing with its menu, the CSV export and the printout of partial reports.

#include "FrmInpDW2QV.h"

#include "FrmInpD2QVPomocnicze.h"
#include "ElementyOknaSprawozdania.h"

#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/FastReportPodgladSkresl.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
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

using namespace inpd2;

namespace {

// The signatory of the report's electronic signatures whose role begins with one of the prefixes,
// tried in their order: "z upoważnienia ..." when signed by authorisation, then the name.
QString PodpisujacyEPodpisuDW(db::DataSet* podpisy, const QStringList& przedrostki, const QString& zUpowaznienia)
{
    if (!podpisy || !podpisy->Active() || podpisy->IsEmpty())
        return {};
    const int rola = podpisy->fieldIndex(QStringLiteral("ROLA"));
    const int kto = podpisy->fieldIndex(QStringLiteral("PODPISUJACY"));
    const int upow = podpisy->fieldIndex(QStringLiteral("ZUPOWAZNIENIA"));
    // The role and the name are required; without the authorisation column the name is still
    // given, only without its prefix.
    if (rola < 0 || kto < 0)
        return {};
    // The prefixes form the outer loop, so their order outweighs the order of the rows. With the
    // roles "Zastępca" in row 0 and "Skarbnik" in row 1, "Główny" finds nothing and "Skarbni"
    // picks row 1 before "Zas" is tried.
    for (const QString& p : przedrostki)
        for (int w = 0; w < podpisy->RecordCount(); ++w) {
            if (!podpisy->valueAt(w, rola).toString().trimmed().startsWith(p, Qt::CaseInsensitive))
                continue;
            const bool zUp = upow >= 0 && podpisy->valueAt(w, upow).toInt() > 0;
            return (zUp ? zUpowaznienia : QString()) + podpisy->valueAt(w, kto).toString();
        }
    return {};
}

} // namespace

// ---- verification and the error marks ------------------------------------------------------

void TfrmInpDW2QV::BtnWeryfikujClick()
{
    // The mark makes the save below write an open version even if nothing was typed, so the
    // verification works on what is on screen. A closed version is saved only if it was already
    // marked.
    if (WersjaOtwarta())
        UstawZmieniony(true);
    ZapiszSprawozdanie(false);
    ZapiszIWeryfikuj(ZBufora);
    PokazWynikWeryfikacji(false);
    // The verification may have changed the list of errors, so it is opened again before the grid
    // repaints its marks.
    if (BledyWidoczne && dtmInpQV)
        dtmInpQV->OtworzBledy();
    SiatkaDanych()->viewport()->update();
}

void TfrmInpDW2QV::BtnShowEClick(bool wlaczony)
{
    // The state returned is used, not the one requested, since the switch may be turned down; the
    // grid's marks then follow the same value.
    BledyWidoczne = oknosprawozdania::PrzelaczZaznaczeniaBledow(wlaczony, ZBufora, BtnShowE, [this] { ZapiszSprawozdanie(false); });
    if (SiatkaWierszy())
        SiatkaWierszy()->ZaznaczBledy = BledyWidoczne;
    // The text of the error line belonged to the previous marks.
    EdBl->clear();
    SiatkaDanych()->viewport()->update();
}

// ---- approval and correction ---------------------------------------------------------------

void TfrmInpDW2QV::BtnZakonczClick()
{
    if (!CzastkoweZatwierdzone()) {
        PokazKomunikat(QStringLiteral("Musisz zatwierdzić wszystkie sprawozdania cząstkowe"), 0x10, QStringLiteral("Błąd"));
        return;
    }
    // Runs on every way out, including the failed date check and an aborted save: the error list
    // is reopened if it is showing and the header's handling gets its earlier value back.
    struct Koniec {
        TfrmInpDW2QV* f;
        bool naglowek;
        ~Koniec()
        {
            if (f->BledyWidoczne && dtmInpQV)
                dtmInpQV->OtworzBledy();
            f->ObslugaNaglowka = naglowek;
        }
    } koniec{this, ObslugaNaglowka};
    ObslugaNaglowka = false;
    if (!SprawdzDateSprawozdania(true))
        return;
    // The approving save writes the rows whatever the mark says; caption and marks stay.
    Zmieniony = true;
    // A failed save throws, so the approval below is never reached with unsaved rows.
    ZapiszSprawozdanie(true);
    const bool zatwierdzone = ZatwierdzSprawozdanie();
    // The view is refreshed whether or not the approval succeeded; the question about printing is
    // asked only after it did.
    OdswiezWidok();
    if (zatwierdzone && CzyDrukowac())
        Drukuj(false);
}

void TfrmInpDW2QV::BtnKorClick()
{
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*SiatkaWierszy());
    // The current version is saved before the correction is generated, and the rows are reloaded
    // afterwards to show the new version. An aborted save stops the whole correction.
    ZapiszSprawozdanie(false);
    GenerujKorekte();
    PrzeladujWiersze(false);
    if (!BezCzastkowych()) {
        // The merge writes into the rows, which may still be locked from the previous version.
        // OdswiezWidok at the end locks them again, because the report has partial reports.
        WierszeSprawozdania()->SetReadOnly(false);
        PokazKomunikat(QStringLiteral("Liczenie sumy cząstkowych"), 0x4);
        ScalCzastkowe();
        // ScalCzastkowe has already set the mark; this call also takes down the error marks, which
        // no longer fit the merged rows.
        if (Modul->CzastkoweZsumowane())
            OznaczZmiane();
    }
    OdswiezWidok();
}

// ---- printing --------------------------------------------------------------------------------

report::Report& TfrmInpDW2QV::frReport1()
{
    // Made at the first use and then kept, together with the template last loaded into it. The
    // printing methods rely on this: one loads the template, Drukuj prints it.
    if (!m_raport) {
        m_raport = std::make_unique<report::Report>();
        m_raport->setOwner(this);
        m_raport->setVariableHandler([this](const QString& nazwa) { return frReport1GetValue(nazwa); });
    }
    return *m_raport;
}

QVariant TfrmInpDW2QV::frReport1GetValue(const QString& nazwa)
{
    // The two signature variables are recognised whatever their case and surrounding spaces; other
    // names are passed on exactly as the template wrote them.
    const QString n = nazwa.trimmed().toUpper();
    db::DataSet* podpisy = Modul ? Modul->QVSPRAWOZDEPODPIS : nullptr;
    // The prefixes leave out the endings, so "Skarbni" fits "Skarbnik". When nobody has signed,
    // the variable is empty and the general variables are not consulted.
    if (n == QLatin1String("SKARBNIK_EPODPIS"))
        return PodpisujacyEPodpisuDW(podpisy, {QStringLiteral("Główny"), QStringLiteral("Skarbni"), QStringLiteral("Zas")},
                                   QStringLiteral("z upoważnienia skarbnika\r\n"));
    if (n == QLatin1String("PRZEWZARZ_EPODPIS"))
        return PodpisujacyEPodpisuDW(podpisy, {QStringLiteral("Kierowni")}, QStringLiteral("z upoważnienia kierownika jednostki\r\n"));
    return PodajZmiennaWydruku(nazwa, m_ustawienia.Typ);
}

QString TfrmInpDW2QV::SzablonOkresu(const QString& nazwa) const
{
    return WersjaObiektuNaDzien(Modul ? Modul->BazaSlownikow() : nullptr, nazwa);
}

bool TfrmInpDW2QV::WczytajSzablon(const QString& nazwa)
{
    return WczytajSzablonWydruku(frReport1(), SzablonOkresu(nazwa));
}

void TfrmInpDW2QV::PodlaczZbioryWydruku(report::Report& raport)
{
    // The header data set shows the current version only.
    oknosprawozdania::KopiujNaglowekWydruku(m_naglowekWydruku, this, QStringLiteral("frDBDataSet1"), *Modul->MemSprawozd);
    raport.registerDataSet(QStringLiteral("frDBDataSet1"), m_naglowekWydruku);
    raport.registerDataSet(QStringLiteral("frDBDataSet2"), WierszeSprawozdania());
    raport.registerDataSet(QStringLiteral("frDBDataSet3"), Modul->qrPrintPar);
    // The type's hook reads the print module directly, so it is called only when that module
    // exists.
    if (dtmDrukQV)
        PodlaczZbioryDrukuTypu(raport);
}

void TfrmInpDW2QV::Drukuj(bool CSV)
{
    // The addressee is settled first; giving up there leaves the report neither saved nor printed.
    if (UstalAdresata() != 1 || !PodgladWydruku() || !Modul)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    // The rows and the header are saved before the tables are disabled, so the printout agrees
    // with the stored report. A failed save throws and nothing is printed.
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
    Modul->DisableTabele();
    // Stands directly after DisableTabele so that the closing call is made on every way out,
    // including the CSV return and an exception.
    struct Koniec {
        TfrmInpDW2QV* f;
        ~Koniec() { oknosprawozdania::ZakonczWydruk(*f->Modul, QLatin1String(f->metaObject()->className()) + QStringLiteral(".Drukuj")); }
    } koniec{this};
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*SiatkaWierszy());
    if (dtmDrukQV)
        PrzygotujWydrukTypu();
    report::Report& r = frReport1();
    PodlaczZbioryWydruku(r);
    // The export receives its two templates by name and returns before the preview; the printout
    // below uses whatever template the report already holds.
    if (CSV) {
        if (dtmDrukQV)
            dtmDrukQV->EksportDoCSV(r, SzablonOkresu(m_ustawienia.Szablon), SzablonOkresu(m_ustawienia.SzablonCSV),
                                    m_ustawienia.NazwaSprawozdania);
        return;
    }
    // With no template loaded there is nothing to show, and the preview is not opened.
    if (!r.templ().isEmpty())
        PodgladWydruku()->Pokaz(&r);
}

void TfrmInpDW2QV::DrukujSzablonem(const QString& szablon)
{
    // The report object is shared between printouts, so the standard template is loaded back
    // afterwards, also when the other one could not be loaded. Otherwise the next ordinary
    // printout would come out in this form.
    struct Przywroc {
        TfrmInpDW2QV* f;
        ~Przywroc() { f->WczytajSzablon(f->m_ustawienia.Szablon); }
    } przywroc{this};
    if (WczytajSzablon(szablon))
        Drukuj(false);
}

void TfrmInpDW2QV::DrukujEPodpisane()
{
    if (!Modul)
        return;
    // Set up before the signatures are opened, so they are closed again even if opening or
    // printing fails.
    struct Zamknij {
        TfrmInpDW2QV* f;
        ~Zamknij()
        {
            // An exception must not leave a destructor, and the signatures have to be closed even
            // when the standard template cannot be loaded back.
            try {
                f->WczytajSzablon(f->m_ustawienia.Szablon);
            } catch (...) {
            }
            f->Modul->EPodpisyZamknij();
        }
    } zamknij{this};
    // The signatures must be open while the report is built, because frReport1GetValue reads the
    // signatories from them.
    Modul->EPodpisyOtworz(-2);
    if (WczytajSzablon(m_ustawienia.SzablonEPodpisu))
        Drukuj(false);
}

void TfrmInpDW2QV::DrukujCzastkowe()
{
    if (!Modul)
        return;
    db::MemTable* mm = BiezacyMemMain();
    if (!mm || !mm->Active() || mm->IsEmpty())
        return;
    const bool otwarte = Modul->OtworzWykazCzastkowych(m_ustawienia.Typ, mm->FieldByName(QStringLiteral("ID_VEK")).AsInteger(),
                                                      mm->FieldByName(QStringLiteral("ID_QV")).AsInteger(), PoleMemMain("ROK"),
                                                      PoleMemMain("OKRES"), mm->FieldByName(QStringLiteral("OKRES2")).AsInteger());
    // A report of its own, so the template held by frReport1 stays in place and needs no
    // restoring.
    report::Report raport;
    raport.setOwner(this);
    raport.setVariableHandler([this](const QString& nazwa) { return frReport1GetValue(nazwa); });
    // If the list could not be opened, the template is still shown, only without this data set.
    if (otwarte)
        raport.registerDataSet(QStringLiteral("frDBDataSet3"), Modul->qrPrintPar);
    if (WczytajSzablonWydruku(raport, SzablonOkresu(m_ustawienia.SzablonCzastkowych)))
        PokazRaport(raport, true, -1, raport.initialZoom(), false);
}

// ---- deleting and reopening a version ----------------------------------------------------------

void TfrmInpDW2QV::btnUsunSprClick()
{
    if (!Modul)
        return;
    oknosprawozdania::UsunWersje(
        *this, *Modul, m_ustawienia.Typ, NrCzastkowego, ZapiszPrzyZamknieciu, [this] { SiatkaWierszy()->ZapiszRekordy(); },
        [this] {
            // The view is refreshed and the rows are loaded for the version that is now current.
            // The mark is cleared last, so nothing the reload set remains.
            OdswiezWidok();
            PrzeladujWiersze(false);
            UstawZmieniony(false);
        });
}

void TfrmInpDW2QV::btnOtworzSprClick()
{
    if (!oknosprawozdania::CofnijZatwierdzenieWersji(Modul))
        return;
    OdswiezWidok();
    // The rows are the same ones that were approved, so the error marks may stay.
    PrzeladujWiersze(true);
}

void TfrmInpDW2QV::ScalCzastkowe()
{
    if (!Modul)
        return;
    db::MemTable* mm = BiezacyMemMain();
    if (!mm || !mm->Active() || mm->IsEmpty())
        return;
    // The merge rewrites the rows itself, so their change events are ignored and the mark is set
    // below from the result alone.
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*SiatkaWierszy());
    Modul->SumujCzastkowe(m_ustawienia.Typ, mm->FieldByName(QStringLiteral("ID_VEK")).AsInteger(), LiczbaMemMain("ID_QV"),
                          PoleMemMain("ROK"), PoleMemMain("OKRES"), mm->FieldByName(QStringLiteral("OKRES2")).AsInteger());
    // With no partial version begun the main report keeps its rows and stays unchanged.
    if (Modul->CzastkoweZsumowane())
        UstawZmieniony(true);
}
