#pragma once
// "Zestawienie weryfikacji błędów sprawozdań od jednostek": the statements of the set that are
// missing or carry errors, one tab per family over the one filtered summary, with the error list of
// one statement, the error listing's preview and a search by unit name.

#include "platform/ui/Dialog.h"

#include <QHash>
#include <QString>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DataGrid;
}

class TfmWeryfikacjaBilansowZestaw : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfmWeryfikacjaBilansowZestaw(QWidget* parent = nullptr);
    ~TfmWeryfikacjaBilansowZestaw() override;

    // The filter type of the active tab ("BIL", "ZS", "FJ") given to the summary.
    void UstawFiltr();
    // The unit name of the current row of the active tab's grid.
    QString PodajNazweWybranejJednostki() const;

    void btnPokazBledyClick();
    void btnWydrukClick();
    // The search box over the name column of the grid.
    void GrdTitleClick(ui::DataGrid* grid, int kolumna);
    void teFindChange(const QString& tekst);

    ui::DataGrid* AktywnyGrid() const { return m_aktywny; }

    QLineEdit* RokFull = nullptr;
    QLineEdit* OkresTekst = nullptr;
    QTabWidget* Zakladki = nullptr;
    ui::DataGrid* grdBIL = nullptr;
    ui::DataGrid* grdZS = nullptr;
    ui::DataGrid* grdFJ = nullptr;
    QLineEdit* teFind = nullptr;
    QPushButton* btnZamknij = nullptr;
    QPushButton* btnWydruk = nullptr;
    QPushButton* btnPokazBledy = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int wynik) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void FormShow();
    void FormResize();
    void FormClose();
    void ZakladkiChanging(int opuszczana);
    void ZakladkiChange(int nowa);
    void teFindExit();
    ui::DataGrid* NowyGrid(QWidget* strona, const QString& nazwa);
    ui::DataGrid* GridZakladki(int indeks) const;
    bool ListaPusta() const;

    ui::DataGrid* m_aktywny = nullptr;
    int m_zakladka = 0;
    // The remembered row of each tab, by the statement's key.
    QHash<int, QVariant> m_wiersze;
    ui::DataGrid* m_szukany = nullptr;
};

extern TfmWeryfikacjaBilansowZestaw* fmWeryfikacjaBilansowZestaw;

// Creates the window once; false when it could not be made.
bool UtworzFmWeryfikacji();
// Shows it modally, maximized.
void PokazFmWeryfikacji();
void ZwolnijFmWeryfikacji();
// The unit name of the window's selected row; empty without the window.
QString PodajNazweWybranejJednostki();
