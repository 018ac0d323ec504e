// The line formulas of the profit and loss account. Rows are addressed by their ordinal number in
// KOLEJ order, so each variant of the form has its own table; every step adds exactly and rounds once
// to the grosz, for CURR and for PREV alike.

#include "reports/balance/profit_loss/dmSprawQV_ZS.h"

#include "core/services/BramkiOkresow.h"
#include "core/services/Okresy.h"

#include "platform/db/datasets/DataSet.h"

#include <QDate>

#include <array>
#include <vector>

namespace {

// One step: the target row and its terms (sign, row), all 1-based.
struct Krok {
    // The row that is overwritten; it may serve as a term in a later step, so steps run in
    // dependency order.
    int cel;
    // Pairs of a sign, 1 or -1, and the row whose amount it multiplies.
    std::vector<std::pair<int, int>> skladniki;
};

// The rows a to b added.
std::vector<std::pair<int, int>> Zakres(int a, int b, int znak = 1)
{
    // Both ends are included, and the sign goes to each row: Zakres(36, 37, -1) gives (-1, 36) and
    // (-1, 37).
    std::vector<std::pair<int, int>> s;
    for (int r = a; r <= b; ++r)
        s.emplace_back(znak, r);
    return s;
}

// Joins two term lists and adds no amounts itself: R(19) + R(20) + M(24) becomes (1, 19), (1, 20),
// (-1, 24), which PrzeliczFormuly later reads as row 19 plus row 20 minus row 24.
std::vector<std::pair<int, int>> operator+(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::pair<int, int>> R(int r) { return {{1, r}}; }
std::vector<std::pair<int, int>> M(int r) { return {{-1, r}}; }

// The table for one variant. The row numbers in the steps hold only for a data set with exactly
// this many rows.
struct UkladFormul {
    int wiersze;
    // The row whose amounts lose their minus sign before the first step, because a later step
    // subtracts it.
    int wartoscBezwzgledna;   // 0: none
    std::vector<Krok> kroki;
};

// The tables are built on the first call and live until the program ends, so the returned
// reference may be kept.
const UkladFormul& Formuly(QChar litera)
{
    // The order of steps matters: row 27 reads rows 19, 20 and 24, and row 19 reads 1 and 8, so
    // each sum stands before the step that uses it. A changed order would add up old sums.
    static const UkladFormul a{38,
                           0,
                           {{1, Zakres(2, 7)},
                            {8, Zakres(9, 18)},
                            {19, R(1) + M(8)},
                            {20, Zakres(21, 23)},
                            {24, Zakres(25, 26)},
                            {27, R(19) + R(20) + M(24)},
                            {28, Zakres(29, 31)},
                            {32, Zakres(33, 34)},
                            {35, R(27) + R(28) + M(32)},
                            {38, R(35) + Zakres(36, 37, -1)}}};
    // Row 38 is made positive first: with 100 in row 37 and -30 typed in row 38, row 36 becomes
    // 100 - 30 = 70 and not 130.
    static const UkladFormul b{42,
                           38,
                           {{1, Zakres(2, 7)},
                            {8, Zakres(9, 18)},
                            {19, R(1) + M(8)},
                            {20, Zakres(21, 23)},
                            {24, Zakres(25, 26)},
                            {27, R(19) + R(20) + M(24)},
                            {28, Zakres(29, 31)},
                            {32, Zakres(33, 34)},
                            {35, R(27) + R(28) + M(32)},
                            {36, R(37) + M(38)},
                            {39, R(35) + R(36)},
                            {42, R(39) + Zakres(40, 41, -1)}}};
    // Row 1 skips row 3: it adds 2, 4 and 5 to 7.
    static const UkladFormul c{41,
                           37,
                           {{1, R(2) + R(4) + Zakres(5, 7)},
                            {8, Zakres(9, 18)},
                            {19, R(1) + M(8)},
                            {20, Zakres(21, 23)},
                            {24, R(25)},
                            {26, R(19) + R(20) + M(24)},
                            {27, Zakres(28, 30)},
                            {31, Zakres(32, 33)},
                            {34, R(26) + R(27) + M(31)},
                            {35, R(36) + M(37)},
                            {38, R(34) + R(35)},
                            {41, R(38) + M(39) + M(40)}}};
    static const UkladFormul d{44,
                           40,
                           {{1, R(2) + R(4) + Zakres(5, 7)},
                            {8, Zakres(9, 19)},
                            {20, R(1) + M(8)},
                            {21, Zakres(22, 25)},
                            {26, Zakres(27, 28)},
                            {29, R(21) + R(20) + M(26)},
                            {30, Zakres(31, 33)},
                            {34, Zakres(35, 36)},
                            {37, R(29) + R(30) + M(34)},
                            {38, R(39) + M(40)},
                            {41, R(37) + R(38)},
                            {44, R(41) + M(42) + M(43)}}};
    switch (litera.unicode()) {
    case u'A':
        return a;
    case u'B':
        return b;
    case u'C':
        return c;
    default:
        return d;
    }
}

// Ten-thousandths rounded to the grosz, halves away from zero.
qint64 DoGrosza(qint64 n)
{
    // The remainder takes the sign of n, hence the two branches: 12350 leaves 50 and gives 12400,
    // -12350 leaves -50 and gives -12400, while 12349 gives 12300.
    const qint64 reszta = n % 100;
    qint64 wynik = n - reszta;
    if (reszta >= 50)
        wynik += 100;
    else if (reszta <= -50)
        wynik -= 100;
    return wynik;
}

} // namespace

QChar TdtmSprawQV_ZS::Wariant(const QString& rok, const QString& okres)
{
    // The newest variant is tested first. These two tests take no arguments, so the report's own
    // year and period count only when both fail.
    if (CzyOkresOd20160101())
        return u'A';
    if (CzyOkresOd20121001())
        return u'B';
    // A period ending on 31 December 2010 is still D; one ending a day later is C.
    return KoniecOkresu(rok, okres) > QDate(2010, 12, 31) ? u'C' : u'D';
}

int TdtmSprawQV_ZS::LiczbaWierszyWariantu(QChar wariant)
{
    return Formuly(wariant).wiersze;
}

void TdtmSprawQV_ZS::PrzeliczFormuly(db::DataSet* wiersze)
{
    // The year and period are read from the current row below, so an empty set has to stop here.
    if (BlokadaPrzeliczania || !wiersze || !wiersze->Active() || wiersze->IsEmpty())
        return;
    // Set for the whole run, so a call arriving while rows are edited or posted below returns at
    // once.
    BlokadaPrzeliczania = true;
    const bool znak = SprawdzanieZnaku;
    SprawdzanieZnaku = false;
    const db::Bookmark zakladka = wiersze->GetBookmark();
    wiersze->DisableControls();
    // Runs on success and on failure alike. An error while going back to the row is swallowed, so
    // that the controls and both flags are still released.
    const auto koniec = [&] {
        try {
            if (wiersze->BookmarkValid(zakladka))
                wiersze->GotoBookmark(zakladka);
        } catch (...) {
        }
        wiersze->EnableControls();
        BlokadaPrzeliczania = false;
        SprawdzanieZnaku = znak;
    };
    try {
        const QString rok = wiersze->FieldByName(QStringLiteral("ROK")).AsString().trimmed();
        const QString okres = wiersze->FieldByName(QStringLiteral("KWARTAL")).AsString().trimmed();
        const UkladFormul& w = Formuly(Wariant(rok, okres));
        // Formulas over another number of rows would address the wrong lines: every row stays as typed.
        if (wiersze->RecordCount() == w.wiersze) {
            const int prev = wiersze->FieldByName(QStringLiteral("PREV")).Index();
            const int curr = wiersze->FieldByName(QStringLiteral("CURR")).Index();
            // Both amounts of every row in ten-thousandths, 1-based.
            std::vector<std::array<qint64, 2>> kwoty(w.wiersze + 1);
            // Rows count from 0 in valueAt and from 1 in the tables, so element 0 stays unused. In
            // each pair PREV comes first, then CURR.
            for (int r = 1; r <= w.wiersze; ++r)
                kwoty[r] = {Kwota::ZLiczby(wiersze->valueAt(r - 1, prev).toDouble()).Dziesieciotysieczne(),
                            Kwota::ZLiczby(wiersze->valueAt(r - 1, curr).toDouble()).Dziesieciotysieczne()};
            // Keeps the array and the data set in step: later steps read the new sum from the
            // array, and a row whose two amounts are unchanged is never put into edit.
            const auto zapisz = [&](int r, const std::array<qint64, 2>& nowe) {
                if (nowe == kwoty[r])
                    return;
                kwoty[r] = nowe;
                wiersze->SetRecNo(r);
                wiersze->Edit();
                wiersze->FieldByName(QStringLiteral("PREV")).SetAsFloat(Kwota::ZDziesieciotysiecznych(nowe[0]).NaDouble());
                wiersze->FieldByName(QStringLiteral("CURR")).SetAsFloat(Kwota::ZDziesieciotysiecznych(nowe[1]).NaDouble());
                wiersze->Post();
            };
            if (w.wartoscBezwzgledna)
                zapisz(w.wartoscBezwzgledna, {qAbs(kwoty[w.wartoscBezwzgledna][0]), qAbs(kwoty[w.wartoscBezwzgledna][1])});
            for (const Krok& k : w.kroki) {
                std::array<qint64, 2> suma{0, 0};
                for (const auto& [z, r] : k.skladniki)
                    for (int i = 0; i < 2; ++i)
                        suma[i] += z * kwoty[r][i];
                // Only the finished sum is rounded: 12345 and 10005 make 22350, stored as 22400,
                // whereas rounding each term first would give 22300.
                zapisz(k.cel, {DoGrosza(suma[0]), DoGrosza(suma[1])});
            }
        }
    } catch (...) {
        // The half-written row is dropped before the cursor moves back; rows posted by earlier
        // steps keep their new sums.
        if (wiersze->State() != db::DataSetState::Browse)
            wiersze->Cancel();
        koniec();
        throw;
    }
    koniec();
}
