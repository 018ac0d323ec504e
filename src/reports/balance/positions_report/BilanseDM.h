#pragma once
// The engine of the statements kept by position rows (the profit and loss account, the statement of
// changes in the fund): the position tree of a type valid in a period, the classes of a report's rows
// (sum rows with their depth, bold, blocked and grey rows), the behaviour of a position grid, the
// group report summed from the members' current reports and the parent sums along PARENT.
//
// Amounts are added exactly, in ten-thousandths (Kwota), never through a sum of doubles. Every walk up
// the tree stops at a position seen before, so a chain of parents that closes on itself cannot hang.

#include "core/services/Kwota.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QWidget;

namespace db {
class DataSet;
class Field;
class MemTable;
class SqlQuery;
} // namespace db

namespace ui {
class DataGrid;
}

class TdtmBilanse : public QObject {
    Q_OBJECT
public:
    // The owner, the report type and the position table of the type (in this order).
    TdtmBilanse(QObject* owner, const QString& typSpr, const QString& tabela);
    ~TdtmBilanse() override;

    // ---- state -----------------------------------------------------------------------------
    const QString& TypSpr() const { return m_typSpr; }
    const QString& Tabela() const { return m_tabela; }
    const QString& Rok() const { return m_rok; }
    const QString& Okres() const { return m_okres; }
    const QDate& KoniecOkresu() const { return m_koniecOkresu; }
    int IdVek = 0;
    int IdGrupy = 0;

    // ---- data sets -------------------------------------------------------------------------
    // Every dictionary position (all types, all dates).
    db::SqlQuery* S_SPRPOZ;
    // The positions of the type valid on the period's last day.
    db::SqlQuery* S_SPRPOZ_TypAkt;
    // The members' sums by position in whole grosze, of the current versions only: GrupSumNoAbs
    // gives ID_S_SPRPO, the plain sums SPREV and SCURR and the sums of the absolute values APREV
    // and ACURR; the other two the negative and the other amounts apart (ID_S_SPRPO, SPREV or
    // SCURR) for the positions summed as absolute values (MNOZNIKSUM 999 or -999).
    db::SqlQuery* GrupSumNoAbs;
    db::SqlQuery* GrupSumAbsPrev;
    db::SqlQuery* GrupSumAbsCurr;
    // The lists of a report's rows (IDD, ID_S_SPRPO; Sumy and Elementy also POZIOM, ordered by
    // POZIOM descending).
    db::MemTable* Sumy;
    db::MemTable* Boldy;
    db::MemTable* Blokowane;
    db::MemTable* Szare;
    db::MemTable* Elementy;

    // ---- operations ------------------------------------------------------------------------
    // A type longer than four characters is stored, then reported ("Błąd w trakcie wyboru typu
    // sprawozdania."), leaving the valid positions as they were.
    virtual void SetTypSpr(const QString& typ);
    virtual void SetTabela(const QString& tabela);
    virtual bool OtworzGrupSum();
    virtual void ZamknijGrupSum();
    virtual void OtworzListy();
    virtual void WyczyscListy();
    virtual bool WypelnijListy(db::DataSet* raport, bool wyczysc);
    virtual void DodajBold(db::DataSet* raport);
    virtual void DodajBlokowany(db::DataSet* raport);
    virtual void DodajSzary(db::DataSet* raport);
    virtual void OtworzSumy();
    virtual void WyczyscSumy();
    virtual void DodajSume(db::DataSet* raport, int parent);
    virtual void DodajElement(db::DataSet* raport);
    virtual bool WypelnijWszystko(db::DataSet* raport, bool wyczysc);
    virtual bool CzySuma(int pozycja) const;
    virtual bool CzyBlokowany(int pozycja) const;
    virtual bool CzyBold(int pozycja) const;
    virtual bool CzySzary(int pozycja) const;
    virtual void NastepnyWiersz(ui::DataGrid* grid);
    virtual void PoprzedniWiersz(ui::DataGrid* grid);
    virtual void OminBlokowany(ui::DataGrid* grid, bool wDol);
    virtual void PrzesunWiersz(ui::DataGrid* grid, bool wDol);
    virtual void ZatwierdzWiersz(ui::DataGrid* grid);
    virtual Kwota SumaAbsPrev(int pozycja);
    virtual Kwota SumaAbsCurr(int pozycja);
    virtual bool WypelnijSumyIListy(db::DataSet* raport, bool wyczysc);
    virtual bool WypelnijSumy(db::DataSet* raport, bool wyczysc);
    // The key-down, key-press and cell-look handlers of a position grid; false, changing nothing,
    // for any control that is not a ui::DataGrid.
    virtual bool ObsluzKlawisz(QWidget* grid, int& klawisz, Qt::KeyboardModifiers shift);
    virtual bool ObsluzZnak(QWidget* grid, QChar& znak);
    // `wiersz` is the model row of the cell.
    virtual bool UstawWygladKomorki(QWidget* grid, const db::Field* pole, int wiersz, QColor& tlo, QFont& czcionka);
    virtual bool SumujDlaGrupy(db::DataSet* raport);

    // SumujDlaGrupy with the routine name its failures are reported under.
    bool SumujGrupe(db::DataSet* raport, const QString& funkcja);

    void UstawOkres(const QString& rok, const QString& okres);
    bool OtworzPozycje();
    bool OtworzPozycjeAktualne(db::DataSet* raport);

    // The dictionary's entry of a position, read from S_SPRPOZ once it is open.
    struct Pozycja {
        int parent = 0;
        bool pogrub = false;
        int mnoznik = 1;   // MNOZNIKSUM, 0 taken as 1
    };
    const Pozycja* PozycjaSlownika(int pozycja) const;

protected:
    enum class Lista { Sumy, Boldy, Blokowane, Szare };
    // Appends the report's current row to a list (with its depth for Sumy).
    void Dopisz(Lista lista, const db::DataSet* raport, int poziom = 0);
    // The position and the key of the report's current row (0 without one).
    static int PozycjaWiersza(const db::DataSet* raport);
    static int IddWiersza(const db::DataSet* raport);
    // Whether some valid position has this parent.
    bool CzyRodzicWaznej(int pozycja) const { return m_rodzice.contains(pozycja); }
    // The depth of a report row's position: its ancestors among the valid positions, the first
    // parent counted even when it is not valid.
    int PoziomWiersza(int pozycja, int parent) const;

private:
    void WczytajSlownik();
    void WczytajWazne();
    void UstawZapytaniaGrupy();
    // One of the group's queries opened with the period, the VEK and the group.
    bool OtworzZapytanieGrupy(db::SqlQuery* q);
    Kwota SumaAbs(db::SqlQuery* zapytanie, const QString& pole, int pozycja, const QString& funkcja);

    QString m_typSpr;
    QString m_tabela;
    QString m_rok;
    QString m_okres;
    QDate m_koniecOkresu;
    // What S_SPRPOZ_TypAkt was opened for.
    QString m_typOtwarty;
    QDate m_koniecOtwarty;
    QHash<int, Pozycja> m_slownik;
    QHash<int, int> m_wazne;   // valid position -> its parent
    QSet<int> m_rodzice;       // parents of valid positions
    // The lists' positions, kept in step with them for the per-cell questions of the grid.
    QSet<int> m_sumy, m_boldy, m_blokowane, m_szare;
};

// Group sums into the report data set of a group with an engine made for this call.
bool SumujDlaGrupy(db::DataSet* raport, const QString& typSpr, const QString& tabela);
// One parent row's automatic sum: the children's PREV and CURR, each weighted by its MNOZNIKSUM.
bool WstawSumeAuto(db::DataSet* raport, int parent, QObject* owner);
// The report's parent positions with their depth (over every dictionary position) into a list
// table with ID_S_SPRPO and POZIOM.
void WypelnijListeSum(db::DataSet* raport, db::MemTable* lista, QObject* owner);
// Every automatic sum of the grid's report, the deepest parents first; false with an empty list.
bool PrzeliczSumyAutomatyczne(ui::DataGrid* grid, db::MemTable* lista, QObject* owner);
// The information that a rounded view is for reading only; with `przerwij` the current operation
// ends with the silent abort.
void KomunikatTylkoPodglad(bool przerwij);
// +1 for an amount of zero or more, -1 below zero.
int ZnakKwoty(double kwota);
