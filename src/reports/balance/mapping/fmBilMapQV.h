#pragma once
// "Mapowanie pozycji bilansu": the unit positions beside the consolidated ones, the pairs between
// them made and removed, the positions tied to the one under the cursor highlighted on the other
// side, and the list of pairs on its own page.

#include "platform/ui/Dialog.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
class TdtmBilMapQV;

namespace db {
class DataSet;
class DataSource;
} // namespace db
namespace ui {
class DataGrid;
}

class TfrmBilMapQV : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmBilMapQV(TdtmBilMapQV& modul, QWidget* parent = nullptr);
    ~TfrmBilMapQV() override;

    // "Anuluj": the question "Czy chcesz zapisać dane?"; Yes closes as OK (the opener saves).
    void Anuluj();
    // Whether the row of the consolidated grid (unit grid: the mirror) takes the highlight.
    bool PodswietlSkons(int wiersz) const;
    bool PodswietlQV(int wiersz) const;

    TdtmBilMapQV& Modul;
    QTabWidget* pcStrony;
    ui::DataGrid* dbgQV;
    ui::DataGrid* dbgSkons;
    ui::DataGrid* dbgPary;
    QCheckBox* chkBlokujQV;
    QCheckBox* chkBlokujSkons;
    QPushButton* btnPrzypisz;
    QPushButton* btnUsun;
    QPushButton* btnUsunPare;
    QPushButton* btnDaneZBazy;
    QPushButton* btnPobierzAktualne;
    QPushButton* btnDrukuj;
    QPushButton* btnOK;
    QPushButton* btnAnuluj;
    int FRecNoQV = 0;
    int FRecNoSkons = 0;

private:
    void ZapamietajPozycje();
    bool Podswietl(int wiersz, const db::DataSet& tabela, const QStringList& powiazane, const ui::DataGrid* druga,
                   const QCheckBox* blokadaDrugiej, const QCheckBox* blokadaWlasna, const ui::DataGrid* wlasna, int recNo) const;
};

// Opens the mapping of MemMain's year and supervising unit, with the dictionary's default pairs;
// any ending but Cancel writes the pairs (Zapisz). False when the window closed with Cancel.
bool OtworzBilMap();
