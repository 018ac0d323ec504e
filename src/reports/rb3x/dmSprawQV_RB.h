#pragma once
// The report data module of the establishment and fund reports Rb-30 to Rb-34, of Rb-50 and of
// Rb-27ZZ with its supplementary data: one memory table per report table, loading a version's rows
// into them and writing them back, and the sums that span several reports (the components of a
// summary report, the members of a group of units).
//
// A save is one transaction: the delete and the inserts of the type's table, for Rb-27ZZ both of its
// tables, for Rb-34 its rows and its parameters. A version whose rows failed to load is never saved
// over the stored rows. Amounts are summed exactly (whole grosze), never through a double.

#include "framework/store/dmSprawQV.h"

#include <QString>

namespace db {
class Connection;
class Error;
enum class PostErrorAction;
}


class TdtmSprawQV_RB : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_RB(QObject* parent = nullptr);

    // ---- memory tables and their sources ---------------------------------------------------
    // Each holds its table's columns in table order, then JESTU ("U": the row has a remark).
    db::MemTable* MemRB30;    // QVRB30, ordered KOD;PAR;PAR4
    db::MemTable* MemRB31;    // QVRB31, ordered KOD;PAR;PAR4
    db::MemTable* MemRB32;    // QVRB32, ordered KOD;PAR;PAR4
    db::MemTable* MemRB33;    // QVRB33, ordered KOD;PAR;PAR4
    db::MemTable* MemRB34;    // QVRB34, in the order of appending
    db::MemTable* MemRB50;    // QVRB50, in the order of appending; a classification only once
    db::MemTable* MemRBZZ;    // QVRBZZ, in the order of appending; a classification only once
    db::MemTable* MemRBZZdu;  // QVRBZZDU, the supplementary data
    db::DataSource* SrcRB30;
    db::DataSource* SrcRB31;
    db::DataSource* SrcRB32;
    db::DataSource* SrcRB33;
    db::DataSource* SrcRB34;
    db::DataSource* SrcRB50;
    db::DataSource* SrcRBZZ;
    db::DataSource* SrcRBZZdu;

    // The sums of the components of a summary or of the members of a group (ID_VEK, ROK, KWARTAL,
    // UWAGI, KOD, PAR, R1, R4, R5, PAR4, DZIAL, ROZDZIAL), ordered KOD;PAR;PAR4.
    db::MemTable* memRB3xZbior;

    // ---- overrides of the base -------------------------------------------------------------
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    // The chapters valid at the period's end of the DZIAL of the type's current memory row.
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;
    db::DataSource* PodajZrodlo(const QString& typ) override;

    // The memory table of a type (RB30 ... RB34, RB50, RBZZ), nullptr for another.
    db::MemTable* TabelaTypu(const QString& typ) const;
    // The last load of this version failed: what memory holds is not the stored version.
    bool WczytanieNieudane(int idSpraw) const { return idSpraw != 0 && m_nieudaneWczytanie == idSpraw; }

    // A repeated classification in MemRB50 or MemRB34: dropped quietly while quiet, refused with
    // "Taka klasyfikacja budżetowa już jest wprowadzona!" while editing, passed on while loading.
    db::PostErrorAction MemRB50PostError(db::DataSet& tabela, const db::Error& blad);

    // ---- summaries and groups --------------------------------------------------------------
    // Every component of the summary PODTYP has an approved current version (true without any).
    bool CzySkladnikiZamkniete(int podtyp);
    // After a component changed: an approved, unsent summary is reopened, a sent one corrected.
    void OtworzSumaryczne(int podtyp);
    // The sums of the components' current versions into memRB3xZbior; false on failure (reported).
    bool SumujSkladniki(const QString& typ, int podtyp);
    // The sums of the current versions of the group's members of this period into memRB3xZbior.
    bool SumujGrupe(const QString& typ);
    // A unit's chapter summary of Rb-34: the current versions of its chapter reports (SYMBOL not
    // "0") of the period summed into MemRB34 with SYMBOL "0", G and M rows by their classification,
    // the others by KOD and PAR (one control row H and N each), then H, L, N and S recomputed; the
    // rows are replaced only when every query succeeded. False on failure (reported).
    bool SumujCzesciRB34(const QString& rok, const QString& okres, int idQv);

    // ---- Rb-50 (rb50/dmSprawQV_RB50.cpp) ----------------------------------------------------
    // An open group report's rows replaced, in one transaction, by the sums of its members' current
    // Rb-50 rows of the report's budget part; then the counts message. False on failure (reported;
    // the stored rows stay).
    bool LiczZbiorczeRB50();
    // MemRB50 written over the current version's rows under the header's unit, in one transaction,
    // only while that version is open in the database; never for a report of the import buffer.
    bool ZapiszRB50(const QString& typ);

private:
    bool Wczytaj(const QString& typ, int idSpraw);
    // Fills memRB3xZbior from a query whose amount columns come back as whole grosze.
    void WypelnijZbior(const QString& sql, const QVariantMap& parametry, bool zR5, bool zKlasyfikacja);

    int m_nieudaneWczytanie = 0;
};

extern TdtmSprawQV_RB* dtmSprawQV_RB;

// Makes the module at the first call, counts the user and makes it dtmSprawAkt; on failure
// "Niepowodzenie przy dostępie do tabel bazy sprawozdań!" and false.
bool UtworzModulRB();
// Counts the user off; at zero frees the module. On failure "Niepowodzenie przy zwalnianiu zasobów
// modułu sprawozdań" and false.
bool ZwolnijModulRB();

// The report table of a type of this module ("QVRB30" ...), empty for any other type.
QString TabelaRaportuRb(const QString& typ);

