// Saving one version of an Rb-27S or Rb-28S report: its position rows and one total row per chapter
// into the position table, one control row per chapter into the SUM table, all in one transaction.

#include "reports/income_expenditure/dmSprawQV_DW.h"
#include "reports/income_expenditure/dmSprawQV_DWPomocnicze.h"

#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/fmCzekajObliczenia.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/datasets/SqlQuery.h"

#include <cstdlib>

namespace {

// The grid's title of an amount column ("4 (R1)"), for messages.
QString TytulKolumny(const QString& typ, const QString& kolumna)
{
    // Two columns may share a title, as R11 and R11Z do under 14, which is why the message also
    // gives the column's name.
    static const QHash<QString, QString> d{{"R1", "4"},  {"R2", "5"},  {"R3", "6"},    {"R4", "7"},    {"R9", "8"},
                                           {"R10", "9"}, {"R5", "10"}, {"R6", "11"},   {"R7", "12"},   {"R8", "13"},
                                           {"R11", "14"}, {"R11Z", "14"}, {"R11R", "15"}};
    static const QHash<QString, QString> w{{"R1", "5"},   {"R10", "6"},  {"R4", "7"},    {"R11", "8"}, {"R12", "9"},
                                           {"R12U", "9"}, {"R12B", "10"}, {"R14", "11"}, {"R9", "12"}};
    // Type W has its own numbering and any other type gets that of D: R4 is "7 (R4)" in both, but
    // R9 is "12 (R9)" in W and "8 (R9)" in D. A column without a title is shown by its bare name.
    const QString nr = (typ == QLatin1String("W") ? w : d).value(kolumna);
    return nr.isEmpty() ? kolumna : QStringLiteral("%1 (%2)").arg(nr, kolumna);
}

// Keeps the wait window up for the length of a save.
struct OknoZapisu {
    // Remembers whether the call reported the window as shown. The destructor hides it only then,
    // on a normal return as well as on an exception.
    bool pokazane = PokazCzekajObliczenia(QStringLiteral("Proszę czekać - zapisywanie sprawozdania do bazy"));
    ~OknoZapisu()
    {
        if (pokazane)
            UkryjCzekajObliczenia();
    }
};

} // namespace

// The checks come before the writing: a missing table, an approved version, a version that failed
// to load or a doubled row ends the save with false and the stored rows untouched. Only then does
// ZapiszWiersze replace them.
bool TdtmSprawQV_DW::ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                   const QString& okres, int okres2, bool sumaKontrolna)
{
    // Cleared before the checks, so a refused save does not leave the control sum of an earlier
    // one behind.
    ZerujSumeKontrolna();
    db::MemTable* pozycje = TabelaPozycji(typ);
    if (!pozycje)
        return false;
    try {
        db::SqlQuery q(BazaSprawozdan());
        sprawqv::Otworz(q, QStringLiteral("SELECT DATAZAK FROM QVSPRAWOZD WHERE IDSPRAW=:IDSPRAW"), {{"IDSPRAW", idSpraw}});
        // A version whose DATAZAK counts as an approval date is closed to saving. No message is
        // given here; the caller sees only false.
        if (q.RecordCount() == 1 && sprawqv::DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value()))
            return false;
    } catch (...) {
        // When the approval cannot be read the save is given up, as the version might be approved.
        ZglosBlad(QStringLiteral("TdtmSprawQV_DW.ZapiszPozycje"), QString(), true, QString(), true);
        return false;
    }
    // Rows that are not the stored version's whole content, or doubled rows, never replace it.
    if (m_nieudaneWczytanie == idSpraw || PodwojonyWiersz(typ, nullptr, nullptr, nullptr))
        return false;
    // Created after the checks, so a refused save shows no wait window, and it lasts until
    // ZapiszWiersze has returned.
    OknoZapisu okno;
    return ZapiszWiersze(typ, idSpraw, idVek, idQv, rok, okres, okres2, sumaKontrolna);
}

bool TdtmSprawQV_DW::ZapiszWiersze(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok,
                                   const QString& okres, int okres2, bool sumaKontrolna)
{
    db::MemTable* pozycje = TabelaPozycji(typ);
    db::MemTable* rozdzialy = TabelaRozdzialow(typ);
    const QString tabela = TabelaDW2(typ);
    const QString tabelaSum = tabela + QStringLiteral("SUM");
    const QStringList kwoty = dw::KolumnyKwot(typ);
    try {
        for (db::MemTable* t : {pozycje, rozdzialy}) {
            if (!t->Active())
                t->Open();
            // An edit still open is settled first, so that the limit check and the loops below
            // work on finished rows. This can throw, hence a try of its own ahead of the
            // transaction.
            t->CheckBrowseMode();
        }
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV_DW.ZapiszPozycje"), QString(), true, QString(), true);
        return false;
    }
    dw::OdpietaTabela odpieta(pozycje, rozdzialy);

    // A chapter sum beyond what the storage holds (a large group) is shown, never stored.
    for (db::MemTable* t : {pozycje, rozdzialy}) {
        // Position rows are checked in the plain amount columns only, chapter rows in their A
        // columns as well, since both sets are written.
        QStringList sprawdzane = kwoty;
        if (t == rozdzialy)
            for (const QString& k : kwoty)
                sprawdzane << QStringLiteral("A") + k;
        for (int i = 0; i < t->RecordCount(); ++i)
            for (const QString& k : sprawdzane) {
                const QVariant v = t->valueAt(i, t->fieldIndex(k));
                // The absolute value is compared, so a large negative amount is caught too. An
                // amount equal to the limit passes, and an empty one is skipped.
                if (v.isNull() || std::llabs(dw::Grosze(v)) <= dw::kNajwiekszaKwotaGroszy)
                    continue;
                // The leading A is cut off to find the title: "AR4" is looked up as "R4". This
                // works because the amount names themselves begin with R.
                const QString kolumna = k.startsWith(u'A') ? TytulKolumny(typ, k.mid(1)) : TytulKolumny(typ, k);
                PokazKomunikat(QStringLiteral("Kwota w dziale %1, rozdziale %2, w kolumnie %3 przekracza 9 999 999 999 999,99. "
                                              "Sprawozdanie nie zostało zapisane.")
                                   .arg(t->valueAt(i, t->fieldIndex(QStringLiteral("DZIAL"))).toString(),
                                        t->valueAt(i, t->fieldIndex(QStringLiteral("ROZDZIAL"))).toString(), kolumna),
                               0x2 | 0x10);
                // Stops at the first amount over the limit, before a row has been deleted, so the
                // stored version stays as it was.
                return false;
            }
    }

    try {
        db::Connection* baza = BazaSprawozdan();
        // Both deletes and the inserts that follow them run inside this transaction, and the
        // commit comes after the last insert, so an exception on the way never reaches it.
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        db::SqlQuery q(baza);
        sprawqv::Otworz(q, QStringLiteral("SELECT DAT_SKW FROM QVSPRAWOZD WHERE IDSPRAW= :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        const QVariant datSkw = q.IsEmpty() ? QVariant() : q.FieldByName(QStringLiteral("DAT_SKW")).Value();
        sprawqv::Otworz(q, QStringLiteral(" SELECT REGON,WK,PK,GK,GT,PT,REGON_2,TYP_QV FROM QVOBS WHERE ROK=:ROK AND OKRES=:OKRES "
                                          "AND OKRES2=:OKRES2 AND ID_VEK=:ID_VEK AND ID_QV=:ID_QV"),
                        {{"ROK", rok}, {"OKRES", okres}, {"OKRES2", okres2}, {"ID_VEK", idVek}, {"ID_QV", idQv}});
        // The values that are the same for all rows of the version, in both tables. DAT_SKW is
        // null when the version has no header row, and the unit's codes below are null when QVOBS
        // has no entry for the period.
        QVariantMap prowadzace{{"IDSPRAW", idSpraw}, {"ID_VEK", idVek}, {"ID_QV", idQv}, {"ROK", rok}, {"KWARTAL", okres},
                               {"DAT_SKW", datSkw}};
        for (const char* k : {"REGON", "REGON_2", "WK", "PK", "GK", "GT", "PT"})
            prowadzace.insert(QString::fromLatin1(k), q.IsEmpty() ? QVariant() : q.FieldByName(QString::fromLatin1(k)).Value());
        // An empty remark: NULL on the server, empty text in the embedded file (as the store writes it).
        const QVariant pustaUwaga = baza->isServer() ? QVariant() : QVariant(QStringLiteral(""));

        // There is no condition on STATUS: position rows and chapter totals share this table, and
        // both kinds are written anew below.
        sprawqv::Wykonaj(q, QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=:IDSPRAW").arg(tabela), {{"IDSPRAW", idSpraw}});
        db::RowInserter wstaw(baza, InstrukcjaWstawieniaWiersza(tabela));
        // Set once, before the loops, relying on the inserter to keep a value until it is set
        // again. A leading value for which the table has no column is skipped.
        for (auto it = prowadzace.cbegin(); it != prowadzace.cend(); ++it)
            if (const int p = wstaw.indexOf(it.key()); p >= 0)
                wstaw.setValue(p, it.value());
        const int pStatus = wstaw.indexOf(QStringLiteral("STATUS"));
        const int pUwagi = wstaw.indexOf(QStringLiteral("UWAGI"));
        // The own columns of the table: from the position row by name, from the chapter row where
        // it has them (the others stay empty in a total row).
        QList<QPair<int, int>> zPozycji, zRozdzialu;
        QList<int> pusteWRozdziale;
        for (int i = 0; i < wstaw.parameterNames().size(); ++i) {
            const QString& nazwa = wstaw.parameterNames()[i];
            if (prowadzace.contains(nazwa.toUpper()) || i == pStatus)
                continue;
            const db::Field* f = pozycje->FindField(nazwa);
            // A column with no field in memory stops the save instead of being stored without its
            // value. The delete has already run by now, but it is not committed.
            if (!f)
                throw Exception(QStringLiteral("Pole %1 nie występuje w tabeli pamięci %2.").arg(nazwa, pozycje->Name()));
            zPozycji.append({i, f->Index()});
            // A column goes either to zRozdzialu or to pusteWRozdziale, so in a total row it is
            // filled from the chapter or cleared, never left over.
            if (const db::Field* r = rozdzialy->FindField(nazwa); r && nazwa != QLatin1String("STATUS"))
                zRozdzialu.append({i, r->Index()});
            else
                pusteWRozdziale << i;
        }
        QList<int> kwotyPozycji, kwotyRozdzialu;
        for (const QString& k : kwoty) {
            kwotyPozycji << pozycje->fieldIndex(k);
            kwotyRozdzialu << rozdzialy->fieldIndex(k);
        }

        wstaw.setValue(pStatus, QStringLiteral("0"));
        for (pozycje->First(); !pozycje->Eof(); pozycje->Next()) {
            for (const auto& [p, f] : zPozycji) {
                QVariant v = pozycje->Fields(f).Value();
                // Null and empty text are both written in the one form chosen above for this
                // database.
                if (p == pUwagi && v.toString().isEmpty())
                    v = pustaUwaga;
                wstaw.setValue(p, v);
            }
            wstaw.exec();
            // Only the plain amount columns go into the control sum. The chapter totals are added
            // below in the same way, so both kinds of row contribute to it.
            if (sumaKontrolna)
                DodajDoSumyKontrolnej(*pozycje, kwotyPozycji);
        }
        wstaw.setValue(pStatus, QStringLiteral("1"));
        for (rozdzialy->First(); !rozdzialy->Eof(); rozdzialy->Next()) {
            // After the loop over the positions these parameters still hold the values of the last
            // position, which would otherwise end up in the chapter totals.
            for (int p : pusteWRozdziale)
                wstaw.setValue(p, p == pUwagi ? pustaUwaga : QVariant());
            for (const auto& [p, f] : zRozdzialu)
                wstaw.setValue(p, rozdzialy->Fields(f).Value());
            wstaw.exec();
            if (sumaKontrolna)
                DodajDoSumyKontrolnej(*rozdzialy, kwotyRozdzialu);
        }

        sprawqv::Wykonaj(q, QStringLiteral("DELETE FROM %1 WHERE IDSPRAW=:IDSPRAW").arg(tabelaSum), {{"IDSPRAW", idSpraw}});
        db::RowInserter wstawSum(baza, InstrukcjaWstawieniaWiersza(tabelaSum));
        // The leading values and the status are the same for all control rows, so they are set
        // once here. The second pass collects only the columns that change from chapter to
        // chapter.
        for (int i = 0; i < wstawSum.parameterNames().size(); ++i) {
            const QString nazwa = wstawSum.parameterNames()[i].toUpper();
            if (prowadzace.contains(nazwa))
                wstawSum.setValue(i, prowadzace.value(nazwa));
            else if (nazwa == QLatin1String("STATUS"))
                wstawSum.setValue(i, QStringLiteral("1"));
        }
        QList<QPair<int, int>> zSumy;
        for (int i = 0; i < wstawSum.parameterNames().size(); ++i) {
            const QString nazwa = wstawSum.parameterNames()[i].toUpper();
            if (prowadzace.contains(nazwa) || nazwa == QLatin1String("STATUS"))
                continue;
            if (const db::Field* f = rozdzialy->FindField(nazwa))
                zSumy.append({i, f->Index()});
            else
                wstawSum.setValue(i, QVariant());   // KOD_GRPAR of a chapter stays empty
        }
        // A second walk over the same chapters, so a chapter leaves one total row in the position
        // table and one control row here.
        for (rozdzialy->First(); !rozdzialy->Eof(); rozdzialy->Next()) {
            for (const auto& [p, f] : zSumy)
                wstawSum.setValue(p, rozdzialy->Fields(f).Value());
            wstawSum.exec();
        }
        transakcja.commit();
        return true;
    } catch (...) {
        // Rows may have been added to the control sum before the exception. It is cleared, because
        // it would describe a save that did not happen.
        ZerujSumeKontrolna();
        ZglosBlad(QStringLiteral("TdtmSprawQV_DW.ZapiszPozycje"), QStringLiteral("Nie zapisano wierszy sprawozdania do bazy danych."),
                  true, tabela, true);
        return false;
    }
}

// The chapters are rebuilt first and saved after, so the stated totals that go to the database are
// the recomputed ones and replace those held before.
bool TdtmSprawQV_DW::PrzeliczIZapisz(const QString& typ)
{
    if (typ == QLatin1String("D"))
        PrzeliczRozdzialyD();
    else if (typ == QLatin1String("W"))
        PrzeliczRozdzialyW();
    else
        return false;
    // A report shown from the import buffer is recomputed in memory only: its header's IDSPRAW
    // names no version of the main tables.
    if (TrybBufora)
        return true;
    // Without a loaded header there is no version number to save under. The result is false,
    // though the chapters in memory have been recomputed.
    if (!MemSprawozd->Active() || MemSprawozd->IsEmpty())
        return false;
    const int idSpraw = MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    // Only IDSPRAW comes from the version's header; unit, year and period are those of the main
    // table. The last argument leaves the control sum out, so after this save it stays as
    // ZapiszPozycje cleared it.
    return ZapiszPozycje(typ, idSpraw, sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                         sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                         sprawqv::PoleMemMain("Okres2").toInt(), false);
}
