#pragma once
// The entry windows of Rb-N in its 2008 layout (TFrmInpN21QV, "Sprawozdanie o stanie należności wg
// tytułów") and of the State Treasury report Rb-ZN (TFrmInpZN2QV): on the entry-form base, two tab
// pages with one position grid each in a scroll area, under column headings of several lines. The
// cursor keeps to the typed cells: the sum columns and the sum rows are passed over, and position
// rows are never added or removed in the grids, as the dictionary gives them.
//
// The sums follow every post while the report is editable; a read-only report (approved, without
// the right, or from the import wizard) is shown and printed as stored.

#include "framework/entry/FrmInpQV.h"

#include <QString>
#include <QStringList>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QTabWidget;
class TdtmSprawQV_N21;

namespace ui {
class DataGrid;
class DropDownToolButton;
} // namespace ui

// What differs between the two windows.
struct UstawieniaOknaN21 {
    QString Typ;                 // N, ZN
    QString Tytul;
    QString TytulA, TytulB;      // the tab captions, also the sheet's part rows
    QString SzablonWydruku;      // the print templates
    QString SzablonUproszczony;  // empty: no simplified heading
    QString SzablonEPodpis;
    bool SzablonyDatowane = true;   // looked up for the period (WersjaObiektuNaDzien)
    bool CzescBSektorowa = false;   // part B has the sixteen sector columns
    bool KomunikatOstatniegoWiersza = false;
    bool NazwaWArkuszu = true;      // the sheet's first column shows NAZWA instead of JESTU
    int WierszStartowyA = 3;        // rows the parts go to after an action (1-based)
    int WierszStartowyB = 1;
    QString PrzedrostekFolderu;     // the working folder of the XLSX of one report: N, RBZN
};

class TFrmInpN21QV : public TFrmInpQV {
    Q_OBJECT
public:
    explicit TFrmInpN21QV(QWidget* parent = nullptr);
    ~TFrmInpN21QV() override;

    QTabWidget* PageControl1 = nullptr;
    QWidget* TabA = nullptr;
    QWidget* TabB = nullptr;
    QScrollArea* ScrollBoxGridA = nullptr;
    QScrollArea* ScrollBoxGridB = nullptr;
    ui::DataGrid* GridA = nullptr;     // GridN21 / GridZN2
    ui::DataGrid* GridB = nullptr;     // GridN21B / GridZN2N
    QLabel* NazwaA = nullptr;
    QLabel* NazwaB = nullptr;
    QMenu* PrintMenu = nullptr;
    QAction* ActionPodpis = nullptr;
    QPushButton* BtnViewEPodpis = nullptr;
    ui::DropDownToolButton* btnXlsx = nullptr;
    QMenu* XlsxMenu = nullptr;
    bool ZKreatora = false;

    TdtmSprawQV_N21* ModulN21() const;
    db::MemTable* CzescA() const;
    db::MemTable* CzescB() const;
    const UstawieniaOknaN21& Ustawienia() const { return m_ust; }
    // Whether the shown report can be typed in.
    bool Edytowalne() const;

    // ---- overrides of the base -----------------------------------------------------------
    void BtnViewClick() override;
    void BtnKorClick() override;
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;
    // The unit's latest report of the period, of whichever budget part (a unit's plan rows are its
    // own), as a sheet named after the unit; none without a report.
    void EksportujJednostke(TEksportXlsx* zeszyt, int idQv) override;
    void DisableTabele() override;
    void EnableTabele() override;
    void PodlaczModulDanych() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void OdswiezWidok() override;
    void UstawFokus() override;
    void ZapiszPrzedUsunieciem() override;
    void done(int result) override;

    // ---- handlers (public so that tests can run them) ------------------------------------
    // Prints with one template: its dated version (Rb-N) or the fixed name (Rb-ZN); nothing when the
    // template does not load or the addressee is not confirmed.
    void Drukuj(const QString& szablon);
    void BtnWeryfikujN21Click();
    void ButtonUwagiClick();
    void Eksportdoxlsx1Click();
    void Eksportwszystkichsprawozda1Click();
    void PageControl1Change();
    // The keys of a grid's table; the key is 0 afterwards when consumed.
    void GridKeyDown(ui::DataGrid& g, int& key, Qt::KeyboardModifiers modyfikatory);
    void GridEnter(ui::DataGrid& g);
    void GridCellClick(ui::DataGrid& g);
    // Scrolls the grid's scroll area so that the current cell is seen.
    void PokazKomorke(ui::DataGrid& g);
    // The rows the parts go to after an action.
    void UstawWierszeStartowe();

protected:
    TFrmInpN21QV(const UstawieniaOknaN21& ustawienia, QWidget* parent);
    void showEvent(QShowEvent* event) override;

private:
    void Utworz();
    QWidget* UtworzStrone(bool czescA, QScrollArea*& przewijanie, ui::DataGrid*& siatka, QLabel*& nazwa);
    QWidget* UtworzNaglowki(bool czescA) const;
    void UstawKolumny(ui::DataGrid* g, bool czescA);
    void PodlaczSiatke(ui::DataGrid* g, bool czescA);
    bool CzyCzescA(const ui::DataGrid& g) const { return &g == GridA; }
    bool Sektorowa(const ui::DataGrid& g) const { return CzyCzescA(g) || m_ust.CzescBSektorowa; }
    bool WierszNieedytowalny(const ui::DataGrid& g) const;
    void UstawWysokosci();
    void ZapiszCzescWArkuszu(TEksportXlsx* zeszyt, db::MemTable* t, const QString& tytul, int styl);
    void WlaczSumy();
    void PrzyciskPo(void (TFrmInpQV::*akcja)());

    UstawieniaOknaN21 m_ust;
    bool m_pokazanyN21 = false;
};

class TFrmInpZN2QV : public TFrmInpN21QV {
    Q_OBJECT
public:
    explicit TFrmInpZN2QV(QWidget* parent = nullptr);
};

// Opens the window for the current unit and period, or for the report of the import buffer
// (ZKreatora, IdBufora). An open group report is summed from its members first.
void OtworzInpN21(bool ZKreatora, int IdBufora);
void OtworzInpZN2(bool ZKreatora, int IdBufora);
