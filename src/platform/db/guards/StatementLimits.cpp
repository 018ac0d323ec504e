/*
 * Holds one pointer per thread to the limits in force and sets it through nested scopes, each of
 * which puts back what it found; also estimates a row's memory.
 */
#include "platform/db/guards/StatementLimits.h"

#include "platform/db/datasets/DataSet.h"

#include <QByteArray>
#include <QString>

namespace db {

namespace {
thread_local StatementLimits* currentLimits = nullptr;
}

StatementLimits* StatementLimits::current()
{
    return currentLimits;
}

StatementLimits::Scope::Scope(StatementLimits* limits) : m_previous(currentLimits)
{
    currentLimits = limits;
}

StatementLimits::Scope::~Scope()
{
    // Scopes must end in reverse order, on the thread that began them.
    currentLimits = m_previous;
}

qint64 recordBytes(const Record& record)
{
    // The record, its shared pointer's block and its values; texts and blobs beside them.
    qint64 bytes = qint64(sizeof(Record)) + 16 + qint64(record.values.size()) * qint64(sizeof(QVariant));
    for (const QVariant& v : record.values) {
        // QString holds UTF-16, so a text of 10 characters adds 20 bytes to its QVariant.
        if (v.metaType().id() == QMetaType::QString)
            bytes += 2 * qint64(static_cast<const QString*>(v.constData())->size());
        else if (v.metaType().id() == QMetaType::QByteArray)
            bytes += qint64(static_cast<const QByteArray*>(v.constData())->size());
    }
    return bytes;
}

} // namespace db
