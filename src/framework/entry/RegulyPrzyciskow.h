#pragma once
// The rules of the life-cycle buttons of an entry window, as a pure function of what they read: the
// rights, the buffer mode, the current version's dates and place in the list. The entry-form base
// and the windows that copy its layout (they do not descend from it) apply the same answer to
// their bar and band.

#include <QString>
#include <QVariant>

class TPasekPrzyciskow;
class TPasekWersji;

// The version is open: its approval date is empty or before 1999-01-01.
bool CzyDataOtwarta(const QVariant& dataZak);
// The version is approved: its approval date is after 1999-01-01. A date of exactly 1999-01-01 is
// neither open nor approved.
bool CzyDataZatwierdzona(const QVariant& dataZak);
// The version was sent: its sending date is after 1999-01-01.
bool CzyDataWyslania(const QVariant& dataWyslania);

struct StanPrzyciskow {
    bool TrybBufora = false;
    bool MozeUsuwac = false;
    bool MozeZamykac = false;
    bool MozeModyfikowac = false;
    bool EdycjaJednostki = false;
    bool MoznaKorygowac = false;        // CzyMoznaKorygowac of the current version
    bool OtwieranieZak = false;         // [Zaawansowane] OtwieranieZak of the program INI is "tak"
    bool CzastkoweWlaczone = false;     // partial reports switched on: "Otwórz" stays hidden
    bool OstatniaWersja = false;        // the current version is the last row of the versions
    QVariant DataZak;                   // DATAZAK of the current version
    QVariant DataWyslania;              // DATAWYSLANIA of the current version
    int Wersja = 0;                     // WERSJA of the current version
};

struct UkladPrzyciskow {
    bool UsunWidoczny = true, UsunAktywny = false;
    bool KorektaWidoczna = true, KorektaAktywna = false;
    bool ZatwierdzWidoczny = true, ZatwierdzAktywny = false;
    bool NawigatorAktywny = false;
    QString TytulWeryfikacji;           // "Weryfikacja" or "Błędy"
    bool EtykietaKorektyWidoczna = false;
    QString TekstKorekty;               // "Korekta " + WERSJA
    bool OtworzWidoczny = false, OtworzAktywny = false;

    bool operator==(const UkladPrzyciskow&) const = default;
};

UkladPrzyciskow RegulyPrzyciskow(const StanPrzyciskow& stan);

// Applies the answer to a bar and (when given) the correction label of a band.
void ZastosujUklad(const UkladPrzyciskow& uklad, TPasekPrzyciskow& pasek, TPasekWersji* pasekWersji);
