// Saving an Rb-N or Rb-ZN version (both parts and the remarks row in one transaction) and the
// group report of a group unit with its count of the members' reports.

#include "reports/liabilities_receivables/receivables/dmSprawQV_N21.h"
#include "reports/liabilities_receivables/receivables/dmSprawQV_N21Pomocnicze.h"

#include "framework/store/CzlonkowieGrupySql.h"
#include "framework/store/SumaGroszySql.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QHash>

namespace {

// Both operations treat the layout's two parts, m_uklad.A and m_uklad.B, one after the other.
// Saving hands each part's memory table to ZapiszTabele with a DELETE and an insert statement. The
// group report goes the other way: SQL sums the members' stored rows by position, the totals
// overwrite the amounts in the memory tables without being saved here, and three counts are then
// shown. A part with a Podtyp adds it as a condition to its DELETE, its sums and the count of
// members.
QString WarunekPodtypu(const CzescSprawozdaniaPozycji& c, const QString& alias = QString())
{
    return c.Podtyp.isEmpty() ? QString() : QStringLiteral(" AND %1PODTYPSPR = '%2'").arg(alias, c.Podtyp);
}

} // namespace

// ---- saving ------------------------------------------------------------------------------------

bool TdtmSprawQV_N21::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                                    int okres2, bool)
{
    // Runs before the checks below, so it takes effect even when the save is then refused.
    ZerujSumeKontrolna();
    // Another report type, or the version noted in m_nieudaneWczytanie, stops here: going on would
    // issue the DELETE with memory tables that may not hold that version's rows.
    if (typ != m_uklad.Typ || m_nieudaneWczytanie == idSpraw)
        return false;
    // The && chain ends at the first step that fails: if part A is refused, neither part B nor the
    // remarks are tried, and the frame receives false.
    return ZapiszWRamie(idSpraw, m_uklad.Nazwa + QStringLiteral(".ZapiszPozycje"), [&] {
        return ZapiszCzesc(m_uklad.A, idSpraw, idVek, idQv, rok, okres, okres2) &&
               ZapiszCzesc(m_uklad.B, idSpraw, idVek, idQv, rok, okres, okres2) &&
               ZapiszUwagi(typ, idSpraw, idVek, idQv, rok, okres, okres2);
    });
}

bool TdtmSprawQV_N21::ZapiszCzesc(const CzescSprawozdaniaPozycji& czesc, int idSpraw, int idVek, int idQv, const QString& rok,
                                  const QString& okres, int okres2)
{
    // For part A of Rb-ZN this gives DELETE FROM QVZN2 WHERE IDSPRAW = :IDSPRAW AND PODTYPSPR =
    // 'ZNZ'. Without the last condition, saving part B would also remove the rows of part A.
    const QString usun = QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(czesc.Tabela) + WarunekPodtypu(czesc);
    return ZapiszTabele(m_uklad.Typ, idSpraw, idVek, idQv, rok, okres, okres2, Tabela(czesc), usun,
                        InstrukcjaWstawieniaWiersza(czesc.Tabela), false);
}

// ---- group report ------------------------------------------------------------------------------

void TdtmSprawQV_N21::LiczGrupowe()
{
    if (!MemSprawozd || !MemSprawozd->Active() || MemSprawozd->IsEmpty())
        return;
    const QString rok = MemSprawozd->FieldByName(QStringLiteral("ROK")).AsString();
    const QString okres = MemSprawozd->FieldByName(QStringLiteral("OKRES")).AsString();
    // One map serves the sums and the counts, though not each query names every parameter.
    // ID_GRUPY is the ID_QV of the open report, since that report belongs to the group unit
    // itself.
    const QVariantMap parametry{{"ROK", rok},
                                {"OKRES", okres},
                                {"Okres2", MemSprawozd->FieldByName(QStringLiteral("OKRES2")).AsInteger()},
                                {"IdVEK", MemSprawozd->FieldByName(QStringLiteral("ID_VEK")).AsInteger()},
                                {"ID_GRUPY", MemSprawozd->FieldByName(QStringLiteral("ID_QV")).AsInteger()},
                                {"Otwarte", QDate(1999, 1, 1)}};
    LiczGrupoweCzesci(m_uklad.A, parametry);
    LiczGrupoweCzesci(m_uklad.B, parametry);

    // The members of the group in this year and period, those without any row of the report, and
    // the open current versions of their reports.
    db::Connection* baza = BazaSprawozdan();
    // A query that gives no row counts as 0.
    auto liczba = [&](const QString& sql) {
        db::RowStream w(baza, sql, parametry);
        return w.next() ? w.value(0).toInt() : 0;
    };
    const int wszystkie = liczba(QStringLiteral("SELECT COUNT(DISTINCT G.ID_QV) FROM QVGRUPS G WHERE G.ID_GRUPY = :ID_GRUPY "
                                                "AND G.ROK = :ROK AND G.OKRES = :OKRES"));
    // The members with a row, in one pass over the table (a look-up of the table per member grows
    // with the square of the group).
    const CzlonkowieGrupy c = CzlonkowieGrupyWZapytaniu(*baza, QStringLiteral("T"));
    const int zWierszami = liczba(QStringLiteral("SELECT COUNT(DISTINCT T.ID_QV) FROM %1 T%2 WHERE T.ROK = :ROK AND T.KWARTAL = :OKRES%3%4")
                                      .arg(m_uklad.A.Tabela, c.Zlaczenie, WarunekPodtypu(m_uklad.A, QStringLiteral("T.")), c.Warunek));
    // With 12 members, 9 of them having part A rows, 3 are missing; a member with rows in part B
    // alone is among the missing.
    const int brakujace = wszystkie - zWierszami;
    // Reports are counted here, not units. A DATAZAK earlier than the Otwarte date counts as open
    // just like an empty one; one equal to it counts as closed.
    const int otwarte = liczba(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT A JOIN QVGRUPS G ON G.ID_QV = A.ID_QV "
                                              "JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW WHERE A.TYPSPR = '%1' "
                                              "AND G.ID_GRUPY = :ID_GRUPY AND G.ID_VEK = :IdVEK AND G.ROK = :ROK AND G.OKRES = :OKRES "
                                              "AND G.OKRES2 = :Okres2 AND A.ROK = :ROK AND A.OKRES = :OKRES AND A.OKRES2 = :Okres2 "
                                              "AND A.WERSJA > -1 AND (S.DATAZAK IS NULL OR S.DATAZAK < :Otwarte)")
                                   .arg(m_uklad.Typ));
    PokazKomunikat(QStringLiteral("Ilość sprawozdań - %1, brakujących - %2, nie zakończonych - %3").arg(wszystkie).arg(brakujace).arg(otwarte),
                   0x4);
}

void TdtmSprawQV_N21::LiczGrupoweCzesci(const CzescSprawozdaniaPozycji& czesc, const QVariantMap& parametry)
{
    db::Connection* baza = BazaSprawozdan();
    // The amounts are selected in the order of czesc.Kwoty after the position id, which is why
    // amount i is read from column i + 1 below.
    QStringList sumy;
    for (const QString& k : czesc.Kwoty)
        sumy << SumaGroszySql(*baza, QStringLiteral("T.") + k) + QStringLiteral(" AS ") + k;
    // The members of this year and period only: a unit that left the group adds nothing.
    const CzlonkowieGrupy c = CzlonkowieGrupyWZapytaniu(*baza, QStringLiteral("T"));
    const QString sql = QStringLiteral("SELECT T.ID_S_SPRPO, %1 FROM %2 T%3 WHERE T.ROK = :ROK AND T.KWARTAL = :OKRES "
                                       "AND T.ID_VEK = :IdVEK%4 AND T.IDSPRAW IN (SELECT A.IDSPRAW FROM QVSPRAWAKT A)%5 "
                                       "GROUP BY T.ID_S_SPRPO")
                            .arg(sumy.join(QStringLiteral(", ")), czesc.Tabela, c.Zlaczenie, WarunekPodtypu(czesc, QStringLiteral("T.")),
                                 c.Warunek);
    // The sums stay whole grosze until they are written: 12345 becomes 123.45 only through
    // rbn::Kwota.
    QHash<int, QVector<qint64>> wgPozycji;
    db::RowStream w(baza, sql, parametry);
    while (w.next()) {
        QVector<qint64> k;
        for (int i = 0; i < czesc.Kwoty.size(); ++i)
            k << w.value(i + 1).toLongLong();
        wgPozycji.insert(w.value(0).toInt(), k);
    }
    db::MemTable* t = Tabela(czesc);
    const QVector<qint64> zero(czesc.Kwoty.size(), 0);
    t->DisableControls();
    // Turns the controls back on even when an Edit or Post throws halfway.
    struct Wlacz {
        db::MemTable* t;
        ~Wlacz() { t->EnableControls(); }
    } wlacz{t};
    for (t->First(); !t->Eof(); t->Next()) {
        const int id = t->FieldByName(QStringLiteral("ID_S_SPRPO")).AsInteger();
        // Rows the dictionary does not know are not summed.
        if (id <= 0)
            continue;
        // A position no member reported gets zeros, so a second count replaces the earlier amounts
        // instead of leaving them or adding to them.
        const QVector<qint64> k = wgPozycji.value(id, zero);
        t->Edit();
        for (int i = 0; i < czesc.Kwoty.size(); ++i)
            t->FieldByName(czesc.Kwoty[i]).SetAsFloat(rbn::Kwota(k[i]));
        t->Post();
    }
    // The loop ends past the last row; this puts the cursor back at the top.
    t->First();
}
