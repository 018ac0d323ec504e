// The user's own groups of paragraphs: the filter of the paragraph tables to a group's members and
// the wizard's working lists, written back in one transaction.

#include "dmKlasyFb.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QSqlRecord>

namespace {

// Code "401 " with HIST 0 becomes "401|0". Trimming and the integer conversion give one text for
// the same version whichever dataset it is read from; a null HIST counts as 0.
QString KluczCzlonka(const QVariant& par, const QVariant& hist)
{
    return par.toString().trimmed() + QLatin1Char('|') + QString::number(hist.toInt());
}

QString KluczCzlonka(const db::DataSet& ds)
{
    return KluczCzlonka(ds.FieldByName(QStringLiteral("PAR")).Value(), ds.FieldByName(QStringLiteral("HIST")).Value());
}

// A null that still carries the integer type, bound as the parameter that empties ID_GrpPar.
const QVariant kPustaGrupa = QVariant(QMetaType::fromType<int>());

} // namespace

// Zero stands for "no group" in all the callers, which then load, filter or write nothing for it.
int TdtmKlasyFb::IdBiezacejGrupy() const
{
    if (!m_grpPar->Active() || m_grpPar->IsEmpty())
        return 0;
    return m_grpPar->FieldByName(QStringLiteral("ID_GrpPar")).AsInteger();
}

QString TdtmKlasyFb::TypBiezacejGrupy() const
{
    // The insert state is let through because a first group being added may have its type chosen
    // while the table still counts as empty. IdBiezacejGrupy makes no such exception.
    if (!m_grpPar->Active() || (m_grpPar->IsEmpty() && m_grpPar->State() != db::DataSetState::Insert))
        return {};
    return m_grpPar->FieldByName(QStringLiteral("Typ")).AsString().trimmed().toUpper();
}

db::SqlTable* TdtmKlasyFb::TabelaGrupy() const
{
    const QString typ = TypBiezacejGrupy();
    // The type was trimmed and upper-cased, so "d" also selects m_parD. Callers have to expect
    // null for other types and for a missing group.
    return typ == QLatin1String("D") ? m_parD : typ == QLatin1String("W") ? m_parW : nullptr;
}

void TdtmKlasyFb::UstawFiltrGrup(bool wlaczony)
{
    m_filtrGrup = wlaczony;
    // Set before the filter is switched, because the filter function reads this member for each
    // row. It captures the module and not the number, so OdswiezFiltrGrup can change the group
    // without installing the filter again.
    m_grupaFiltru = IdBiezacejGrupy();
    for (db::SqlTable* t : {m_parD, m_parW}) {
        t->SetOnFilterRecord([this](db::DataSet& ds) {
            const db::Field& g = ds.FieldByName(QStringLiteral("ID_GrpPar"));
            // With no current group the first test rejects each row, and a paragraph outside any
            // group is rejected by IsNull before its value is read.
            return m_grupaFiltru != 0 && !g.IsNull() && g.AsInteger() == m_grupaFiltru;
        });
        t->SetFiltered(wlaczony);
    }
}

void TdtmKlasyFb::OdswiezFiltrGrup()
{
    // The number must be updated before the refresh, or the tables would be filtered again to the
    // previous group.
    m_grupaFiltru = IdBiezacejGrupy();
    for (db::SqlTable* t : {m_parD, m_parW})
        if (t->Active())
            t->Refresh();
}

// --- the working lists ----------------------------------------------------------------------------

void TdtmKlasyFb::PrzygotujListyRobocze()
{
    // The old structure is dropped first, so that a second call does not add the same fields
    // twice.
    m_memPar->Close();
    m_memPar->ClearFields();
    m_memPar->AddField(QStringLiteral("PAR"), db::FieldType::String, 3);
    m_memPar->AddField(QStringLiteral("HIST"), db::FieldType::Integer);
    m_memPar->AddField(QStringLiteral("NAZWA"), db::FieldType::String, 500);
    m_memPar->AddField(QStringLiteral("UWAGI"), db::FieldType::Memo);
    m_memPar->AddField(QStringLiteral("DKON"), db::FieldType::Date);
    m_memPar->AddField(QStringLiteral("DPOCZ"), db::FieldType::Date);
    m_memPar->AddField(QStringLiteral("ID_GrpPar"), db::FieldType::Integer);
    m_memPar->AddField(QStringLiteral("bDel"), db::FieldType::Boolean);
    m_memPar->SetIndexFieldNames(QStringLiteral("PAR;HIST"));
    // Removal hides a member and does not delete it: the row has to survive until
    // ZapiszParagrafyGrupy, which uses it to clear the group in the paragraph table.
    m_memPar->SetOnFilterRecord([](db::DataSet& ds) { return !ds.FieldByName(QStringLiteral("bDel")).AsBoolean(); });
    m_memPar->SetFiltered(true);
    m_memPar->CreateTable();

    // Offered: not a working member, and in no user group but (after a removal) this one.
    m_memParAll->SetOnFilterRecord([this](db::DataSet& ds) {
        if (m_czlonkowie.contains(KluczCzlonka(ds)))
            return false;
        const db::Field& g = ds.FieldByName(QStringLiteral("ID_GrpPar"));
        const int grupa = IdBiezacejGrupy();
        return g.IsNull() || (grupa != 0 && g.AsInteger() == grupa);
    });
    m_memParAll->SetFiltered(true);
    // Comes last, since it goes through OdswiezDostepne, which reads the fields of m_memPar and
    // refreshes the filter set just above.
    WczytajParagrafyDostepne();
}

void TdtmKlasyFb::OdswiezDostepne()
{
    // The set is rebuilt from nothing each time. With 401|0 kept and 421|1 marked bDel it holds
    // just "401|0", so 421|1 can be offered again.
    m_czlonkowie.clear();
    const bool filtr = m_memPar->Filtered();
    m_memPar->SetFiltered(false);
    for (int i = 0; i < m_memPar->RecordCount(); ++i)
        if (!m_memPar->valueAt(i, m_memPar->fieldIndex(QStringLiteral("bDel"))).toBool())
            m_czlonkowie.insert(KluczCzlonka(m_memPar->valueAt(i, m_memPar->fieldIndex(QStringLiteral("PAR"))),
                                             m_memPar->valueAt(i, m_memPar->fieldIndex(QStringLiteral("HIST")))));
    // Puts back the state found on entry, so the method can be called with the filter on or off.
    // The set must be complete before the refresh below, because the filter of m_memParAll looks
    // each row up in it.
    m_memPar->SetFiltered(filtr);
    if (m_memParAll->Active())
        m_memParAll->Refresh();
}

void TdtmKlasyFb::WczytajParagrafyDostepne()
{
    db::SqlTable* tabela = TabelaGrupy();
    // Read apart from the table, so that its group filter and position stay as the window has them.
    db::SqlQuery zrodlo(m_baza);
    // The condition 1 = 0 returns no rows but still delivers the columns, so the list keeps PAR,
    // HIST and ID_GrpPar for its filter even when the group has no usable type.
    zrodlo.SetSQL(tabela ? QStringLiteral("SELECT * FROM %1 ORDER BY PAR, HIST").arg(tabela->TableName())
                         : QStringLiteral("SELECT * FROM S_PARD WHERE 1 = 0"));
    zrodlo.Open();
    m_memParAll->Close();
    m_memParAll->ClearFields();
    m_memParAll->SetIndexFieldNames(QStringLiteral("PAR;HIST"));
    m_memParAll->LoadFromDataSet(zrodlo, true);
    OdswiezDostepne();
    m_memParAll->First();
}

void TdtmKlasyFb::WczytajParagrafyGrupy()
{
    // Emptied before the group is examined, so members of the previous group do not remain when
    // there is no group or its type is unknown.
    m_memPar->EmptyTable();
    db::SqlTable* tabela = TabelaGrupy();
    const int grupa = IdBiezacejGrupy();
    if (tabela && grupa != 0) {
        QSqlQuery q = m_baza->exec(QStringLiteral("SELECT PAR, HIST, NAZWA, UWAGI, DPOCZ, DKON FROM %1 WHERE ID_GrpPar = ? "
                                                  "ORDER BY PAR, HIST").arg(tabela->TableName()),
                                   {grupa});
        // Keeps bound controls from following each appended row; EnableControls after the loop
        // must match it.
        m_memPar->DisableControls();
        while (q.next()) {
            m_memPar->Append();
            // Values are placed by column name, so the order in the SELECT need not follow that of
            // the list. The limit 6 is the number of selected columns and has to change with them.
            for (int i = 0; i < 6; ++i)
                m_memPar->Fields(m_memPar->fieldIndex(q.record().fieldName(i))).SetValue(q.value(i));
            m_memPar->FieldByName(QStringLiteral("ID_GrpPar")).SetAsInteger(grupa);
            m_memPar->FieldByName(QStringLiteral("bDel")).SetAsBoolean(false);
            m_memPar->Post();
        }
        m_memPar->EnableControls();
    }
    m_memPar->First();
    // The offered list still reflects the previous members until this call.
    OdswiezDostepne();
}

void TdtmKlasyFb::DodajParagrafDoGrupy()
{
    if (!m_memParAll->Active() || m_memParAll->IsEmpty())
        return;
    const QVariant par = m_memParAll->FieldByName(QStringLiteral("PAR")).Value();
    if (par.toString().trimmed().isEmpty())
        return;
    const QVariant hist = m_memParAll->FieldByName(QStringLiteral("HIST")).Value();

    // The row the list stands on afterwards: the next one, or the one before the last.
    const int wiersz = m_memParAll->RecNo();  // 1-based: the next row's index
    // RecNo counts from 1 and valueAt from 0. With five rows, standing on row 2 gives index 2, the
    // third row; standing on row 5 gives index 3, the fourth. A sole row gives -1 and no position
    // is kept.
    const int nastepny = wiersz < m_memParAll->RecordCount() ? wiersz : wiersz - 2;
    QVariantList pozycja;
    if (nastepny >= 0)
        pozycja = {m_memParAll->valueAt(nastepny, m_memParAll->fieldIndex(QStringLiteral("PAR"))),
                   m_memParAll->valueAt(nastepny, m_memParAll->fieldIndex(QStringLiteral("HIST")))};

    // Members marked for removal must be visible to Locate. Adding one of them again then clears
    // its mark, where a second row for the same version would otherwise be appended.
    m_memPar->SetFiltered(false);
    if (m_memPar->Locate(QStringLiteral("PAR;HIST"), QVariantList{par, hist})) {
        m_memPar->Edit();
        m_memPar->FieldByName(QStringLiteral("bDel")).SetAsBoolean(false);
        m_memPar->Post();
    } else {
        m_memPar->Append();
        for (const char* pole : {"PAR", "HIST", "NAZWA", "UWAGI", "DPOCZ", "DKON"})
            m_memPar->FieldByName(QString::fromLatin1(pole)).SetValue(m_memParAll->FieldByName(QString::fromLatin1(pole)).Value());
        const int grupa = IdBiezacejGrupy();
        m_memPar->FieldByName(QStringLiteral("ID_GrpPar")).SetValue(grupa != 0 ? QVariant(grupa) : kPustaGrupa);
        m_memPar->FieldByName(QStringLiteral("bDel")).SetAsBoolean(false);
        m_memPar->Post();
    }
    m_memPar->SetFiltered(true);
    m_memPar->Locate(QStringLiteral("PAR;HIST"), QVariantList{par, hist});
    // This takes the added paragraph out of the offered list, so the remembered row can be sought
    // only afterwards, by its key, as the row numbers have shifted.
    OdswiezDostepne();
    if (!pozycja.isEmpty())
        m_memParAll->Locate(QStringLiteral("PAR;HIST"), pozycja);
}

void TdtmKlasyFb::UsunParagrafZListy()
{
    if (!m_memPar->Active() || m_memPar->IsEmpty())
        return;
    // Once posted with bDel set, the row falls out of the filtered list, while OdswiezDostepne
    // drops it from the set and so offers it again.
    m_memPar->Edit();
    m_memPar->FieldByName(QStringLiteral("bDel")).SetAsBoolean(true);
    m_memPar->Post();
    OdswiezDostepne();
}

bool TdtmKlasyFb::ZapiszParagrafyGrupy()
{
    db::SqlTable* tabela = TabelaGrupy();
    const int grupa = IdBiezacejGrupy();
    // Returns false without a report, unlike the failure path below. The group row therefore has
    // to be posted, with its identifier, before the members are written.
    if (!tabela || grupa == 0)
        return false;
    // Written by statements, not through the table, so that the checks of a classification save
    // do not run; a member whose version is gone updates no row and is passed over.
    const QString ustaw = QStringLiteral("UPDATE %1 SET ID_GrpPar = ? WHERE PAR = ? AND HIST = ?").arg(tabela->TableName());
    // The last condition limits the clearing to rows still assigned to this group. A paragraph
    // added and removed again before saving matches nothing, and one since given to another group
    // keeps it.
    const QString zdejmij =
        QStringLiteral("UPDATE %1 SET ID_GrpPar = ? WHERE PAR = ? AND HIST = ? AND ID_GrpPar = ?").arg(tabela->TableName());
    const bool filtr = m_memPar->Filtered();
    // The rows marked bDel have to be reached as well; under the filter their group would not be
    // cleared.
    m_memPar->SetFiltered(false);
    try {
        // An exception from either statement leaves this block before commit, so the members are
        // written together or not at all.
        db::Transaction t(m_baza, db::Transaction::JoinRunning);
        for (int i = 0; i < m_memPar->RecordCount(); ++i) {
            const QVariant par = m_memPar->valueAt(i, m_memPar->fieldIndex(QStringLiteral("PAR")));
            const QVariant hist = m_memPar->valueAt(i, m_memPar->fieldIndex(QStringLiteral("HIST")));
            if (m_memPar->valueAt(i, m_memPar->fieldIndex(QStringLiteral("bDel"))).toBool())
                m_baza->exec(zdejmij, {kPustaGrupa, par, hist, grupa});
            else
                m_baza->exec(ustaw, {grupa, par, hist});
        }
        t.commit();
    } catch (const EAbort&) {
        // Both failure paths restore the filter, otherwise the removed members would show up in
        // the list again. EAbort travels on to the caller without a report.
        m_memPar->SetFiltered(filtr);
        throw;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TdtmKlasyFb.ZapiszParagrafyGrupy"));
        m_memPar->SetFiltered(filtr);
        return false;
    }
    m_memPar->SetFiltered(filtr);
    // The statements bypassed the tables, so m_parD and m_parW must be read again to show the new
    // membership.
    OdswiezFiltrGrup();
    return true;
}

bool TdtmKlasyFb::UsunGrupe()
{
    // Table and number are read before the delete, because afterwards the current row may be
    // another group.
    db::SqlTable* tabela = TabelaGrupy();
    const int grupa = IdBiezacejGrupy();
    if (!tabela || grupa == 0)
        return false;
    try {
        db::Transaction t(m_baza, db::Transaction::JoinRunning);
        // Members are released before the group row goes, so that no paragraph points to a missing
        // group between the two statements.
        m_baza->exec(QStringLiteral("UPDATE %1 SET ID_GrpPar = ? WHERE ID_GrpPar = ?").arg(tabela->TableName()), {kPustaGrupa, grupa});
        m_baza->exec(QStringLiteral("DELETE FROM S_GRPPAR WHERE ID_GrpPar = ?"), {grupa});
        t.commit();
    } catch (const EAbort&) {
        throw;
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TdtmKlasyFb.UsunGrupe"));
        return false;
    }
    // The group table is refreshed first: OdswiezFiltrGrup takes the number from its current row,
    // which would otherwise still be the deleted group.
    m_grpPar->Refresh();
    OdswiezFiltrGrup();
    return true;
}
