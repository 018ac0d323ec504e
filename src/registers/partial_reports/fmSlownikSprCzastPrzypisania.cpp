// The working list of assignments of the window "Słownik sprawozdań cząstkowych": loaded from
// SPRCZAST_QV, changed by the clerk with its marks, written back in one transaction.

#include "fmSlownikSprCzast.h"

#include "TabelaSprCzast.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"
#include "registers/ZapytaniaRejestrow.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

namespace sprczastprzypisania {

// Edits to assignments are collected in the in-memory table m_przypisania, where the STATUS mark
// of a row decides which SQL statement the next save sends for it. The table normally shows just
// the rows of the current partial report that are not marked DoUsuniecia, so code that must see
// all rows first opens a BezPowiazania scope. PrzedZapisemPrzypisania runs before every Post and
// raises the mark of a stored row whose dates now differ from their _ZAP copies. ZapiszPrzypisania
// collects the marked rows, writes them to the database and resets the marks only after the
// commit. UtworzListePrzypisan has to run before the other methods, with m_sprCzast already
// created.
const QString kCzast = QStringLiteral("CZAST");
const QString kIdQv = QStringLiteral("ID_QV");
const QString kStatus = QStringLiteral("STATUS");
const QString kKlucz = QStringLiteral("CZAST;ID_QV");

// Reduces a database or field value to a plain date. Null, invalid and unconvertible values all
// become an empty QVariant, so a missing date has one form in comparisons and in SQL parameters.
QVariant DataPrzypisania(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const QDate d = v.toDate();
    return d.isValid() ? QVariant(d) : QVariant();
}

// Compares by calendar day: 2024-03-01 10:15 equals 2024-03-01. Two missing dates count as equal,
// because both give an invalid QDate, while a missing and a present one differ.
bool TaSamaData(const QVariant& a, const QVariant& b)
{
    return DataPrzypisania(a).toDate() == DataPrzypisania(b).toDate();
}

// One row of the working list as it is written.
struct WierszPrzypisania {
    int czast;
    int idQv;
    QVariant dpocz;
    QVariant dkon;
    int status;
};

} // namespace sprczastprzypisania

using namespace sprczastprzypisania;

// The whole working list, the hidden rows included, while it is walked or changed; the link to
// the current partial report and the hiding of removed rows come back afterwards.
struct TfrmSlownikSprCzast::BezPowiazania {
    // Works as a scope guard, so the link and the filter also come back when an exception leaves
    // the block. Do not nest two of them: the end of the inner one would restore the link and the
    // filter while the outer block is still walking the list.
    TfrmSlownikSprCzast* okno;
    explicit BezPowiazania(TfrmSlownikSprCzast* o) : okno(o)
    {
        okno->m_przypisania->DisableControls();
        okno->m_przypisania->SetMasterSource(nullptr, QString(), QString());
        okno->m_przypisania->SetFiltered(false);
    }
    ~BezPowiazania()
    {
        // The link and the filter return before the controls are enabled, so the grid does not
        // show the rows of other partial reports or the removed ones.
        okno->PowiazListe();
        okno->m_przypisania->EnableControls();
    }
};

void TfrmSlownikSprCzast::UtworzListePrzypisan()
{
    m_przypisania = new db::MemTable(this);
    m_przypisania->SetName(QStringLiteral("MemPrzypisania"));
    m_przypisania->AddField(kCzast, db::FieldType::Integer);
    m_przypisania->AddField(kIdQv, db::FieldType::Integer);
    m_przypisania->AddField(QStringLiteral("DPOCZ"), db::FieldType::Date);
    m_przypisania->AddField(QStringLiteral("DKON"), db::FieldType::Date);
    m_przypisania->AddField(QStringLiteral("URZAD"), db::FieldType::String, 252);
    m_przypisania->AddField(kStatus, db::FieldType::Integer);
    // The dates as stored: a removed row assigned again is changed only when its dates differ.
    m_przypisania->AddField(QStringLiteral("DPOCZ_ZAP"), db::FieldType::Date);
    m_przypisania->AddField(QStringLiteral("DKON_ZAP"), db::FieldType::Date);
    // One row per pair of partial report and unit. A removed row keeps its key until the save,
    // which is why Przypisz looks for it before appending.
    m_przypisania->AddIndex(QStringLiteral("KLUCZ"), kKlucz, db::UniqueIndex);
    // Rows marked DoUsuniecia stay in the table for the save and are merely hidden from the clerk.
    m_przypisania->SetOnFilterRecord([](db::DataSet& ds) { return ds.FieldByName(kStatus).AsInteger() != DoUsuniecia; });
    m_przypisania->BeforePost = [this](db::DataSet& ds) { PrzedZapisemPrzypisania(ds); };
    m_przypisania->CreateTable();
    // The order's fields are found in the open table.
    m_przypisania->SetIndexName(QStringLiteral("KLUCZ"));
    PowiazListe();
}

// Called at creation and at the end of every BezPowiazania scope; both settings belong together,
// since the guard switches both off.
void TfrmSlownikSprCzast::PowiazListe()
{
    m_przypisania->SetMasterSource(m_sprCzast, kCzast, kCzast);
    m_przypisania->SetFiltered(true);
}

// Only an edit of a row marked Zapisane is examined. Nowe must remain so that the save inserts the
// row, and DoUsuniecia so that it deletes it; appended rows are in the Insert state and pass
// unchanged.
void TfrmSlownikSprCzast::PrzedZapisemPrzypisania(db::DataSet& ds)
{
    if (ds.State() != db::DataSetState::Edit || ds.FieldByName(kStatus).AsInteger() != Zapisane)
        return;
    // Stored 2024-01-01 and edited to 2024-02-01 gives Zmienione. Setting the date back later
    // leaves that mark, because the check above returns early, and the save then updates the row
    // with the same dates.
    if (!TaSamaData(ds.FieldByName(QStringLiteral("DPOCZ")).Value(), ds.FieldByName(QStringLiteral("DPOCZ_ZAP")).Value()) ||
        !TaSamaData(ds.FieldByName(QStringLiteral("DKON")).Value(), ds.FieldByName(QStringLiteral("DKON_ZAP")).Value()))
        ds.FieldByName(kStatus).SetAsInteger(Zmienione);
}

// Returns 0 when there is no usable partial report: table closed, empty, or a row still being
// inserted. Callers must test for 0 before using the result as a key.
int TfrmSlownikSprCzast::BiezacyCzast() const
{
    if (!m_sprCzast->Active() || m_sprCzast->IsEmpty() || m_sprCzast->State() == db::DataSetState::Insert)
        return 0;
    return m_sprCzast->FieldByName(kCzast).AsInteger();
}

void TfrmSlownikSprCzast::WczytajPrzypisania()
{
    // The name comes from the QVDOP rows with the unit's highest HISTORIA. With HISTORIA 1, 3 and
    // 3, the greater URZAD of the last two is taken, so the subquery yields one value; a unit
    // without such rows is still listed, with a null name.
    const QList<QVariantMap> wiersze = WierszeSql(
        m_baza, QStringLiteral("SELECT S.CZAST, S.ID_QV, S.DPOCZ, S.DKON, (SELECT MAX(D.URZAD) FROM QVDOP D WHERE D.ID_QV = S.ID_QV AND "
                               "D.HISTORIA = (SELECT MAX(E.HISTORIA) FROM QVDOP E WHERE E.ID_QV = S.ID_QV)) AS URZAD "
                               "FROM SPRCZAST_QV S ORDER BY S.CZAST, S.ID_QV"));
    {
        BezPowiazania caly(this);
        // An unfinished edit is dropped, as the whole list is about to be replaced.
        if (m_przypisania->State() != db::DataSetState::Browse)
            m_przypisania->Cancel();
        m_przypisania->EmptyTable();
        for (const QVariantMap& w : wiersze) {
            m_przypisania->Append();
            m_przypisania->FieldByName(kCzast).SetValue(w.value(kCzast));
            m_przypisania->FieldByName(kIdQv).SetValue(w.value(kIdQv));
            // Both the working date and its _ZAP copy start from the same value, which lets
            // PrzedZapisemPrzypisania recognise a later change.
            for (const char* pole : {"DPOCZ", "DKON"}) {
                const QVariant d = DataPrzypisania(w.value(QString::fromLatin1(pole)));
                m_przypisania->FieldByName(QString::fromLatin1(pole)).SetValue(d);
                m_przypisania->FieldByName(QString::fromLatin1(pole) + QStringLiteral("_ZAP")).SetValue(d);
            }
            m_przypisania->FieldByName(QStringLiteral("URZAD")).SetValue(w.value(QStringLiteral("URZAD")));
            m_przypisania->FieldByName(kStatus).SetAsInteger(Zapisane);
            m_przypisania->Post();
        }
        // The cursor moves only in the Browse state, so a partial report being edited or inserted
        // is not left. This happens inside the scope, before the list is linked to its master
        // again.
        if (m_sprCzast->State() == db::DataSetState::Browse)
            m_sprCzast->First();
    }
    OdswiezPrzyciski();
}

void TfrmSlownikSprCzast::Przypisz()
{
    // Nothing is changed if the pending edits could not be finished. The current partial report is
    // read only after that call.
    if (!m_modyfikacja || !ZakonczEdycje())
        return;
    const int czast = BiezacyCzast();
    if (czast == 0 || !m_jednostki->Active() || m_jednostki->IsEmpty())
        return;
    try {
        const int idQv = m_jednostki->FieldByName(kIdQv).AsInteger();
        const QVariantList klucz{czast, idQv};
        {
            BezPowiazania caly(this);
            // The search runs over hidden rows too. Without the scope a removed pair would not be
            // found, and appending it would break the unique key. A pair that is already assigned
            // is left as it is.
            if (m_przypisania->Locate(kKlucz, klucz)) {
                if (m_przypisania->FieldByName(kStatus).AsInteger() == DoUsuniecia) {
                    m_przypisania->Edit();
                    // Back to stored, or to changed when its dates were changed before (BeforePost).
                    m_przypisania->FieldByName(kStatus).SetAsInteger(Zapisane);
                    m_przypisania->Post();
                }
            } else {
                m_przypisania->Append();
                m_przypisania->FieldByName(kCzast).SetAsInteger(czast);
                m_przypisania->FieldByName(kIdQv).SetAsInteger(idQv);
                // The partial report's dates, not the unit's.
                m_przypisania->FieldByName(QStringLiteral("DPOCZ")).SetValue(DataPrzypisania(m_sprCzast->FieldByName(QStringLiteral("DPOCZ")).Value()));
                m_przypisania->FieldByName(QStringLiteral("DKON")).SetValue(DataPrzypisania(m_sprCzast->FieldByName(QStringLiteral("DKON")).Value()));
                m_przypisania->FieldByName(QStringLiteral("URZAD")).SetValue(m_jednostki->FieldByName(QStringLiteral("URZAD")).Value());
                m_przypisania->FieldByName(kStatus).SetAsInteger(Nowe);
                m_przypisania->Post();
            }
        }
        // Repeated once the link and filter are back, so the cursor ends on the assigned row in
        // the view the clerk sees.
        m_przypisania->Locate(kKlucz, klucz);
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TfrmSlownikSprCzast.Przypisz"), true);
    }
    OdswiezPrzyciski();
}

void TfrmSlownikSprCzast::UsunPrzypisanie()
{
    if (!m_modyfikacja || !m_przypisania->Active() || m_przypisania->IsEmpty())
        return;
    try {
        if (m_przypisania->State() != db::DataSetState::Browse)
            m_przypisania->Cancel();
        // A row marked Nowe is not in SPRCZAST_QV yet, so it can vanish at once. Any other row
        // needs its mark, from which the save makes a DELETE.
        if (m_przypisania->FieldByName(kStatus).AsInteger() == Nowe) {
            m_przypisania->Delete();
        } else {
            m_przypisania->Edit();
            m_przypisania->FieldByName(kStatus).SetAsInteger(DoUsuniecia);
            m_przypisania->Post();
        }
    } catch (...) {
        ZglosWyjatekAbort(QStringLiteral("TfrmSlownikSprCzast.UsunPrzypisanie"), true);
    }
    OdswiezPrzyciski();
}

bool TfrmSlownikSprCzast::ZapiszPrzypisania()
{
    try {
        // A pending edit is settled before the walk, so that its dates and mark are in the table.
        // An EAbort ends the save without a message here; other exceptions are reported.
        m_przypisania->CheckBrowseMode();
    } catch (const EAbort&) {
        return false;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TfrmSlownikSprCzast.ZapiszPrzypisania"));
        return false;
    }
    // Changes are copied out first, so the list is linked again before the database work starts
    // and its marks stay untouched if that work fails, leaving the same changes for another
    // attempt.
    QList<WierszPrzypisania> zmiany;
    {
        BezPowiazania caly(this);
        for (m_przypisania->First(); !m_przypisania->Eof(); m_przypisania->Next()) {
            const int status = m_przypisania->FieldByName(kStatus).AsInteger();
            if (status != Zapisane)
                zmiany << WierszPrzypisania{m_przypisania->FieldByName(kCzast).AsInteger(), m_przypisania->FieldByName(kIdQv).AsInteger(),
                                            DataPrzypisania(m_przypisania->FieldByName(QStringLiteral("DPOCZ")).Value()),
                                            DataPrzypisania(m_przypisania->FieldByName(QStringLiteral("DKON")).Value()), status};
        }
    }
    if (zmiany.isEmpty())
        return true;
    try {
        db::Transaction t(m_baza);
        for (const WierszPrzypisania& w : zmiany) {
            const QVariantMap v{{QStringLiteral("c"), w.czast}, {QStringLiteral("id"), w.idQv}, {QStringLiteral("od"), w.dpocz},
                                {QStringLiteral("do"), w.dkon}};
            // For example, marks 0, 1, 2 and -1 on four rows give no statement, an UPDATE, an
            // INSERT and a DELETE.
            if (w.status == Zmienione)
                WykonajSql(m_baza, QStringLiteral("UPDATE SPRCZAST_QV SET DPOCZ = :od, DKON = :do WHERE ID_QV = :id AND CZAST = :c"), v);
            else if (w.status == Nowe)
                WykonajSql(m_baza, QStringLiteral("INSERT INTO SPRCZAST_QV (ID_QV, CZAST, DPOCZ, DKON) VALUES (:id, :c, :od, :do)"), v);
            else if (w.status == DoUsuniecia)
                WykonajSql(m_baza, QStringLiteral("DELETE FROM SPRCZAST_QV WHERE ID_QV = :id AND CZAST = :c"),
                           {{QStringLiteral("c"), w.czast}, {QStringLiteral("id"), w.idQv}});
        }
        t.commit();
    } catch (...) {
        ZglosBlad(QStringLiteral("TfrmSlownikSprCzast.ZapiszPrzypisania"),
                  QStringLiteral("Błąd w trakcie zapisywania przypisań sprawozdań cząstkowych do jednostek. Żadna zmiana nie została zapisana."),
                  true, QString(), true);
        return false;
    }
    // Stored: the list now says so, should the window stay open (an export).
    try {
        // The walk below moves the cursor, so the clerk's place is kept and restored if the
        // bookmark is still valid.
        const db::Bookmark miejsce = m_przypisania->GetBookmark();
        {
            BezPowiazania caly(this);
            m_przypisania->First();
            while (!m_przypisania->Eof()) {
                const int status = m_przypisania->FieldByName(kStatus).AsInteger();
                if (status == DoUsuniecia) {
                    m_przypisania->Delete();
                    // After Delete the loop examines the row now under the cursor; calling Next
                    // here as well would skip one.
                    continue;
                }
                if (status != Zapisane) {
                    m_przypisania->Edit();
                    m_przypisania->FieldByName(kStatus).SetAsInteger(Zapisane);
                    // The _ZAP copies must be refreshed before Post. Otherwise
                    // PrzedZapisemPrzypisania would find differing dates on a row marked Zapisane
                    // and turn it back to Zmienione.
                    m_przypisania->FieldByName(QStringLiteral("DPOCZ_ZAP")).SetValue(m_przypisania->FieldByName(QStringLiteral("DPOCZ")).Value());
                    m_przypisania->FieldByName(QStringLiteral("DKON_ZAP")).SetValue(m_przypisania->FieldByName(QStringLiteral("DKON")).Value());
                    m_przypisania->Post();
                }
                m_przypisania->Next();
            }
        }
        if (m_przypisania->BookmarkValid(miejsce))
            m_przypisania->GotoBookmark(miejsce);
    } catch (...) {
        // The data is already committed, so a failure while refreshing the list is reported but
        // the result remains true.
        ZglosWyjatek(QStringLiteral("TfrmSlownikSprCzast.ZapiszPrzypisania"));
    }
    return true;
}

// Collects the ID_QV of the units whose assignment to this partial report is marked removed but
// still exists in SPRCZAST_QV; the result is empty when there are none.
QList<int> TfrmSlownikSprCzast::UsunieteZapisane(int czast)
{
    QList<int> ids;
    BezPowiazania caly(this);
    for (m_przypisania->First(); !m_przypisania->Eof(); m_przypisania->Next())
        if (m_przypisania->FieldByName(kCzast).AsInteger() == czast && m_przypisania->FieldByName(kStatus).AsInteger() == DoUsuniecia)
            ids << m_przypisania->FieldByName(kIdQv).AsInteger();
    return ids;
}

void TfrmSlownikSprCzast::PrzedUsunieciemSprCzast(db::DataSet& ds)
{
    // Rows still shown (stored or new) keep the partial report; rows the clerk removed go with it.
    const int czast = ds.FieldByName(kCzast).AsInteger();
    bool przypisane = false;
    {
        // The scope ends before the message appears, so the list is linked and filtered again
        // while the clerk reads it. The loop stops at the first row that blocks the deletion.
        BezPowiazania caly(this);
        for (m_przypisania->First(); !m_przypisania->Eof() && !przypisane; m_przypisania->Next())
            przypisane = m_przypisania->FieldByName(kCzast).AsInteger() == czast &&
                         m_przypisania->FieldByName(kStatus).AsInteger() != DoUsuniecia;
    }
    if (przypisane) {
        PokazKomunikat(kSprCzastPrzypisane, 0x1);
        // Aborting leaves the method before m_usuwanyCzast is set, so that field takes only a
        // partial report that passed the check.
        RaiseAbort(QString());
    }
    m_usuwanyCzast = czast;
}

void TfrmSlownikSprCzast::PoUsunieciuSprCzast(int czast)
{
    // Its removed assignments were deleted with it.
    BezPowiazania caly(this);
    // Rows left behind would carry their DoUsuniecia mark into the next save. Next is called only
    // when nothing was deleted, as in ZapiszPrzypisania.
    m_przypisania->First();
    while (!m_przypisania->Eof()) {
        if (m_przypisania->FieldByName(kCzast).AsInteger() == czast)
            m_przypisania->Delete();
        else
            m_przypisania->Next();
    }
}
