#pragma once
// The report data module of the report of non-expiring expenditures (type "NWS"): the rows of one
// version in MemNWS, loaded and saved with the store's generic row routines together with the
// version's remark record, the sums per chapter and per section (the report stores no sums) and the
// group report of a group unit.
//
// A save writes the rows and the remark record in one transaction: a failure in either leaves both
// as they were stored. The module is made at the first opening and lives as long as the main data
// module that owns the connections; there is no release.

#include "framework/store/dmSprawQV.h"

#include <QString>

class TdtmSprawQV_NWS : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_NWS(QObject* parent = nullptr);
    ~TdtmSprawQV_NWS() override;

    // ---- memory tables and their sources ---------------------------------------------------
    db::MemTable* MemNWS;        // QVNWS's columns, then JESTU; PrIndex on DZIAL;ROZDZIAL;PAR;PAR4, not unique
    db::MemTable* MemNWS_S;      // one row per chapter: PAR is its control number; a detail of SrcNWS
    db::MemTable* MemNWS_Dzial;  // one row per section
    db::DataSource* SrcNWS;
    db::DataSource* SrcNWS_S;
    db::DataSource* SrcNWS_Dzial;

    // ---- overrides of the base -------------------------------------------------------------
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // False without writing for another type, an approved version or a version whose last load
    // failed; the rows, then (when MemUwagi holds one) the remark record, in one transaction.
    // With `sumaKontrolna` R1 and R4 of the written rows go into the control sum.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;
    db::DataSource* PodajZrodlo(const QString& typ) override;

    // ---- own operations --------------------------------------------------------------------
    // The group report of the group unit chosen on the main window: MemNWS takes the sums of the
    // current NWS versions of the units QVGRUPS lists for the period. Nothing is written. On failure
    // the error is reported, the stored rows of the open version are loaded again, and false.
    bool LiczZbiorcze();
    // Rebuilds MemNWS_S and MemNWS_Dzial from MemNWS (a pending row posted first); the current row
    // stays where it was. The form runs it on every row change and before each printout.
    void PrzeliczSumy();

private:
    bool Wczytaj(int idSpraw);
    void ZapiszUwagiNWS(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);

    // The version whose last load failed: its rows in memory are not the stored ones.
    int m_nieudaneWczytanie = 0;
};

// The module in use by the NWS openings (nullptr before the first one).
extern QPointer<TdtmSprawQV_NWS> dtmSprawQV_NWS;

// Makes the module at the first call (use counter from 0), counts the user and makes it dtmSprawAkt;
// on failure "Niepowodzenie przy dostępie do tabel bazy sprawozdań!" and false.
bool UtworzModulNWS();
