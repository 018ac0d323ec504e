#pragma once
// The amounts a clerk reads in a window, as the windows' tests check them: every shown amount column
// of a grid, and every amount cell of the sums under it, wide enough for the largest amount an entry
// window takes, "-9 999 999 999,99", in the control's own font, so that no leading digit is cut off;
// and the amount columns taking the width a larger window gives, instead of leaving it empty.

#include "platform/db/datasets/Field.h"
#include "platform/db/forms/DataSetModel.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataGridAmounts.h"
#include "platform/ui/FieldBinders.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QTableView>
#include <QWidget>

#include <algorithm>

namespace kolumny_kwot {

inline QString NajwiekszaKwota()
{
    return QStringLiteral("-9 999 999 999,99");
}

// An amount: a floating-point field shown with two decimals, whatever its display pattern.
inline bool PoleKwoty(const db::Field* f)
{
    return f && f->DataType() == db::FieldType::Float && f->displayTextOf(-9999999999.99).endsWith(QLatin1String(",99"));
}

// The widest of the largest amount and the field's own text of it, in the font.
inline int SzerokoscKwoty(const QFont& font, const db::Field* f)
{
    const QFontMetrics fm(font);
    return std::max(fm.horizontalAdvance(NajwiekszaKwota()), fm.horizontalAdvance(f->displayTextOf(-9999999999.99)));
}

// The field a column of the list shows: the grid's column field, or the field of a data set's model.
inline const db::Field* PoleKolumny(const QTableView* v, int kolumna)
{
    if (const auto* siatka = qobject_cast<const ui::DataGrid*>(v))
        return siatka->columnField(kolumna);
    const auto* model = qobject_cast<const db::DataSetModel*>(v->model());
    const db::DataSet* ds = model ? model->dataSet() : nullptr;
    const int pole = model ? model->fieldIndexOfColumn(kolumna) : -1;
    return ds && ds->Active() && pole >= 0 && pole < ds->FieldCount() ? &ds->Fields(pole) : nullptr;
}

// The blank a cell keeps on each side of its text.
inline int MarginesKomorki(const QTableView* v)
{
    if (qobject_cast<const ui::DataGrid*>(v))
        return ui::DataGrid::CellTextMargin;
    return v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
}

inline bool KolumnaKwoty(const QTableView* v, int kolumna)
{
    return !v->isColumnHidden(kolumna) && PoleKwoty(PoleKolumny(v, kolumna));
}

// The shown amount columns too narrow for the largest amount, each as "title: width < needed".
inline QStringList UcieteKolumny(const QTableView* v)
{
    QStringList out;
    if (!v->model())
        return out;
    const QHeaderView* h = v->horizontalHeader();
    for (int k = 0; k < h->count(); ++k) {
        if (!KolumnaKwoty(v, k))
            continue;
        const int potrzeba = SzerokoscKwoty(v->font(), PoleKolumny(v, k)) + 2 * MarginesKomorki(v);
        if (h->sectionSize(k) < potrzeba)
            out << QStringLiteral("kolumna \"%1\": %2 < %3")
                       .arg(v->model()->headerData(k, Qt::Horizontal).toString())
                       .arg(h->sectionSize(k))
                       .arg(potrzeba);
    }
    return out;
}

// Whether the list has an amount column and leaves an empty strip right of its last column.
inline bool PustoZPrawej(const QTableView* v)
{
    if (!v->model())
        return false;
    const QHeaderView* h = v->horizontalHeader();
    int kwot = 0;
    for (int k = 0; k < h->count(); ++k)
        kwot += KolumnaKwoty(v, k) ? 1 : 0;
    return kwot > 0 && h->length() < v->viewport()->width() - 1;
}

// The room a line edit gives its text.
inline int MiejsceNaTekst(const QLineEdit* e)
{
    return ui::lineEditTextRoom(e);
}

// The shown amount cells of the window's sums (edits of one amount field each) too narrow for the
// largest amount, each as "name: room < needed".
inline QStringList UcieteSumy(const QWidget* okno)
{
    QStringList out;
    for (const ui::FieldLineEdit* e : okno->findChildren<ui::FieldLineEdit*>()) {
        if (!e->isVisible() || !PoleKwoty(e->field()))
            continue;
        const int potrzeba = SzerokoscKwoty(e->font(), e->field());
        if (MiejsceNaTekst(e) < potrzeba)
            out << QStringLiteral("pole \"%1\": %2 < %3").arg(e->objectName()).arg(MiejsceNaTekst(e)).arg(potrzeba);
    }
    return out;
}

// Whether the clerk sees a list of the window (shown, or on a tab one click away).
using NaWidoku = bool (*)(const QWidget* lista, const QWidget* okno);

inline QString Nazwa(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The amounts of the window cut off at its size: amount columns of the lists the clerk sees and
// shown sum cells, each with the window's class and the list's name.
inline QStringList UcieteKwotyOkna(const QWidget* okno, NaWidoku naWidoku)
{
    QStringList out;
    const QString gdzie = QString::fromLatin1(okno->metaObject()->className());
    for (const QTableView* v : okno->findChildren<QTableView*>())
        if (naWidoku(v, okno))
            for (const QString& k : UcieteKolumny(v))
                out << gdzie + u' ' + Nazwa(v) + QStringLiteral(": ") + k;
    for (const QString& s : UcieteSumy(okno))
        out << gdzie + QStringLiteral(": ") + s;
    return out;
}

// The shown lists of amounts that leave the width of a larger window empty.
inline QStringList PustoZPrawejOkna(const QWidget* okno, NaWidoku naWidoku)
{
    QStringList out;
    for (const QTableView* v : okno->findChildren<QTableView*>())
        if (v->isVisible() && naWidoku(v, okno) && PustoZPrawej(v))
            out << QString::fromLatin1(okno->metaObject()->className()) + u' ' + Nazwa(v) +
                       QStringLiteral(": kolumny kwot nie zajmują szerokości okna");
    return out;
}

} // namespace kolumny_kwot
