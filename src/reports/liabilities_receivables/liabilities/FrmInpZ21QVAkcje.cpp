// Saving, reloading, the version band, correction, printing and the opener of the Rb-Z window.

#include "reports/liabilities_receivables/liabilities/FrmInpZ21QV.h"

#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/entry/PasekWersji.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"

#include "core/data/MemMain.h"
#include "core/services/WersjaObiektu.h"
#include "core/services/WyborAdresata.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

namespace {

// The events of the window off for a scope (data loaded or saved), back as they were after it.
struct BezZdarzen {
    bool& flaga;
    bool bylo;
    explicit BezZdarzen(bool& f) : flaga(f), bylo(f) { flaga = false; }
    ~BezZdarzen() { flaga = bylo; }
};

bool OkresRoczny()
{
    db::MemTable* m = BiezacyMemMain();
    return m && m->Active() && !m->IsEmpty() && m->FieldByName(QStringLiteral("OKRES")).AsString().trimmed() == QLatin1String("4");
}

} // namespace

// ---- saving and loading ------------------------------------------------------------------------

void TFrmInpZ21QV::PrzygotujDoZapisu()
{
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m)
        return;
    UzupelnijRekord(m->MemZ2);
    // A new report's rows carry the version's keys in memory too, as the stored ones do: the
    // verification reads the rows of this version, year and period only.
    if (!Wersje || !Wersje->Active() || Wersje->IsEmpty())
        return;
    for (db::MemTable* t : {m->MemZ2, m->MemZ2KP}) {
        UzupelnijRekord(t);
        t->Edit();
        for (const auto& [pole, naglowek] : {std::pair{"IDSPRAW", "IDSPRAW"}, std::pair{"ID_QV", "ID_QV"}, std::pair{"ID_VEK", "ID_VEK"},
                                             std::pair{"ROK", "ROK"}, std::pair{"KWARTAL", "OKRES"}})
            t->FieldByName(QLatin1String(pole)).SetValue(Wersje->FieldByName(QLatin1String(naglowek)).Value());
        ZapiszRekord(t, true, false);
    }
}

void TFrmInpZ21QV::PrzygotujCzescKP()
{
    if (ModulZN())
        UzupelnijRekord(ModulZN()->MemZ2KP);
}

void TFrmInpZ21QV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m)
        return;
    // The contract list is posted without its date checks: a row still in editing is kept.
    ZapiszRekordTabeli(m->MemZ2, ZachowajBeforePost);
    ZapiszRekordTabeli(m->MemZ2KP, ZachowajBeforePost);
    ZapiszRekordTabeli(m->MemZ2ZB, false);
    ZapiszRekordTabeli(m->MemZ2PW, ZachowajBeforePost);
    ZapiszRekordTabeli(m->MemZ2KZ, ZachowajBeforePost);
    ZapiszRekordTabeli(m->MemZ2Jednostki, ZachowajBeforePost);
}

void TFrmInpZ21QV::WczytajDane()
{
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m)
        return;
    BezZdarzen bez(ZdarzeniaAktywne);
    const bool sprawdzaj = dtmInpQV && dtmInpQV->SprawdzajKwoty;
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = false;
    struct Przywroc {
        bool sprawdzaj;
        ~Przywroc()
        {
            if (dtmInpQV)
                dtmInpQV->SprawdzajKwoty = sprawdzaj;
        }
    } przywroc{sprawdzaj};
    m->WczytajSprawozdanie(TypSpr);
    if (!OkresRoczny() && CzyEdytowalny())
        m->MemZ2Jednostki->EmptyTable();
}

void TFrmInpZ21QV::BtnTakClick()
{
    OdswiezWidok();
    WczytajDane();
    PasekWersji->collapse();
}

void TFrmInpZ21QV::BtnKorClick()
{
    {
        BezZdarzen bez(ZdarzeniaAktywne);
        ZapiszSprawozdanie(false);
    }
    GenerujKorekte();
    WczytajDane();
    OdswiezWidok();
}

void TFrmInpZ21QV::done(int result)
{
    {
        // The final save runs with the events off, as every save does.
        BezZdarzen bez(ZdarzeniaAktywne);
        TFrmInpQV::done(result);
    }
    if (!isVisible()) {
        OdlaczObslugeList();
        ZdarzeniaAktywne = false;
    }
}

// ---- printing ----------------------------------------------------------------------------------

void TFrmInpZ21QV::BtnViewClick()
{
    DrukPodgladTrybu(0);
}

void TFrmInpZ21QV::DrukPodgladTrybu(int tryb)
{
    const QString szablon = tryb == 1 ? QStringLiteral("qv_frSprZ_epodpis.frf") : QStringLiteral("qv_frSprZ.frf");
    if (!WczytajSzablonWydruku(frReport1(), WersjaObiektuNaDzien(Modul ? Modul->BazaSlownikow() : nullptr, szablon)))
        return;
    {
        TZapiszKursor kursor;
        kursor.UstawKlepsydre();
        ZapiszNaglowek();
        BezZdarzen bez(ZdarzeniaAktywne);
        ZapiszSprawozdanie(false);
    }
    // A cancelled addressee prints nothing; the report is saved already.
    if (UstalAdresata() != 1)
        return;
    DrukPodgladAkcja();
}

void TFrmInpZ21QV::PrzygotujWydruk()
{
    if (!dtmDrukQV)
        return;
    // The names the templates read.
    report::Report& r = frReport1();
    const std::pair<const char*, db::DataSet*> zbiory[] = {
        {"frZ", dtmDrukQV->frZ}, {"frZKP", dtmDrukQV->frZKP}, {"frZZB", dtmDrukQV->frZZB}, {"frZJednostki", dtmDrukQV->frZJednostki}};
    for (const auto& [nazwa, zbior] : zbiory) {
        zbior->Close();
        zbior->Open();
        r.registerDataSet(QLatin1String(nazwa), zbior);
    }
}

// ---- the opener --------------------------------------------------------------------------------

void OtworzInpZ21(bool Kreator, int IdBufora)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = QStringLiteral("Z");
    otwarcie.TrybBufora = Kreator;
    otwarcie.IdBufora = IdBufora;
    KrokiOtwieracza kroki;
    kroki.WarunkiWstepne = [](OtwarcieSprawozdania&) {
        if (dtmSprawQV_ZN)
            dtmSprawQV_ZN->MemZ2->SetReadOnly(false);
        return true;
    };
    kroki.UtworzFormularz = [](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania&) {
        auto forma = std::make_unique<TFrmInpZ21QV>();
        forma->Modul = dtmSprawQV_ZN;
        forma->TrybBufora = o.TrybBufora;
        forma->Grupa = dtmSprawQV_ZN && CzyGrupaJednostek(dtmSprawQV_ZN->BazaSlownikow());
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
