#pragma once
// The report data module of the profit and loss account of a budget unit, comparative variant
// (type "ZS"): the rows of QVZS of one version with the remarks, a new version filled with the
// positions valid over the period, an open version brought up to a changed dictionary, the sum lines
// computed by the line formulas of the period, the sign check of typed amounts and the rounded copy
// the form shows in whole złoty or thousands.

#include "reports/balance/positions_report/BilanseDM.h"

#include "reports/balance/positions_report/dmSprawQVPozycji.h"

#include <QPointer>
#include <QString>

namespace ui {
class DataGrid;
}

// The engine with the account's rules: bold and blocked are the top-level rows, of which 42, 43
// and 411 stay editable.
class TdtmBilanseZS : public TdtmBilanse {
    Q_OBJECT
public:
    explicit TdtmBilanseZS(QObject* owner);
    void DodajBold(db::DataSet* raport) override;
    void DodajBlokowany(db::DataSet* raport) override;
};

class TdtmSprawQV_ZS : public TdtmSprawQVPozycji {
    Q_OBJECT
public:
    explicit TdtmSprawQV_ZS(QObject* parent = nullptr);
    ~TdtmSprawQV_ZS() override;

    // The rows being edited (QVZS's columns, JESTU last), ordered by KOLEJ; the rounded copy shown
    // in whole złoty or thousands (never saved); the positions of the period.
    db::MemTable* MemZS;
    db::MemTable* MemZSR;
    db::MemTable* MemS_SprPoz;
    db::DataSource* SrcZS;
    db::DataSource* SrcZSR;
    TdtmBilanseZS* Bilanse;

    // Set: no line formula runs (at creation, while rows load, while the formulas run, while the
    // rounded copy is built, and while the report shown is read-only).
    bool BlokadaPrzeliczania = true;
    // The sign check of typed amounts is on (the form's grid has the focus).
    bool SprawdzanieZnaku = false;
    // The form's grid, whose focus and current column the sign check reads.
    QPointer<ui::DataGrid> SiatkaZS;

    // ---- overrides of the base -------------------------------------------------------------
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    // The rows and the remarks in one transaction; false, writing nothing, for an approved version.
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;
    // The rows brought up to the positions valid over the period: missing ones appended, retired
    // ones deleted, their amounts moved to the position naming them in ZASTAP; the number of changes.
    int AktualizujPozycje(const QString& rok, const QString& okres, int okres2) override;

    // The sum lines of the account by the line formulas of the period's variant (A from 2016, B
    // from 2012-10-01, C after 2010, D before). Only when the rows number exactly the variant's
    // rows: formulas over other rows would overwrite typed amounts.
    void PrzeliczFormuly(db::DataSet* wiersze);
    // The variant's letter for the current period and the report's own year and period.
    static QChar Wariant(const QString& rok, const QString& okres);
    static int LiczbaWierszyWariantu(QChar wariant);

    // The positions of type ZS valid over the whole period into MemS_SprPoz.
    void WczytajPozycjeOkresu(const QString& rok, const QString& okres);

private:
    void MemZSBeforePost(db::DataSet& ds);
    void MemZSRBeforeEdit(db::DataSet& ds);
    void PustaKwotaNaZero(db::Field& pole);
};

extern TdtmSprawQV_ZS* dtmSprawQV_ZS;

bool UtworzModulZS();
bool ZwolnijModulZS();
// The rows of a new version: one per position valid over the period, amounts 0. Raises on failure.
void GenerujNoweSprawozdanieZS(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);
