#pragma once
// The version band of an entry window ("&Wybierz sprawozdanie", collapsed, 280 pixels open): the
// year and period of the current state, the correction label, the versions of the open report and
// the buttons "Tak" and "Anuluj". Opening the band remembers the current version, so that
// "Anuluj" returns to it; "Tak" and a double click take the version chosen.

#include "platform/ui/BandPanel.h"

#include <QVariant>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace db {
class DataSet;
class DataSource;
} // namespace db

namespace ui {
class DataGrid;
}

class TPasekWersji : public ui::BandPanel {
    Q_OBJECT
public:
    explicit TPasekWersji(QWidget* parent = nullptr);
    ~TPasekWersji() override;

    QLabel* LblRok = nullptr;         // "Rok sprawozdawczy"
    QLineEdit* EdRok = nullptr;       // ROK of MemMain
    QLineEdit* EdOkres = nullptr;     // OkresNazwa of MemMain
    QLabel* LblKor = nullptr;         // "Korekta n", red on yellow
    ui::DataGrid* GridWybS = nullptr; // the versions
    QPushButton* BtnTak = nullptr;
    QPushButton* BtnAnuluj = nullptr;

    // The versions shown (MemSprawozd of the report module); nullptr detaches.
    void PodlaczWersje(db::DataSet* wersje);
    db::DataSet* Wersje() const;
    // Year and period name from the current state.
    void OdswiezOkres();
    // "Korekta " + wersja for a correction; hidden otherwise.
    void UstawKorekte(bool widoczna, const QString& tekst);

    // The version current when the band opened (its IDSPRAW, invalid when none).
    QVariant ZapamietanaWersja() const { return m_zapamietana; }
    void ZapamietajWersje();
    void WrocDoZapamietanej();

    // Run after the band's own part of each event; every one may be empty.
    std::function<void()> PrzedOtwarciem;   // the window saves its edits first
    std::function<void()> PoZamknieciu;     // the window puts the focus back
    std::function<void()> OnTak;            // "Tak" or a double click in the grid
    std::function<void()> OnAnuluj;         // after the return to the remembered version
    // A family's own steps around the window's: `przed` before PrzedOtwarciem, `po` after
    // PoZamknieciu (a module told to hold its recalculation while another version is chosen).
    void OtoczZmianeWersji(std::function<void()> przed, std::function<void()> po);

private:
    void UstawKomorke(int row, bool selected, QColor& tlo, QColor& tekst) const;

    db::DataSource* m_zrodlo;
    QVariant m_zapamietana;
};
