#pragma once
// The entry window of "PRBZ", the report on the liabilities of a group of units by debt title and on
// the sureties and guarantees they granted: four pages over the report module's tables, the fixed
// grids of MemPRBZE (8 x 12) and MEmPRBZF (7 x 6), the list of issued securities (MemPRBZP) and the
// list of foreign credits (MEmPRBZK). Nothing is summed; a list row is checked before it is posted.

#include "reports/rb50_zz_debt_unz/debt/FrmInpPRBQV.h"

class QMenu;
class QTabWidget;

namespace db {
class DataSet;
class DataSource;
class MemTable;
} // namespace db

namespace ui {
class DataGrid;
class LookupList;
} // namespace ui

class TfrmInpPRBZQV : public TFrmInpPRBQV {
    Q_OBJECT
public:
    explicit TfrmInpPRBZQV(QWidget* parent = nullptr);
    ~TfrmInpPRBZQV() override;

    QTabWidget* PCtrl = nullptr;
    QWidget *tsE = nullptr, *tsF = nullptr, *tsPW = nullptr, *tsKZ = nullptr;
    TSiatkaKwotPRB* SiatkaE = nullptr;
    TSiatkaKwotPRB* SiatkaF = nullptr;
    ui::DataGrid* GridPW = nullptr;
    ui::DataGrid* GridKZ = nullptr;
    // The kind of instrument over GridPW's kind column, hidden until the check shows it.
    ui::LookupList* RXLookPI = nullptr;
    // The currency menu of both lists.
    QMenu* PopupMenu1 = nullptr;
    // The instrument kinds offered ("skrot", "nazwa"): s and z.
    db::MemTable* MemRodzajeInstrumentow = nullptr;

    // The list handlers act only while this holds (off while the window loads or saves).
    bool ObslugaZdarzen = false;
    // A row was inserted since the last renumbering of its list.
    bool WstawionoPW = true;
    bool WstawionoKZ = true;

    // ---- overrides -------------------------------------------------------------------------
    void PodlaczModulDanych() override;
    void OdswiezWidok() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void ZapiszSprawozdanie(bool Sumuj) override;
    void DodajArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza) override;

    // ---- handlers --------------------------------------------------------------------------
    void PCtrlChange(int strona);
    void GridPWKeyDown(int& klawisz, Qt::KeyboardModifiers modyfikatory);
    void GridKZKeyDown(int& klawisz, Qt::KeyboardModifiers modyfikatory);
    void RXLookPICloseUp();
    // A currency of the menu ("EUR - Euro" …): its code into the current row of the page's list.
    void PLN1Click(const QString& pozycja);
    // The kind of instrument of GridPW's current row checked (only on the kind column of an open
    // version): one missing from the dictionary is refused with "Podaj wartość ze słownika." unless
    // forced; missing or forced, the kind becomes "s" and the list drops down.
    void SprawdzRodzajInstrumentu(bool wymus);
    // Binds and unbinds the lists' events.
    void PodlaczObslugeList();
    void OdlaczObslugeList();

    void MemPRBZPBeforePost(db::DataSet& ds);
    void MEmPRBZKBeforePost(db::DataSet& ds);

protected:
    QList<db::MemTable*> TabeleJednowierszowe() const override;
    QList<db::MemTable*> TabeleList() const override;
    void PozaSiatka(int strona, int kierunek) override;
    void showEvent(QShowEvent* event) override;

private:
    bool ObslugaAktywna() const;
    // The failing check of a list: its page, its grid on the column, the warning box, the post
    // aborted.
    [[noreturn]] void OdrzucWiersz(QWidget* strona, ui::DataGrid* grid, const QString& pole, const QString& komunikat);
    void PokazMenuWalut();
    ui::DataGrid* UtworzListe(QWidget* strona, const char* nazwa);
    bool m_obslugaList = false;
};

// Opens PRBZ of the current unit and period for the plan row Podtyp; from the intake wizard the copy
// in the buffer slice IdBufora, read-only.
void OtworzInpPRBZ(bool ZBufora, int Podtyp, int IdBufora);
