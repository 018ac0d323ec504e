// The fund-changes window's printouts: the rows of the rounding, the remarks page only where
// something is remarked, and the template variables of this statement.

#include "reports/balance/fund_changes/InpFJQV.h"
#include "reports/balance/fund_changes/dmSprawQV_FJ.h"

#include "core/data/FQutilsSprawozdania.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/report/Report.h"

db::MemTable* TFrmInpFJQV::WierszeWydruku() const
{
    return Zaokraglenie() == 0 ? ModulFJ->MemFJ : ModulFJ->MemFJR;
}

bool TFrmInpFJQV::BezStronyUwag() const
{
    if (TFrmInpPozycjiQV::BezStronyUwag())
        return true;
    const db::MemTable* naglowek = ModulFJ->MemSprawozd;
    const db::Field* uwagiNaglowka = naglowek->Active() && !naglowek->IsEmpty() ? naglowek->FindField(QStringLiteral("UWAGI")) : nullptr;
    if (uwagiNaglowka && !uwagiNaglowka->AsString().trimmed().isEmpty())
        return false;
    db::MemTable* uwagi = ModulFJ->MemUwagi;
    for (int r = 0; uwagi->Active() && r < uwagi->RecordCount(); ++r)
        if (!uwagi->valueAt(r, uwagi->FieldByName(QStringLiteral("UWAGIM1")).Index()).toString().trimmed().isEmpty())
            return false;
    return !SaUwagi(WierszeWydruku());
}

void TFrmInpFJQV::DodajZmienneWydruku()
{
    // This statement's own variables: the layout from 2008-10-01 and the grid test's empty value;
    // every other one is the base's.
    report::Report& r = frReport1();
    const report::VariableHandler bazowe = r.variableHandler();
    const bool wzor = Wzor2008;
    r.setVariableHandler([bazowe, wzor](const QString& nazwa) -> QVariant {
        if (nazwa.compare(QLatin1String("JESTOD2008KW4"), Qt::CaseInsensitive) == 0)
            return wzor;
        if (nazwa == QLatin1String("_TESTGRID"))
            return QString();
        return bazowe ? bazowe(nazwa) : QVariant();
    });
}
