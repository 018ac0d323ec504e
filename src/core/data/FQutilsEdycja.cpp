/*
 * Wraps the basic data-set operations with the care that shared data needs: handlers are silenced
 * and restored, changes are flushed, and the current record is found again after a re-reading.
 * PostX drives most of it, calling RefreshX and ForceCommit according to its flags, and
 * ForceCommit in turn relies on RefreshX. Failures mostly come back as a false or zero result
 * after a message, while PostX can also pass the exception on. For grids, WierszGrida is called
 * before a re-reading and its result goes to KombinacjaAlpejska afterwards. The look-ups at the
 * end move the current record and leave it where the search stopped.
 */
#include "core/data/FQutilsEdycja.h"

#include "core/ui/FQutilsKontrolki.h"
#include "core/data/FQutilsTransakcje.h"
#include "core/ui/PokazKomunikat.h"
#include "core/data/Zakladka.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/values/Values.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

namespace {

using Zdarzenie = db::DataSetEvent db::DataSet::*;

// Saves a data set's handlers and puts them back when it goes, whatever happened meanwhile.
class ZachowaneZdarzenia {
public:
    ZachowaneZdarzenia(db::DataSet& dataSet, std::initializer_list<Zdarzenie> zdarzenia) : m_dataSet(dataSet)
    {
        // The handlers are copied, not moved, so those that are not switched off keep working
        // while the guard lives.
        for (Zdarzenie z : zdarzenia)
            m_zachowane.emplace_back(z, dataSet.*z);
    }
    ~ZachowaneZdarzenia()
    {
        // The saved handler overwrites whatever is there: one assigned to a listed event during
        // the guard's life is lost. The data set must outlive the guard, which holds just a
        // reference.
        for (auto& [z, obsluga] : m_zachowane)
            m_dataSet.*z = std::move(obsluga);
    }
    // A second guard with the same saved handlers would put them back twice, possibly over newer
    // ones.
    ZachowaneZdarzenia(const ZachowaneZdarzenia&) = delete;
    ZachowaneZdarzenia& operator=(const ZachowaneZdarzenia&) = delete;

    // Pass only events named in the constructor's list; any other would be cleared and never
    // restored. Callers give a masked flag as the condition, so any bit of the mask is enough:
    // 0x10 & (0x01 | 0x10) is 0x10, which converts to true.
    void Wylacz(Zdarzenie z, bool wylacz)
    {
        if (wylacz)
            m_dataSet.*z = nullptr;
    }

private:
    db::DataSet& m_dataSet;
    std::vector<std::pair<Zdarzenie, db::DataSetEvent>> m_zachowane;
};

bool Edytowany(const db::DataSet& dataSet)
{
    return dataSet.State() == db::DataSetState::Edit || dataSet.State() == db::DataSetState::Insert;
}

bool TaSamaWartosc(const db::Field& pole, const QVariant& wartosc)
{
    // The sought value goes through the field's own conversion first, so that both sides are
    // compared as the field's type.
    return db::values::compare(pole.Value(), pole.convert(wartosc)) == 0;
}

// The grid's data set, when the grid shows one.
db::DataSet* ZbiorGrida(const QTableView* grid)
{
    auto* model = grid ? qobject_cast<db::DataSetModel*>(grid->model()) : nullptr;
    return model ? model->dataSet() : nullptr;
}

// How many data rows the grid shows whole (at least one).
int WidoczneWiersze(const QTableView* grid)
{
    const QHeaderView* naglowek = grid->verticalHeader();
    const int wysokosc = grid->viewport()->height();
    const int gora = naglowek->visualIndexAt(0);
    if (gora < 0)
        return 1;
    // Counting runs in visual order and stops at the first row whose bottom passes the viewport:
    // with a height of 100 and rows of 30 the bottoms are 30, 60, 90 and 120, which gives 3.
    int ile = 0;
    for (int v = gora; v < naglowek->count(); ++v) {
        const int wiersz = naglowek->logicalIndex(v);
        if (naglowek->isSectionHidden(wiersz))
            continue;
        if (grid->rowViewportPosition(wiersz) + grid->rowHeight(wiersz) > wysokosc)
            break;
        ++ile;
    }
    return std::max(1, ile);
}

int KolumnaBiezaca(const QTableView* grid)
{
    // The current column is kept when it is shown, so that re-selecting the record does not move
    // the user sideways; otherwise the first visible one is taken.
    const QModelIndex biezacy = grid->currentIndex();
    if (biezacy.isValid() && !grid->isColumnHidden(biezacy.column()))
        return biezacy.column();
    for (int k = 0; k < grid->model()->columnCount(); ++k)
        if (!grid->isColumnHidden(k))
            return k;
    return 0;
}

} // namespace

bool EditX(db::DataSet* dataSet, int flagi)
{
    if (!dataSet)
        return false;
    try {
        // The guard lives inside the try block, so the handlers are already back when the catch
        // branch reports the error.
        ZachowaneZdarzenia zdarzenia(*dataSet, {&db::DataSet::BeforeEdit, &db::DataSet::AfterEdit,
                                                &db::DataSet::BeforeInsert, &db::DataSet::AfterInsert});
        zdarzenia.Wylacz(&db::DataSet::BeforeEdit, flagi & (edBezBeforeEdit | edBezBeforeEdit2));
        zdarzenia.Wylacz(&db::DataSet::AfterEdit, flagi & (edBezAfterEdit | edBezAfterEdit2));
        zdarzenia.Wylacz(&db::DataSet::BeforeInsert, flagi & edBezBeforeInsert);
        zdarzenia.Wylacz(&db::DataSet::AfterInsert, flagi & edBezAfterInsert);
        dataSet->Edit();
    } catch (...) {
        ZglosBladKomunikat(QStringLiteral("FQutils.EditX"), QStringLiteral("Błąd w trakcie próby edycji danych."));
        return false;
    }
    // The state is checked rather than assumed, because Edit can return without an exception and
    // still leave the data set out of editing.
    return Edytowany(*dataSet);
}

bool EditDataSet(db::DataSet* dataSet, int flagi)
{
    return EditX(dataSet, flagi);
}

int PostX(db::DataSet* dataSet, int flagi, const QString& komunikat)
{
    if (!dataSet)
        return psBlad | psBrakZbioru;
    // Declared outside the try block, the guard keeps the handlers silenced through the flush and
    // refresh steps as well, and restores them on every way out, a rethrow included.
    ZachowaneZdarzenia zdarzenia(*dataSet, {&db::DataSet::BeforePost, &db::DataSet::AfterPost});
    try {
        // A data set that is not being edited skips the post, but the flush and refresh steps
        // below still run for it.
        if (Edytowany(*dataSet)) {
            zdarzenia.Wylacz(&db::DataSet::BeforePost, flagi & (psBezBeforePost | psBezBeforePost2));
            zdarzenia.Wylacz(&db::DataSet::AfterPost, flagi & (psBezAfterPost | psBezAfterPost2));
            dataSet->Post();
        }
        if (!(flagi & psBezZapisuBufora))
            BDEcommit(dataSet, true);
        if (flagi & psCommit)
            BDEcommit(dataSet, false);
        // The result of this refresh is ignored, unlike those of the two steps below, which end
        // the method with an error.
        if (flagi & psRefresh)
            RefreshX(dataSet, false);
        // ForceCommit is false for a closed data set too. The result is then 0x04 | 0x08 = 0x0C,
        // which is not zero, so callers must compare with psOK or test psBlad.
        if ((flagi & (psForceCommit | psForceCommit2)) && !ForceCommit(dataSet))
            return psBlad | psBladForceCommit;
        if ((flagi & psRefreshOtworz) && !RefreshX(dataSet, true))
            return psBlad | psBladRefresh;
        return psOK;
    } catch (...) {
        if (!komunikat.isEmpty())
            PokazKomunikat(komunikat, 0x12);
        // The message is shown first in either case; without the flag the original exception then
        // goes on to the caller.
        if (!(flagi & (psBezWyjatku | psBezWyjatku2)))
            throw;
        return psBlad;
    }
}

int PostDataSet(db::DataSet* dataSet, int flagi, const QString& komunikat)
{
    return PostX(dataSet, flagi, komunikat);
}

bool ForceCommit(db::DataSet* dataSet)
{
    if (!dataSet || !dataSet->Active())
        return false;
    // The bookmark is taken before the flush and the reopening, while the record it points to is
    // still current.
    const db::Bookmark zakladka = dataSet->GetBookmark();
    bool wynik = false;
    // RefreshX disables and enables the controls itself; this outer level keeps the grid still
    // until the bookmark has been applied too.
    dataSet->DisableControls();
    try {
        BDEcommit(dataSet, true);
        wynik = RefreshX(dataSet, true);
        if (wynik)
            IdzDoZakladki(dataSet, zakladka);
    } catch (...) {
        ZglosBladKomunikat(QStringLiteral("FQutils.ForceCommit"),
                           QStringLiteral("Błąd dostępu do danych w trakcie operacji zapisywania."));
        wynik = false;
    }
    // Standing after the catch block, this runs on success and on failure, which keeps the levels
    // balanced.
    dataSet->EnableControls();
    return wynik;
}

bool ForceCommitDataSet(db::DataSet* dataSet)
{
    return ForceCommit(dataSet);
}

bool RefreshX(db::DataSet* dataSet, bool otworz, const QString& polaKlucza, bool zachowajCzescioweKlucze)
{
    if (!dataSet || !dataSet->Active())
        return false;
    // The position is held through a pointer so that it can be destroyed at a chosen moment,
    // before the controls are enabled again.
    auto zakladka = std::make_unique<TZakladka>(dataSet, zachowajCzescioweKlucze, polaKlucza);
    const bool filtrowany = dataSet->Filtered();
    // A server's rows are only seen anew by a new reading: in server mode the data set is always
    // read again, with its filter off meanwhile.
    const bool serwer = JestInterbase();
    // Turning the filter off can throw before DisableControls is reached. The flag makes sure that
    // only a level really taken is given back at the end.
    bool wylaczone = false;
    bool wynik = false;
    try {
        if (serwer) {
            if (filtrowany)
                dataSet->SetFiltered(false);
            otworz = true;
        }
        dataSet->DisableControls();
        wylaczone = true;
        if (otworz) {
            dataSet->Close();
            dataSet->Open();
        } else {
            dataSet->Refresh();
        }
        // The filter returns before the record is sought, so the search already runs on the rows
        // the user will see.
        if (serwer)
            dataSet->SetFiltered(filtrowany);
        // Open may leave the data set closed without throwing; there is no record to return to
        // then, and the result stays false.
        if (dataSet->Active()) {
            zakladka->Przywroc();
            wynik = true;
        } else {
            PokazKomunikat(QStringLiteral("Błąd powtórnego dostępu do danych w trakcie operacji odczytywania "
                                          "aktualnych danych."),
                           0x2);
            zakladka->PoPrzywroceniu = true;
        }
        zakladka.reset();
    } catch (...) {
        ZglosBladKomunikat(QStringLiteral("FQutils.RefreshX"),
                           QStringLiteral("Błąd dostępu do danych w trakcie operacji odczytywania."));
        if (serwer) {
            // Setting the filter may fail as well. Unless caught here, the exception would leave
            // the method and skip EnableControls.
            try {
                dataSet->SetFiltered(filtrowany);
            } catch (...) {
            }
        }
        zakladka->PoPrzywroceniu = true;
        zakladka.reset();
        wynik = false;
    }
    if (wylaczone)
        dataSet->EnableControls();
    return wynik;
}

bool RefreshDataSet(db::DataSet* dataSet, bool otworz)
{
    return RefreshX(dataSet, otworz);
}

bool RefreshQuery(db::DataSet* zapytanie)
{
    // Outside server mode this is a plain Refresh; in server mode RefreshX would reopen whatever
    // is passed.
    return RefreshX(zapytanie, JestInterbase());
}

bool LocateX(db::DataSet* dataSet, const QString& polaKlucza, const QVariant& wartosci, int flagi)
{
    if (!dataSet)
        return false;
    try {
        if (flagi & lcOdswiez)
            dataSet->Refresh();
        // A failed re-reading ends the search at once, so false can mean either that no row
        // matched or that the data could not be read.
        if ((flagi & (lcRefreshOtworz | lcRefreshOtworz2)) && !RefreshX(dataSet, true))
            return false;
        db::LocateOptions opcje;
        if (flagi & lcBezWielkosciLiter)
            opcje |= db::CaseInsensitive;
        if (flagi & lcCzesciowyKlucz)
            opcje |= db::PartialKey;
        return dataSet->Locate(polaKlucza, wartosci, opcje);
    } catch (...) {
        ZglosBladKomunikat(QStringLiteral("FQutils.LocateX"),
                           QStringLiteral("Błąd dostępu do danych w trakcie operacji wyszukiwania."));
        return false;
    }
}

bool LocateDataSet(db::DataSet* dataSet, const QString& polaKlucza, const QVariant& wartosci, int flagi)
{
    return LocateX(dataSet, polaKlucza, wartosci, flagi);
}

bool ZnajdzWaznyWOkresie(db::DataSet* zapytanie, const QVariant& idQV, const QVariant& idVek, const QDate& dataPocz,
                         const QDate& dataKon)
{
    if (!zapytanie)
        return false;
    try {
        // Locate gives the starting row, and the loop then reads on while the unit stays the same.
        // This needs the rows of a unit to lie together; otherwise later ones are missed.
        if (!zapytanie->Locate(QStringLiteral("ID_QV;ID_VEK"), QVariantList{idQV, idVek}))
            return false;
        const db::Field& qv = zapytanie->FieldByName(QStringLiteral("ID_QV"));
        const db::Field& vek = zapytanie->FieldByName(QStringLiteral("ID_VEK"));
        const db::Field& dpocz = zapytanie->FieldByName(QStringLiteral("DPOCZ"));
        const db::Field& dkon = zapytanie->FieldByName(QStringLiteral("DKON"));
        while (!zapytanie->Eof() && TaSamaWartosc(qv, idQV) && TaSamaWartosc(vek, idVek)) {
            // For a year dataPocz is 31 December and dataKon 1 January. A row starting on 15 March
            // with no end passes both tests; one that ended the June before fails the second.
            if ((dpocz.IsNull() || dpocz.AsDate() <= dataPocz) && (dkon.IsNull() || dkon.AsDate() >= dataKon))
                return true;
            zapytanie->Next();
        }
    } catch (...) {
    }
    // Errors end here as well and look like a missing row. The record has usually moved by then,
    // so callers must not count on the old position.
    return false;
}

int WierszGrida(const QTableView* grid)
{
    const db::DataSet* dataSet = ZbiorGrida(grid);
    if (!dataSet || dataSet->RecNo() < 1)
        return -1;
    const QHeaderView* naglowek = grid->verticalHeader();
    const int gora = naglowek->visualIndexAt(0);
    if (gora < 0)
        return -1;
    // RecNo counts from 1 and the header from 0. Record 8 with row 5 at the top gives 7 - 5 = 2;
    // record 3 gives -3, above the screen.
    return naglowek->visualIndex(dataSet->RecNo() - 1) - gora;
}

void KombinacjaAlpejska(QTableView* grid, int wiersz)
{
    try {
        db::DataSet* dataSet = ZbiorGrida(grid);
        if (!dataSet)
            return;
        // Every level of disabling is lifted once, so that the grid reads the data set anew, and
        // then restored; a level of our own makes sure this happens also when none was set.
        const bool wylaczylem = !dataSet->ControlsDisabled();
        // With no level set before, one is added, lifted, restored and finally removed, ending at
        // 0. With two set before, both are lifted and restored, ending at 2.
        if (wylaczylem)
            dataSet->DisableControls();
        int poziomy = 0;
        while (dataSet->ControlsDisabled()) {
            dataSet->EnableControls();
            ++poziomy;
        }
        for (int i = 0; i < poziomy; ++i)
            dataSet->DisableControls();
        if (wylaczylem)
            dataSet->EnableControls();

        // An empty data set has no row to select or scroll to.
        if (dataSet->RecNo() < 1)
            return;
        // The grid takes over the data set's current record; the record itself never moves.
        const int rekord = dataSet->RecNo() - 1;
        const QModelIndex biezacy = grid->model()->index(rekord, KolumnaBiezaca(grid));
        if (grid->currentIndex() != biezacy)
            grid->setCurrentIndex(biezacy);
        // Measured after the selection, because setting the current index can itself scroll the
        // grid.
        if (WierszGrida(grid) != wiersz) {
            const QHeaderView* naglowek = grid->verticalHeader();
            // The wanted row may be negative or below the screen when the record had been scrolled
            // away. WidoczneWiersze is at least 1, so the upper bound is never under the lower
            // one, as clamp requires.
            const int cel = std::clamp(wiersz, 0, WidoczneWiersze(grid) - 1);
            // Record at position 20 wanted on row 4: row 16 goes to the top. For position 2 the
            // difference is -2, and the grid stays at its first row.
            const int gora = std::max(0, naglowek->visualIndex(rekord) - cel);
            grid->scrollTo(grid->model()->index(naglowek->logicalIndex(gora), biezacy.column()),
                           QAbstractItemView::PositionAtTop);
        }
        grid->update(biezacy);
    } catch (...) {
        // Nothing is passed on: a failure to reposition the grid must not break the operation that
        // re-read the data.
        ZglosWyjatek(QStringLiteral("FQutils.KombinacjaAlpejska"));
    }
}

bool UstawFokus(QWidget* kontrolka)
{
    if (!kontrolka || !kontrolka->isEnabled())
        return false;
    for (const QWidget* w = kontrolka; w; w = w->parentWidget())
        if (!w->isVisible())
            return false;
    kontrolka->setFocus(Qt::OtherFocusReason);
    // In a window that is not active the focus is not gained at once, so the result can be false
    // although the request was made.
    return kontrolka->hasFocus();
}

int SzerokoscPaskaPrzewijania()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

int SzerokoscKolumnGrida(const QTableView* grid, int kolumna, int margines)
{
    if (!grid || !grid->model() || kolumna < 0 || kolumna >= grid->model()->columnCount())
        return 0;
    // The margin is counted once per column: widths 50, 80 and 100 with column 1 left out and a
    // margin of 1 give 51 + 101 = 152.
    int suma = 0;
    for (int k = 0; k < grid->model()->columnCount(); ++k)
        if (k != kolumna && !grid->isColumnHidden(k))
            suma += grid->columnWidth(k) + margines;
    return suma;
}

bool ZnajdzKodPar(db::MemTable* tabela, const QVariant& kod)
{
    if (!tabela)
        return false;
    // The order of the attempts decides when several rows share the code: a blank PAR wins over an
    // empty one, and that over null.
    const QString pola = QStringLiteral("KOD;PAR");
    // A single blank, then an empty (not null) text, then null.
    for (const QVariant& par : {QVariant(QStringLiteral(" ")), QVariant(QStringLiteral("")), QVariant()})
        if (tabela->Locate(pola, QVariantList{kod, par}))
            return true;
    return false;
}

// Finds the matching position by moving through the query itself, so each field read refers to the
// row of the latest Locate. tylkoRodzic matters just for positions added by the user: it stops at
// their parent in the given year.
int ZnajdzPozycjeBilansuWRoku(db::DataSet* zapytanie, int idBilPoz, const QVariant& rok, bool tylkoRodzic)
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        if (!zapytanie)
            return 0;
        const QString id = QStringLiteral("ID_BILPOZ");
        const QString wRoku = QStringLiteral("ID_S_BILPOZ;ROK");
        auto pole = [zapytanie](const char* nazwa) -> const db::Field& {
            return zapytanie->FieldByName(QString::fromLatin1(nazwa));
        };
        if (!zapytanie->Locate(id, idBilPoz))
            return 0;
        // Positions of the dictionary keep their ID_S_BILPOZ from year to year; those the user
        // added hang under a dictionary position and are known by their name.
        const qint64 slownikowa = pole("ID_S_BILPOZ").AsLargeInt();
        if (slownikowa <= 9999)
            return zapytanie->Locate(wRoku, QVariantList{slownikowa, rok}) ? pole("ID_BILPOZ").AsInteger() : 0;
        // Parent and name are copied before the next Locate, which moves the record and with it
        // what the fields return.
        const QVariant rodzic = pole("PARENT").Value();
        const QString nazwa = pole("NAZWA").AsString().toUpper();
        if (!zapytanie->Locate(id, rodzic))
            return 0;
        // The current row is now the parent, so this takes the parent's ID_S_BILPOZ and looks for
        // it in the wanted year.
        if (!zapytanie->Locate(wRoku, QVariantList{pole("ID_S_BILPOZ").Value(), rok}))
            return 0;
        const int rodzicWRoku = pole("ID_BILPOZ").AsInteger();
        if (tylkoRodzic)
            return rodzicWRoku;
        // The name is sought only under the parent of that year, so equal names under other
        // parents do not match.
        if (!zapytanie->Locate(QStringLiteral("PARENT;NAZWA"), QVariantList{rodzicWRoku, nazwa}, db::CaseInsensitive))
            return 0;
        return pole("ID_BILPOZ").AsInteger();
    } catch (...) {
        return 0;
    }
}
