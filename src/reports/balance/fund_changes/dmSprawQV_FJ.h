#pragma once
// The report module of the statement of changes in the unit's fund (type "FJ"): the rows of QVFJ of
// one version with the remarks, the views of the increases, the decreases and the results with the
// clerk's own detail rows of "Inne zwiększenia" and "Inne zmniejszenia", kept in step with the
// master table, the fixed formulas of the layout before 2008-10-01, the sign check of typed amounts
// and the rounded copy the form shows in whole złoty or thousands.

#include "reports/balance/positions_report/dmSprawQVPozycji.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

namespace ui {
class DataGrid;
}

class TdtmSprawQV_FJ : public TdtmSprawQVPozycji {
    Q_OBJECT
public:
    explicit TdtmSprawQV_FJ(QObject* parent = nullptr);
    ~TdtmSprawQV_FJ() override;

    // The rows of the report (QVFJ's columns, JESTU last), all of them and by kind, ordered by KOLEJ.
    db::MemTable* MemFJ;
    db::MemTable* MemFJZ;    // positions of kind FJZ
    db::MemTable* MemFJZI;   // detail rows of the increases (ID_S_SPRPO -1)
    db::MemTable* MemFJS;    // positions of kind FJS
    db::MemTable* MemFJSI;   // detail rows of the decreases (ID_S_SPRPO -2)
    db::MemTable* MemFJW;    // positions of kind FJW
    db::MemTable* MemFJR;    // the rounded copy, never saved
    // The positions valid over the current period.
    db::MemTable* MemS_SprPoz;
    db::DataSource* SrcFJ;
    db::DataSource* SrcFJZ;
    db::DataSource* SrcFJZI;
    db::DataSource* SrcFJS;
    db::DataSource* SrcFJSI;
    db::DataSource* SrcFJW;
    db::DataSource* SrcFJR;

    // Set while the rows are loaded or mirrored, while the form fills its tabs and while no form
    // shows: no mirroring, no renumbering.
    bool Wczytywanie = true;
    // Set while the fixed formulas run or the rounded copy is built: no re-rounding, no re-entry.
    bool Przeliczanie = false;
    // The sign check of typed amounts is on (a main grid of the form has the focus).
    bool SprawdzanieZnaku = false;
    // The form shows "Całość": edits go straight into MemFJ.
    bool ZakladkaCalosc = true;
    // 0 grosze, 1 whole złoty, 2 thousands: how the rounded copy rounds.
    int Zaokraglenie = 0;
    // The key the next detail row takes in memory.
    int NastepnyKluczSzczegolu = 1;
    // The form's main grids, whose focus and current column the sign check reads.
    QList<QPointer<ui::DataGrid>> SiatkiGlowne;

    // ---- overrides of the base -------------------------------------------------------------
    bool WczytajPozycje(const QString& typ, int idSpraw) override;
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2, bool sumaKontrolna) override;
    bool OtworzRozdzialy(const QString& typ) override;
    void DisableTabele() override;
    void EnableTabele() override;
    // The rows brought up to the positions of the current period; detail rows stay. The number of
    // changes.
    int AktualizujPozycje(const QString& rok, const QString& okres, int okres2) override;

    // The positions of the current period (MemMain's year and period) into MemS_SprPoz.
    void WczytajPozycjeFJ();
    // MAX(IDD) of QVFJ plus 1.
    void WczytajNastepnyKlucz();
    // The fixed formulas of the layout before 2008-10-01 over MemFJ or MemFJR.
    void PrzeliczFormulyStare(db::MemTable* wiersze);
    // Where the detail rows of a list (-1 increases, -2 decreases) go in the current period: the
    // position of the period's line of other increases or decreases (0 when the period has none)
    // and its KOLEJ.
    struct MiejsceSzczegolow {
        int Parent = 0;
        int Kolej = 0;
    };
    MiejsceSzczegolow MiejsceListy(int lista) const;
    // The dictionary kind (FJ, FJZ, FJS, FJW) of a valid position, empty for any other.
    QString RodzajPozycji(int pozycja) const { return m_rodzaje.value(pozycja); }
    // The per-kind tables refilled from MemFJ (each keeps its rows through its filter).
    void WypelnijZakladke(db::MemTable* pozycje, db::MemTable* szczegoly);
    // The rounded copy rebuilt from MemFJ.
    void WypelnijZaokraglone();

private:
    void PrzedZapisemWidoku(db::DataSet& ds);
    void PrzedUsunieciemSzczegolu(db::DataSet& ds);
    void PoUsunieciuSzczegolu(db::DataSet& ds);
    void PrzedZapisemFJ(db::DataSet& ds);
    void SprawdzZnak(db::DataSet& ds);
    int ListaTabeli(const db::DataSet& ds) const;

    QHash<int, QString> m_rodzaje;     // valid position -> its kind
    QHash<int, int> m_zastap;          // every FJ position -> the position it replaces
    // The KOLEJ and list of the detail row being deleted, for renumbering after its delete.
    int m_usuwanyKolej = 0;
    bool m_usuwany = false;
};

extern TdtmSprawQV_FJ* dtmSprawQV_FJ;

bool UtworzModulFJ();
bool ZwolnijModulFJ();
// The rows of a new version: one per position valid over the period, amounts 0; a failure is
// reported and answered false.
bool GenerujNoweSprawozdanieFJ(int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2);
