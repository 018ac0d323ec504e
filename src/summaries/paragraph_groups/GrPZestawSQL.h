#pragma once
// The statements of the summaries by paragraph groups: one grouped statement per level, built from
// letter strings (what is selected, grouped and ordered), and the letter strings of each order.

#include <QString>
#include <QStringList>

#include <vector>

// What a statement reads, as the side's choices give it.
struct UstawieniaSQLGrPZestaw {
    QString Strona = QStringLiteral("D");   // "D" incomes, "W" expenditures; also the position table's alias
    bool Rb50 = false;                     // the Rb-50 rows instead of Rb-27S / Rb-28S
    bool Gmina = false;                    // Rb-50: the commune's rows (KODN 'G')
    bool Powiat = false;                   // Rb-50: the county's rows (KODN 'P')
    bool PlanIWykonanie = false;           // only plan and execution (statutory reports)
    bool BezNazwJednostek = false;         // skip ordering by unit names
    bool BezNazwGrup = false;              // skip ordering by group names
    bool Serwer = true;                    // server text or the embedded file's text
};

// The statement's text, one piece a line. Select letters: lower case the keys (d r j g p 4),
// upper case the names (D R J G K P $); group letters lower case only; order letters either.
// Parameters: DPOCZ, DKON (dates), ID_VEK, OKRES2 (integers), ROK, OKRES (texts).
QString TekstSQLGrPZestaw(const UstawieniaSQLGrPZestaw& u, const QString& wybor, const QString& grupy, const QString& porzadek);

// One statement of an order's query set: the dataset and its three letter strings, with "[J]" and
// "[G]" standing for the letters J and G unless unit or group names are skipped.
struct ZapytanieGrPZestaw {
    int Kolejnosc;
    const char* Zbior;      // "1", "2", "3" for the level queries, else the dataset's name
    const char* Wybor;
    const char* Grupy;
    const char* Porzadek;
};

const std::vector<ZapytanieGrPZestaw>& ZapytaniaGrPZestaw();
// The statements of one order, in the table's order.
std::vector<ZapytanieGrPZestaw> ZapytaniaKolejnosci(int kolejnosc);
// The letters with "[J]" and "[G]" replaced as the switches say.
QString LiteryGrPZestaw(const char* litery, bool bezNazwJednostek, bool bezNazwGrup);
