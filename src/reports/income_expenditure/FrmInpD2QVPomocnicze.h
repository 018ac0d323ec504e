#pragma once
// What the Rb-27S window's parts read of the current state (MemMain).

#include "core/data/MemMain.h"
#include "platform/db/datasets/MemTable.h"

#include <QString>

namespace inpd2 {

inline QString PoleMemMain(const char* pole)
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active() || m->IsEmpty())
        return {};
    const db::Field* f = m->FindField(QLatin1String(pole));
    return f ? f->AsString().trimmed() : QString();
}

inline int LiczbaMemMain(const char* pole)
{
    db::MemTable* m = BiezacyMemMain();
    if (!m || !m->Active() || m->IsEmpty())
        return 0;
    const db::Field* f = m->FindField(QLatin1String(pole));
    return f ? f->AsInteger() : 0;
}

} // namespace inpd2
