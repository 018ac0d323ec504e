// The group sum of an Rb-UN or Rb-UZ report: per position code, the amounts of the members'
// current reports of the period, read in one aggregate per report and written only when every
// row was computed.

#include "reports/rb50_zz_debt_unz/unz/dmSprawQV_UNZ.h"

#include "framework/store/CzlonkowieGrupySql.h"
#include "framework/store/SumaGroszySql.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QHash>

#include <cstdlib>

namespace {

// The members' sums of one code: with their signs and of the absolute values, in grosze.
struct SumyKodu {
    QList<qint64> zeZnakiem;
    QList<qint64> bezwzgledne;
};

} // namespace

bool TdtmSprawQV_UNZ::SumujQVwGrupie(const TparSumujQVwGrupie& par, const std::function<bool()>& krok)
{
    if (!MemUNZ->Active() || MemUNZ->IsEmpty())
        return true;
    const QString typ = par.Tabela == QLatin1String("QVUZ") ? QStringLiteral("UZ") : QStringLiteral("UN");
    // Only the two tables: the name goes into the statement.
    TabelaTypu(typ);
    const QStringList kolumny = KolumnyKwot(typ);
    try {
        MemUNZ->CheckBrowseMode();
        const db::Connection& baza = *BazaSprawozdan();
        // The markers: the dictionary's positions of the type whose validity overlaps the period.
        QHash<QString, double> mnozniki;
        {
            db::SqlQuery q(BazaSlownikow());
            sprawqv::Otworz(q,
                            QStringLiteral("SELECT KOD, MNOZNIKSUM FROM S_UNZPOZ WHERE TYPSPR = :TYPSPR AND (DPOCZ IS NULL OR DPOCZ <= :DKON) "
                                           "AND (DKON IS NULL OR DKON >= :DPOCZ) ORDER BY KOLEJ"),
                            {{"TYPSPR", typ}, {"DPOCZ", PoczatekOkresu(par.Rok, par.Okres)}, {"DKON", KoniecOkresu(par.Rok, par.Okres)}});
            for (q.First(); !q.Eof(); q.Next()) {
                const QString kod = q.FieldByName(QStringLiteral("KOD")).AsString().trimmed();
                if (!mnozniki.contains(kod))
                    mnozniki.insert(kod, q.FieldByName(QStringLiteral("MNOZNIKSUM")).AsFloat());
            }
        }
        // The members' current versions of the period; the group's own report never counts, also
        // when the group is listed among its own members.
        QStringList sumy;
        for (const QString& k : kolumny)
            sumy << SumaGroszySql(baza, QStringLiteral("T.") + k) + QStringLiteral(" AS S_") + k
                 << SumaGroszySql(baza, QStringLiteral("ABS(T.") + k + QStringLiteral(")")) + QStringLiteral(" AS A_") + k;
        const CzlonkowieGrupy c = CzlonkowieGrupyWZapytaniu(baza, QStringLiteral("T"), QStringLiteral(" AND G.ID_VEK = :ID_VEK"));
        const QString sql =
            QStringLiteral("SELECT T.KOD, %1 FROM %2 T INNER JOIN QVSPRAWAKT A ON A.IDSPRAW = T.IDSPRAW%3"
                           " WHERE T.ROK = :ROK AND T.KWARTAL = :OKRES AND T.ID_VEK = :ID_VEK AND T.ID_QV <> :ID_GRUPY%4 GROUP BY T.KOD")
                .arg(sumy.join(QStringLiteral(", ")), par.Tabela, c.Zlaczenie, c.Warunek);
        QHash<QString, SumyKodu> czlonkowie;
        {
            db::SqlQuery q(BazaSprawozdan());
            sprawqv::Otworz(q, sql, {{"ROK", par.Rok}, {"OKRES", par.Okres}, {"ID_VEK", par.IdVek}, {"ID_GRUPY", par.IdGrupy}});
            for (q.First(); !q.Eof(); q.Next()) {
                SumyKodu s;
                for (const QString& k : kolumny) {
                    s.zeZnakiem << q.FieldByName(QStringLiteral("S_") + k).Value().toLongLong();
                    s.bezwzgledne << q.FieldByName(QStringLiteral("A_") + k).Value().toLongLong();
                }
                czlonkowie.insert(q.FieldByName(QStringLiteral("KOD")).AsString().trimmed(), s);
            }
        }
        // Every row computed before any is written: a cancel or a failure leaves the amounts as
        // they were.
        QList<QPair<int, QList<qint64>>> nowe;
        for (MemUNZ->First(); !MemUNZ->Eof(); MemUNZ->Next()) {
            if (krok && !krok())
                return false;
            const QString kod = MemUNZ->FieldByName(QStringLiteral("KOD")).AsString().trimmed();
            QList<qint64> wartosci(kolumny.size(), 0);
            const auto znacznik = mnozniki.constFind(kod);
            const auto s = czlonkowie.constFind(kod);
            if (znacznik != mnozniki.cend() && s != czlonkowie.cend()) {
                const bool bezwzgledne = std::abs(*znacznik) == 999.0;
                wartosci = bezwzgledne ? s->bezwzgledne : s->zeZnakiem;
            }
            nowe.append({MemUNZ->FieldByName(QStringLiteral("IDD")).AsInteger(), wartosci});
        }
        const bool wstrzymane = WstrzymajSumy;
        WstrzymajSumy = true;
        auto poZapisie = MemUNZ->AfterPost;
        auto przedZapisem = MemUNZ->BeforePost;
        MemUNZ->AfterPost = nullptr;
        MemUNZ->BeforePost = nullptr;
        MemUNZ->DisableControls();
        try {
            for (const auto& [idd, wartosci] : nowe) {
                if (!MemUNZ->Locate(QStringLiteral("IDD"), idd))
                    throw Exception(QStringLiteral("Nie znaleziono wiersza sprawozdania (IDD %1).").arg(idd));
                MemUNZ->Edit();
                for (int i = 0; i < kolumny.size(); ++i)
                    MemUNZ->FieldByName(kolumny[i]).SetValue(double(wartosci[i]) / 100.0);
                MemUNZ->Post();
            }
        } catch (...) {
            MemUNZ->AfterPost = poZapisie;
            MemUNZ->BeforePost = przedZapisem;
            MemUNZ->EnableControls();
            WstrzymajSumy = wstrzymane;
            throw;
        }
        MemUNZ->AfterPost = poZapisie;
        MemUNZ->BeforePost = przedZapisem;
        MemUNZ->First();
        MemUNZ->EnableControls();
        WstrzymajSumy = wstrzymane;
        return true;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_UNZ.SumujQVwGrupie"),
                  QStringLiteral("Błąd w trakcie wprowadzania sum kwot z jednostek budżetowych wchodzących w skład grupy."), true, QString(),
                  true);
    }
    // A row half-written comes back from the database.
    try {
        if (MemUNZ->State() != db::DataSetState::Browse)
            MemUNZ->Cancel();
        if (MemSprawozd->Active() && !MemSprawozd->IsEmpty())
            WczytajPozycje(typ, MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
    } catch (...) {
        ZglosWyjatek(QStringLiteral("TdtmSprawQV_UNZ.SumujQVwGrupie"));
    }
    return false;
}
