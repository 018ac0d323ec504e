#pragma once
// The Rb-Z entry window of periods ending before 2008: part E (liabilities by debt title) and part
// F (guarantees and sureties) of MemZ2 as cells, the issued securities, part 4 (credits and loans,
// MemZ2KP), part 5 (contracts, from 2005) and the foreign credits, over TdtmSprawQV_ZN.

#include "reports/liabilities_receivables/liabilities/FrmInpZNPrzed2008QV.h"

#include "platform/db/datasets/DataSet.h"

#include <QList>
#include <QPointer>
#include <QVector>

#include <memory>

class QMenu;
class QScrollArea;
class QTabWidget;
class TabelaKomorek;

namespace db {
class DataSource;
class MemTable;
} // namespace db

namespace ui {
class DataGrid;
class FieldLineEdit;
class LookupList;
} // namespace ui

class TFrmInpZ2QV : public TFrmInpZNPrzed2008QV {
    Q_OBJECT
public:
    explicit TFrmInpZ2QV(QWidget* parent = nullptr);
    ~TFrmInpZ2QV() override;

    QTabWidget* PCtrl = nullptr;
    QWidget* TabSheet1 = nullptr;      // part E
    QWidget* TabSheet2 = nullptr;      // part F
    QWidget* TabSheet3 = nullptr;      // securities
    QWidget* tsCzesc4KP = nullptr;     // part 4
    QWidget* tsCzesc5ZB = nullptr;     // part 5
    QWidget* TabSheet4 = nullptr;      // foreign credits
    QScrollArea* ScrollBox1 = nullptr;
    QWidget* panCzescKP = nullptr;
    ui::DataGrid* GridPW = nullptr;
    ui::DataGrid* GridZB = nullptr;
    ui::DataGrid* GridKZ = nullptr;
    ui::LookupList* RXLookPI = nullptr;
    db::MemTable* RxMemoryDataPI = nullptr;   // the interest kinds: skrot, nazwa
    db::DataSource* SrcPI = nullptr;
    QMenu* PopupMenu1 = nullptr;              // the currencies

    bool Rok2005 = false;
    bool ZdarzeniaAktywne = false;
    // The navigation table: page 1 part E, 2 part F, 3 part 4.
    QVector<QVector<int>> Nawigacja;

    ui::FieldLineEdit* Pole(const QString& pole) const;

    void ZapiszSprawozdanie(bool SumaKontrolna) override;
    void WczytajDane() override;

    // The interest kind of the current securities row: with `wymus`, or when PI is not a kind, the
    // first kind is set and the look-up opens on it; a typed wrong kind is reported first.
    void WybierzRodzajOprocentowania(bool wymus);
    void WypelnijRodzajeOprocentowania();
    void RXLookPICloseUp();
    void GridPWColExit();
    // The currency chosen in the menu: its first three letters into the currency column.
    void PLN1Click(const QString& pozycja);
    // LP 1, 2, 3 ... in the list's order, only the rows whose LP differs edited.
    void NumerujLP(db::MemTable* lista);
    void NumerujLPGdyTrzeba(db::MemTable* lista);
    // The next or previous visible page (kierunek 1 or -1), around the ends with `wkolo`.
    void OtworzStrone(int kierunek, bool wkolo);

protected:
    db::MemTable* TabelaDanych() const override;
    db::DataSource* ZrodloDanych() const override;
    QString NazwaSzablonu() const override;
    void PodlaczTabele() override;
    void OdlaczTabele() override;
    void UstawFormatyIEdycje(bool edycja) override;
    void PostawPierwszePole() override;
    bool LiczZbiorcze() override;
    void ZapiszDoUwag() override;
    void PodlaczZbioryWydruku(report::Report& raport) override;
    void PrzedPodgladem(report::Report& raport) override;
    bool AdresatPrzedZapisem() const override { return false; }
    bool ProjektantSzablonu() const override { return true; }
    void KlawiszPola(QWidget* pole, int& klawisz, Qt::KeyboardModifiers modyfikatory) override;

private:
    // One list of the window: its table, grid, page and handlers, with the handlers it replaced.
    struct Lista {
        db::MemTable* tabela = nullptr;
        ui::DataGrid* siatka = nullptr;
        QWidget* strona = nullptr;
        bool doNumeracji = true;
        db::DataSetEvent poWstawieniu, przedZapisem, poUsunieciu, poZapisie;
    };
    // While the module fills the lists (a reload, the group sums): no checks, no numbering.
    class BezObslugiList {
    public:
        explicit BezObslugiList(TFrmInpZ2QV& f);
        ~BezObslugiList();
        BezObslugiList(const BezObslugiList&) = delete;
        BezObslugiList& operator=(const BezObslugiList&) = delete;

    private:
        TFrmInpZ2QV& m_f;
        bool m_zdarzenia, m_numerowanie;
    };
    void UtworzStrony();
    void UtworzSiatki();
    void PCtrlChange(int strona);
    void KlawiszSiatki(ui::DataGrid& siatka, int& klawisz, Qt::KeyboardModifiers modyfikatory);
    // The checks of a list row before its post (while events are active); a failure opens the page,
    // selects the column, warns and aborts.
    void SprawdzPapier(db::DataSet& ds);
    void SprawdzKredyt(db::DataSet& ds);
    void SprawdzUmowe(db::DataSet& ds);
    // A field the row must have (an amount other than 0 with `kwota`), named by its column's title.
    void Wymagane(ui::DataGrid* siatka, db::DataSet& ds, const char* pole, const QString& tytul, bool kwota);
    [[noreturn]] void Odrzuc(ui::DataGrid* siatka, const QString& kolumna, const QString& tekst);
    void PoWstawieniu(db::DataSet& ds);
    Lista* ListaTabeli(const db::DataSet* ds);
    static bool CzyRodzajOprocentowania(const QString& pi);

    std::unique_ptr<TabelaKomorek> m_czescE, m_czescF, m_czesc4;
    QList<Lista*> m_listy;
    QPointer<ui::DataGrid> m_siatkaWaluty;
    bool m_numerowanie = false;
};

// Opens the current unit's Rb-Z of the current period (periods before 2008): from the main window
// (false, 0) or from the import wizard (true, its buffer).
void OtworzInpZ2(bool ZBufora, int IdBufora);
