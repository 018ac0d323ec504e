// The open report's tables as the shared routines reach them: the type's data table by name, the
// verification module's data sources bound to the memory tables, the classification look-ups, and
// one record completed.

#include "framework/forms/uInpWspolneQV.h"

#include "framework/verification/DataModule1QV.h"
#include "framework/store/dmSprawQV.h"

#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"

#include "platform/db/datasets/DataSet.h"
#include "platform/db/datasets/MemTable.h"

#include <QList>
#include <QPair>

namespace {

// The name of the type's memory table before the data-table replacements.
QString NazwaTabeliPamieciTypu(const QString& typ)
{
    QString nazwa = typ.size() == 1 ? QStringLiteral("Mem") + typ + u'2' : QStringLiteral("Mem") + typ;
    if (nazwa == QLatin1String("MemN2") && CzyPostac2008(QStringLiteral("N")))
        nazwa = QStringLiteral("MemN21");
    return nazwa;
}

db::DataSet* SkladnikModuluSprawozdania(const QString& nazwa)
{
    return dtmSprawAkt ? dtmSprawAkt->findChild<db::DataSet*>(nazwa) : nullptr;
}

// The verification module's data sources of a type and the memory tables they read.
QList<QPair<QString, QString>> ZrodlaWeryfikacjiTypu(const QString& typ)
{
    if (typ == QLatin1String("D") || typ == QLatin1String("W"))
        return {{"D2", "MemD2"}, {"W2", "MemW2"}};
    if (typ == QLatin1String("N") && CzyPostac2008(typ))
        return {{"N21", "MemN21"}, {"N21B", "MemN21B"}};
    if (typ == QLatin1String("ZN"))
        return {{"ZN2", "MemZN2"}, {"ZN2N", "MemZN2N"}};
    if (typ == QLatin1String("Z") || typ == QLatin1String("N"))
        return {{"Z2", "MemZ2"}, {"Z2KP", "MemZ2KP"}, {"N2", "MemN2"}};
    if (CzyRB(typ))
        return {{"Rb30", "MemRB30"}, {"Rb31", "MemRB31"}, {"Rb32", "MemRB32"}, {"Rb33", "MemRB33"}};
    if (CzyDlugPubliczny(typ))
        return {{"PRBN", "MemPRBN"}};
    if (typ == QLatin1String("ST"))
        return {{"ST", "MemST"}};
    if (typ == QLatin1String("P") || typ == QLatin1String("U"))
        return {{"P2", "MemP2"}, {"U2", "MemU2"}};
    // Both balance sheets are verified by the rules of the unit sheet.
    if (typ == QLatin1String("BILJ"))
        return {{"BILJ", "MemBILJ"}};
    if (typ == QLatin1String("BILL"))
        return {{"BILJ", "MemBILL"}};
    return {};
}

} // namespace

db::DataSet* ZnajdzTabeleDanych(const QString& TYPSPR)
{
    QString nazwa = NazwaTabeliPamieciTypu(TYPSPR);
    if (nazwa == QLatin1String("MemPRBZ"))
        nazwa = QStringLiteral("MemPRBZE");
    else if (nazwa == QLatin1String("MemZN"))
        nazwa = QStringLiteral("MemZN2");
    else if (nazwa.toUpper() == QLatin1String("MEMUN") || nazwa.toUpper() == QLatin1String("MEMUZ"))
        nazwa = QStringLiteral("MemUNZ");
    return SkladnikModuluSprawozdania(nazwa);
}

db::MemTable* ZnajdzTabelePamieci(const QString& TYPSPR)
{
    return dynamic_cast<db::MemTable*>(SkladnikModuluSprawozdania(NazwaTabeliPamieciTypu(TYPSPR)));
}

bool PodlaczModulWeryfikacji(const QString& TYPSPR)
{
    if (!UtworzModulBledow())
        return false;
    for (const auto& [zrodlo, tabela] : ZrodlaWeryfikacjiTypu(TYPSPR))
        DataModule1QV->PowiazZrodlo(zrodlo, SkladnikModuluSprawozdania(tabela));
    return true;
}

void OtworzSlownikiKlasyfikacji(const QString& TYPSPR)
{
    const QString typ = TYPSPR.toUpper();
    TdtmSprawQV* m = dtmSprawAkt;
    if (!m || !(typ == QLatin1String("D") || typ == QLatin1String("NWS") || typ == QLatin1String("W") || CzyRB(typ)))
        return;
    m->OtworzDzialy();
    m->OtworzRozdzialy(TYPSPR);
    m->OtworzGrupyParagrafow();
    // The Rb-3x reports use the paragraphs of the kind "S"; the others the supervising unit's kind,
    // which the module fills in for an empty one.
    const QString rodzaj = CzyRB3x(typ) ? QStringLiteral("S") : QString();
    m->OtworzParagrafyDochodow(rodzaj);
    m->OtworzParagrafyWydatkow(rodzaj);
    m->OtworzParagrafyWydatkow4();
    m->OtworzParagrafyDochodow4();
}

void UzupelnijRekord(db::DataSet* ds)
{
    if (!ds)
        return;
    if (!ds->Active())
        ds->Open();
    if (ds->State() == db::DataSetState::Edit || ds->State() == db::DataSetState::Insert)
        ds->Post();
    if (ds->RecordCount() > 0)
        ds->Edit();
    else
        ds->Append();
    ZerujPustePola(ds);
    ds->Post();
}
