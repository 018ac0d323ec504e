#pragma once
// What the two public-debt entry windows share, on the framework's TFrmInpQV: the group's name over
// the body (lblOpis), the fixed amount grids with their movement table (ArrCtrls) and keys, the
// edits' error line, the editable state of a version (SetInpProp), the save of the one-row tables
// with every empty amount 0, the print of the report's fixed template and the workbooks (one
// report, or every report of the group code in the period).

#include "framework/entry/FrmInpQV.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>
#include <initializer_list>
#include <memory>

class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QToolButton;
class TPoleKwoty;
class TSiatkaKwotPRB;
class TdtmSprawQV_PRB;

namespace db {
class MemTable;
}

class TFrmInpPRBQV : public TFrmInpQV {
    Q_OBJECT
public:
    TFrmInpPRBQV(const QString& typ, QWidget* parent = nullptr);
    ~TFrmInpPRBQV() override;

    TdtmSprawQV_PRB* ModulPRB = nullptr;
    bool WidokZBufora = false;

    // ---- controls --------------------------------------------------------------------------
    QLabel* lblOpis = nullptr;
    QToolButton* EPodpisDrukButton = nullptr;
    QAction* ActionPodpis = nullptr;
    QToolButton* btnXlsx = nullptr;
    QMenu* XlsxMenu = nullptr;

    // The movement table: entry 0 holds at index p the rows per column of grid p, entry p the
    // grid's tab orders (TSiatkaKwotPRB::TabelaNawigacji).
    QVector<QVector<int>> ArrCtrls;

    // The report may be typed in now (open version, the user may modify).
    bool Edytowalny() const { return m_edytowalny; }
    // Amounts with decimals: the period ends on or after 2006-06-01.
    static bool Dziesietne();
    // "Grupa jednostek: " with the plan row's group code and short name.
    QString OpisGrupy() const;

    // ---- overrides -------------------------------------------------------------------------
    void PodlaczModulDanych() override;
    void OdswiezWidok() override;
    void UstawFokus() override;
    void PrzygotujDoZapisu() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void ZapiszPrzedUsunieciem() override;
    void DisableTabele() override;
    void EnableTabele() override;
    void PrzygotujWydruk() override;
    void BtnViewClick() override;
    QList<int> JednostkiWszystkichSprawozdan() override;
    // Closing: what is typed into the focused edit belongs to the final save.
    void done(int result) override;
    void EksportujJednostke(TEksportXlsx* zeszyt, int idQv) override;

    // ---- handlers --------------------------------------------------------------------------
    // The edit's key-down through the movement table; true when the key was consumed.
    bool Ed_KeyDown(TPoleKwoty* edycja, QKeyEvent* klawisz);
    void Ed_Enter(TPoleKwoty* edycja);
    void ActionPodpisExecute();
    void ActionPodpisUpdate();
    void Eksportdoxlsx1Click();
    void Eksportwszystkichsprawozda1Click();
    // Kind 0 the ordinary printout, 1 the electronically signed one.
    void DrukujSprawozdanie(int rodzaj);
    QString NazwaSzablonu(int rodzaj) const;

protected:
    // The body's grids, in the order of their pages (1, 2 …).
    QList<TSiatkaKwotPRB*> m_siatki;
    // The one-row tables the grids show, in the same order; the lists of PRBZ besides.
    virtual QList<db::MemTable*> TabeleJednowierszowe() const = 0;
    virtual QList<db::MemTable*> TabeleList() const { return {}; }
    // The sheet of a unit begun: its name (or "sheet" + number), the widths, METRYKA; the accounting
    // style's index.
    int ZacznijArkusz(TEksportXlsx* zeszyt, const QString& nazwaArkusza);
    // One row of texts; one row of a title and the amounts of the fields of a one-row table (0 for
    // a table without its row).
    static void WierszTekstow(TEksportXlsx* zeszyt, std::initializer_list<const char*> teksty);
    static void WierszKwot(TEksportXlsx* zeszyt, int styl, const QString& tytul, db::MemTable* t, const QStringList& pola);
    // A move past the first (1) or the last (2) edit of grid strona; nothing by default.
    virtual void PozaSiatka(int strona, int kierunek);
    // Made once the grids are in place: the movement table, the edits' events.
    void ZbudujNawigacje();
    // The tools over the body: the e-signature print and "Xlsx".
    QWidget* UtworzNarzedzia(QWidget* rodzic);

    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;
    void showEvent(QShowEvent* event) override;

private:
    bool m_edytowalny = false;
    bool m_pokazanoRaz = false;
    QHash<int, int> m_podtypyZeszytu;
};

// The opener both windows share: the report of the current unit and period for the plan row Podtyp
// (asked when 0); from the intake wizard the copy in the buffer slice IdBufora, read-only. The
// group names of the plan rows are on while the window is shown.
void OtworzInpPRB(const QString& typ, bool ZBufora, int Podtyp, int IdBufora,
                  const std::function<std::unique_ptr<TFrmInpPRBQV>()>& utworzOkno);
