#pragma once
// The Rb-Z entry window of the 2008 layout (periods ending on or after 2008-01-01): liabilities by
// debt title (page A), sureties and guarantees (B), credits and loans with the supplementary data
// (C, C2), the contracts for later years or, from 2013-10-01, their amounts (D), interest (E) and
// the annual list of the units that prepared reports (F). It is the entry-form base with the pages
// of the report module TdtmSprawQV_ZN; the pages are built from the cell table of KomorkiRbZ.h,
// which also drives the sums, the keyboard movement and the workbook rows.

#include "framework/entry/FrmInpQV.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QVector>

class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class TdtmSprawQV_ZN;

namespace komorki {
struct Komorka;
}

namespace db {
class DataSet;
class MemTable;
} // namespace db

namespace ui {
class DataGrid;
class DropDownToolButton;
class FieldLineEdit;
} // namespace ui

class TFrmInpZ21QV : public TFrmInpQV {
    Q_OBJECT
public:
    explicit TFrmInpZ21QV(QWidget* parent = nullptr);
    ~TFrmInpZ21QV() override;

    // ---- pages and panels --------------------------------------------------------------------
    QTabWidget* PCtrl = nullptr;
    QWidget* TabSheet1 = nullptr;     // A
    QWidget* TabSheet2 = nullptr;     // B: its edits lie on the page itself
    QWidget* tsCzesc4KP = nullptr;    // C and C2
    QWidget* tsCzesc5ZB = nullptr;    // D
    QWidget* tsCzescE = nullptr;      // E
    QWidget* tsCzescF = nullptr;      // F
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* PanelA = nullptr;        // the parent of page A's edits, inside ScrollBox1
    QWidget* Panel16 = nullptr;       // page A's row captions
    QWidget* panCzescKP = nullptr;
    QWidget* pnlPozyczkiUzu = nullptr;
    QWidget* pnlZobsuma = nullptr;
    QWidget* pnlZobowSz = nullptr;
    QWidget* PanCzescE = nullptr;
    QLabel* labelPoz = nullptr;
    QLabel* labelPU = nullptr;
    ui::DataGrid* GridZB = nullptr;
    ui::DataGrid* ExRxDBGrid1 = nullptr;
    QPushButton* Button1 = nullptr;            // "Przenumeruj"
    QPushButton* btnPrzepiszListeZ = nullptr;  // "Przepisz listę z poprzedniego roku"
    QToolButton* RxSwitch1 = nullptr;          // shows page A's row captions
    QToolButton* RxSwAutoSum = nullptr;        // on: automatic summing
    QToolButton* ButtonSum = nullptr;          // "Wylicz sumy" / "Sprawdź sumy"
    QPushButton* BtnViewEPodpis = nullptr;     // "E-Podpis"
    ui::DropDownToolButton* btnXlsx = nullptr;
    QMenu* XlsxMenu = nullptr;
    db::MemTable* RxMemoryDataPI = nullptr;    // the interest kinds of the securities list

    // ---- state -------------------------------------------------------------------------------
    bool Grupa = false;                 // the unit is a group: its report may be summed from the members
    bool ZdarzeniaAktywne = false;      // off while data are loaded or saved
    bool Od2005 = true;
    bool DoNumeracjiKZ = true, DoNumeracjiPW = true, DoNumeracjiKP = true, DoNumeracjiZB = true;
    // The movement table: row 0 the steps of the panels, rows 1 to 6 their fields by tab order.
    QVector<QVector<int>> TabelaNawigacji;

    TdtmSprawQV_ZN* ModulZN() const;
    // The edit of a field on a panel (rbz::Panel); nullptr when the panel has none.
    ui::FieldLineEdit* Edycja(int panel, const QString& pole) const;
    // The edit of a cell of page A or B.
    ui::FieldLineEdit* EdycjaKomorki(int strona, int wiersz, int kolumna) const;
    // Editable: the user may modify and the version is open.
    bool CzyEdytowalny() const;

    // ---- sums and movement -------------------------------------------------------------------
    QString NazwaPola(int strona, int wiersz, int kolumna) const;
    // In whole grosze.
    qint64 SumaKolumny(int strona, int wiersz, int kolumna) const;
    qint64 SumaWiersza(int strona, int wiersz, int kolumna) const;
    // Computes the page's sums when asked, the version is open and the user may modify; otherwise
    // marks in red the sums that disagree with their parts.
    void PrzeliczSumy(bool licz, int strona);
    void UstawPolaSum(int strona, bool zablokowane);
    void RxSwAutoSumOn();
    void RxSwAutoSumOff();
    void ButtonSumClick();
    // Leaving an edit of pages A and B.
    void Ed_EExit(QWidget* edycja);
    // The arrows and Enter in an edit; true when the key was used.
    bool Ed_EKeyDown(QWidget* edycja, int key, Qt::KeyboardModifiers shift);
    void GridZBKeyDown(int& key, Qt::KeyboardModifiers shift);
    // The visible page after or before the current one, wrapping round.
    void ZmienStrone(int krok);

    // ---- lists -------------------------------------------------------------------------------
    void NumerujLP(db::MemTable* lista);
    void NumerujLPGdyTrzeba(db::MemTable* lista, bool& flaga);
    void MemZ2ZBAfterInsert(db::DataSet& ds);
    void MemZ2ZBBeforePost(db::DataSet& ds);
    void MemZ2JednostkiAfterPost(db::DataSet& ds);
    void WstawSumyZGrupy(bool zapisz);
    void PCtrlChange(int strona);
    void Button1Click();
    void btnPrzepiszListeZClick();

    // ---- saving, view and commands -----------------------------------------------------------
    void PrzygotujDoZapisu() override;
    void PrzygotujCzescKP();
    void WczytajDane();
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void PodlaczModulDanych() override;
    void OdswiezWidok() override;   // SetInpProp
    void UstawFokus() override;
    void PrzygotujWydruk() override;
    void BtnTakClick() override;
    void BtnKorClick() override;
    void BtnViewClick() override;
    // Print or preview: 0 the report, 1 the electronically signed report's layout.
    void DrukPodgladTrybu(int tryb);

    // ---- workbooks ---------------------------------------------------------------------------
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;
    QString NazwaZeszytu() const override;
    // The open report as it stands in memory; every unit's latest Rb-Z through the base's export.
    void Eksportdoxlsx1Click();
    void Eksportwszystkichsprawozda1Click();

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void UtworzStrony();
    QWidget* UtworzStroneA();
    QWidget* UtworzStroneB();
    QWidget* UtworzStroneC();
    QWidget* UtworzStroneD();
    QWidget* UtworzStroneE();
    QWidget* UtworzStroneF();
    QWidget* UtworzPrzyciskiStrony();
    ui::FieldLineEdit* UtworzEdycje(QWidget* rodzic, int panel, const komorki::Komorka& komorka);
    void ZbudujTabeleNawigacji();
    void ZastosujWariantyOkresu();
    void PodlaczObslugeList();
    void OdlaczObslugeList();
    void UstawEdytowalnosc(bool edytowalny);
    void UstawStanSum();
    void PytanieOGrupe();
    bool ZdarzeniaWlaczone() const;
    int PanelEdycji(QWidget* edycja) const;

    QHash<QString, ui::FieldLineEdit*> m_edycje[7];   // by panel, then field
    QList<QLabel*> m_krzyzyki;                        // "X" in place of KPB1 and KPB1D
    QList<QWidget*> m_wierszUE;                       // part C's European Union row
    bool m_pokazany = false;
    bool m_numerowanie = false;
    bool m_obslugaList = false;
};

// The open window while it is shown; nullptr before and after.
extern QPointer<TFrmInpZ21QV> frmInpZ21QV;

// Opens the current unit's Rb-Z of the current period: from the main window (false) or, for a
// report held in the import buffer, from the import wizard (true, the buffer's identifier).
void OtworzInpZ21(bool Kreator, int IdBufora);
