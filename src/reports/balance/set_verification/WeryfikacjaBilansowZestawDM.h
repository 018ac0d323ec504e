#pragma once
// The verification of a set of financial statements: every current unit balance sheet, profit and
// loss account and fund statement of the supervising unit's current period is run again through the
// verification module, then the summary window lists those missing or carrying errors, and the
// error listing prints them ("qv_BilansWeryfikacja.frf").

#include "core/users/PrawaJednostek.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QString>

#include <map>
#include <memory>

namespace db {
class DataSet;
class MemTable;
class DataSource;
class ForwardQuery;
class SqlQuery;
} // namespace db
namespace report {
class Report;
}

class TdmWeryfikacjaBilansowZestaw : public QObject {
    Q_OBJECT
public:
    explicit TdmWeryfikacjaBilansowZestaw(QObject* parent = nullptr);
    ~TdmWeryfikacjaBilansowZestaw() override;

    // The statements to verify, the supervising unit's kind, the summary and the error listing.
    db::SqlQuery* qryQVSprawozd;
    db::SqlQuery* qryRodzajVek;
    db::SqlQuery* qryQVSprawozdWynik;
    db::DataSource* srcQVSprawozdWynik;
    db::SqlQuery* qryQVBledy;

    // Verifies the statements; false when the run was stopped or failed.
    bool ProcesWeryfikacji();
    // Opens the summary and shows its window modally.
    bool Zestawienie();
    // The error listing in the preview (the template editor with the switch "frf").
    bool PodgladWydruku();

    // "ZS" and "FJ" as they are; "BIL" or "BILJ" become "BILJ" ("BIL" with groups).
    void UstawTypFiltru(const QString& typ, bool zGrupami);
    const QString& TypFiltru() const { return m_typFiltru; }
    // Whether the current row passes: its type is the filter's (any balance type for "BIL"), and
    // the signed-in user may work on its unit.
    bool OnFilterRecordWyniku(db::DataSet& ds);

    // The listing's variables (gv_...); invalid for any other name.
    QVariant frZWBGetValue(const QString& nazwa) const;
    report::Report& frZWB() { return *m_raport; }

    const QString& SciezkaSkryptu() const { return m_sciezkaSkryptu; }
    const QDate& DATAKON() const { return m_dataKon; }

    // The position table of a statement type of the set ("QVBILJ", "QVZS", "QVFJ"); empty otherwise.
    static QString TabelaTypu(const QString& typ);

private:
    db::SqlQuery* NoweZapytanie(const QString& nazwa, const QString& sql);
    // The current state (year, period, supervising unit); an exception without one.
    static db::MemTable* StanBiezacy();
    void UstawParametry(db::SqlQuery* q);
    // The supervising unit's kind valid on the period's last day (UstawParametry sets the day);
    // rodzajStanu where the register records none.
    QString RodzajVek(int idVek, const QString& rodzajStanu);
    void ObliczPolaWyniku(db::DataSet& ds);
    void ObliczPolaBledow(db::DataSet& ds);
    bool PrawoDoJednostki(int idQv);
    // Whether the statement's rows in its position table hold an amount other than zero (what
    // CzyZeroweKwoty tells of them read whole), read up to the first such amount.
    bool MaKwoty(const QString& tabela, int idSpraw);

    std::unique_ptr<report::Report> m_raport;
    QString m_sciezkaSkryptu;
    QDate m_dataKon;
    QString m_typFiltru = QStringLiteral("BILJ");
    TPrawaJednostek m_prawaJednostek;
    // The rows of one statement of each position table, kept prepared for one run.
    std::map<QString, std::unique_ptr<db::ForwardQuery>> m_wierszeTabel;
};

extern TdmWeryfikacjaBilansowZestaw* dmWeryfikacjaBilansowZestaw;

// The whole run from the balance tab: progress window, modules, verification, summary.
bool OtworzWeryfikacjaBilansowZestaw();

// The data module and the summary window of one run, and their release.
bool UtworzModuly();
void ZwolnijModuly();
bool UtworzDmWeryfikacji();
void ZwolnijDmWeryfikacji();

// The error listing of the window's button.
void WeryfikacjaBilansowPodgladWydruku();
// Sets the filter type and refreshes the summary, then the listing; true when both refreshed.
bool WeryfikacjaBilansowUstawFiltracjeWyniku(const QString& typ, bool zGrupami);
