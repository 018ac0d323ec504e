// The lists of the Rb-Z window: the numbering of the module's list tables, the date checks of the
// contracts for later years, the numbering of a typed unit-list row, the group sums, the unit-list
// buttons and the navigator as the pages change.

#include "reports/liabilities_receivables/liabilities/FrmInpZ21QV.h"

#include "reports/liabilities_receivables/liabilities/KomorkiRbZ.h"
#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "framework/entry/PasekPrzyciskow.h"
#include "framework/entry/uPomocnikiWprowadzania.h"
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "core/errors/Wyjatki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataNavigator.h"
#include "platform/ui/FieldBinders.h"

#include <QSet>
#include <QTabWidget>

namespace {

// The contract checks: the two dates compared, the grid column selected and the message.
struct KontrolaDat {
    // A check fails only when the first date is later than the second; equal dates pass.
    const char* wczesniejsza;
    const char* pozniejsza;
    // Index of the grid column of the later date, the one the clerk is sent to. It follows the
    // column order of GridZB and must change with it.
    int kolumna;
    const char* komunikat;
};

// The order decides which message is shown, because the first failed check ends the loop. With a
// contract of May, a start in April and an end in March, the first entry reports the end against
// the start, and the contract date is not reached.
const KontrolaDat kKontroleDat[] = {
    {"ZBAS", "ZBAZ", 4, "Data zakończenia spłaty jest wcześniejsza od daty rozpoczęcia spłaty."},
    {"ZBBS", "ZBBZ", 8, "Data zakończenia spłaty jest wcześniejsza od daty rozpoczęcia spłaty."},
    {"ZBAP", "ZBAS", 3, "Data rozpoczęcia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania."},
    {"ZBAP", "ZBAZ", 4, "Data zakończenia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania."},
    {"ZBBP", "ZBBS", 7, "Data rozpoczęcia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania."},
    {"ZBBP", "ZBBZ", 8, "Data zakończenia spłaty jest wcześniejsza od daty zaciągnięcia zobowiązania."},
};

} // namespace

// Without a module the window's own flag decides alone.
bool TFrmInpZ21QV::ZdarzeniaWlaczone() const
{
    // The module loading a version (its own or, for a workbook, another unit's) is data, not typing.
    return ZdarzeniaAktywne && !(ModulZN() && ModulZN()->TrybPowtorzen == 2);
}

// ---- numbering ---------------------------------------------------------------------------------

void TFrmInpZ21QV::NumerujLP(db::MemTable* lista)
{
    // m_numerowanie keeps the numbering from starting itself again: a post made while rows are
    // renumbered comes back through AfterPost and must return here or in NumerujLPGdyTrzeba.
    if (!lista || !lista->Active() || m_numerowanie)
        return;
    m_numerowanie = true;
    // The flag is lowered in a destructor, so an exception from the renumbering cannot leave
    // numbering switched off for the rest of the window's life.
    struct Koniec {
        TFrmInpZ21QV* f;
        ~Koniec() { f->m_numerowanie = false; }
    } koniec{this};
    PrzenumerujLP(lista);
}

// The flag marks a list whose numbers are out of date. It is lowered only after the renumbering,
// so a call held back by m_numerowanie, or one broken off by an exception, leaves the work for a
// later post.
void TFrmInpZ21QV::NumerujLPGdyTrzeba(db::MemTable* lista, bool& flaga)
{
    if (!flaga || m_numerowanie)
        return;
    NumerujLP(lista);
    flaga = false;
}

void TFrmInpZ21QV::MemZ2ZBAfterInsert(db::DataSet& ds)
{
    // The number set below is only provisional: with the grid on row index 4 the new row gets 5.
    // The flag makes AfterPost number the whole list once the row is in.
    DoNumeracjiZB = true;
    if (ZdarzeniaWlaczone())
        ds.FieldByName(QStringLiteral("LP")).SetAsInteger(GridZB->currentRow() + 1);
}

// Dates are checked only for typed rows; rows loaded by the module and posts made by renumbering
// pass straight to ZerujPustePola. A pair with an empty date is skipped, so an unfinished contract
// can be posted.
void TFrmInpZ21QV::MemZ2ZBBeforePost(db::DataSet& ds)
{
    if (ZdarzeniaWlaczone() && !m_numerowanie) {
        for (const KontrolaDat& k : kKontroleDat) {
            const db::Field& od = ds.FieldByName(QLatin1String(k.wczesniejsza));
            const db::Field& d = ds.FieldByName(QLatin1String(k.pozniejsza));
            if (od.IsNull() || d.IsNull() || od.AsDate() <= d.AsDate())
                continue;
            // The page comes first, because a grid on a hidden page cannot take the focus. The
            // selected column then shows the clerk which date to correct.
            PCtrl->setCurrentWidget(tsCzesc5ZB);
            GridZB->setFocus(Qt::OtherFocusReason);
            GridZB->setSelectedIndex(k.kolumna);
            PokazKomunikat(QString::fromUtf8(k.komunikat), 0x1, QStringLiteral("Kalmeno"));
            // The message has already been shown, so the exception carries no text. It leaves
            // before ZerujPustePola and stops the post.
            throw EAbort(QString());
        }
    }
    ZerujPustePola(&ds);
}

void TFrmInpZ21QV::MemZ2JednostkiAfterPost(db::DataSet& ds)
{
    // This test also ends the recursion: the handler posts the row again, and that second call
    // finds LP filled and returns.
    if (!ds.FieldByName(QStringLiteral("LP")).IsNull())
        return;
    // A row brought in by loading already has its number, so LP only repeats NUMER and no new
    // number is looked for.
    if (!ZdarzeniaWlaczone()) {
        ds.Edit();
        ds.FieldByName(QStringLiteral("LP")).SetAsString(ds.FieldByName(QStringLiteral("NUMER")).AsString());
        ds.Post();
        return;
    }
    // The smallest number not below the row count that no row uses.
    const db::Bookmark wiersz = ds.GetBookmark();
    const int numer = ds.fieldIndex(QStringLiteral("NUMER"));
    QSet<int> uzyte;
    for (int r = 0; r < ds.RecordCount(); ++r) {
        const QVariant v = ds.valueAt(r, numer);
        if (!v.isNull())
            uzyte.insert(v.toInt());
    }
    // With 5 rows, the new one included, and the numbers 1, 2, 5 and 6 in use, the search starts
    // at 5, passes 5 and 6 and gives 7. The gap at 3 and 4 is not filled.
    int p = ds.RecordCount();
    while (uzyte.contains(p))
        ++p;
    // Edit works on the current row, so the cursor must be back on the row just posted before the
    // number is written.
    if (ds.BookmarkValid(wiersz))
        ds.GotoBookmark(wiersz);
    ds.Edit();
    ds.FieldByName(QStringLiteral("NUMER")).SetAsInteger(p);
    ds.FieldByName(QStringLiteral("LP")).SetAsString(QString::number(p));
    ds.Post();
}

// The handlers are attached once, guarded by m_obslugaList, and replace what the tables held. They
// capture this window, so OdlaczObslugeList has to run before the window is gone. Only the
// contract list has an insert handler and date checks.
void TFrmInpZ21QV::PodlaczObslugeList()
{
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m || m_obslugaList)
        return;
    m_obslugaList = true;
    m->MemZ2ZB->AfterInsert = [this](db::DataSet& ds) { MemZ2ZBAfterInsert(ds); };
    m->MemZ2ZB->BeforePost = [this](db::DataSet& ds) { MemZ2ZBBeforePost(ds); };
    m->MemZ2ZB->AfterDelete = [this](db::DataSet&) { NumerujLP(ModulZN()->MemZ2ZB); };
    m->MemZ2ZB->AfterPost = [this](db::DataSet&) { NumerujLPGdyTrzeba(ModulZN()->MemZ2ZB, DoNumeracjiZB); };
    // Part C to E amounts get no checks of their own here; empty fields are only filled before the
    // post.
    m->MemZ2KP->BeforePost = [](db::DataSet& ds) { ZerujPustePola(&ds); };
    m->MemZ2KP->AfterDelete = [this](db::DataSet&) { NumerujLP(ModulZN()->MemZ2KP); };
    m->MemZ2KP->AfterPost = [this](db::DataSet&) { NumerujLPGdyTrzeba(ModulZN()->MemZ2KP, DoNumeracjiKP); };
    m->MemZ2KZ->AfterDelete = [this](db::DataSet&) { NumerujLP(ModulZN()->MemZ2KZ); };
    m->MemZ2KZ->AfterPost = [this](db::DataSet&) { NumerujLPGdyTrzeba(ModulZN()->MemZ2KZ, DoNumeracjiKZ); };
    m->MemZ2PW->AfterDelete = [this](db::DataSet&) { NumerujLP(ModulZN()->MemZ2PW); };
    m->MemZ2PW->AfterPost = [this](db::DataSet&) { NumerujLPGdyTrzeba(ModulZN()->MemZ2PW, DoNumeracjiPW); };
    m->MemZ2Jednostki->AfterPost = [this](db::DataSet& ds) { MemZ2JednostkiAfterPost(ds); };
}

void TFrmInpZ21QV::OdlaczObslugeList()
{
    if (!m_obslugaList)
        return;
    m_obslugaList = false;
    // The global module pointer is read directly, and a module that is already gone leaves nothing
    // to detach.
    TdtmSprawQV_ZN* m = dtmSprawQV_ZN;
    if (!m)
        return;
    // Each event is cleared, not restored, also those this window never set. A handler put on
    // these tables by other code would be lost here.
    for (db::MemTable* t : {m->MemZ2ZB, m->MemZ2KP, m->MemZ2KZ, m->MemZ2PW, m->MemZ2Jednostki}) {
        t->AfterInsert = nullptr;
        t->BeforePost = nullptr;
        t->AfterDelete = nullptr;
        t->AfterPost = nullptr;
    }
}

// ---- group sums and the unit-list buttons ------------------------------------------------------

void TFrmInpZ21QV::WstawSumyZGrupy(bool zapisz)
{
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m)
        return;
    // The former state is kept because MemZ2 has to be writable while the sums go in, even for a
    // report that is shown read-only.
    const bool tylkoOdczyt = !m->MemZ2->CanModify();
    m->MemZ2->SetReadOnly(false);
    // The grids are told once at the end, not at every row the members bring (the renumbering of
    // the contract list after each of them included).
    const QList<db::MemTable*> tabele{m->MemZ2, m->MemZ2KP, m->MemZ2ZB, m->MemZ2KZ, m->MemZ2PW, m->MemZ2Jednostki};
    for (db::MemTable* t : tabele)
        t->DisableControls();
    // Restores the lock and wakes the grids when the function ends, also after an exception. It
    // lives past the block below, so the saving at the end still runs with MemZ2 writable and the
    // controls silent.
    struct Przywroc {
        db::MemTable* t;
        bool tylkoOdczyt;
        const QList<db::MemTable*>& tabele;
        ~Przywroc()
        {
            t->SetReadOnly(tylkoOdczyt);
            for (db::MemTable* tabela : tabele)
                tabela->EnableControls();
        }
    } przywroc{m->MemZ2, tylkoOdczyt, tabele};
    // The members' rows are data, not typing: no date checks, and the contract list numbered 1 to n
    // once they are all in, as renumbering after each of them would leave it.
    {
        // The former value is kept, not assumed to be true, so a caller that had already switched
        // the events off finds them off afterwards.
        const bool zdarzenia = ZdarzeniaAktywne;
        ZdarzeniaAktywne = false;
        m_numerowanie = true;
        struct Wlacz {
            TFrmInpZ21QV* f;
            bool zdarzenia;
            ~Wlacz()
            {
                f->m_numerowanie = false;
                f->ZdarzeniaAktywne = zdarzenia;
            }
        } wlacz{this, zdarzenia};
        m->LiczZbiorczeZ();
    }
    // The block above must have ended by now: with m_numerowanie still set, NumerujLP would return
    // without numbering anything.
    NumerujLP(m->MemZ2ZB);
    // The inserts of the members' rows raised this flag. The list has just been numbered, so the
    // next post need not do it again.
    DoNumeracjiZB = false;
    if (zapisz) {
        ZapiszSprawozdanie(false);
        ZapiszNaglowek();
    }
}

void TFrmInpZ21QV::Button1Click()
{
    if (ModulZN())
        ModulZN()->PrzenumerujJednostki();
}

void TFrmInpZ21QV::btnPrzepiszListeZClick()
{
    if (ModulZN())
        ModulZN()->PrzepiszListeJednostek();
}

// ---- the page change ---------------------------------------------------------------------------

void TFrmInpZ21QV::PCtrlChange(int strona)
{
    TdtmSprawQV_ZN* m = ModulZN();
    if (!m)
        return;
    ui::DataNavigator* nawigator = Przyciski->DBNavigator1;
    // Only the Delete button is changed; the others stay as they were. Delete is offered for lists
    // of rows and withheld on the pages that show a single record.
    const auto zUsuwaniem = [nawigator](db::DataSource* zrodlo, bool usuwanie) {
        ui::NavButtons b = nawigator->visibleButtons();
        b.setFlag(ui::NavButton::Delete, usuwanie);
        nawigator->setVisibleButtons(b);
        nawigator->setDataSource(zrodlo);
    };
    // A grid's first column and row, when it has rows.
    const auto doSiatki = [](ui::DataGrid* g) {
        g->setFocus(Qt::OtherFocusReason);
        g->setSelectedIndex(1);
        if (db::DataSet* ds = g->dataSet(); ds && !ds->IsEmpty())
            ds->First();
    };
    // A page without a branch here, or part 5 with its panel hidden, leaves the navigator on the
    // table of the page before.
    QWidget* s = PCtrl->widget(strona);
    if (s == TabSheet1 || s == TabSheet2) {
        zUsuwaniem(m->SrcZ2, false);
    } else if (s == tsCzesc4KP) {
        if (ui::FieldLineEdit* e = Edycja(rbz::PanelC, QStringLiteral("KPB")); e && e->isEnabled() && !e->isHidden())
            e->setFocus(Qt::OtherFocusReason);
        zUsuwaniem(m->SrcZ2KP, false);
    } else if (s == tsCzesc5ZB && pnlZobowSz->isVisibleTo(tsCzesc5ZB)) {
        // isVisibleTo asks whether the panel would show once its page does, so the answer does not
        // depend on the page already being on screen.
        doSiatki(GridZB);
        zUsuwaniem(m->SrcZ2ZB, true);
    } else if (s == tsCzescF) {
        doSiatki(ExRxDBGrid1);
        zUsuwaniem(m->SrcZ2Jednostki, true);
    }
}
