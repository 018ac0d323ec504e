// The buffer side of the import module: its databases, tables and events, the clearing of the
// workstation's slice and the rows the readers append.

#include "dtmUnArchQV.h"

#include "IdentyfikatorBufora.h"
#include "framework/store/uBufor.h"

#include "core/data/FQutilsZapytania.h"
#include "core/data/dmMainQV.h"
#include "framework/store/KonfiguracjaSzkieletu.h"
#include "framework/verification/DataModule1QV.h"
#include "core/services/Konfiguracja.h"
#include "core/ui/PleaseWait2.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QDir>

#include <utility>

namespace {

const QString kBufId = QStringLiteral("BUF_ID");
const QString kIdSpraw = QStringLiteral("IDSPRAW");

// Orders of the header (RokOkrVEKTyp) and of the plan (PLANSPRAWOZD) with the slice key; the balance
// positions as both sides list them.
const QString kPorzadekNaglowka = QStringLiteral("ROK;OKRES;OKRES2;ID_VEK;ID_QV;TYPSPR;PODTYP;CZAST;WERSJA;BUF_ID");
const QString kPorzadekPlanu = QStringLiteral("ID_VEK;ID_QV;ROK;KWARTAL;OKRES2;TYPSPR;VAL1;DZIAL;ROZDZIAL;VAL2;BUF_ID");
const QString kPorzadekPozycjiBilansu = QStringLiteral("ROK;OKRES;OKRES2;TYPSPR;TYP;KOLEJ;ID_BILPOZ");

// Tables the clearing empties besides the buffer list; a missing one is passed over.
const char* const kTabeleDodatkowe[] = {"BUF_QVZ2JEDNOSTKI", "BUF_QVSPRAWOZDPARAMS"};
// Emptied last; a failure here reaches the caller.
const char* const kTabeleXml[] = {"BUF_QVSPRAWOZDXML", "BUF_QVSPRAWOZDEPODPIS"};

// Tables that stay open when the buffer tables are closed.
bool ZostajeOtwarta(const QString& nazwa)
{
    // The prefix takes in BUF_QVPRBN and the four BUF_QVPRBZ tables, so a new table named this way
    // would stay open too. The test is case-sensitive and relies on the upper-case names given in
    // TabelePozycji.
    return nazwa.startsWith(QLatin1String("BUF_QVPRB")) || nazwa == QLatin1String("BUF_QVNWS");
}

QString Tekst(const db::DataSet& ds, const char* pole)
{
    return ds.FieldByName(QString::fromLatin1(pole)).AsString();
}

} // namespace

// The constructor makes one table for each name here, and TabeleBufora walks the same list, so a
// table added here is also closed and moved between connections with the rest. Keep the names in
// upper case: TabelaPozycji upper-cases what it looks up.
const QStringList& TdtmUnArchQV::TabelePozycji()
{
    static const QStringList nazwy{
        "BUF_QVD2",    "BUF_QVW2",     "BUF_QVZ2",   "BUF_QVZ2KZ",  "BUF_QVZ2PW",   "BUF_QVZ2KP",  "BUF_QVZ2JEDNOSTKI",
        "BUF_QVZ2ZB",  "BUF_QVN2",     "BUF_QVN21",  "BUF_QVN21B",  "BUF_QVP2",     "BUF_QVU2",    "BUF_QVRBST",
        "BUF_QVZS",    "BUF_QVFJ",     "BUF_QVRB30", "BUF_QVRB31",  "BUF_QVRB32",   "BUF_QVRB33",  "BUF_QVRB34",
        "BUF_QVRB50",  "BUF_QVRBZZ",   "BUF_QVRBZZDU", "BUF_QVBILJ", "BUF_QVBILPOZ", "BUF_QVUWAGI", "BUF_QVWS",
        "BUF_QVUN",    "BUF_QVUZ",     "BUF_QVZN2",  "BUF_QVNWS",   "BUF_QVPRBN",   "BUF_QVPRBZE", "BUF_QVPRBZF",
        "BUF_QVPRBZK", "BUF_QVPRBZP"};
    return nazwy;
}

// The order of steps matters. The BUF_ID is fetched first because it limits each table as it
// opens. The tables start without a connection and get one in UstawBazyBufora, which also touches
// qryBilPozI, so that query must exist by then.
TdtmUnArchQV::TdtmUnArchQV(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dtmUnArchQV"));
    m_bufId = PobierzBufId();
    qryBufor = new db::SqlQuery(nullptr, this);
    qryBufor->SetName(QStringLiteral("qryBufor"));
    // Unlike qryBufor, this query reads the main database, so UstawBazyBufora leaves its
    // connection alone.
    qryQVDop = new db::SqlQuery(dtmMainQV->DB_QV(), this);
    qryQVDop->SetName(QStringLiteral("qryQVDop"));

    tblSprawozd = UtworzTabeleBufora(QStringLiteral("BUF_QVSPRAWOZD"), kPorzadekNaglowka);
    tblSprawozd->AddCalculatedField(QStringLiteral("Typ1"), db::FieldType::String, 255);
    tblSprawozd->AddCalculatedField(QStringLiteral("NazwaVEK"), db::FieldType::String, 252);
    // Typ1 and NazwaVEK are calculated, not stored in the buffer; this handler is where they get
    // their values.
    tblSprawozd->OnCalcFields = [this](db::DataSet& ds) { NaglowekCalcFields(ds); };
    tblSprawozdPodpisy = UtworzTabeleBufora(QStringLiteral("BUF_QVSPRAWOZDPODPISY"));
    tblSprawozdParams = UtworzTabeleBufora(QStringLiteral("BUF_QVSPRAWOZDPARAMS"));
    tblSprawPlan = UtworzTabeleBufora(QStringLiteral("BUF_QVSPRAWPLAN"), kPorzadekPlanu);
    tblBledy = UtworzTabeleBufora(QStringLiteral("BUF_QVBLEDY"));
    tblQvObs = UtworzTabeleBufora(QStringLiteral("BUF_QVOBS"));
    tblQvDop = UtworzTabeleBufora(QStringLiteral("BUF_QVDOP"));
    for (const QString& nazwa : TabelePozycji()) {
        db::SqlTable* t = UtworzTabeleBufora(nazwa, nazwa == QLatin1String("BUF_QVBILPOZ") ? kPorzadekPozycjiBilansu : QString());
        // Each position table is a detail of the header on IDSPRAW: moving tblSprawozd to another
        // report changes the rows these tables show.
        t->SetMasterSource(tblSprawozd, kIdSpraw, kIdSpraw);
        m_pozycje.insert(nazwa, t);
    }
    for (db::SqlTable* t : {tblSprawozdPodpisy, tblSprawozdParams})
        t->SetMasterSource(tblSprawozd, kIdSpraw, kIdSpraw);
    UtworzZdarzenia();
    UtworzTabeleCzlonow();
    UtworzMemQV();
    PrzygotujOdczytArchiwum();

    UstawBazyBufora();
    m_modulBledow = UtworzModulBledow();
    // The registry lets ZamknijTabeleImportu close the archive's member tables in each living
    // module. It holds bare pointers, so the destructor has to take this one out again.
    ModulyImportu().append(this);
}

// The module leaves the registry first, so that ZamknijTabeleImportu can't reach one that is half
// destroyed. The tables and queries themselves are children of this object, and Qt deletes them
// afterwards.
TdtmUnArchQV::~TdtmUnArchQV()
{
    ModulyImportu().removeAll(this);
    OdlaczBuforOdBazy();
    // The tables go before the connection they read.
    for (db::SqlTable* t : TabeleBufora())
        t->Close();
    qryBufor->Close();
    // The kept statements were made on m_dbi, so they are dropped here by hand, after the tables
    // and the query are closed.
    m_poleceniaBufora.clear();
    m_poleceniaWczytania.reset();
    if (m_modulBledow)
        ZwolnijModulBledow();
}

// Makes a table that is owned by this module and still has no connection. An empty porzadek means
// no order is asked for. Both events are set here, so a table made elsewhere would open without
// the BUF_ID condition.
db::SqlTable* TdtmUnArchQV::UtworzTabeleBufora(const QString& nazwa, const QString& porzadek)
{
    auto* t = new db::SqlTable(nullptr, this);
    t->SetName(QStringLiteral("tbl") + nazwa);
    t->SetTableName(nazwa);
    t->SetIndexFieldNames(porzadek);
    t->BeforeOpen = [this](db::DataSet& ds) { TblBeforeOpen(ds); };
    t->AfterOpen = [this](db::DataSet& ds) { TabelaAfterOpen(ds); };
    return t;
}

QList<db::SqlTable*> TdtmUnArchQV::TabeleBufora() const
{
    // The seven tables with their own members come first, then the position tables by name. The
    // pointers are used unchecked by the callers, so this may be called only once the constructor
    // has made them all.
    QList<db::SqlTable*> tabele{tblSprawozd, tblSprawozdPodpisy, tblSprawozdParams, tblSprawPlan, tblBledy, tblQvObs, tblQvDop};
    for (const QString& nazwa : TabelePozycji())
        tabele << m_pozycje.value(nazwa);
    return tabele;
}

db::SqlTable* TdtmUnArchQV::TabelaPozycji(const QString& nazwa) const
{
    // Gives null for a name that is not in TabelePozycji; letter case does not matter.
    return m_pozycje.value(nazwa.toUpper());
}

void TdtmUnArchQV::UtworzZdarzenia()
{
    MemZdarzMast = new db::MemTable(this);
    MemZdarzMast->SetName(QStringLiteral("MemZdarzMast"));
    MemZdarzMast->AddField(QStringLiteral("IdZd"), db::FieldType::Integer);
    MemZdarzMast->AddField(QStringLiteral("TypSpr"), db::FieldType::String, 6);
    MemZdarzMast->AddField(QStringLiteral("Podtyp"), db::FieldType::Integer);
    MemZdarzMast->AddField(QStringLiteral("Opis"), db::FieldType::Memo);
    // The event number is the table's own, counted over the run.
    MemZdarzMast->OnNewRecord = [this](db::DataSet& ds) { ds.FieldByName(QStringLiteral("IdZd")).SetAsInteger(++m_ostatnieZdarzenie); };

    MemZdarzDet = new db::MemTable(this);
    MemZdarzDet->SetName(QStringLiteral("MemZdarzDet"));
    struct Pole {
        const char* nazwa;
        db::FieldType typ;
        int rozmiar;
    };
    using T = db::FieldType;
    // Only text fields carry a width here; the integers pass 0. PAR is 10 wide and may receive a
    // paragraph joined from two source fields.
    static const Pole pola[] = {{"IdZd", T::Integer, 0},  {"NazwaVEK", T::String, 40}, {"ID_VEK", T::Integer, 0},
                                {"REGON", T::String, 9},  {"ROK", T::String, 2},       {"KWARTAL", T::String, 1},
                                {"idspraw", T::Integer, 0}, {"ILE", T::Integer, 0},    {"WK", T::String, 2},
                                {"PK", T::String, 2},     {"GK", T::String, 2},        {"GT", T::String, 1},
                                {"PT", T::String, 1},     {"ZWK", T::String, 4},       {"DZIAL", T::String, 3},
                                {"ROZDZIAL", T::String, 5}, {"PAR", T::String, 10},    {"KOD", T::String, 1}};
    for (const Pole& p : pola)
        MemZdarzDet->AddField(QString::fromLatin1(p.nazwa), p.typ, p.rozmiar);
    MemZdarzDet->SetIndexFieldNames(QStringLiteral("IdZd"));
    // The details follow the current event through IdZd, so only the rows of the event selected in
    // MemZdarzMast are shown.
    MemZdarzDet->SetMasterSource(MemZdarzMast, QStringLiteral("IdZd"), QStringLiteral("IdZd"));
    MemZdarzMast->CreateTable();
    MemZdarzDet->CreateTable();
}

void TdtmUnArchQV::KrokPostepu()
{
    if (PleaseWait2Frm())
        PleaseWait2Krok();
}

QString TdtmUnArchQV::KatalogTymczasowy()
{
    // The system's temporary folder serves when there is no configuration yet or its PathTemp is
    // empty. The configured path may use native separators, which are turned into Qt's before
    // cleaning.
    const TKonfiguracja* konfiguracja = KonfiguracjaSzkieletu();
    return QDir::cleanPath(konfiguracja && !konfiguracja->PathTemp.isEmpty() ? QDir::fromNativeSeparators(konfiguracja->PathTemp)
                                                                             : QDir::tempPath());
}

// Moves the tables and queries to the database of m_plikBufora. The tables and qryBufor are closed
// before the connection changes, and they are left closed: whoever calls this opens what it needs.
// Statements kept for the former connection are dropped later, at the next PolecenieBufora.
void TdtmUnArchQV::UstawBazyBufora()
{
    m_dbt = KatalogTymczasowy();
    for (db::SqlTable* t : TabeleBufora())
        t->Close();
    qryBufor->Close();
    m_dbi = PolaczBazeBufora(m_plikBufora);
    for (db::SqlTable* t : TabeleBufora())
        t->SetConnection(m_dbi);
    qryBufor->SetConnection(m_dbi);
    qryBilPozI->SetConnection(m_dbi);
}

void TdtmUnArchQV::TblBeforeOpen(db::DataSet& tabela)
{
    // Set at each opening, from the m_bufId of that moment, so a table shows only this
    // workstation's rows. A data set that is not an SqlTable passes without a condition.
    if (auto* t = qobject_cast<db::SqlTable*>(&tabela))
        t->SetRowCondition(kBufId, m_bufId);
}

void TdtmUnArchQV::TabelaAfterOpen(db::DataSet& tabela)
{
    TdtmMainQV::KluczeTylkoDoOdczytu(&tabela);
}

void TdtmUnArchQV::ZamknijTabeleBufora()
{
    for (db::SqlTable* t : TabeleBufora())
        if (!ZostajeOtwarta(t->TableName()))
            t->Close();
}

// Opens the seven tables that are not position tables and stops at the first that fails; those
// opened before it stay open. Position tables have to be opened separately.
bool TdtmUnArchQV::OtworzTabeleBufora()
{
    // The generated keys (IDSPRAW, ID, PODTYP, IDBL) become read-only as each table opens.
    for (db::SqlTable* t : {tblSprawozd, tblSprawozdPodpisy, tblSprawPlan, tblBledy, tblQvObs, tblQvDop, tblSprawozdParams})
        if (!OtworzTabele(t))
            return false;
    return true;
}

// Keeps one prepared statement per SQL text and hands the same object to each caller, so parameter
// values must be set again before each use.
std::shared_ptr<db::RowInserter> TdtmUnArchQV::PolecenieBufora(const QString& sql)
{
    // A statement belongs to the connection it was made on. After UstawBazyBufora has changed
    // m_dbi, the whole set is thrown away, as the same text must be prepared anew.
    if (m_bazaPolecen != m_dbi) {
        m_poleceniaBufora.clear();
        m_bazaPolecen = m_dbi;
    }
    // The lookup adds an empty entry for a new text. If making the statement throws, that entry
    // stays empty and the next call tries again.
    std::shared_ptr<db::RowInserter>& polecenie = m_poleceniaBufora[sql];
    if (!polecenie)
        polecenie = std::make_shared<db::RowInserter>(m_dbi, sql);
    return polecenie;
}

namespace {

// The statements that clear a buffer table's slice, made once per table name.
struct TekstyWycinka {
    QString moje, inne, wszystkie, usun;
};

// The result refers into the static hash, so use it before asking for another table's texts:
// adding a name may move the entries.
const TekstyWycinka& TekstyCzyszczenia(const QString& tabela)
{
    static QHash<QString, TekstyWycinka> teksty;
    auto it = teksty.constFind(tabela);
    if (it == teksty.cend()) {
        const QString nazwa = db::Connection::sqlTableName(tabela);
        // The texts follow the field order moje, inne, wszystkie, usun. For BUF_ID 7, a row of 5
        // meets the first condition of "inne" and a row of 9 the second. A null is neither smaller
        // nor greater, so it needs the third.
        it = teksty.insert(tabela, {QStringLiteral("SELECT 1 FROM %1 WHERE BUF_ID = :BUF_ID").arg(nazwa),
                                    QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM %1 WHERE BUF_ID < :BUF_ID) "
                                                   "OR EXISTS (SELECT 1 FROM %1 WHERE BUF_ID > :BUF_ID) "
                                                   "OR EXISTS (SELECT 1 FROM %1 WHERE BUF_ID IS NULL)")
                                        .arg(nazwa),
                                    QStringLiteral("DELETE FROM %1").arg(nazwa), QStringLiteral("DELETE FROM %1 WHERE BUF_ID = :BUF_ID").arg(nazwa)});
    }
    return *it;
}

} // namespace

// Pass calaTabela as true only while holding the write lock. Otherwise another workstation could
// add rows between the check for foreign rows and the delete without a condition, and lose them.
// Other engines than SQLite ignore the flag and delete by BUF_ID.
void TdtmUnArchQV::UsunWycinek(const QString& tabela, bool calaTabela)
{
    const TekstyWycinka& teksty = TekstyCzyszczenia(tabela);
    // A table of the embedded buffer that holds no row outside the slice is emptied whole: the
    // engine lets its pages go instead of deleting each row from the table and from every index.
    // One without rows of the slice is left alone: emptying it would still rewrite its pages.
    if (calaTabela && m_dbi->engine() == db::Engine::Sqlite) {
        const std::shared_ptr<db::RowInserter> moje = PolecenieBufora(teksty.moje);
        moje->setValue(0, m_bufId);
        if (!moje->execFindsRow())
            return;
        const std::shared_ptr<db::RowInserter> inne = PolecenieBufora(teksty.inne);
        inne->setValue(0, m_bufId);
        if (!inne->execFindsRow()) {
            PolecenieBufora(teksty.wszystkie)->exec();
            return;
        }
    }
    // Reached when the table is shared with other slices, the engine is not SQLite or the caller
    // did not allow emptying it whole.
    const std::shared_ptr<db::RowInserter> usun = PolecenieBufora(teksty.usun);
    usun->setValue(0, m_bufId);
    usun->exec();
}

// Closes the tables, clears the slice in one transaction and reopens the main ones. When an
// exception leaves the transaction block, the reopening is skipped and the tables stay closed.
void TdtmUnArchQV::WyczyscBufor()
{
    ZamknijTabeleBufora();
    qryBufor->Close();
    {
        db::Transaction transakcja(m_dbi, db::Transaction::JoinRunning);
        // The first delete takes the write lock as a write: from then on no other workstation
        // writes to the buffer until the commit, so a table found holding only this slice's rows
        // still holds only them when it is emptied. In the embedded buffer that delete removes
        // nothing, so the first table too may be emptied whole.
        bool zablokowany = false;
        const bool wbudowany = m_dbi->engine() == db::Engine::Sqlite;
        const auto usun = [&](const char* tabela) {
            const QString nazwa = QString::fromLatin1(tabela);
            if (!zablokowany && wbudowany) {
                // The flag is raised only after this delete succeeds. If the first table is
                // missing, the error goes to the loop's catch and the next table tries to take the
                // lock in its turn.
                PolecenieBufora(QStringLiteral("DELETE FROM %1 WHERE 0").arg(db::Connection::sqlTableName(nazwa)))->exec();
                zablokowany = true;
            }
            UsunWycinek(nazwa, zablokowany);
            zablokowany = true;
        };
        for (int i = 0; i < IleTabelBufora; ++i) {
            try {
                // The :: picks the global array of names, not this class's method of the same
                // name.
                usun(::TabeleBufora[i]);
            } catch (const db::Error&) {
                // A twin this buffer does not hold: the next one follows.
            }
        }
        for (const char* t : kTabeleDodatkowe) {
            try {
                usun(t);
            } catch (const db::Error&) {
            }
        }
        for (const char* t : kTabeleXml)
            usun(t);
        transakcja.commit();
    }
    OtworzTabeleBufora();
}

void TdtmUnArchQV::NaglowekCalcFields(db::DataSet& naglowek)
{
    TblSprawozdCalcFields(naglowek);
}

// Takes the period and the unit from the current row of tblQvObs, which must already stand on the
// right unit.
void TdtmUnArchQV::DodajNaglowekBufora(const QString& typ, int podtyp)
{
    const db::DataSet& j = *tblQvObs;
    tblSprawozd->Append();
    tblSprawozd->FieldByName(kBufId).SetAsInteger(m_bufId);
    for (const char* pole : {"ROK", "OKRES"})
        tblSprawozd->FieldByName(QString::fromLatin1(pole)).SetAsString(Tekst(j, pole));
    for (const char* pole : {"OKRES2", "ID_VEK", "ID_QV"})
        tblSprawozd->FieldByName(QString::fromLatin1(pole)).SetValue(j.FieldByName(QString::fromLatin1(pole)).Value());
    tblSprawozd->FieldByName(QStringLiteral("TYPSPR")).SetAsString(typ);
    tblSprawozd->FieldByName(QStringLiteral("PODTYP")).SetAsInteger(podtyp);
    tblSprawozd->FieldByName(QStringLiteral("AUTOSUM")).SetAsString(QStringLiteral("N"));
    tblSprawozd->FieldByName(QStringLiteral("WERSJA")).SetAsInteger(0);
    // The whole report, not a partial one (the column takes no empty value).
    if (db::Field* czesc = tblSprawozd->FindField(QStringLiteral("CZAST")); czesc && czesc->IsNull())
        czesc->SetAsInteger(0);
    // Off for the post, then as the caller had it (a reader keeps it off for its whole read).
    const bool liczTyp1 = std::exchange(m_liczTyp1, false);
    try {
        tblSprawozd->Post();
    } catch (...) {
        m_liczTyp1 = liczTyp1;
        throw;
    }
    m_liczTyp1 = liczTyp1;
    if (TdtmMainQV::JestInterbase())
        tblSprawozd->Refresh();
}

// Adds a plan row for the current unit of tblQvObs and returns its PODTYP, a key generated on
// posting, which is why it is read only after Post. The unit's OKRES goes into KWARTAL.
int TdtmUnArchQV::DodajWierszPlanu(const QString& typ, const QString& val1, const QString& dzial, const QString& rozdzial,
                                   const QVariant& val3)
{
    const db::DataSet& j = *tblQvObs;
    db::SqlTable& p = *tblSprawPlan;
    p.Append();
    p.FieldByName(kBufId).SetAsInteger(m_bufId);
    p.FieldByName(QStringLiteral("ROK")).SetAsString(Tekst(j, "ROK"));
    p.FieldByName(QStringLiteral("KWARTAL")).SetAsString(Tekst(j, "OKRES"));
    for (const char* pole : {"OKRES2", "ID_VEK", "ID_QV"})
        p.FieldByName(QString::fromLatin1(pole)).SetValue(j.FieldByName(QString::fromLatin1(pole)).Value());
    p.FieldByName(QStringLiteral("TYPSPR")).SetAsString(typ);
    p.FieldByName(QStringLiteral("VAL1")).SetAsString(val1);
    // The test is for a null string, not an empty one: QString() leaves the column untouched,
    // while an empty but non-null text is written.
    if (!dzial.isNull())
        p.FieldByName(QStringLiteral("DZIAL")).SetAsString(dzial);
    if (!rozdzial.isNull())
        p.FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(rozdzial);
    if (!val3.isNull())
        p.FieldByName(QStringLiteral("VAL3")).SetValue(val3);
    p.Post();
    return p.FieldByName(QStringLiteral("PODTYP")).AsInteger();
}

int TdtmUnArchQV::DodajPlanBufora(const QString& typ, const QString& val1, const QString& dzial, const QString& rozdzial)
{
    return DodajWierszPlanu(typ, val1, dzial, rozdzial, QVariant());
}

// The part's symbol goes to VAL1 and its identifier, when one is found, to VAL3. With no
// identifier the row is still added, with VAL3 left unset.
int TdtmUnArchQV::DodajPlanCzesciBufora(const QString& typ, const QString& czesc)
{
    const QString czbId = IdCzesciBudzetu(czesc);
    return DodajWierszPlanu(typ, czesc, QString(), QString(), czbId.isEmpty() ? QVariant() : QVariant(czbId));
}

// Copies the rows of dane as details of the current event, by field pairs worked out once before
// the loop. It moves the cursor of dane and leaves it at the end.
bool TdtmUnArchQV::DodajSzczegolyZdarzenia(db::DataSet* dane, bool laczParagraf)
{
    const PolaSzczegolu pola = PolaSzczegoluZdarzenia(*dane);
    const int idZd = MemZdarzMast->IsEmpty() ? 0 : MemZdarzMast->FieldByName(QStringLiteral("IdZd")).AsInteger();
    for (dane->First(); !dane->Eof(); dane->Next()) {
        MemZdarzDet->Append();
        for (const auto& [zrodlo, cel] : pola.pary)
            MemZdarzDet->Fields(cel).SetValue(dane->Fields(zrodlo).Value());
        // An IdZd that came with the source row is kept; only a missing one is filled with the
        // current event's number.
        if (db::Field& pole = MemZdarzDet->FieldByName(QStringLiteral("IdZd")); pole.IsNull())
            pole.SetAsInteger(idZd);
        // This must follow the copying of pairs, as it overwrites PAR: "421" and "0" become
        // "4210". A negative index means the source lacks that field, and PAR then stays as
        // copied.
        if (laczParagraf && pola.par >= 0 && pola.par4 >= 0)
            MemZdarzDet->FieldByName(QStringLiteral("PAR"))
                .SetAsString(dane->Fields(pola.par).AsString() + dane->Fields(pola.par4).AsString());
        MemZdarzDet->Post();
    }
    return false;
}
