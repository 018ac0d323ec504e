/*
 * Builds the controls of a report window and carries out the steps such windows share: first
 * showing, edit mode, saving, deleting a version, closing and printing. The functions keep no
 * state of their own; the window passes in its controls, its data module and its flags, several of
 * them by reference. The flag ZapiszPrzyZamknieciu links showing, activation, deletion and
 * closing: it tells whether closing should still save. ObslugaNaglowka is lowered while code, not
 * the clerk, writes to the header. What the buttons may do is computed from the header's current
 * record.
 */
#include "ElementyOknaSprawozdania.h"

#include "framework/entry/FrmUwagiQV.h"
#include "framework/entry/PasekWersji.h"
#include "framework/export/PrzyciskiXlsx.h"
#include "framework/forms/dmInpQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PokazKomunikat.h"
#include "mainform/MainForm.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/FieldBinders.h"
#include "platform/ui/LookupList.h"

#include <QAction>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>

namespace oknosprawozdania {

// ---- the controls ---------------------------------------------------------------------------------

void UtworzDateSprawozdania(QWidget* okno, TPasekWersji*& BandWybS, QLabel*& lblData, ui::FieldDateEdit*& EdDataS)
{
    // The controls are children of the window, which deletes them; the references only hand the
    // pointers to the caller.
    BandWybS = new TPasekWersji(okno);
    BandWybS->setObjectName(QStringLiteral("BandWybS"));
    lblData = new QLabel(QStringLiteral("Data sprawozdania"), okno);
    EdDataS = new ui::FieldDateEdit(okno);
    EdDataS->setObjectName(QStringLiteral("EdDataS"));
}

// The name becomes the object name, by which the button can be found among the window's children.
QToolButton* UtworzPrzycisk(QWidget* okno, const char* nazwa, const QString& tekst, const QString& podpowiedz)
{
    auto* b = new QToolButton(okno);
    b->setObjectName(QLatin1String(nazwa));
    b->setText(tekst);
    b->setToolTip(podpowiedz);
    return b;
}

void UtworzPrzyciskiJednostki(QWidget* okno, const QString& podpowiedzMetki, QToolButton*& BtnInfo, QToolButton*& ButtonMetka)
{
    BtnInfo = UtworzPrzycisk(okno, "BtnInfo", QStringLiteral("i"), QStringLiteral("Informacje o j.s.t."));
    BtnInfo->setIcon(okno->style()->standardIcon(QStyle::SP_MessageBoxInformation));
    ButtonMetka = UtworzPrzycisk(okno, "ButtonMetka", QStringLiteral("Metka"), podpowiedzMetki);
}

void UtworzPrzyciskiPorzadku(QWidget* okno, QToolButton*& BtnSortD, QToolButton*& BtnSortP)
{
    BtnSortD = UtworzPrzycisk(okno, "BtnSortD", QStringLiteral("D-R-P"), QStringLiteral("Uporządkowanie wg\r\nDział Rozdział Paragraf"));
    BtnSortP = UtworzPrzycisk(okno, "BtnSortP", QStringLiteral("P-D-R"), QStringLiteral("Uporządkowanie wg\r\nParagraf Dział Rozdział "));
}

void UtworzPrzyciskiWiersza(QWidget* okno, QToolButton*& SpeedButton1, QToolButton*& SpeedButton2, QToolButton*& btnIsU,
                            QToolButton*& BtnShowE)
{
    SpeedButton1 = UtworzPrzycisk(okno, "SpeedButton1", QStringLiteral("?"), QStringLiteral("Pomoc"));
    SpeedButton2 = UtworzPrzycisk(okno, "SpeedButton2", QStringLiteral("Uwaga"), QStringLiteral("Uwaga do bieżącego wiersza"));
    btnIsU = UtworzPrzycisk(okno, "btnIsU", QStringLiteral("U"), QStringLiteral("Uwaga do bieżącego wiersza"));
    BtnShowE = UtworzPrzycisk(okno, "BtnShowE", QStringLiteral("Błędy"), QStringLiteral("Pokaż błędy"));
    // Checkable because the button keeps an on or off state, matching the switch made in
    // PrzelaczZaznaczeniaBledow.
    BtnShowE->setCheckable(true);
}

// The version bar takes the spare width, while the widgets of prawa keep their size, in the given
// order, at the top right. The layout returned has no parent yet: the caller must install it in
// the window.
QHBoxLayout* UlozGore(TPasekWersji* BandWybS, std::initializer_list<QWidget*> prawa)
{
    auto* gora = new QHBoxLayout;
    gora->addWidget(BandWybS, 1);
    auto* p = new QHBoxLayout;
    for (QWidget* w : prawa)
        p->addWidget(w);
    gora->addLayout(p);
    gora->setAlignment(p, Qt::AlignTop);
    return gora;
}

// Makes the grid and two look-up lists that share one minimum width. Connecting them to data is
// left to the caller.
ui::DataGrid* UtworzSiatke(QWidget* okno, const QString& nazwa, int szerokoscList, ui::LookupList*& RXLook1, ui::LookupList*& RXLook2)
{
    auto* siatka = new ui::DataGrid(okno);
    siatka->setObjectName(nazwa);
    RXLook1 = new ui::LookupList(okno);
    RXLook1->setObjectName(QStringLiteral("RXLook1"));
    RXLook1->setMinimumWidth(szerokoscList);
    RXLook2 = new ui::LookupList(okno);
    RXLook2->setObjectName(QStringLiteral("RXLook2"));
    RXLook2->setMinimumWidth(szerokoscList);
    return siatka;
}

void UtworzUwagiIBledy(QWidget* okno, ui::FieldMemo*& Uwagi, QPlainTextEdit*& EdBl)
{
    Uwagi = new ui::FieldMemo(okno);
    Uwagi->setObjectName(QStringLiteral("Uwagi"));
    Uwagi->setReadOnly(true);
    Uwagi->setFixedHeight(40);
    EdBl = new QPlainTextEdit(okno);
    EdBl->setObjectName(QStringLiteral("EdBl"));
    EdBl->setReadOnly(true);
    // Without focus a click on the error text does not take the keyboard away from the grid.
    EdBl->setFocusPolicy(Qt::NoFocus);
    EdBl->setFixedHeight(36);
}

// The menu and the button both get the single-report action: the menu receives a copy, the button
// the original. The menu must therefore be made first, since jedno is empty after the move.
void UtworzPrzyciskiEksportu(QWidget* okno, QPushButton*& BtnEPodpis, ui::DropDownToolButton*& btnXlsx, QMenu*& XlsxMenu,
                             std::function<void()> jedno, std::function<void()> wszystkie)
{
    BtnEPodpis = new QPushButton(QStringLiteral("E-Podpis"), okno);
    BtnEPodpis->setObjectName(QStringLiteral("BtnEPodpis"));
    XlsxMenu = UtworzMenuXlsx(okno, jedno, std::move(wszystkie));
    btnXlsx = UtworzPrzyciskXlsx(okno, XlsxMenu, std::move(jedno));
}

QAction* DodajPozycje(QMenu* menu, QObject* kontekst, const QString& tekst, std::function<void()> akcja)
{
    QAction* a = menu->addAction(tekst);
    // With kontekst as the receiver, the connection ends when that object is destroyed, so the
    // action cannot run on a window that is gone. The call goes through WykonajAkcjeOkna, as the
    // first showing does.
    QObject::connect(a, &QAction::triggered, kontekst, [akcja = std::move(akcja)] { WykonajAkcjeOkna(akcja); });
    return a;
}

// ---- showing ---------------------------------------------------------------------------------------

void PierwszePokazanie(bool& pokazany, ui::DataGrid* siatka, bool& ZapiszPrzyZamknieciu, const std::function<void()>& pokaz)
{
    if (pokazany)
        return;
    // Raised before pokaz runs, so that a second show event arriving meanwhile, for instance
    // through a message box, does not start it again.
    pokazany = true;
    WykonajAkcjeOkna(pokaz);
    siatka->setFocus();
    ZapiszPrzyZamknieciu = true;
}

// Each return to the window turns saving on close back on, even if other code has just lowered the
// flag. UsunWersje has to allow for this around its message boxes. Activations before the first
// showing are ignored.
void PoZmianieStanu(const QEvent* zdarzenie, const QWidget* okno, bool pokazany, ui::DataGrid* siatka, bool& ZapiszPrzyZamknieciu)
{
    if (zdarzenie->type() == QEvent::ActivationChange && okno->isActiveWindow() && pokazany) {
        ZapiszPrzyZamknieciu = true;
        // A look-up list open for the clerk (dropped while a message box held the window) keeps
        // the focus the window comes back with.
        const auto* lista = qobject_cast<const ui::LookupList*>(okno->focusWidget());
        if (!lista || !lista->isDroppedDown())
            siatka->setFocus();
    }
}

// ---- the current version ----------------------------------------------------------------------------

namespace {

// Gives nullptr for a missing module, a closed table or an empty one, which spares the two callers
// these checks.
const db::MemTable* WersjaNaglowka(const TdtmSprawQV* modul)
{
    const db::MemTable* n = modul ? modul->MemSprawozd : nullptr;
    return n && n->Active() && !n->IsEmpty() ? n : nullptr;
}

} // namespace

// Without a header record this and WersjaZatwierdzona are both false, so "not open" must not be
// read as "approved".
bool WersjaOtwarta(const TdtmSprawQV* modul)
{
    const db::MemTable* n = WersjaNaglowka(modul);
    return n && CzyDataOtwarta(n->FieldByName(QStringLiteral("DATAZAK")).Value());
}

bool WersjaZatwierdzona(const TdtmSprawQV* modul)
{
    const db::MemTable* n = WersjaNaglowka(modul);
    return n && CzyDataZatwierdzona(n->FieldByName(QStringLiteral("DATAZAK")).Value());
}

// Collects what the buttons depend on without touching a control. With no header record the fields
// taken from it keep their defaults, while the rights passed in are still filled.
StanPrzyciskow StanPrzyciskowWersji(const db::MemTable& naglowek, bool ZBufora, bool MozeUsuwac, bool MozeZamykac, bool MozeModyfikowac,
                                    bool EdycjaJednostki)
{
    StanPrzyciskow s;
    s.TrybBufora = ZBufora;
    s.MozeUsuwac = MozeUsuwac;
    s.MozeZamykac = MozeZamykac;
    s.MozeModyfikowac = MozeModyfikowac;
    s.EdycjaJednostki = EdycjaJednostki;
    const TKonfiguracja* k = KonfiguracjaSzkieletu();
    // A missing configuration counts as the option being off.
    s.OtwieranieZak = k && k->OtwieranieZak;
    if (naglowek.Active() && !naglowek.IsEmpty()) {
        s.DataZak = naglowek.FieldByName(QStringLiteral("DATAZAK")).Value();
        s.DataWyslania = naglowek.FieldByName(QStringLiteral("DATAWYSLANIA")).Value();
        s.Wersja = naglowek.FieldByName(QStringLiteral("WERSJA")).AsInteger();
        // Compares the position with the count: record 3 of 3 is the last version, record 2 of 3
        // is not. This holds only while the header table is ordered by version.
        s.OstatniaWersja = naglowek.RecNo() == naglowek.RecordCount();
        // The correction check is made only when the clerk could use its answer: outside the
        // buffer, with the right to modify and with the unit editable.
        if (!ZBufora && MozeModyfikowac && EdycjaJednostki)
            s.MoznaKorygowac = CzyMoznaKorygowac();
    }
    return s;
}

void UstawEPodpis(QMenu* PrintMenu, QPushButton* BtnEPodpis)
{
    // Zero shows and enables signing, a positive value shows it disabled, a negative one hides it.
    // Without a main form it counts as zero. The menu may be null, the button may not.
    const int podpis = MainForm ? MainForm->StanPodpisu : 0;
    for (QAction* a : PrintMenu ? PrintMenu->actions() : QList<QAction*>())
        if (a->objectName() == QLatin1String("ActionPodpis")) {
            a->setVisible(podpis >= 0);
            a->setEnabled(podpis == 0);
        }
    BtnEPodpis->setVisible(podpis >= 0);
    BtnEPodpis->setEnabled(podpis == 0);
}

void UstawEdycje(ui::FieldDateEdit* EdDataS, ui::DataGrid* siatka, bool edycja)
{
    EdDataS->setEnabled(edycja);
    EdDataS->setReadOnly(!edycja);
    using ui::GridOption;
    // Without editing, the grid selects whole rows and keeps the selection visible when it loses
    // focus; with editing, single cells can be entered.
    if (edycja)
        siatka->setOptions(GridOption::Editing | GridOption::Titles | GridOption::ColLines | GridOption::RowLines |
                           GridOption::ConfirmDelete | GridOption::CancelOnExit);
    else
        siatka->setOptions(GridOption::Titles | GridOption::ColLines | GridOption::RowLines | GridOption::RowSelect |
                           GridOption::AlwaysShowSelection | GridOption::ConfirmDelete | GridOption::CancelOnExit);
}

void OznaczUwageWiersza(QToolButton* btnIsU, const db::MemTable& wiersze, const QWidget* okno)
{
    const db::Field* u = wiersze.FindField(QStringLiteral("UWAGI"));
    // A remark made only of spaces counts as none, and so does a table without the UWAGI column.
    const bool jest = u && !wiersze.IsEmpty() && !u->AsString().trimmed().isEmpty();
    QPalette pal = btnIsU->palette();
    pal.setColor(QPalette::Button, jest ? QColor(128, 128, 0) : okno->palette().color(QPalette::Button));
    btnIsU->setPalette(pal);
    // The palette colour is filled in only for a row with a remark; otherwise the button keeps its
    // usual look.
    btnIsU->setAutoFillBackground(jest);
}

bool WierszWEdycji(const db::MemTable& wiersze)
{
    return wiersze.State() == db::DataSetState::Edit || wiersze.State() == db::DataSetState::Insert;
}

// ---- saving ---------------------------------------------------------------------------------------

void OznaczCzasZmiany(db::MemTable& naglowek, bool& ObslugaNaglowka)
{
    if (!naglowek.Active() || naglowek.IsEmpty())
        return;
    const bool poprzednia = ObslugaNaglowka;
    ObslugaNaglowka = false;
    // A record already being edited or inserted is left in that state, and the Post below then
    // stores its pending changes together with the time.
    if (naglowek.State() == db::DataSetState::Browse)
        naglowek.Edit();
    naglowek.FieldByName(QStringLiteral("LastModify")).SetAsDateTime(QDateTime::currentDateTime());
    naglowek.Post();
    ObslugaNaglowka = poprzednia;
}

// Posts the header record even without the right to modify; writing the headers out needs that
// right.
void ZapiszNaglowek(TdtmSprawQV& modul, bool MozeModyfikowac, bool& ObslugaNaglowka)
{
    ZapiszRekord(modul.MemSprawozd, false, true);
    if (!MozeModyfikowac)
        return;
    // The header's own handler stays quiet while the empty-report flag is written.
    struct Przywroc {
        bool& flaga;
        bool wartosc;
        ~Przywroc() { flaga = wartosc; }
    } przywroc{ObslugaNaglowka, ObslugaNaglowka};
    // Przywroc has already copied the old value, so it comes back even if one of the calls below
    // throws.
    ObslugaNaglowka = false;
    // Comes before ZapiszNaglowki so that the flag it sets is part of what is written.
    UstawBrakDanych();
    modul.ZapiszNaglowki();
}

// ---- actions --------------------------------------------------------------------------------------

bool PrzelaczZaznaczeniaBledow(bool wlaczony, bool ZBufora, QToolButton* BtnShowE, const std::function<void()>& zapisz)
{
    if (wlaczony) {
        // The order matters: the rows are saved, then verified, and only then are the errors
        // opened, so the marks match what the clerk sees.
        zapisz();
        ZapiszIWeryfikuj(ZBufora);
        if (dtmInpQV)
            dtmInpQV->OtworzBledy();
        BtnShowE->setToolTip(QStringLiteral("Ukryj zaznaczenia błędów"));
    } else {
        BtnShowE->setToolTip(QStringLiteral("Pokaż błędy"));
        if (dtmInpQV)
            dtmInpQV->ZamknijBledy();
    }
    return wlaczony;
}

// The codes are section, chapter and a paragraph in two parts: 750, 75011, 401 and 0 give "Uwaga
// do dz. 750, rozdz. 75011, par. 4010". A missing code becomes empty text, because value()
// tolerates a short list.
void EdytujUwageWiersza(QWidget* okno, db::DataSource* wiersze, const QStringList& kody, bool Edycja)
{
    TFrmUwagiQV uwaga(okno);
    uwaga.setWindowTitle(QStringLiteral("Uwaga do dz. ") + kody.value(0) + QStringLiteral(", rozdz. ") + kody.value(1) +
                         QStringLiteral(", par. ") + kody.value(2) + kody.value(3));
    uwaga.UstawZrodlo(wiersze);
    uwaga.Edycja = Edycja;
    uwaga.move(okno->mapToGlobal(QPoint(0, 0)));
    uwaga.exec();
}

// Tells whether the window may close and saves nothing itself. Yes leaves ZapiszPrzyZamknieciu
// raised, No lowers it, and any other answer keeps the window open. Nothing is asked when there
// are no changes or the flag is already down.
bool ZamknacZmienione(bool Zmieniony, bool& ZapiszPrzyZamknieciu)
{
    if (!Zmieniony || !ZapiszPrzyZamknieciu)
        return true;
    switch (PokazKomunikat(QStringLiteral("Sprawozdanie zawiera niezapisane zmiany. Zapisać je przed zamknięciem okna?"), 0x8 | 0x80)) {
    case mrTak:
        return true;
    case mrNie:
        ZapiszPrzyZamknieciu = false;
        return true;
    default:
        return false;
    }
}

// Asks, posts pending edits, deletes, and then either closes the window or shows the remaining
// versions. Saving on close is off during the deletion and is restored on each path that leaves
// the window open.
void UsunWersje(QDialog& okno, TdtmSprawQV& modul, const QString& typ, int czast, bool& ZapiszPrzyZamknieciu,
                const std::function<void()>& zapiszWiersze, const std::function<void()>& pokazWersje)
{
    if (!modul.MemSprawozd->Active() || modul.MemSprawozd->IsEmpty())
        return;
    if (PokazKomunikat(QStringLiteral("Czy usunąć aktualne sprawozdanie z bazy danych?"), 0x1 | 0x20) != mrTak)
        return;
    ZapiszPrzyZamknieciu = false;
    try {
        zapiszWiersze();
        ZapiszRekord(modul.MemSprawozd, false, true);
    } catch (...) {
        // What could not be posted stays, and is saved on closing as before.
        ZapiszPrzyZamknieciu = true;
        throw;
    }
    db::MemTable& n = *modul.MemSprawozd;
    // Counted before the deletion, because this decides later whether anything is left to show.
    const bool jedynaWersja = n.RecordCount() == 1;
    if (!modul.UsunSprawozdanie(n.FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), czast)) {
        PokazKomunikat(QStringLiteral("Sprawozdania nie można usunąć"), 0x1);
        ZapiszPrzyZamknieciu = true;
        return;
    }
    PokazKomunikat(QStringLiteral("Sprawozdanie zostało usunięte"), 0x4);
    if (jedynaWersja) {
        // The message box may have re-activated the window, which turns the final save back on.
        ZapiszPrzyZamknieciu = false;
        okno.reject();
        return;
    }
    // The version list is read again before the view is refreshed, and saving on close returns
    // only once a remaining version is shown.
    modul.WczytajWersje(typ, czast);
    pokazWersje();
    ZapiszPrzyZamknieciu = true;
}

// False also when there is no module or no current version, so the caller needs no check of its
// own.
bool CofnijZatwierdzenieWersji(TdtmSprawQV* modul)
{
    if (!modul || !modul->MemSprawozd->Active() || modul->MemSprawozd->IsEmpty())
        return false;
    return modul->CofnijZatwierdzenie(modul->MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
}

// ---- printing -------------------------------------------------------------------------------------

void KopiujNaglowekWydruku(db::MemTable*& kopia, QObject* wlasciciel, const QString& nazwa, const db::MemTable& naglowek)
{
    if (!kopia) {
        kopia = new db::MemTable(wlasciciel);
        kopia->SetName(nazwa);
    }
    // The table is closed and its old columns removed before new ones are added; otherwise a
    // second printing would add them twice.
    kopia->Close();
    kopia->ClearFields();
    for (int i = 0; i < naglowek.FieldCount(); ++i)
        kopia->AddField(naglowek.Fields(i).FieldName(), naglowek.Fields(i).DataType(), naglowek.Fields(i).Size());
    kopia->CreateTable();
    if (naglowek.Active() && !naglowek.IsEmpty()) {
        kopia->Append();
        // Copying by index works because the columns were added in the header's own order.
        for (int i = 0; i < naglowek.FieldCount(); ++i)
            kopia->Fields(i).SetValue(naglowek.Fields(i).Value());
        kopia->Post();
    }
}

void ZakonczWydruk(TdtmSprawQV& modul, const QString& miejsce)
{
    // The controls come back first, so a failure while closing the signatures query cannot leave
    // the window frozen. That failure is reported and goes no further.
    modul.EnableTabele();
    try {
        if (modul.QVSPRAWOZDpodpisy)
            modul.QVSPRAWOZDpodpisy->Close();
    } catch (...) {
        ZglosBlad(miejsce, QString(), true, QStringLiteral("(QVSPRAWOZDpodpisy.Close)"), true);
    }
}

} // namespace oknosprawozdania
