#pragma once
// The description of the file the user picked in the import wizard: what its name (and, for XML,
// its first bytes) says about its kind, year, period and unit, and the text shown to the user.
// The wizard keeps one; the archive readers take its year, period and codes for their row checks.

#include <QString>

struct TWczytywanyPlik {
    // Kinds of file (Rodzaj).
    enum : int {
        Nierozpoznany = 0,
        DaneKontrolne = 1,
        ListaVEK = 2,
        Sprawozdania = 3,
        SprawozdaniaPRB = 4,
        SprawozdaniaBilansowe = 5,
        PaczkaXML = 6,
    };

    QString Nazwa;                   // file name without folder, upper-cased
    bool Archiwum = false;           // to be unpacked first (ZIP, public-debt archive, zipped XML)
    bool JednostkaZnaleziona = false; // the unit (or supervising unit) the file names was found
    int Rodzaj = Nierozpoznany;
    QString RokPliku;                // two digits
    QString OkresPliku;              // 1-4 quarters, A-L months
    QString Opis;                    // the description shown to the user
    int IdVek = 0;                   // the supervising unit of a public-debt file
    bool Wykonawca = false;          // to or from a contractor named by two letters, not by codes
    bool RB50RBZZ = false;           // holds Rb-50 or Rb-27ZZ reports
    bool Zwiazek = false;            // names a union of units
    bool Spis = false;               // the header member: the list of an archive's reports
    QString Regon;                   // 9
    QString KodWykonawcy;            // 2
    QString WK, PK, GK;              // 2 each
    QString GT;                      // 1
    QString KodZwiazku;              // 3: characters 2 to 4 of ZWK
    bool PlikQV = false;             // one budget unit's reports (not a supervising unit's)
    int IdQv = 0;                    // the budget unit found in the register
    QString Regon2;                  // 5
    bool OkresZainicjowany = false;  // the year and period are in OKRESD
    QString Katalog;                 // the file's folder
    bool Czastkowe = false;          // an own XML package with a two-digit year (partial reports)
    QString TypJednostki;            // the unit type element of an XML package
};
