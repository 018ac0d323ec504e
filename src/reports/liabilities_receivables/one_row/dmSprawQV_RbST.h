#pragma once
// The report data module of Rb-ST, the report on the balances of the bank accounts (type "ST", the
// half-year and the year): the one row of QVRBST a version holds, a rounded copy of it for the form
// and its printout, loading and saving the row, and the group report summed from the members of a
// group unit with the counts of their reports.

#include "framework/store/dmSprawQV.h"

#include <QString>

namespace db {
class SqlQuery;
}

class TdtmSprawQV_RbST : public TdtmSprawQV {
    Q_OBJECT
public:
    explicit TdtmSprawQV_RbST(QObject* parent = nullptr);

    // IDD, the columns of QVRBST in table order, then JESTU ("U": the row has a remark).
    db::MemTable* MemST;
    // The same fields: the row rounded to whole złoty or to thousands for display and printing.
    // Never saved.
    db::MemTable* MemSTR;
    db::DataSource* SrcST;
    db::DataSource* SrcSTR;

    // The group sums over the members' current versions, read back as whole grosze, and the counts
    // of the members' reports (its text set for each count).
    db::SqlQuery* rxqrPartSum;
    db::SqlQuery* rxqrSprawCount;

    // The amounts of a row, in table order.
    static const QStringList& PolaKwot();

    // ---- overrides of the base -------------------------------------------------------------
    // The version's row into MemST (an empty row when it has none); false for another type.
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // The row of MemST with the header's DAT_SKW, in one transaction; false, writing nothing, for
    // another type or an approved version. SumaKontrolna is set to 0 first in every case.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;

    // The open version of a group unit filled with the sums of its members' current reports of the
    // period (approved or not, the group's own report never), then the counts shown. A pending edit
    // that cannot be posted stops it before any query; a failure is reported; false then.
    bool LiczGrupowe();

    // The counts of the last LiczGrupowe that got so far.
    struct LiczbySprawozdan {
        int Wszystkie = 0;
        int Brakujace = 0;
        int Niezakonczone = 0;
    };
    LiczbySprawozdan OstatnieLiczby;

protected:
    // The steps of LiczGrupowe between the post and the final block; virtual so that a failure of
    // the database can be staged.
    virtual void SumujCzlonkow();
    virtual LiczbySprawozdan PoliczSprawozdania();

private:
    // The header's values the group statement names.
    QVariantMap ParametryGrupy(const QString& sql) const;
    int Policz(const QString& sql);
};

extern TdtmSprawQV_RbST* dtmSprawQV_RbST;

// Makes the module at the first call (use count from 0), counts the user and makes it dtmSprawAkt;
// on failure "Niepowodzenie przy dostępie do tabel bazy sprawozdań!" and false.
bool UtworzModulRbST();
// Counts the user off; at zero frees the module. On failure "Niepowodzenie przy zwalnianiu zasobów
// modułu sprawozdań" and false.
bool ZwolnijModulRbST();
