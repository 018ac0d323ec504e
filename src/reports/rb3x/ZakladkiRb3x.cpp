/*
 * Common tools for the tables behind the report windows' tabs: building them, choosing rows by
 * period, finding rows, and adding up and writing back amounts. Amounts are summed as whole grosze
 * in Sumy and become fractions again only when written, so long sums gather no binary rounding
 * error. Searching and summing move the table's cursor, which PozycjeTabel puts back for its
 * caller.
 */
#include "reports/rb3x/ZakladkiRb3x.h"

#include "core/services/BramkiOkresow.h"

#include "platform/db/datasets/MemTable.h"

#include <cmath>

namespace rb3x {

bool WierszWOkresie(Okres okres, bool postac2005)
{
    switch (okres) {
    case Okres::Zawsze:
        return true;
    case Okres::Postac2005:
        return postac2005;
    case Okres::Dawna:
        return !postac2005;
    case Okres::Od2014:
        // Both 2014 cases also require the 2005 layout, so in the older layout neither row
        // appears, whatever the date.
        return postac2005 && CzyOkresOd20140101();
    case Okres::Przed2014:
        return postac2005 && !CzyOkresOd20140101();
    case Okres::Przed2018:
        return !CzyOkresOd20180101();
    case Okres::Od20060601:
        return CzyOkresOd20060601();
    }
    return false;
}

void UtworzTabeleZakladki(db::MemTable& t, const QString& nazwa, bool zTekstem, int dlugoscPar, bool zKlasyfikacja)
{
    t.SetName(nazwa);
    t.AddField(QStringLiteral("KOD"), db::FieldType::String, 1);
    t.AddField(QStringLiteral("PAR"), db::FieldType::String, dlugoscPar);
    if (zTekstem)
        t.AddField(QStringLiteral("WYSZ"), db::FieldType::String, 100);
    for (const char* k : {"R1", "R4", "R5"})
        t.AddField(QString::fromLatin1(k), db::FieldType::Float);
    t.AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    t.AddField(QStringLiteral("UWAGI"), db::FieldType::Memo);
    if (zKlasyfikacja) {
        t.AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
        t.AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    }
    t.AddCalculatedField(QStringLiteral("U"), db::FieldType::String, 1);
    // The mark follows the remarks by calculation and is not stored; remarks of spaces alone count
    // as none.
    t.OnCalcFields = [](db::DataSet& ds) {
        ds.FieldByName(QStringLiteral("U")).SetAsString(ds.FieldByName(QStringLiteral("UWAGI")).AsString().trimmed().isEmpty()
                                                           ? QString()
                                                           : QStringLiteral("U"));
    };
    t.CreateTable();
}

// Text that is not wholly a number gives 0: " 12 " is 12, "12a" is 0.
qint64 Liczba(const QString& tekst)
{
    bool ok = false;
    const qint64 n = tekst.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

qint64 Grosze(const QVariant& kwota)
{
    if (kwota.isNull() || !kwota.isValid())
        return 0;
    // Rounds, because 0.29 * 100 is slightly under 29 in a double and truncation would lose a
    // grosz.
    return std::llround(kwota.toDouble() * 100.0);
}

double ZGroszy(qint64 grosze)
{
    return double(grosze) / 100.0;
}

// Leaves the cursor on the found row, which DodajWiersz then reads, or at the end after a miss. An
// empty row code accepts the first row of the section.
bool ZnajdzWiersz(db::DataSet& t, const QString& kod, const QString& par)
{
    for (t.First(); !t.Eof(); t.Next())
        if (t.FieldByName(QStringLiteral("KOD")).AsString() == kod &&
            (par.isEmpty() || t.FieldByName(QStringLiteral("PAR")).AsString().trimmed() == par))
            return true;
    return false;
}

Sumy SumujWiersze(db::DataSet& t)
{
    Sumy s;
    const char* pola[] = {"R1", "R4", "R5"};
    for (t.First(); !t.Eof(); t.Next())
        for (int i = 0; i < 3; ++i)
            s.r[i] += Grosze(t.FieldByName(QString::fromLatin1(pola[i])).Value());
    return s;
}

// A missing row adds nothing. Only the columns flagged in the Dodatek are added; the others keep
// their sums.
void DodajWiersz(db::DataSet& t, const Dodatek& d, Sumy& s)
{
    if (!ZnajdzWiersz(t, QString::fromLatin1(d.kod), QString::fromLatin1(d.par)))
        return;
    const bool flagi[] = {d.r1, d.r4, d.r5};
    const char* pola[] = {"R1", "R4", "R5"};
    for (int i = 0; i < 3; ++i)
        if (flagi[i])
            s.r[i] += Grosze(t.FieldByName(QString::fromLatin1(pola[i])).Value());
}

// Writes to the current row and neither starts the edit nor posts it; both are left to the caller.
void UstawKwoty(db::DataSet& t, const Sumy& s)
{
    const char* pola[] = {"R1", "R4", "R5"};
    for (int i = 0; i < 3; ++i)
        t.FieldByName(QString::fromLatin1(pola[i])).SetAsFloat(ZGroszy(s.r[i]));
}

PozycjeTabel::PozycjeTabel(std::initializer_list<db::MemTable*> tabele)
{
    for (db::MemTable* t : tabele) {
        t->DisableControls();
        m_tabele.append({t, t->GetBookmark()});
    }
}

PozycjeTabel::~PozycjeTabel()
{
    for (auto& [t, miejsce] : m_tabele) {
        // The row may have been deleted meanwhile; the cursor then stays where it is.
        if (t->BookmarkValid(miejsce))
            t->GotoBookmark(miejsce);
        t->EnableControls();
    }
}

// With 100, 50 and 20 in W 010, 020 and 030 and 30 in the subtracted row, the result is 140. The
// row to subtract is a parameter because its code depends on the layout.
Sumy StanNetto(db::DataSet& t, const char* odjemna)
{
    Sumy s;
    for (const char* par : {"010", "020", "030"})
        DodajWiersz(t, {"W", par, true, true, true}, s);
    Sumy minus;
    DodajWiersz(t, {"W", odjemna, true, true, true}, minus);
    for (int i = 0; i < 3; ++i)
        s.r[i] -= minus.r[i];
    return s;
}

// "022" gives "022_1", and "022_1" gives "022_2". The number is read from after the separator.
QString KodPodwojenia(const QString& par)
{
    const QString kod = par.trimmed();
    QString nowy;
    if (kod.size() <= 3)
        nowy = kod + QStringLiteral("_1");
    else
        nowy = kod.left(3) + u'_' + QString::number(Liczba(kod.mid(4, 8)) + 1);
    // Seven characters is the limit: "022_999" would become "022_1000", so the empty result says
    // no code is left.
    return nowy.size() > 7 ? QString() : nowy;
}

} // namespace rb3x
