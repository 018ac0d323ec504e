// Loading one version of an Rb-27S or Rb-28S report: its position rows, then its chapters joined
// from the control rows and the total rows.

#include "reports/income_expenditure/dmSprawQV_DW.h"
#include "reports/income_expenditure/dmSprawQV_DWPomocnicze.h"

#include "framework/store/PozycjeWieluWersji.h"

#include "core/errors/ZglosBlad.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"

#include <optional>

namespace {

// The rows of one statement of a load: read by a stream of their own, or those a walk over many
// versions read for this one with its pack.
class WierszeWczytania {
public:
    WierszeWczytania(db::Connection* baza, db::KeptStream* kept, const QString& sql, const QVariantMap& parametry,
                     const PozycjeWieluWersji::Wiersze* zPaczki)
        : m_zPaczki(zPaczki)
    {
        // The stream is built only without a pack, so a version served from a pack runs no
        // statement of its own here.
        if (!m_zPaczki)
            m_strumien.emplace(baza, kept, sql, parametry);
    }
    const QStringList& columnNames() const { return m_zPaczki ? m_zPaczki->kolumny : m_strumien->columnNames(); }
    bool next()
    {
        if (!m_zPaczki)
            return m_strumien->next();
        // The index starts at -1, so next() must be called before the first value(): a pack of
        // three rows gives true for 0, 1 and 2, then false. After false there is no current row to
        // read.
        return ++m_wiersz < int(m_zPaczki->wiersze.size());
    }
    QVariant value(int kolumna) const { return m_zPaczki ? m_zPaczki->wiersze[m_wiersz].at(kolumna) : m_strumien->value(kolumna); }
    // The current row as the pack holds it; nullptr when the rows come from a stream.
    const QVariantList* wierszPaczki() const { return m_zPaczki ? &m_zPaczki->wiersze[m_wiersz] : nullptr; }

private:
    // Not owned: the pack must stay alive and unchanged as long as this object reads from it.
    const PozycjeWieluWersji::Wiersze* m_zPaczki;
    std::optional<db::RowStream> m_strumien;
    int m_wiersz = -1;
};

// Copies the stream's columns of the same names into the current (edited) record.
struct Kopia {
    // Pairs of source column and target field index. They are looked up once per statement, so
    // copying a row needs no search by name.
    QList<QPair<int, int>> pary;

    // An empty list of names means all columns. Source columns for which the target has no field
    // are passed over, so the two need not have the same layout.
    Kopia(const WierszeWczytania& wiersze, const db::DataSet& cel, const QStringList& tylko = {})
    {
        for (int i = 0; i < wiersze.columnNames().size(); ++i) {
            const QString& nazwa = wiersze.columnNames()[i];
            if (!tylko.isEmpty() && !tylko.contains(nazwa, Qt::CaseInsensitive))
                continue;
            // The buffer's own key is left out even when the target has a field of that name.
            if (nazwa.compare(QLatin1String("BUF_ID"), Qt::CaseInsensitive) == 0)
                continue;
            if (const db::Field* f = cel.FindField(nazwa))
                pary.append({i, f->Index()});
        }
    }
    void Przepisz(const WierszeWczytania& wiersze, db::DataSet& cel) const
    {
        // A pack's values are handed over where they stand, not copied first.
        if (const QVariantList* wiersz = wiersze.wierszPaczki()) {
            for (const auto& [z, c] : pary)
                cel.setFieldValue(c, wiersz->at(z));
            return;
        }
        for (const auto& [z, c] : pary)
            cel.setFieldValue(c, wiersze.value(z));
    }
};

} // namespace

// Starts a walk over many versions, or ends it when given null. The buffer mode and buffer number
// are noted at the start; Wczytaj compares them with the current ones and, when they differ,
// leaves the packs alone and reads the version by its own statement.
void TdtmSprawQV_DW::UstawWersjeSerii(const QList<int>* wersje)
{
    m_pozycjeSerii.reset();
    if (!wersje)
        return;
    m_pozycjeSerii = std::make_unique<PozycjeWieluWersji>(BazaSprawozdan(), *wersje);
    m_buforSerii = TrybBufora;
    m_idBuforaSerii = IdBufora;
}

bool TdtmSprawQV_DW::WczytajPozycje(const QString& typ, int idSpraw)
{
    // Wczytaj uses both tables without testing the pointers, so other types must be turned away
    // here.
    if (typ != QLatin1String("D") && typ != QLatin1String("W"))
        return false;
    PodwojnaKlasyfikacja = false;
    // Mode 2 is meant for the load alone. Wczytaj turns an exception from reading into a false
    // result, so the mode goes back to 1 after a failed load too.
    TrybPowtorzen = 2;
    const bool wynik = Wczytaj(typ, idSpraw);
    TrybPowtorzen = 1;
    return wynik;
}

bool TdtmSprawQV_DW::Wczytaj(const QString& typ, int idSpraw)
{
    db::MemTable* pozycje = TabelaPozycji(typ);
    db::MemTable* rozdzialy = TabelaRozdzialow(typ);
    const QString tabela = TabelaDW2(typ);
    const QStringList kwoty = dw::KolumnyKwot(typ);
    pozycje->DisableControls();
    rozdzialy->DisableControls();
    // The link to the position table is cut so that the appends and the Locate below do not depend
    // on the current position row. It is put back at the end whether or not the load succeeded.
    rozdzialy->SetMasterSource(nullptr, QString(), QString());
    bool wynik = false;
    try {
        // Both tables are emptied before the first read, so a version without rows ends as two
        // empty tables and a true result.
        for (db::MemTable* t : {pozycje, rozdzialy}) {
            if (!t->Active())
                t->Open();
            t->EmptyTable();
        }
        db::Connection* baza = BazaSprawozdan();
        QVariantMap parametry{{"IDSPRAW", idSpraw}};
        if (TrybBufora)
            parametry.insert(QStringLiteral("BUF_ID"), IdBufora);
        // This one statement is run twice, with STATUS "0" for the positions and "1" for the
        // chapter totals, so the parameter has to be set anew before each read.
        const QString pozycjeSql = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW= :IDSPRAW AND STATUS=:STATUS").arg(TabelaOdczytu(tabela)) +
                                   WarunekBufora() + QStringLiteral(" ORDER BY ") + schema::PorzadekIdd(tabela);
        // Within a walk over many versions, the same rows read with the version's pack: by the
        // IDSPRAW index, sorted (IDD is the tables' key, so each version's order is the same).
        PozycjeWieluWersji* paczki =
            m_pozycjeSerii && m_buforSerii == TrybBufora && (!TrybBufora || m_idBuforaSerii == IdBufora) ? m_pozycjeSerii.get() : nullptr;
        // The pack is asked first. When there is none, or it returns null for this version, the
        // rows come from a stream on the single-version statement. The loops below cannot tell the
        // two apart.
        const auto czytaj = [&](const QString& sql, const QString& sqlPaczki, const QVariantMap& p) {
            const PozycjeWieluWersji::Wiersze* z = paczki ? paczki->Odczytaj(sqlPaczki, p, idSpraw) : nullptr;
            return std::make_unique<WierszeWczytania>(baza, z ? nullptr : m_odczyty.of(baza, sql), sql, p, z);
        };
        // Must keep the same filters as pozycjeSql: a condition added to one only would make a
        // version load differently inside a walk and outside it.
        const QString pozycjePaczki = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW IN (").arg(TabelaOdczytu(tabela)) +
                                      PozycjeWieluWersji::kListaWersji + QStringLiteral(") AND STATUS=:STATUS") + WarunekBufora() +
                                      QStringLiteral(" ORDER BY IDD + 0");

        // Position rows; a doubled classification gets its suffix in the post (TrybPowtorzen 2).
        {
            parametry.insert(QStringLiteral("STATUS"), QStringLiteral("0"));
            const auto strumien = czytaj(pozycjeSql, pozycjePaczki, parametry);
            WierszeWczytania& wiersze = *strumien;
            const Kopia kopia(wiersze, *pozycje);
            db::Field& uwagi = pozycje->FieldByName(QStringLiteral("UWAGI"));
            db::Field& jestU = pozycje->FieldByName(QStringLiteral("JESTU"));
            while (wiersze.next()) {
                pozycje->Append();
                kopia.Przepisz(wiersze, *pozycje);
                // A remark of blanks alone does not count. Without a remark JESTU keeps what the
                // copy left in it.
                if (!uwagi.AsString().trimmed().isEmpty())
                    jestU.SetAsString(QStringLiteral("U"));
                pozycje->Post();
                if (pozycje->State() != db::DataSetState::Browse)
                    throw db::Error(QStringLiteral("Nie wczytano wiersza sprawozdania."));
            }
        }
        // Control rows: the lead and APAR with the A columns.
        {
            // A map of its own, because this statement has no STATUS parameter while the shared
            // map already carries one.
            QVariantMap p{{"IDSPRAW", idSpraw}};
            if (TrybBufora)
                p.insert(QStringLiteral("BUF_ID"), IdBufora);
            const QString sumySql = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW= :IDSPRAW").arg(TabelaOdczytu(tabela + QStringLiteral("SUM"))) +
                                    WarunekBufora() + QStringLiteral(" ORDER BY ") + schema::PorzadekIdd(tabela + QStringLiteral("SUM"));
            const QString sumyPaczki = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW IN (").arg(TabelaOdczytu(tabela + QStringLiteral("SUM"))) +
                                       PozycjeWieluWersji::kListaWersji + QStringLiteral(")") + WarunekBufora() +
                                       QStringLiteral(" ORDER BY IDD + 0");
            const auto strumien = czytaj(sumySql, sumyPaczki, p);
            WierszeWczytania& wiersze = *strumien;
            // PAR and the plain amount columns are left out on purpose: if the control row has
            // them too, they are still taken only from the total rows read next.
            QStringList kolumny{"IDD", "IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS", "APAR"};
            for (const QString& k : kwoty)
                kolumny << QStringLiteral("A") + k;
            const Kopia kopia(wiersze, *rozdzialy, kolumny);
            while (wiersze.next()) {
                rozdzialy->Append();
                kopia.Przepisz(wiersze, *rozdzialy);
                rozdzialy->Post();
            }
        }
        // Total rows: PAR (the stated control number) and the R columns of their chapter.
        {
            parametry.insert(QStringLiteral("STATUS"), QStringLiteral("1"));
            const auto strumien = czytaj(pozycjeSql, pozycjePaczki, parametry);
            WierszeWczytania& wiersze = *strumien;
            // The leading columns are copied only for a chapter that had no control row. A chapter
            // with both keeps the IDD and the other leading values of its control row and takes
            // just PAR and the amounts from the total row.
            const Kopia prowadzace(wiersze, *rozdzialy,
                                   {"IDD", "IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS"});
            const Kopia sumy(wiersze, *rozdzialy, QStringList{"PAR"} + kwoty);
            // The lookup is case-sensitive, unlike the one in Kopia, so the stream has to return
            // these two names in upper case.
            const int fDzial = wiersze.columnNames().indexOf(QStringLiteral("DZIAL"));
            const int fRozdzial = wiersze.columnNames().indexOf(QStringLiteral("ROZDZIAL"));
            while (wiersze.next()) {
                // Needs the control rows loaded before. With a control row and a total row for
                // 600/60016 there is one chapter row, its A columns from the first and its R
                // columns from the second; with a total row alone a new chapter row is added and
                // no A columns are copied into it.
                if (rozdzialy->Locate(QStringLiteral("DZIAL;ROZDZIAL"),
                                      QVariantList{wiersze.value(fDzial), wiersze.value(fRozdzial)})) {
                    rozdzialy->Edit();
                } else {
                    rozdzialy->Append();
                    prowadzace.Przepisz(wiersze, *rozdzialy);
                }
                sumy.Przepisz(wiersze, *rozdzialy);
                rozdzialy->Post();
            }
        }
        // The order by chapter that Przelicz relies on when it groups the rows.
        pozycje->SetIndexName(QStringLiteral("PrimIndex"));
        pozycje->First();
        wynik = true;
    } catch (...) {
        // A version that did not load whole is neither shown nor saved over its stored rows.
        ZglosBlad(QStringLiteral("TdtmSprawQV_DW.WczytajPozycje"),
                  QStringLiteral("Nie można wczytać sprawozdania (IDSPRAW %1).").arg(idSpraw), true, QString(), true);
        // A row still being edited is cancelled before the tables are emptied, and an exception in
        // this clean-up is swallowed so that the steps after it still run.
        try {
            for (db::MemTable* t : {pozycje, rozdzialy}) {
                if (t->Active() && t->State() != db::DataSetState::Browse)
                    t->Cancel();
                if (t->Active())
                    t->EmptyTable();
            }
        } catch (...) {
        }
        // ZapiszPozycje refuses to save this version while the mark stands.
        m_nieudaneWczytanie = idSpraw;
        wynik = false;
    }
    // Only a successful load of the same version lifts the mark; loading another one leaves it
    // standing.
    if (wynik && m_nieudaneWczytanie == idSpraw)
        m_nieudaneWczytanie = 0;
    // The link is back before the controls are switched on, so they do not show the chapters
    // unlinked in between.
    rozdzialy->SetMasterSource(pozycje, QStringLiteral("DZIAL;ROZDZIAL"), QStringLiteral("DZIAL;ROZDZIAL"));
    rozdzialy->EnableControls();
    pozycje->EnableControls();
    return wynik;
}
