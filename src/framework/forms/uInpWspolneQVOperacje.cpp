/*
 * Saves, flags, verifies and renumbers the data of the open report, working on the memory tables
 * of the report module in use. Saving posts pending edits, derives NoData from the amounts and
 * stores the header; verification then runs on that state, and the counters in the reloaded header
 * decide which result is shown. An empty report is never verified by the combined save. A
 * module-wide flag records a verification that could not be carried out, since the boolean result
 * alone cannot tell that from a failed check.
 */
#include "framework/forms/uInpWspolneQVOperacje.h"

#include "framework/verification/DataModule1QV.h"
#include "framework/verification/FrmBledyQV.h"
#include "framework/forms/dmInpQV.h"
#include "framework/forms/uInpWspolneQV.h"
#include "framework/forms/uInpWspolneQVBiezacy.h"

#include "core/data/FQutilsTransakcje.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/uTekstyFlagi.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/ProgressDlg.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>

namespace {

// The last verification ZapiszIWeryfikuj started could not be done.
bool g_weryfikacjaNieWykonana = false;

// The tables besides the data table whose amounts count for the empty-report test.
QStringList TabeleDodatkoweKwot(const QString& typ)
{
    // For N the extra table counts only when CzyPostac2008 holds; otherwise the data table alone
    // decides.
    if (typ == QLatin1String("N"))
        return CzyPostac2008(typ) ? QStringList{QStringLiteral("MemN21B")} : QStringList{};
    if (typ == QLatin1String("ZN"))
        return {QStringLiteral("MemZN2N")};
    if (typ == QLatin1String("Z"))
        return {QStringLiteral("MemZ2KZ"), QStringLiteral("MemZ2PW"), QStringLiteral("MemZ2KP"), QStringLiteral("MemZ2ZB")};
    if (typ == QLatin1String("PRBZ"))
        return {QStringLiteral("MEmPRBZF"), QStringLiteral("MEmPRBZK"), QStringLiteral("MemPRBZP")};
    if (typ == QLatin1String("RBZZ"))
        return {QStringLiteral("MemRBZZdu")};
    return {};
}

// A data set of the report module by its component name, whatever the case of the name.
db::DataSet* SkladnikModulu(const QString& nazwa)
{
    // Component names differ in case ("MEmPRBZF" beside "MemPRBZP"), so an exact comparison could
    // miss a table and its amounts would be left out of the empty-report test. Without an open
    // report module Modul() throws.
    for (db::DataSet* ds : inpqv::Modul().findChildren<db::DataSet*>())
        if (ds->objectName().compare(nazwa, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

// Sets NoData (and AUTOSUM when asked) of an open version by its amounts.
void UstawFlagiNaglowka(const bool* autoSum)
{
    // A version with an approval date after 1999-01-01 keeps its stored flags, whatever its
    // amounts are now.
    if (!inpqv::WersjaOtwarta())
        return;
    db::MemTable& n = inpqv::Naglowek();
    inpqv::ZatwierdzEdycje(n);
    // Computed before Edit, so an exception while the amounts are read does not leave the header
    // in edit state.
    const bool brak = CzyBrakKwot(inpqv::TypNaglowka());
    n.Edit();
    n.FieldByName(QStringLiteral("NoData")).SetAsString(FlagaTN(brak));
    // A null pointer means that AUTOSUM stays as it is.
    if (autoSum)
        n.FieldByName(QStringLiteral("AUTOSUM")).SetAsString(FlagaTN(*autoSum));
    n.Post();
}

// Restores a data set's before-post handler whatever happens while it is suspended.
class ZawieszenieBeforePost {
public:
    ZawieszenieBeforePost(db::DataSet& ds, bool zawies) : m_ds(ds), m_zawieszone(zawies)
    {
        // The exchange leaves the data set without a handler, so Post runs none until the
        // destructor puts it back, also when Post throws.
        if (m_zawieszone)
            m_handler = std::exchange(m_ds.BeforePost, nullptr);
    }
    ~ZawieszenieBeforePost()
    {
        if (m_zawieszone)
            m_ds.BeforePost = std::move(m_handler);
    }

private:
    // Held by reference: the data set must outlive this object.
    db::DataSet& m_ds;
    bool m_zawieszone;
    db::DataSetEvent m_handler;
};

} // namespace

// ---- save and verify -----------------------------------------------------------------------

bool ZapiszIWeryfikuj(bool PominNaglowek)
{
    // Cleared before any early return, so an empty report does not inherit the flag of an earlier
    // run.
    g_weryfikacjaNieWykonana = false;
    if (dtmInpQV)
        dtmInpQV->ZamknijBledy();
    // PominNaglowek skips both header saves of this method; NoData of an open version is still
    // recomputed in memory.
    if (!PominNaglowek)
        ZapiszNaglowekSprawozdania();
    db::MemTable& n = inpqv::Naglowek();
    const QString typ = inpqv::TypNaglowka();
    db::DataSet* dane = ZnajdzTabeleDanych(typ);
    if (!dane) {
        PokazKomunikat(QStringLiteral("Nie znaleziono komponentu dla sprawozdania ") + typ + QStringLiteral(" w module dmSprawQV."),
                       0x2);
        RaiseAbort(QStringLiteral("ZapiszIWeryfikuj"));
    }
    // The row being edited must be in the table before the flag is derived from the amounts.
    inpqv::ZatwierdzEdycje(*dane);
    UstawFlagiNaglowka(nullptr);
    if (!PominNaglowek)
        inpqv::Modul().ZapiszNaglowki();
    // False here means that nothing was verified, while OstatniaWeryfikacjaNieWykonana also stays
    // false.
    if (n.FieldByName(QStringLiteral("NoData")).AsString().trimmed() == QLatin1String("T"))
        return false;
    bool wynik = true;
    // Type W in the form tested by CzyPostacGrpwRb28S skips verification and answers true.
    if (typ != QLatin1String("W") || !CzyPostacGrpwRb28S(dtmMainQV->DBi_QV()))
        wynik = UruchomWeryfikacje(typ);
    // The counters the verification wrote are shown from the reloaded header.
    PrzeladujWersje(typ, n.FieldByName(QStringLiteral("CZAST")).AsInteger());
    return wynik;
}

// The tables, cursor and progress window are restored after the catch block, not by destructors.
// An exception inside the try, a silent abort included, therefore becomes the answer false with
// the flag set. Code added before the try or after the catch has no such protection.
bool UruchomWeryfikacje(const QString& typ)
{
    // The override cursor needs a GUI application; under a plain QCoreApplication the cast gives
    // null and the cursor is left alone.
    const bool kursor = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (kursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    TdtmSprawQV& modul = inpqv::Modul();
    modul.DisableTabele();
    auto* postep = new TfrmProgress;
    postep->ProgressBar->setFormat(QStringLiteral("Weryfikacja..."));
    postep->ProgressBar->setTextVisible(true);
    postep->show();
    bool wynik = false;
    try {
        // Must precede each use of DataModule1QV below.
        if (!UtworzModulBledow())
            throw Exception(QStringLiteral("Brak modułu weryfikacji"));
        db::MemTable& n = inpqv::Naglowek();
        const int idSpraw = n.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        // The module only borrows the bar; the pointer is cleared below before the window that
        // holds it is deleted.
        DataModule1QV->ProgressBar = postep->ProgressBar;
        DataModule1QV->ROK = n.FieldByName(QStringLiteral("ROK")).AsString().trimmed();
        DataModule1QV->OKRES = n.FieldByName(QStringLiteral("OKRES")).AsString().trimmed();
        // The public-debt rules read the stored rows of the version, not the memory tables.
        if (typ == QLatin1String("PRBN") || typ == QLatin1String("PRBZ"))
            DataModule1QV->PowiazZapisaneWiersze(typ, idSpraw);
        db::MemTable* stan = BiezacyMemMain();
        const QString typVek = stan ? stan->FieldByName(QStringLiteral("TYPVEK")).AsString().trimmed() : QString();
        wynik = DataModule1QV->SprawdzFormularz(idSpraw, typ, typVek, QStringLiteral("VEK"),
                                                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("definicjaQV.pas")),
                                                0, 0);
        // A run can return normally and still report that it was not carried out.
        g_weryfikacjaNieWykonana = DataModule1QV->PrzebiegNieWykonany();
    } catch (...) {
        g_weryfikacjaNieWykonana = true;
        ZglosBlad(QStringLiteral("UruchomWeryfikacje"), QStringLiteral("Weryfikacja sprawozdania nie została wykonana."), true,
                  QString(), true);
    }
    modul.EnableTabele();
    // The module may still be missing when its creation failed. Both row queries are closed
    // whatever the type.
    if (DataModule1QV) {
        DataModule1QV->ProgressBar = nullptr;
        if (db::SqlQuery* q = DataModule1QV->ZapytanieWierszy(QStringLiteral("PRBN")))
            q->Close();
        if (db::SqlQuery* q = DataModule1QV->ZapytanieWierszy(QStringLiteral("PRBZ")))
            q->Close();
    }
    if (kursor)
        QApplication::restoreOverrideCursor();
    postep->hide();
    delete postep;
    return wynik;
}

bool OstatniaWeryfikacjaNieWykonana()
{
    return g_weryfikacjaNieWykonana;
}

void PokazWynikWeryfikacji(bool UkryjSkok)
{
    db::MemTable& n = inpqv::Naglowek();
    const auto licznik = [&n](const char* nazwa) { return n.FieldByName(QString::fromLatin1(nazwa)).AsInteger(); };
    // Tested before the counters: ZapiszIWeryfikuj skips verification of an empty report, so its
    // counters do not describe the present data.
    if (n.FieldByName(QStringLiteral("NoData")).AsString().trimmed() == QLatin1String("T"))
        PokazKomunikat(QStringLiteral("Brak danych."), 0x4);
    else if (licznik("CountB") + licznik("CountO") + licznik("CountI") == 0)
        PokazKomunikat(QStringLiteral("Dane poprawne."), 0x4);
    else
        PokazListeBledow(inpqv::TypNaglowka(), UkryjSkok ? 1 : 0, 0, false);
}

// ---- header and the empty-report flag ------------------------------------------------------

void ZapiszNaglowekSprawozdania()
{
    // The order matters: post the header edit, set NoData, then save, so that the stored header
    // carries the new flag.
    inpqv::ZatwierdzEdycje(inpqv::Naglowek());
    UstawBrakDanych();
    inpqv::Modul().ZapiszNaglowki();
}

void UstawBrakDanych()
{
    UstawFlagiNaglowka(nullptr);
}

void UstawBrakDanychIAutoSum(bool AutoSum)
{
    UstawFlagiNaglowka(&AutoSum);
}

// One non-zero amount in the data table or an extra table makes the report non-empty. An extra
// table that the module lacks is passed over.
bool CzyBrakKwot(const QString& typ)
{
    db::DataSet* dane = ZnajdzTabeleDanych(typ);
    // A type without a data table has no entry form: it is never taken for an empty report.
    if (!dane || !CzyZeroweKwoty(dane))
        return false;
    for (const QString& nazwa : TabeleDodatkoweKwot(typ))
        if (db::DataSet* ds = SkladnikModulu(nazwa); ds && !CzyZeroweKwoty(ds))
            return false;
    return true;
}

bool CzyZeroweKwoty(db::DataSet* ds)
{
    if (!ds)
        return false;
    // The test is not purely a read: it posts a pending edit, with the before-post handler in
    // place, so that the values just typed count.
    inpqv::ZatwierdzEdycje(*ds);
    if (ds->IsEmpty())
        return true;
    // Only Float columns count as amounts; codes and numbers held in other field types do not make
    // a report non-empty.
    QList<int> kwoty;
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i).DataType() == db::FieldType::Float)
            kwoty << i;
    // Read row by row in place: the cursor (and the grid over it) does not move.
    for (int wiersz = 0; wiersz < ds->RecordCount(); ++wiersz)
        for (int i : kwoty)
            if (CzyKwotaNiezerowa(ds->valueAt(wiersz, i)))
                return false;
    return true;
}

bool CzyKwotaNiezerowa(const QVariant& wartosc)
{
    // Cells are tested one at a time, not summed, so 100 and -100 do not cancel out. Null counts
    // as zero.
    return !wartosc.isNull() && wartosc.toDouble() != 0;
}

void ZerujPustePola(db::DataSet* ds)
{
    // Works only inside an edit already begun and leaves posting to the caller.
    if (!ds || (ds->State() != db::DataSetState::Edit && ds->State() != db::DataSetState::Insert))
        return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        db::Field& f = ds->Fields(i);
        if (f.DataType() == db::FieldType::Float && !f.Calculated() && f.IsNull())
            f.SetAsFloat(0);
    }
}

void PrzenumerujLP(db::MemTable* lista)
{
    if (!lista || !lista->Active())
        return;
    lista->DisableControls();
    const db::Bookmark miejsce = lista->GetBookmark();
    // The destructor restores the row and then the controls on each way out, also when a post
    // throws. The row comes first, so the grid wakes up on the right record.
    struct Koniec {
        db::MemTable* lista;
        db::Bookmark miejsce;
        ~Koniec()
        {
            if (lista->BookmarkValid(miejsce))
                lista->GotoBookmark(miejsce);
            lista->EnableControls();
        }
    } koniec{lista, miejsce};
    const int lp = lista->fieldIndex(QStringLiteral("LP"));
    const int wierszy = lista->RecordCount();
    // Read in place; only a row whose number is wrong is visited and written.
    for (int r = 0; r < wierszy; ++r) {
        const QVariant v = lista->valueAt(r, lp);
        // Numbers 1, 2, 4, 5 leave the first two rows untouched and rewrite the others as 3 and 4;
        // a null number is rewritten too.
        if (!v.isNull() && v.toInt() == r + 1)
            continue;
        // valueAt counts rows from 0, SetRecNo from 1.
        lista->SetRecNo(r + 1);
        lista->Edit();
        lista->Fields(lp).SetAsInteger(r + 1);
        // Neither the before-post handler nor a commit runs for a renumbered row.
        ZapiszRekord(lista, false, false);
    }
}

// ---- records -------------------------------------------------------------------------------

void ZapiszRekord(db::DataSet* ds, bool ZachowajBeforePost, bool Zatwierdz)
{
    // Without a pending edit nothing happens, not even the commit asked for by Zatwierdz.
    if (!ds || (ds->State() != db::DataSetState::Edit && ds->State() != db::DataSetState::Insert))
        return;
    {
        // The inner block ends the suspension before the commit, so the handler is back by then.
        // If Post throws, the commit is skipped.
        ZawieszenieBeforePost zawieszenie(*ds, !ZachowajBeforePost);
        ds->Post();
    }
    if (Zatwierdz)
        BDEcommit(ds);
}
