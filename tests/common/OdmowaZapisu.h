#pragma once
// For the suites that make a save fail half-way: a trigger refusing every insert into a table (in
// both storage modes; dropped with "DROP TRIGGER T_ODMOWA"), and a row appended to a memory table.

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QStringList>
#include <QVariantList>

namespace odmowa {

inline void OdmowWstawiania(db::Connection* c, const QString& tabela)
{
    if (c->isServer()) {
        c->exec(QStringLiteral("CREATE EXCEPTION E_ODMOWA 'odmowa'"));
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA FOR %1 BEFORE INSERT AS BEGIN EXCEPTION E_ODMOWA; END").arg(tabela));
    } else {
        c->exec(QStringLiteral("CREATE TRIGGER T_ODMOWA BEFORE INSERT ON %1 BEGIN SELECT RAISE(ABORT, 'odmowa'); END").arg(tabela));
    }
}

inline void Dopisz(db::MemTable* t, const QStringList& pola, const QVariantList& wartosci)
{
    t->Append();
    for (int i = 0; i < pola.size(); ++i)
        t->FieldByName(pola[i]).SetValue(wartosci[i]);
    t->Post();
}

} // namespace odmowa
