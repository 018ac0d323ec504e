// The fixed formulas of the statement's layout before 2008-10-01, addressed by ordinal row in KOLEJ
// order: i increase and j decrease detail rows sit after their lines 1.6 (row 8) and 2.8 (row
// i + 17). Amounts are added in whole grosze; a formula naming a row the report does not hold is
// skipped, so it never writes over a typed amount of another line.

#include "reports/balance/fund_changes/dmSprawQV_FJ.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/db/datasets/MemTable.h"

#include <QScopedValueRollback>

#include <cstdlib>
#include <vector>

namespace {

class WierszeFormul {
public:
    WierszeFormul(db::MemTable* t, const QString& pole) : m_t(t), m_pole(t->FieldByName(pole).Index())
    {
        for (int r = 0; r < t->RecordCount(); ++r)
            m_grosze.push_back(qRound64(t->valueAt(r, m_pole).toDouble() * 100.0));
    }
    // Kwota, Suma and Ustaw test no range themselves, so a formula asks this before it touches a
    // row.
    bool Sa(int od, int doWiersza) const { return od >= 1 && doWiersza <= int(m_grosze.size()); }
    qint64 Kwota(int wiersz) const { return m_grosze[size_t(wiersz - 1)]; }
    qint64 Suma(int od, int doWiersza) const
    {
        qint64 s = 0;
        for (int r = od; r <= doWiersza; ++r)
            s += Kwota(r);
        return s;
    }
    // The cached amount changes together with the table, so a later formula adds the new total,
    // not the one read at the start.
    void Ustaw(int wiersz, qint64 grosze)
    {
        m_grosze[size_t(wiersz - 1)] = grosze;
        m_t->SetRecNo(wiersz);
        m_t->Edit();
        m_t->Fields(m_pole).SetAsFloat(double(grosze) / 100.0);
        m_t->Post();
    }

private:
    db::MemTable* m_t;
    int m_pole;
    std::vector<qint64> m_grosze;
};

} // namespace

void TdtmSprawQV_FJ::PrzeliczFormulyStare(db::MemTable* wiersze)
{
    if (Przeliczanie || !wiersze || !wiersze->Active())
        return;
    QScopedValueRollback<bool> przeliczanie(Przeliczanie, true);
    // The totals posted below are not typed amounts; both flags get their old values back even
    // when a post throws.
    QScopedValueRollback<bool> znak(SprawdzanieZnaku, false);
    wiersze->CheckBrowseMode();
    const int biezacy = wiersze->RecNo();
    int i = 0;
    int j = 0;
    const int pozycja = wiersze->FieldByName(QStringLiteral("ID_S_SPRPO")).Index();
    for (int r = 0; r < wiersze->RecordCount(); ++r) {
        const int id = wiersze->valueAt(r, pozycja).toInt();
        i += id == -1;
        j += id == -2;
    }
    if (i == 0)
        PokazKomunikat(QStringLiteral("Pozycja 1.6. nie jest rozpisana na wiele pozycji.\rInne zwiększenia liczone są jako całość."), 0x4);
    if (j == 0)
        PokazKomunikat(QStringLiteral("Pozycja 2.8. nie jest rozpisana na wiele pozycji.\rInne zmniejszenia liczone są jako całość."), 0x4);
    wiersze->DisableControls();
    try {
        for (const char* pole : {"CURR", "PREV"}) {
            WierszeFormul w(wiersze, QString::fromLatin1(pole));
            // With i = 2 and j = 1, k is 3: row 8 sums 9 to 10, row 19 takes row 20, row 11 sums
            // 12 to 19, and row 21 is row 22 less rows 23 and 24.
            const int k = i + j;
            // This row is subtracted below, so a negative amount is made positive first.
            if (w.Sa(k + 20, k + 20) && w.Kwota(k + 20) < 0)
                w.Ustaw(k + 20, std::llabs(w.Kwota(k + 20)));
            if (i > 0 && w.Sa(8, 8 + i))
                w.Ustaw(8, w.Suma(9, 8 + i));
            if (j > 0 && w.Sa(i + 17, i + 17 + j))
                w.Ustaw(i + 17, w.Suma(i + 18, i + 17 + j));
            // Has to follow the total of row 8, which it includes; detail rows start at 9 and so
            // are not counted twice.
            if (w.Sa(2, 8))
                w.Ustaw(2, w.Suma(3, 8));
            if (w.Sa(i + 9, i + 17))
                w.Ustaw(i + 9, w.Suma(i + 10, i + 17));
            if (w.Sa(k + 18, k + 21))
                w.Ustaw(k + 18, w.Kwota(k + 19) - (w.Kwota(k + 20) + w.Kwota(k + 21)));
            // Needs the result just written to row k + 18.
            if (w.Sa(k + 18, k + 23))
                w.Ustaw(k + 23, w.Kwota(k + 22) + w.Kwota(k + 18));
        }
    } catch (...) {
        wiersze->EnableControls();
        throw;
    }
    wiersze->EnableControls();
    if (biezacy > 0 && biezacy <= wiersze->RecordCount())
        wiersze->SetRecNo(biezacy);
}
