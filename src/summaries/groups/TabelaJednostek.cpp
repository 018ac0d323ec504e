/*
 * Keeps the unit rows of a page as flat arrays and turns them into table records only for the rows
 * on show. UstawWiersze takes the arrays over, and Zbuduj then makes the records by walking
 * m_kolejnosc, again each time the master moves, the link setting changes or names arrive.
 * UstawNazwy works on rows already set, since it rearranges m_kolejnosc and fills m_nazwaWiersza.
 * DodajWiersze goes round the compact form and appends plain records, which is how
 * KopiujWszystkieSumy fills its copy.
 */
#include "TabelaJednostek.h"

#include "core/services/Kwota.h"

#include "platform/text/PolishText.h"

#include <QHash>

#include <algorithm>

namespace TabelaJednostekPomocnicze {

// The fields before the key columns: IDPOZ, ID_QV, NAZWA.
constexpr int kPierwszyKlucz = 3;

} // namespace TabelaJednostekPomocnicze

// Amounts lie in one flat array, row after row, so `kwot` must be set before the first row and
// stay the same: with kwot = 3, row 2 owns places 6 to 8.
int TWierszeJednostek::Dodaj(int suma, int idQv)
{
    wiersze.push_back({suma, idQv});
    kwoty.resize(kwoty.size() + size_t(kwot), 0);
    jest.resize(jest.size() + size_t(kwot), 0);
    return int(wiersze.size()) - 1;
}

// Leaves m_odSumy empty, which is Zbuduj's sign to count the rows per sum anew. m_tylkoPowiazane
// is a setting, not data, and survives.
void TTabelaJednostek::Zwolnij()
{
    m_zwarte = false;
    m_wiersze = {};
    m_kolejnosc = {};
    m_nazwaWiersza = {};
    m_nazwy.clear();
    m_odSumy = {};
    m_wierszeSum = {};
}

void TTabelaJednostek::closeData()
{
    Zwolnij();
    db::MemTable::closeData();
}

void TTabelaJednostek::EmptyTable()
{
    Zwolnij();
    db::MemTable::EmptyTable();
}

void TTabelaJednostek::UstawWiersze(TWierszeJednostek wiersze)
{
    CheckBrowseMode();
    if (!Active())
        Open();
    Zwolnij();
    m_wiersze = std::move(wiersze);
    // From here canModifyRecords() refuses edits: a changed record would be lost at the next
    // Zbuduj, which makes records from the compact rows alone.
    m_zwarte = true;
    const int ile = int(m_wiersze.wiersze.size());
    m_kolejnosc.resize(size_t(ile));
    for (int i = 0; i < ile; ++i)
        m_kolejnosc[size_t(i)] = i;
    m_nazwaWiersza.assign(size_t(ile), -1);
    Zbuduj();
    reselect();
}

void TTabelaJednostek::OgraniczDoSumyNadrzednej(bool tylkoPowiazane)
{
    // Kept even when there is nothing to rebuild yet; the next Zbuduj reads it.
    m_tylkoPowiazane = tylkoPowiazane;
    if (Active() && m_zwarte) {
        Zbuduj();
        reselect();
    }
}

void TTabelaJednostek::masterChanged()
{
    // The records must be those of the new master row before the base class handles the change.
    if (m_zwarte)
        Zbuduj();
    db::MemTable::masterChanged();
}

// Fills one record in field order. With two key columns the amounts start at field 3 + 2 = 5.
void TTabelaJednostek::Wypelnij(int wiersz, QVector<QVariant>& wartosci) const
{
    using namespace TabelaJednostekPomocnicze;
    const TWierszeJednostek::Wiersz& w = m_wiersze.wiersze[size_t(wiersz)];
    wartosci[0] = w.suma + 1;
    wartosci[1] = w.idQv;
    const int nazwa = m_nazwaWiersza[size_t(wiersz)];
    if (nazwa >= 0)
        wartosci[2] = m_nazwy[nazwa];
    const QVariantList& klucz = m_wiersze.klucze[size_t(w.suma)];
    for (int k = 0; k < klucz.size(); ++k)
        wartosci[kPierwszyKlucz + k] = klucz[k];
    const int pierwszaKwota = kPierwszyKlucz + int(klucz.size());
    const size_t od = size_t(wiersz) * size_t(m_wiersze.kwot);
    // An amount nothing was added to is left as it is in the new record, so it stays distinct from
    // a sum of 0.
    for (int a = 0; a < m_wiersze.kwot; ++a)
        if (m_wiersze.jest[od + size_t(a)])
            wartosci[pierwszaKwota + a] = Kwota::ZDziesieciotysiecznych(m_wiersze.kwoty[od + size_t(a)]).NaDouble();
}

// Replaces the records only; the caller must still reselect or pass on to the base class.
void TTabelaJednostek::Zbuduj()
{
    clearRecords();
    // Which rows are shown: one sum's under a master by IDPOZ, none when it has none or the table
    // is told to show only linked rows, every row otherwise (another link filters them itself).
    const db::DataSet* nadrzedna = MasterSource();
    const bool wedlugSumy = nadrzedna && nadrzedna->Active() && detailFieldNames().size() == 1 &&
                            detailFieldNames().first().compare(QLatin1String("IDPOZ"), Qt::CaseInsensitive) == 0;
    std::vector<db::RecordPtr>& rekordy = allRecords();
    const auto dodaj = [&](int wiersz) {
        db::RecordPtr r = newRecord();
        Wypelnij(wiersz, r->values);
        rekordy.push_back(std::move(r));
    };
    if (wedlugSumy) {
        if (nadrzedna->IsEmpty())
            return;
        const int sumy = int(m_wiersze.klucze.size());
        // Grouped once and reused while the master moves. Rows of sums 0, 1, 0 count to {0, 2, 1}
        // and add up to {0, 2, 3}: sum 0 has places 0 and 1, sum 1 has place 2.
        if (m_odSumy.empty()) {
            m_odSumy.assign(size_t(sumy) + 1, 0);
            for (const TWierszeJednostek::Wiersz& w : m_wiersze.wiersze)
                ++m_odSumy[size_t(w.suma) + 1];
            for (int s = 0; s < sumy; ++s)
                m_odSumy[size_t(s) + 1] += m_odSumy[size_t(s)];
            m_wierszeSum.resize(m_kolejnosc.size());
            // A copy serves as the moving write positions, so m_odSumy keeps the starts. Walking
            // m_kolejnosc keeps the shown order within each sum.
            std::vector<int> dalej(m_odSumy.begin(), m_odSumy.end() - 1);
            for (int wiersz : m_kolejnosc)
                m_wierszeSum[size_t(dalej[size_t(m_wiersze.wiersze[size_t(wiersz)].suma)]++)] = wiersz;
        }
        // IDPOZ counts from 1; a null one converts to 0, gives -1 and shows no rows.
        const int suma = masterValues().value(0).toInt() - 1;
        if (suma < 0 || suma >= sumy)
            return;
        rekordy.reserve(size_t(m_odSumy[size_t(suma) + 1] - m_odSumy[size_t(suma)]));
        for (int i = m_odSumy[size_t(suma)]; i < m_odSumy[size_t(suma) + 1]; ++i)
            dodaj(m_wierszeSum[size_t(i)]);
        return;
    }
    if (m_tylkoPowiazane && !(nadrzedna && nadrzedna->Active()))
        return;
    rekordy.reserve(m_kolejnosc.size());
    for (int wiersz : m_kolejnosc)
        dodaj(wiersz);
}

void TTabelaJednostek::DodajWiersze(size_t ile, const std::function<void(size_t, QVector<QVariant>&)>& wypelnij)
{
    CheckBrowseMode();
    if (!Active())
        Open();
    std::vector<db::RecordPtr>& rekordy = allRecords();
    rekordy.reserve(rekordy.size() + ile);
    for (size_t i = 0; i < ile; ++i) {
        db::RecordPtr r = newRecord();
        wypelnij(i, r->values);
        rekordy.push_back(std::move(r));
    }
    // Once, after the whole batch, rather than for each row.
    reselect();
}

void TTabelaJednostek::UstawNazwy(const std::function<QString(int idQv)>& nazwa)
{
    CheckBrowseMode();
    if (!Active() || !m_zwarte)
        return;
    // No index may reorder the records, as the order of names is carried by m_kolejnosc alone.
    SetIndexFieldNames(QString());
    // Each unit's name and its place among the names, found once per unit, in the order the rows
    // stand.
    QHash<int, int> miejsceJednostki;
    QStringList nazwy;
    for (int wiersz : m_kolejnosc) {
        const int idQv = m_wiersze.wiersze[size_t(wiersz)].idQv;
        if (!miejsceJednostki.contains(idQv)) {
            miejsceJednostki.insert(idQv, int(nazwy.size()));
            nazwy << nazwa(idQv);
        }
    }
    std::vector<int> porzadek(size_t(nazwy.size()));
    for (size_t i = 0; i < porzadek.size(); ++i)
        porzadek[i] = int(i);
    std::stable_sort(porzadek.begin(), porzadek.end(), [&](int a, int b) {
        if (nazwy[a].isEmpty() != nazwy[b].isEmpty())
            return nazwy[a].isEmpty();
        return text::compareCollated(nazwy[a], nazwy[b]) < 0;
    });
    // Names "B", "", "A", "A" sort to places 1, 2, 3, 0 and get ranks 3, 0, 1, 1; a tie leaves a
    // gap, which the counting below tolerates as an empty rank.
    std::vector<int> ranga(porzadek.size());
    for (size_t i = 0; i < porzadek.size(); ++i) {
        // Equal names share a rank, so their rows keep their former order.
        const bool jakPoprzednia = i > 0 && text::compareCollated(nazwy[porzadek[i]], nazwy[porzadek[i - 1]]) == 0 &&
                                   nazwy[porzadek[i]].isEmpty() == nazwy[porzadek[i - 1]].isEmpty();
        ranga[size_t(porzadek[i])] = jakPoprzednia ? ranga[size_t(porzadek[i - 1])] : int(i);
    }
    // Indexed by row number, not by place in the order shown.
    std::vector<int> miejsceWiersza(m_wiersze.wiersze.size());
    for (size_t w = 0; w < m_wiersze.wiersze.size(); ++w) {
        const int miejsce = miejsceJednostki.value(m_wiersze.wiersze[w].idQv);
        miejsceWiersza[w] = miejsce;
        m_nazwaWiersza[w] = nazwy[miejsce].isEmpty() ? -1 : miejsce;
    }
    // The rows by the rank of their unit's name, equal ranks in their former order (ranks are
    // places among the names, so they are counted rather than compared).
    std::vector<int> odRangi(porzadek.size() + 1, 0);
    for (int wiersz : m_kolejnosc)
        ++odRangi[size_t(ranga[size_t(miejsceWiersza[size_t(wiersz)])]) + 1];
    for (size_t r = 1; r < odRangi.size(); ++r)
        odRangi[r] += odRangi[r - 1];
    std::vector<int> kolejnosc(m_kolejnosc.size());
    // Walking the former order is what keeps rows of equal rank as they stood.
    for (int wiersz : m_kolejnosc)
        kolejnosc[size_t(odRangi[size_t(ranga[size_t(miejsceWiersza[size_t(wiersz)])])]++)] = wiersz;
    m_kolejnosc = std::move(kolejnosc);
    m_nazwy = nazwy;
    // The grouping by sum followed the old order, so it is dropped for Zbuduj to make again.
    m_odSumy = {};
    m_wierszeSum = {};
    Zbuduj();
    reselect();
}

int TTabelaJednostek::IleWszystkich() const
{
    // In the compact form the records may cover just one sum, so the compact rows are counted
    // instead.
    return m_zwarte ? int(m_wiersze.wiersze.size()) : int(allRecords().size());
}

void TTabelaJednostek::KopiujWszystkieSumy(TTabelaJednostek& kopia) const
{
    kopia.ClearFields();
    if (!Active())
        return;
    for (const db::FieldDef& d : FieldDefs())
        kopia.AddField(d.name, d.type, d.size, d.required);
    kopia.Open();
    // Set before the rows go in, so the reselect that ends DodajWiersze already runs with the
    // filter in place.
    kopia.SetOnFilterRecord(OnFilterRecord());
    kopia.SetFiltered(Filtered());
    // The rows stand in the order of their names (no index reorders them), so every sum's units
    // keep the order the grid shows them in.
    if (m_zwarte) {
        // Filled from the compact rows, not from this table's records, which may hold only the
        // master's current sum.
        kopia.DodajWiersze(m_kolejnosc.size(), [&](size_t i, QVector<QVariant>& wartosci) { Wypelnij(m_kolejnosc[i], wartosci); });
        return;
    }
    const std::vector<db::RecordPtr>& wiersze = allRecords();
    kopia.DodajWiersze(wiersze.size(), [&](size_t i, QVector<QVariant>& wartosci) { wartosci = wiersze[i]->values; });
}
