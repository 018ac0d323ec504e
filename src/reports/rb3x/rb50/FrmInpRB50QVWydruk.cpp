// The Rb-50 window's printout: the template of the period and variant, the rows saved first, the
// queries of the sections opened for the stored version (the county part for a city with county
// rights only), the pages without data switched off.

#include "reports/rb3x/rb50/FrmInpRB50QV.h"

#include "reports/rb3x/dmSprawQV_RB.h"
#include "reports/rb3x/rb50/WydrukRB50.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/RejestrujFunkcjeFR.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/services/WyborAdresata.h"
#include "core/ui/FQutilsKontrolki.h"
#include "mainform/MainForm.h"

#include "platform/report/Report.h"
#include "platform/ui/DropDownToolButton.h"

#include <QAction>
#include <QMenu>

namespace {

// The county part (pages 9 to 16) and the remarks (page 17), counted from 0.
constexpr int kPierwszaStronaPowiatu = 8;
constexpr int kOstatniaStronaPowiatu = 15;
constexpr int kStronaUwag = 16;

} // namespace

void TfrmInpRB50QV::UtworzMenuWydruku()
{
    m_druk = new rb50::TZbioryWydrukuRB50(this);
    // The print button always carries its menu: the rounded print and the e-signed one.
    DrukujBezGroszy = new QAction(QStringLiteral("Drukuj zaokrąglając do pełnych złotych"), this);
    DrukujBezGroszy->setObjectName(QStringLiteral("DrukujBezGroszy"));
    DrukujBezGroszy->setToolTip(QStringLiteral("Podgląd wydruku sprawozdania bez groszy"));
    PrintMenu->addAction(DrukujBezGroszy);
    Podgldwydruku_konga->setVisible(false);
    TPasekPrzyciskow& p = *Przyciski;
    p.BtnView->setText(QStringLiteral("&Drukuj"));
    p.BtnView->setToolTip(QStringLiteral("Podgląd wydruku sprawozdania - Powoduje zapis wprowadzonych zmian do bazy !"));
    p.BtnView->setMenu(PrintMenu);
    p.BtnView->setPopupMode(QToolButton::MenuButtonPopup);
    connect(DrukujBezGroszy, &QAction::triggered, this, [this] { WykonajAkcjeOkna([this] { Drukuj(true, 0); }); });
}

void TfrmInpRB50QV::BtnViewClick()
{
    Drukuj(false, 0);
}

void TfrmInpRB50QV::ActionPodpisExecute()
{
    Drukuj(false, 1);
}

bool TfrmInpRB50QV::PrzygotujDruk(bool zaokraglenie, int wariant)
{
    m_druk->Zamknij();
    // The division totals add the control rows (the chapter sums as stored, typed ones in manual
    // mode) for the rounded print and in manual mode, the position rows otherwise.
    const QString status = zaokraglenie || !AutoSumaNaglowka() ? QStringLiteral("1") : QStringLiteral("0");
    if (zaokraglenie)
        RejestrujFunkcjeFR();
    report::Report& r = frReport1();
    if (!WczytajSzablonWydruku(r, rb50::NazwaSzablonu(zaokraglenie, wariant)))
        return false;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    ZapiszTabeleDanych(true);
    if (Zmieniony)
        ZapiszSprawozdanie(false);
    if (!Modul || !Wersje || Wersje->IsEmpty())
        return false;
    const int idSpraw = Wersje->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    QString czesc = Kodn;
    if (sprawqv::PoleMemMain("TYPVEK").toString().trimmed() == QLatin1String("M")) {
        czesc = QStringLiteral("G");
        m_druk->Otworz(*Modul, idSpraw, true, QString(), status, zaokraglenie);
    } else {
        for (int i = kPierwszaStronaPowiatu; i <= kOstatniaStronaPowiatu && i < r.templ().pageCount(); ++i)
            r.templ().setPageVisible(i, false);
    }
    m_druk->Otworz(*Modul, idSpraw, false, czesc, status, zaokraglenie);
    if (!m_druk->OtworzUwagi(*Modul, idSpraw) && kStronaUwag < r.templ().pageCount())
        r.templ().setPageVisible(kStronaUwag, false);
    PodlaczZbioryWydruku();
    m_druk->Zarejestruj(r);
    return true;
}

void TfrmInpRB50QV::Drukuj(bool zaokraglenie, int wariant)
{
    if (!PrzygotujDruk(zaokraglenie, wariant))
        return;
    if (UstalAdresata() != 1)
        return;
    report::Report& r = frReport1();
    PokazRaport(r, true, -1, r.initialZoom(), false);
}
