#pragma once
// The report data module of the two classification-grid reports of a budget unit: the income
// report (type "D") and the expenditure report (type "W"). It holds the rows of one version in
// memory tables the entry forms edit, loads and saves them with their chapter rows, adds up the
// chapters, computes the group report of a group unit and merges partial reports.
//
// Amounts are summed as whole grosze (R14 as Kwota) and written back as the double of that value,
// so 0,10 + 0,20 gives exactly 0,30; every save is one transaction, a failure leaves the stored
// rows as they were.

#include "framework/store/dmSprawQV.h"

#include "platform/db/bulk/KeptStream.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace db {
class DataSet;
class Error;
enum class PostErrorAction;
} // namespace db

// The chapter a running sum belongs to: its codes and their control number.
class TRozdzialSumy {
public:
    void Create(const QString& dzial, const QString& rozdzial);

    QString Dzial;
    QString Rozdzial;
    qint32 Kontrolna = 0;
};

// Running sums of one Rb-27S chapter.
class TD2Sum : public TRozdzialSumy {
public:
    void Zeruj(const QString& dzial, const QString& rozdzial);
    // Adds the amounts of a visible row of the table (each to the grosz); `pola` are the fields of
    // the accumulators in their order (PolaSumy).
    void Dodaj(const db::DataSet& tabela, int wiersz, const QList<int>& pola);
    static QList<int> PolaSumy(const db::DataSet& tabela);

    // R1 ... R11, then R11Z and R11R, in whole grosze.
    qint64 R[13] = {};
};

// Running sums of one Rb-28S chapter; R14 in ten-thousandths (the currency value).
class TW2Sum : public TRozdzialSumy {
public:
    void Zeruj(const QString& dzial, const QString& rozdzial);
    // As TD2Sum's; the last field is R14.
    void Dodaj(const db::DataSet& tabela, int wiersz, const QList<int>& pola);
    static QList<int> PolaSumy(const db::DataSet& tabela);

    // R1, R10, R4, R11, R12, R12U, R12B, R9 in whole grosze.
    qint64 R[8] = {};
    qint64 R14 = 0;
};

class PozycjeWieluWersji;

class TdtmSprawQV_DW : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_DW(QObject* parent = nullptr);
    ~TdtmSprawQV_DW() override;

    // ---- memory tables and their sources ---------------------------------------------------
    db::MemTable* MemD2;      // QVD2's columns, then JESTU; indexes PrimIndex, ParIndex (unique)
    db::MemTable* MemD2Sum;   // one row per chapter: total row (PAR, R...) and control row (APAR, AR...)
    db::MemTable* MemW2;
    db::MemTable* MemW2Sum;
    db::DataSource* SrcD2;
    db::DataSource* srcD2Sum;
    db::DataSource* SrcW2;
    db::DataSource* SrcW2Sum;
    db::SqlQuery* rxqrWczytanieSum;
    db::SqlQuery* rxqrLiczZbior;
    // The printout of partial reports (OtworzWykazCzastkowych); the templates read it by this name.
    db::SqlQuery* qrPrintPar;

    // ---- overrides of the base -------------------------------------------------------------
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // False without writing for an approved version, while a suffixed (doubled) row remains, for a
    // chapter sum beyond the amount range (shown here, naming the chapter and column) and on any
    // failure; the old rows then stay.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    bool OtworzRozdzialy(const QString& typ) override;
    // Replaces the main report's rows in memory by the sums of its partial reports. With no current
    // partial version it says "Brak sprawozdań cząstkowych" and keeps the rows; CzastkoweZsumowane
    // tells the caller which happened. An error reaches the caller.
    void SumujCzastkowe(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres,
                        int okres2) override;
    void DisableTabele() override;
    void EnableTabele() override;
    db::DataSource* PodajZrodlo(const QString& typ) override;

    // ---- own operations --------------------------------------------------------------------
    // The group report of the group unit chosen on the main window for partial number `czast`; the
    // chapters are rebuilt whatever the result. False on any error.
    bool LiczZbiorcze(const QString& typ, int czast);
    void PrzeliczRozdzialyD();
    void PrzeliczRozdzialyW();
    // Rebuilds the chapters and writes the current version's rows; for a report read from the
    // import buffer it recomputes in memory only (true).
    bool PrzeliczIZapisz(const QString& typ);
    // Opens qrPrintPar over the current partial versions; false (nothing opened) when there are none
    // or on failure.
    bool OtworzWykazCzastkowych(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres,
                                int okres2);

    // Whether the last SumujCzastkowe merged partial reports (false: none found, rows kept).
    bool CzastkoweZsumowane() const { return m_czastkoweZsumowane; }
    // The IDSPRAW of the current versions of the unit's partial reports (CZAST other than 0, a
    // placeholder version -1 left out).
    QList<int> BiezaceCzastkowe(const QString& typ, int idQv, const QString& rok, const QString& okres, int okres2);

    // The reads of the forms' partial-report gates. Both hold for a partial report (czast > 0).
    // BezCzastkowych: no partial report is assigned to the unit for the whole period.
    bool BezCzastkowych(int czast, int idQv, const QDate& poczatek, const QDate& koniec);
    // CzastkoweZatwierdzone: every partial report assigned for the whole period has a current
    // version of the type in the year and period with an approval date.
    bool CzastkoweZatwierdzone(const QString& typ, int czast, int idQv, const QString& rok, const QString& okres,
                               const QDate& poczatek, const QDate& koniec);

    // The first position row still carrying a numbered suffix (PAR longer than three characters);
    // false when none. The save refuses while one remains.
    bool PodwojonyWiersz(const QString& typ, QString* dzial, QString* rozdzial, QString* par) const;

    // The post-error handlers of MemD2 and MemW2 (duplicate classification, by TrybPowtorzen).
    db::PostErrorAction MemD2PostError(db::DataSet& ds, const db::Error& blad);
    db::PostErrorAction MemW2PostError(db::DataSet& ds, const db::Error& blad);
    void MemD2SumAfterInsert(db::DataSet& ds);
    void MemW2SumAfterInsert(db::DataSet& ds);

    // The memory table of a type's position rows and of its chapters (nullptr for another type).
    db::MemTable* TabelaPozycji(const QString& typ) const;
    db::MemTable* TabelaRozdzialow(const QString& typ) const;

protected:
    void UstawWersjeSerii(const QList<int>* wersje) override;

private:
    bool Wczytaj(const QString& typ, int idSpraw);
    bool ZapiszWiersze(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna);
    bool SumujCzastkoweTypu(const QString& typ, const QList<int>& wersje);
    db::PostErrorAction PostError(db::DataSet& ds, const db::Error& blad, bool grupyParagrafow);

    bool m_czastkoweZsumowane = false;
    // The version whose last load failed: its rows in memory are not the stored ones, and a save
    // would wipe them.
    int m_nieudaneWczytanie = 0;
    // The statements a version's load reads its rows with, kept from report to report.
    db::KeptStreams m_odczyty;
    // While a walk over many units' versions runs: their rows, read a pack of versions at a time,
    // with the slice the walk began in.
    std::unique_ptr<PozycjeWieluWersji> m_pozycjeSerii;
    bool m_buforSerii = false;
    int m_idBuforaSerii = 0;
};

// The chooser's list of partial reports (memCzastki): its fields and unique index on CZAST, then its
// rows for the unit, type, year and period, the first row current. The dialog owns the table.
void UtworzListeCzastkowych(db::MemTable& memCzastki);
bool WypelnijListeCzastkowych(db::MemTable& memCzastki, const QString& typ, const QString& rok, const QString& okres,
                              int idQv);

extern TdtmSprawQV_DW* dtmSprawQV_DW;

bool UtworzModulDW();
bool ZwolnijModulDW();

// The macro %QVDW2 of a type: "QVD2" or "QVW2"; any other type raises before SQL is built.
QString TabelaDW2(const QString& typ);
