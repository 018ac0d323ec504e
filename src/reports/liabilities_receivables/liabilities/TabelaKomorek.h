#pragma once
// A block of amount cells of a one-record form: the row captions at the left, the column captions
// above, one "Ed_" + field editor per cell (the field is the row code followed by the column's
// suffix), bound to one data source. The tab order runs down each column and then to the top of the
// next, and the block answers the list a navigation table keeps for its page. Written for the
// liabilities and receivables forms, whatever their layout.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QGridLayout;
class QWidget;

namespace db {
class DataSource;
}

namespace ui {
class FieldLineEdit;
}

struct WierszKomorek {
    QString kod;       // "E41": the fields are the code followed by each column's suffix
    QString podpis;    // "E41. dostaw towarów i usług"
};

struct KolumnaKomorek {
    QString sufiks;    // "" for the total column; with "%1" the pattern of the field, %1 the row code
    QString podpis;    // the heading, lines separated by "\n"
};

class TabelaKomorek {
public:
    // The editors, labels and layout are made inside `strona`, which holds nothing else of the
    // navigation (the indexes of the table are among its children).
    TabelaKomorek(QWidget* strona, const QList<WierszKomorek>& wiersze, const QList<KolumnaKomorek>& kolumny, int szerokoscKomorki = 84,
                  int szerokoscPodpisu = 220);

    QWidget* Strona() const { return m_strona; }
    // The editors in tab order (down each column).
    const QList<ui::FieldLineEdit*>& Pola() const { return m_pola; }
    ui::FieldLineEdit* Pole(const QString& pole) const;
    int WierszeWKolumnie() const { return m_wiersze; }
    // Binds every editor to its field of `zrodlo`.
    void Podlacz(db::DataSource* zrodlo);
    // The page's list of a navigation table: the highest tab order, then per tab order the index of
    // the editor among the page's children.
    QVector<int> ListaNawigacji() const;
    // Every editor writable and enabled, or read-only and disabled; white in both.
    void UstawEdycje(bool edycja, bool wylaczNieedytowalne = true);
    // A cell hidden behind an "X" (a cell the period's form does not have).
    void ZakryjKomorke(const QString& pole, bool zakryta);

private:
    QWidget* m_strona;
    QGridLayout* m_uklad;
    QList<ui::FieldLineEdit*> m_pola;
    int m_wiersze;
};
