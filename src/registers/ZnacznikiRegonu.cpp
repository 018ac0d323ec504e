/*
 * Works out the warning mark for a print variable from the current record, matching the variable's
 * name without regard to case; a closed or empty data set gives no mark.
 */
#include "ZnacznikiRegonu.h"

#include "core/services/Regon.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/Field.h"

QVariant ZnacznikRegonu(const QString& zmienna, const db::DataSet& dane)
{
    if (!dane.Active() || dane.IsEmpty())
        return {};
    const QString nazwa = zmienna.toLower();
    if (nazwa == QLatin1String("r1")) {
        const db::Field* f = dane.FindField(QStringLiteral("REGON"));
        TREGON regon(f ? f->AsString().trimmed() : QString());
        return regon.Sprawdz() ? QVariant() : QVariant(QStringLiteral("!"));
    }
    if (nazwa == QLatin1String("r2")) {
        const db::Field* f = dane.FindField(QStringLiteral("REGON_2"));
        // A missing field reads as empty text, whose length 0 is not 5, so it is marked too.
        return (f ? f->AsString().trimmed() : QString()).size() == 5 ? QVariant() : QVariant(QStringLiteral("!"));
    }
    return {};
}
