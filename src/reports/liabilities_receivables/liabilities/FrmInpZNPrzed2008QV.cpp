// The shared part of the older Rb-Z and Rb-N windows: layout, showing and closing, the version
// band, the buttons, saving, the commands and the printout.

#include "reports/liabilities_receivables/liabilities/FrmInpZNPrzed2008QV.h"

#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "reports/income_expenditure/ElementyOknaSprawozdania.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVNazwy.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/printing/PokazRaport.h"
#include "framework/printing/WczytajSzablonWydruku.h"
#include "framework/printing/dmDrukQV.h"

#include "core/errors/Wyjatki.h"
#include "core/services/WyborAdresata.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/DropDownToolButton.h"
#include "platform/ui/FieldBinders.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Drives one modal window over the shared data module, leaving the cells and the writing of the
// report to the derived windows' virtual methods. The constructor only builds controls; binding to
// data waits for the first show event, when FormShow runs and virtual calls reach the derived
// class. From then on a change of header or version goes through SetInpProp, which settles what
// may be edited and which buttons apply. Verification, approval, correction and printing save
// through ZapiszSprawozdanie before they go on. OdlaczZdarzenia undoes the binding and may be
// called twice.
TFrmInpZNPrzed2008QV::TFrmInpZNPrzed2008QV(const QString& typ, QWidget* parent) : ui::Dialog(parent), TypSpr(typ)
{
    setModal(true);
    Modul = dtmSprawQV_ZN;
    setWindowTitle(PodajNazweSprawozdania(TypSpr, false));
    UtworzUklad();
}

TFrmInpZNPrzed2008QV::~TFrmInpZNPrzed2008QV()
{
    // The derived part of the window is already gone here, so OdlaczTabele, called through
    // OdlaczZdarzenia, resolves to the empty version of this class. A derived window's own
    // OdlaczTabele can run only while the window is still whole, as from the callback in done().
    silenceChildren();
    OdlaczZdarzenia();
}

// ---- layout ------------------------------------------------------------------------------------

void TFrmInpZNPrzed2008QV::UtworzUklad()
{
    QLabel* lblData = nullptr;
    oknosprawozdania::UtworzDateSprawozdania(this, BandWybS, lblData, EdDataS);
    EdDataS->setToolTip(QStringLiteral("Data sporządzenia sprawozdania"));
    QToolButton* ButtonMetka = nullptr;
    oknosprawozdania::UtworzPrzyciskiJednostki(this, QStringLiteral("Metka sprawozdania ..."), BtnInfo, ButtonMetka);
    ButtonMetka->hide();   // the bar's own label button serves
    EdBl = new QPlainTextEdit(this);
    EdBl->setObjectName(QStringLiteral("EdBl"));
    EdBl->setReadOnly(true);
    EdBl->setFocusPolicy(Qt::NoFocus);
    EdBl->setFixedHeight(36);
    Przyciski = new TPasekPrzyciskow(this);
    using ui::NavButton;
    Przyciski->DBNavigator1->setVisibleButtons(NavButton::Edit | NavButton::Post | NavButton::Cancel | NavButton::Refresh);
    m_gora = new QWidget(this);
    auto* gora = oknosprawozdania::UlozGore(BandWybS, {lblData, EdDataS, BtnInfo});
    gora->setContentsMargins(0, 0, 0, 0);
    m_gora->setLayout(gora);
    // Comes last, since it connects to BtnInfo, Przyciski and BandWybS, which must exist by now.
    PodlaczPrzyciski();
}

void TFrmInpZNPrzed2008QV::UlozOkno(QWidget* srodek)
{
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(4, 4, 4, 4);
    uklad->setSpacing(3);
    uklad->addWidget(m_gora);
    uklad->addWidget(srodek, 1);
    uklad->addWidget(EdBl);
    uklad->addWidget(Przyciski);
}

void TFrmInpZNPrzed2008QV::PodlaczPrzyciski()
{
    // Turns a member function into a slot that runs it inside WykonajAkcjeOkna. The method pointer
    // is captured by copy, so the slot stays valid after this method returns.
    const auto akcja = [this](auto metoda) { return [this, metoda] { WykonajAkcjeOkna([this, metoda] { (this->*metoda)(); }); }; };
    TPasekPrzyciskow& p = *Przyciski;
    connect(BtnInfo, &QToolButton::clicked, this, [] { WykonajAkcjeOkna([] { PokazDaneJednostki(); }); });
    connect(p.BtnPomoc, &QToolButton::clicked, this,
            [] { WykonajAkcjeOkna([] { ShowHelp(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); }); });
    connect(p.BtnWeryfikuj, &QPushButton::clicked, this, akcja(&TFrmInpZNPrzed2008QV::BtnWeryfikujClick));
    connect(p.BtnZakoncz, &QPushButton::clicked, this, akcja(&TFrmInpZNPrzed2008QV::BtnZakonczClick));
    connect(p.BtnKor, &QPushButton::clicked, this, akcja(&TFrmInpZNPrzed2008QV::BtnKorClick));
    connect(p.btnUsunSpr, &QPushButton::clicked, this, akcja(&TFrmInpZNPrzed2008QV::btnUsunSprClick));
    connect(p.btnOtworzSpr, &QPushButton::clicked, this, akcja(&TFrmInpZNPrzed2008QV::btnOtworzSprClick));
    connect(p.BtnView, &QToolButton::clicked, this, akcja(&TFrmInpZNPrzed2008QV::BtnViewClick));
    connect(p.BtnUwagi, &QToolButton::clicked, this, akcja(&TFrmInpZNPrzed2008QV::SpeedButton2Click));
    connect(p.BtnMetka, &QToolButton::clicked, this, [this] { WykonajAkcjeOkna([this] { PokazMetke(this, MozeModyfikowac); }); });
    connect(p.BtnZamknij, &QToolButton::clicked, this, [this] { accept(); });
    // The address of ZapiszPrzyZamknieciu is handed over, not its value, so the menu shares the
    // flag that changeEvent and btnCloseBezZapisuClick set.
    PodlaczMenuZamkniecia(*p.BtnZamknij, this, [this]() -> TdtmSprawQV* { return Modul; }, &ZapiszPrzyZamknieciu);
    // The band opens only once everything is saved: a list row refused by its checks keeps it shut.
    BandWybS->PrzedOtwarciem = [this] { ZapiszWszystko(); };
    // The state is set first, then the rows are loaded, and the band collapses last: if loading
    // throws, collapse() is not reached.
    BandWybS->OnTak = [this] {
        WykonajAkcjeOkna([this] {
            TZapiszKursor kursor;
            kursor.UstawKlepsydre();
            SetInpProp();
            WczytajDane();
            BandWybS->collapse();
        });
    };
    BandWybS->PoZamknieciu = [this] {
        if (Edycja())
            PostawPierwszePole();
        else
            BandWybS->setFocus();
    };
}

// ---- showing and closing -----------------------------------------------------------------------

void TFrmInpZNPrzed2008QV::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_pokazany)
        return;
    // Set before FormShow runs, because FormShow can open a question box, and a show event
    // arriving meanwhile must not start it again.
    m_pokazany = true;
    WykonajAkcjeOkna([this] { FormShow(); });
    ZapiszPrzyZamknieciu = true;
}

// Becoming active again turns saving on closing back on. If a closing without saving is called
// off, its cleared flag lasts only until the next activation.
void TFrmInpZNPrzed2008QV::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_pokazany)
        ZapiszPrzyZamknieciu = true;
}

void TFrmInpZNPrzed2008QV::FormShow()
{
    if (!Modul)
        return;
    // A template that does not load leaves the report empty: the preview then prints nothing.
    Szablon = NazwaSzablonu();
    WczytajSzablonWydruku(frReport1(), Szablon);
    // Keeps the header handler below quiet while the fields are bound and the band is set up. It
    // turns true only after SetInpProp and the first focus are done.
    m_obslugaNaglowka = false;
    EdDataS->bind(Modul->SrcSpraw, QStringLiteral("DAT_SKW"));
    BandWybS->PodlaczWersje(Modul->MemSprawozd);
    PodlaczTabele();
    m_podlaczone = true;
    // Only notices that carry no field refresh the state; those that name a field are passed over.
    m_zmianaNaglowka = connect(Modul->SrcSpraw, &db::DataSource::dataChange, this, [this](db::Field* pole) {
        if (!pole && m_obslugaNaglowka)
            WykonajAkcjeOkna([this] { SetInpProp(); });
    });
    // Runs after PodlaczTabele and goes by object name: an edit whose name does not start with Ed_
    // gets neither the error description nor the key handling of eventFilter from here.
    for (ui::FieldLineEdit* e : findChildren<ui::FieldLineEdit*>())
        if (e->objectName().startsWith(QLatin1String("Ed_")))
            e->installEventFilter(this);
    ZainstalujFiltrKlawiszyEdycji(this, [] { return false; });
    // Both rights must be known before SetInpProp below, which passes them on to the button rules.
    MozeZamykac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Zamykanie sprawozdań"));
    MozeUsuwac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Usuwanie sprawozdań"));
    BandWybS->collapse();
    SetInpProp();
    PostawPierwszePole();
    m_obslugaNaglowka = true;
    // Asked only for a group unit, outside the import wizard and when editing is allowed. The sums
    // go into the tables without being saved here.
    if (Grupa && !ZBufora && CzyMoznaEdytowac() &&
        PokazKomunikat(QStringLiteral("Otwarte sprawozdanie sumaryczne - czy przeliczyć?"), 0x8 | 0x20) == mrTak)
        WstawSumyZGrupy(false);
}

// Guarded by m_podlaczone, so the destructor's call does nothing when closing has already
// detached, or when FormShow stopped for want of a module.
void TFrmInpZNPrzed2008QV::OdlaczZdarzenia()
{
    if (!m_podlaczone)
        return;
    m_podlaczone = false;
    disconnect(m_zmianaNaglowka);
    OdlaczTabele();
}

bool TFrmInpZNPrzed2008QV::eventFilter(QObject* obiekt, QEvent* zdarzenie)
{
    auto* pole = qobject_cast<QWidget*>(obiekt);
    if (pole && zdarzenie->type() == QEvent::FocusIn)
        PokazOpisBleduPola(pole, EdBl);
    if (pole && zdarzenie->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(zdarzenie);
        int klawisz = k->key();
        // The key goes by reference: KlawiszPola sets it to 0 to say it has used the key, and the
        // event then stops here instead of reaching the edit.
        WykonajAkcjeOkna([&] { KlawiszPola(pole, klawisz, k->modifiers()); });
        if (klawisz == 0)
            return true;
    }
    return ui::Dialog::eventFilter(obiekt, zdarzenie);
}

void TFrmInpZNPrzed2008QV::done(int result)
{
    // What cannot be saved stays on screen: a list row refused by its checks keeps the window.
    if (oknosprawozdania::ZakonczZamykanie(*this, [this] { OdlaczZdarzenia(); }))
        QDialog::done(result);
}

void TFrmInpZNPrzed2008QV::btnCloseBezZapisuClick()
{
    // Cleared before reject(), because reject() leads straight into done() and its closing steps.
    ZapiszPrzyZamknieciu = false;
    reject();
}

// ---- state -------------------------------------------------------------------------------------

bool TFrmInpZNPrzed2008QV::WersjaOtwarta() const
{
    return oknosprawozdania::WersjaOtwarta(Modul);
}

bool TFrmInpZNPrzed2008QV::Edycja() const
{
    return MozeModyfikowac && WersjaOtwarta();
}

void TFrmInpZNPrzed2008QV::SetInpProp()
{
    if (!Modul)
        return;
    EdBl->clear();
    const bool edycja = Edycja();
    // The amount checks belong to a module outside this window, so they are switched along with
    // it: on while the version can be edited, off otherwise.
    if (dtmInpQV)
        dtmInpQV->SprawdzajKwoty = edycja;
    UstawFormatyIEdycje(edycja);
    EdDataS->setEnabled(edycja);
    EdDataS->setReadOnly(!edycja);
    UstawPrzyciski();
}

void TFrmInpZNPrzed2008QV::UstawPrzyciski()
{
    if (!Modul)
        return;
    const StanPrzyciskow s =
        oknosprawozdania::StanPrzyciskowWersji(*Modul->MemSprawozd, ZBufora, MozeUsuwac, MozeZamykac, MozeModyfikowac, EdycjaJednostki);
    ZastosujUklad(RegulyPrzyciskow(s), *Przyciski, BandWybS);
}

// ---- saving ------------------------------------------------------------------------------------

void TFrmInpZNPrzed2008QV::PrzygotujWiersz(db::MemTable* tabela, int od)
{
    if (!tabela || !tabela->Active())
        return;
    // A row already being edited or inserted is left in that state, since Edit() is called only
    // from Browse.
    if (tabela->IsEmpty())
        tabela->Append();
    else if (tabela->State() == db::DataSetState::Browse)
        tabela->Edit();
    // The parameter od counts from 1 and Fields() from 0: with od = 4 the loop starts at
    // Fields(3), and the first three fields keep their nulls. It must be at least 1. Zero is
    // written only over null, so amounts already entered stay.
    for (int i = od - 1; i < tabela->FieldCount(); ++i) {
        db::Field& f = tabela->Fields(i);
        if (f.DataType() == db::FieldType::Float && !f.Calculated() && f.IsNull())
            f.SetAsFloat(0);
    }
    ZapiszRekord(tabela, false, false);
}

void TFrmInpZNPrzed2008QV::ZapiszNaglowek()
{
    if (Modul)
        oknosprawozdania::ZapiszNaglowek(*Modul, MozeModyfikowac, m_obslugaNaglowka);
}

void TFrmInpZNPrzed2008QV::ZapiszWszystko()
{
    // The header goes first, so it has been dealt with by the time a refused row makes
    // ZapiszSprawozdanie throw.
    ZapiszNaglowek();
    ZapiszSprawozdanie(false);
}

void TFrmInpZNPrzed2008QV::WstawSumyZGrupy(bool zapisz)
{
    db::MemTable* t = TabelaDanych();
    if (!Modul || !t)
        return;
    // Puts the table's read-only state back however the method ends, by early return or exception
    // too. The state is taken before SetReadOnly(false): for a locked table CanModify() is false,
    // tylkoOdczyt becomes true, and the lock returns only after the save below.
    struct Przywroc {
        db::MemTable* t;
        bool tylkoOdczyt;
        ~Przywroc() { t->SetReadOnly(tylkoOdczyt); }
    } przywroc{t, !t->CanModify()};
    t->SetReadOnly(false);
    if (!LiczZbiorcze())
        return;
    if (zapisz) {
        ZapiszSprawozdanie(false);
        ZapiszNaglowek();
    }
}

// ---- commands ----------------------------------------------------------------------------------

void TFrmInpZNPrzed2008QV::BtnWeryfikujClick()
{
    ZapiszSprawozdanie(false);
    ZapiszIWeryfikuj(ZBufora);
    PokazWynikWeryfikacji(false);
}

void TFrmInpZNPrzed2008QV::BtnZakonczClick()
{
    if (!SprawdzDateSprawozdania(true))
        return;
    ZapiszSprawozdanie(true);
    const bool zatwierdzone = ZatwierdzSprawozdanie();
    // Refreshed whether or not the approval went through, and before the printout is offered.
    SetInpProp();
    if (zatwierdzone && CzyDrukowac())
        BtnViewClick();
}

void TFrmInpZNPrzed2008QV::BtnKorClick()
{
    // The current version is saved first; if a refused row throws here, GenerujKorekte is not
    // reached.
    ZapiszSprawozdanie(false);
    GenerujKorekte();
    WczytajDane();
    SetInpProp();
}

void TFrmInpZNPrzed2008QV::btnUsunSprClick()
{
    if (!Modul)
        return;
    // Saving and refreshing go in as callbacks, so UsunWersje decides when they run.
    oknosprawozdania::UsunWersje(
        *this, *Modul, TypSpr, 0, ZapiszPrzyZamknieciu, [this] { ZapiszSprawozdanie(false); },
        [this] {
            SetInpProp();
            WczytajDane();
        });
}

void TFrmInpZNPrzed2008QV::btnOtworzSprClick()
{
    if (!oknosprawozdania::CofnijZatwierdzenieWersji(Modul))
        return;
    WczytajDane();
    SetInpProp();
}

void TFrmInpZNPrzed2008QV::SpeedButton2Click()
{
    db::MemTable* t = TabelaDanych();
    if (!Modul || !t)
        return;
    // Pending edits are posted first, because the remarks dialog works on the same data source as
    // this window.
    ZapiszDoUwag();
    TFrmUwagiQV uwagi(this);
    uwagi.setWindowTitle(QStringLiteral("Uwagi do sprawozdania jednostek organizacyjnych"));
    uwagi.UstawZrodlo(ZrodloDanych());
    // Follows MozeModyfikowac alone, not Edycja(), so the state of the version does not enter into
    // it here.
    uwagi.Edycja = MozeModyfikowac;
    uwagi.move(mapToGlobal(QPoint(0, 0)));
    uwagi.exec();
}

// ---- printing ----------------------------------------------------------------------------------

report::Report& TFrmInpZNPrzed2008QV::frReport1()
{
    // Created on first use and then kept, so the template loaded in FormShow is the one
    // BtnViewClick prints.
    if (!m_raport) {
        m_raport = std::make_unique<report::Report>();
        m_raport->setOwner(this);
        m_raport->setVariableHandler([this](const QString& nazwa) { return PodajZmiennaWydruku(nazwa, TypSpr); });
    }
    return *m_raport;
}

// AdresatPrzedZapisem() picks one of two places to ask for the addressee. When it is true, an
// answer other than 1 ends the command before anything is saved; when false, the report has
// already been saved by the time such an answer ends it.
void TFrmInpZNPrzed2008QV::BtnViewClick()
{
    if (!Modul)
        return;
    if (AdresatPrzedZapisem() && UstalAdresata() != 1)
        return;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    ZapiszNaglowek();
    ZapiszSprawozdanie(false);
    if (!AdresatPrzedZapisem() && UstalAdresata() != 1)
        return;
    Modul->DisableTabele();
    // Declared right after DisableTabele, so that ZakonczWydruk runs on the way out even when
    // registering the data or the preview throws.
    struct Koniec {
        TFrmInpZNPrzed2008QV* f;
        ~Koniec() { oknosprawozdania::ZakonczWydruk(*f->Modul, QStringLiteral("TFrmInpZNPrzed2008QV.BtnViewClick")); }
    } koniec{this};
    report::Report& r = frReport1();
    // The header data set shows the current version only.
    oknosprawozdania::KopiujNaglowekWydruku(m_naglowekWydruku, this, QStringLiteral("frDBDataSet1"), *Modul->MemSprawozd);
    r.registerDataSet(QStringLiteral("frDBDataSet1"), m_naglowekWydruku);
    if (dtmDrukQV) {
        dtmDrukQV->PrzygotujUwagi();
        r.registerDataSet(QStringLiteral("frDBDataSetUwagi"), dtmDrukQV->qrUwagi);
    }
    // The derived window adds its sets after the header and the remarks; PrzedPodgladem then gets
    // the report with these in place.
    PodlaczZbioryWydruku(r);
    PrzedPodgladem(r);
    if (!r.templ().isEmpty())
        PokazRaport(r, true, ProjektantSzablonu() ? -1 : 0, r.initialZoom(), false);
}

// ---- the opener ---------------------------------------------------------------------------------

void OtworzOknoZN2(const QString& typ, bool ZBufora, int IdBufora, const std::function<std::unique_ptr<TFrmInpZNPrzed2008QV>()>& utworz)
{
    OtwarcieSprawozdania otwarcie;
    otwarcie.Typ = typ;
    otwarcie.TrybBufora = ZBufora;
    otwarcie.IdBufora = IdBufora;
    KrokiOtwieracza kroki;
    // Makes the one table of this type writable; a typ other than "N" takes MemZ2. Returning true
    // lets the opening go on even without the module.
    kroki.WarunkiWstepne = [typ](OtwarcieSprawozdania&) {
        if (dtmSprawQV_ZN)
            (typ == QLatin1String("N") ? dtmSprawQV_ZN->MemN2 : dtmSprawQV_ZN->MemZ2)->SetReadOnly(false);
        return true;
    };
    // The factory utworz is held by reference, so kroki must not outlive this call. The flags are
    // set before the window is shown, because FormShow already reads them.
    kroki.UtworzFormularz = [&utworz](const OtwarcieSprawozdania& o, const StanOtwartegoSprawozdania& s) {
        std::unique_ptr<TFrmInpZNPrzed2008QV> forma = utworz();
        forma->MozeModyfikowac = s.CzyModyfikacja;
        forma->EdycjaJednostki = s.EdycjaJednostki;
        forma->ZBufora = o.TrybBufora;
        forma->Grupa = dtmSprawQV_ZN && CzyGrupaJednostek(dtmSprawQV_ZN->BazaSlownikow());
        return std::unique_ptr<QDialog>(std::move(forma));
    };
    OtworzFormularzSprawozdania(otwarcie, kroki);
}
