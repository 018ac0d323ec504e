// The position data sets of the printed report and the preparations of the income and expenditure
// printouts (chapter sums, paragraph groups, remarks).

#include "framework/printing/dmDrukQV.h"

#include "framework/store/dmSprawQV.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/text/CompositeKey.h"

namespace {

// Without the main module or a connection the answer is false, so SumaKwot then writes the sum in
// its embedded form.
bool CzySerwer()
{
    return dtmMainQV && dtmMainQV->DBi_QV() && dtmMainQV->DBi_QV()->isServer();
}

// The sum of an amount column taken to the grosz: the server sums NUMERIC(15,2) exactly and hands
// over the double nearest to that sum (the driver's own scaling of a NUMERIC can miss it by a
// unit of the last place); the embedded engine keeps floating values, so each is turned into whole
// grosze before adding.
QString SumaKwot(const QString& kolumna)
{
    if (CzySerwer())
        return QStringLiteral("CAST(SUM(%1) AS DOUBLE PRECISION)").arg(kolumna);
    // Amounts 0.10 and 0.20 become 10 and 20, and 30 / 100.0 gives 0.3. The divisor is written
    // 100.0 because dividing an integer by a plain 100 could drop the grosze.
    return QStringLiteral("SUM(CAST(ROUND(%1 * 100) AS INTEGER)) / 100.0").arg(kolumna);
}

// The names serve both as columns and in the result: R1 comes back as "SUM OF R1" from the chapter
// query and as R1 from the group query.
const QStringList kKolumnyD{"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"};
const QStringList kKolumnyW{"R1", "R10", "R4", "R11", "R12", "R9", "R12U", "R12B", "R14"};

// The chapter totals of a report by section, each sum named "SUM OF " + its column.
QString SqlSumDzialow(const QString& tabela, const QStringList& kolumny, const QString& bufor)
{
    // The buffer condition is placed straight after :IdSpraw, so its text has to bring its own
    // leading space and AND, or be empty.
    QStringList sumy;
    for (const QString& k : kolumny)
        sumy << SumaKwot(k) + QStringLiteral(" AS \"SUM OF %1\"").arg(k);
    return QStringLiteral("SELECT DZIAL, %1 FROM %2 WHERE STATUS = '1' AND IDSPRAW = :IdSpraw%3 GROUP BY DZIAL ORDER BY DZIAL")
        .arg(sumy.join(QStringLiteral(", ")), tabela, bufor);
}

// The position rows by paragraph group of the dictionary valid on DKON.
QString SqlSumGrup(const QString& tabela, const QString& slownik, const QString& typ, const QStringList& kolumny,
                   const QString& bufor)
{
    // The inner join and the conditions on D and PD drop groups without a matching row, in spite
    // of the LEFT JOIN. Rows are summed per group and paragraph, so a paragraph listed in two
    // groups counts in both.
    QStringList sumy;
    for (const QString& k : kolumny)
        sumy << SumaKwot(QStringLiteral("D.") + k) + QStringLiteral(" AS ") + k;
    return QStringLiteral("SELECT G.NAZWA, G.ID_GRPPAR, PD.PAR, %1 FROM S_GRPPAR G LEFT JOIN %2 PD ON PD.ID_GRPPAR = G.ID_GRPPAR "
                          "JOIN %3 D ON D.PAR = PD.PAR WHERE G.TYP = '%4' AND D.STATUS = '0' AND D.IDSPRAW = :IdSpraw%5 "
                          "AND PD.DPOCZ <= :DKON AND PD.DKON >= :DKON GROUP BY G.NAZWA, G.ID_GRPPAR, PD.PAR "
                          "ORDER BY G.ID_GRPPAR, PD.PAR")
        .arg(sumy.join(QStringLiteral(", ")), slownik, tabela, typ, bufor);
}

// Null when the state table is missing, closed or empty; the validity comparisons of the group
// query are then not true and it returns no rows.
QVariant DkonBiezacegoOkresu()
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active() || m->IsEmpty())
        return QVariant();
    return m->FieldByName(QStringLiteral("DKON")).Value();
}

} // namespace

// ---- position data sets ------------------------------------------------------------------------

TPozycjeWydruku::TPozycjeWydruku(TdtmDrukQV* modul, const QString& nazwa, const QString& tabela, const QString& porzadek)
    : db::SqlQuery(dtmMainQV ? dtmMainQV->DBi_QV() : nullptr, modul), m_modul(modul), m_tabela(tabela), m_porzadek(porzadek)
{
    SetName(nazwa);
    BeforeOpen = [this](db::DataSet&) { PrzedOtwarciem(); };
    // The rows were read without the master's key (the fields did not exist yet): select them now.
    AfterOpen = [this](db::DataSet&) {
        // The groups have to be built first, because masterChanged looks the master's key up in
        // m_grupy.
        ZbudujGrupy();
        if (MasterSource())
            masterChanged();
    };
}

// Composes the statement anew before an opening, so another report, buffer state or read condition
// takes effect only once the set is closed and opened again.
void TPozycjeWydruku::PrzedOtwarciem()
{
    const QString tabela = m_modul->TabelaOdczytu(m_tabela);
    // "DZIAL;PAR" gives ORDER BY DZIAL, PAR. Without a given order the primary key is used, asked
    // for under m_tabela even when the rows are read from a table of another name.
    QStringList porzadek = m_porzadek.split(u';', Qt::SkipEmptyParts);
    if (porzadek.isEmpty() && connection())
        porzadek = connection()->primaryKey(m_tabela);
    const bool bufor = m_modul->CzytaBufor(m_tabela);
    QString sql = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(tabela) + (bufor ? m_modul->WarunekBufora() : QString());
    // The condition is joined without brackets, so a text containing OR must bring its own.
    if (!m_warunek.isEmpty())
        sql += QStringLiteral(" AND ") + m_warunek;
    if (!porzadek.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + porzadek.join(QStringLiteral(", "));
    if (sql != SQL())
        SetSQL(sql);
    ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(m_modul->IdSprawozdania());
    if (bufor)
        m_modul->UstawParametrBufora(this);
    // While the rows are being read acceptRecord must let them through, as their groups do not
    // exist yet; masterChanged sets the flag again once the set is open.
    m_bezMastera = true;
}

// The condition reaches the SQL only in PrzedOtwarciem, hence the closing; the caller opens the
// set again. An unchanged condition leaves an open set open.
void TPozycjeWydruku::UstawWarunekOdczytu(const QString& warunek)
{
    if (warunek == m_warunek)
        return;
    Close();
    m_warunek = warunek;
}

namespace {

// The rows' values and the master's values must both pass through this function, since a group is
// found by equal text.
QString KluczGrupy(const QVariantList& wartosci)
{
    QString k;
    for (const QVariant& v : wartosci)
        text::appendKeyPart(k, v.toString());
    return k;
}

} // namespace

// Numbers the distinct detail keys and indexes the rows both ways. With record ids 11, 12, 13 and
// keys a, b, a, m_pierwszyRekord is 11, m_grupaRekordu is {0, 1, 0}, and m_rekordyGrup holds {(0,
// 11), (2, 13)} and {(1, 12)} as pairs of position and id.
void TPozycjeWydruku::ZbudujGrupy()
{
    m_grupy.clear();
    m_grupaRekordu.clear();
    m_rekordyGrup.clear();
    m_pierwszyRekord = 0;
    if (!MasterSource() || allRecords().empty())
        return;
    std::vector<int> pola;
    for (const QString& n : detailFieldNames())
        pola.push_back(fieldIndex(n));
    quint64 od = allRecords().front()->id, doId = od;
    for (const db::RecordPtr& r : allRecords()) {
        od = std::min(od, r->id);
        doId = std::max(doId, r->id);
    }
    m_pierwszyRekord = od;
    // Ids need not be consecutive. A gap keeps -1, which differs from the -2 of a master without
    // rows, so the two cannot match.
    m_grupaRekordu.assign(size_t(doId - od + 1), -1);
    for (const db::RecordPtr& r : allRecords()) {
        QVariantList klucz;
        for (int p : pola)
            klucz << (p >= 0 ? Fields(p).convert(r->values.value(p)) : QVariant());
        const QString k = KluczGrupy(klucz);
        auto it = m_grupy.constFind(k);
        if (it == m_grupy.constEnd()) {
            // The size is taken before the insertion, so the new number equals the index of the
            // list appended to m_rekordyGrup next.
            it = m_grupy.insert(k, int(m_grupy.size()));
            m_rekordyGrup.emplace_back();
        }
        m_grupaRekordu[size_t(r->id - od)] = it.value();
        m_rekordyGrup[size_t(it.value())].push_back({size_t(&r - allRecords().data()), r->id});
    }
}

// A missing or closed master leaves the rows unrestricted, while an empty one shows none (-2). The
// group is set before the base class is called, because acceptRecord and viewCandidates go by it.
void TPozycjeWydruku::masterChanged()
{
    db::DataSet* master = MasterSource();
    m_bezMastera = !master || !master->Active();
    if (!m_bezMastera)
        m_grupaMastera = master->IsEmpty() ? -2 : m_grupy.value(KluczGrupy(masterValues()), -2);
    db::DataSet::masterChanged();
}

// An id below the first one would wrap around in the unsigned subtraction, so it is compared
// separately. With an active master, records outside the indexed range are refused.
bool TPozycjeWydruku::acceptRecord(const db::Record& record) const
{
    if (m_bezMastera)
        return true;
    const quint64 i = record.id - m_pierwszyRekord;
    return record.id >= m_pierwszyRekord && i < m_grupaRekordu.size() && m_grupaRekordu[size_t(i)] == m_grupaMastera;
}

// False means there is no shortcut and the records must be tried one by one; true means that
// rekordy, in reading order, is the complete answer, even when empty.
bool TPozycjeWydruku::viewCandidates(std::vector<db::Record*>& rekordy) const
{
    if (m_bezMastera)
        return false;
    if (m_grupaMastera < 0 || size_t(m_grupaMastera) >= m_rekordyGrup.size())
        return true;   // no row has the master's key
    const std::vector<db::RecordPtr>& wszystkie = allRecords();
    const std::vector<MiejsceRekordu>& grupa = m_rekordyGrup[size_t(m_grupaMastera)];
    rekordy.reserve(grupa.size());
    for (const MiejsceRekordu& m : grupa) {
        // A record deleted since the opening moved the others: every record is tried again.
        if (m.pozycja >= wszystkie.size() || wszystkie[m.pozycja]->id != m.id) {
            rekordy.clear();
            return false;
        }
        rekordy.push_back(wszystkie[m.pozycja].get());
    }
    return true;
}

// ---- preparations ------------------------------------------------------------------------------

namespace {

// The pointers are only borrowed for one call of Przygotuj. The callers fill the members by
// position, so their order matters.
struct PrzygotowanieDW {
    const char* typ;
    TPozycjeWydruku* suma;
    TPozycjeWydruku* pozycje;
    db::SqlQuery* dzialy;
    db::SqlQuery* grupy;
    const char* slownik;
    const QStringList* kolumny;
};

} // namespace

static void Przygotuj(TdtmDrukQV& m, const PrzygotowanieDW& p)
{
    const QString typ = QString::fromLatin1(p.typ);
    // Set before the statements below are composed and left set afterwards, because the callers
    // build their remarks statement from it.
    m.TabelaSprawozdania = m.TabelaTypu(typ);
    const int id = m.IdSprawozdania();
    const QString bufor = m.WarunekBufora();

    for (db::DataSet* z : {static_cast<db::DataSet*>(p.pozycje), static_cast<db::DataSet*>(p.suma)})
        z->Close();
    // The id is part of the filter text, so the filter must be renewed for another report.
    p.suma->SetFilter(QStringLiteral("STATUS='1' AND IDSPRAW=") + QString::number(id));
    p.suma->SetFiltered(true);
    // Only the total rows pass the filter: the others are not read at all.
    p.suma->UstawWarunekOdczytu(QStringLiteral("STATUS = '1'"));

    p.dzialy->Close();
    p.dzialy->SetSQL(SqlSumDzialow(m.TabelaSprawozdania, *p.kolumny, bufor));
    p.dzialy->ParamByName(QStringLiteral("IdSpraw")).SetAsInteger(id);
    m.UstawParametrBufora(p.dzialy);

    p.grupy->Close();
    // Several tables are joined here, so the buffer condition is tied to the alias D.
    p.grupy->SetSQL(SqlSumGrup(m.TabelaSprawozdania, QString::fromLatin1(p.slownik), typ, *p.kolumny, m.WarunekBufora(QStringLiteral("D"))));
    p.grupy->ParamByName(QStringLiteral("IdSpraw")).SetAsInteger(id);
    p.grupy->ParamByName(QStringLiteral("DKON")).SetValue(DkonBiezacegoOkresu());
    m.UstawParametrBufora(p.grupy);

    // suma and pozycje compose their own SQL in PrzedOtwarciem as they open; dzialy and grupy use
    // the text set above.
    p.suma->Open();
    p.pozycje->Open();
    p.dzialy->Open();
    p.grupy->Open();
}

void TdtmDrukQV::PrzygotujWydrukD()
{
    Przygotuj(*this, {"D", frSumD, frD, Query1, QueryD_par, "S_PARD", &kKolumnyD});
    // Has to follow Przygotuj, which sets TabelaSprawozdania. Remarks on total rows are left out
    // by STATUS '0'.
    UstawUwagi(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW=:IDSPRAW AND STATUS='0' AND "
                              "UWAGI IS NOT NULL%2 ORDER BY DZIAL, ROZDZIAL, PAR, PAR4")
                   .arg(TabelaSprawozdania, WarunekBufora()));
}

void TdtmDrukQV::PrzygotujWydrukW()
{
    Przygotuj(*this, {"W", frSumW, frW, QueryW, QueryW_par, "S_PARW", &kKolumnyW});
    UstawUwagi(QStringLiteral("SELECT DZIAL, ROZDZIAL, PAR, PAR4, UWAGI FROM %1 WHERE IDSPRAW=:IDSPRAW AND STATUS='0' AND "
                              "UWAGI IS NOT NULL%2 ORDER BY DZIAL, ROZDZIAL, PAR, PAR4")
                   .arg(TabelaSprawozdania, WarunekBufora()));
}

void TdtmDrukQV::PrzygotujUwagi()
{
    QString typ;
    if (dtmSprawAkt && dtmSprawAkt->MemSprawozd->Active() && !dtmSprawAkt->MemSprawozd->IsEmpty())
        typ = dtmSprawAkt->MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
    TabelaSprawozdania = TabelaTypu(typ);
    // An empty name or a bare BUF_ prefix means there is no report table to read, so the remarks
    // stay closed.
    if (TabelaSprawozdania.isEmpty() || TabelaSprawozdania == QLatin1String("BUF_")) {
        qrUwagi->Close();
        return;
    }
    if (!typ.contains(QLatin1String("BIL"), Qt::CaseInsensitive)) {
        UstawUwagi(QStringLiteral("SELECT UWAGI FROM %1 WHERE IDSPRAW=:IDSPRAW AND UWAGI IS NOT NULL%2")
                       .arg(TabelaSprawozdania, WarunekBufora()));
        return;
    }
    // TYP, KOLEJ and NAZWA come from QVBILPOZ through ID_BILPOZ. Both tables get a buffer
    // condition of their own, under their alias.
    UstawUwagi(QStringLiteral("SELECT bil.UWAGI, bilpoz.TYP, bilpoz.KOLEJ, bilpoz.NAZWA FROM %1 bil JOIN %2 bilpoz ON "
                              "bilpoz.ID_BILPOZ=bil.ID_BILPOZ WHERE bil.IDSPRAW=:IDSPRAW AND bil.UWAGI IS NOT NULL%3 ORDER BY TYP, KOLEJ")
                   .arg(TabelaSprawozdania, TabelaOdczytu(QStringLiteral("QVBILPOZ")),
                        WarunekBufora(QStringLiteral("bil")) + WarunekBufora(QStringLiteral("bilpoz"))));
}

void TdtmDrukQV::UstawUwagi(const QString& sql)
{
    qrUwagi->Close();
    qrUwagi->SetSQL(sql);
    qrUwagi->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(IdSprawozdania());
    // Parameters are bound after SetSQL, because they belong to the new statement.
    UstawParametrBufora(qrUwagi);
    // An empty remark prints no line, whichever way the storage holds it ("" or NULL).
    qrUwagi->SetOnFilterRecord([](db::DataSet& z) { return !z.FieldByName(QStringLiteral("UWAGI")).AsString().trimmed().isEmpty(); });
    qrUwagi->SetFiltered(true);
    qrUwagi->Open();
}
