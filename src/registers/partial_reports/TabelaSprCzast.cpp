/*
 * Adapts the table of partial reports to two kinds of database: a server, and one where the
 * program numbers the rows itself. The constructor asks once whether the server's trigger is
 * active, and that answer decides at each post who sets the modification date. Deleting first
 * removes the assignments named by the UsunietePrzypisania callback and goes on to the row when
 * none remain, all in one transaction.
 */
#include "TabelaSprCzast.h"

#include "registers/ZapytaniaRejestrow.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/Zegar.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"

namespace tabelasprczast {

// An upgraded database names the generator after the dictionary, a new one after its key column.
const QStringList kGeneratory{QStringLiteral("GEN_S_SPRCZAST"), QStringLiteral("GEN_S_SPRCZAST_CZAST")};

} // namespace tabelasprczast

using namespace tabelasprczast;

// An inactive trigger counts as absent, so the program then sets the date itself; a null activity
// flag is read as active.
bool TriggerDatyModyfikacjiSprCzast(db::Connection* baza)
{
    if (!baza->isServer())
        return false;
    return WartoscSql(baza, QStringLiteral("SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :n AND "
                                           "COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0"),
                      {{QStringLiteral("n"), QStringLiteral("CZAST_TRIG")}})
               .toInt() > 0;
}

void UstawGeneratorSprCzast(db::Connection* baza, int czast)
{
    if (!baza->isServer())
        return;
    // Each name is looked up first, because setting a generator that does not exist would fail.
    // After setting 7 the next number is 8; a negative number is raised to 0, so numbering starts
    // from 1.
    for (const QString& generator : kGeneratory) {
        if (WartoscSql(baza, QStringLiteral("SELECT COUNT(*) FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :n"),
                       {{QStringLiteral("n"), generator}})
                .toInt() == 0)
            continue;
        // The name is one of the program's own, the number formatted here.
        WykonajSql(baza, QStringLiteral("SET GENERATOR %1 TO %2").arg(generator, QString::number(qMax(czast, 0))));
    }
}

TabelaSprCzast::TabelaSprCzast(db::Connection* baza, QObject* parent) : db::SqlTable(baza, parent)
{
    SetName(QStringLiteral("tblSprCzast"));
    SetTableName(QStringLiteral("S_SPRCZAST"));
    SetIndexFieldNames(QStringLiteral("NAZWA"));
    m_bazaUstawiaDate = TriggerDatyModyfikacjiSprCzast(baza);
    OnNewRecord = [](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2010, 1, 1));
        ds.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2080, 12, 31));
    };
    BeforePost = [this](db::DataSet& ds) { PrzedZapisem(ds); };
}

void TabelaSprCzast::PrzedZapisem(db::DataSet& ds)
{
    db::Field& czast = ds.FieldByName(QStringLiteral("CZAST"));
    // A number already given, such as an imported one, is kept. An empty table gives 0 + 1 = 1, a
    // largest number of 7 gives 8.
    if (!connection()->isServer() && State() == db::DataSetState::Insert && czast.IsNull())
        czast.SetAsInteger(WartoscSql(connection(), QStringLiteral("SELECT COALESCE(MAX(CZAST), 0) + 1 FROM S_SPRCZAST")).toInt());
    if (!m_bazaUstawiaDate)
        ds.FieldByName(QStringLiteral("DATAMODYFIKACJI")).SetAsDate(Dzisiaj());
}

void TabelaSprCzast::deleteRecord(const db::Record& record)
{
    const int czast = record.values.value(fieldIndex(QStringLiteral("CZAST"))).toInt();
    // Without the callback the list is empty, and a row with stored assignments is then refused.
    const QList<int> usuniete = UsunietePrzypisania ? UsunietePrzypisania(czast) : QList<int>();
    bool przypisane = false;
    {
        // The inner block ends the transaction's scope before the message below waits for the
        // clerk. The path that deletes the row is the one that commits.
        db::Transaction t(connection());
        for (int idQv : usuniete)
            WykonajSql(connection(), QStringLiteral("DELETE FROM SPRCZAST_QV WHERE CZAST = :c AND ID_QV = :id"),
                       {{QStringLiteral("c"), czast}, {QStringLiteral("id"), idQv}});
        // An assignment still stored would point at nothing, and its unit's main report could
        // then never be approved.
        przypisane = WartoscSql(connection(), QStringLiteral("SELECT COUNT(*) FROM SPRCZAST_QV WHERE CZAST = :c"), {{QStringLiteral("c"), czast}})
                         .toInt() > 0;
        if (!przypisane) {
            db::SqlTable::deleteRecord(record);
            t.commit();
        }
    }
    if (przypisane) {
        PokazKomunikat(kSprCzastPrzypisane, 0x1);
        // The text is empty because the reason has just been shown.
        RaiseAbort(QString());
    }
}
