/*
 * Finds which rows of a KOD and PARENT tree are sums and writes the totals of their children into
 * them. BudujListySum has to run first on the loaded rows, as it fills the list that callers walk,
 * deepest code first, calling WstawSumeAuto for each. Both methods move the data set's cursor, so
 * a caller that cares about its place must save and restore it.
 */
#include "reports/rb50_zz_debt_unz/unz/SumyDrzewaUNZ.h"

#include "platform/db/datasets/DataSet.h"

#include <algorithm>
#include <cmath>

namespace {

qint64 Grosze(const QVariant& kwota)
{
    // Rounded to the nearest grosz, because a stored 10.10 may be slightly off as a double; an
    // empty amount counts as 0.
    return kwota.isNull() ? 0 : std::llround(kwota.toDouble() * 100.0);
}

QString Pole(db::DataSet& ds, const char* nazwa)
{
    return ds.FieldByName(QString::fromLatin1(nazwa)).AsString().trimmed();
}

} // namespace

void TSumyDrzewaUNZ::BudujListySum(db::DataSet& ds)
{
    m_sumy.clear();
    m_sumySet.clear();
    QHash<QString, QString> rodzic;
    QSet<QString> kody;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString kod = Pole(ds, "KOD");
        kody.insert(kod);
        rodzic.insert(kod, Pole(ds, "PARENT"));
    }
    // A PARENT that names no row present makes no sum row, so the list holds only codes that can
    // be written to.
    for (auto it = rodzic.cbegin(); it != rodzic.cend(); ++it)
        if (!it.value().isEmpty() && kody.contains(it.value()))
            m_sumySet.insert(it.value());
    // A row's depth: one for each ancestor present; a parent missing from the rows counts one
    // level and ends the walk (as does a cycle).
    const auto glebokosc = [&](const QString& kod) {
        int g = 0;
        QSet<QString> widziane{kod};
        QString p = rodzic.value(kod);
        while (!p.isEmpty()) {
            ++g;
            if (!kody.contains(p) || widziane.contains(p))
                break;
            widziane.insert(p);
            p = rodzic.value(p);
        }
        return g;
    };
    QList<QPair<int, QString>> poziomy;
    for (const QString& s : std::as_const(m_sumySet))
        poziomy.append({glebokosc(s), s});
    // Equal depths are ordered by code, so the result does not depend on the hash set's own order.
    // With B under A and C under B, where C has children, the list is C, B, A.
    std::sort(poziomy.begin(), poziomy.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    for (const auto& p : poziomy)
        m_sumy.append(p.second);
    ds.First();
}

void TSumyDrzewaUNZ::WstawSumeAuto(db::DataSet& ds, const QString& kod, const QStringList& kolumny) const
{
    const QString rodzic = kod.trimmed();
    QList<qint64> suma(kolumny.size(), 0), biezaca;
    int rekord = -1;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString k = Pole(ds, "KOD");
        const bool dziecko = Pole(ds, "PARENT") == rodzic;
        if (k == rodzic && rekord < 0) {
            rekord = ds.RecNo();
            for (const QString& kolumna : kolumny)
                biezaca.append(Grosze(ds.FieldByName(kolumna).Value()));
        }
        // Only direct children are added; deeper rows arrive through their own sum row. Children
        // of 10.10 and 0.20 give 1010 + 20 = 1030, written as 10.30.
        if (dziecko)
            for (int i = 0; i < kolumny.size(); ++i)
                suma[i] += Grosze(ds.FieldByName(kolumny[i]).Value());
    }
    // A sum row on another page of the report is summed there; an unchanged one is not written.
    if (rekord < 0 || suma == biezaca)
        return;
    ds.SetRecNo(rekord);
    ds.Edit();
    for (int i = 0; i < kolumny.size(); ++i)
        ds.FieldByName(kolumny[i]).SetValue(double(suma[i]) / 100.0);
    ds.Post();
}
