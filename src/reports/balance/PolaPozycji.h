#pragma once
// Small readings the balance positions' files share: a field of the current row, and the first or
// last day of MemMain's period.

#include "core/data/MemMain.h"
#include "core/services/Okresy.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/MemTable.h"

#include <QDate>

inline QString TekstPola(const db::DataSet& t, const char* pole)
{
    return t.FieldByName(QString::fromLatin1(pole)).AsString().trimmed();
}

inline int LiczbaPola(const db::DataSet& t, const char* pole)
{
    return t.FieldByName(QString::fromLatin1(pole)).AsInteger();
}

// The first (or last) day of the current period; a null date without MemMain.
inline QDate DzienOkresuMemMain(bool pierwszy)
{
    db::MemTable* memMain = BiezacyMemMain();
    if (!memMain)
        return {};
    const QString rok = memMain->FieldByName(QStringLiteral("ROK")).AsString();
    const QString okres = memMain->FieldByName(QStringLiteral("OKRES")).AsString();
    return pierwszy ? PoczatekOkresu(rok, okres) : KoniecOkresu(rok, okres);
}
