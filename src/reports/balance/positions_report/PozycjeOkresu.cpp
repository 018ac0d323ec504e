/*
 * Reads the positions valid in a period with a query bound to the period's first and last day, and
 * turns them into report rows. A new version gets its rows straight in the database, one insert
 * per position. An existing version is matched in memory instead: WczytajPozycjeOkresu fills the
 * position table, and DopasujWierszeDoPozycji compares the report's rows with it and changes only
 * those that differ.
 */
#include "reports/balance/positions_report/PozycjeOkresu.h"

#include "framework/store/PozycjeNowegoSprawozdania.h"
#include "framework/store/dmSprawQVPomocnicze.h"
#include "framework/store/TabelePamieci.h"

#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

db::Connection* Baza()
{
    // Raises instead of returning null, so callers may use the connection unchecked.
    db::Connection* baza = dtmMainQV ? dtmMainQV->DBi_QV() : nullptr;
    if (!baza)
        throw Exception(QStringLiteral("Brak połączenia z bazą sprawozdań."));
    return baza;
}

void OtworzPozycje(db::SqlQuery& q, const QString& sql, const QString& rok, const QString& okres)
{
    sprawqv::Otworz(q, sql, {{"POCZATEK", PoczatekOkresu(rok, okres)}, {"KONIEC", KoniecOkresu(rok, okres)}});
}

} // namespace

void WczytajPozycjeOkresu(db::Connection* baza, db::MemTable* pozycje, const QString& sqlPozycji, const QString& rok,
                          const QString& okres)
{
    pozycje->EmptyTable();
    db::SqlQuery q(baza);
    OtworzPozycje(q, sqlPozycji, rok, okres);
    std::vector<int> zrodla;
    // Finds the source column of each table field once, before the rows are read. A field the
    // query does not return gets -1 and is filled with null. The values are gathered in the
    // table's own field order, which AppendRows relies on.
    for (int i = 0; i < pozycje->FieldCount(); ++i) {
        const db::Field* f = q.FindField(pozycje->Fields(i).FieldName());
        zrodla.push_back(f ? f->Index() : -1);
    }
    std::vector<QVariantList> wiersze;
    for (q.First(); !q.Eof(); q.Next()) {
        QVariantList w;
        for (int z : zrodla)
            w << (z < 0 ? QVariant() : q.Fields(z).Value());
        wiersze.push_back(w);
    }
    pozycje->AppendRows(wiersze);
}

void WstawWierszeNowegoSprawozdania(const QString& tabela, const QString& sqlPozycji, int idSpraw, int idVek, int idQv,
                                    const QString& rok, const QString& okres, int okres2)
{
    db::Connection* baza = Baza();
    const QVariantMap stale = WartosciWierszyNowejWersji(baza, idSpraw, idVek, idQv, rok, okres, okres2);
    db::SqlQuery pozycje(baza);
    OtworzPozycje(pozycje, sqlPozycji, rok, okres);
    db::SqlQuery wstaw(baza);
    wstaw.SetSQL(InstrukcjaWstawieniaWiersza(tabela));
    for (pozycje.First(); !pozycje.Eof(); pozycje.Next()) {
        for (int i = 0; i < wstaw.ParamCount(); ++i) {
            db::Param& p = wstaw.Params(i);
            const QString nazwa = p.Name().toUpper();
            // The order of the cases sets the priority: the version's constants win over a
            // position's column of the same name, the amounts start at 0, and ZASTAP is left null
            // even though the query may return it. Every parameter is set for every row, so
            // nothing carries over from the row before. The names are put in upper case to match
            // the keys.
            if (stale.contains(nazwa))
                p.SetValue(stale.value(nazwa));
            else if (nazwa == QLatin1String("PREV") || nazwa == QLatin1String("CURR"))
                p.SetValue(0.0);
            else if (const db::Field* f = pozycje.FindField(nazwa); f && nazwa != QLatin1String("ZASTAP"))
                p.SetValue(f->Value());
            else
                p.SetValue(QVariant());
        }
        wstaw.ExecSQL();
    }
}

int DopasujWierszeDoPozycji(db::MemTable* wiersze, db::MemTable* pozycje)
{
    // The position table has to be filled beforehand: a row whose id is 0 or more and is not found
    // there is deleted, so an empty table would clear all the rows but the clerk's own.
    if (!wiersze->Active())
        wiersze->Open();
    wiersze->CheckBrowseMode();
    const QString id = QStringLiteral("ID_S_SPRPO");
    // The position's columns a row takes (ZASTAP and the kind are the dictionary's own).
    QStringList kopiowane;
    for (int i = 0; i < pozycje->FieldCount(); ++i) {
        const QString n = pozycje->Fields(i).FieldName();
        if (n != id && n != QLatin1String("ZASTAP") && n != QLatin1String("TYPSPR") && wiersze->FindField(n))
            kopiowane << n;
    }
    int zmiany = 0;
    QHash<int, int> nastepcy;   // retired position -> the valid position naming it in ZASTAP
    QSet<int> wazne;
    // A row added here gets a key of its own in memory (the table makes the stored one).
    int idd = 0;
    const int polIdd = wiersze->FieldByName(QStringLiteral("IDD")).Index();
    // New keys continue from the highest IDD present: after 40 the next row gets 41, and in an
    // empty table the first gets 1.
    for (int r = 0; r < wiersze->RecordCount(); ++r)
        idd = std::max(idd, wiersze->valueAt(r, polIdd).toInt());
    // Missing rows are appended before any is deleted, so that a successor already has a row to
    // take over the amounts. Say position 12 names 7 in ZASTAP and row 7 holds CURR 150: row 12 is
    // appended with 0, row 7 is deleted, row 12 receives 150, and the result is 2, since the move
    // itself is not counted.
    for (pozycje->First(); !pozycje->Eof(); pozycje->Next()) {
        const int pozycja = pozycje->FieldByName(id).AsInteger();
        wazne.insert(pozycja);
        const int zastap = pozycje->FieldByName(QStringLiteral("ZASTAP")).AsInteger();
        if (zastap != 0)
            nastepcy.insert(zastap, pozycja);
        if (wiersze->Locate(id, pozycja))
            continue;
        wiersze->Append();
        wiersze->FieldByName(QStringLiteral("IDD")).SetAsInteger(++idd);
        wiersze->FieldByName(id).SetAsInteger(pozycja);
        for (const QString& n : kopiowane)
            wiersze->FieldByName(n).SetValue(pozycje->FieldByName(n).Value());
        wiersze->FieldByName(QStringLiteral("PREV")).SetAsFloat(0.0);
        wiersze->FieldByName(QStringLiteral("CURR")).SetAsFloat(0.0);
        wiersze->Post();
        ++zmiany;
    }
    // The retired positions are only collected during the walk, because deleting a row moves the
    // cursor the loop depends on.
    QList<int> wycofane;
    for (wiersze->First(); !wiersze->Eof(); wiersze->Next()) {
        const int pozycja = wiersze->FieldByName(id).AsInteger();
        if (pozycja >= 0 && !wazne.contains(pozycja))
            wycofane << pozycja;
    }
    for (int pozycja : wycofane) {
        if (!wiersze->Locate(id, pozycja))
            continue;
        // The amounts are read before Delete, as afterwards the cursor stands on another row.
        const QVariant prev = wiersze->FieldByName(QStringLiteral("PREV")).Value();
        const QVariant curr = wiersze->FieldByName(QStringLiteral("CURR")).Value();
        wiersze->Delete();
        ++zmiany;
        const auto nastepca = nastepcy.constFind(pozycja);
        // Without a successor the amounts go away with the row.
        if (nastepca != nastepcy.constEnd() && wiersze->Locate(id, *nastepca)) {
            wiersze->Edit();
            wiersze->FieldByName(QStringLiteral("PREV")).SetValue(prev);
            wiersze->FieldByName(QStringLiteral("CURR")).SetValue(curr);
            wiersze->Post();
        }
    }
    if (!wiersze->IsEmpty())
        wiersze->First();
    return zmiany;
}
