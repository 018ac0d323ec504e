#pragma once
// The lost-incomes entry window ("Wnioski o przyznanie części subwencji rekompensującej utracone
// dochody j.o."): the entry-form base with the version's row (MemU2) on the pages of PCtrl, in the
// layout of its year: "Część I", "Część II" and "Część III" before 2003, "Część I (G)" and
// "Część II (H I J)" from 2003. It computes nothing: the totals are typed and verified.

#include "reports/liabilities_receivables/one_row/OknoPU.h"

#include <QList>
#include <QString>
#include <QVariant>

class QTabWidget;

namespace ui {
class FieldLineEdit;
}

class TFrmInpU2QV : public TFrmInpPUQV {
    Q_OBJECT
public:
    explicit TFrmInpU2QV(QWidget* parent = nullptr);
    ~TFrmInpU2QV() override;

    bool PostacOd2003 = false;   // the year is "03" or later
    QTabWidget* PCtrl = nullptr;

    // The page of the caption, its index in PCtrl (-1: none).
    int Strona(const QString& tytul) const;
    // The amount edit of a column in the current layout.
    ui::FieldLineEdit* Edycja(const QString& kolumna) const;

    // ---- overrides of the base -------------------------------------------------------------
    // The correction; from 2003 the columns the layout has no edit for become 0.
    void BtnKorClick() override;
    QList<ui::FieldLineEdit*> WszystkieEdycje() const override { return m_edycje; }
    QList<ui::FieldLineEdit*> EdycjeUkladu() const override;
    void UstawFokus() override;

    QString SzablonOkresu(int rodzaj) const override;
    static QString NazwaSzablonu(bool postacOd2003, int rodzaj);

    void FormKeyDown(QWidget* kontrolka, int& Key);

    // The columns of QVU2 without an edit in the layout from 2003.
    static const QStringList& KolumnyBezEdycjiOd2003();

protected:
    void PoPokazaniu() override;
    bool eventFilter(QObject* obiekt, QEvent* zdarzenie) override;

private:
    void UtworzStrone(const QString& tytul, const QString& przedrostek, const QList<QPair<const char*, const char*>>& pola);
    void UstawPierwszaStrone();

    QList<ui::FieldLineEdit*> m_edycje;
};

// The opener of the main window ("OtworzInpU2") and of the import wizard: only in the half-year and
// the year ("2", "4"); with Kreator the report of the buffer slice IdBufora.
void OtworzInpU2(bool Kreator, int IdBufora);
