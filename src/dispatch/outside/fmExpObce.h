#pragma once
// "Eksport danych do innych systemów": for the current period, the executed incomes and
// expenditures of the units' Rb-27S and Rb-28S reports, since the start of the year or as the
// increase since an earlier period, written for outside accounting systems: tab-separated text
// files for OTAGO and PK, dBASE turnover tables for TSOFT and XML sums documents for Sigid. The
// window changes nothing in the database.

#include "dispatch/wizard/KatalogDocelowy.h"

#include "platform/ui/Dialog.h"
#include <QString>

#include <functional>

class QComboBox;
class QDate;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TDaneExpObce;
struct LinieExpObce;
struct WyborExpObce;

namespace db {
class Connection;
class DataSource;
} // namespace db
namespace ui {
class DataGrid;
}

class TfrmExpObce : public ui::Dialog {
    Q_OBJECT
public:
    enum Strona { Otago = 0, PK, Tsoft, Sigid };

    explicit TfrmExpObce(QWidget* parent = nullptr);
    ~TfrmExpObce() override;

    // "Wykonaj" on each page; true when the files were written.
    bool WykonajOtago();
    bool WykonajPK();
    bool WykonajTsoft();
    bool WykonajSigid();
    // "FiltrQV": the unit picker's result into edQV.
    void FiltrQVClick();
    void StronaZmieniona(int strona);

    // The storage check of the output folder; the file system's answer by default.
    void UstawSonde(SondaKatalogu sonda) { m_sonda = std::move(sonda); }
    TDaneExpObce* Dane() const { return m_dane; }

    // ---- Controls, for the tests -----------------------------------------------------------------
    QTabWidget* pcStrony = nullptr;
    QPushButton* btnWykonaj[4] = {};
    QLineEdit* edKatZad = nullptr;
    QLineEdit* edNrDow = nullptr;
    QPushButton* btnFiltrQV = nullptr;
    QLineEdit* edQV = nullptr;
    QGroupBox* rgJednostki = nullptr;
    QRadioButton* rbWszystkie = nullptr;
    QRadioButton* rbAktualna = nullptr;
    QLineEdit* EdODo = nullptr;
    QComboBox* cbOOd = nullptr;
    QLabel* lblDataPlik = nullptr;
    QDateEdit* edDataPlik = nullptr;
    QLineEdit* edPath = nullptr;
    QGroupBox* gbNazwaPliku = nullptr;
    QLineEdit* edFD = nullptr;
    QLineEdit* edFW = nullptr;
    QGroupBox* pnSumy = nullptr;
    QLineEdit* sDoch = nullptr;
    QLineEdit* sWyd = nullptr;
    ui::DataGrid* GridSpraw = nullptr;
    QPushButton* btnZamknij = nullptr;

private:
    QWidget* UtworzStrone(Strona strona);
    void UtworzUklad();
    void UstawOkresy();
    void PokazWiersze(bool sigid);
    WyborExpObce Wybor() const;
    // The output folder when it exists and can be written; otherwise the message, and empty.
    QString KatalogWynikowy();
    // The file-name group after an export.
    void PokazNazwy(const QString& dochody, const QString& wydatki);
    // The OTAGO or PK files of both kinds, named by the file date, put in place together.
    void ZapiszTeksty(const QString& folder, const QDate& data, LinieExpObce linie);
    // Runs one export between the wait window and the error box; false when it failed.
    bool Eksport(const QString& funkcja, const std::function<void()>& praca);
    static QString PoleMemMain(const char* pole);

    TDaneExpObce* m_dane;
    db::DataSource* m_srcSpraw;
    db::DataSource* m_srcSprawozd;
    SondaKatalogu m_sonda;
    bool m_wykonany = false;
};

extern TfrmExpObce* frmExpObce;

// The main window's opener: needs the right ("Uprawnienia", "Wysyłka"); shows the window modally
// and frees it. False without the right.
bool OtworzExpObce();
