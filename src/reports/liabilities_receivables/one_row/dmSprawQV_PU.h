#pragma once
// The report data module of the two one-row reports of tax incomes: Rb-PDP (type "P", the basic tax
// incomes of the half-year and the year) and the lost-incomes application (type "U"). One version
// is one row, of QVP2 or QVU2, edited in MemP2 or MemU2; Rb-PDP also keeps the version's remarks row
// (the justification of a correction), can be filled from the unit's own Rb-27S and summed for a
// group of units.
//
// A save is one transaction: the row and, for "P", the remarks row. An approved version is never
// written over. Columns a layout does not show are loaded and written back unchanged.

#include "framework/store/dmSprawQV.h"

#include <QString>

class TdtmSprawQV_PU : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_PU(QObject* parent = nullptr);

    // Each holds IDD, its table's columns in table order, then JESTU ("U": the row has a remark).
    db::MemTable* MemP2;   // QVP2: the Rb-PDP row
    db::MemTable* MemU2;   // QVU2: the lost-incomes row
    db::DataSource* SrcP2;
    db::DataSource* SrcU2;
    // The group sums of QVP2 (ZapytanieSumGrupy).
    db::SqlQuery* qrySumuj;

    // ---- overrides of the base -------------------------------------------------------------
    // "P": the row, then its remarks; "U": the row. False for another type or a failed read.
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // False, writing nothing, for another type or an approved version; "P" writes the row and the
    // remarks row, "U" the row, in one transaction.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    // These reports have no chapters.
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;

    // ---- the Rb-PDP row's own sources --------------------------------------------------------
    // The group unit's Rb-PDP summed from the current versions of its members of the period and
    // sub-period: the summed columns of MemP2 replaced (the group's remark stays; no member report
    // gives 0). Only "P". On failure "Błąd w trakcie sumowania sprawozdań od jednostek w grupie." is
    // reported, the stored row is loaded again and the result is false.
    bool LiczZbiorczePU(const QString& typ);
    // The rows A1 to A11 of MemP2 recomputed from the current main version of the unit's own Rb-27S
    // (its QVD2 rows read on `baza`): A12 and the earlier years' decisions stay, nothing is saved. A
    // unit without such a report gets 0 in every filled column. Raises on failure.
    void WstawSumyZDochodow(db::Connection* baza);
    // The Rb-27S version the sums are taken from: the current main version of the current
    // sub-period, else of the lowest one of the period; 0 when there is none.
    int WersjaDochodow(db::Connection* baza) const;
    // The question before those sums: whether to recompute, then the rule of each row A1 to A11.
    static QString PytanieOSumyZDochodow();

protected:
    // The text of the group-sum query (a failing one stages a database failure).
    virtual QString ZapytanieSumowania() const;

private:
    // The version whose last load failed: its row in memory is not the stored one.
    int m_nieudaneWczytanie = 0;
};

extern TdtmSprawQV_PU* dtmSprawQV_PU;

// Makes the module at the first call (use count from 0), counts the user and makes it dtmSprawAkt;
// on failure "Niepowodzenie przy dostępie do tabel bazy sprawozdań!" and false.
bool UtworzModulPU();
// Counts the user off; at zero frees the module. On failure "Niepowodzenie przy zwalnianiu zasobów
// modułu sprawozdań" and false.
bool ZwolnijModulPU();
