// The supplementary data of the Rb-27ZZ window: the four tables, loading them from MemRBZZdu and
// writing them back, the dział sums and the row events.

#include "reports/rb50_zz_debt_unz/rb27zz/InpRBZZQVdm.h"

#include "reports/rb50_zz_debt_unz/rb27zz/PomocnikiRBZZ.h"
#include "reports/rb3x/ZakladkiRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "framework/entry/uFiltryWprowadzania.h"
#include "framework/forms/uInpWspolneQV.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QApplication>
#include <QCursor>

#include <map>

// Holds the supplementary rows A and B in two memory tables, each with a sum table linked to it by
// dział. Loading splits one flat table by DU and STATUS into these four and sets aside the rows
// that do not fit; saving joins them again, each sum row ahead of its dział's rows. Edits pass
// through chained table events that fill defaults, check the classification and mark the form as
// changed, and moving to another row recounts its dział. A guard flag on the form stops a recount
// from starting another, and every walk first cuts the link to the sums.
QPointer<TdtmInpRBZZQV> dtmInpRBZZQV;

using rbzz::kKwotyDU;
using rbzz::Tekst;

namespace {

const QString kNieuporzadkowane =
    QStringLiteral("Błąd w trakcie wczytywania danych - znaleziono nie uporządkowane dane uzupełniające.");
// What a row carries between MemRBZZdu and the part tables.
const QStringList kPolaDU{"DZIAL", "ROZDZIAL", "UWAGI", "R2", "R5", "R6"};

// All four tables share these fields, so rows can be copied between them by name. A sum table also
// gets a computed twin of each figure under an A prefix, such as AR2 beside R2.
void DodajPola(db::MemTable& t, bool suma)
{
    t.AddField(QStringLiteral("IDD"), db::FieldType::Integer);
    t.AddField(QStringLiteral("IDSPRAW"), db::FieldType::Integer);
    t.AddField(QStringLiteral("DU"), db::FieldType::String, 1);
    t.AddField(QStringLiteral("UWAGI"), db::FieldType::Memo);
    t.AddField(QStringLiteral("CZESC"), db::FieldType::String, 5);
    t.AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    // A sum row keeps its control number here: dział 700 with 70005 and 70095 is 140800.
    t.AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 10);
    t.AddField(QStringLiteral("STATUS"), db::FieldType::String, 1);
    for (const QString& k : kKwotyDU)
        t.AddField(k, db::FieldType::Float);
    t.AddField(QStringLiteral("JESTU"), db::FieldType::String, 1);
    if (suma) {
        t.AddField(QStringLiteral("AROZDZIAL"), db::FieldType::String, 10);
        for (const QString& k : kKwotyDU)
            t.AddField(u'A' + k, db::FieldType::Float);
    }
}

// Controls off, the master link cut and the cursor given back however a walk of a part ends.
class ZachowanaCzesc {
public:
    ZachowanaCzesc(db::MemTable& wiersze, db::MemTable& sumy) : m_w(wiersze), m_s(sumy), m_zakladka(wiersze.GetBookmark())
    {
        m_koniec = m_w.Eof();
        m_w.DisableControls();
        m_s.DisableControls();
        // While linked, the sum table shows only the current row's dział. With the link cut,
        // Locate can find any dział and moving through the rows does not drag the sums along.
        m_s.SetMasterSource(nullptr, QString(), QString());
    }
    // The cursor goes back before the link does, so the sum table lines up with the row the user
    // was on. Exceptions stop here, because one leaving a destructor during another failure would
    // end the program.
    ~ZachowanaCzesc()
    {
        try {
            if (m_zakladka.isValid() && m_w.BookmarkValid(m_zakladka))
                m_w.GotoBookmark(m_zakladka);
            m_s.SetMasterSource(&m_w, QStringLiteral("DZIAL"), QStringLiteral("DZIAL"));
        } catch (...) {
            // The cursor stays where the walk left it.
        }
        m_s.EnableControls();
        m_w.EnableControls();
    }
    // A copy would restore the cursor and the link a second time, and would enable the controls
    // once too often.
    ZachowanaCzesc(const ZachowanaCzesc&) = delete;
    ZachowanaCzesc& operator=(const ZachowanaCzesc&) = delete;

private:
    db::MemTable& m_w;
    db::MemTable& m_s;
    db::Bookmark m_zakladka;
    bool m_koniec = false;
};

// The control number is the dział's number plus the number of every rozdział under it. The amounts
// are whole grosze in the order of kKwotyDU.
struct SumaDzialu {
    QString pierwszyRozdzial;
    qint64 kontrolna = 0;
    qint64 grosze[3] = {0, 0, 0};
};

// Every dział of a part's rows, summed in whole grosze.
std::map<QString, SumaDzialu> SumyDzialow(const db::MemTable& t, const QString& tylkoDzial = QString())
{
    // Reads by row number, so neither the cursor nor the events are touched. Rows of one dział
    // need not be adjacent, since the map gathers them by key.
    std::map<QString, SumaDzialu> wynik;
    const int pd = t.fieldIndex(QStringLiteral("DZIAL"));
    const int pr = t.fieldIndex(QStringLiteral("ROZDZIAL"));
    int pk[3];
    for (int i = 0; i < 3; ++i)
        pk[i] = t.fieldIndex(kKwotyDU[i]);
    for (int r = 0; r < t.RecordCount(); ++r) {
        const QString dzial = t.valueAt(r, pd).toString().trimmed();
        // A null tylkoDzial means every dział. An empty string that is not null is still a filter
        // and picks the rows without a dział.
        if (!tylkoDzial.isNull() && dzial != tylkoDzial)
            continue;
        const QString rozdzial = t.valueAt(r, pr).toString().trimmed();
        auto [it, nowy] = wynik.try_emplace(dzial);
        SumaDzialu& s = it->second;
        if (nowy) {
            // The dział's number enters once, with its first row, and each row then adds its
            // rozdział. Dział 750 with 75011 and 75023 starts at 750, goes to 75761 and ends at
            // 150784.
            s.kontrolna = rb3x::Liczba(dzial);
            s.pierwszyRozdzial = rozdzial;
        } else if (rozdzial < s.pierwszyRozdzial) {
            s.pierwszyRozdzial = rozdzial;
        }
        s.kontrolna += rb3x::Liczba(rozdzial);
        // Summing whole grosze avoids the drift of floating point: 0.10 and 0.20 are added as 10
        // and 20 and give exactly 30.
        for (int i = 0; i < 3; ++i)
            s.grosze[i] += rb3x::Grosze(t.valueAt(r, pk[i]));
    }
    return wynik;
}

} // namespace

// The tables must exist before their events are set. The row-change connections are made only
// here, because PodlaczDoSiatek sets the events again and a second connection would recount twice
// for each move.
TdtmInpRBZZQV::TdtmInpRBZZQV(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dtmInpRBZZQV"));
    UtworzTabele();
    PodlaczZdarzenia(u'A');
    PodlaczZdarzenia(u'B');
    PodlaczPrzeliczanie(u'A');
    PodlaczPrzeliczanie(u'B');
}

TdtmInpRBZZQV::~TdtmInpRBZZQV()
{
    // The tables are children of this object and are destroyed after its members. Their handlers
    // use this and the remembered dział, so they are cleared while both still exist.
    for (db::MemTable* t : {mtbDUA, mtbDUB, mtbDUAsum, mtbDUBsum})
        if (t) {
            t->BeforeInsert = t->AfterInsert = t->BeforePost = t->AfterPost = t->AfterDelete = nullptr;
            t->OnPostError = nullptr;
        }
    for (db::DataSource* z : {dsrDUA, dsrDUB})
        if (z)
            z->disconnect(this);
}

void TdtmInpRBZZQV::UtworzTabele()
{
    auto tabela = [this](const char* nazwa, bool suma) {
        auto* t = new db::MemTable(this);
        t->SetName(QString::fromLatin1(nazwa));
        DodajPola(*t, suma);
        // The sum index is not unique, because older data may hold two sum rows for one dział. The
        // part tables are unique on dział, rozdział and status, and this is what makes a repeated
        // row fail in Post and reach mtbDUPostError.
        if (suma)
            t->AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("DZIAL"));
        else
            t->AddIndex(QStringLiteral("PrimIndex"), QStringLiteral("DZIAL;ROZDZIAL;STATUS"), db::UniqueIndex);
        t->CreateTable();
        // The active index keeps the rows ordered by dział, and ZapiszRBZZdu depends on that order
        // to see where a new dział begins.
        t->SetIndexName(QStringLiteral("PrimIndex"));
        UstawFormatyPol(t, true, 0, true);
        return t;
    };
    mtbDUA = tabela("mtbDUA", false);
    mtbDUB = tabela("mtbDUB", false);
    mtbDUAsum = tabela("mtbDUAsum", true);
    mtbDUBsum = tabela("mtbDUBsum", true);
    mtbDUAsum->SetMasterSource(mtbDUA, QStringLiteral("DZIAL"), QStringLiteral("DZIAL"));
    mtbDUBsum->SetMasterSource(mtbDUB, QStringLiteral("DZIAL"), QStringLiteral("DZIAL"));
    dsrDUA = new db::DataSource(mtbDUA, this);
    dsrDUB = new db::DataSource(mtbDUB, this);
    dsrDUAsum = new db::DataSource(mtbDUAsum, this);
    dsrDUBsum = new db::DataSource(mtbDUBsum, this);
    dsrDUA->setObjectName(QStringLiteral("dsrDUA"));
    dsrDUB->setObjectName(QStringLiteral("dsrDUB"));
}

// Tells whether the part has a row not yet posted. The recounts and the save post such a row
// first, while the row-change handler leaves it alone.
bool TdtmInpRBZZQV::WEdycji(QChar czesc) const
{
    const db::DataSetState s = Tabela(czesc)->State();
    return s == db::DataSetState::Edit || s == db::DataSetState::Insert;
}

// Wraps the handlers found on the table at the time of the call, so it can be called again after a
// grid has set its own. The insert and post handlers call the earlier one, while AfterPost and
// AfterDelete are filled only when empty.
void TdtmInpRBZZQV::PodlaczZdarzenia(QChar czesc)
{
    // After the events a grid has set on the table, which run first (the column, the dział
    // remembered, zero amounts, the modified mark).
    db::MemTable* t = Tabela(czesc);
    // This names a member of the module, not a local, so the handlers may hold it by reference
    // after this method returns.
    QString& wstawiany = czesc == u'B' ? m_dzialWstawianyB : m_dzialWstawianyA;
    auto przedWstawieniem = t->BeforeInsert;
    t->BeforeInsert = [this, czesc, &wstawiany, przedWstawieniem](db::DataSet& ds) {
        if (przedWstawieniem)
            przedWstawieniem(ds);
        if (Forma && Forma->Gotowa())
            if (ui::DataGrid* g = Forma->SiatkaCzesci(czesc))
                g->setSelectedIndex(0);
        // The dział has to be read before the insert, while the cursor is still on the old row. An
        // empty table clears it, so a dział from an earlier insert is not carried over.
        wstawiany = ds.IsEmpty() ? QString() : Tekst(ds, QStringLiteral("DZIAL"));
    };
    auto poWstawieniu = t->AfterInsert;
    t->AfterInsert = [czesc, &wstawiany, poWstawieniu](db::DataSet& ds) {
        if (poWstawieniu)
            poWstawieniu(ds);
        // These defaults suit a row typed by the user. Loading sets its own values after Append
        // and so overwrites them.
        ds.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("0"));
        ds.FieldByName(QStringLiteral("DU")).SetAsString(QString(czesc));
        for (const QString& k : kKwotyDU)
            ds.FieldByName(k).SetAsFloat(0);
        // The new row starts with the dział of the row the cursor was on, so several chapters of
        // one dział can be typed in a run.
        if (!wstawiany.isEmpty())
            ds.FieldByName(QStringLiteral("DZIAL")).SetAsString(wstawiany);
    };
    auto przedZapisem = t->BeforePost;
    t->BeforePost = [this, czesc, przedZapisem](db::DataSet& ds) {
        if (Forma && Forma->Gotowa() && WEdycji(czesc)) {
            const int wynik = SprawdzKlasyfikacjeDU(Tekst(ds, QStringLiteral("DZIAL")), Tekst(ds, QStringLiteral("ROZDZIAL")));
            const ui::DataGrid* g = Forma->SiatkaCzesci(czesc);
            // A blank dział or rozdział (4) always stops the post. An unknown code (1 or 2) stops
            // it too, except while the grid's selected column is 1: an unlisted rozdział is
            // accepted there but refused from column 2.
            if (wynik != 0 && (!g || g->selectedIndex() != 1 || wynik == 4)) {
                PokazKomunikat(rbzz::kNiepelne, 0x2);
                Forma->OznaczBladZapisu();
                RaiseAbort(QString());
            }
        }
        // Unlike in the insert events, the earlier handler runs last, so it does not see a row the
        // check has refused.
        if (przedZapisem)
            przedZapisem(ds);
    };
    auto zmiana = [this](db::DataSet&) {
        if (Forma && Forma->Gotowa())
            Forma->OznaczZmiane();
    };
    // A handler already present is kept, and the plain change mark only fills the gap.
    if (!t->AfterPost)
        t->AfterPost = zmiana;
    if (!t->AfterDelete)
        t->AfterDelete = zmiana;
    t->OnPostError = [this](db::DataSet& ds, const db::Error& e) { return mtbDUPostError(ds, e); };
}

void TdtmInpRBZZQV::PodlaczDoSiatek()
{
    // Called once the grids have put their own events on the tables, so that the module's handlers
    // wrap them.
    PodlaczZdarzenia(u'A');
    PodlaczZdarzenia(u'B');
}

void TdtmInpRBZZQV::PodlaczPrzeliczanie(QChar czesc)
{
    // A move to another row recomputes its dział.
    connect(Zrodlo(czesc), &db::DataSource::dataChange, this, [this, czesc](db::Field* pole) {
        // A field passed in means that a single value changed. Only a null field, which reports a
        // change of the whole row, leads to a recount.
        if (pole || !Forma)
            return;
        const ui::DataGrid* g = Forma->SiatkaCzesci(czesc);
        // A row still being edited is not recounted, because the recount would post it. The guard
        // matters since a recount moves the cursor itself and would come back here.
        if (!WEdycji(czesc) && g && g->options().testFlag(ui::GridOption::Editing) && !Forma->StraznikSum())
            LiczSumeDzialu(czesc);
    });
}

db::PostErrorAction TdtmInpRBZZQV::mtbDUPostError(db::DataSet&, const db::Error& blad)
{
    // A repeated key is recognised by comparing the message with that of a fresh KeyViolation. Any
    // other error is passed on as a failure.
    if (blad.message() != db::KeyViolation().message())
        return db::PostErrorAction::Fail;
    // During loading the user is not asked about single rows. The flag tells WczytajRBZZdu to set
    // the row aside, and Abort leaves the table in insert state for it to cancel.
    if (m_wczytywanie) {
        m_powtorzony = true;
        return db::PostErrorAction::Abort;
    }
    PokazKomunikat(rbzz::kPowtorzona, 0x2);
    if (Forma)
        Forma->OznaczBladZapisu();
    return db::PostErrorAction::Abort;
}

// ---- loading and saving -------------------------------------------------------------------------

void TdtmInpRBZZQV::WczytajRBZZdu(db::MemTable& pamiec)
{
    // Rows set aside by the previous load are dropped here. The field names of the source are kept
    // too, because such rows are saved with all their fields and not just those in kPolaDU.
    m_odlozone.clear();
    m_polaPamieci.clear();
    for (const db::FieldDef& d : pamiec.FieldDefs())
        m_polaPamieci << d.name;
    bool bledne = false;
    {
        for (db::MemTable* t : {mtbDUA, mtbDUB, mtbDUAsum, mtbDUBsum}) {
            t->DisableControls();
            t->SetReadOnly(false);
            t->CheckBrowseMode();
        }
        // The links are cut before the tables are filled, so the sum rows are not tied to
        // whichever dział happens to be current.
        mtbDUAsum->SetMasterSource(nullptr, QString(), QString());
        mtbDUBsum->SetMasterSource(nullptr, QString(), QString());
        // Runs however loading ends. The links come back before the move to the first row, so the
        // sums follow that row, and the controls are enabled last to show only the finished state.
        struct Wlacz {
            TdtmInpRBZZQV& m;
            ~Wlacz()
            {
                m.mtbDUAsum->SetMasterSource(m.mtbDUA, QStringLiteral("DZIAL"), QStringLiteral("DZIAL"));
                m.mtbDUBsum->SetMasterSource(m.mtbDUB, QStringLiteral("DZIAL"), QStringLiteral("DZIAL"));
                for (db::MemTable* t : {m.mtbDUA, m.mtbDUB}) {
                    t->First();
                }
                for (db::MemTable* t : {m.mtbDUAsum, m.mtbDUBsum, m.mtbDUA, m.mtbDUB})
                    t->EnableControls();
            }
        } wlacz{*this};
        for (db::MemTable* t : {mtbDUA, mtbDUB, mtbDUAsum, mtbDUBsum})
            t->EmptyTable();
        pamiec.CheckBrowseMode();
        auto odloz = [this, &pamiec, &bledne] {
            // Kept aside and written back as it stands.
            QVariantList w;
            for (const QString& p : m_polaPamieci)
                w << pamiec.FieldByName(p).Value();
            m_odlozone << w;
            bledne = true;
        };
        // While this is set, a repeated key is handled without a message box. It is cleared even
        // when a row throws, so that later edits get their message again.
        m_wczytywanie = true;
        struct Koniec {
            bool& b;
            ~Koniec() { b = false; }
        } koniec{m_wczytywanie};
        for (pamiec.First(); !pamiec.Eof(); pamiec.Next()) {
            const QString status = Tekst(pamiec, QStringLiteral("STATUS"));
            const QString du = Tekst(pamiec, QStringLiteral("DU"));
            // A row with no status, or with a DU other than A or B, belongs to none of the four
            // tables.
            if (status.isEmpty() || (du != QLatin1String("A") && du != QLatin1String("B"))) {
                odloz();
                continue;
            }
            m_powtorzony = false;
            const QChar czesc = du.at(0);
            // A status that reads as a non-zero number goes to the sums, anything else to the
            // rows. So "1" is a sum row, while "0" and text that is not a number are detail rows
            // and are stored with status 0.
            db::MemTable* t = status.toInt() != 0 ? TabelaSum(czesc) : Tabela(czesc);
            t->Append();
            for (const QString& p : kPolaDU)
                t->FieldByName(p).SetValue(pamiec.FieldByName(p).Value());
            t->FieldByName(QStringLiteral("DU")).SetAsString(du);
            t->FieldByName(QStringLiteral("STATUS")).SetAsString(status.toInt() != 0 ? status : QStringLiteral("0"));
            t->Post();
            // A refused post leaves the half-filled row open. It has to be cancelled before the
            // next Append.
            if (t->State() != db::DataSetState::Browse)
                t->Cancel();
            // A row repeating its part's dział and rozdział has no place in the grid.
            if (m_powtorzony)
                odloz();
        }
    }
    // Reported once after the whole load, however many rows were set aside, and after the links
    // and controls are back.
    if (bledne)
        ZglosBlad(QStringLiteral("TdtmInpRBZZ.WczytajRBZZdu"), kNieuporzadkowane, false, QString(), false);
}

void TdtmInpRBZZQV::ZapiszRBZZdu(db::MemTable& pamiec)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct Kursor {
        ~Kursor() { QApplication::restoreOverrideCursor(); }
    } kursor;
    // Open edits are posted before the target is emptied. If the check refuses a row and throws,
    // the data saved earlier is still intact.
    for (QChar czesc : {QChar(u'A'), QChar(u'B')})
        if (WEdycji(czesc))
            Tabela(czesc)->Post();
    pamiec.SetReadOnly(false);
    pamiec.CheckBrowseMode();
    pamiec.DisableControls();
    struct Wlacz {
        db::MemTable& t;
        ~Wlacz() { t.EnableControls(); }
    } wlacz{pamiec};
    // The target is rebuilt from nothing, so rows deleted in the grid disappear from it without
    // being tracked.
    pamiec.EmptyTable();
    auto dodaj = [&pamiec](const db::DataSet& z, QChar czesc, const char* status) {
        pamiec.Append();
        for (const QString& p : kPolaDU)
            pamiec.FieldByName(p).SetValue(z.FieldByName(p).Value());
        pamiec.FieldByName(QStringLiteral("DU")).SetAsString(QString(czesc));
        pamiec.FieldByName(QStringLiteral("STATUS")).SetAsString(QString::fromLatin1(status));
        pamiec.Post();
    };
    for (QChar czesc : {QChar(u'A'), QChar(u'B')}) {
        db::MemTable& w = *Tabela(czesc);
        db::MemTable& s = *TabelaSum(czesc);
        // Besides keeping the user's row, this cuts the link, without which the Locate below could
        // miss a dział's sum row.
        ZachowanaCzesc zachowana(w, s);
        QString poprzedni;
        bool pierwszy = true;
        for (w.First(); !w.Eof(); w.Next()) {
            const QString dzial = Tekst(w, QStringLiteral("DZIAL"));
            // The index order makes a change of dział the start of a group. The separate flag is
            // needed because poprzedni starts empty, and a first row without a dział would look
            // like a continuation. Dział 750 is written as its sum row, then 75011, then 75023; a
            // sum row whose dział has no rows left is not written.
            if (pierwszy || dzial != poprzedni) {
                // One sum row per dział, the first one found when older data holds two.
                if (s.Locate(QStringLiteral("DZIAL"), dzial))
                    dodaj(s, czesc, "1");
                poprzedni = dzial;
                pierwszy = false;
            }
            dodaj(w, czesc, "0");
        }
    }
    // The rows set aside go last, with their own DU and STATUS. The list is not cleared, so each
    // later save writes them again until the next load.
    for (const QVariantList& w : m_odlozone) {
        pamiec.Append();
        for (int i = 0; i < m_polaPamieci.size() && i < w.size(); ++i)
            if (db::Field* f = pamiec.FindField(m_polaPamieci[i]))
                f->SetValue(w[i]);
        pamiec.Post();
    }
}

// ---- sums ---------------------------------------------------------------------------------------

void TdtmInpRBZZQV::ZapiszSumeDzialu(QChar czesc, const QString& dzial, const QString& pierwszyRozdzial, qint64 kontrolna,
                                     const qint64 (&grosze)[3])
{
    // The caller must have cut the master link, or Locate would miss an existing dział and a
    // second sum row would be added.
    db::MemTable& s = *TabelaSum(czesc);
    if (s.Locate(QStringLiteral("DZIAL"), dzial)) {
        s.Edit();
    } else {
        s.Append();
        s.FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
        s.FieldByName(QStringLiteral("DU")).SetAsString(QString(czesc));
        s.FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("1"));
        s.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(pierwszyRozdzial);
    }
    const QString liczba = QString::number(kontrolna);
    s.FieldByName(QStringLiteral("AROZDZIAL")).SetAsString(liczba);
    s.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(liczba);
    // The computed value goes into both the A field and the plain one, so a figure loaded with the
    // sum row is replaced at the first recount.
    for (int i = 0; i < 3; ++i) {
        s.FieldByName(u'A' + kKwotyDU[i]).SetAsFloat(rb3x::ZGroszy(grosze[i]));
        s.FieldByName(kKwotyDU[i]).SetAsFloat(rb3x::ZGroszy(grosze[i]));
    }
    s.Post();
}

void TdtmInpRBZZQV::LiczSumyCzesci(QChar czesc)
{
    db::MemTable& w = *Tabela(czesc);
    // An empty part is left as it is, and its sum table is not touched.
    if (!w.Active() || w.IsEmpty())
        return;
    // Posting first brings the edited row into the sums and leaves the table in browse state for
    // the steps that follow.
    if (WEdycji(czesc))
        w.Post();
    ZachowanaCzesc zachowana(w, *TabelaSum(czesc));
    // All sums are computed before the first one is written, so the writes cannot affect the
    // reading.
    for (const auto& [dzial, suma] : SumyDzialow(w))
        ZapiszSumeDzialu(czesc, dzial, suma.pierwszyRozdzial, suma.kontrolna, suma.grosze);
}

void TdtmInpRBZZQV::LiczSumyDU()
{
    // Without a form there is no shared guard, and a local flag stands in so that the rest of the
    // method stays the same.
    bool wolnyStraznik = false;
    bool& straznik = Forma ? Forma->StraznikSum() : wolnyStraznik;
    if (straznik)
        return;
    straznik = true;
    struct Zwolnij {
        bool& s;
        ~Zwolnij() { s = false; }
    } zwolnij{straznik};
    LiczSumyCzesci(u'A');
    LiczSumyCzesci(u'B');
}

void TdtmInpRBZZQV::LiczSumeDzialu(QChar czesc)
{
    // Serves editing row by row, so it waits for a ready and editable form. It also stays out
    // while the part's drop-down list is open, since posting the row then would interrupt the
    // choice.
    if (!Forma || !Forma->Gotowa() || !Forma->Edytowalna() || Forma->ListaRozwinieta(czesc) || Forma->StraznikSum())
        return;
    db::MemTable& w = *Tabela(czesc);
    if (!w.Active() || w.IsEmpty())
        return;
    const QString dzial = Tekst(w, QStringLiteral("DZIAL"));
    // A row still lacking its dział or rozdział is left alone, because posting it would only bring
    // up the message about incomplete data.
    if (dzial.isEmpty() || Tekst(w, QStringLiteral("ROZDZIAL")).isEmpty())
        return;
    // The guard is taken before the post below, as posting can report a row change and lead back
    // here.
    bool& straznik = Forma->StraznikSum();
    straznik = true;
    struct Zwolnij {
        bool& s;
        ~Zwolnij() { s = false; }
    } zwolnij{straznik};
    if (WEdycji(czesc))
        w.Post();
    ZachowanaCzesc zachowana(w, *TabelaSum(czesc));
    // Only the current dział is summed. After a row is moved from one dział to another, the old
    // one keeps its figures until it is recounted itself.
    const auto sumy = SumyDzialow(w, dzial);
    const auto it = sumy.find(dzial);
    if (it != sumy.end())
        ZapiszSumeDzialu(czesc, dzial, it->second.pierwszyRozdzial, it->second.kontrolna, it->second.grosze);
}

// Returns the same codes as the main rows' check: 4 for a blank part, 1 for an unknown dział, 2
// for an unknown rozdział, 0 otherwise. Without the report module no code can be confirmed and the
// answer is 1. It searches with Locate and so moves the cursors of the shared dictionaries.
int TdtmInpRBZZQV::SprawdzKlasyfikacjeDU(const QString& dzial, const QString& rozdzial) const
{
    if (dzial.trimmed().isEmpty() || rozdzial.trimmed().isEmpty())
        return 4;
    TdtmSprawQV_RB* m = dtmSprawQV_RB;
    if (!m)
        return 1;
    db::SqlQuery* dzialy = m->rxqrS_Dzial;
    if (!dzialy->Active())
        m->OtworzDzialy();
    if (!dzialy->Locate(QStringLiteral("DZIAL"), dzial.trimmed()))
        return 1;
    // The chapters are opened for this dział before the search, which is why the dział is checked
    // first.
    m->OtworzRozdzialyDzialu(dzial.trimmed());
    if (!m->rxqrS_Rozdz->Locate(QStringLiteral("DZIAL;ROZDZIAL"), QVariantList{dzial.trimmed(), rozdzial.trimmed()}))
        return 2;
    return 0;
}
