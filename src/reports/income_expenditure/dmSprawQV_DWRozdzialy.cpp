// The chapter rows rebuilt from the position rows, and the group report of a group unit.

#include "reports/income_expenditure/dmSprawQV_DW.h"
#include "reports/income_expenditure/dmSprawQV_DWPomocnicze.h"

#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/Kwota.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QRegularExpression>

#include <functional>

namespace {

// A null value reads as an empty text, so a null code and an empty one count as the same chapter
// when Przelicz compares codes.
QString Kod(const db::DataSet& t, int wiersz, int pole)
{
    return t.valueAt(wiersz, pole).toString();
}

// The paragraph of a row as the control number counts it: with its fourth digit from 2004 on.
qint32 LiczbaParagrafu(const db::DataSet& t, int wiersz, int fPar, int fPar4, bool czwartaCyfra)
{
    const QString par = Kod(t, wiersz, fPar).trimmed();
    // A row without a paragraph adds 0 to the control number, even when its PAR4 is filled.
    if (par.isEmpty())
        return 0;
    // The digit is joined as text before the conversion: "401" with PAR4 "0" goes on as "4010"
    // when the fourth digit counts, and as "401" when it does not.
    return dw::LiczbaKodu(czwartaCyfra ? par + Kod(t, wiersz, fPar4).trimmed() : par);
}

// Walks the position rows chapter by chapter (the primary index orders them so) and appends one
// chapter row per chapter, its stated and computed columns both set to the sums.
template <class Suma>
void Przelicz(db::MemTable* pozycje, db::MemTable* rozdzialy, const QStringList& kolumny,
              const std::function<QVariant(const Suma&, int)>& kwota)
{
    // Held until the function ends, the early return below included, so both tables stay under it
    // for the whole rebuild.
    dw::OdpietaTabela odpieta(pozycje, rozdzialy);
    if (!rozdzialy->Active())
        rozdzialy->Open();
    // The chapters are emptied before the position table is checked, so a closed position table
    // leaves no chapters rather than those of an earlier report.
    rozdzialy->EmptyTable();
    if (!pozycje->Active())
        return;
    // The grouping below compares a row only with the chapter just begun. In another order a
    // chapter met twice would get two rows with partial sums.
    pozycje->SetIndexName(QStringLiteral("PrimIndex"));
    const bool czwartaCyfra = CzyRokOd2004();
    const int fDzial = pozycje->fieldIndex(QStringLiteral("DZIAL"));
    const int fRozdzial = pozycje->fieldIndex(QStringLiteral("ROZDZIAL"));
    const int fPar = pozycje->fieldIndex(QStringLiteral("PAR"));
    const int fPar4 = pozycje->fieldIndex(QStringLiteral("PAR4"));
    const QList<int> pola = Suma::PolaSumy(*pozycje);
    // Both lists run parallel to kolumny: entry k of polaR is the stated column and entry k of
    // polaA the computed one, so R4 pairs with AR4.
    QList<int> polaR, polaA;
    for (const QString& k : kolumny) {
        polaR << rozdzialy->fieldIndex(k);
        polaA << rozdzialy->fieldIndex(QStringLiteral("A") + k);
    }
    const int n = pozycje->RecordCount();
    // There is no step here, as the inner loop moves i. That relies on Zeruj keeping both codes
    // exactly as given: the first row must match its own chapter, otherwise i would stand still
    // and the loop would never end.
    for (int i = 0; i < n;) {
        Suma suma;
        suma.Zeruj(Kod(*pozycje, i, fDzial), Kod(*pozycje, i, fRozdzial));
        // With the rows 600/60016, 600/60016 and 750/75011 the first pass stops at i = 2 and the
        // second at i = 3, which makes two chapter rows. The bound is tested first, so no row past
        // the end is read.
        for (; i < n && Kod(*pozycje, i, fDzial) == suma.Dzial && Kod(*pozycje, i, fRozdzial) == suma.Rozdzial; ++i) {
            suma.Dodaj(*pozycje, i, pola);
            // A paragraph that occurs in several rows of the chapter is counted once per row, so
            // the control number depends on the number of rows as well as on their codes.
            suma.Kontrolna += LiczbaParagrafu(*pozycje, i, fPar, fPar4, czwartaCyfra);
        }
        rozdzialy->Append();
        rozdzialy->FieldByName(QStringLiteral("DZIAL")).SetAsString(suma.Dzial);
        rozdzialy->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(suma.Rozdzial);
        // Status "1" marks a chapter total, the value under which ZapiszWiersze stores such rows
        // and Wczytaj finds them again; position rows carry "0".
        rozdzialy->FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("1"));
        const QString kontrolna = QString::number(suma.Kontrolna);
        rozdzialy->FieldByName(QStringLiteral("APAR")).SetAsString(kontrolna);
        rozdzialy->FieldByName(QStringLiteral("PAR")).SetAsString(kontrolna);
        for (int k = 0; k < kolumny.size(); ++k) {
            // The amount is worked out once and put in both columns, so stated and computed sums
            // cannot differ right after a rebuild.
            const QVariant v = kwota(suma, k);
            rozdzialy->setFieldValue(polaR[k], v);
            rozdzialy->setFieldValue(polaA[k], v);
        }
        rozdzialy->Post();
    }
}

// The accumulator of a table column (the columns in table order, the accumulators in theirs).
int IndeksD(const QString& kolumna)
{
    // The place in this list is the subscript into TD2Sum::R, so "R11Z" gives 11. An unknown name
    // gives -1, which the caller uses unchecked: a column added to dw::KolumnyKwot needs its entry
    // here and its accumulator at the same place.
    static const QStringList kolejnosc{"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R11Z", "R11R"};
    return int(kolejnosc.indexOf(kolumna));
}

// Works as IndeksD does, for TW2Sum. The order is not numeric: "R10" gives 1, "R4" gives 2 and
// "R9" gives 7. The last entry, "R14" at 8, is the one PrzeliczRozdzialyW tests for, so moving it
// means changing that test too.
int IndeksW(const QString& kolumna)
{
    static const QStringList kolejnosc{"R1", "R10", "R4", "R11", "R12", "R12U", "R12B", "R9", "R14"};
    return int(kolejnosc.indexOf(kolumna));
}

} // namespace

void TdtmSprawQV_DW::PrzeliczRozdzialyD()
{
    const QStringList kolumny = dw::KolumnyKwot(QStringLiteral("D"));
    // The lambda holds kolumny by reference, which is enough because Przelicz calls it only before
    // returning. The accumulators count hundredths, so 12345 becomes 123.45.
    Przelicz<TD2Sum>(MemD2, MemD2Sum, kolumny, [&kolumny](const TD2Sum& s, int k) {
        return QVariant(double(s.R[IndeksD(kolumny[k])]) / 100.0);
    });
}

void TdtmSprawQV_DW::PrzeliczRozdzialyW()
{
    const QStringList kolumny = dw::KolumnyKwot(QStringLiteral("W"));
    Przelicz<TW2Sum>(MemW2, MemW2Sum, kolumny, [&kolumny](const TW2Sum& s, int k) {
        const int i = IndeksW(kolumny[k]);
        // R14 has an accumulator of its own outside the array R and is converted by Kwota, not
        // divided by 100 like the others.
        if (i == 8)
            return QVariant(Kwota::ZDziesieciotysiecznych(s.R14).NaDouble());
        return QVariant(double(s.R[i]) / 100.0);
    });
}

// ---- group report -----------------------------------------------------------------------------

QString dw::SzablonLiczZbiorcze()
{
    // A line ending in {D} or {W} belongs to that report type only, and an unmarked line to both.
    // Amounts must be written exactly as SUM(Rn), the form TekstLiczZbiorcze rewrites. STATUS='0'
    // keeps out the stored chapter totals, which would count the same amounts twice, and DISTINCT
    // stops a unit listed twice in the group from doubling its rows.
    return QStringList{
        "SELECT  db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4,",
        "db.KOD_GRPAR, {W}",
        "SUM(R1) AS R1, ",
        "SUM(R2) AS R2,  {D}",
        "SUM(R3) AS R3,  {D}",
        "SUM(R4) AS R4,  ",
        "SUM(R5) AS R5,  {D}",
        "SUM(R6) AS R6,  {D}",
        "SUM(R7) AS R7,  {D}",
        "SUM(R8) AS R8,  {D}",
        "SUM(R9) AS R9, ",
        "SUM(R10) AS R10, ",
        "SUM(R12) AS R12,  {W}",
        "SUM(R11) AS R11",
        ",SUM(R11Z) AS R11Z {D}",
        ",SUM(R11R) AS R11R {D}",
        ",SUM(R12U) AS R12U {W}",
        ",SUM(R12B) AS R12B {W}",
        ",SUM(R14) AS R14  {W}",
        "FROM %QVDW2 db",
        // The members as a table of their own, read once: tested row by row, the list of a large
        // group is searched again for every row of every member.
        "JOIN (SELECT DISTINCT ID_QV",
        "FROM QVGRUPS",
        "WHERE ID_GRUPY = :GrupaQV",
        "AND ROK || OKRES=:RokOkres) grupa ON grupa.ID_QV = db.ID_QV",
        // A member's pointers are found by its unit, its rows by their version.
        "JOIN QVSprawAkt  ON db.IDSPRAW = QVSprawAkt.IDSPRAW AND QVSprawAkt.ID_QV = grupa.ID_QV",
        "WHERE db.ROK = :Rok",
        "AND db.KWARTAL=:Kwartal",
        "AND db.STATUS='0'",
        "AND db.ID_VEK=:IdVEK",
        "AND CZAST=:CZAST",
        "GROUP BY  db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4 {D}",
        "GROUP BY  db.DZIAL, db.ROZDZIAL, db.KOD_GRPAR, db.PAR, db.PAR4 {W}",
        "ORDER BY  db.DZIAL, db.ROZDZIAL, db.PAR, db.PAR4 {D}",
        "ORDER BY  db.DZIAL, db.ROZDZIAL, db.KOD_GRPAR, db.PAR, db.PAR4 {W}",
    }.join(u'\n');
}

QString dw::TekstLiczZbiorcze(const QString& szablon, const QString& typ, bool serwer)
{
    // The name is captured and put back in the new expression, so SUM(R11Z) is matched as well as
    // SUM(R1). In the embedded file the rounding is done per row: three rows of 0.10 are added as
    // 10 + 10 + 10 = 30, with no binary fractions to pile up.
    static const QRegularExpression suma(QStringLiteral("SUM\\((R[0-9A-Z]+)\\)"));
    const QString wlasny = QStringLiteral("{%1}").arg(typ);
    QStringList linie;
    for (QString linia : szablon.split(u'\n')) {
        // For type W the line "SUM(R2) AS R2,  {D}" is dropped whole; for type D only its marker
        // goes. The commas belong to the lines, so the select list must stay well formed for both
        // types.
        if (linia.contains(u'{')) {
            if (!linia.contains(wlasny))
                continue;
            linia.remove(wlasny);
        }
        linie << linia;
    }
    QString tekst = linie.join(u'\n');
    // Each amount summed exactly and read back as whole grosze.
    tekst.replace(suma, serwer ? QStringLiteral("CAST(SUM(\\1) * 100 AS BIGINT)") : QStringLiteral("SUM(CAST(ROUND(\\1 * 100) AS INTEGER))"));
    return tekst;
}

bool TdtmSprawQV_DW::LiczZbiorcze(const QString& typ, int czast)
{
    db::MemTable* pozycje = TabelaPozycji(typ);
    if (!pozycje)
        return false;
    // The block below ends the hold on the tables before the chapters are rebuilt, since Przelicz
    // takes one of its own.
    bool wynik = false;
    {
        dw::OdpietaTabela odpieta(pozycje, TabelaRozdzialow(typ));
        try {
            db::Connection* baza = BazaSprawozdan();
            QString sql = dw::TekstLiczZbiorcze(rxqrLiczZbior->SQL(), typ, baza->isServer());
            sql.replace(QStringLiteral("%QVDW2"), TabelaDW2(typ));
            const QString rok = sprawqv::PoleMemMain("ROK").toString();
            const QString okres = sprawqv::PoleMemMain("OKRES").toString();
            // RokOkres is the plain joining of the two texts, as the statement compares it with
            // ROK || OKRES: "2024" and "1" give "20241".
            db::RowStream wiersze(baza, sql,
                                  {{"Rok", rok},
                                   {"Kwartal", okres},
                                   {"IdVEK", sprawqv::PoleMemMain("ID_VEK").toInt()},
                                   {"GrupaQV", sprawqv::PoleMemMain("ID_QV").toInt()},
                                   {"RokOkres", rok + okres},
                                   {"CZAST", czast}});
            if (!pozycje->Active())
                pozycje->Open();
            // Emptied only once the stream has been set up, so an exception before this point
            // leaves the earlier rows in place.
            pozycje->EmptyTable();
            // Pairs of stream column and table field, found once before the loop. Codes are copied
            // as they come, while amounts arrive in whole grosze and need dividing.
            QList<QPair<int, int>> kody, kwoty;
            const QStringList kolumnyKwot = dw::KolumnyKwot(typ);
            for (int i = 0; i < wiersze.columnNames().size(); ++i) {
                const QString nazwa = wiersze.columnNames()[i].toUpper();
                const int pole = pozycje->fieldIndex(nazwa);
                if (pole < 0)
                    continue;
                (kolumnyKwot.contains(nazwa) ? kwoty : kody).append({i, pole});
            }
            const int fStatus = pozycje->fieldIndex(QStringLiteral("STATUS"));
            while (wiersze.next()) {
                pozycje->Append();
                for (const auto& [z, c] : kody)
                    pozycje->setFieldValue(c, wiersze.value(z));
                for (const auto& [z, c] : kwoty) {
                    const QVariant g = wiersze.value(z);
                    // A null sum stays null instead of turning into 0; 123456 becomes 1234.56.
                    pozycje->setFieldValue(c, g.isNull() ? QVariant() : QVariant(double(g.toLongLong()) / 100.0));
                }
                // The statement filters on STATUS but does not select it, so the value is set by
                // hand.
                pozycje->setFieldValue(fStatus, QStringLiteral("0"));
                pozycje->Post();
                // A table that is not back in Browse did not take the row. Throwing makes that a
                // failed report instead of one with a row missing.
                if (pozycje->State() != db::DataSetState::Browse)
                    throw db::Error(QStringLiteral("Nie dopisano wiersza sprawozdania zbiorczego."));
            }
            pozycje->First();
            wynik = true;
            // The mark of a version that failed to load no longer describes the table, which now
            // holds group rows.
            m_nieudaneWczytanie = 0;
        } catch (...) {
            // Cancelling has its own try, so a second exception cannot get past the report of the
            // first.
            try {
                if (pozycje->Active() && pozycje->State() != db::DataSetState::Browse)
                    pozycje->Cancel();
            } catch (...) {
            }
            ZglosBlad(QStringLiteral("TdtmSprawQV_DW.LiczZbiorcze"), QStringLiteral("Nie policzono sprawozdania zbiorczego."), true,
                      QString(), true);
        }
    }
    // Runs after a failure as well, so the chapters match whatever position rows the table holds;
    // the result still tells the caller that the report failed.
    if (typ == QLatin1String("D"))
        PrzeliczRozdzialyD();
    else
        PrzeliczRozdzialyW();
    return wynik;
}
