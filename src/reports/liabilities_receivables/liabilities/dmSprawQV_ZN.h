#pragma once
// The report data module of the liabilities report Rb-Z (type "Z", both layouts) and of the older
// receivables report Rb-N (type "N" while its 2008 layout does not apply): the memory tables one
// version is edited in, loading and saving them, the group report of a group unit and the annual
// list of the units that prepared reports.
//
// A save writes QVZ2 and its five lists (or QVN2) in one transaction: a failure at any table leaves
// every table as it was stored. What a layout does not show is loaded and written back unchanged.

#include "framework/store/dmSprawQV.h"

#include <QString>

#include <memory>

namespace db {
class Field;
class RowStream;
} // namespace db

class TdtmSprawQV_ZN : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_ZN(QObject* parent = nullptr);

    // ---- memory tables and their sources ---------------------------------------------------
    // Each holds IDD, its table's columns in table order, then JESTU ("U": the row has a remark).
    db::MemTable* MemZ2;            // QVZ2: one row, the 221 amounts
    db::MemTable* MemZ2KP;          // QVZ2KP: credits and loans, the supplementary data (one row)
    db::MemTable* MemZ2ZB;          // QVZ2ZB: contracts for later years, then ZBAUX, ZBBUX
    db::MemTable* MemZ2KZ;          // QVZ2KZ: foreign credits of the older layout
    db::MemTable* MemZ2PW;          // QVZ2PW: issued securities of the older layout
    db::MemTable* MemZ2Jednostki;   // QVZ2JEDNOSTKI: the unit list, then the calculated SORT
    db::MemTable* MemN2;            // QVN2: one row of the older Rb-N
    db::DataSource* SrcZ2;
    db::DataSource* SrcZ2KP;
    db::DataSource* SrcZ2ZB;
    db::DataSource* SrcZ2KZ;
    db::DataSource* SrcZ2PW;
    db::DataSource* SrcZ2Jednostki;
    db::DataSource* SrcN2;

    // The group queries (parameters Rok, Kwartal, IdVEK, GrupaQV, RokOkres): the sums of QVZ2,
    // QVZ2KP and QVN2 over the members' current versions, read back as whole grosze, and the rows of
    // one list table of those versions (macro QVZ2Kx, one of the module's four list tables).
    db::SqlQuery* rxqrZbiorczoZ;
    db::SqlQuery* rxqrZbiorczoZKP;
    db::SqlQuery* rxqrZbiorczoZx;
    db::SqlQuery* rxqrZbiorczoN;

    // ---- overrides of the base -------------------------------------------------------------
    // "Z": QVZ2 (one row, empty for a new report), then QVZ2KZ, QVZ2PW, QVZ2KP, QVZ2JEDNOSTKI and
    // QVZ2ZB; "N": QVN2. False for another type or at the first table that fails.
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // False, writing nothing, for another type or an approved version; "Z" writes QVZ2 and the five
    // lists, "N" QVN2, in one transaction.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    // These reports have no chapters.
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;

    // ---- group report and the unit list ----------------------------------------------------
    // The group unit's Rb-Z summed from the current versions of its members of the period: the
    // summed columns of MemZ2 and MemZ2KP replaced (the group's remark stays; no member report
    // gives 0), the annual unit list built, the three lists copied. On failure the error is
    // reported, the stored rows are loaded again, and false.
    bool LiczZbiorczeZ();
    // The same for the older Rb-N into MemN2.
    bool LiczZbiorczeN();
    // One list of the members ("KZ", "PW" or "ZB") into its memory table, in the order of ID_QV,
    // then the member's own LP. Raises on failure (a step of LiczZbiorczeZ; virtual, so that a
    // failure half-way through the group sums can be staged).
    virtual void KopiujListeGrupy(const QString& kod);
    // The annual unit list of the group: the members' lists, then a header row and an own row per
    // member with a real current version, numbered. Raises on failure.
    void ZbudujListeJednostekGrupy();
    // LP of the unit list: top rows 1, 2 ... by NUMER, their children k.1, k.2 ... by NUMER.
    void PrzenumerujJednostki();
    // The unit list of the same unit's current Rb-Z of the same period a year earlier replaces the
    // list in memory; without one nothing changes. False on failure (reported).
    bool PrzepiszListeJednostek();

    // ---- event handlers --------------------------------------------------------------------
    void MemZ2ZBZBAUXChange(db::Field& pole);
    void MemZ2ZBZBBUXChange(db::Field& pole);
    // With the filter on, only the children of the row numbered FiltrRodzica are shown.
    bool MemZ2JednostkiFilterRecord(db::DataSet& ds) const;
    void MemZ2JednostkiCalcFields(db::DataSet& ds);
    int FiltrRodzica = 0;

    // The sort key of a displayed ordinal: "12.34" gives "012.034.", "x" "000.000.".
    static QString KluczSortowania(const QString& lp);

private:
    bool WczytajZ(int idSpraw);
    // QVZ2 and its five lists; false when a writer failed (it has reported it).
    bool ZapiszZ(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2, bool sumaKontrolna);
    bool LiczZbiorcze(const QString& typ);
    void ZbudujListeJednostek();
    // The parameters of the group queries, from the current state.
    QVariantMap ParametryGrupy() const;
    void ZastapSumami(db::SqlQuery* zapytanie, db::MemTable* pamiec);
    // The member rows of one of the four list tables, through rxqrZbiorczoZx.
    std::unique_ptr<db::RowStream> CzytajListe(const QString& tabela);

    // The version whose last load failed: its rows in memory are not the stored ones.
    int m_nieudaneWczytanie = 0;
};

extern TdtmSprawQV_ZN* dtmSprawQV_ZN;

// Makes the module at the first call (use count from 0), counts the user and makes it dtmSprawAkt;
// on failure "Niepowodzenie przy dostępie do tabel bazy sprawozdań!" and false.
bool UtworzModulZN();
// Counts the user off; at zero frees the module. On failure "Niepowodzenie przy zwalnianiu zasobów
// modułu sprawozdań" and false.
bool ZwolnijModulZN();
