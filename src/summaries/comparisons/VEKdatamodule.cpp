/*
 * Finds the global data module's connection and moves a module's direct child queries onto it.
 */
#include "VEKdatamodule.h"

#include "core/data/dmMainQV.h"

#include "platform/db/datasets/SqlQuery.h"

TDataModuleVEK::TDataModuleVEK(QObject* owner) : QObject(owner)
{
    PrzypiszBaze();
}

db::Connection* TDataModuleVEK::Baza()
{
    return dtmMainQV ? dtmMainQV->DB_QV() : nullptr;
}

void TDataModuleVEK::PrzypiszBaze()
{
    for (db::SqlQuery* q : findChildren<db::SqlQuery*>(QString(), Qt::FindDirectChildrenOnly)) {
        try {
            q->Close();
        } catch (...) {
        }
        // Without the global data module Baza gives null, and the queries are left with no
        // connection.
        q->SetConnection(Baza());
    }
}
