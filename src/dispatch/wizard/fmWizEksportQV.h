#pragma once
// The export wizard "Eksport danych": the clerk picks the kind of reports, the kind of export and
// the medium, reviews the approved reports of the period, and the wizard packs them (or writes the
// XML package of partial reports), keeps the BeSTi@ copies, delivers the file to a folder, by
// e-mail or to the outside repository program, and only then records the shipment.

#include "dispatch/wizard/KatalogDocelowy.h"

#include "platform/ui/Dialog.h"
#include <QList>
#include <QString>

class QButtonGroup;
class QCheckBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeView;
class QVBoxLayout;
class TWizardNotebook;
class TMiejscaPlikow;
class TdtmArchWspolny;

namespace db {
class DataSource;
}
namespace ui {
class DataGrid;
}

class TfrmWizEksportQV : public ui::Dialog {
    Q_OBJECT
public:
    enum Strona { Opcje = 0, Powtorka, WyborQV, Katalog, Poczta, Przeglad, Wysylka };
    // The media, as the item texts name them.
    enum Sposob { PocztaInternetowa = 0, Dyskietka = 1, SerwerFTP = 2 };

    explicit TfrmWizEksportQV(QWidget* parent = nullptr);
    ~TfrmWizEksportQV() override;

    // ---- The run ---------------------------------------------------------------------------------
    bool WykonajWysylke();
    bool KopiujTempDoBestia();
    // The public-debt kinds of reports (2 and 3).
    bool Is_ZN() const { return m_rodzajSprawozdan == 2 || m_rodzajSprawozdan == 3; }

    // ---- Handlers --------------------------------------------------------------------------------
    void FormShow();
    void wzrdEksportButtonBeforeNextClick(int& nowa);
    void wzrdEksportButtonBeforeBackClick(int& nowa);
    void wzrdEksportPageChanged(int strona);
    // The finish on the last page.
    void wzrdEksportButtonNextClick(bool koniec);
    void rgSposobWysylkiClick();
    // A place chosen in the drive list: the folder tree moves to it.
    void cbDriveChange(const QString& folder);
    void lsDirectoryChange();
    void SpeedButton1Click();

    // ---- The choices -----------------------------------------------------------------------------
    int SposobWysylki() const { return m_sposob; }
    int RodzajEksportu() const { return m_rodzajEksportu; }
    int RodzajSprawozdan() const { return m_rodzajSprawozdan; }
    const QString& TypSprawozdan() const { return m_typ; }
    const QString& KatalogDocelowyWysylki() const { return m_katalogDocelowy; }
    const QString& Odbiorca() const { return m_odbiorca; }
    const QString& NazwaPliku() const { return m_nazwaPliku; }
    // The BeSTi@ folder of the last copy.
    const QString& KatalogBestii() const { return m_katalogBestii; }
    // The folder the folder tree shows as chosen.
    QString WybranyKatalog() const;
    // Selects the folder in the folder tree (its place made current).
    void UstawWybranyKatalog(const QString& folder);
    // The storage check of the folder page; the file system's answer by default.
    void UstawSonde(SondaKatalogu sonda) { m_sonda = std::move(sonda); }

    // The module whose lists the wizard shows for the kinds of reports 0 to 4.
    TdtmArchWspolny* ModulArchiwum() const;

    // ---- Controls, for the tests -----------------------------------------------------------------
    TWizardNotebook* wzrdEksport = nullptr;
    QGroupBox* rgRodzajSprawozdan = nullptr;
    QGroupBox* rgRodzajEksportu = nullptr;
    QGroupBox* rgSposobWysylki = nullptr;
    QList<QRadioButton*> rbRodzajSprawozdan;
    QList<QRadioButton*> rbRodzajEksportu;
    QList<QRadioButton*> rbSposobWysylki;
    QCheckBox* cbBestia = nullptr;
    ui::DataGrid* GridWysylki = nullptr;
    ui::DataGrid* GridSprWysylki = nullptr;
    ui::DataGrid* GridQV = nullptr;
    ui::DataGrid* GridSprQV = nullptr;
    QLabel* lblKatalog = nullptr;
    TMiejscaPlikow* cbDrive = nullptr;
    QTreeView* lsDirectory = nullptr;
    QLineEdit* edOd = nullptr;
    QLineEdit* edDo = nullptr;
    QLineEdit* edTematPliku = nullptr;
    QLineEdit* edTemat = nullptr;
    QLineEdit* edZalacznik = nullptr;
    QPlainTextEdit* memTresc = nullptr;
    ui::DataGrid* GridPrzeglad = nullptr;
    QLabel* lblBrakSprawozdan = nullptr;
    QPlainTextEdit* memPodsumowanie = nullptr;
    QLabel* lblUwagi = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* SpeedButton1 = nullptr;

private:
    void UtworzStrony();
    // The lists' data sources, each list's columns kept as wide as their titles.
    void PodlaczListy();
    QWidget* StronaOpcji();
    QWidget* StronaPowtorki();
    QWidget* StronaWyboruQV();
    QWidget* StronaKatalogu();
    QWidget* StronaPoczty();
    QWidget* StronaPrzegladu();
    QWidget* StronaWysylki();
    // A field of the current MemMain, empty when there is none.
    static QString PoleMemMain(const char* pole);
    void UstawMedia(bool ftp);
    QString TekstMedium() const;
    void OdczytajOpcje();
    QString NazwaPlikuWysylki();
    void ZamknijPrzeglad();
    bool KatalogPrzyjety();
    QString Podsumowanie() const;
    void UstawPrzyciski(bool wlaczone);
    // The grids over the lists of the module in use.
    void PodlaczSiatki();

    // The run's steps (WysylkaEksportu.cpp).
    bool Eksportuj(QString& plik);
    bool Dostarcz(const QString& plik);
    bool PrzekazProgramowi(const QString& plik);
    void ZapiszWysylke();
    void PorzucWysylke();
    void KomunikatyKoncowe(bool bestia);

    int m_sposob = Dyskietka;
    int m_rodzajEksportu = 1;
    int m_rodzajSprawozdan = 0;
    QString m_typ;
    QString m_katalogDocelowy;
    QString m_odbiorca;
    QString m_nazwaPliku;
    QString m_katalogBestii;
    bool m_ftp = false;
    QFileSystemModel* m_katalogi = nullptr;
    QButtonGroup* m_grupaSposobu = nullptr;
    QVBoxLayout* m_ukladSposobu = nullptr;
    SondaKatalogu m_sonda;
    db::DataSource* m_srcWysylki = nullptr;
    db::DataSource* m_srcSprWysylki = nullptr;
    db::DataSource* m_srcQV = nullptr;
    db::DataSource* m_srcSprQV = nullptr;
};

extern TfrmWizEksportQV* frmWizEksportQV;

// The main window's opener: needs the right ("Uprawnienia", "Wysyłka"); takes the four modules for
// the wizard's life. True unless the wizard was cancelled.
bool OtworzWizEksport();
