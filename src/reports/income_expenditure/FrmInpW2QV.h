#pragma once
// The Rb-28S entry window: the expenditure report of one budget unit for the current period, typed
// into the classification grid (with its paragraph-group column) and its chapter sums, checked,
// approved, corrected and printed. The twin of the Rb-27S window, laid out the same way; the period
// decides the layout (R12 or R12U/R12B, the 2010 header with R14) and the [Par W] blocks of the INI
// file lock R9 outside the year's end and R10/R14 in monthly reports.

#include "FrmInpDW2QV.h"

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
class TSiatkaKlasyfikacjiW;
class TFastReportPodglad_W;
class QFrame;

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

class TfrmInpW2QV : public TfrmInpDW2QV {
    Q_OBJECT
public:
    explicit TfrmInpW2QV(QWidget* parent = nullptr);
    ~TfrmInpW2QV() override;

    // ---- controls ------------------------------------------------------------------------------
    ui::DataGrid* GridW = nullptr;
    QWidget* Panel3 = nullptr;             // computed sums
    QWidget* Panel4 = nullptr;             // the current row
    QLabel* Label4 = nullptr;              // "Bieżący wiersz"
    // The 2010 header over the grid: one title panel per column group.
    QWidget* PanelNaglowkiKolumn = nullptr;
    QFrame *PanelDzial = nullptr, *PanelRozdzial = nullptr, *PanelGRPAR = nullptr, *PanelParPar4 = nullptr;
    QFrame *PanelR1 = nullptr, *PanelR10 = nullptr, *PanelR4 = nullptr, *PanelR11R12UR12B = nullptr, *PanelR11 = nullptr;
    QFrame *PanelR12UR12B = nullptr, *PanelR12U = nullptr, *PanelR12B = nullptr, *PanelR14 = nullptr, *PanelR9 = nullptr;
    QToolButton* BtnSortD2010 = nullptr;
    QToolButton* BtnSortP2010 = nullptr;

    // ---- state ---------------------------------------------------------------------------------
    bool BlokZ = true;                     // [Par W] BlokZ: R10 (R14) only in quarters
    bool Uklad2010 = true;                 // the 2010 header and the R14 column
    bool PostacGrpw = false;               // the paragraph-group form, read at showing

    TSiatkaKlasyfikacjiW* Siatka = nullptr;

    // ---- operations ----------------------------------------------------------------------------
    void OdswiezWidok() override;
    // The period code of the current version is a quarter ("1" to "4").
    bool OkresKwartalny() const;
    QString KodOkresu() const;
    // Merges the partial reports into the main report (showing, correction); marks the form changed
    // only when partial versions were found.

    void done(int result) override;
    // Esc, the title bar's close and close(): with unsaved changes (a typed row not yet posted
    // included) the clerk is asked first.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    ui::DataGrid* SiatkaDanych() const override;
    TSiatkaKlasyfikacji* SiatkaWierszy() const override;
    QWidget* PanelPrzeliczenia() const override;
    db::MemTable* WierszeSprawozdania() const override;
    db::DataSource* ZrodloWierszy() const override;
    TFastReportPodgladSkreslForm* PodgladWydruku() const override;
    void PrzygotujWydrukTypu() override;
    void PodlaczZbioryDrukuTypu(report::Report& raport) override;

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void UtworzUklad();
    void UtworzSumy(QWidget* panel, QList<ui::FieldLineEdit*>& edycje, const QString& przedrostek, bool tylkoDoOdczytu) override;
    void UlozKolumny() override;
    void UlozNaglowek2010();
    void UtworzNaglowek2010();
    void FormShow();
    void PodlaczZdarzenia();
    void OdlaczZdarzenia();
    void PrzedOtwarciemPaska() override;
    void TakPaska() override;
    void UstawWidocznoscSum(int kolumna, bool widoczna);

    std::unique_ptr<TFastReportPodglad_W> m_podglad;
    QMetaObject::Connection m_zmianaNaglowka;
    QMetaObject::Connection m_zmianaWiersza;
    bool m_pokazany = false;
    bool m_zdarzenia = false;
};

// The open window while it is shown; nullptr before and after.
extern QPointer<TfrmInpW2QV> frmInpW2QV;

// Opens the Rb-28S window: from the main window (false, 0, -1: the current unit and period, the
// partial report chosen by the user) or from the import wizard (true, its buffer, the report's CZAST).
void OtworzInpW2(bool ZBufora, int IdBufora, int Czast);
