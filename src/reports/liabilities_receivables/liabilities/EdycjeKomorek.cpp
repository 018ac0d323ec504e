/*
 * Lays out the cells of an amount grid, makes the edit or "X" label of a single cell, and works
 * out the list by which the keys move between edits. The place a cell gets in the cell list is its
 * tab order; the edit carries it as a property, and the navigation list is read by it.
 */
#include "reports/liabilities_receivables/liabilities/EdycjeKomorek.h"

#include "platform/ui/FieldBinders.h"

#include <QLabel>
#include <QWidget>

namespace komorki {

QList<Komorka> KomorkiWKolumnach(int wierszy, int kolumn, const PoleKomorki& pole)
{
    QList<Komorka> k;
    // Columns are the outer loop, so with 8 rows the cell of row 2, column 1 gets order 8 + 2 =
    // 10.
    for (int kolumna = 0; kolumna < kolumn; ++kolumna)
        for (int wiersz = 0; wiersz < wierszy; ++wiersz)
            k.append({pole(wiersz, kolumna), wiersz, kolumna, int(k.size())});
    return k;
}

ui::FieldLineEdit* UtworzEdycje(QWidget* rodzic, const Komorka& komorka, int szerokosc)
{
    auto* e = new ui::FieldLineEdit(rodzic);
    e->setObjectName(QStringLiteral("Ed_") + komorka.pole);
    e->setProperty("pole", komorka.pole);
    e->setProperty("tabOrder", komorka.kolejnosc);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(szerokosc);
    return e;
}

QLabel* UtworzKrzyzyk(QWidget* rodzic, const QString& pole, int szerokosc)
{
    auto* x = new QLabel(QStringLiteral("X"), rodzic);
    x->setObjectName(QStringLiteral("X_") + pole);
    x->setAlignment(Qt::AlignCenter);
    x->setMinimumWidth(szerokosc);
    x->hide();
    return x;
}

QVector<int> ListaNawigacji(int ostatniaKolejnosc, const QList<QWidget*>& edycjeWKolejnosci)
{
    // The first element is the last order, so order n is found at index n + 1.
    QVector<int> lista{ostatniaKolejnosc};
    for (QWidget* e : edycjeWKolejnosci) {
        int miejsce = -1;
        if (QWidget* rodzic = e ? e->parentWidget() : nullptr) {
            int indeks = 0;
            for (QObject* o : rodzic->children()) {
                // Layouts are children too; counting them would shift the places.
                if (!qobject_cast<QWidget*>(o))
                    continue;
                if (o == e) {
                    miejsce = indeks;
                    break;
                }
                ++indeks;
            }
        }
        lista << miejsce;
    }
    return lista;
}

} // namespace komorki
