#pragma once
// The report data module of the receivables report Rb-N in its 2008 layout (type "N" while that
// layout applies) and, through the same code, of the State Treasury report Rb-ZN (type "ZN"): two
// parts, each a list of positions of the position dictionary S_SPRPOZ, with the sector amounts.
//
// A new version gets one row per position valid over the report's period, amounts 0. The sums inside
// a version (position totals, row totals) follow every post while BlokadaSum is clear. A save writes
// both parts and the remarks row in one transaction; an approved version is never written. Amounts
// are added in whole grosze, never through a double.

#include "framework/store/dmSprawQV.h"

#include <QString>
#include <QStringList>

namespace db {
class Field;
} // namespace db

// How one part of the report is kept: its memory table, the dictionary's position type, the code the
// base's loader reads it under, its table and PODTYPSPR, its amount columns and its sums.
struct CzescSprawozdaniaPozycji {
    enum class Sumy { Sektorowe, Poreczenia };
    enum class Drzewo { Nigdy, Od2010, Zawsze };
    QString Pamiec;        // MemN21 ...
    QString Zrodlo;        // SrcN21 ...
    QString TypPozycji;    // NA, NB, ZNZ, ZNN
    QString KodWczytania;  // the base loader's code: N, NB, ZNZ, ZNN
    QString Tabela;        // QVN21, QVN21B, QVZN2
    QString Podtyp;        // PODTYPSPR of the rows, empty when the table keeps one part
    QStringList Kwoty;
    Sumy RodzajSum = Sumy::Sektorowe;
    Drzewo SumyDrzewa = Drzewo::Nigdy;
    bool StaleWiersze2008 = false;   // the fixed position sums of 2008-2009
};

struct UkladSprawozdaniaPozycji {
    QString Typ;       // N, ZN
    QString Nazwa;     // the module's object name
    CzescSprawozdaniaPozycji A;
    CzescSprawozdaniaPozycji B;
    bool CzescZPlanu = false;   // CZESC of every row from VAL1 of the plan row
};

class TdtmSprawQV_N21 : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_N21(QObject* parent = nullptr);

    // The report's parts A and B of the open version, sorted by KOLEJ, JESTU last.
    db::MemTable* MemN21;
    db::MemTable* MemN21B;
    db::DataSource* SrcN21;
    db::DataSource* SrcN21B;
    // Positions of one type while a new version is filled.
    db::MemTable* MemS_SprPoz;
    db::SqlQuery* rxqrS_SprPoz;
    db::SqlQuery* rxqrPartSum;
    db::SqlQuery* rxqrPartSumB;
    db::SqlQuery* rxqrSprawCount;

    // Set: no automatic sum runs. Set at creation; the entry form clears it while it shows an
    // editable report.
    bool BlokadaSum = true;

    const UkladSprawozdaniaPozycji& Uklad() const { return m_uklad; }

    // ---- overrides of the base -------------------------------------------------------------
    // An empty version of the main tables (not a placeholder) is filled first; then part A, part B
    // and the remarks. False for another type or at the first failure.
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // Both parts and the remarks row in one transaction; False, writing nothing, for an approved
    // version or another type.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;
    // The report's part A whatever the type: the remark and error dialogs attach to it.
    db::DataSource* PodajZrodlo(const QString& typ) override;

    // The rows of a new version: one per position of each part valid over the report's period,
    // the position's NAZWA, KOLEJ and PARENT copied, every amount 0. Raises on failure.
    void GenerujNoweSprawozdanie(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);

    // The position totals and the row totals of both parts, the current rows kept.
    void PrzeliczSumy(db::MemTable* czescA, db::MemTable* czescB);
    void PrzeliczSumy() { PrzeliczSumy(MemN21, MemN21B); }

    // The open version of a group unit filled with the sums of its members' current reports of the
    // period, then "Ilość sprawozdań - …, brakujących - …, nie zakończonych - …". Raises on failure.
    void LiczGrupowe();

    // ---- handlers of the memory tables ---------------------------------------------------
    // An emptied amount becomes 0; more than two decimals are refused with the module's message
    // and the assignment is abandoned (silent abort).
    void MemNotNullFieldChange(db::Field& pole);
    // JESTU: the position number, NAZWA up to its first blank.
    void MemN21BCalcFields(db::DataSet& ds);
    void MemN21AfterPost(db::DataSet& ds);


    // The position number of a name: up to the first blank after the first character, else empty.
    static QString NumerPozycji(const QString& nazwa);
    // Non-editable rows of the grids: the top positions and the children of the 2008 total.
    static bool CzyWierszSumy(int parent) { return parent == 0 || parent == 182; }

protected:
    explicit TdtmSprawQV_N21(const UkladSprawozdaniaPozycji& uklad, QObject* parent);

private:
    void Utworz();
    db::MemTable* Tabela(const CzescSprawozdaniaPozycji& czesc) const;
    void WstawPozycje(const CzescSprawozdaniaPozycji& czesc, int idSpraw, int idVek, int idQv, const QString& rok,
                      const QString& okres, int okres2);
    // A version with no rows in either part (not a placeholder) filled from the position dictionary.
    void WypelnijPustaWersje(int idSpraw);
    // One part's rows; false when the writer failed (it has reported it).
    bool ZapiszCzesc(const CzescSprawozdaniaPozycji& czesc, int idSpraw, int idVek, int idQv, const QString& rok,
                     const QString& okres, int okres2);
    void SumujDrzewo(db::MemTable* t, const QStringList& kwoty);
    void SumujStaleWiersze(db::MemTable* t, const QStringList& kwoty);
    void SumujWiersze(db::MemTable* t, CzescSprawozdaniaPozycji::Sumy rodzaj);
    void LiczGrupoweCzesci(const CzescSprawozdaniaPozycji& czesc, const QVariantMap& parametry);

    UkladSprawozdaniaPozycji m_uklad;
    // The version whose last load failed: its rows in memory are not the stored ones.
    int m_nieudaneWczytanie = 0;
};

extern TdtmSprawQV_N21* dtmSprawQV_N21;

// The counted pair of the Rb-N module; failures show "Niepowodzenie przy dostępie do tabel bazy
// sprawozdań!" / "Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań" and answer false.
bool UtworzModulN21();
bool ZwolnijModulN21();
// Fills a new Rb-N version (the family's filler and the loader's); raises on failure.
void GenerujNoweSprawozdanieN21(int idSpraw, int idVek, int idQv, int okres2, const QString& okres, const QString& rok);
