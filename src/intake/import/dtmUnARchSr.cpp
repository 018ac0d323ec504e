/*
 * Sets up the data sets through which the supervising unit's buffer tables are read and edited,
 * all on one connection. Each table gets the same two hooks: before opening it is narrowed to this
 * workstation's BUF_ID, and after opening its generated key is locked. Position and parameter rows
 * follow the current header by IDSPRAW, so moving the header moves them. Only the unit table is
 * opened here; whoever uses another table opens it.
 */
#include "dtmUnARchSr.h"

#include "IdentyfikatorBufora.h"

#include "core/data/dmMainQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QHash>

namespace {

const QString kKluczNaglowka = QStringLiteral("IDSPRAW");

// The position fields before the eleventh are the row's keys and classification.
constexpr int kPierwszePoleKwoty = 10;

} // namespace

// The connection and BUF_ID come first: the tables are created on that connection, and opening
// TblQvObs at the end already runs the hook that binds BUF_ID.
TdtmUnARchSr::TdtmUnARchSr(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("dtmUnARchSr"));
    m_dbi = PolaczBazeBufora(m_plikBufora);
    m_bufId = PobierzBufId();
    TblSprawozd = Tabela("TblSprawozd", "BUF_SPRAWOZD");
    // Created without a table name, which has to be set before the table is opened.
    TblSzczegol = Tabela("TblSzczegol", "");
    TblSzczegol->SetMasterSource(TblSprawozd, kKluczNaglowka, kKluczNaglowka);
    TblSzczegol->AfterInsert = [this](db::DataSet& ds) { TblSzczegolAfterInsert(ds); };
    TblQvObs = Tabela("TblQvObs", "BUF_QVOBS");
    TblSprawPlan = Tabela("TblSprawPlan", "BUF_SPRAWPLAN");
    TblSprawPlan->SetIndexFieldNames(QStringLiteral("PODTYP"));
    TblSprawozdParams = Tabela("TblSprawozdParams", "BUF_SPRAWOZDPARAMS");
    TblSprawozdParams->SetMasterSource(TblSprawozd, kKluczNaglowka, kKluczNaglowka);
    TblBilPoz = Tabela("TblBilPoz", "BUF_BILPOZ");
    TblUwagi = Tabela("TblUwagi", "BUF_UWAGI");
    Query1 = new db::SqlQuery(m_dbi, this);
    Query1->SetName(QStringLiteral("Query1"));
    Query2 = new db::SqlQuery(m_dbi, this);
    Query2->SetName(QStringLiteral("Query2"));
    TblQvObs->Open();
}

// The tables are child objects, deleted by the QObject destructor only after this class's members,
// m_plikBufora among them, are gone. Closing them here keeps them from outliving an open
// connection.
TdtmUnARchSr::~TdtmUnARchSr()
{
    // The data sets go before the connection they read.
    for (db::SqlTable* t : findChildren<db::SqlTable*>())
        t->Close();
}

// The module becomes the table's parent and so its owner. Both hooks are set before the table is
// returned, so no opening can bypass the BUF_ID condition.
db::SqlTable* TdtmUnARchSr::Tabela(const char* nazwa, const char* tabela)
{
    auto* t = new db::SqlTable(m_dbi, this);
    t->SetName(QString::fromLatin1(nazwa));
    t->SetTableName(QString::fromLatin1(tabela));
    t->BeforeOpen = [this](db::DataSet& ds) { TblBeforeOpen(ds); };
    t->AfterOpen = [this](db::DataSet& ds) { TblAfterOpen(ds); };
    return t;
}

void TdtmUnARchSr::TblBeforeOpen(db::DataSet& tabela)
{
    if (auto* t = qobject_cast<db::SqlTable*>(&tabela))
        t->SetRowCondition(QStringLiteral("BUF_ID"), m_bufId);
}

// The key can be locked only now, because it is looked up among the fields of the opened table.
void TdtmUnARchSr::TblAfterOpen(db::DataSet& tabela)
{
    KluczeTylkoDoOdczytu(&tabela);
}

void TdtmUnARchSr::TblSzczegolAfterInsert(db::DataSet& tabela)
{
    for (int i = kPierwszePoleKwoty; i < tabela.FieldCount(); ++i) {
        db::Field& pole = tabela.Fields(i);
        const QString nazwa = pole.FieldName().toUpper();
        // Fields that already hold a value are kept, and the classification codes stay empty
        // rather than turning into 0.
        if (!pole.IsNull() || nazwa == QLatin1String("KOD_GRPAR") || nazwa == QLatin1String("PAR4") || nazwa == QLatin1String("PAR"))
            continue;
        // Caught field by field, so one refusal does not stop the remaining amounts from being
        // set.
        try {
            pole.SetAsInteger(0);
        } catch (...) {
            // A field that takes no number (a key the server fills, a text) stays empty.
        }
    }
}

void TdtmUnARchSr::KluczeTylkoDoOdczytu(db::DataSet* tabela)
{
    if (!TdtmMainQV::JestInterbase() || !tabela)
        return;
    // The generated keys of the global data module, and those of the supervising unit's tables.
    static const QHash<QString, QString> wlasne{
        {QStringLiteral("S_GRPPAR"), QStringLiteral("ID_GRPPAR")},
        {QStringLiteral("SPRAWOZDPARAMS"), QStringLiteral("IDSPRAWOZDPARAMS")},
        {QStringLiteral("BUF_SPRAWOZDPARAMS"), QStringLiteral("IDSPRAWOZDPARAMS")},
    };
    try {
        auto* t = qobject_cast<db::SqlTable*>(tabela);
        if (!t)
            return;
        const QString nazwa = t->TableName().toUpper();
        // A name in the local list wins over the main module's answer: BUF_SPRAWOZDPARAMS gives
        // IDSPRAWOZDPARAMS. KluczGenerowany is called either way, as its result is passed in as
        // the fallback.
        const QString kolumna = wlasne.value(nazwa, TdtmMainQV::KluczGenerowany(nazwa, *tabela));
        if (db::Field* pole = tabela->FindField(kolumna))
            pole->SetReadOnly(true);
    } catch (...) {
        // A table without the expected shape keeps its fields as they are.
    }
}
