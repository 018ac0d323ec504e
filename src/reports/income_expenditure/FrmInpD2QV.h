#pragma once
// The Rb-27S entry window: the income report of one budget unit for the current period, typed
// into the classification grid with its chapter sums, checked, approved, corrected and printed.
// It keeps the layout of the entry-form base (version band, report date, bottom bar), built from the
// base's reusable band and bar, without descending from it.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class TdtmSprawQV_DW;
class TPasekPrzyciskow;
class TPasekWersji;
class TSiatkaKlasyfikacji;
class TFastReportPodglad_D;

namespace db {
class DataSource;
class MemTable;
} // namespace db

namespace report {
class Report;
}

namespace ui {
class DataGrid;
class FieldDateEdit;
class FieldLineEdit;
class FieldMemo;
class LookupList;
} // namespace ui

class TfrmInpD2QV : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInpD2QV(QWidget* parent = nullptr);
    ~TfrmInpD2QV() override;

    // ---- controls ------------------------------------------------------------------------------
    TPasekWersji* BandWybS = nullptr;
    ui::FieldDateEdit* EdDataS = nullptr;
    QToolButton* BtnInfo = nullptr;
    QToolButton* ButtonMetka = nullptr;
    QToolButton* BtnSortD = nullptr;
    QToolButton* BtnSortP = nullptr;
    QToolButton* SpeedButton1 = nullptr;   // help
    QToolButton* SpeedButton2 = nullptr;   // row remark
    QToolButton* btnIsU = nullptr;         // "U"
    ui::DataGrid* GridD = nullptr;
    ui::LookupList* RXLook1 = nullptr;
    ui::LookupList* RXLook2 = nullptr;
    QWidget* Panel4 = nullptr;             // computed sums
    QToolButton* RxSpeedButton1 = nullptr;
    QToolButton* RxSwitch1 = nullptr;      // on: manual sums
    QWidget* Panel6 = nullptr;             // reported sums (manual mode)
    QToolButton* RxSpeedButton2 = nullptr;
    QList<ui::FieldLineEdit*> EdWyliczone; // APAR, AR1 ... AR11R
    QList<ui::FieldLineEdit*> EdWpisane;   // PAR, R1 ... R11R
    ui::FieldMemo* Uwagi = nullptr;
    QPlainTextEdit* EdBl = nullptr;
    TPasekPrzyciskow* Przyciski = nullptr;
    QToolButton* BtnShowE = nullptr;
    QPushButton* BtnEPodpis = nullptr;     // ActionPodpis
    QPushButton* btnXlsx = nullptr;
    QPushButton* btnCzast = nullptr;
    QMenu* PrintMenu = nullptr;

    // ---- state ---------------------------------------------------------------------------------
    bool ZBufora = false;
    int NrCzastkowego = 0;
    bool ObslugaNaglowka = false;
    bool ObslugaPrzelacznika = false;
    bool Zmieniony = false;
    bool ZapiszPrzyZamknieciu = true;
    bool BledyWidoczne = false;
    bool MozeModyfikowac = false;
    bool EdycjaJednostki = false;
    bool MozeZamykac = false;
    bool MozeUsuwac = false;
    bool BlokMies = true;
    bool CzwartaCyfra = true;
    bool Uklad2006 = true;
    bool Postac2005 = true;
    QString Tytul;

    TdtmSprawQV_DW* Modul = nullptr;
    TSiatkaKlasyfikacji* Siatka = nullptr;

    // ---- operations ----------------------------------------------------------------------------
    void OznaczZmiane();
    void UstawZmieniony(bool zmieniony);
    void OdswiezTytul();
    void OdswiezWidok();
    void UstawPrzyciski();
    void ZapiszSprawozdanie(bool Zatwierdzanie);
    void ZapiszNaglowek();
    void PrzeladujWiersze(bool ZachowajZnaczniki);
    bool WersjaOtwarta() const;
    bool WersjaZatwierdzona() const;
    bool BezCzastkowych() const;
    bool CzastkoweZatwierdzone() const;
    // Merges the partial reports into the main report (showing, correction); marks the form changed
    // only when partial versions were found.
    void ScalCzastkowe();
    void UstawTrybSumy(bool reczny);
    void Przelacznik(bool reczny);
    void UkryjBledy();

    // ---- actions of the buttons and menus ----------------------------------------------------
    void BtnWeryfikujClick();
    void BtnShowEClick(bool wlaczony);
    void BtnZakonczClick();
    void BtnKorClick();
    void RxSpeedButton1Click();
    void RxSpeedButton2Click();
    void BtnSortClick(bool wgParagrafu);
    void UwagiWierszaClick();
    void Drukuj(bool CSV);
    void DrukujSzablonem(const QString& szablon);
    void DrukujEPodpisane();
    void DrukujCzastkowe();
    // The answer to a template variable.
    QVariant frReport1GetValue(const QString& nazwa);
    report::Report& frReport1();
    // The dated version of a template for the period, loaded into frReport1.
    bool WczytajSzablon(const QString& nazwa);
    QString SzablonOkresu(const QString& nazwa) const;
    // The template data sets of the printout, bound to the current version's data.
    void PodlaczZbioryWydruku(report::Report& raport);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UtworzUklad();
    void UtworzSumy(QWidget* panel, QList<ui::FieldLineEdit*>& edycje, const QString& przedrostek, bool tylkoDoOdczytu);
    void UlozKolumny();
    void FormShow();
    void PodlaczZdarzenia();
    void OdlaczZdarzenia();
    void PrzedOtwarciemPaska();
    void TakPaska();
    void ZmianaNaglowka();
    void UstawWidocznoscSum(int kolumna, bool widoczna);

    std::unique_ptr<report::Report> m_raport;
    db::MemTable* m_naglowekWydruku = nullptr;
    std::unique_ptr<TFastReportPodglad_D> m_podglad;
    QMetaObject::Connection m_zmianaNaglowka;
    QMetaObject::Connection m_zmianaWiersza;
    bool m_pokazany = false;
    bool m_zdarzenia = false;
};

// The open window while it is shown; nullptr before and after.
extern QPointer<TfrmInpD2QV> frmInpD2QV;

// Opens the Rb-27S window: from the main window (false, 0, -1: the current unit and period, the
// partial report chosen by the user) or from the import wizard (true, its buffer, the report's CZAST).
void OtworzInpD2(bool ZBufora, int IdBufora, int Czast);
