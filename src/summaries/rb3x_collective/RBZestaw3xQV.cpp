/*
 * Feeds a printed report with the sums of one Rb-3x table for the current unit and period, and
 * answers the template's KODPAR and KOD calls. The constructors only write the query texts;
 * Inicjuj then takes over the two functions, chooses the table, binds the values and opens the
 * queries, in that order. A template call moves KodParSum or KodSum to a row, and the template
 * reads the amounts from there. TRBZestaw33QV adds the sums of codes X and Y and decides which
 * pages are shown. The destructor hands the report its earlier functions back.
 */
#include "RBZestaw3xQV.h"

#include "summaries/paragraphs/MorvikZapytania.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/FQutilsZapytania.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/BramkiOkresow.h"

#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

namespace RBZestaw3xQVPomocnicze {

const QStringList kTabele{QStringLiteral("RB30"), QStringLiteral("RB31"), QStringLiteral("RB33")};

QString Sumy(const db::Connection& baza)
{
    return SumaKwotyZestawienia(baza, QStringLiteral("db.R1")) + QStringLiteral(" AS R1, ") +
           SumaKwotyZestawienia(baza, QStringLiteral("db.R4")) + QStringLiteral(" AS R4, ") +
           SumaKwotyZestawienia(baza, QStringLiteral("db.R5")) + QStringLiteral(" AS R5");
}

// The rows of the unit and period in current versions whose plan row carries the symbol, summary
// reports left out.
QString Zrodlo(const QString& tabela, const QString& warunek = QString())
{
    // The condition on P.VAL1 also drops rows that found no plan row, despite the left join. A
    // NULL IVAL4 counts as 0, so such a row stays. `warunek` is added at the very end of the WHERE
    // and must start with " AND"; the caller appends GROUP BY after it.
    return QStringLiteral("\r\nFROM ") + tabela +
           QStringLiteral(" db\r\nJOIN QVSPRAWAKT A ON A.IDSPRAW = db.IDSPRAW"
                          "\r\nLEFT JOIN QVSPRAWPLAN P ON P.PODTYP = A.PODTYP"
                          "\r\nWHERE db.ID_VEK = :ID_VEK AND db.ID_QV = :ID_QV AND db.ROK = :ROK AND db.KWARTAL = :OKRES"
                          " AND P.VAL1 = :VAL1 AND COALESCE(P.IVAL4, 0) <> -1") +
           warunek;
}

void Wiaz(db::SqlQuery* q, const QString& symbol)
{
    const db::MemTable* stan = BiezacyMemMain();
    // Without a MemMain the lambda gives an empty QVariant, so the year and period are bound as
    // empty texts and no null pointer is followed.
    auto pole = [stan](const char* nazwa) { return stan ? stan->FieldByName(QString::fromLatin1(nazwa)).Value() : QVariant(); };
    q->Close();
    q->ParamByName(QStringLiteral("ROK")).SetValue(pole("ROK").toString().trimmed());
    q->ParamByName(QStringLiteral("OKRES")).SetValue(pole("OKRES").toString().trimmed());
    q->ParamByName(QStringLiteral("ID_VEK")).SetValue(pole("ID_VEK"));
    q->ParamByName(QStringLiteral("ID_QV")).SetValue(pole("ID_QV"));
    q->ParamByName(QStringLiteral("VAL1")).SetValue(symbol);
    // The paragraph sums of one row code: the code is kept on the query.
    if (db::Param* p = q->FindParam(QStringLiteral("KOD")))
        p->SetValue(q->property("KOD").toString());
    // FindParam is used because the texts differ: KodParSum has neither KOD nor PAR_SUMY,
    // KodGparSum has only KOD, and the X and Y queries of Rb-33 have both.
    if (db::Param* p = q->FindParam(QStringLiteral("PAR_SUMY")))
        p->SetValue(QStringLiteral("100"));
}

} // namespace RBZestaw3xQVPomocnicze

TRBZestaw3xQV::TRBZestaw3xQV(QObject* owner, report::Report* raport, const QString& symbol)
    : QObject(owner), m_raport(raport), m_symbol(symbol)
{
    using namespace RBZestaw3xQVPomocnicze;
    // Checked before anything else, since the lines below and the derived constructor dereference
    // Baza() without a test of their own.
    if (!Baza())
        throw db::Error(QStringLiteral("TRBZestaw3xQV: brak połączenia z bazą danych"));
    const db::Connection& baza = *Baza();
    // The table is still unknown here, so its name stays a macro: with the code RB33 the text
    // later reads QVRB33.
    const QString tabela = QStringLiteral("QV%tabela");
    KodParSum = NoweZapytanie(QStringLiteral("KodParSum"), QStringLiteral("SELECT db.KOD, db.PAR, ") + Sumy(baza) + Zrodlo(tabela) +
                                                                  QStringLiteral("\r\nGROUP BY db.KOD, db.PAR\r\nORDER BY db.KOD, db.PAR"));
    KodSum = NoweZapytanie(QStringLiteral("KodSum"), QStringLiteral("SELECT db.KOD, ") + Sumy(baza) + Zrodlo(tabela) +
                                                         QStringLiteral("\r\nGROUP BY db.KOD\r\nORDER BY db.KOD"));
    auto paragrafy = [&](const char* nazwa, const char* kod) {
        db::SqlQuery* q = NoweZapytanie(QString::fromLatin1(nazwa), QStringLiteral("SELECT db.PAR, db.PAR4, ") + Sumy(baza) +
                                                                     Zrodlo(tabela, QStringLiteral(" AND db.KOD = :KOD")) +
                                                                     QStringLiteral("\r\nGROUP BY db.PAR, db.PAR4\r\nORDER BY db.PAR, db.PAR4"));
        // Both queries share one text and differ only in this property, which Wiaz reads and binds
        // as :KOD.
        q->setProperty("KOD", QString::fromLatin1(kod));
        return q;
    };
    KodGparSum = paragrafy("KodGparSum", "G");
    KodMparSum = paragrafy("KodMparSum", "M");
}

TRBZestaw3xQV::~TRBZestaw3xQV()
{
    // An object that never got through UstawObsluge has nothing to close or give back.
    if (!m_zainicjowany)
        return;
    try {
        // Called from this destructor, it runs the base version only, because the derived part is
        // already gone.
        ZamknijZapytania();
        PrzywrocObsluge();
    } catch (...) {
        // Freeing after a printout never fails it.
    }
}

void TRBZestaw3xQV::Inicjuj()
{
    UstawObsluge();
    // Set before the steps that touch the database, so that if one of them throws, the destructor
    // still takes this object's functions off the report.
    m_zainicjowany = true;
    // The table code has to be known before UstawParametry, which writes it into the macro, and
    // opening comes last, when all values are bound.
    UstawKodTabeli();
    UstawParametry();
    OtworzZapytania();
}

db::Connection* TRBZestaw3xQV::Baza() const
{
    // Null when the main data module does not exist.
    return dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
}

db::SqlQuery* TRBZestaw3xQV::NoweZapytanie(const QString& nazwa, const QString& sql)
{
    // The query is created with this object as its owner; the pointers kept in the fields do not
    // own it.
    auto* q = new db::SqlQuery(Baza(), this);
    q->setObjectName(nazwa);
    q->SetSQL(sql);
    return q;
}

void TRBZestaw3xQV::UstawKod(const QString& kod)
{
    // The macro names a table: only the Rb-3x tables with the amounts R1, R4 and R5.
    m_kodTabeli = RBZestaw3xQVPomocnicze::kTabele.contains(kod) ? kod : QString();
}

void TRBZestaw3xQV::UstawParametry()
{
    for (db::SqlQuery* q : {KodParSum, KodSum, KodGparSum, KodMparSum}) {
        RBZestaw3xQVPomocnicze::Wiaz(q, m_symbol);
        q->MacroByName(QStringLiteral("tabela")).SetValue(m_kodTabeli);
    }
}

void TRBZestaw3xQV::OtworzZapytania()
{
    // With no table the sums stay closed, and Pozycjonuj answers 1 to each call.
    if (m_kodTabeli.isEmpty())
        return;
    OtworzDataSet(KodParSum);
    OtworzDataSet(KodSum);
    // The template reads the sums from the rows KODPAR and KOD positioned.
    if (m_raport) {
        m_raport->registerDataSet(QStringLiteral("KodParSum"), KodParSum);
        m_raport->registerDataSet(QStringLiteral("KodSum"), KodSum);
    }
}

void TRBZestaw3xQV::ZamknijZapytania()
{
    ZamknijBezFiltra(KodParSum);
    ZamknijBezFiltra(KodSum);
}

// Copies the report's present functions before replacing them. It is meant to run once per object:
// a second run would save this object's own functions as the earlier ones.
void TRBZestaw3xQV::UstawObsluge()
{
    if (!m_raport)
        return;
    if (const report::ReportFunction* f = m_raport->function(QStringLiteral("KODPAR")))
        m_poprzedniaKodPar = *f;
    if (const report::ReportFunction* f = m_raport->function(QStringLiteral("KOD")))
        m_poprzedniaKod = *f;
    for (const char* nazwa : {"KODPAR", "KOD"}) {
        const QString n = QString::fromLatin1(nazwa);
        // The name is captured by copy because `n` ends with the loop pass. `this` is captured
        // too, so the functions must be off the report before the object is gone.
        m_raport->registerFunction(n, [this, n](const QVariantList& argumenty) {
            bool obsluzona = false;
            const QVariant w = FunkcjaUzytkownika(n, argumenty, obsluzona);
            return w;
        });
    }
}

void TRBZestaw3xQV::PrzywrocObsluge()
{
    if (!m_raport)
        return;
    // Without an earlier function of the name the template's call answers nothing, as an unknown one would.
    m_raport->registerFunction(QStringLiteral("KODPAR"), m_poprzedniaKodPar ? m_poprzedniaKodPar : report::ReportFunction(
                                                                                   [](const QVariantList&) { return QVariant(); }));
    m_raport->registerFunction(QStringLiteral("KOD"), m_poprzedniaKod ? m_poprzedniaKod : report::ReportFunction(
                                                                             [](const QVariantList&) { return QVariant(); }));
}

// Answers 0 when the row was found and 1 when it was not or the query is closed. The useful effect
// is the query's new current row.
QVariant TRBZestaw3xQV::Pozycjonuj(db::SqlQuery* zapytanie, const QString& pola, const QVariant& wartosci)
{
    if (!zapytanie->Active())
        return 1;
    return zapytanie->Locate(pola, wartosci) ? 0 : 1;
}

// Names match in any letter case, and surplus arguments are ignored. Too few arguments leave
// `obsluzona` false and give an empty value, without moving a query.
QVariant TRBZestaw3xQV::FunkcjaUzytkownika(const QString& nazwa, const QVariantList& argumenty, bool& obsluzona)
{
    obsluzona = false;
    const QString n = nazwa.toUpper();
    if (n == QLatin1String("KODPAR") && argumenty.size() >= 2) {
        obsluzona = true;
        // The values follow the order of the field list: KODPAR("G ", "1") looks for KOD = "G" and
        // PAR = "1".
        return Pozycjonuj(KodParSum, QStringLiteral("KOD;PAR"),
                          QVariantList{argumenty[0].toString().trimmed(), argumenty[1].toString().trimmed()});
    }
    if (n == QLatin1String("KOD") && !argumenty.isEmpty()) {
        obsluzona = true;
        return Pozycjonuj(KodSum, QStringLiteral("KOD"), argumenty[0].toString().trimmed());
    }
    return {};
}

// ---- Rb-33 ---------------------------------------------------------------------------------------

TRBZestaw33QV::TRBZestaw33QV(QObject* owner, report::Report* raport, const QString& symbol) : TRBZestaw3xQV(owner, raport, symbol)
{
    using namespace RBZestaw3xQVPomocnicze;
    // The base constructor has already thrown if there was no connection.
    const db::Connection& baza = *Baza();
    // Line 100 is the section's total, and a row without a line number (empty or NULL) belongs to none.
    auto paragrafy = [&](const char* nazwa, const char* kod) {
        // The table is written out here, so these texts have no %tabela macro to fill. The test
        // against an empty text also removes NULL lines, because in SQL a comparison with NULL is
        // not true.
        db::SqlQuery* q = NoweZapytanie(
            QString::fromLatin1(nazwa),
            QStringLiteral("SELECT db.PAR, db.PAR4, ") + Sumy(baza) +
                Zrodlo(QStringLiteral("QVRB33"), QStringLiteral(" AND db.KOD = :KOD AND db.PAR <> :PAR_SUMY AND db.PAR <> ''")) +
                QStringLiteral("\r\nGROUP BY db.PAR, db.PAR4\r\nORDER BY db.PAR, db.PAR4"));
        q->setProperty("KOD", QString::fromLatin1(kod));
        return q;
    };
    KodXparSum = paragrafy("KodXparSum", "X");
    KodYparSum = paragrafy("KodYparSum", "Y");
}

TRBZestaw33QV::~TRBZestaw33QV() = default;

void TRBZestaw33QV::UstawKodTabeli()
{
    UstawKod(QStringLiteral("RB33"));
}

void TRBZestaw33QV::UstawParametry()
{
    // The base binds its own four queries and their table macro; the two added here need only
    // their values.
    TRBZestaw3xQV::UstawParametry();
    RBZestaw3xQVPomocnicze::Wiaz(KodXparSum, Symbol());
    RBZestaw3xQVPomocnicze::Wiaz(KodYparSum, Symbol());
}

void TRBZestaw33QV::OtworzZapytania()
{
    TRBZestaw3xQV::OtworzZapytania();
    // The template's X and Y bands read these two.
    OtworzDataSet(KodXparSum);
    OtworzDataSet(KodYparSum);
    if (m_raport) {
        // These names carry the prefix "src", unlike KodParSum and KodSum, and are the ones the
        // template's bands have to use.
        m_raport->registerDataSet(QStringLiteral("srcKodXparSum"), KodXparSum);
        m_raport->registerDataSet(QStringLiteral("srcKodYparSum"), KodYparSum);
    }
}

void TRBZestaw33QV::ZamknijZapytania()
{
    TRBZestaw3xQV::ZamknijZapytania();
    ZamknijBezFiltra(KodXparSum);
    ZamknijBezFiltra(KodYparSum);
}

// Shows the pages of the form in force and hides the rest. Each page is set either way, so the
// result does not depend on what was visible before.
void TRBZestaw33QV::PoczatekDokumentu(report::Report& raport)
{
    std::vector<report::PageSetup>& strony = raport.templ().pages();
    const bool wzor2010 = NowyWzor2010(QStringLiteral("RB33"));
    const bool postac2005 = CzyPostac2005(QStringLiteral("RB33"));
    for (int i = 0; i < int(strony.size()); ++i) {
        const int nr = i + 1;
        bool widoczna;
        // The 2010 form is tested first and wins if both flags are set. Numbers count from 1:
        // index 4 is page 5, shown only for the 2010 form, while index 1 is page 2, shown only for
        // the 2005 one.
        if (wzor2010)
            widoczna = nr >= 5 && nr <= 8;
        else if (postac2005)
            widoczna = nr == 2 || nr == 4;
        else
            widoczna = nr == 1 || nr == 3;
        raport.templ().setPageVisible(i, widoczna);
    }
}
