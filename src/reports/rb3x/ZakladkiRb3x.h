#pragma once
// What the Rb-3x bodies share, written once: the fixed rows of a tab by the period's layout, the tab
// tables, the rows of a tab found by (KOD, PAR), the control number's terms and the exact sums of a
// section's total rows in whole grosze.

#include "platform/db/datasets/DataSet.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace db {
class MemTable;
} // namespace db

namespace rb3x {

// When a fixed row exists: always, in the 2005 layout, before it, from 2014 on (period ending on or
// after 2014-01-01), before 2014 in the 2005 layout, before 2018, from 2006-06-01 on.
enum class Okres { Zawsze, Postac2005, Dawna, Od2014, Przed2014, Przed2018, Od20060601 };

struct WierszStaly {
    const char* kod;
    const char* par;   // "" for a control row, found by KOD alone
    Okres okres;
};

bool WierszWOkresie(Okres okres, bool postac2005);

// A tab table: KOD, PAR, (WYSZ with a text), R1, R4, R5, PAR4, UWAGI, (DZIAL and ROZDZIAL with a
// classification) and the calculated remark mark "U"; created empty.
void UtworzTabeleZakladki(db::MemTable& t, const QString& nazwa, bool zTekstem, int dlugoscPar, bool zKlasyfikacja = false);

// int() of a code: its decimal value, 0 for a text that is not a whole number.
qint64 Liczba(const QString& tekst);
// An amount in whole grosze (to the nearest), and back.
qint64 Grosze(const QVariant& kwota);
double ZGroszy(qint64 grosze);

// Moves to the row with this KOD and PAR (a control row: KOD alone); false when none.
bool ZnajdzWiersz(db::DataSet& t, const QString& kod, const QString& par);

// A fixed row adding its amounts (those flagged) to the running sums.
struct Dodatek {
    const char* kod;
    const char* par;
    bool r1, r4, r5;
};

// How a paragraph section sums: the free rows, the rows added before the control row, the control
// row (PAR := the control number, amounts := the sums), the rows added after it, the total row.
struct RegulySekcji {
    QList<Dodatek> przed;
    QString kodKontrolny;
    QList<Dodatek> po;
    QString kodSumy;
    QString parSumy;
};

// The three sums of R1, R4, R5 in grosze.
struct Sumy {
    qint64 r[3] = {0, 0, 0};
};
Sumy SumujWiersze(db::DataSet& t);
void DodajWiersz(db::DataSet& t, const Dodatek& d, Sumy& s);
void UstawKwoty(db::DataSet& t, const Sumy& s);
// The working capital of a state section: (W, 010) + (W, 020) + (W, 030) - (W, `odjemna`) of
// R1, R4, R5, a missing row counting 0.
Sumy StanNetto(db::DataSet& t, const char* odjemna);

// Positions of the tables restored, their controls quiet, however a recomputation ends.
class PozycjeTabel {
public:
    explicit PozycjeTabel(std::initializer_list<db::MemTable*> tabele);
    ~PozycjeTabel();
    PozycjeTabel(const PozycjeTabel&) = delete;
    PozycjeTabel& operator=(const PozycjeTabel&) = delete;

private:
    QList<QPair<db::MemTable*, db::Bookmark>> m_tabele;
};

// The renamed code of a doubled paragraph: "083" gives "083_1", "083_1" gives "083_2"; empty when
// the new code would not fit seven characters.
QString KodPodwojenia(const QString& par);

} // namespace rb3x
