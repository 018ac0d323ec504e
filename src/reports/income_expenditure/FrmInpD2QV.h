#pragma once
// The Rb-27S entry window: the income report of one budget unit for the current period, typed
// into the classification grid with its chapter sums, checked, approved, corrected and printed.
// It keeps the layout of the entry-form base (version band, report date, bottom bar), built from the
// base's reusable band and bar, without descending from it.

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

class TfrmInpD2QV : public TfrmInpDW2QV {
    Q_OBJECT
public:
    explicit TfrmInpD2QV(QWidget* parent = nullptr);
    ~TfrmInpD2QV() override;

    // ---- controls ------------------------------------------------------------------------------
    ui::DataGrid* GridD = nullptr;
    QWidget* Panel4 = nullptr;             // computed sums

    // ---- state ---------------------------------------------------------------------------------
    bool CzwartaCyfra = true;
    bool Postac2005 = true;

    TSiatkaKlasyfikacji* Siatka = nullptr;

    // ---- operations ----------------------------------------------------------------------------
    void OdswiezWidok() override;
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
    void FormShow();
    void PodlaczZdarzenia();
    void OdlaczZdarzenia();
    void PrzedOtwarciemPaska() override;
    void TakPaska() override;
    void UstawWidocznoscSum(int kolumna, bool widoczna);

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
