#pragma once
// The window "Słownik sprawozdań cząstkowych": the partial reports of the budget units
// (S_SPRCZAST), their assignment to units (SPRCZAST_QV) and the XML hand-over of both.
// Assignments are edited in a working list and stored together by "Zamknij" (or before an
// export); the partial reports themselves are stored as soon as a row is saved.

#include "platform/ui/Dialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QVBoxLayout;
class TabelaSprCzast;
namespace db {
class Connection;
class DataSet;
class DataSource;
class MemTable;
class SqlQuery;
} // namespace db
namespace ui {
class BandPanel;
class DataGrid;
class DataNavigator;
class FieldLabel;
} // namespace ui

class TfrmSlownikSprCzast : public ui::Dialog {
    Q_OBJECT
public:
    // The marks of the working list.
    enum StatusPrzypisania { Zapisane = 0, Zmienione = 1, Nowe = 2, DoUsuniecia = -1 };

    explicit TfrmSlownikSprCzast(db::Connection* baza, QWidget* parent = nullptr);
    ~TfrmSlownikSprCzast() override;

    db::Connection* Baza() const { return m_baza; }
    TabelaSprCzast* tblSprCzast() const { return m_sprCzast; }
    db::SqlQuery* qrJednostki() const { return m_jednostki; }
    // The working list: CZAST, ID_QV, DPOCZ, DKON, URZAD, STATUS and the stored dates.
    db::MemTable* MemPrzypisania() const { return m_przypisania; }
    // ("Uprawnienia", "Modyfikacja"): without it the window shows and exports only.
    bool MoznaModyfikowac() const { return m_modyfikacja; }

    QTabWidget* Zakladki() const { return m_zakladki; }
    ui::DataGrid* dbgSprCzast() const { return m_gridSprCzast; }
    ui::DataGrid* dbgJednostki() const { return m_gridJednostek; }
    ui::DataGrid* dbgPrzypisane() const { return m_gridPrzypisanych; }
    ui::DataNavigator* NawigatorEdycji() const { return m_nawigator; }
    ui::BandPanel* PasekFiltrow() const { return m_filtry; }
    QLineEdit* edSzukajNazwy() const { return m_szukajNazwy; }
    QLineEdit* edSzukajUrzad() const { return m_szukajUrzad; }
    QLineEdit* edSzukajNazwaS() const { return m_szukajNazwaS; }
    QCheckBox* cbWNazwie() const { return m_cbWNazwie; }
    QCheckBox* cbWSkroconejNazwie() const { return m_cbWSkroconej; }
    QLineEdit* edWNazwie() const { return m_edWNazwie; }
    QLineEdit* edWSkroconejNazwie() const { return m_edWSkroconej; }
    QRadioButton* rbUporzadkowanie(int i) const { return m_uporzadkowanie[size_t(i)]; }
    QPushButton* btnZastosuj() const { return m_btnZastosuj; }
    QPushButton* btnPrzypisz() const { return m_btnPrzypisz; }
    QPushButton* btnUsunPrzypisanie() const { return m_btnUsunPrzypisanie; }
    QPushButton* btnEksport() const { return m_btnEksport; }
    QPushButton* btnImport() const { return m_btnImport; }
    QPushButton* btnZamknij() const { return m_btnZamknij; }

    // The working list from SPRCZAST_QV (all marked 0), on the first partial report.
    void WczytajPrzypisania();
    // The current unit joins the current partial report (a removed row comes back instead).
    void Przypisz();
    // The current row of the working list: a new one is dropped, a stored one marked removed.
    void UsunPrzypisanie();
    // Writes the working list in one transaction; false (reported, marks kept) on a failure.
    bool ZapiszPrzypisania();
    void EksportujXml();
    void ImportujXml();
    // "Zastosuj": the unit list selected again by the band's filters and order.
    void ZastosujFiltry();
    // "Zamknij": the pending edits and the working list stored, then the window closes.
    void Zamknij();
    // Searches: the partial reports by NAZWA, the units by URZAD or NAZWA_S.
    void SzukajSprCzast(const QString& tekst);
    void SzukajJednostki(QLineEdit* pole);

    // Closing otherwise than by "Zamknij" discards whatever was not stored.
    void reject() override;

private:
    struct BezPowiazania;

    void ZbudujListeSprCzast(QWidget* rodzic, QVBoxLayout* uklad);
    void ZbudujZakladkePrzypisan(QWidget* strona);
    void ZbudujZakladkeCzastkowych(QWidget* strona);
    void ZbudujFiltry(QWidget* rodzic);
    void UtworzListePrzypisan();
    void PowiazListe();
    void OtworzJednostki();
    void UstawUprawnienia();
    void PrzedUsunieciemSprCzast(db::DataSet& ds);
    void PoUsunieciuSprCzast(int czast);
    void PrzedZapisemPrzypisania(db::DataSet& ds);
    void OdswiezPrzyciski();
    bool ZakonczEdycje();
    QList<int> UsunieteZapisane(int czast);
    int BiezacyCzast() const;

    db::Connection* m_baza;
    bool m_modyfikacja = false;
    int m_usuwanyCzast = 0;
    bool m_filtryZastosowane = false;   // until "Zastosuj" the units are ordered by name alone
    TabelaSprCzast* m_sprCzast = nullptr;
    db::SqlQuery* m_jednostki = nullptr;
    db::MemTable* m_przypisania = nullptr;
    db::DataSource* m_srcSprCzast = nullptr;
    db::DataSource* m_srcJednostki = nullptr;
    db::DataSource* m_srcPrzypisania = nullptr;

    QTabWidget* m_zakladki = nullptr;
    ui::DataGrid* m_gridSprCzast = nullptr;
    ui::DataGrid* m_gridJednostek = nullptr;
    ui::DataGrid* m_gridPrzypisanych = nullptr;
    ui::DataNavigator* m_nawigator = nullptr;
    ui::BandPanel* m_filtry = nullptr;
    QLineEdit* m_szukajNazwy = nullptr;
    QLineEdit* m_szukajUrzad = nullptr;
    QLineEdit* m_szukajNazwaS = nullptr;
    QCheckBox* m_cbWNazwie = nullptr;
    QCheckBox* m_cbWSkroconej = nullptr;
    QLineEdit* m_edWNazwie = nullptr;
    QLineEdit* m_edWSkroconej = nullptr;
    std::array<QRadioButton*, 3> m_uporzadkowanie{};
    QPushButton* m_btnZastosuj = nullptr;
    QPushButton* m_btnPrzypisz = nullptr;
    QPushButton* m_btnUsunPrzypisanie = nullptr;
    QPushButton* m_btnEksport = nullptr;
    QPushButton* m_btnImport = nullptr;
    QPushButton* m_btnZamknij = nullptr;
    QList<QWidget*> m_edycje;   // the controls that change data, disabled without the right
};

// Shows the window modally; false when it was closed otherwise than by "Zamknij".
bool OtworzSlownikSprCzast();
