#pragma once
// Short builders for the table definitions of the catalogue.

#include "Katalog.h"

namespace schema::budowa {

inline Kolumna Kol(const char* nazwa, Typ typ, int rozmiar = 0, int skala = 0)
{
    Kolumna k;
    k.nazwa = QString::fromLatin1(nazwa);
    k.typ = typ;
    k.rozmiar = rozmiar;
    k.skala = skala;
    return k;
}

inline Kolumna I(const char* n) { return Kol(n, Typ::Integer); }
inline Kolumna SI(const char* n) { return Kol(n, Typ::SmallInt); }
inline Kolumna BI(const char* n) { return Kol(n, Typ::BigInt); }
inline Kolumna V(const char* n, int rozmiar) { return Kol(n, Typ::VarChar, rozmiar); }
// Amounts: two decimals.
inline Kolumna N(const char* n) { return Kol(n, Typ::Numeric, 15, 2); }
inline Kolumna N(const char* n, int precyzja, int skala) { return Kol(n, Typ::Numeric, precyzja, skala); }
inline Kolumna F(const char* n) { return Kol(n, Typ::Double); }
inline Kolumna D(const char* n) { return Kol(n, Typ::Date); }
inline Kolumna TM(const char* n) { return Kol(n, Typ::Time); }
inline Kolumna TS(const char* n) { return Kol(n, Typ::Timestamp); }
inline Kolumna M(const char* n) { return Kol(n, Typ::Memo); }
inline Kolumna BL(const char* n) { return Kol(n, Typ::Blob); }
// Yes/no flags stored as "T"/"N".
inline Kolumna TN(const char* n) { return Kol(n, Typ::TakNie); }
// An integer the engine fills (generator and trigger on the server, its own key in SQLite).
inline Kolumna G(const char* n)
{
    Kolumna k = Kol(n, Typ::Integer);
    k.generowana = true;
    return k;
}
inline Kolumna Wym(Kolumna k)
{
    k.wymagana = true;
    return k;
}
inline Kolumna Dom(Kolumna k, const char* domyslna)
{
    k.domyslna = QString::fromLatin1(domyslna);
    return k;
}

inline Indeks Idx(const char* nazwa, QStringList kolumny, bool unikalny = false)
{
    return Indeks{QString::fromLatin1(nazwa), std::move(kolumny), unikalny};
}

struct Opcje {
    Wlasciciel wlasciciel = Wlasciciel::Teravo;
    bool bufor = false;
};
inline constexpr Opcje Teravo{Wlasciciel::Teravo, false};
inline constexpr Opcje TeravoZBuforem{Wlasciciel::Teravo, true};
inline constexpr Opcje Kalmeno{Wlasciciel::Kalmeno, false};
inline constexpr Opcje KalmenoZBuforem{Wlasciciel::Kalmeno, true};

inline Tabela T(const char* nazwa, Opcje opcje, QList<Kolumna> kolumny, QStringList klucz = {}, QList<Indeks> indeksy = {})
{
    Tabela t;
    t.nazwa = QString::fromLatin1(nazwa);
    t.wlasciciel = opcje.wlasciciel;
    t.maBufor = opcje.bufor;
    t.kolumny = std::move(kolumny);
    t.klucz = std::move(klucz);
    t.indeksy = std::move(indeksy);
    return t;
}

// Repeated columns of the report tables: prefix + each suffix ("R1".."R14" and the like).
inline QList<Kolumna> Kwoty(const char* przedrostek, QStringList przyrostki)
{
    QList<Kolumna> out;
    for (const QString& p : przyrostki) {
        const QByteArray nazwa = (QString::fromLatin1(przedrostek) + p).toLatin1();
        out << Kol(nazwa.constData(), Typ::Numeric, 15, 2);
    }
    return out;
}

// The unit and period that lead every report table. The sibling's editions keep the reports of the
// local-government unit itself: no budget unit and no local-unit suffix of its statistical number.
inline QList<Kolumna> Identyfikacja(bool zJednostka, int szerokoscRegon2 = 5, int szerokoscPT = 1, int szerokoscKwartalu = 1,
                                    int szerokoscRoku = 2)
{
    QList<Kolumna> k{G("IDD"), I("IDSPRAW")};
    if (zJednostka)
        k << I("ID_QV");
    k << I("ID_VEK") << V("REGON", 9);
    if (zJednostka)
        k << V("REGON_2", szerokoscRegon2);
    k << V("WK", 2) << V("PK", 2) << V("GK", 2) << V("GT", 1) << V("PT", szerokoscPT) << V("ROK", szerokoscRoku)
      << V("KWARTAL", szerokoscKwartalu);
    return k;
}

} // namespace schema::budowa
