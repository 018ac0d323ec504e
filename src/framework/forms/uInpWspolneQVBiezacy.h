#pragma once
// What the shared entry operations read of the open report: the report module in use and the
// current row of its versions (MemSprawozd).

#include "framework/store/dmSprawQV.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "platform/db/datasets/MemTable.h"

namespace inpqv {

inline TdtmSprawQV& Modul()
{
    if (!dtmSprawAkt)
        throw Exception(QStringLiteral("Brak otwartego sprawozdania"));
    return *dtmSprawAkt;
}

inline db::MemTable& Naglowek()
{
    return *Modul().MemSprawozd;
}

inline db::Field& PoleNaglowka(const char* nazwa)
{
    return Naglowek().FieldByName(QString::fromLatin1(nazwa));
}

inline QString TypNaglowka()
{
    return PoleNaglowka("TYPSPR").AsString().trimmed();
}

// Ends a pending edit by posting it.
inline void ZatwierdzEdycje(db::DataSet& ds)
{
    if (ds.State() == db::DataSetState::Edit || ds.State() == db::DataSetState::Insert)
        ds.Post();
}

// The current version is open: its approval date is empty or not after 1999-01-01.
inline bool WersjaOtwarta()
{
    db::MemTable& n = Naglowek();
    return n.Active() && !n.IsEmpty() && !sprawqv::DataZatwierdzenia(n.FieldByName(QStringLiteral("DATAZAK")).Value());
}

} // namespace inpqv
