// The Rb-27S window's report actions: verification and the error marks, approval, correction,
// printing with its menu, the CSV export and the printout of partial reports.

#include "FrmInpD2QV.h"

#include "FrmInpD2QVPomocnicze.h"

#include "SiatkaKlasyfikacji.h"
#include "dmSprawQV_DW.h"

#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/D_FastReportPodgladQV.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"

#include "core/data/MemMain.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/MemTable.h"
#include "platform/db/SqlQuery.h"
#include "platform/report/Report.h"
#include "platform/ui/DataGrid.h"

#include <QPlainTextEdit>
#include <QToolButton>

using namespace inpd2;

namespace {

// The signatory of the report's electronic signatures whose role begins with one of the prefixes,
// tried in their order: "z upoważnienia ..." when signed by authorisation, then the name.
QString PodpisujacyEPodpisu(db::DataSet* podpisy, const QStringList& przedrostki, const QString& zUpowaznienia)
{
    if (!podpisy || !podpisy->Active() || podpisy->IsEmpty())
        return {};
    const int rola = podpisy->fieldIndex(QStringLiteral("ROLA"));
    const int kto = podpisy->fieldIndex(QStringLiteral("PODPISUJACY"));
    const int upow = podpisy->fieldIndex(QStringLiteral("ZUPOWAZNIENIA"));
    if (rola < 0 || kto < 0)
        return {};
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

void TfrmInpD2QV::BtnWeryfikujClick()
{
    if (WersjaOtwarta())
        UstawZmieniony(true);
    ZapiszSprawozdanie(false);
    ZapiszIWeryfikuj(ZBufora);
    PokazWynikWeryfikacji(false);
    if (BledyWidoczne && dtmInpQV)
        dtmInpQV->OtworzBledy();
    GridD->viewport()->update();
}

void TfrmInpD2QV::BtnShowEClick(bool wlaczony)
{
    if (wlaczony) {
        ZapiszSprawozdanie(false);
        ZapiszIWeryfikuj(ZBufora);
        if (dtmInpQV)
            dtmInpQV->OtworzBledy();
        BledyWidoczne = true;
        BtnShowE->setToolTip(QStringLiteral("Ukryj zaznaczenia błędów"));
    } else {
        BledyWidoczne = false;
        BtnShowE->setToolTip(QStringLiteral("Pokaż błędy"));
        if (dtmInpQV)
            dtmInpQV->ZamknijBledy();
    }
    if (Siatka)
        Siatka->ZaznaczBledy = BledyWidoczne;
    EdBl->clear();
    GridD->viewport()->update();
}

// ---- approval and correction ---------------------------------------------------------------

void TfrmInpD2QV::BtnZakonczClick()
{
    if (!CzastkoweZatwierdzone()) {
        PokazKomunikat(QStringLiteral("Musisz zatwierdzić wszystkie sprawozdania cząstkowe"), 0x10, QStringLiteral("Błąd"));
        return;
    }
    struct Koniec {
        TfrmInpD2QV* f;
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
    ZapiszSprawozdanie(true);
    const bool zatwierdzone = ZatwierdzSprawozdanie();
    OdswiezWidok();
    if (zatwierdzone && CzyDrukowac())
        Drukuj(false);
}

void TfrmInpD2QV::BtnKorClick()
{
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
    ZapiszSprawozdanie(false);
    GenerujKorekte();
    PrzeladujWiersze(false);
    if (!BezCzastkowych()) {
        Modul->MemD2->SetReadOnly(false);
        PokazKomunikat(QStringLiteral("Liczenie sumy cząstkowych"), 0x4);
        ScalCzastkowe();
        if (Modul->CzastkoweZsumowane())
            OznaczZmiane();
    }
    OdswiezWidok();
}

// ---- printing --------------------------------------------------------------------------------

report::Report& TfrmInpD2QV::frReport1()
{
    if (!m_raport) {
        m_raport = std::make_unique<report::Report>();
        m_raport->setOwner(this);
        m_raport->setVariableHandler([this](const QString& nazwa) { return frReport1GetValue(nazwa); });
    }
    return *m_raport;
}

QVariant TfrmInpD2QV::frReport1GetValue(const QString& nazwa)
{
    const QString n = nazwa.trimmed().toUpper();
    db::DataSet* podpisy = Modul ? Modul->QVSPRAWOZDEPODPIS : nullptr;
    if (n == QLatin1String("SKARBNIK_EPODPIS"))
        return PodpisujacyEPodpisu(podpisy, {QStringLiteral("Główny"), QStringLiteral("Skarbni"), QStringLiteral("Zas")},
                                   QStringLiteral("z upoważnienia skarbnika\r\n"));
    if (n == QLatin1String("PRZEWZARZ_EPODPIS"))
        return PodpisujacyEPodpisu(podpisy, {QStringLiteral("Kierowni")}, QStringLiteral("z upoważnienia kierownika jednostki\r\n"));
    return PodajZmiennaWydruku(nazwa, QStringLiteral("D"));
}

QString TfrmInpD2QV::SzablonOkresu(const QString& nazwa) const
{
    return WersjaObiektuNaDzien(Modul ? Modul->BazaSlownikow() : nullptr, nazwa);
}

bool TfrmInpD2QV::WczytajSzablon(const QString& nazwa)
{
    return WczytajSzablonWydruku(frReport1(), SzablonOkresu(nazwa));
}

void TfrmInpD2QV::PodlaczZbioryWydruku(report::Report& raport)
{
    // The header data set shows the current version only.
    if (!m_naglowekWydruku) {
        m_naglowekWydruku = new db::MemTable(this);
        m_naglowekWydruku->SetName(QStringLiteral("frDBDataSet1"));
    }
    db::MemTable& w = *Modul->MemSprawozd;
    m_naglowekWydruku->Close();
    m_naglowekWydruku->ClearFields();
    for (int i = 0; i < w.FieldCount(); ++i)
        m_naglowekWydruku->AddField(w.Fields(i).FieldName(), w.Fields(i).DataType(), w.Fields(i).Size());
    m_naglowekWydruku->CreateTable();
    if (w.Active() && !w.IsEmpty()) {
        m_naglowekWydruku->Append();
        for (int i = 0; i < w.FieldCount(); ++i)
            m_naglowekWydruku->Fields(i).SetValue(w.Fields(i).Value());
        m_naglowekWydruku->Post();
    }
    raport.registerDataSet(QStringLiteral("frDBDataSet1"), m_naglowekWydruku);
    raport.registerDataSet(QStringLiteral("frDBDataSet2"), Modul->MemD2);
    raport.registerDataSet(QStringLiteral("frDBDataSet3"), Modul->qrPrintPar);
    if (dtmDrukQV) {
        raport.registerDataSet(QStringLiteral("frDBDataSetD"), dtmDrukQV->frD);
        raport.registerDataSet(QStringLiteral("frDBDataSetSumD"), dtmDrukQV->frSumD);
        raport.registerDataSet(QStringLiteral("frDBDataSetQry"), dtmDrukQV->Query1);
        raport.registerDataSet(QStringLiteral("frDBDataSetUwagi"), dtmDrukQV->qrUwagi);
        raport.registerDataSet(QStringLiteral("frDBDataSetSumPar"), dtmDrukQV->QueryD_par);
    }
}

void TfrmInpD2QV::Drukuj(bool CSV)
{
    if (UstalAdresata() != 1 || !m_podglad || !Modul)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    ZapiszSprawozdanie(false);
    ZapiszNaglowek();
    Modul->DisableTabele();
    struct Koniec {
        TfrmInpD2QV* f;
        ~Koniec()
        {
            f->Modul->EnableTabele();
            try {
                if (f->Modul->QVSPRAWOZDpodpisy)
                    f->Modul->QVSPRAWOZDpodpisy->Close();
            } catch (...) {
                ZglosBlad(QStringLiteral("TfrmInpD2QV.Drukuj"), QString(), true, QStringLiteral("(QVSPRAWOZDpodpisy.Close)"), true);
            }
        }
    } koniec{this};
    TSiatkaKlasyfikacji::BezObslugiZmian bez(*Siatka);
    if (dtmDrukQV)
        dtmDrukQV->PrzygotujWydrukD();
    report::Report& r = frReport1();
    PodlaczZbioryWydruku(r);
    if (CSV) {
        if (dtmDrukQV)
            dtmDrukQV->EksportDoCSV(r, SzablonOkresu(QStringLiteral("qv_frSprD.frf")), SzablonOkresu(QStringLiteral("qv_frSprD_csv.frf")),
                                    QStringLiteral("Rb-27S"));
        return;
    }
    if (!r.templ().isEmpty())
        m_podglad->Pokaz(&r);
}

void TfrmInpD2QV::DrukujSzablonem(const QString& szablon)
{
    struct Przywroc {
        TfrmInpD2QV* f;
        ~Przywroc() { f->WczytajSzablon(QStringLiteral("qv_frSprD.frf")); }
    } przywroc{this};
    if (WczytajSzablon(szablon))
        Drukuj(false);
}

void TfrmInpD2QV::DrukujEPodpisane()
{
    if (!Modul)
        return;
    struct Zamknij {
        TfrmInpD2QV* f;
        ~Zamknij()
        {
            try {
                f->WczytajSzablon(QStringLiteral("qv_frSprD.frf"));
            } catch (...) {
            }
            f->Modul->EPodpisyZamknij();
        }
    } zamknij{this};
    Modul->EPodpisyOtworz(-2);
    if (WczytajSzablon(QStringLiteral("qv_frSprD_epodpis.frf")))
        Drukuj(false);
}

void TfrmInpD2QV::DrukujCzastkowe()
{
    if (!Modul)
        return;
    db::MemTable* mm = BiezacyMemMain();
    if (!mm || !mm->Active() || mm->IsEmpty())
        return;
    const bool otwarte = Modul->OtworzWykazCzastkowych(QStringLiteral("D"), mm->FieldByName(QStringLiteral("ID_VEK")).AsInteger(),
                                                      mm->FieldByName(QStringLiteral("ID_QV")).AsInteger(), PoleMemMain("ROK"),
                                                      PoleMemMain("OKRES"), mm->FieldByName(QStringLiteral("OKRES2")).AsInteger());
    report::Report raport;
    raport.setOwner(this);
    raport.setVariableHandler([this](const QString& nazwa) { return frReport1GetValue(nazwa); });
    if (otwarte)
        raport.registerDataSet(QStringLiteral("frDBDataSet3"), Modul->qrPrintPar);
    if (WczytajSzablonWydruku(raport, SzablonOkresu(QStringLiteral("qv_czastdoch.frf"))))
        PokazRaport(raport, true, -1, raport.initialZoom(), false);
}
