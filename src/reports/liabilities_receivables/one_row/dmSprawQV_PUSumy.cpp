// The sums of an Rb-PDP row: a group unit's report summed from its members, and the rows A1 to A11
// filled from the unit's own Rb-27S. Every sum is taken in whole grosze, never through a double.

#include "reports/liabilities_receivables/one_row/dmSprawQV_PU.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/SumyGrupy.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/ZglosBlad.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"

#include <array>

namespace {

// A row of the report filled from Rb-27S: its number, the chapter (empty: every chapter) and the
// paragraph of the income rows summed, and whether it has the column of the rate effects.
struct WierszZDochodow {
    // Kept as text because it is pasted into column names: "4" gives A4W, U4, UU4, UUU4, UUU4R and
    // UUU4Z.
    const char* numer;
    const char* rozdzial;
    const char* paragraf;
    bool zeStawkami;
    bool pelny;   // false: the execution only (A2, A3)
};

// The position of a row here is also its index in the sums of WstawSumyZDochodow. A1 is absent
// because it is the total of these rows, and A12 because it is not taken from Rb-27S. The two
// flags agree with those of the same rows in pdp::Wiersze, so change them together.
constexpr std::array<WierszZDochodow, 10> kWiersze{{
    {"2", "75621", "002", false, false},
    {"3", "75621", "001", false, false},
    {"4", "", "032", true, true},
    {"5", "", "031", true, true},
    {"6", "", "033", true, true},
    {"7", "", "034", true, true},
    {"8", "", "035", false, true},
    {"9", "", "050", false, true},
    {"10", "", "041", false, true},
    {"11", "", "046", false, true},
}};

// The Rb-27S columns summed, in the order of the sums query, with their numbers on the form.
enum Kolumna { R4, R7, R8, R11R, R11Z, IleKolumn };
// The order must match the enum: the query lists its sums in this order and they are read back by
// position.
const char* const kKolumny[IleKolumn] = {"R4", "R7", "R8", "R11R", "R11Z"};

using Grosze = std::array<qint64, IleKolumn>;

void UstawGrosze(db::MemTable* t, const QString& pole, qint64 grosze)
{
    // The division happens only here, after all adding is done in whole grosze: 12345 becomes
    // 123.45.
    t->FieldByName(pole).SetValue(double(grosze) / 100.0);
}

} // namespace

// ---- the group report ----------------------------------------------------------------------------

QString TdtmSprawQV_PU::ZapytanieSumowania() const
{
    return ZapytanieSumGrupy(*BazaSprawozdan(), QStringLiteral("QVP2"), KolumnyKwotTabeli(QStringLiteral("QVP2")));
}

bool TdtmSprawQV_PU::LiczZbiorczePU(const QString& typ)
{
    if (typ != QLatin1String("P"))
        return false;
    // Paired with the EnableControls below, which is reached on failure too because the catch
    // block swallows every exception.
    MemP2->DisableControls();
    bool wynik = false;
    try {
        qrySumuj->Close();
        qrySumuj->SetConnection(BazaSprawozdan());
        qrySumuj->SetSQL(ZapytanieSumowania());
        ZastapSumamiGrupy(BazaSprawozdan(), qrySumuj->SQL(), ParametryGrupyOkresu(), *MemP2);
        wynik = true;
    } catch (...) {
        // Cancelling may itself raise; the inner try keeps that from skipping the report of the
        // first error.
        try {
            if (MemP2->Active() && MemP2->State() != db::DataSetState::Browse)
                MemP2->Cancel();
        } catch (...) {
        }
        ZglosBladSzczegoly(QString(), QStringLiteral("Błąd w trakcie sumowania sprawozdań od jednostek w grupie."),
                           QStringLiteral("TdtmSprawQV_PU.LiczZbiorczePU"), true);
    }
    if (MemP2->Active() && !MemP2->IsEmpty())
        MemP2->First();
    // Enabled before the stored row is loaded again, so the reload runs outside this pair.
    MemP2->EnableControls();
    // After a failure the form shows the stored row again, not a half-summed one.
    if (!wynik && MemSprawozd->Active() && !MemSprawozd->IsEmpty())
        WczytajPozycje(typ, MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
    // Stays false even when the reload succeeds, as the result speaks of the sums alone.
    return wynik;
}

// ---- from the unit's Rb-27S ----------------------------------------------------------------------

int TdtmSprawQV_PU::WersjaDochodow(db::Connection* baza) const
{
    db::SqlQuery q(baza);
    sprawqv::Otworz(q,
                    QStringLiteral("SELECT IDSPRAW, OKRES2 FROM QVSPRAWAKT WHERE ROK = :ROK AND OKRES = :OKRES AND CZAST = 0 "
                                   "AND TYPSPR = 'D' AND PODTYP = 0 AND ID_VEK = :ID_VEK AND ID_QV = :ID_QV ORDER BY OKRES2"),
                    {{"ROK", sprawqv::PoleMemMain("ROK").toString()},
                     {"OKRES", sprawqv::PoleMemMain("OKRES").toString()},
                     {"ID_VEK", sprawqv::PoleMemMain("ID_VEK").toInt()},
                     {"ID_QV", sprawqv::PoleMemMain("ID_QV").toInt()}});
    const int okres2 = sprawqv::PoleMemMain("Okres2").toInt();
    // The rows come in ascending OKRES2, so the first one read is the lowest. With the header at
    // sub-period 2, versions for 1 and 2 give that of 2, while versions for 1 and 3 give that of
    // 1.
    int najnizszy = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        const int id = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        if (q.FieldByName(QStringLiteral("OKRES2")).AsInteger() == okres2)
            return id;
        if (!najnizszy)
            najnizszy = id;
    }
    return najnizszy;
}

void TdtmSprawQV_PU::WstawSumyZDochodow(db::Connection* baza)
{
    // A result of 0 does not stop the method: the query then finds no income rows and zeros are
    // written.
    const int idDochodow = WersjaDochodow(baza);
    QStringList sumy;
    for (const char* k : kKolumny)
        sumy << SumaGroszySql(*baza, QString::fromLatin1(k)) + QStringLiteral(" AS ") + QString::fromLatin1(k);
    // Columns 0 and 1 are the chapter and the paragraph, and the sums start at column 2 in the
    // order of kKolumny. Everything is read before MemP2 is touched, so a failing query leaves the
    // row as it was.
    db::RowStream wiersze(baza,
                          QStringLiteral("SELECT ROZDZIAL, PAR, %1 FROM QVD2 WHERE IDSPRAW = :IDSPRAW GROUP BY ROZDZIAL, PAR")
                              .arg(sumy.join(QStringLiteral(", "))),
                          {{"IDSPRAW", idDochodow}});
    // The empty braces set every sum to zero, which is what a report row without matching income
    // rows keeps.
    std::array<Grosze, kWiersze.size()> wRzedach{};
    while (wiersze.next()) {
        const QString rozdzial = wiersze.value(0).toString().trimmed();
        const QString paragraf = wiersze.value(1).toString().trimmed();
        for (size_t w = 0; w < kWiersze.size(); ++w) {
            const WierszZDochodow& r = kWiersze[w];
            // The chapter counts only where the rule names one. Paragraph 002 goes to A2 from
            // chapter 75621 and is dropped from any other, while 031 goes to A5 from every
            // chapter.
            if (paragraf != QLatin1String(r.paragraf) || (*r.rozdzial && rozdzial != QLatin1String(r.rozdzial)))
                continue;
            // Adds up across chapters: paragraph 031 with 10000 grosze in one chapter and 2500 in
            // another gives 125.00 in A5W. A NULL sum counts as 0.
            for (int k = 0; k < IleKolumn; ++k)
                wRzedach[w][k] += wiersze.value(2 + k).isNull() ? 0 : wiersze.value(2 + k).toLongLong();
        }
    }

    if (!MemP2->Active())
        MemP2->Open();
    // Settles an edit still open before the row is opened for writing.
    MemP2->CheckBrowseMode();
    if (MemP2->IsEmpty())
        MemP2->Append();
    else
        MemP2->Edit();
    Grosze razem{};
    for (size_t w = 0; w < kWiersze.size(); ++w) {
        const WierszZDochodow& r = kWiersze[w];
        const Grosze& g = wRzedach[w];
        const QString n = QString::fromLatin1(r.numer);
        UstawGrosze(MemP2, QStringLiteral("A%1W").arg(n), g[R4]);
        // Added before the check below, so A2 and A3 enter the total of A1 although their other
        // columns are skipped.
        razem[R4] += g[R4];
        if (!r.pelny)
            continue;
        // Only A4 to A7 have this column, so U1 is the total of those four rows.
        if (r.zeStawkami) {
            UstawGrosze(MemP2, QStringLiteral("U%1").arg(n), g[R7]);
            razem[R7] += g[R7];
        }
        UstawGrosze(MemP2, QStringLiteral("UU%1").arg(n), g[R8]);
        // None of the Rb-27S columns read here feeds the column without a suffix, so it is set to
        // zero; only its R and Z companions receive sums.
        UstawGrosze(MemP2, QStringLiteral("UUU%1").arg(n), 0);
        UstawGrosze(MemP2, QStringLiteral("UUU%1R").arg(n), g[R11R]);
        UstawGrosze(MemP2, QStringLiteral("UUU%1Z").arg(n), g[R11Z]);
        razem[R8] += g[R8];
        razem[R11R] += g[R11R];
        razem[R11Z] += g[R11Z];
    }
    // A1 is written from the grosze totals gathered in the loop, not read back from the fields, so
    // it equals the sum of its rows exactly. Its column names carry a P, except U1.
    UstawGrosze(MemP2, QStringLiteral("A1WP"), razem[R4]);
    UstawGrosze(MemP2, QStringLiteral("U1"), razem[R7]);
    UstawGrosze(MemP2, QStringLiteral("UU1P"), razem[R8]);
    UstawGrosze(MemP2, QStringLiteral("UUU1P"), 0);
    UstawGrosze(MemP2, QStringLiteral("UUU1PR"), razem[R11R]);
    UstawGrosze(MemP2, QStringLiteral("UUU1PZ"), razem[R11Z]);
    // Posts to the memory table only; the database changes when the version is saved.
    MemP2->Post();
}

QString TdtmSprawQV_PU::PytanieOSumyZDochodow()
{
    QStringList linie{QStringLiteral("Czy przeliczyć wartości na podstawie sprawozdania o dochodach (Rb-27S)?"), QString(),
                      QStringLiteral("A1 = A2 + A3 + … + A11")};
    // Built from the same table that drives the sums, so the question follows any change of the
    // rules. A2 reads "A2: rozdz. 75621, par. 002, kol. 7".
    for (const WierszZDochodow& r : kWiersze) {
        QString linia = QStringLiteral("A%1: ").arg(QLatin1String(r.numer));
        if (*r.rozdzial)
            linia += QStringLiteral("rozdz. %1, ").arg(QLatin1String(r.rozdzial));
        linia += QStringLiteral("par. %1").arg(QLatin1String(r.paragraf));
        if (!*r.rozdzial)
            linia += QStringLiteral(" (wszystkie rozdziały)");
        // R4 is column 7 of Rb-27S, R7 12, R8 13, R11Z 14 and R11R 15.
        QStringList kolumny{QStringLiteral("7")};
        if (r.pelny) {
            // Placed between 7 and 13 to keep the numbers ascending: A4 lists 7, 12, 13, 14, 15,
            // and A8 lists 7, 13, 14, 15.
            if (r.zeStawkami)
                kolumny << QStringLiteral("12");
            kolumny << QStringLiteral("13") << QStringLiteral("14") << QStringLiteral("15");
        }
        linie << linia + QStringLiteral(", kol. ") + kolumny.join(QStringLiteral(", "));
    }
    return linie.join(u'\n');
}
