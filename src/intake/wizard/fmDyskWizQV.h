#pragma once
// The import wizard "Zaczytywanie danych z dysku/dyskietki": the clerk picks an incoming file, the
// wizard recognises it, unpacks an archive, reads it into this workstation's slice of the buffer,
// shows what the buffer tests found, lets the clerk match the incoming units to the register and
// look at the new balance positions and the buffered reports, and loads the chosen reports (or the
// control data) into the database. The import module lives exactly as long as the wizard.

#include "intake/import/WczytywanyPlik.h"
#include "intake/import/dtmUnArchTestQV.h"

#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class TdtmImport;
class TdtmUnARchSr;
class TdtmUnArchQV;
class TWizardNotebook;
class TMiejscaPlikow;

namespace db {
class DataSource;
class MemTable;
} // namespace db
namespace ui {
class DataGrid;
}

class TfrmDyskWizQV : public ui::Dialog {
    Q_OBJECT
public:
    // The pages of the notebook.
    enum Strona { WyborZbioru = 0, PodgladZbioru, Bledy, Dopasowanie, PozycjeBilansu, Sprawozdania, DaneKontrolne, Wczytywanie };

    explicit TfrmDyskWizQV(QWidget* parent = nullptr);
    ~TfrmDyskWizQV() override;

    // The description of the chosen file (the readers take its year, period and codes).
    const TWczytywanyPlik& wczytPlik() const { return m_plik; }
    TdtmUnArchQV& Modul() const { return *m_modul; }

    // Points the lists at the file's folder and selects it; false when it is not there.
    bool WybierzPlik(const QString& sciezka);
    // The folder the file list shows.
    QString KatalogPlikow() const;

    // ---- Operations --------------------------------------------------------------------------
    // Reads the chosen file into the buffer (an archive member or an own XML package).
    void WczytajPlik();
    // Loads what the last page names; true when the load said so.
    bool WczytajDoBazy();
    // Unpacks the chosen archive and selects its header member.
    void Rozpakuj();
    // Switches the main window to the file's year and period when they are sound.
    void UstawOkresPliku();
    // Opens the current buffered report in its entry form, on the buffer.
    void PodgladSprawozdania();
    // The summary of the last page.
    QString OpisImportu() const;
    // The matching page's buttons on the current incoming unit.
    void DopasujJednostke();
    void UsunDopasowanie();
    void UstawZmianeRegonu();
    // Recounts the errors of the buffered reports.
    void PrzeliczBledy();
    // The partial report (D, W) or budget part (RB50, RBZZ) of the current buffered report.
    void WybierzCzastkowe();

    // ---- Handlers ------------------------------------------------------------------------------
    // The file field changed: recognition, Next and the description.
    void FileEditChange();
    // A page was shown.
    void wzrdImportPageChanged(int strona);
    // The coded package import of the chosen file (a plain package, or every entry of a ZIP of
    // them), each imported package's headers completed; ends in a silent abort when no package
    // was imported.
    void Pobierzbezporednio1Click();

    // ---- Controls, for the tests -------------------------------------------------------------
    TWizardNotebook* wzrdImport = nullptr;
    QLineEdit* FileEdit = nullptr;
    TMiejscaPlikow* DriveComboBox = nullptr;
    QTreeView* DirectoryListBox = nullptr;
    QListView* FileListBox = nullptr;
    QPlainTextEdit* MemoOpis = nullptr;
    QPushButton* btnOdswiez = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnPokazDbf = nullptr;
    QPushButton* btnPomoc = nullptr;
    ui::DataGrid* GridDbf = nullptr;
    ui::DataGrid* GridZdarzenia = nullptr;
    QPlainTextEdit* MemoBledu = nullptr;
    ui::DataGrid* GridSzczegoly = nullptr;
    ui::DataGrid* GridDopasowanie = nullptr;
    QPushButton* btnDopasuj = nullptr;
    QPushButton* btnUsunDopasowanie = nullptr;
    QPushButton* btnZmianaRegonu = nullptr;
    QCheckBox* chkPrzepiszDane = nullptr;
    ui::DataGrid* GridPozycje = nullptr;
    QRadioButton* rbPojedyncze = nullptr;
    QRadioButton* rbWszystkie = nullptr;
    ui::DataGrid* GridSprawozdania = nullptr;
    QPushButton* btnPodglad = nullptr;
    QPushButton* btnCzastkowe = nullptr;
    QPushButton* btnPrzelicz = nullptr;
    QLabel* lblCzerwone = nullptr;
    // Page 5: the incoming units without a register counterpart, whose reports cannot be loaded.
    QLabel* lblBezOdpowiednika = nullptr;
    ui::DataGrid* GridKontrolne = nullptr;
    QPlainTextEdit* MemoPodsumowanie = nullptr;
    QList<QLabel*> EtykietyOpisu;  // the file's description on pages 1, 2, 3, 5 and 6

private:
    void UtworzStrony();
    QWidget* StronaWyboru();
    QWidget* StronaPodgladu();
    QWidget* StronaBledow();
    QWidget* StronaDopasowania();
    QWidget* StronaPozycji();
    QWidget* StronaSprawozdan();
    QWidget* StronaKontrolna();
    QWidget* StronaWczytywania();

    void PrzedDalej(int& nowa);
    void PrzedWstecz(int& nowa);
    void PoDalej(bool koniec);
    // After a read: balance positions, then page 2 with events, else the matching list and page 3.
    int PoWczytaniu();
    bool SaZdarzenia() const;
    void WyczyscPozycjeBilansu();
    // Enables or disables Back, Next and Cancel for the length of a step.
    void UstawPrzyciski(bool wlaczone);
    // The buffered headers of the rows selected in the grid, in grid order.
    QList<int> WybraneSprawozdania() const;
    void OdswiezAkcjeSprawozdania();
    // The incoming units that the matching left without a register unit, one line each (name and
    // REGON), with what the clerk must do before their reports can be loaded; empty when none.
    QString OpisJednostekBezOdpowiednika() const;
    void OdswiezListy();
    // An own XML package into the buffer, then the buffer tests as after an archive.
    void WczytajPaczkeWlasna();

    // One intake run for the wizard's whole life, whatever files the clerk reads in it.
    PrzebiegImportu m_przebieg;
    std::unique_ptr<TdtmUnArchQV> m_modul;
    // The coded import's buffer access and importer, made on first use.
    std::unique_ptr<TdtmUnARchSr> m_dostepBufora;
    std::unique_ptr<TdtmImport> m_importer;
    TWczytywanyPlik m_plik;
    QFileSystemModel* m_katalogi = nullptr;
    QFileSystemModel* m_pliki = nullptr;
    QString m_nazwaPliku;              // upper-cased
    QString m_nazwaRzeczywista;        // as the folder has it: the file is opened by it
    QString m_rokPliku, m_okresPliku;
    QString m_opisPliku;
    QString m_typPodgladu;             // the previewed member's type
    bool m_archiwum = false;
    bool m_kontrolne = false;
    bool m_wszystkie = false;
    bool m_dopasowanieWidoczne = false;
    bool m_nowePozycje = false;
    // The rows chosen on page 5 and its current header, kept when it is left: switching the filter
    // off before loading reads the table again.
    QList<int> m_wybrane;
    int m_biezacyNaglowek = 0;
    bool m_doPodgladu = false;         // "Pokaż zawartość dbf": Next leads to the member's rows
    db::DataSource* m_zrodloDbf = nullptr;
    db::DataSource* m_zrodloZdarzen = nullptr;
    db::DataSource* m_zrodloSzczegolow = nullptr;
    db::DataSource* m_zrodloDopasowania = nullptr;
    db::DataSource* m_zrodloPozycji = nullptr;
    db::DataSource* m_zrodloSprawozdan = nullptr;
    db::DataSource* m_zrodloKontrolnych = nullptr;
};

// The running wizard (nullptr while none runs).
extern TfrmDyskWizQV* frmDyskWizQV;

// Opens the wizard modally, on the file when one is given; true unless it was cancelled.
bool OtworzDyskWiz(const QString& plik = QString());
