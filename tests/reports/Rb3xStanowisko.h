#pragma once
// One workstation shared by a Rb-3x window suite's cases of a storage mode: made at the first case
// that asks for it, made anew when a case asks for the other mode (the Firebird cases come last),
// given back by the suite's cleanupTestCase.

#include "OknaTestowe.h"

#include <memory>

namespace rb3xokno {

inline std::unique_ptr<oknatest::StanowiskoOkna>& Biezace()
{
    static std::unique_ptr<oknatest::StanowiskoOkna> s;
    return s;
}

inline oknatest::StanowiskoOkna& Stanowisko(const QString& engine, const QString& typ)
{
    static QString silnik;
    std::unique_ptr<oknatest::StanowiskoOkna>& s = Biezace();
    if (!s || silnik != engine || s->typ != typ) {
        s.reset();
        s = std::make_unique<oknatest::StanowiskoOkna>(engine, typ);
        silnik = engine;
    }
    return *s;
}

inline void Zwolnij()
{
    Biezace().reset();
}

} // namespace rb3xokno
