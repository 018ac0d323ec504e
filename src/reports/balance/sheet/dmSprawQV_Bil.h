#pragma once
// The report data module of the balance sheets: a unit's sheet (BILJ) and the combined sheet of a
// group of units (BILL), both kept in QVBILJ, one row per balance position of the year, with the
// version's remarks row and the unit's percentage share in the period.

#include "framework/store/dmSprawQV.h"

#include <QList>
#include <QString>

namespace db {
class DataSource;
class MemTable;
class SqlQuery;
} // namespace db

// A member whose current unit sheet went into the combined sheet last rebuilt: recorded with the
// combined sheet's save, so that its opening can tell what changed since.
struct CzlonekBilansuLacznego {
    int IdQv = 0;
    int IdSpraw = 0;
    bool Otwarte = false;
};

class TdtmSprawQV_Bil : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_Bil(QObject* parent = nullptr);

    // IDD, the QVBILJ columns in table order, then JESTU ("U": the row has a remark).
    db::MemTable* MemBILJ;
    db::MemTable* MemBILL;
    db::DataSource* dsBILJ;
    db::DataSource* dsBILL;
    // PROCENTUDZIALU of the current unit, and of the member chosen in the combined sheet's list.
    db::SqlQuery* ProcentUdzialuQry;
    db::DataSource* ProcentUdzialuSrc;
    db::SqlQuery* ProcentUdzialuJednostekQry;
    db::DataSource* ProcentUdzialuJednostekSrc;
    // IDSPRAW and DATAZAK of the headers.
    db::SqlQuery* QVSPRAWOZD;

    // The members the last rebuild summed; the next save of the combined sheet records them in
    // QVGRUPS. Empty: nothing recorded.
    QList<CzlonekBilansuLacznego> CzlonkowiePrzeliczenia;

    // The memory table of the type (MemBILJ or MemBILL), nullptr for another type.
    db::MemTable* TabelaTypu(const QString& typ) const;

    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // The version's rows and its remarks row, for BILL also the members summed, in one transaction:
    // a failure leaves the stored sheet as it was. False, writing nothing, for an approved version.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    // The version's remarks into MemUwagi (the buffer slice's while bound to one).
    bool WczytajUwagi(int idSpraw);
    // The remarks row: nothing written while MemUwagi is empty; else the stored row replaced by its
    // last record, inside the caller's transaction.
    bool ZapiszUwagi(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);
    void DisableTabele() override;
    void EnableTabele() override;
    db::DataSource* PodajZrodlo(const QString& typ) override;

    // Opens the share look-ups for the current state (unit, supervising unit, last day of the period).
    void OtworzProcentUdzialu();

protected:
    // Runs after the rows and before the remarks, inside the save's transaction; a throw undoes
    // the save (a test stages a failure here).
    virtual void PoZapisieWierszy(const QString& typ, int idSpraw);

private:
    void ZapiszCzlonkow(int idGrupy, const QString& rok, const QString& okres, int okres2, int idVek);
};

extern TdtmSprawQV_Bil* dtmSprawQV_Bil;

// Takes the module (made at the first call, use count from 0) and makes it dtmSprawAkt; on failure
// "Niepowodzenie przy dostępie do tabel bazy sprawozdań!" and false.
bool UtworzModulBil();
// Counts the user off; at zero frees the module. On failure "Niepowodzenie przy zwalnianiu zasobów
// modułu sprawozdań" and false.
bool ZwolnijModulBil();
// For a test that stages a failing module: the pair makes its modules with this factory (none: the
// plain module).
void UstawFabrykeModuluBil(std::function<TdtmSprawQV_Bil*()> fabryka);
