#pragma once
// Small helpers the files of the plan of reports share (the statements and the current state as the
// report store's files reach them).

#include "framework/store/dmSprawQVPomocnicze.h"

namespace plan {

using sprawqv::Otworz;
using sprawqv::Parametry;
using sprawqv::Wykonaj;

// The summary marker of Rb-30 to Rb-32 in VAL2, and the other item of "Rodzaj sprawozdania".
inline const QString kZbiorcze = QStringLiteral("Zbiorcze");
inline const QString kSkladnik = QStringLiteral("Składnik zbiorczego / Pojedyncze");
// An empty text bound as such, not as NULL.
inline const QString kPusty = QStringLiteral("");

inline QVariant PoleStanu(const char* nazwa)
{
    return sprawqv::PoleMemMain(nazwa);
}

inline QString TekstStanu(const char* nazwa)
{
    return PoleStanu(nazwa).toString().trimmed();
}

} // namespace plan
