#pragma once
// The sum rows of an Rb-UN or Rb-UZ report: a row whose KOD some row names as its PARENT is a sum
// of its children, never typed. The lists are built once per loaded version (deepest first, so
// that one pass brings every ancestor up to date) and the amounts are added in whole grosze.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace db {
class DataSet;
}

class TSumyDrzewaUNZ {
public:
    // The sum rows and the bold rows of the rows now in `ds` (KOD, PARENT).
    void BudujListySum(db::DataSet& ds);
    bool JestSuma(const QString& kod) const { return m_sumySet.contains(kod.trimmed()); }
    bool JestBold(const QString& kod) const { return JestSuma(kod); }
    // Codes of the sum rows, deepest first.
    const QStringList& Sumy() const { return m_sumy; }
    // The sum row `kod` of `ds` set to the sum of its children in each of `kolumny`, as the rows
    // stand now (so the rows of Sumy(), in order, bring every ancestor up to date); written only
    // when its sum changed, left alone when `ds` does not hold it (another page's). The data set's
    // handlers are the caller's to silence.
    void WstawSumeAuto(db::DataSet& ds, const QString& kod, const QStringList& kolumny) const;

private:
    QStringList m_sumy;
    QSet<QString> m_sumySet;
};
