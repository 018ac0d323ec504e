#pragma once
// The Rb-PDP entry window ("Sprawozdanie z wykonania podstawowych dochodów podatkowych j.org."): the
// entry-form base with one fixed grid of edits over the version's row (MemP2), laid out as the
// period's form has it: the older grid pnlPDP, or from 2018 pnlPDP1 with the column of the earlier
// years' decisions. It fills the rows from the unit's own Rb-27S, sums a group's report from its
// members, prints through the template of its period and moves between its edits from the keyboard.

#include "reports/liabilities_receivables/one_row/OknoPU.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class QLabel;
class QPushButton;

namespace ui {
class FieldLineEdit;
class FieldMemo;
} // namespace ui

// What the period shows, decided once from its year and its last day.
struct UkladPDP {
    bool KolumnyU6U7 = false;    // the year is "03" or later
    bool PostacOd2005 = false;   // ends on or after 2005-09-30: the decisions column
    bool Od2006 = false;         // ends on or after 2006-06-01: remission and instalments instead of the totals
    bool Od2018 = false;         // ends on or after 2018-01-01: the panel with the earlier years' decisions
    static UkladPDP Okresu(const QString& rok, const QDate& koniec);
};

class TFrmInpP2QV : public TFrmInpPUQV {
    Q_OBJECT
public:
    explicit TFrmInpP2QV(QWidget* parent = nullptr);
    ~TFrmInpP2QV() override;

    bool Grupa = false;     // the current unit is a group of units
    bool PostacOd2005 = false;
    bool KolumnyU6U7 = false;
    UkladPDP Uklad;

    QWidget* pnlPDP = nullptr;
    QWidget* pnlPDP1 = nullptr;
    QWidget* Panel14 = nullptr;   // the heads of remission and instalments (older panel)
    QLabel* Label4 = nullptr;     // the head of the decisions column (older panel)
    QPushButton* ButtonSum = nullptr;

    // The amount edit of a column in the visible panel.
    ui::FieldLineEdit* Edycja(const QString& kolumna) const;
    // The amount edits of a panel, in its tab order.
    const QList<ui::FieldLineEdit*>& EdycjePanelu(bool panel2018) const { return panel2018 ? m_edycje2018 : m_edycje; }

    // ---- overrides of the base -------------------------------------------------------------
    QList<ui::FieldLineEdit*> WszystkieEdycje() const override { return m_edycje + m_edycje2018; }
    QList<ui::FieldLineEdit*> EdycjeUkladu() const override { return EdycjePanelu(Uklad.Od2018); }
    void PodlaczModulDanych() override;
    void ZapiszTabeleDanych(bool ZachowajBeforePost) override;
    void OdswiezWidok() override;
    void UstawFokus() override;

    QString SzablonOkresu(int rodzaj) const override;
    static QString NazwaSzablonu(const QDate& koniecOkresu, int rodzaj);

    // ---- handlers ----------------------------------------------------------------------------
    // "Wstaw sumy z sprawozdania o dochodach": after the question, the rows from the unit's Rb-27S.
    void ButtonSumClick();
    // The group's report summed from its members into the form's row (saved with the next save).
    void WstawSumyZGrupy();
    QVariant frReport1GetValue(const QString& nazwa);
    // A keystroke on the form or one of its amount edits; a consumed key becomes 0.
    void FormKeyDown(QWidget* kontrolka, int& Key, Qt::KeyboardModifiers Shift);
    // The number of controls an arrow moves over in the oldest grid, by the tab order t.
    static int RuchyStrzalki(bool wDol, bool od2003, int t);

protected:
    void PoPokazaniu() override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    QWidget* UtworzPanel(bool panel2018);
    void ZastosujUklad();
    void KlawiszStarejSiatki(QWidget* kontrolka, int& Key, Qt::KeyboardModifiers Shift);
    ui::FieldLineEdit* OstatniePole() const;

    QList<ui::FieldLineEdit*> m_edycje;       // pnlPDP
    QList<ui::FieldLineEdit*> m_edycje2018;   // pnlPDP1
    QList<ui::FieldMemo*> m_uzasadnienia;     // "UZASADNIENIE KOREKTY" of each panel
    QList<QWidget*> m_naglowkiDecyzji2018;    // the 2018 panel's heads of the decisions columns
};

// The opener of the main window ("OtworzInpP2") and of the import wizard: only in the half-year and
// the year ("2", "4"); with Kreator the report of the buffer slice IdBufora.
void OtworzInpP2(bool Kreator, int IdBufora);
