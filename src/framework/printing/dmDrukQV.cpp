// The print module's components, its buffer handlers and its counted lifetime.

#include "framework/printing/dmDrukQV.h"

#include "framework/store/dmSprawQV.h"
#include "framework/store/uBufor.h"

#include "core/data/dmMainQV.h"
#include "core/errors/RejestrModulow.h"
#include "core/services/TypySprawozdan.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"

#include <QCoreApplication>

// The module is a child of the application object, which may delete it at exit; the destructor
// clears this pointer so that it does not dangle then.
TdtmDrukQV* dtmDrukQV = nullptr;

namespace {

// The owner deletes the source. Most callers below drop the returned pointer, so the object name
// is what identifies those sources later.
db::DataSource* Zrodlo(db::DataSet* zbior, const char* nazwa, QObject* wlasciciel)
{
    auto* z = new db::DataSource(zbior, wlasciciel);
    z->setObjectName(QString::fromLatin1(nazwa));
    return z;
}

db::SqlQuery* Zapytanie(db::Connection* baza, const char* nazwa, QObject* wlasciciel)
{
    auto* q = new db::SqlQuery(baza, wlasciciel);
    q->SetName(QString::fromLatin1(nazwa));
    return q;
}

// Starts with the three fields that link a detail to its total row, so the rows of one chapter
// stand together, by paragraph within it.
const QString kPorzadekDR = QStringLiteral("IDSPRAW;DZIAL;ROZDZIAL;PAR;PAR4");

} // namespace

// The order matters: data sets come first, then the sources that point at them, then the master
// links and handlers. The main data module must already exist, because the queries take their
// connection from it.
TdtmDrukQV::TdtmDrukQV(QObject* parent) : QObject(parent)
{
    if (!dtmMainQV)
        throw Exception(QStringLiteral("Brak modułu danych programu."));
    setObjectName(QStringLiteral("dtmDrukQV"));
    db::Connection* dbi = dtmMainQV->DBi_QV();

    const auto pozycje = [this](const char* nazwa, const char* tabela, const QString& porzadek = QString()) {
        return new TPozycjeWydruku(this, QString::fromLatin1(nazwa), QString::fromLatin1(tabela), porzadek);
    };
    frSumD = pozycje("frSumD", "QVD2", kPorzadekDR);
    frD = pozycje("frD", "QVD2", kPorzadekDR);
    frSumW = pozycje("frSumW", "QVW2", kPorzadekDR);
    frW = pozycje("frW", "QVW2", kPorzadekDR);
    frP = pozycje("frP", "QVP2");
    frU = pozycje("frU", "QVU2");
    frZ = pozycje("frZ", "QVZ2");
    frZPW = pozycje("frZPW", "QVZ2PW");
    frZKZ = pozycje("frZKZ", "QVZ2KZ");
    frZKP = pozycje("frZKP", "QVZ2KP");
    frZZB = pozycje("frZZB", "QVZ2ZB");
    frZJednostki = pozycje("frZJednostki", "QVZ2JEDNOSTKI");
    frN = pozycje("frN", "QVN2");
    frN21 = pozycje("frN21", "QVN21");
    frN21B = pozycje("frN21B", "QVN21B");
    frZN2Z = pozycje("frZN2Z", "QVZN2");
    frZN2N = pozycje("frZN2N", "QVZN2");
    // The two parts of an Rb-ZN report share one table.
    frZN2Z->UstawWarunekOdczytu(QStringLiteral("PODTYPSPR = 'ZNZ'"));
    frZN2N->UstawWarunekOdczytu(QStringLiteral("PODTYPSPR = 'ZNN'"));
    frF = pozycje("frF", "QVF2");
    frST = pozycje("frST", "QVRBST");
    frWS = pozycje("frWS", "QVWS");
    frUN = pozycje("frUN", "QVUN");
    frUZ = pozycje("frUZ", "QVUZ");
    frZS = pozycje("frZS", "QVZS");
    frFJ = pozycje("frFJ", "QVFJ");
    tblPRBZE = pozycje("tblPRBZE", "QVPRBZE");
    tblPRBZF = pozycje("tblPRBZF", "QVPRBZF");
    tblPRBZK = pozycje("tblPRBZK", "QVPRBZK");
    tblPRBZP = pozycje("tblPRBZP", "QVPRBZP");
    fND = pozycje("fND", "QVPRBN");

    frSrcSumD = Zrodlo(frSumD, "frSrcSumD", this);
    frSrcD = Zrodlo(frD, "frSrcD", this);
    frSrcSumW = Zrodlo(frSumW, "frSrcSumW", this);
    frSrcW = Zrodlo(frW, "frSrcW", this);
    Zrodlo(frP, "SrcP", this);
    Zrodlo(frU, "SrcU", this);
    Zrodlo(frZ, "SrcZ", this);
    Zrodlo(frZPW, "SrcZPW", this);
    Zrodlo(frZKZ, "SrcZKZ", this);
    Zrodlo(frZKP, "SrcZKP", this);
    Zrodlo(frZZB, "SrcZZB", this);
    Zrodlo(frZJednostki, "SrcZJednostki", this);
    Zrodlo(frN, "SrcN", this);
    Zrodlo(frN21, "SrcN21", this);
    Zrodlo(frN21B, "SrcN21B", this);
    Zrodlo(frZN2Z, "SrcZN2Z", this);
    Zrodlo(frZN2N, "SrcZN2N", this);
    Zrodlo(frF, "SrcF", this);
    Zrodlo(frST, "SrcST", this);
    Zrodlo(frWS, "SrcWS", this);
    Zrodlo(frUN, "SrcUN", this);
    Zrodlo(frUZ, "SrcUZ", this);
    Zrodlo(frZS, "SrcZS", this);
    Zrodlo(frFJ, "SrcFJ", this);
    Zrodlo(tblPRBZE, "dsPRBZE", this);
    Zrodlo(tblPRBZF, "dsPRBZF", this);
    Zrodlo(tblPRBZK, "dsPRBZK", this);
    Zrodlo(tblPRBZP, "dsPRBZP", this);
    Zrodlo(fND, "srcND", this);

    // The position rows of a chapter under its total row.
    for (auto [detal, suma] : {std::pair{frD, frSumD}, std::pair{frW, frSumW}}) {
        // The two field lists pair up by position, so they must name the same fields in the same
        // order. When frSumD moves to another chapter, frD shows only the rows with that report,
        // section and chapter.
        detal->SetMasterSource(suma, QStringLiteral("IDSPRAW;DZIAL;ROZDZIAL"), QStringLiteral("IDSPRAW;DZIAL;ROZDZIAL"));
        detal->SetFilter(QStringLiteral("STATUS='0'"));
        detal->SetFiltered(true);
        // The same condition as the filter, applied already when the rows are read. The two have
        // to change together: loosening the filter alone would show nothing more, since the other
        // rows were never fetched.
        detal->UstawWarunekOdczytu(QStringLiteral("STATUS = '0'"));
    }

    Query1 = Zapytanie(dbi, "Query1", this);
    QueryW = Zapytanie(dbi, "QueryW", this);
    QueryD_par = Zapytanie(dbi, "QueryD_par", this);
    QueryW_par = Zapytanie(dbi, "QueryW_par", this);
    qrUwagi = Zapytanie(dbi, "qrUwagi", this);
    qrBledy = Zapytanie(dbi, "qrBledy", this);
    qrRB = Zapytanie(dbi, "qrRB", this);
    qryS_DDP = Zapytanie(dbi, "qryS_DDP", this);
    qryBilA = Zapytanie(dbi, "qryBilA", this);
    qryBilP = Zapytanie(dbi, "qryBilP", this);
    SrcQry = Zrodlo(Query1, "SrcQry", this);
    SrcQryW = Zrodlo(QueryW, "SrcQryW", this);
    SrcQryD_par = Zrodlo(QueryD_par, "SrcQryD_par", this);
    SrcQryW_par = Zrodlo(QueryW_par, "SrcQryW_par", this);
    SrcUwagi = Zrodlo(qrUwagi, "SrcUwagi", this);
    SrcBledy = Zrodlo(qrBledy, "SrcBledy", this);

    qryS_DDP->SetSQL(QStringLiteral("select  Nazwa\r\nfrom  s_DDP\r\nwhere  PT = :PT"));
    // Joins each amount row to the definition of its balance position, which supplies the name,
    // the parent and the printing order. %TABLE must be replaced with a table name before the
    // query can run. Both balance queries share this text, so only that table and the parameters
    // can tell their rows apart.
    const QString bilans = QStringLiteral(
        "SELECT bil.IDSPRAW, bil.SPOCZ, bil.SKON, bil.ID_BILPOZ, bilpoz.TYP, bilpoz.ID_BILPOZ, bilpoz.KOLEJ, bilpoz.PARENT, "
        "bilpoz.NAZWA, bil.FLAG FROM QVBILPOZ bilpoz, %TABLE bil WHERE bil.IDSPRAW = :IDSPRAW AND "
        "bilpoz.ID_BILPOZ = bil.ID_BILPOZ AND bilpoz.TYP = :TYP ORDER BY bilpoz.KOLEJ");
    qryBilA->SetSQL(bilans);
    qryBilP->SetSQL(bilans);

    frBil = new db::MemTable(this);
    frBil->SetName(QStringLiteral("frBil"));
    frBil->AddField(QStringLiteral("IDSPRAW"), db::FieldType::Integer);
    // Each pass adds one side's fields under its own suffix, giving NAZWA_A and NAZWA_P, so that
    // one row can hold a position of each side. IDSPRAW and FLAG are added once and serve the
    // whole row.
    for (const char* strona : {"_A", "_P"}) {
        const QString s = QString::fromLatin1(strona);
        frBil->AddField(QStringLiteral("ID_BILPOZ") + s, db::FieldType::Integer);
        frBil->AddField(QStringLiteral("NAZWA") + s, db::FieldType::String, 252);
        frBil->AddField(QStringLiteral("SPOCZ") + s, db::FieldType::Float);
        frBil->AddField(QStringLiteral("SKON") + s, db::FieldType::Float);
        frBil->AddField(QStringLiteral("KOLEJ") + s, db::FieldType::Integer);
        frBil->AddField(QStringLiteral("PARENT") + s, db::FieldType::Integer);
    }
    frBil->AddField(QStringLiteral("FLAG"), db::FieldType::String, 1);
    frSrcBil = Zrodlo(frBil, "frSrcBil", this);

    UtworzSekcje();

    // The handlers run at every opening, so the buffer mode is judged then and not when the module
    // is made. The position data sets are not hooked here, as they choose their twin table
    // themselves.
    for (db::SqlQuery* q : {Query1, QueryW, QueryD_par, QueryW_par})
        q->BeforeOpen = [this](db::DataSet& zbior) { Query1BeforeOpen(zbior); };
    for (db::SqlQuery* q : {qrBledy, qryBilA, qryBilP, qrUwagi, qrRB, qryS_DDP})
        q->BeforeOpen = [this](db::DataSet& zbior) { qryRxBeforeOpen(zbior); };
    qrRB->BeforeClose = [this](db::DataSet& zbior) { qrRBBeforeClose(zbior); };
    // Registered last: if the constructor throws earlier, the destructor does not run, and nothing
    // would take the entry back.
    RejestrModulow::Zarejestruj(this);
}

TdtmDrukQV::~TdtmDrukQV()
{
    // Has to happen in this body, while the child queries still exist; QObject deletes the
    // children only afterwards.
    UwagiBlobCloseFree();
    RejestrModulow::Wyrejestruj(this);
    // The comparison keeps a second instance from clearing the pointer to the shared one.
    if (dtmDrukQV == this)
        dtmDrukQV = nullptr;
}

int TdtmDrukQV::IdSprawozdania() const
{
    // No report module, a closed data set and an empty one all give 0, so callers get a number
    // instead of an error. Otherwise the value comes from the current row.
    if (!dtmSprawAkt || !dtmSprawAkt->MemSprawozd->Active() || dtmSprawAkt->MemSprawozd->IsEmpty())
        return 0;
    return dtmSprawAkt->MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
}

QString TdtmDrukQV::TabelaTypu(const QString& typ) const
{
    // The "::" is needed: the class has a text member of the same name, which hides the free
    // function here.
    return TrybBufora ? TabelaBuforaSprawozdania(typ) : ::TabelaSprawozdania(typ);
}

bool TdtmDrukQV::CzytaBufor(const QString& tabela) const
{
    if (!TrybBufora)
        return false;
    // Only the tables on this list count as having a twin; letter case does not matter.
    for (int i = 0; i < IleTabelBufora; ++i)
        if (tabela.compare(QLatin1String(TabeleRobocze[i]), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TdtmDrukQV::TabelaOdczytu(const QString& tabela) const
{
    // With "QVD2" on the list, buffer mode gives "BUF_QVD2"; a table that is not listed keeps its
    // name and is read from the main tables.
    return CzytaBufor(tabela) ? QStringLiteral("BUF_") + tabela : tabela;
}

QString TdtmDrukQV::WarunekBufora(const QString& alias) const
{
    if (!TrybBufora)
        return {};
    // The alias "bil" gives " AND bil.BUF_ID = :BUF_ID". The text starts with AND, so it can only
    // follow an existing WHERE condition.
    return QStringLiteral(" AND %1BUF_ID = :BUF_ID").arg(alias.isEmpty() ? QString() : alias + u'.');
}

void TdtmDrukQV::UstawParametrBufora(db::SqlQuery* q) const
{
    // Goes with WarunekBufora: the same flag decides whether the SQL has the parameter and whether
    // it is set, so TrybBufora must not change between the two calls.
    if (TrybBufora)
        q->ParamByName(QStringLiteral("BUF_ID")).SetAsInteger(IdBufora);
}

void TdtmDrukQV::Query1BeforeOpen(db::DataSet& zbior)
{
    qryRxBeforeOpen(zbior);
}

void TdtmDrukQV::qryRxBeforeOpen(db::DataSet& zbior)
{
    if (!TrybBufora)
        return;
    // The cast is unchecked, so this handler may be hooked only to SqlQuery objects, as the
    // constructor does.
    auto& q = static_cast<db::SqlQuery&>(zbior);
    // The rewritten text is stored back in the query, so SQL() returns the new text from here on.
    q.SetSQL(ZamienSqlNaBufor(WierszeZapytania(q.SQL())));
}

void TdtmDrukQV::qrRBBeforeClose(db::DataSet& zbior)
{
    // Filtering is switched off with each closing, so a filter set for one use does not carry over
    // to the next opening.
    zbior.SetFiltered(false);
}

bool UtworzModulWydrukow()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        // An existing module is kept and counts as success. If the constructor throws, the pointer
        // is never assigned and stays null, so a later call tries again.
        if (!dtmDrukQV)
            dtmDrukQV = new TdtmDrukQV(QCoreApplication::instance());
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("dmDrukQV.UtworzModulWydrukow"), QStringLiteral("Niepowodzenie przy dostępie do wydruków sprawozdań!"),
                  true, QString(), true);
        return false;
    }
}

bool ZwolnijModulWydrukow()
{
    try {
        // Deleting a null pointer does nothing, so a call without a module also answers true.
        delete dtmDrukQV;
        dtmDrukQV = nullptr;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("dmDrukQV.ZwolnijModulWydrukow"),
                  QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu wydruku sprawozdań"), true, QString(), true);
        return false;
    }
}
