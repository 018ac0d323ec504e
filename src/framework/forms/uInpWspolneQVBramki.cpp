// The edit gates the openers and the entry forms read: the unit's register flag and the register
// rows of the open report's unit over the period, and whether the chosen unit is a group.

#include "framework/forms/uInpWspolneQV.h"

#include "framework/store/dmSprawQV.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/ListyJednostek.h"
#include "core/data/dmMainQV.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

bool CzyEdycjaJednostki()
{
    TListyJednostek* listy = dtmMainQV ? dtmMainQV->Listy() : nullptr;
    if (!listy)
        return false;
    db::SqlQuery* dane = listy->rxqrQVDopAkt();
    // A query its owner keeps open stays open; one opened for the read is closed again.
    const bool otwarte = dane->Active();
    if (!otwarte)
        listy->OtworzDaneJednostki();
    const bool edycja = !dane->IsEmpty() && dane->FieldByName(QStringLiteral("EDYCJA")).AsString().trimmed() == QLatin1String("T");
    if (!otwarte)
        dane->Close();
    return edycja;
}

bool CzyEdycjaWOkresie(bool Wymus)
{
    if (Wymus)
        return true;
    TdtmSprawQV* m = dtmSprawAkt;
    if (!m || !m->MemSprawozd->Active() || m->MemSprawozd->IsEmpty())
        return true;
    db::SqlQuery q(m->BazaSlownikow());
    sprawqv::Otworz(q,
                    QStringLiteral("SELECT EDYCJA FROM QVDOP WHERE ID_QV = :ID_QV AND ID_VEK = :ID_VEK AND DPOCZ <= :DPOCZ "
                                   "AND DKON >= :DKON ORDER BY HISTORIA"),
                    {{"ID_QV", m->MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger()},
                     {"ID_VEK", m->MemSprawozd->FieldByName(QStringLiteral("ID_VEK")).AsInteger()},
                     {"DPOCZ", sprawqv::PoleMemMain("DPOCZ").toDate()},
                     {"DKON", sprawqv::PoleMemMain("DKON").toDate()}});
    if (q.IsEmpty())
        return true;
    q.Last();
    return q.FieldByName(QStringLiteral("EDYCJA")).AsString().trimmed() != QLatin1String("N");
}

bool CzyGrupaJednostek(db::Connection* slowniki)
{
    if (!slowniki)
        return false;
    db::SqlQuery q(slowniki);
    q.SetSQL(QStringLiteral("SELECT TYP_QV FROM QVOBS WHERE ID_QV = :ID_QV AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2"));
    q.ParamByName(QStringLiteral("ID_QV")).SetAsInteger(sprawqv::PoleMemMain("ID_QV").toInt());
    q.ParamByName(QStringLiteral("ROK")).SetAsString(sprawqv::PoleMemMain("ROK").toString().trimmed());
    q.ParamByName(QStringLiteral("OKRES")).SetAsString(sprawqv::PoleMemMain("OKRES").toString().trimmed());
    q.ParamByName(QStringLiteral("OKRES2")).SetAsInteger(sprawqv::PoleMemMain("Okres2").toInt());
    q.Open();
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("TYP_QV")).AsString().trimmed() == QLatin1String("G");
}
