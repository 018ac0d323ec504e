#pragma once
// How report modules are taken and released: a use counter per module, the module made on first
// use and freed when the count comes back to zero, and dtmSprawAkt following every acquisition.
// Each family instantiates the pair once (UtworzModulDW / ZwolnijModulDW ...) and registers itself
// for the report types it keeps, so the opening finds the family of a type.

#include "framework/store/dmSprawQV.h"

#include <functional>

// The counter and the module of one family; the family names the messages of its failures.
class TLicznikModulu {
public:
    using Fabryka = std::function<TdtmSprawQV*()>;

    // Makes the module on first use (hourglass meanwhile), counts the user and makes the module the
    // one in use. A failure shows `bladUtworzenia` and answers false.
    bool Utworz(const Fabryka& fabryka, const QString& bladUtworzenia);
    // Counts the user off; at zero frees the module and clears dtmSprawAkt when it pointed at it. A
    // module still used by another caller stays. A failure shows `bladZwolnienia`, false.
    bool Zwolnij(const QString& bladZwolnienia);

    TdtmSprawQV* Modul() const { return m_modul; }
    int Licznik() const { return m_licznik; }

private:
    TdtmSprawQV* m_modul = nullptr;
    int m_licznik = 0;
};

// The pair of one family, typed by its module class.
template <class Modul>
class TModulRodziny {
public:
    bool Utworz(const QString& bladUtworzenia)
    {
        return m_licznik.Utworz([] { return new Modul(); }, bladUtworzenia);
    }
    bool Zwolnij(const QString& bladZwolnienia) { return m_licznik.Zwolnij(bladZwolnienia); }
    Modul* Instancja() const { return static_cast<Modul*>(m_licznik.Modul()); }
    int Licznik() const { return m_licznik.Licznik(); }

private:
    TLicznikModulu m_licznik;
};

// The families by the report types they keep, in the order the opening tries them: the first whose
// test holds for the type is taken.
enum class KolejnoscRodziny {
    DW = 1, N21Wg2008, N21, ZN2, ZN, RB, PRB, NWS, Bil, PU, RbST, ZS, FJ, WS, UNZ
};

struct RodzinaSprawozdan {
    KolejnoscRodziny Kolejnosc = KolejnoscRodziny::DW;
    std::function<bool(const QString& typ)> Obejmuje;
    std::function<bool(const QString& typ)> Utworz;
    std::function<bool()> Zwolnij;   // empty: the module stays for the run
    // Fills the rows of a just created first version (the position-tree families); empty: a new
    // report starts empty. Runs inside the creation's transaction; false undoes the creation.
    std::function<bool(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                       int okres2)>
        GenerujNowe = nullptr;
};

// A family registers once when it is built; registering its place again replaces the entry.
void ZarejestrujRodzine(const RodzinaSprawozdan& rodzina);
void WyrejestrujRodzine(KolejnoscRodziny kolejnosc);
// The family of the type, or nullptr when none keeps it.
const RodzinaSprawozdan* RodzinaTypu(const QString& typ);
