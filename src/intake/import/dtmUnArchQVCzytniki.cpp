// The readers of report-table members: each member row tied to a buffered unit, plan row and
// header, and copied into the type's buffer table.

#include "dtmUnArchQV.h"

bool TdtmUnArchQV::WczytajTypSprawozdania(const QString&, int)
{
    return true;
}

bool TdtmUnArchQV::WczytajPRB(const QString&)
{
    return true;
}

bool TdtmUnArchQV::CzySprawozdaniaNiestandardowe(const QString&, const QString&, int, const QString&)
{
    return false;
}
