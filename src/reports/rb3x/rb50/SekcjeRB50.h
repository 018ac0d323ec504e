#pragma once
// The sections of an Rb-50 report and the figures of its chapters: which of the twelve sections a
// supervising unit of a kind sees, and the control number and sums of one chapter (a division, a
// chapter, a section kind and a part), added exactly.

#include <QList>
#include <QString>

namespace db {
class DataSet;
}

namespace rb50 {

// The key of a chapter in the form's tables.
inline const QString kPolaRozdzialu = QStringLiteral("DZIAL;ROZDZIAL;SYMBOL;KODN");

// The trimmed text of a field of the current row.
QString TekstPola(const db::DataSet& ds, const QString& pole);

// One tab of the form: the page, its caption, the section kind SYMBOL (D incomes, W expenditures,
// A and B expenditures of sections A and B), the part KODN (P county, G commune, W voivodeship).
struct Sekcja {
    int Strona;
    const char* Tytul;
    char Symbol;
    char Kodn;
    bool Plan;            // the plan column is shown
    const char* Rodzaje;  // the kinds of the supervising unit (TYPVEK) that see it
};

// The twelve tabs in page order.
const QList<Sekcja>& Sekcje();
// The pages a kind of unit sees, in page order; none for a kind without sections (a union, "Z").
QList<int> StronyRodzaju(const QString& typVek);
// The page active at opening: "3. Gmina - dochody" for G, "1. Powiat - dochody" for M and P,
// "5. Województwo - dochody" for W; -1 for another kind.
int PierwszaStrona(const QString& typVek);
// The page of a section; -1 when none.
int StronaSekcji(const QString& symbol, const QString& kodn);

// Whether a row of the section kind carries its fourth digit: expenditure rows always, income rows
// from the year "04" on.
inline bool ZCzwartaCyfra(const QString& symbol, bool czwartaDochodow)
{
    return symbol != QLatin1String("D") || czwartaDochodow;
}

// The running figures of one chapter: the control number DZIAL + ROZDZIAL + the rows' paragraphs
// (10 × PAR + PAR4 where the fourth digit counts), the plan and execution sums in whole grosze.
struct SumaRozdzialu {
    qint64 Kontrolna = 0;
    qint64 Plan = 0;
    qint64 Wykonanie = 0;

    void Zacznij(const QString& dzial, const QString& rozdzial);
    void Dodaj(const QString& par, const QString& par4, bool zCzwarta, double kw1, double kw2);
};

} // namespace rb50
