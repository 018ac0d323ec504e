/*
 * Feeds the print templates with one report's rows from QVRB34, split by section code and, for the
 * fixed rows, by paragraph. The constructor makes the queries with their names and filters, but no
 * text or connection; OtworzZapytania gives them both, binds the report's IDSPRAW, opens them and
 * ties the two control-row queries to their masters. Zarejestruj then hands the sets to the
 * report, and ZamknijZapytania unties and closes them. Bufor must be set before the opening, since
 * the hook that runs before each open reads it.
 */
#include "reports/rb3x/rb33_34/InpRb34dmQV.h"

#include "framework/printing/dmDrukQV.h"
#include "framework/store/dmSprawQV.h"
#include "framework/store/uBufor.h"

#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/report/Report.h"

// Cleared by the module's own destructor, so deleting the module directly or through its parent
// leaves no stale pointer here.
TdtmInpRB34QV* dtmInpRB34QV = nullptr;

namespace {

// The text ends inside its WHERE clause, so further AND conditions can follow; an ORDER BY has to
// come last.
const QString kWiersze = QStringLiteral("SELECT IDSPRAW, KOD, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4 FROM QVRB34 WHERE IDSPRAW = :IDSPRAW");
const QString kPorzadek = QStringLiteral(" ORDER BY DZIAL, ROZDZIAL, STATUS, PAR, PAR4");

// The rows of one code, of one fixed row when `par` is given.
QString Wiersze(const char* kod, const char* par = nullptr)
{
    // Wiersze("W", "020") adds AND KOD = 'W' AND PAR = '020'; both values are literals in
    // OtworzZapytania, so they are not escaped.
    QString w = kWiersze + QStringLiteral(" AND KOD = '%1'").arg(QLatin1String(kod));
    if (par)
        w += QStringLiteral(" AND PAR = '%1'").arg(QLatin1String(par));
    return w;
}

} // namespace

TdtmInpRB34QV::TdtmInpRB34QV(QObject* parent) : QObject(parent)
{
    // The name given here matters: NazwaZbioru derives the template's name from it. The list keeps
    // the order of creation, in which the queries are later closed.
    auto nowe = [this](const char* nazwa) {
        auto* q = new db::SqlQuery(nullptr, this);
        q->SetName(QString::fromLatin1(nazwa));
        q->BeforeOpen = [this](db::DataSet& z) { qryRB34GBeforeOpen(z); };
        m_wszystkie << q;
        return q;
    };
    qryRB34G = nowe("qryRB34G");
    qryRB34G_1 = nowe("qryRB34G_1");
    qryRB34H = nowe("qryRB34H");
    qryRB34K150 = nowe("qryRB34K150");
    qryRB34L190 = nowe("qryRB34L190");
    qryRB34M = nowe("qryRB34M");
    qryRB34M_1 = nowe("qryRB34M_1");
    qryRB34N = nowe("qryRB34N");
    qryRB34P150 = nowe("qryRB34P150");
    qryRB34S190 = nowe("qryRB34S190");
    qryRB34W20 = nowe("qryRB34W20");
    qryRB34W21 = nowe("qryRB34W21");
    qryRB34W22 = nowe("qryRB34W22");
    qryRB34W40 = nowe("qryRB34W40");
    qryUwagi = nowe("qryUwagi");
    // Carries the same nine columns as kWiersze, so a template's field references still resolve
    // when it replaces a query.
    m_brak = new db::MemTable(this);
    m_brak->SetName(QStringLiteral("BrakWierszy"));
    for (const char* pole : {"IDSPRAW", "KOD", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "PAR4"})
        m_brak->AddField(QString::fromLatin1(pole), db::FieldType::String, 10);
    for (const char* pole : {"R1", "R4"})
        m_brak->AddField(QString::fromLatin1(pole), db::FieldType::Float);
    m_brak->CreateTable();
    // The paragraph rows print; the control rows of their chapter follow each as its detail.
    for (db::SqlQuery* q : {qryRB34G, qryRB34M}) {
        // The G and M texts also fetch STATUS "1" rows; without this filter those would print
        // twice, as masters and as details.
        q->SetOnFilterRecord([](db::DataSet& z) { return z.FieldByName(QStringLiteral("STATUS")).AsString().trimmed() == QLatin1String("0"); });
        q->SetFiltered(true);
    }
    // An empty remark prints no line, whichever way the storage holds it ("" or NULL).
    qryUwagi->SetOnFilterRecord([](db::DataSet& z) { return !z.FieldByName(QStringLiteral("UWAGI")).AsString().trimmed().isEmpty(); });
    qryUwagi->SetFiltered(true);
}

TdtmInpRB34QV::~TdtmInpRB34QV()
{
    // An exception leaving a destructor would end the program.
    try {
        ZamknijZapytania();
    } catch (...) {
        // Freed all the same.
    }
    if (dtmInpRB34QV == this)
        dtmInpRB34QV = nullptr;
}

QList<db::SqlQuery*> TdtmInpRB34QV::Zapytania() const
{
    // Each master stands ahead of its detail, because OtworzZapytania reads the master's open row
    // while binding the detail.
    QList<db::SqlQuery*> z{qryRB34G, qryRB34G_1, qryRB34H, qryRB34K150, qryRB34L190, qryRB34M, qryRB34M_1, qryRB34N, qryRB34P150,
                           qryRB34S190, qryRB34W20};
    if (CzyOkresOd20060601())
        z << qryRB34W21 << qryRB34W22;
    z << qryRB34W40 << qryUwagi;
    return z;
}

void TdtmInpRB34QV::OtworzZapytania(const TdtmSprawQV& modul)
{
    // A repeated call starts from closed, untied queries.
    ZamknijZapytania();
    // This condition goes between the WHERE terms and the ORDER BY of each text;
    // UstawParametrBufora sets its parameter later.
    const QString bufor = modul.WarunekBufora();
    const struct {
        db::SqlQuery* q;
        QString sql;
    } teksty[] = {
        {qryRB34G, Wiersze("G") + bufor + kPorzadek},
        {qryRB34G_1, Wiersze("G") + QStringLiteral(" AND STATUS = '1' AND DZIAL = :DZIAL AND ROZDZIAL = :ROZDZIAL") + bufor + kPorzadek},
        {qryRB34H, Wiersze("H") + bufor + kPorzadek},
        {qryRB34K150, Wiersze("K", "150") + bufor + kPorzadek},
        {qryRB34L190, Wiersze("L", "190") + bufor + kPorzadek},
        {qryRB34M, Wiersze("M") + bufor + kPorzadek},
        {qryRB34M_1, Wiersze("M") + QStringLiteral(" AND STATUS = '1' AND DZIAL = :DZIAL AND ROZDZIAL = :ROZDZIAL") + bufor + kPorzadek},
        {qryRB34N, Wiersze("N") + bufor + kPorzadek},
        {qryRB34P150, Wiersze("P", "150") + bufor + kPorzadek},
        {qryRB34S190, Wiersze("S", "190") + bufor + kPorzadek},
        {qryRB34W20, Wiersze("W", "020") + bufor + kPorzadek},
        {qryRB34W21, Wiersze("W", "021") + bufor + kPorzadek},
        {qryRB34W22, Wiersze("W", "022") + bufor + kPorzadek},
        {qryRB34W40, Wiersze("W", "040") + bufor + kPorzadek},
        {qryUwagi, QStringLiteral("SELECT DZIAL, ROZDZIAL, KOD, PAR, PAR4, UWAGI FROM QVRB34 WHERE IDSPRAW = :IDSPRAW AND UWAGI IS NOT NULL") +
                       bufor + QStringLiteral(" ORDER BY DZIAL, ROZDZIAL, KOD, PAR, PAR4")},
    };
    // All the texts are set, whatever the period; only the queries from Zapytania() are opened
    // below.
    for (const auto& t : teksty) {
        t.q->SetConnection(modul.BazaSprawozdan());
        t.q->SetSQL(t.sql);
    }
    const int idSpraw = modul.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    for (db::SqlQuery* q : Zapytania()) {
        q->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(idSpraw);
        modul.UstawParametrBufora(q);
        db::SqlQuery* master = q == qryRB34G_1 ? qryRB34G : q == qryRB34M_1 ? qryRB34M : nullptr;
        // A detail starts on its master's current chapter (none in an empty section) and follows it
        // from here on, reopened at every move.
        if (master)
            for (const QString pole : {QStringLiteral("DZIAL"), QStringLiteral("ROZDZIAL")})
                q->ParamByName(pole).SetValue(master->IsEmpty() ? QVariant(QString()) : master->FieldByName(pole).Value());
        q->Open();
        if (master)
            q->SetMasterSource(master, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
    }
    if (TdtmMainQV::JestInterbase() && dtmDrukQV)
        dtmDrukQV->UwagiBlobInitOpen(qryUwagi, QString(), &TdtmDrukQV::qryUwagiBlobRB3xFilterRecord);
}

void TdtmInpRB34QV::ZamknijZapytania()
{
    // Every query, also the section C rows of 2006 that a period before it never opened.
    for (db::SqlQuery* q : m_wszystkie) {
        // The remarks close last, once their preparation has been released.
        if (q == qryUwagi)
            continue;
        q->SetMasterSource(nullptr, QString(), QString());
        q->Close();
    }
    if (dtmDrukQV)
        dtmDrukQV->UwagiBlobCloseFree();
    qryUwagi->Close();
}

void TdtmInpRB34QV::qryRB34GBeforeOpen(db::DataSet& zbior)
{
    if (!Bufor)
        return;
    // The cast holds because the constructor installs this hook on SqlQuery objects only.
    auto& q = static_cast<db::SqlQuery&>(zbior);
    const QString nowy = ZamienSqlNaBufor(WierszeZapytania(q.SQL()));
    // A text rewritten before stays as it is; setting it again would close the query.
    if (nowy != q.SQL())
        q.SetSQL(nowy);
}

QString TdtmInpRB34QV::NazwaZbioru(const db::SqlQuery& q)
{
    const QString n = q.Name();
    // qryRB34K150 loses its first three letters and becomes frdsRB34K150.
    return n == QLatin1String("qryUwagi") ? QStringLiteral("frdsUwagi") : QStringLiteral("frds") + n.mid(3);
}

void TdtmInpRB34QV::Zarejestruj(report::Report& raport) const
{
    // A query the period does not open stands in the template as an empty set: the report would
    // open a closed one itself.
    const QList<db::SqlQuery*> otwarte = Zapytania();
    // For a period before June 2006 frdsRB34W21 and frdsRB34W22 get m_brak. The cast gives both
    // branches one pointer type.
    for (db::SqlQuery* q : m_wszystkie)
        raport.registerDataSet(NazwaZbioru(*q), otwarte.contains(q) ? static_cast<db::DataSet*>(q) : m_brak);
}
