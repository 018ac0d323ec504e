#pragma once
// "Raport sum dla grupy jednostek": the current reports of one type delivered by the members of a
// group of units, summed position by position, each sum with its units' rows beneath it; printed
// through "sumyjed" + type + ".frf" or written to a workbook. Reads the database only.

#include "platform/ui/Dialog.h"
#include <QString>

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TEksportXlsx;
class TStronaSum;
class TTabelaJednostek;
namespace report {
class Report;
}
namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db
namespace ui {
class DataGrid;
}

class TfrmGrupySpr : public ui::Dialog {
    Q_OBJECT
public:
    explicit TfrmGrupySpr(QWidget* parent = nullptr);
    ~TfrmGrupySpr() override;

    // The current type: the argument when not empty, else from the type list (the first item D,
    // the second W, another its text; none chosen keeps it). D and W show the partial reports.
    QString UstawTypSpr(const QString& typ);
    // "Policz sumę".
    void LiczSumy();
    void WypelnijListy();
    void WypelnijPlan();
    bool SprawdzWybor();
    void WylaczFiltr();
    // The template of the computed type loaded into the report with the pages' data sets; false
    // (told) when its file is missing or does not load.
    bool PrzygotujWydruk(report::Report& raport);
    void ZapiszArkusz(TEksportXlsx& xlsx, const QString& arkusz, db::MemTable* sumy, db::MemTable* jednostki);

    // Event handlers.
    void cmbWybierzTypsprChange();
    void btnPoliczSumeGropowegoClick();
    void cmbStronaChange();
    void edNazwaChange();
    void edNazwaExit();
    void btnFiltrujClick();
    bool mtbSprJedFilterRecord(const db::DataSet& jednostki) const;
    void BtnDrukClick();
    void btnXlsxClick();
    void Zaznaczwszystkie1Click();
    void Odznaczwszystkie1Click();

    QString TypBiezacy() const { return m_typ; }
    QString TypPoliczony() const { return m_typPoliczony; }

    // Controls.
    QComboBox* cmbWybierzTypspr = nullptr;
    QComboBox* cmbGrupy = nullptr;
    QComboBox* cmbSPRPLAN = nullptr;
    QComboBox* cmbWybierzCzastkowe = nullptr;
    QComboBox* cmbStrona = nullptr;
    QPushButton* btnPoliczSumeGropowego = nullptr;
    QLineEdit* edOpis = nullptr;
    ui::DataGrid* dbgSprS = nullptr;
    ui::DataGrid* dbgSprJed = nullptr;
    QMenu* mnuRozwin = nullptr;
    QAction* Zaznaczwszystkie1 = nullptr;
    QAction* Odznaczwszystkie1 = nullptr;
    QPushButton* BtnDruk = nullptr;
    QLineEdit* edNazwa = nullptr;
    QToolButton* btnFiltruj = nullptr;
    QPushButton* btnXlsx = nullptr;
    QPushButton* BtnClose = nullptr;

    // The pages: sums and unit rows.
    db::MemTable* tblSprS = nullptr;
    TTabelaJednostek* TblSprJed = nullptr;
    db::MemTable* TblSprS1 = nullptr;
    TTabelaJednostek* TblSprJed1 = nullptr;
    db::MemTable* TblSprS2 = nullptr;
    TTabelaJednostek* TblSprJed2 = nullptr;
    db::DataSource* dsSprS = nullptr;
    db::DataSource* dsSprS1 = nullptr;
    db::DataSource* dsSprS2 = nullptr;
    db::DataSource* dsSprJed = nullptr;

private:
    void FormCreate();
    void UstawWygladPol(db::MemTable* jednostki, db::MemTable* sumy);
    // The page (1 to 3) whose sums the table holds.
    int StronaSum(const db::MemTable* sumy) const;
    void PokazStrone(int strona);
    void UstawRozwin(bool wartosc);
    TTabelaJednostek* JednostkiNaEkranie() const;
    db::MemTable* SumyNaEkranie() const;

    QString m_rok;
    QString m_okres;
    QString m_typ;
    QString m_typPoliczony;
    int m_grupa = 0;
    QString m_nazwaGrupy;
    int m_czast = 0;
    int m_podtyp = 0;
    QString m_filtr;
    int m_strona = 0;
    TStronaSum* m_strony[3] = {nullptr, nullptr, nullptr};
    // Each page's unit rows of every sum for the printout, made when it is prepared: the unit
    // tables themselves show only the units of the sum selected in the grid.
    TTabelaJednostek* m_jednostkiWydruku[3] = {nullptr, nullptr, nullptr};
};

// Opens the window modally with the type preselected (empty: the list's own choice, Rb-28S).
void OtworzGrupySpr(const QString& typ);
