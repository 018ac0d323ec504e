/*
 * Base window for entering a report: a version band on top, a data panel, a message box and a row
 * of buttons. The caller sets TypSpr and Modul before the first show, which attaches the module's
 * versions, works out the rights and refreshes the buttons. From then on a change of the current
 * version refreshes the view again. Button clicks run through WykonajAkcjeOkna, and closing goes
 * through done(), which saves first unless ZapiszPrzyZamknieciu was switched off. The virtual
 * operations at the end do little or nothing here and are meant for derived windows.
 */
#include "framework/entry/FrmInpQV.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/ZamykanieOkna.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/store/dmSprawQV.h"

#include "core/services/Konfiguracja.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/Prompt.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TFrmInpQV::TFrmInpQV(QWidget* parent) : ui::Dialog(parent)
{
    setObjectName(QStringLiteral("FrmInpQV"));
    setModal(true);
    UtworzUklad();
    // Must follow UtworzUklad, because the connections dereference the buttons and the band
    // created there.
    PodlaczZdarzenia();
    // Creation: the type and module are still empty, so the caption is the generic one.
    ZapiszPrzyZamknieciu = true;
    TypSpr.clear();
    // The module arrives only after construction, which is why the close menu was given a function
    // that reads Modul and not the pointer itself.
    Modul = nullptr;
    setWindowTitle(QStringLiteral("Sprawozdanie"));
    Przyciski->DopiszOstrzezeniaZapisu();
    // Amounts typed into the one-value editors ("Ed_...") keep to the decimal separator.
    ZainstalujFiltrKlawiszyEdycji(this, [] { return true; });
    resize(900, 600);
}

// The module may already be gone here; its close menu holds this window only through a guarded
// pointer and ignores the flag once the window is gone.
TFrmInpQV::~TFrmInpQV()
{
    silenceChildren();
    OdlaczNaglowek();
}

void TFrmInpQV::UtworzUklad()
{
    PasekWersji = new TPasekWersji(this);
    LblDataS = new QLabel(QStringLiteral("Data sprawozdania"), this);
    EdDataS = new ui::FieldDateEdit(this);
    EdDataS->setObjectName(QStringLiteral("EdDataS"));
    EdDataS->setToolTip(QStringLiteral("Data sporządzenia sprawozdania"));
    LblDataS->setBuddy(EdDataS);
    BtnInfo = new QToolButton(this);
    BtnInfo->setObjectName(QStringLiteral("BtnInfo"));
    BtnInfo->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    BtnInfo->setToolTip(QStringLiteral("Informacje o j.s.t."));

    PanelDanych = new QWidget(this);
    PanelDanych->setObjectName(QStringLiteral("PanelDanych"));

    EdBl = new QPlainTextEdit(this);
    EdBl->setObjectName(QStringLiteral("EdBl"));
    EdBl->setReadOnly(true);
    EdBl->setFocusPolicy(Qt::NoFocus);
    // Room for two lines of text plus 12 pixels for the frame and margins.
    EdBl->setFixedHeight(EdBl->fontMetrics().lineSpacing() * 2 + 12);

    Przyciski = new TPasekPrzyciskow(this);

    auto* gora = new QHBoxLayout;
    gora->addWidget(PasekWersji, 1);
    auto* data = new QHBoxLayout;
    data->addWidget(LblDataS);
    data->addWidget(EdDataS);
    data->addWidget(BtnInfo);
    gora->addLayout(data);
    gora->setAlignment(data, Qt::AlignTop);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->setSpacing(4);
    uklad->addLayout(gora);
    // The only part with a stretch factor in the vertical layout, so extra height goes to the
    // data.
    uklad->addWidget(PanelDanych, 1);
    uklad->addWidget(EdBl);
    uklad->addWidget(Przyciski);
}

void TFrmInpQV::PodlaczZdarzenia()
{
    TPasekPrzyciskow& p = *Przyciski;
    connect(p.BtnPomoc, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnPomocClick(); }); });
    connect(p.btnUsunSpr, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnUsunSprClick(); }); });
    connect(p.BtnKor, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnKorClick(); }); });
    connect(p.BtnWeryfikuj, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnWeryfikujClick(); }); });
    connect(p.BtnZakoncz, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnZakonczClick(); }); });
    connect(p.BtnView, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnViewClick(); }); });
    connect(p.BtnUwagi, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnUwagiClick(); }); });
    connect(p.BtnMetka, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnMetkaClick(); }); });
    connect(p.btnOtworzSpr, &QPushButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnOtworzSprClick(); }); });
    connect(p.BtnZamknij, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnZamknijClick(); }); });
    connect(BtnInfo, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { BtnInfoClick(); }); });
    // The close menu closes this window, with or without the final save.
    PodlaczMenuZamkniecia(*p.BtnZamknij, this, [this] { return Modul; }, &ZapiszPrzyZamknieciu);

    PasekWersji->PrzedOtwarciem = [this] { PrzedRozwinieciemPaska(); };
    PasekWersji->PoZamknieciu = [this] { PoZwinieciuPaska(); };
    PasekWersji->OnTak = [this] { WykonajAkcjeOkna([this] { BtnTakClick(); }); };
}

// ---- events of the window ----------------------------------------------------------------------

void TFrmInpQV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Show events come again after the window was hidden, and the setup below must run once.
    if (m_pokazany)
        return;
    m_pokazany = true;
    WykonajAkcjeOkna([this] {
        TekstTytulu = PodajNazweSprawozdania(TypSpr, true);
        setWindowTitle(TekstTytulu.isEmpty() ? QStringLiteral("Sprawozdanie") : TekstTytulu);
        // The order matters: the versions and the rights have to be known before OdswiezWidok,
        // since StanDoRegul reads both to decide on the buttons.
        PodlaczModulDanych();
        UstalUprawnienia();
        PasekWersji->collapse();
        OdswiezWidok();
        UstawFokus();
    });
}

void TFrmInpQV::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // The close menu can switch the final save off. Becoming active again switches it back on, so
    // a choice that did not end in closing does not affect a later one.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ZapiszPrzyZamknieciu = true;
}

void TFrmInpQV::keyPressEvent(QKeyEvent* event)
{
    // Escape is the band's "Anuluj"; the window itself closes only through its buttons.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (PasekWersji->isExpanded())
            PasekWersji->BtnAnuluj->click();
        // The key is accepted even with the band collapsed, because QDialog would answer Escape by
        // rejecting the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TFrmInpQV::closeEvent(QCloseEvent* event)
{
    ZamknijJakWlasnaDroga(*this, event);
}

// QDialog's accept and reject both end here, so this one place covers the final save. Returning
// without calling QDialog::done keeps the window open.
void TFrmInpQV::done(int result)
{
    if (ZapiszPrzyZamknieciu) {
        // A refused text stays in its editor, and the window with it.
        if (!PrzeniesTekstyEdytorow(this))
            return;
        try {
            ZapiszWszystko();
        } catch (...) {
            // What could not be saved stays on screen rather than being lost.
            ui::reportFailure();
            return;
        }
    }
    // The header is detached before the dialog finishes, so later changes in the module no longer
    // refresh a closed window.
    OdlaczNaglowek();
    ZwolnijMenuZamkniecia(Modul, this);
    QDialog::done(result);
}

// Editing needs the "Modyfikacja" right, a window outside buffer mode and a period that allows it.
// In buffer mode the answer is already no, so the period is not asked about.
void TFrmInpQV::UstalUprawnienia()
{
    MozeZamykac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Zamykanie sprawozdań"));
    MozeUsuwac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Usuwanie sprawozdań"));
    MozeModyfikowac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Modyfikacja")) && !TrybBufora;
    const bool bilans = CzyTypBilansowy(TypSpr);
    if (!TrybBufora)
        MozeModyfikowac = MozeModyfikowac && CzyEdycjaWOkresie(bilans);
    EdycjaJednostki = bilans || CzyEdycjaJednostki();
}

// The type is trimmed and raised to capitals first, so " bilj" counts as BILJ.
bool TFrmInpQV::CzyTypBilansowy(const QString& typ)
{
    static const QStringList bilansowe{"BILJ", "BILL", "ZS", "ST", "FJ"};
    return bilansowe.contains(typ.trimmed().toUpper());
}

// An earlier connection is dropped first; otherwise a second call would leave two and refresh the
// view twice for each change.
void TFrmInpQV::PodlaczNaglowek()
{
    OdlaczNaglowek();
    if (!Modul || !Modul->SrcSpraw)
        return;
    // Another current version (a whole-record change) brings the buttons along; typing into the
    // header's fields does not.
    m_zmianaNaglowka = connect(Modul->SrcSpraw, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole && m_pokazany)
            WykonajAkcjeOkna([this] { OdswiezWidok(); });
    });
}

void TFrmInpQV::OdlaczNaglowek()
{
    if (m_zmianaNaglowka)
        disconnect(m_zmianaNaglowka);
    m_zmianaNaglowka = {};
}

// Pending input is saved before the band opens, so whatever is done there starts from stored data.
void TFrmInpQV::PrzedRozwinieciemPaska()
{
    ZapiszWszystko();
    PasekWersji->OdswiezOkres();
}

// Focus returns to the data only for a version whose DATAZAK is still open and which the user may
// modify. In other cases, including no versions at all, it stays on the band.
void TFrmInpQV::PoZwinieciuPaska()
{
    if (Wersje && CzyDataOtwarta(Wersje->FieldByName(QStringLiteral("DATAZAK")).Value()) && MozeModyfikowac)
        WykonajAkcjeOkna([this] { UstawFokus(); });
    else
        PasekWersji->setFocus();
}

// ---- virtual operations: the base behaviour ----------------------------------------------------

void TFrmInpQV::PodlaczModulDanych()
{
    // Without a module Wersje is null, and the methods below that use its fields or controls test
    // for that.
    Wersje = Modul ? Modul->MemSprawozd : nullptr;
    PasekWersji->PodlaczWersje(Wersje);
    PodlaczNaglowek();
}

void TFrmInpQV::OdswiezWidok()
{
    EdBl->clear();
    UstawPrzyciski();
}

void TFrmInpQV::UstawPrzyciski()
{
    ZastosujUklad(RegulyPrzyciskow(StanDoRegul()), *Przyciski, PasekWersji);
}

// Gathers what the button rules need. Without a current version the dates, the version number and
// the last-version flag keep the defaults of StanPrzyciskow.
StanPrzyciskow TFrmInpQV::StanDoRegul() const
{
    StanPrzyciskow s;
    s.TrybBufora = TrybBufora;
    s.MozeUsuwac = MozeUsuwac;
    s.MozeZamykac = MozeZamykac;
    s.MozeModyfikowac = MozeModyfikowac;
    s.EdycjaJednostki = EdycjaJednostki;
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    s.OtwieranieZak = konfiguracja && konfiguracja->OtwieranieZak;
    if (Wersje && Wersje->Active() && !Wersje->IsEmpty()) {
        s.DataZak = Wersje->FieldByName(QStringLiteral("DATAZAK")).Value();
        s.DataWyslania = Wersje->FieldByName(QStringLiteral("DATAWYSLANIA")).Value();
        s.Wersja = Wersje->FieldByName(QStringLiteral("WERSJA")).AsInteger();
        // The list is sorted by version, so the last record is the newest: record 3 of 3 gives
        // true, 2 of 3 gives false.
        s.OstatniaWersja = Wersje->RecNo() == Wersje->RecordCount();
        // Only asked when the answer can matter: it reads the database.
        if (!TrybBufora && MozeModyfikowac && EdycjaJednostki && dtmSprawAkt)
            s.MoznaKorygowac = CzyMoznaKorygowac();
    }
    return s;
}

void TFrmInpQV::UstawFokus() {}

// Each call needs a matching EnableTabele, or the controls bound to the versions stay frozen.
void TFrmInpQV::DisableTabele()
{
    if (Wersje)
        Wersje->DisableControls();
}

void TFrmInpQV::EnableTabele()
{
    if (Wersje)
        Wersje->EnableControls();
}

// The base window has no data tables of its own, so there is nothing to save and the parameter is
// unused.
void TFrmInpQV::ZapiszTabeleDanych(bool ZachowajBeforePost)
{
    Q_UNUSED(ZachowajBeforePost);
}

void TFrmInpQV::PrzygotujDoZapisu() {}

void TFrmInpQV::PrzygotujWydruk() {}

// Saves only the current header record, as the base has no other table.
void TFrmInpQV::ZapiszPrzedUsunieciem()
{
    ZapiszRekordTabeli(Wersje, false);
}
