#pragma once
// What the Rb-27S, Rb-28S and Rb-28NWS entry windows build and run alike: the controls of the top
// bar, the grid with its look-up lists, the remarks and the error line, the export buttons and the
// menus' items, the wiring of the controls both kinds of window have, the first showing, the button
// rules and the editability of the current version, the remark button of the current row, saving
// the header, the error marks, the row remark, deleting and reopening a version, the one-row header
// of the printout and the end of a printout.
//
// The templates take the window itself: the controls, the flags and the actions named alike in
// both kinds of window.

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/PasekWersji.h"
#include "framework/entry/RegulyPrzyciskow.h"
#include "framework/entry/ZamykanieOkna.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"
#include "framework/store/dmSprawQV.h"

#include "core/ui/uPomoc.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/datasets/Field.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DropDownToolButton.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include <functional>
#include <initializer_list>

class QAction;
class QDialog;
class QEvent;
class QHBoxLayout;
class QLabel;
class QMenu;

namespace db {
class DataSource;
}

namespace ui {
class FieldDateEdit;
class FieldMemo;
class LookupList;
} // namespace ui

namespace oknosprawozdania {

// ---- the controls ---------------------------------------------------------------------------------

// The version band and the report date with its label.
void UtworzDateSprawozdania(QWidget* okno, TPasekWersji*& BandWybS, QLabel*& lblData, ui::FieldDateEdit*& EdDataS);
QToolButton* UtworzPrzycisk(QWidget* okno, const char* nazwa, const QString& tekst, const QString& podpowiedz);
// The orderings of the rows: section, chapter, paragraph or paragraph first.
void UtworzPrzyciskiPorzadku(QWidget* okno, QToolButton*& BtnSortD, QToolButton*& BtnSortP);
// The unit's details and the report's label.
void UtworzPrzyciskiJednostki(QWidget* okno, const QString& podpowiedzMetki, QToolButton*& BtnInfo, QToolButton*& ButtonMetka);
// Help, the row remark (two buttons) and the error marks.
void UtworzPrzyciskiWiersza(QWidget* okno, QToolButton*& SpeedButton1, QToolButton*& SpeedButton2, QToolButton*& btnIsU,
                            QToolButton*& BtnShowE);
// The band stretched, the controls at its right aligned to the top.
QHBoxLayout* UlozGore(TPasekWersji* BandWybS, std::initializer_list<QWidget*> prawa);
// The rows' grid and its two look-up lists.
ui::DataGrid* UtworzSiatke(QWidget* okno, const QString& nazwa, int szerokoscList, ui::LookupList*& RXLook1, ui::LookupList*& RXLook2);
// The current row's remark (read-only) and the error line.
void UtworzUwagiIBledy(QWidget* okno, ui::FieldMemo*& Uwagi, QPlainTextEdit*& EdBl);
// "E-Podpis" and the entry windows' hidden "Xlsx" button with its menu (PrzyciskiXlsx.h): the open
// report (also the button's click), every unit's report.
void UtworzPrzyciskiEksportu(QWidget* okno, QPushButton*& BtnEPodpis, ui::DropDownToolButton*& btnXlsx, QMenu*& XlsxMenu,
                             std::function<void()> jedno, std::function<void()> wszystkie);
// An item of a menu running `akcja` through WykonajAkcjeOkna.
QAction* DodajPozycje(QMenu* menu, QObject* kontekst, const QString& tekst, std::function<void()> akcja);

// The controls and the bottom bar both kinds of window wire alike to their actions, the close menu
// and the error line that tells the recorded error of the current cell while the marks are on.
template <typename Okno>
void PodlaczWspolnePrzyciski(Okno* o, ui::DataGrid* siatka)
{
    const auto pomoc = [] { WykonajAkcjeOkna([] { ShowHelp(QStringLiteral("2.3.1.2 Opis formularza sprawozdań"), true); }); };
    const auto metka = [o] { WykonajAkcjeOkna([o] { PokazMetke(o, o->MozeModyfikowac); }); };
    const auto uwaga = [o] { WykonajAkcjeOkna([o] { o->UwagiWierszaClick(); }); };
    QObject::connect(o->BtnInfo, &QToolButton::clicked, o, [] { WykonajAkcjeOkna([] { PokazDaneJednostki(); }); });
    QObject::connect(o->ButtonMetka, &QToolButton::clicked, o, metka);
    QObject::connect(o->SpeedButton1, &QToolButton::clicked, o, pomoc);
    QObject::connect(o->SpeedButton2, &QToolButton::clicked, o, uwaga);
    QObject::connect(o->btnIsU, &QToolButton::clicked, o, uwaga);
    QObject::connect(o->BtnShowE, &QToolButton::toggled, o, [o](bool on) { WykonajAkcjeOkna([o, on] { o->BtnShowEClick(on); }); });
    TPasekPrzyciskow& p = *o->Przyciski;
    QObject::connect(p.BtnPomoc, &QToolButton::clicked, o, pomoc);
    QObject::connect(p.BtnWeryfikuj, &QPushButton::clicked, o, [o] { WykonajAkcjeOkna([o] { o->BtnWeryfikujClick(); }); });
    QObject::connect(p.BtnZakoncz, &QPushButton::clicked, o, [o] { WykonajAkcjeOkna([o] { o->BtnZakonczClick(); }); });
    QObject::connect(p.BtnKor, &QPushButton::clicked, o, [o] { WykonajAkcjeOkna([o] { o->BtnKorClick(); }); });
    QObject::connect(p.btnUsunSpr, &QPushButton::clicked, o, [o] { WykonajAkcjeOkna([o] { o->btnUsunSprClick(); }); });
    QObject::connect(p.btnOtworzSpr, &QPushButton::clicked, o, [o] { WykonajAkcjeOkna([o] { o->btnOtworzSprClick(); }); });
    QObject::connect(p.BtnView, &QToolButton::clicked, o, [o] { WykonajAkcjeOkna([o] { o->Drukuj(false); }); });
    QObject::connect(p.BtnUwagi, &QToolButton::clicked, o, uwaga);
    QObject::connect(p.BtnMetka, &QToolButton::clicked, o, metka);
    QObject::connect(p.BtnZamknij, &QToolButton::clicked, o, [o] { o->accept(); });
    PodlaczMenuZamkniecia(*p.BtnZamknij, o, [o]() -> TdtmSprawQV* { return o->Modul; }, &o->ZapiszPrzyZamknieciu);
    QObject::connect(siatka, &ui::DataGrid::columnEntered, o, [o, siatka](int) {
        if (o->BledyWidoczne && siatka->selectedField())
            o->EdBl->setPlainText(PodajOpisBledu(siatka->selectedField()->FieldName()));
    });
}

// ---- showing ---------------------------------------------------------------------------------------

// The window's first showing: `pokaz` (its failure shown), then the grid focused and the final save
// on. A later showing does nothing.
void PierwszePokazanie(bool& pokazany, ui::DataGrid* siatka, bool& ZapiszPrzyZamknieciu, const std::function<void()>& pokaz);
// Activating a shown window gives the grid the focus and turns the final save back on.
void PoZmianieStanu(const QEvent* zdarzenie, const QWidget* okno, bool pokazany, ui::DataGrid* siatka, bool& ZapiszPrzyZamknieciu);

// What every showing starts from: the grid's first column taken as the previous one, the rights to
// approve and to delete reports read again, the error marks off and the version band closed.
template <typename Okno, typename SiatkaOkna>
void StanPoPokazaniu(Okno& o, SiatkaOkna& siatka)
{
    siatka.PoprzedniaKolumna = 1;
    o.MozeZamykac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Zamykanie sprawozdań"));
    o.MozeUsuwac = HasRight(QStringLiteral("Uprawnienia"), QStringLiteral("Usuwanie sprawozdań"));
    o.BledyWidoczne = false;
    siatka.ZaznaczBledy = false;
    o.BandWybS->collapse();
}

// ---- the current version ----------------------------------------------------------------------------

bool WersjaOtwarta(const TdtmSprawQV* modul);
bool WersjaZatwierdzona(const TdtmSprawQV* modul);

// The state the button rules read: the window's rights and mode, the configuration's reopening and
// the version under the header's cursor (the correction asked only when editing the unit's own
// report).
StanPrzyciskow StanPrzyciskowWersji(const db::MemTable& naglowek, bool ZBufora, bool MozeUsuwac, bool MozeZamykac, bool MozeModyfikowac,
                                    bool EdycjaJednostki);
// The signed printout's item and button follow the main window's electronic-signature mode
// (shown from 0 on, usable at 0); a window without a print menu gives none.
void UstawEPodpis(QMenu* PrintMenu, QPushButton* BtnEPodpis);
// The report date and the grid editable or only browsed.
void UstawEdycje(ui::FieldDateEdit* EdDataS, ui::DataGrid* siatka, bool edycja);

// The remark button coloured while the current row has a remark (the window's button colour
// otherwise).
void OznaczUwageWiersza(QToolButton* btnIsU, const db::MemTable& wiersze, const QWidget* okno);
// The current row is being typed in (edited or inserted).
bool WierszWEdycji(const db::MemTable& wiersze);

// ---- saving ---------------------------------------------------------------------------------------

// The header's last-change stamp; its own handler stays quiet while it is written.
void OznaczCzasZmiany(db::MemTable& naglowek, bool& ObslugaNaglowka);
// Posts the header; with the editing right also the empty-report flag and the stored headers.
void ZapiszNaglowek(TdtmSprawQV& modul, bool MozeModyfikowac, bool& ObslugaNaglowka);

// Esc or the title bar's close on a window with unsaved changes asks first: Tak closes with the
// final save ("Zamknij i zapisz zmiany"), Nie without it ("Zamknij bez zapisywania zmian"), Anuluj
// keeps the window. Whether the window may go on closing.
bool ZamknacZmienione(bool Zmieniony, bool& ZapiszPrzyZamknieciu);

// The final save of a closing window (the rows, then the header); what could not be saved stays on
// screen rather than being lost: false, the failure shown.
template <typename Okno>
bool ZapiszPrzedZamknieciem(Okno& o)
{
    if (!o.ZapiszPrzyZamknieciu)
        return true;
    if (!PrzeniesTekstyEdytorow(&o))
        return false;
    try {
        o.ZapiszSprawozdanie(false);
        o.ZapiszNaglowek();
    } catch (...) {
        ui::reportFailure();
        return false;
    }
    return true;
}

// Esc, the title bar's close and close(): with unsaved changes (a typed row not yet posted
// included) the clerk is asked first. Whether the window may close.
template <typename Okno>
bool MoznaOdrzucic(Okno& o)
{
    return ZamknacZmienione(o.Zmieniony || OknoMaWpisaneDane(&o), o.ZapiszPrzyZamknieciu);
}

// The end of a closing window: the final save, then `odlacz` detaches the window's events and the
// close menu is released. Whether the window may close.
template <typename Okno>
bool ZakonczZamykanie(Okno& o, const std::function<void()>& odlacz)
{
    if (!ZapiszPrzedZamknieciem(o))
        return false;
    odlacz();
    ZwolnijMenuZamkniecia(o.Modul, &o);
    return true;
}

// ---- actions --------------------------------------------------------------------------------------

// The error marks on (`zapisz` saves the report, which is verified and its error list opened) or off
// (the list closed); the button's tip follows. Whether they are on.
bool PrzelaczZaznaczeniaBledow(bool wlaczony, bool ZBufora, QToolButton* BtnShowE, const std::function<void()>& zapisz);
// The remark of the row of `kody` (DZIAL, ROZDZIAL, PAR, PAR4) in the remark dialog over the window.
void EdytujUwageWiersza(QWidget* okno, db::DataSource* wiersze, const QStringList& kody, bool Edycja);
// Deletes the current version once the user agrees, its rows (`zapiszWiersze`) and header posted
// first. The window closes when it was the only version; otherwise the versions are loaded again and
// `pokazWersje` shows the current one. No save on closing meanwhile.
void UsunWersje(QDialog& okno, TdtmSprawQV& modul, const QString& typ, int czast, bool& ZapiszPrzyZamknieciu,
                const std::function<void()>& zapiszWiersze, const std::function<void()>& pokazWersje);
// Reopens the current approved version; whether it was reopened.
bool CofnijZatwierdzenieWersji(TdtmSprawQV* modul);

// ---- printing -------------------------------------------------------------------------------------

// The header's current row alone in `kopia` (made on first use, named `nazwa`), the data set the
// templates read the header from.
void KopiujNaglowekWydruku(db::MemTable*& kopia, QObject* wlasciciel, const QString& nazwa, const db::MemTable& naglowek);
// After a printout: the module's tables enabled again and the signatories' query closed (a failure
// recorded under `miejsce`).
void ZakonczWydruk(TdtmSprawQV& modul, const QString& miejsce);

} // namespace oknosprawozdania
