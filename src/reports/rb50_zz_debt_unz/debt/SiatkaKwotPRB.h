#pragma once
// A fixed grid of amount edits over one row of a public-debt table: the row titles in a column of
// their own on the left, the column headings (with the headings spanning several columns) and the
// edits in a horizontally scrolled box to their right. The edits are named "Ed_" + field, bound by
// the window, and their tab order runs down the columns.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QLabel;
class QScrollArea;
class TPoleKwoty;

namespace db {
class DataSource;
}

struct OpisSiatkiPRB {
    // A heading over the columns Od … Do (1-based) at level Poziom (0 the highest).
    struct Rozpiecie {
        QString Tekst;
        int Poziom;
        int Od;
        int Do;
    };
    QString Litera;                    // "N", "E" or "F"
    QStringList Wiersze;               // the row codes, top to bottom
    QStringList Sektory;               // the column suffixes, left to right
    QList<QStringList> TytulyWierszy;  // the lines of each row's title
    QList<QStringList> Naglowki;       // the lines of each column's heading
    QList<Rozpiecie> Rozpiecia;
    int PoziomyRozpiec = 0;            // levels of spanning headings
    int SzerokoscEdycji = 80;
    int SzerokoscTytulow = 230;
    int WysokoscWiersza = 44;
    int WysokoscNaglowkow = 50;        // the column headings' row
};

class TSiatkaKwotPRB : public QWidget {
    Q_OBJECT
public:
    TSiatkaKwotPRB(const OpisSiatkiPRB& opis, QWidget* parent = nullptr);

    // The edits in tab order: down the first column, then the next.
    const QList<TPoleKwoty*>& Edycje() const { return m_edycje; }
    TPoleKwoty* Edycja(const QString& pole) const;
    int Wiersze() const { return int(m_opis.Wiersze.size()); }
    // The movement table's entry of this grid: the highest tab order, then the place of the edit of
    // each tab order among its parent's controls.
    QVector<int> TabelaNawigacji() const;
    QScrollArea* Przewijanie() const { return m_przewijanie; }
    const OpisSiatkiPRB& Opis() const { return m_opis; }

    void Podlacz(db::DataSource* zrodlo);
    void UstawEdytowalne(bool edytowalne);

private:
    OpisSiatkiPRB m_opis;
    QList<TPoleKwoty*> m_edycje;
    QWidget* m_pola = nullptr;
    QScrollArea* m_przewijanie = nullptr;
};
