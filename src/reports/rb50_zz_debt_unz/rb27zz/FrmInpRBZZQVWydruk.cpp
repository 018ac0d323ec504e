// The Rb-27ZZ window's printout: the template of the period and variant, the rows saved first, the
// queries opened for the stored version, the supplementary pages (2 and 3) only from the period
// ending on 2006-06-01 and the remarks page (4) only when a row, a supplementary row or the header
// has a remark; the addressee asked last.

#include "reports/rb50_zz_debt_unz/rb27zz/FrmInpRBZZQV.h"
#include "reports/rb50_zz_debt_unz/rb27zz/WydrukRBZZ.h"

#include "framework/printing/PokazRaport.h"
#include "framework/printing/dmDrukQV.h"
#include "framework/printing/WczytajSzablonWydruku.h"

#include "core/services/WyborAdresata.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

namespace {

constexpr int kStronaA = 2;
constexpr int kStronaB = 3;
constexpr int kStronaUwag = 4;

} // namespace

void TfrmInpRBZZQV::BtnViewClick()
{
    Drukuj(0);
}

void TfrmInpRBZZQV::ActionPodpisExecute()
{
    Drukuj(1);
}

bool TfrmInpRBZZQV::PrzygotujDruk(int wariant)
{
    if (!m_druk)
        m_druk = new rbzz::TZbioryWydrukuRBZZ(this);
    m_druk->Zamknij();
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    ZapiszTabeleDanych(true);
    // The queries read the saved rows; a save that fails has told why and the rows saved before print.
    if (Zmieniony) {
        try {
            ZapiszRBZZ(false);
        } catch (...) {
        }
    }
    report::Report& r = frReport1();
    if (!WczytajSzablonWydruku(r, rbzz::NazwaSzablonu(wariant)))
        return false;
    if (!Modul || !Wersje || Wersje->IsEmpty())
        return false;
    const int idSpraw = Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    bool uwagi = m_druk->Otworz(*Modul, idSpraw, Uzupelniajace);
    uwagi = uwagi || !Wersje->FieldByName(QStringLiteral("UWAGI")).AsString().trimmed().isEmpty();
    // On the server a remark prints only when its row's remark, read again, holds some text.
    if (dtmDrukQV && Modul->BazaSprawozdan() && Modul->BazaSprawozdan()->isServer()) {
        dtmDrukQV->UwagiBlobInitOpen(m_druk->QryRBZZUwagi, QString(), &TdtmDrukQV::qryUwagiBlobRBZZFilterRecord);
        dtmDrukQV->UwagiBlobInitOpen(m_druk->qryDUAuwagi, QStringLiteral("RBZZA"), &TdtmDrukQV::qryUwagiBlobRBZZduFilterRecord);
        dtmDrukQV->UwagiBlobInitOpen(m_druk->qryDUBuwagi, QStringLiteral("RBZZB"), &TdtmDrukQV::qryUwagiBlobRBZZduFilterRecord);
    }
    const int stron = r.templ().pageCount();
    if (!uwagi && kStronaUwag < stron)
        r.templ().setPageVisible(kStronaUwag, false);
    if (!Uzupelniajace)
        for (int s : {kStronaA, kStronaB})
            if (s < stron)
                r.templ().setPageVisible(s, false);
    PodlaczZbioryWydruku();
    m_druk->Zarejestruj(r);
    r.registerDataSet(QStringLiteral("frDBRBZZ"), InpRBZZ);
    r.registerDataSet(QStringLiteral("frDBRBZZSUM"), InpRBZZSUM);
    r.registerDataSet(QStringLiteral("frdsDUA"), dtmInpRBZZQV->mtbDUA);
    r.registerDataSet(QStringLiteral("frdsDUB"), dtmInpRBZZQV->mtbDUB);
    r.registerDataSet(QStringLiteral("frdsDUAsum"), dtmInpRBZZQV->mtbDUAsum);
    r.registerDataSet(QStringLiteral("frdsDUBsum"), dtmInpRBZZQV->mtbDUBsum);
    return true;
}

void TfrmInpRBZZQV::Drukuj(int wariant)
{
    struct Zamknij {
        rbzz::TZbioryWydrukuRBZZ*& d;
        ~Zamknij()
        {
            if (dtmDrukQV)
                dtmDrukQV->UwagiBlobCloseFree();
            if (d)
                d->Zamknij();
        }
    };
    if (!PrzygotujDruk(wariant)) {
        Zamknij{m_druk};
        return;
    }
    Zamknij zamknij{m_druk};
    if (UstalAdresata() != 1)
        return;
    report::Report& r = frReport1();
    PokazRaport(r, true, -1, r.initialZoom(), false);
}
