// The fund-changes module: its tables and their handlers (the mirroring of the per-kind tables into
// the master, the numbering and renumbering of detail rows, the sign check, the read-only rounded
// copy), loading and saving a version, a new version's rows and the rows brought up to the
// dictionary. The fixed formulas are in dmSprawQV_FJFormuly.cpp.

#include "reports/balance/fund_changes/dmSprawQV_FJ.h"

#include "reports/balance/positions_report/BilanseDM.h"
#include "reports/balance/positions_report/PozycjeOkresu.h"

#include "framework/forms/dmInpQV.h"
#include "framework/store/KreatorImportu.h"
#include "framework/store/ModulySprawozdan.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Zaokraglenia.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"

#include <QScopedValueRollback>

#include <algorithm>

// Null until UtworzModulFJ succeeds. UtworzModulFJ and ZwolnijModulFJ refresh it from the family's
// holder after each call, so code using it must test it first.
TdtmSprawQV_FJ* dtmSprawQV_FJ = nullptr;

namespace {

// The holder is built on the first call, not at program start, so it does not depend on the order
// in which other files' globals are set up.
TModulRodziny<TdtmSprawQV_FJ>& ModulFJ()
{
    static TModulRodziny<TdtmSprawQV_FJ> modul;
    return modul;
}

// Takes only positions valid through the whole period: DPOCZ at or before its start and DKON at or
// after its end. A position ending on 30 June is left out of a period that runs to 30 September.
// The same text serves reading the positions and filling a new version, so both see the same set.
const QString kPozycjeOkresu = QStringLiteral(
    "SELECT ID_S_SPRPO, NAZWA, KOLEJ, PARENT, TYPSPR, POGRUB, MNOZNIKSUM, ZASTAP FROM S_SPRPOZ WHERE TYPSPR IN ('FJ', 'FJZ', "
    "'FJS', 'FJW') AND DPOCZ <= :POCZATEK AND DKON >= :KONIEC ORDER BY KOLEJ");

// The lines of other increases and decreases in the layouts the later ones replace: from
// 2008-10-01 and before.
const QList<int> kInneZwiekszenia{325, 52};
const QList<int> kInneZmniejszenia{336, 61};

QString Pole(const char* nazwa)
{
    return QString::fromLatin1(nazwa);
}

} // namespace

// ---- the module ------------------------------------------------------------------------------

TdtmSprawQV_FJ::TdtmSprawQV_FJ(QObject* parent) : TdtmSprawQVPozycji(parent)
{
    setObjectName(QStringLiteral("dtmSprawQV_FJ"));
    // All seven tables are made by one function from the same base table, so their columns have
    // the same order. WypelnijZakladke, WypelnijZaokraglone and PrzedZapisemWidoku rely on it and
    // copy fields by index.
    MemFJ = UtworzTabelePozycji(this, QStringLiteral("MemFJ"), QStringLiteral("QVFJ"), &SrcFJ, QStringLiteral("SrcFJ"));
    MemFJZ = UtworzTabelePozycji(this, QStringLiteral("MemFJZ"), QStringLiteral("QVFJ"), &SrcFJZ, QStringLiteral("SrcFJZ"));
    MemFJZI = UtworzTabelePozycji(this, QStringLiteral("MemFJZI"), QStringLiteral("QVFJ"), &SrcFJZI, QStringLiteral("SrcFJZI"));
    MemFJS = UtworzTabelePozycji(this, QStringLiteral("MemFJS"), QStringLiteral("QVFJ"), &SrcFJS, QStringLiteral("SrcFJS"));
    MemFJSI = UtworzTabelePozycji(this, QStringLiteral("MemFJSI"), QStringLiteral("QVFJ"), &SrcFJSI, QStringLiteral("SrcFJSI"));
    MemFJW = UtworzTabelePozycji(this, QStringLiteral("MemFJW"), QStringLiteral("QVFJ"), &SrcFJW, QStringLiteral("SrcFJW"));
    MemFJR = UtworzTabelePozycji(this, QStringLiteral("MemFJR"), QStringLiteral("QVFJ"), &SrcFJR, QStringLiteral("SrcFJR"));

    MemS_SprPoz = new db::MemTable(this);
    MemS_SprPoz->SetName(QStringLiteral("MemS_SprPoz"));
    MemS_SprPoz->AddField(Pole("ID_S_SPRPO"), db::FieldType::Integer);
    MemS_SprPoz->AddField(Pole("NAZWA"), db::FieldType::String, 255);
    MemS_SprPoz->AddField(Pole("KOLEJ"), db::FieldType::Integer);
    MemS_SprPoz->AddField(Pole("PARENT"), db::FieldType::Integer);
    MemS_SprPoz->AddField(Pole("TYPSPR"), db::FieldType::String, 10);
    MemS_SprPoz->AddField(Pole("POGRUB"), db::FieldType::String, 1);
    MemS_SprPoz->AddField(Pole("MNOZNIKSUM"), db::FieldType::Integer);
    MemS_SprPoz->AddField(Pole("ZASTAP"), db::FieldType::Integer);
    MemS_SprPoz->AddIndex(Pole("KOLEJ"), Pole("KOLEJ"));
    // With this index a pass over the positions follows KOLEJ, the order of the printed statement.
    MemS_SprPoz->SetIndexName(Pole("KOLEJ"));
    MemS_SprPoz->CreateTable();

    const QList<db::MemTable*> wszystkie{MemFJ, MemFJZ, MemFJZI, MemFJS, MemFJSI, MemFJW, MemFJR};
    for (db::MemTable* t : wszystkie) {
        const bool zaokraglona = t == MemFJR;
        for (const char* k : {"PREV", "CURR"}) {
            db::Field& f = t->FieldByName(Pole(k));
            f.SetDisplayLabel(qstrcmp(k, "PREV") == 0 ? QStringLiteral("poprzedniego") : QStringLiteral("bieżącego"));
            f.SetDisplayFormat(zaokraglona ? QStringLiteral("### ### ### ### ### ##0") : QStringLiteral("### ### ### ### ### ##0.00###"));
            f.SetEditFormat(zaokraglona ? QStringLiteral("#0") : QStringLiteral("#0.00"));
            // An amount cleared by the clerk becomes 0, so sums never meet a null from typing. The
            // rounded copy skips the check of the amount, as does a moment when dtmInpQV does not
            // exist.
            f.OnValidate = [zaokraglona](db::Field& pole) {
                if (pole.IsNull())
                    pole.SetAsFloat(0.0);
                if (!zaokraglona && dtmInpQV)
                    dtmInpQV->SprawdzKwote(pole);
            };
        }
    }
    // The per-kind views: a position table keeps the positions of its kind, a detail table the
    // rows of its list.
    const auto filtrPozycji = [this](const char* rodzaj) {
        // The kind is looked up in m_rodzaje at each call, so the filter follows the positions
        // read last. A position missing there matches no kind and shows on none of the three tabs,
        // and before the first WczytajPozycjeFJ they show no positions at all.
        return [this, rodzaj](db::DataSet& ds) {
            const int pozycja = ds.FieldByName(Pole("ID_S_SPRPO")).AsInteger();
            return pozycja >= 0 && m_rodzaje.value(pozycja) == QLatin1String(rodzaj);
        };
    };
    const auto filtrListy = [](int lista) {
        return [lista](db::DataSet& ds) { return ds.FieldByName(Pole("ID_S_SPRPO")).AsInteger() == lista; };
    };
    MemFJZ->SetOnFilterRecord(filtrPozycji("FJZ"));
    MemFJS->SetOnFilterRecord(filtrPozycji("FJS"));
    MemFJW->SetOnFilterRecord(filtrPozycji("FJW"));
    MemFJZI->SetOnFilterRecord(filtrListy(-1));
    MemFJSI->SetOnFilterRecord(filtrListy(-2));
    // Each of these tables holds a copy of every master row and shows only what its filter lets
    // through. A post in any of them goes on to MemFJ through PrzedZapisemWidoku.
    for (db::MemTable* t : {MemFJZ, MemFJZI, MemFJS, MemFJSI, MemFJW}) {
        t->SetFiltered(true);
        t->BeforePost = [this](db::DataSet& ds) { PrzedZapisemWidoku(ds); };
    }
    // Only detail rows can be deleted with an effect on the master and a renumbering; the position
    // tables have no such handlers.
    for (db::MemTable* t : {MemFJZI, MemFJSI}) {
        t->BeforeDelete = [this](db::DataSet& ds) { PrzedUsunieciemSzczegolu(ds); };
        t->AfterDelete = [this](db::DataSet& ds) { PoUsunieciuSzczegolu(ds); };
    }
    MemFJ->BeforePost = [this](db::DataSet& ds) { PrzedZapisemFJ(ds); };
    // The copy may be changed only while Przeliczanie is set, which the summing of the rounded
    // rows does for its duration. Insert shares the handler.
    MemFJR->BeforeEdit = [this](db::DataSet&) {
        if (!Przeliczanie)
            KomunikatTylkoPodglad(true);
    };
    MemFJR->BeforeInsert = MemFJR->BeforeEdit;
    for (db::MemTable* t : wszystkie)
        t->Open();
}

TdtmSprawQV_FJ::~TdtmSprawQV_FJ()
{
    // The handlers reach this module: none may run while its parts go.
    for (db::MemTable* t : {MemFJ, MemFJZ, MemFJZI, MemFJS, MemFJSI, MemFJW, MemFJR}) {
        t->BeforePost = nullptr;
        t->BeforeDelete = nullptr;
        t->AfterDelete = nullptr;
        t->BeforeEdit = nullptr;
        t->BeforeInsert = nullptr;
        t->SetOnFilterRecord(nullptr);
    }
}

bool TdtmSprawQV_FJ::OtworzRozdzialy(const QString&)
{
    return false;
}

void TdtmSprawQV_FJ::DisableTabele()
{
    MemFJ->DisableControls();
    MemUwagi->DisableControls();
    TdtmSprawQV::DisableTabele();
}

void TdtmSprawQV_FJ::EnableTabele()
{
    MemFJ->EnableControls();
    MemUwagi->EnableControls();
    TdtmSprawQV::EnableTabele();
}

// ---- positions of the period -------------------------------------------------------------------

void TdtmSprawQV_FJ::WczytajPozycjeFJ()
{
    // Without a current main record the year and the period are passed on as empty texts.
    db::MemTable* m = BiezacyMemMain();
    const QString rok = m ? m->FieldByName(Pole("ROK")).AsString() : QString();
    const QString okres = m ? m->FieldByName(Pole("OKRES")).AsString() : QString();
    ::WczytajPozycjeOkresu(BazaSlownikow(), MemS_SprPoz, kPozycjeOkresu, rok, okres);
    // Both maps are cleared and built anew, so nothing of the previous period stays in them.
    // m_rodzaje decides which tab a position belongs to.
    m_rodzaje.clear();
    for (MemS_SprPoz->First(); !MemS_SprPoz->Eof(); MemS_SprPoz->Next()) {
        // A missing bold flag is stored as N, so later code can count on the field being filled.
        if (MemS_SprPoz->FieldByName(Pole("POGRUB")).AsString().isEmpty()) {
            MemS_SprPoz->Edit();
            MemS_SprPoz->FieldByName(Pole("POGRUB")).SetAsString(QStringLiteral("N"));
            MemS_SprPoz->Post();
        }
        m_rodzaje.insert(MemS_SprPoz->FieldByName(Pole("ID_S_SPRPO")).AsInteger(),
                         MemS_SprPoz->FieldByName(Pole("TYPSPR")).AsString().trimmed());
    }
    // The replacements are read for all periods, not just the current one: the chain followed in
    // MiejsceListy leads through positions that are no longer valid and so are not in MemS_SprPoz.
    m_zastap.clear();
    db::SqlQuery q(BazaSlownikow());
    sprawqv::Otworz(q, QStringLiteral("SELECT ID_S_SPRPO, ZASTAP FROM S_SPRPOZ WHERE TYPSPR IN ('FJ', 'FJZ', 'FJS', 'FJW')"), {});
    for (q.First(); !q.Eof(); q.Next())
        m_zastap.insert(q.Fields(0).AsInteger(), q.Fields(1).AsInteger());
}

void TdtmSprawQV_FJ::WczytajNastepnyKlucz()
{
    // Sets the first free key for detail rows: with 4120 as the highest IDD it becomes 4121, and
    // with no rows in the table 1. It is only a starting value, which PrzedZapisemWidoku raises if
    // the loaded rows already go beyond it.
    db::SqlQuery q(BazaSprawozdan());
    sprawqv::Otworz(q, QStringLiteral("SELECT MAX(IDD) FROM QVFJ"), {});
    NastepnyKluczSzczegolu = (q.IsEmpty() ? 0 : q.Fields(0).AsInteger()) + 1;
}

TdtmSprawQV_FJ::MiejsceSzczegolow TdtmSprawQV_FJ::MiejsceListy(int lista) const
{
    // The period's own line of other increases (decreases): the valid position whose chain of
    // replaced positions reaches the line of a layout the later ones replace.
    const QList<int>& cele = lista == -1 ? kInneZwiekszenia : kInneZmniejszenia;
    for (int r = 0; r < MemS_SprPoz->RecordCount(); ++r) {
        const int pozycja = MemS_SprPoz->valueAt(r, MemS_SprPoz->FieldByName(Pole("ID_S_SPRPO")).Index()).toInt();
        QSet<int> widziane;
        for (int p = pozycja; p != 0 && !widziane.contains(p); p = m_zastap.value(p)) {
            widziane.insert(p);
            if (cele.contains(p))
                return {pozycja, MemS_SprPoz->valueAt(r, MemS_SprPoz->FieldByName(Pole("KOLEJ")).Index()).toInt()};
        }
    }
    // No position of the period leads to the wanted line, so the caller gets the default place.
    return {};
}

int TdtmSprawQV_FJ::AktualizujPozycje(const QString&, const QString&, int)
{
    // Rows are adjusted by the program here, not typed. Wczytywanie keeps the handlers of the
    // per-kind tables from writing back, and the sign check stays off. Both return to their former
    // values also when an exception leaves the method.
    QScopedValueRollback<bool> wczytywanie(Wczytywanie, true);
    QScopedValueRollback<bool> znak(SprawdzanieZnaku, false);
    WczytajPozycjeFJ();
    return DopasujWierszeDoPozycji(MemFJ, MemS_SprPoz);
}

// ---- loading and saving ------------------------------------------------------------------------

bool TdtmSprawQV_FJ::WczytajPozycje(const QString& typ, int idSpraw)
{
    if (typ != QLatin1String("FJ"))
        return false;
    // While rows are being loaded, posts and deletes in the per-kind tables must not reach the
    // master.
    QScopedValueRollback<bool> wczytywanie(Wczytywanie, true);
    return WczytajWierszeIUwagi(QStringLiteral("QVFJ"), idSpraw, MemFJ, QStringLiteral("TdtmSprawQV_FJ.WczytajPozycje"));
}

bool TdtmSprawQV_FJ::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                   const QString& okres, int okres2, bool sumaKontrolna)
{
    // For a foreign type nothing is saved, but the checksum is still cleared, so a value from an
    // earlier save is not taken for this one.
    if (typ != QLatin1String("FJ")) {
        ZerujSumeKontrolna();
        return false;
    }
    return ZapiszWierszeIUwagi(typ, QStringLiteral("QVFJ"), MemFJ, idSpraw, idVek, idQv, rok, okres, okres2, sumaKontrolna,
                               QStringLiteral("TdtmSprawQV_FJ.ZapiszPozycje"));
}

// ---- the per-kind views ------------------------------------------------------------------------

int TdtmSprawQV_FJ::ListaTabeli(const db::DataSet& ds) const
{
    // The results are the same numbers that detail rows carry in ID_S_SPRPO, so they can be
    // compared with it directly. 0 means a table of positions.
    if (&ds == MemFJZI)
        return -1;
    if (&ds == MemFJSI)
        return -2;
    return 0;
}

void TdtmSprawQV_FJ::WypelnijZakladke(db::MemTable* pozycje, db::MemTable* szczegoly)
{
    // Filling must not look like typing: with this flag set PrzedZapisemWidoku returns at once,
    // and no row goes back to the master it came from.
    QScopedValueRollback<bool> wczytywanie(Wczytywanie, true);
    std::vector<QVariantList> wiersze;
    // The rows are read with valueAt, which leaves the cursor of MemFJ in its place.
    for (int r = 0; r < MemFJ->RecordCount(); ++r) {
        QVariantList w;
        for (int i = 0; i < MemFJ->FieldCount(); ++i)
            w << MemFJ->valueAt(r, i);
        wiersze.push_back(w);
    }
    for (db::MemTable* t : {pozycje, szczegoly}) {
        if (!t)
            continue;
        t->CheckBrowseMode();
        t->EmptyTable();
        // Both tables get all the rows; their filters then split them into positions of the kind
        // and rows of the list.
        t->AppendRows(wiersze);
        if (!t->IsEmpty())
            t->First();
    }
}

void TdtmSprawQV_FJ::WypelnijZaokraglone()
{
    // MemFJR lets itself be changed only with this flag, otherwise its handlers would show the
    // read-only message.
    QScopedValueRollback<bool> przeliczanie(Przeliczanie, true);
    MemFJR->CheckBrowseMode();
    MemFJR->EmptyTable();
    const int prev = MemFJ->FieldByName(Pole("PREV")).Index();
    const int curr = MemFJ->FieldByName(Pole("CURR")).Index();
    std::vector<QVariantList> wiersze;
    for (int r = 0; r < MemFJ->RecordCount(); ++r) {
        QVariantList w;
        for (int i = 0; i < MemFJ->FieldCount(); ++i)
            w << MemFJ->valueAt(r, i);
        // Only the two amounts are rounded, everything else is copied as it is. With Zaokraglenie
        // 2 an amount of 12 700 becomes 12.7, then 13, and is stored as 13 000; with any other
        // value only the fraction of a złoty goes. A null amount becomes 0.
        for (int k : {prev, curr}) {
            const double v = w[k].toDouble();
            // Thousands: the amount in thousands rounded, then shown as whole thousands of złoty.
            w[k] = Zaokraglenie == 2 ? RoundPL(RoundPL(v / 1000.0)) * 1000.0 : RoundPL(v);
        }
        wiersze.push_back(w);
    }
    MemFJR->AppendRows(wiersze);
    if (!MemFJR->IsEmpty())
        MemFJR->First();
}

void TdtmSprawQV_FJ::PrzedZapisemWidoku(db::DataSet& ds)
{
    // Carries a row posted on a per-kind tab over to MemFJ, completing it first if it is a new
    // detail row. It does nothing during loading, or while the tab with the whole statement is
    // shown and MemFJ is edited directly.
    if (Wczytywanie || ZakladkaCalosc)
        return;
    const int lista = ListaTabeli(ds);
    db::Field& idd = ds.FieldByName(Pole("IDD"));
    // An empty IDD is the mark of a new detail row. Rows already in the master have their key, so
    // they skip this block and keep their number and place.
    if (lista != 0 && idd.IsNull()) {
        // A new detail row: its key, the version's and the unit's codes, its place in the list. The
        // key read when the module was made may be taken since by rows of a version made later.
        const int polIdd = MemFJ->FieldByName(Pole("IDD")).Index();
        // The counter is raised above every key present in MemFJ. If it stands at 101 and the
        // master already holds 105, the new row gets 106 and the counter moves to 107.
        for (int r = 0; r < MemFJ->RecordCount(); ++r)
            NastepnyKluczSzczegolu = std::max(NastepnyKluczSzczegolu, MemFJ->valueAt(r, polIdd).toInt() + 1);
        idd.SetAsInteger(NastepnyKluczSzczegolu++);
        db::MemTable* naglowek = MemSprawozd;
        if (naglowek->Active() && !naglowek->IsEmpty())
            for (const char* k : {"IDSPRAW", "ID_QV", "ID_VEK", "DAT_SKW"})
                ds.FieldByName(Pole(k)).SetValue(naglowek->FieldByName(Pole(k)).Value());
        // The unit's data come from the main record, and a field absent there is skipped. The
        // period goes to a column of a different name, from OKRES to KWARTAL.
        if (db::MemTable* m = BiezacyMemMain()) {
            for (const char* k : {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT", "ROK"})
                if (const db::Field* f = m->FindField(Pole(k)))
                    ds.FieldByName(Pole(k)).SetValue(f->Value());
            ds.FieldByName(Pole("KWARTAL")).SetValue(m->FieldByName(Pole("OKRES")).Value());
        }
        for (const char* k : {"PREV", "CURR"})
            if (ds.FieldByName(Pole(k)).IsNull())
                ds.FieldByName(Pole(k)).SetAsFloat(0.0);
        // The new row is not in the master yet, so n is the number of details already on this
        // list.
        int n = 0;
        for (int r = 0; r < MemFJ->RecordCount(); ++r)
            if (MemFJ->valueAt(r, MemFJ->FieldByName(Pole("ID_S_SPRPO")).Index()).toInt() == lista)
                ++n;
        const MiejsceSzczegolow miejsce = MiejsceListy(lista);
        ds.FieldByName(Pole("ID_S_SPRPO")).SetAsInteger(lista);
        ds.FieldByName(Pole("PARENT")).SetAsInteger(miejsce.Parent);
        // Details follow directly after their position. If it has KOLEJ 40 and two details take 41
        // and 42, the new one gets 43. This holds only as long as the numbers have no gaps, which
        // PoUsunieciuSzczegolu takes care of.
        ds.FieldByName(Pole("KOLEJ")).SetAsInteger(miejsce.Kolej + 1 + n);
        ds.FieldByName(Pole("POGRUB")).SetAsString(QStringLiteral("N"));
        ds.FieldByName(Pole("MNOZNIKSUM")).SetAsFloat(1.0);
    }
    // The master's row of the same key takes every field.
    {
        QScopedValueRollback<bool> wczytywanie(Wczytywanie, true);
        const db::DataSetEvent przed = MemFJ->BeforePost;
        // The master's own handler would check the sign of the same amount a second time, so it is
        // taken off for this write; the check is made once, on the row of the tab, at the end.
        MemFJ->BeforePost = nullptr;
        try {
            MemFJ->CheckBrowseMode();
            // IDD links the two copies of a row: a known key updates the master's row and an
            // unknown one adds it.
            if (MemFJ->Locate(Pole("IDD"), idd.Value()))
                MemFJ->Edit();
            else
                MemFJ->Append();
            // Fields are matched by index, not by name, so a column added to just one of the
            // tables would shift the values.
            for (int i = 0; i < ds.FieldCount() && i < MemFJ->FieldCount(); ++i)
                MemFJ->Fields(i).SetValue(ds.Fields(i).Value());
            MemFJ->Post();
        } catch (...) {
            // The handler must come back also when the write fails, or later edits of MemFJ would
            // go unchecked. A half-written master row is cancelled before the error goes on to the
            // post on the tab, which then fails too.
            MemFJ->BeforePost = przed;
            if (MemFJ->State() != db::DataSetState::Browse)
                MemFJ->Cancel();
            throw;
        }
        MemFJ->BeforePost = przed;
    }
    SprawdzZnak(ds);
}

void TdtmSprawQV_FJ::PrzedUsunieciemSzczegolu(db::DataSet& ds)
{
    // Cleared first, so that a deletion stopped below leaves no order to renumber for
    // PoUsunieciuSzczegolu.
    m_usuwany = false;
    if (Wczytywanie)
        return;
    const QVariant idd = ds.FieldByName(Pole("IDD")).Value();
    // A detail row without its master row is not deleted.
    if (idd.isNull() || !MemFJ->Locate(Pole("IDD"), idd))
        RaiseAbort(QString());
    // The number is kept now, because after the deletion the row can no longer be read.
    m_usuwanyKolej = ds.FieldByName(Pole("KOLEJ")).AsInteger();
    {
        QScopedValueRollback<bool> wczytywanie(Wczytywanie, true);
        MemFJ->Delete();
    }
    // Set only after the master's row is gone; without it the handler run after the deletion
    // leaves the numbers alone.
    m_usuwany = true;
}

void TdtmSprawQV_FJ::PoUsunieciuSzczegolu(db::DataSet& ds)
{
    if (!m_usuwany)
        return;
    m_usuwany = false;
    // The rows after the deleted one move up by one, in the list and in the master.
    const int recNo = ds.RecNo();
    // The keys of the later rows are collected before anything is changed, so the pass does not
    // run over rows whose order it is altering. After deleting 42 out of 41, 42 and 43, only the
    // last is listed and becomes 42.
    QList<QVariant> dalsze;
    for (ds.First(); !ds.Eof(); ds.Next())
        if (ds.FieldByName(Pole("KOLEJ")).AsInteger() > m_usuwanyKolej)
            dalsze << ds.FieldByName(Pole("IDD")).Value();
    for (const QVariant& idd : dalsze) {
        if (!ds.Locate(Pole("IDD"), idd))
            continue;
        ds.Edit();
        ds.FieldByName(Pole("KOLEJ")).SetAsInteger(ds.FieldByName(Pole("KOLEJ")).AsInteger() - 1);
        // This Post runs PrzedZapisemWidoku, which copies the new number to the master's row with
        // the same IDD.
        ds.Post();
    }
    // The cursor returns to where it was, held within the rows left: after deleting the last of
    // three rows it stands at most on row 2.
    if (!ds.IsEmpty())
        ds.SetRecNo(std::min(std::max(recNo, 1), ds.RecordCount()));
}

void TdtmSprawQV_FJ::PrzedZapisemFJ(db::DataSet& ds)
{
    SprawdzZnak(ds);
}

void TdtmSprawQV_FJ::SprawdzZnak(db::DataSet& ds)
{
    // The flag is on only while the clerk is inside one of the main grids; summing, importing and
    // updating positions switch it off for their own writes.
    if (!SprawdzanieZnaku)
        return;
    for (const QPointer<ui::DataGrid>& siatka : SiatkiGlowne) {
        // A grid already destroyed leaves a null QPointer in the list and is passed over, as is
        // one without the focus. If none has the focus, nothing is checked.
        if (!siatka || !siatka->hasFocus())
            continue;
        const db::Field* pole = siatka->selectedField();
        // Only the amount in the selected column is checked, not both amounts of the row. On the
        // name column there is nothing to check.
        if (!pole || (pole->FieldName() != QLatin1String("PREV") && pole->FieldName() != QLatin1String("CURR")))
            return;
        SprawdzZnakKwoty(true, &ds, pole->FieldName(), QStringLiteral("Stan na koniec roku ") + pole->DisplayLabel());
        return;
    }
}

// ---- a new version -----------------------------------------------------------------------------

bool GenerujNoweSprawozdanieFJ(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2)
{
    try {
        // If the module exists, its positions are read again first, so the filters and the places
        // of the details match the period of the new version. The insertion itself does not need
        // the module.
        if (dtmSprawQV_FJ)
            dtmSprawQV_FJ->WczytajPozycjeFJ();
        WstawWierszeNowegoSprawozdania(QStringLiteral("QVFJ"), kPozycjeOkresu, idSpraw, idVek, idQv, rok, okres, okres2);
        return true;
    } catch (...) {
        // Whatever goes wrong is reported to the user here and turned into false, so callers get
        // no exception.
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie tworzenia nowego sprawozdania."),
                           QStringLiteral("dmSprawQV_FJ.GenerujNoweSprawozdanieFJ"));
        return false;
    }
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulFJ()
{
    const bool wynik = ModulFJ().Utworz(QStringLiteral("Niepowodzenie przy dostępie do tabel bazy sprawozdań!"));
    dtmSprawQV_FJ = ModulFJ().Instancja();
    // Positions and keys are read only when a main record is open, since it gives the year and
    // period, and not while the import wizard runs. A failure in this reading does not change the
    // result: the module counts as created.
    if (wynik && dtmSprawQV_FJ && !KreatorImportuDziala() && BiezacyMemMain() && BiezacyMemMain()->Active()) {
        try {
            dtmSprawQV_FJ->WczytajPozycjeFJ();
            dtmSprawQV_FJ->WczytajNastepnyKlucz();
        } catch (...) {
            // The positions are read again by a new report and by the position update.
        }
    }
    return wynik;
}

bool ZwolnijModulFJ()
{
    const bool wynik = ModulFJ().Zwolnij(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań"));
    // Read back from the holder rather than set to null, so the pointer shows whatever instance
    // the holder still has after the release.
    dtmSprawQV_FJ = ModulFJ().Instancja();
    return wynik;
}
