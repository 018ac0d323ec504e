#pragma once
// The main window: the map of the program's features. A header with the operator, the current year,
// period and unit; eight tabs with one button per feature, each calling its opener; the lists of
// current reports; the period change, the unit search and filter, the error recount and the
// signature and export actions. Which buttons are enabled follows the signed-in operator's rights,
// the period's plan of reports and the kind of the chosen unit.

#include "core/services/RejestrOtwieraczy.h"

#include <QMainWindow>
#include <QString>
#include <QVariant>

#include <functional>

namespace db {
class Connection;
class DataSet;
class DataSetModel;
class MemTable;
class SqlQuery;
struct Bookmark;
} // namespace db

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;
struct TKonfiguracja;
class TListyJednostek;

// The data sets of the global data module the window shows and moves.
struct DaneOknaGlownego {
    db::Connection* Baza = nullptr;
    db::MemTable* MemMain = nullptr;
    TListyJednostek* Listy = nullptr;
    db::SqlQuery* rxqrROK = nullptr;     // the years (Rok, RokFull)
    db::SqlQuery* rxqrOkresD = nullptr;  // the periods of the year (parameter ROK; OkresTekst)
    db::SqlQuery* rxqrParams = nullptr;  // PARAMS
};

// The data sets of dtmMainQV; empty pointers when it does not exist.
DaneOknaGlownego DaneModuluGlownego();

// The checks of the signed-in operator's rights: (group, option, report type or empty).
using SprawdzPrawo = std::function<bool(const QString& grupa, const QString& opcja, const QString& typ)>;

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(const DaneOknaGlownego& dane, QWidget* parent = nullptr);
    // Over the data sets of the run's global data module (dtmMainQV).
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Start-up values (filled before the window shows).
    int StanSumGrupowych = -1;     // -1: the group-sums action is hidden
    int StanPodpisu = 1;           // 0: signature and BeSTi@ export usable; 1: shown disabled
    bool PokazWieloPodpis = false; // "Podpisy wielu sprawozdań" shown
    QString WersjaBazy;
    QString DataWersjiProgramu;
    TKonfiguracja* Konfiguracja = nullptr;  // folders, INI accessor; may stay unset in tests
    // The customer settings: the special supervising unit and the territorial unit with XLSX output.
    QString IdVekSpecjalny = QStringLiteral("10381");
    QString WkEksportXlsx = QStringLiteral("12");
    QString PkEksportXlsx = QStringLiteral("61");

    // --- sign-in and enabling ---
    // Start step 16: the sign-in dialog, its login into ActiveUser and the sign-in; false when the
    // dialog was cancelled.
    bool PytajIZaloguj();
    // Start steps 17-18: the unit lists, the first unit of kind "J", the verification caption.
    void PoZalogowaniu();
    void SetUserClick();
    bool ZalogujUzytkownika(const QString& login);
    bool SprawdzUzytkownika(const QString& login);
    bool Zalogowany() const;
    void ZablokujPrzyciski();
    void UstawPrzyciskiWgUprawnien();
    void UstawPrzyciskiBilansu();
    bool CzyTypWOkresie(const QString& typ, const QString& okres = QString());
    void OtworzTypyOkresu(const QString& okres = QString());
    bool MoznaPrzekazacPuste(const QString& typ);
    bool CzyJednostkaEdytowalna();
    void ChangePassBtnClick();
    void UserButtonClick();
    // The rights check used by the enabling; by default the signed-in operator's rights.
    void UstawSprawdzaniePrawa(SprawdzPrawo sprawdz) { m_prawo = std::move(sprawdz); }

    // --- period, unit list, reports ---
    void lcRokClick(bool zmianaRoku);
    // The current state's year (zmianaRoku) or period was set by another module (the import
    // wizard switching to a file's period): the window follows it as if chosen in its lists.
    void PrzyjmijOkresZeStanu(bool zmianaRoku);
    void ZapamietajJednostke();
    void PrzywrocJednostke();
    void BtnOpenSprawClick();
    void btnPrzeliczBledyClick();
    void PrzeliczBledyTypu(const QString& typ);
    void FormShow();
    static bool JestInterbase();

    // --- widgets, by the names the program uses ---
    QToolButton* btnOProgramie = nullptr;
    QLabel* LblVerB = nullptr;
    QLabel* LblVer = nullptr;
    QLabel* lblOperator = nullptr;
    QLineEdit* ActiveUser = nullptr;
    QToolButton* SetUser = nullptr;
    QComboBox* lcRok = nullptr;
    QComboBox* lcOkres = nullptr;
    QPushButton* BtnAddKwart2 = nullptr;
    QLineEdit* edWojewodztwo = nullptr;
    QLineEdit* edPowiat = nullptr;
    QLineEdit* edGmina = nullptr;
    QLineEdit* edTypGminy = nullptr;
    QLabel* lblBrakOkresu = nullptr;  // shown instead of the period fields while no period exists
    QComboBox* lcNazwajedn = nullptr;
    QTabWidget* pgMain = nullptr;
    QWidget* TabSheet1 = nullptr;
    QWidget* tabSpraw = nullptr;
    QWidget* tabRb3x = nullptr;
    QWidget* TabPRB = nullptr;
    QWidget* TabBil = nullptr;
    QWidget* tabImpEksp = nullptr;
    QWidget* TabTools = nullptr;
    QWidget* tabZarz = nullptr;

    QTableView* GridQV = nullptr;
    QLineEdit* edLocQV = nullptr;
    QLineEdit* edLocReg = nullptr;
    QLineEdit* edLocQVid = nullptr;
    QToolButton* btnFiltry = nullptr;
    QWidget* pnlFiltry = nullptr;
    QCheckBox* cbWNazwie = nullptr;
    QLineEdit* edWNazwie = nullptr;
    QCheckBox* cbWSkroconejNazwie = nullptr;
    QLineEdit* edWSkroconejNazwie = nullptr;
    QRadioButton* rbUporzadkowanie[3] = {};
    QPushButton* Button1 = nullptr;

    QPushButton *BtnInpD = nullptr, *BtnInpW = nullptr, *BtnInpZ = nullptr, *BtnInpN = nullptr, *BtnInpP = nullptr,
                *BtnInpU = nullptr, *btnInpWS = nullptr, *BtnInpRbST = nullptr, *klawiszRbUN = nullptr,
                *klawiszRbUZ = nullptr, *btnInpnws = nullptr;
    QLabel* lblPolr = nullptr;
    QPushButton *BtnOpenSpraw = nullptr, *btnZestPor = nullptr;
    QPushButton *BtnInpRb30 = nullptr, *BtnInpRb31 = nullptr, *BtnInpRb32 = nullptr, *BtnInpRb33 = nullptr,
                *BtnInpRb34 = nullptr, *BtnInpRb50 = nullptr, *BtnInpRb27ZZ = nullptr, *BtnInpZN = nullptr;
    QPushButton *BtnPlanSpraw = nullptr, *btnDrukZbiorowek = nullptr;
    QPushButton *BtnInpPRBZ = nullptr, *BtnInpPRBN = nullptr, *BtnPlanSprawDl = nullptr;
    QGroupBox *grpBilansJednostki = nullptr, *grpBilansLaczny = nullptr;
    QPushButton *bttnInpBilJ = nullptr, *btnPozBil = nullptr, *BtnGrpQV = nullptr, *bttnInpBilL = nullptr,
                *BtnInpZS = nullptr, *BtnInpFJ = nullptr, *btnBilWeryf = nullptr, *btnBilMap = nullptr;
    QPushButton *btnKontrolaZip = nullptr, *BtnAddKwart1 = nullptr, *BtnExportWyp = nullptr, *BtnDyskiet = nullptr,
                *DrukSpraw = nullptr, *BtnExpO = nullptr;
    QPushButton *BtnKlasyfB = nullptr, *btnGrPar = nullptr, *btnGrPZest = nullptr, *ButtonKolumnyParagrafow = nullptr,
                *btnSlownikBledow = nullptr, *btnSlownikSC = nullptr;
    QPushButton *btnPrzeliczBledy = nullptr, *btnZaznaczAll = nullptr, *btnOdznaczAll = nullptr;
    QList<QCheckBox*> cbPrzeliczanie;  // the sixteen boxes, in the order of the group
    QPushButton *ChangePassBtn = nullptr, *UserButton = nullptr, *btnParam = nullptr, *BtnWymDan = nullptr,
                *btnFunSpec = nullptr, *btnZarzGrp = nullptr, *btnHTTP = nullptr, *BtnAddKwart = nullptr;
    QList<QLineEdit*> edVekDop;        // the supervising unit's address fields
    QPlainTextEdit* memVekDopUwagi = nullptr;
    QPushButton *BtmHelp = nullptr, *ExitButton = nullptr;
    QToolButton *btnPodpis = nullptr, *btnWieloPodpis = nullptr, *Button2 = nullptr, *btnGrupowe = nullptr,
                *Button3 = nullptr;
    QAction *ActionPodpis = nullptr, *ActionVuvavadIduvuv = nullptr, *ActionSumyGrupowychQV = nullptr,
            *ActionWieloPodpis = nullptr;
    // The grids of current reports on the tabs and their "Uwagi" memos.
    QList<QTableView*> GridySprawozdan;
    QList<QPlainTextEdit*> MemoUwag;

    db::SqlQuery* rxqrQVObs() const;
    db::SqlQuery* tblQVSprawAkt() const;
    const DaneOknaGlownego& Dane() const { return m_dane; }
    // The verifier's answer is ready (its process ended): handed to the certificate-check window.
    void WynikWeryfikacji();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    // Sets the year (and its first period) or the period of the given OpZam key, then refreshes.
    void PrzejdzDoOkresu(bool zmianaRoku, const QString& wartosc);
    // Layout (MainFormUklad.cpp).
    void ZbudujOkno();
    db::DataSet* ListaJednostek() const;
    void ZbudujNaglowek(QWidget* panel);
    void ZbudujWykazJednostek();
    void ZbudujZakladkiSprawozdan();
    void ZbudujBilans();
    void ZbudujWysylke();
    void ZbudujNarzedzia();
    void ZbudujZarzadzanie();
    void ZbudujPanelDolny(QWidget* panel);
    QTableView* SiatkaSprawozdan(QWidget* zakladka, const QStringList& kolumny, bool otwieraDwuklikiem);
    void PodlaczPrzyciski();
    void PodlaczDane();

    // The opener of a feature with the unit kept and the lists refreshed as the feature asks.
    void Otworz(const QString& otwieracz, const ArgumentyOtwieracza& argumenty, bool zachowajJednostke,
                bool odswiez, const QString& funkcja);
    void OdswiezListy();
    // The header controls follow the current state.
    void PokazStan();
    void WypelnijLata();
    void WypelnijOkresy();
    void WypelnijJednostki();
    void PokazUwagi();
    void AktualizujAkcje();
    void pgMainChange();
    void SzukajJednostki(QLineEdit* edycja);
    void Button1Click();
    void ActiveUserChange();
    void PrzejdzDoJednostkiJ();
    bool R(const QString& opcja, const QString& typ = QString()) const;
    bool B(const QString& typ) const;
    bool G() const;
    QString TypVek() const;
    QString IdVekParams() const;
    QString ParamsPole(const char* pole) const;
    QString Rok() const;
    QString OkresMemMain() const;
    void OtworzVekDop(bool otworz);
    void ActionVuvavadIduvuvExecute();
    void ActionPodpisExecute();

    DaneOknaGlownego m_dane;
    SprawdzPrawo m_prawo;
    db::SqlQuery* m_typyOkresu = nullptr;
    QString m_okresTypow;   // the period the list of due types was opened for
    db::SqlQuery* m_vekDop = nullptr;
    db::DataSetModel* m_modelQV = nullptr;
    db::DataSetModel* m_modelSpraw = nullptr;
    QList<db::DataSetModel*> m_modeleSpraw;
    QVariant m_jednostkaZapamietana;  // the kept unit of the unit list
    bool m_zakladkaJest = false;
    QWidget* m_zakladkaPoprzednia = nullptr;
    bool m_porzadekUstawiony = false;
    struct LicznikiPrzeliczenia {
        int Przeliczone = 0, Bledy = 0, Krytyczne = 0, Ostrzezenia = 0, Brak = 0;
        bool Przerwane = false;
    } m_liczniki;
    QProgressBar* m_pasekPrzeliczenia = nullptr;
    int m_kliknieciaOperatora = 0;
    int m_kliknieciaBilansuLacznego = 0;
    QList<QWidget*> m_polaOkresu;     // the header's period and region fields
    bool m_wypelnianie = false;       // the combos are being refilled: their signals mean nothing
    bool m_zmianaOperatora = false;   // the operator text is set by the program
};

// One report verified by the rule scripts, with the counters written into its header.
struct ZadanieWeryfikacji {
    int IdSpraw = 0;
    QString Typ;
    QString TypVek;
    QString Edycja = QStringLiteral("QV");
    QString PlikSkryptu;   // the rule script definicjaQV.pas of the program folder
    int IdVek = 0;
    QProgressBar* Pasek = nullptr;  // the recount's progress bar, advanced by the verification
};
using WeryfikacjaSprawozdania = std::function<void(const ZadanieWeryfikacji&)>;
// Registered by the verification module; the recount says plainly that it is not available without it.
void UstawWeryfikacjeSprawozdan(WeryfikacjaSprawozdania weryfikacja);
// The verification module's run of one stored report, registered at program start.
void WeryfikujZapisaneSprawozdanie(const ZadanieWeryfikacji& zadanie);
void ZarejestrujWeryfikacjeSprawozdan();

// The window of the run.
extern TMainForm* MainForm;

// Whether the current period has the 2008 layout of the report type (F and ST: ends on or after
// 2007-12-31; others on or after 2008-01-01).
bool CzyPostac2008Main(const QString& typ);

// Starts an outside program with its arguments (never through a shell) in the working folder and
// does not wait for it; 0 when it started, -1 otherwise. `pokaz` is the window display mode
// (1 normal); the desktop decides how a program's window appears.
int UruchomProgram(const QString& program, const QStringList& argumenty, const QString& katalog, int pokaz = 1);

// The BeSTi@ export program VuvavadIduvuv.exe in the main folder; empty, with the user told so,
// when it is not there.
QString ProgramEksportuBestia(const QString& katalogGlowny);

// Who takes the verifier's answer from the main window (the certificate-check window, registered by
// the signature module).
void UstawOdbiorWynikuWeryfikacji(std::function<void()> odbior);
