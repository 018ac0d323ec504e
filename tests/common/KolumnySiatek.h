#pragma once
// What a clerk reads over a list's columns, as the windows' tests check it: every shown column wide
// enough for its title in the header's own font, and titled and filled in words rather than with
// the tables' field names ("DZIAL", "CountB", "Stamp") or the flags' "True" and "False".

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTableView>

namespace kolumny_siatek {

inline QString Tytul(const QTableView* v, int kolumna)
{
    return v->model() ? v->model()->headerData(kolumna, Qt::Horizontal).toString() : QString();
}

// The shown columns that are narrower than their titles: the title's widest line in the header's
// font and the style's header margin on both sides. Each as "title: width < needed".
inline QStringList ZaWaskie(const QTableView* v)
{
    QStringList out;
    const QHeaderView* h = v->horizontalHeader();
    const QFontMetrics fm(h->font());
    const int margines = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
    for (int k = 0; k < h->count(); ++k) {
        if (h->isSectionHidden(k))
            continue;
        const QString t = Tytul(v, k);
        const int potrzeba = fm.size(0, t).width() + 2 * margines;
        if (h->sectionSize(k) < potrzeba)
            out << QStringLiteral("%1: %2 < %3").arg(t).arg(h->sectionSize(k)).arg(potrzeba);
    }
    return out;
}

// A title that is a field's name as the table spells it: the same letters in any case, unless the
// title writes in lower case a name the table keeps in capitals ("Regon" over REGON is a word).
inline bool NazwaPola(const QString& tytul, const QString& pole)
{
    if (tytul.compare(pole, Qt::CaseInsensitive) != 0)
        return false;
    const bool tytulMaMale = tytul != tytul.toUpper();
    const bool poleMaMale = pole != pole.toUpper();
    return !(tytulMaMale && !poleMaMale);
}

// What the clerk would read wrongly in the shown columns of a list over the data set: a column
// without a title, a title that is a field name of the data set, a cell reading "True" or "False"
// (the first rows). `gdzie` names the list in each finding.
inline QStringList SurowePodpisy(const QTableView* v, const db::DataSet* ds, const QString& gdzie)
{
    QStringList out;
    const QHeaderView* h = v->horizontalHeader();
    const QAbstractItemModel* m = v->model();
    if (!m)
        return out;
    const QStringList pola = ds ? ds->FieldNames() : QStringList();
    for (int k = 0; k < h->count(); ++k) {
        if (h->isSectionHidden(k))
            continue;
        const QString t = Tytul(v, k);
        if (t.trimmed().isEmpty())
            out << gdzie + QStringLiteral(": kolumna %1 bez tytułu").arg(k);
        for (const QString& p : pola)
            if (NazwaPola(t.trimmed(), p))
                out << gdzie + QStringLiteral(": tytuł \"%1\" to nazwa pola").arg(t);
        for (int r = 0; r < std::min(m->rowCount(), 50); ++r) {
            const QString c = m->data(m->index(r, k)).toString();
            if (c == QLatin1String("True") || c == QLatin1String("False")) {
                out << gdzie + QStringLiteral(": \"%1\" w kolumnie \"%2\"").arg(c, t);
                break;
            }
        }
    }
    return out;
}

} // namespace kolumny_siatek
