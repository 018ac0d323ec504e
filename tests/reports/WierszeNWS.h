#pragma once
// For the Rb-28NWS suites: the rows of the report module's memory tables (rows, chapter and section
// sums) as short texts to compare.

#include "platform/db/datasets/MemTable.h"

#include <QStringList>

namespace nwstest {

// The rows the table shows as "DZIAL[/ROZDZIAL/PAR] R1 R4" (a section table has its section alone).
inline QStringList WierszeKwot(db::MemTable* m)
{
    QStringList w;
    const bool rozdzial = m->FindField(QStringLiteral("ROZDZIAL"));
    for (int i = 0; i < m->RecordCount(); ++i) {
        QString k = m->valueAt(i, m->fieldIndex(QStringLiteral("DZIAL"))).toString();
        if (rozdzial)
            k += u'/' + m->valueAt(i, m->fieldIndex(QStringLiteral("ROZDZIAL"))).toString() + u'/' +
                 m->valueAt(i, m->fieldIndex(QStringLiteral("PAR"))).toString();
        w << QStringLiteral("%1 %2 %3")
                 .arg(k)
                 .arg(m->valueAt(i, m->fieldIndex(QStringLiteral("R1"))).toDouble())
                 .arg(m->valueAt(i, m->fieldIndex(QStringLiteral("R4"))).toDouble());
    }
    return w;
}

} // namespace nwstest
