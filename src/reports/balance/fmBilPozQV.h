#pragma once
// "Edycja pozycji bilansu": the year's balance positions of one tree, per unit or for all units,
// edited inside one transaction that only "Zamknij" answered Yes commits. All work goes through
// the balance positions module (dtmBilPozQV).

#include "dmBilPozQV.h"

#include "platform/ui/Dialog.h"

#include <QColor>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
class DataNavigator;
class FieldDateEdit;
class FieldLineEdit;
} // namespace ui

class TfrmBilPozQV : public ui::Dialog, public TEdytorPozycjiBilansu {
    Q_OBJECT
public:
    explicit TfrmBilPozQV(TdtmBilPozQV& modul, QWidget* parent = nullptr);
    ~TfrmBilPozQV() override;

    // ---- what the buttons and the menu run --------------------------------------------------
    void UstawWidok();
    void Wstaw();                                 // asks the name, then WstawPozycje
    void WstawPozycje(const QString& nazwa);
    void Usun();
    void DoGory();
    void DoDolu();
    void ZmienRodzica();
    void WstawFunduszeCelowe();
    void Synchronizuj();
    void UstawJakWSlowniku();
    void AnulujZmiany();
    void Importuj();
    void Zamknij();
    // The current page's dates: DPOCZ after DKON is refused and the row's edit cancelled.
    void SprawdzDaty(db::DataSet& tabela);

    // ---- TEdytorPozycjiBilansu --------------------------------------------------------------
    void UstawPrzyciskiPozycji(db::DataSet& tabela) override;
    void PokazWszystkiePozycje() override;
    void ZablokujEdycje(bool zablokuj) override;

    // The colour of a row of a position grid (the chooser's rule when `przenoszona` is set: the
    // position being moved keeps grey).
    static QColor KolorWiersza(const db::DataSet& tabela, int wiersz, int przenoszona = 0);

    db::DataSet& TabelaStrony() const;           // the table of the page in use

    TdtmBilPozQV& Modul;
    QLabel* lblNaglowek;
    QLabel* lblTytul;
    QCheckBox* chkWszystkie;
    ui::DataNavigator* nawJednostki;
    QComboBox* cbJednostka;
    QWidget* rgPozycje;
    QRadioButton* rbWszystkie;
    QRadioButton* rbWspolne;
    QTabWidget* pcStrony;
    ui::DataGrid* dbgAktywa;
    ui::DataGrid* dbgPasywa;
    ui::FieldLineEdit* edNazwaA;
    ui::FieldLineEdit* edNazwaP;
    ui::FieldLineEdit* edParentA;
    ui::FieldLineEdit* edParentP;
    ui::FieldDateEdit* edDpoczA;
    ui::FieldDateEdit* edDkonA;
    ui::FieldDateEdit* edDpoczP;
    ui::FieldDateEdit* edDkonP;
    QPushButton* btnWstaw;
    QPushButton* btnUsun;
    QPushButton* btnDoGory;
    QPushButton* btnDoDolu;
    QPushButton* btnZmien;
    QPushButton* btnFundusze;
    QPushButton* btnUstawJakWSlowniku;
    QPushButton* btnSynchronizuj;
    QPushButton* btnAnuluj;
    QPushButton* btnImportuj;
    QPushButton* btnZamknij;
    QMenu* pmGrid;
    QAction* miWstaw;
    QAction* miUsun;
    QAction* miDoGory;
    QAction* miDoDolu;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* StronaPozycji(bool pasywa);
    void PokazJednostki();
    void UstawFunduszeCelowe(db::DataSet& pasywa);

    db::DataSource* m_srcAktywa;
    db::DataSource* m_srcPasywa;
    bool m_pokazany = false;
};

// The editor while it is open.
extern TfrmBilPozQV* frmBilPozQV;

// Opens the editor of the tree (BILJ ...) for MemMain's year and supervising unit: the positions
// are synchronised with the dictionary inside a transaction of the editor's own, which "Zamknij"
// answered Yes commits and any other ending rolls back. Refused, opening nothing, while another
// transaction runs on the database. False when the window closed with Cancel or did not open.
bool OtworzBilPoz(const QString& typSpr);

// "Wybierz pozycję" over the data source of the editor's page; -1 when cancelled or when the
// chosen position takes no sub-positions, else the new parent's ID_BILPOZ (a user's sub-position
// stands for its parent).
int WybierzRodzica(db::DataSource* zrodlo);
