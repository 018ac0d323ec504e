#pragma once
// The XML documents of the dispatch (root PaczkaSprawozdan): the package of the partial-report
// shipments (Rb-27S "D", Rb-28S "W"), which the intake of the next level reads back, and the sums
// document for an outside accounting system.
//
// A package marks nothing by itself: it records the reports it carries and one time as the pending
// shipment. Only once the package has really left does the caller store it (ZapiszWysylke: the
// empty DATAWYSLANIA of those reports, in one transaction); a failed delivery drops it
// (PorzucWysylke). No shipment event is logged for a package.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

namespace db {
class Connection;
class DataSource;
class MemTable;
class RowStream;
class SqlQuery;
} // namespace db

class TPlikXml;
struct TZrodloTekstuXml;

class TdtmArchX : public QObject {
    Q_OBJECT
public:
    explicit TdtmArchX(QObject* parent = nullptr);
    ~TdtmArchX() override;

    // The units of the period, only those the signed-in user may work on.
    db::SqlQuery* rxqrVekObsEksp = nullptr;
    db::DataSource* SrcVekObsEksp = nullptr;
    // The accepted current reports: IDSPRAW, ID_VEK, ID_QV, the header columns ROK ... WERPROG,
    // CZAST, then the display fields Typ1 and Nazwa_QV.
    db::SqlQuery* rxqrSprawozdEksp = nullptr;
    db::DataSource* SrcSprawozdEksp = nullptr;

    // Computes the display fields of the report list; off when the module is made, and while a
    // package is written.
    bool Wyswietlanie = false;

    // Opens every QVOBS row of the year and period (of the user's units).
    void WybierzJednostki(const QString& typ, const QString& rok, const QString& okres);
    // Opens the report list: the current versions (QVSPRAWAKT) of the type in the year and period
    // that pass the filter (no report of the same unit, year, period and type, in any version and
    // any partial report, lacks DATAZAK); idQv > 0 one unit's, 0 every unit's, -1 the detail of the
    // unit list (following its current unit). True when the list is not empty.
    bool WybierzSprawozdania(const QString& typ, const QString& rok, int idQv, const QString& okres);

    // The temporary folder + "sprawoQV" + year + period + type + the unit's REGON and REGON_2
    // (none for idQv 0) + ".xml".
    QString NazwaPlikuXml(const QString& typ, const QString& rok, const QString& okres, int idQv);

    // Writes the package of the type's accepted reports of one unit (idQv) or of every unit (0), and
    // records them as the pending shipment. False when it could not be written: the message shown,
    // no file left under the name, nothing pending.
    bool ZapiszPaczkeXml(const QString& nazwaPliku, const QString& typ, const QString& rok, const QString& okres,
                         int idQv);

    // Writes the sums document. sumy: ID_QV, DZIAL, ROZDZIAL, PAR, PAR4 and Dochody ("D") or
    // Wydatki ("W"), left ordered by DZIAL, ROZDZIAL, PAR, PAR4, ID_QV; datySprawozdan: ID_QV,
    // DATA_D, WERSJA_D, DATA_W, WERSJA_W. The units are the QVOBS rows of the year and period, those
    // of jednostki when it is not empty, by ID_QV. False (message shown, no file) on failure.
    bool ZapiszSumyXml(db::MemTable& sumy, const QString& nazwaPliku, const QString& okres, const QString& rok,
                       const QString& typ, const QList<int>& jednostki, db::MemTable& datySprawozdan);

    // The pending shipment of the last package written.
    const QList<int>& SprawozdaniaWysylki() const { return m_wysylka; }
    const QDateTime& CzasWysylki() const { return m_czasWysylki; }
    bool JestWysylka() const { return m_czasWysylki.isValid(); }
    // Stores the pending shipment: the empty DATAWYSLANIA of its reports set to its time, in one
    // transaction, then nothing is pending. False (reported, nothing changed, still pending) on a
    // database failure.
    bool ZapiszWysylke();
    // Drops the pending shipment: nothing is marked.
    void PorzucWysylke();

private:
    db::Connection* Baza() const;
    void OtworzJednostki(const QString& rok, const QString& okres, int idQv);
    void WypiszNaglowek(TPlikXml& plik, db::SqlQuery& zbior, int pominiete, const TZrodloTekstuXml& zrodlo);
    void WypiszPozycje(TPlikXml& plik, const QString& tabela, int idSpraw, db::RowStream& wiersze, bool& jest,
                       const TZrodloTekstuXml& zrodlo);
    void CalcSprawozdania();
    bool JednostkaUzytkownika(int idQv);

    db::SqlQuery* tblS_SprCzast = nullptr;
    db::SqlQuery* rxqrQVObs = nullptr;
    QList<int> m_wysylka;
    QDateTime m_czasWysylki;
    // The user's units as HasUnitRight answered them during one opening; all when he has every one.
    bool m_wszystkieJednostki = true;
    QHash<int, bool> m_prawaJednostek;
    QHash<QString, QString> m_nazwyTypow;
    QHash<int, QString> m_nazwyCzastek;
    QHash<int, QString> m_nazwyJednostek;
};

extern TdtmArchX* dmArchX;

// Makes the module when missing; on failure shows "Niepowodzenie przy dostępie do modułu
// archiwizacji!" and gives false.
bool UtworzModulArchX();
// Frees it; on failure shows "Niepowodzenie przy zwalnianiu zasobów modułu archiwizacji" and gives
// false.
bool ZwolnijModulArchX();
