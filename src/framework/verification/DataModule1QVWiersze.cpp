// The row-by-row run: each rule function is called once per row of the report and answers with a
// result text "lewa#prawa#operator#zrodlo" (one character or less: no error).

#include "framework/verification/DataModule1QV.h"

#include "core/data/dmMainQV.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/script/Interpreter.h"
#include "platform/script/Value.h"

#include <QSqlQuery>

#include <cmath>

namespace {

// Puts the rows' filter back whatever ends the run.
class PrzywrocenieFiltra {
public:
    // Takes the filter text and its on/off state before the run changes them; the dataset is held
    // by reference and must outlive this object.
    explicit PrzywrocenieFiltra(db::DataSet& ds) : m_ds(ds), m_filtr(ds.Filter()), m_wlaczony(ds.Filtered()) {}
    ~PrzywrocenieFiltra()
    {
        // An exception leaving a destructor would end the program, so a failed restore is
        // swallowed. The flag goes back last, once the old text is in place.
        try {
            m_ds.SetFiltered(false);
            m_ds.SetFilter(m_filtr);
            m_ds.SetFiltered(m_wlaczony);
        } catch (...) {
        }
    }

private:
    db::DataSet& m_ds;
    QString m_filtr;
    bool m_wlaczony;
};

// Compares the whole name without regard to case; ZapiszBlad uses the answer to decide whether an
// error already stored is skipped.
bool CzyPoleKlasyfikacji(const QString& pole)
{
    return pole.compare(QLatin1String("DZIAL"), Qt::CaseInsensitive) == 0 || pole.compare(QLatin1String("ROZDZ"), Qt::CaseInsensitive) == 0;
}

// Numbers the row run in SystemTable while it lasts, so that what the rules keep holds for this
// run only; 0 again whatever ends it.
class NumerPrzebiegu {
public:
    NumerPrzebiegu(db::MemTable& stan, int numer) : m_stan(stan) { Ustaw(numer); }
    ~NumerPrzebiegu()
    {
        try {
            Ustaw(0);
        } catch (...) {
        }
    }

private:
    void Ustaw(int numer)
    {
        // With no row in the table there is nothing to number, and the run goes on without it.
        if (m_stan.IsEmpty())
            return;
        m_stan.Edit();
        m_stan.FieldByName(QStringLiteral("Przebieg")).SetAsInteger(numer);
        m_stan.Post();
    }
    db::MemTable& m_stan;
};

} // namespace

// Splits on # into at most four parts; parts that are absent stay empty. For example 12#10#<#A
// gives Lewa 12, Prawa 10, Operator < and Zrodlo A.
TDataModule1QV::Wynik TDataModule1QV::RozbierzWynik(const QString& tekst)
{
    QString czesci[4];
    int i = 0;
    for (const QChar c : tekst) {
        if (c == QLatin1Char('#')) {
            // A fourth # would move the index past the array, so it ends the loop and the text
            // after it is dropped.
            if (++i > 3)
                break;
            continue;
        }
        czesci[i] += c;
    }
    Wynik w;
    // Text that is not a number counts as 0 rather than failing the rule.
    if (!script::tryStrToFloat(czesci[0].trimmed(), w.Lewa))
        w.Lewa = 0;
    if (!script::tryStrToFloat(czesci[1], w.Prawa))
        w.Prawa = 0;
    w.Operator = czesci[2];
    w.Zrodlo = czesci[3];
    return w;
}

// Runs the rules over the rows of one report and period, between the START_ and KONIEC_ hooks of
// the scripts. True means that neither a row nor a hook raised the run's error count.
bool TDataModule1QV::SprawdzWiersze(const QString& typ, const QString& kto, db::DataSet& wiersze)
{
    ZerujLiczniki();
    PrzywrocenieFiltra przywrocenie(wiersze);
    // Shared by all instances, so successive runs get different numbers; the first gets 1, which
    // leaves 0 to mean that no run is under way.
    static int ostatniPrzebieg = 0;
    const NumerPrzebiegu numer(*SystemTable, ++ostatniPrzebieg);
    const bool dlug = typ == QLatin1String("PRBN") || typ == QLatin1String("PRBZ");
    wiersze.SetFiltered(false);
    // For these two types the year is matched with its century: a ROK of 24 is looked up as 2024.
    wiersze.SetFilter(QStringLiteral("IdSpraw='%1' and ROK='%2' and Kwartal='%3'")
                          .arg(QString::number(m_idSpraw), dlug ? QStringLiteral("20") + ROK : ROK, OKRES));
    wiersze.SetFiltered(true);
    UsunBledy();
    // A hook of either script answering "BLAD" counts: the later answer does not hide it.
    const auto hak = [&](const QString& nazwa) {
        bool blad = false;
        // Either interpreter may be absent. The call stands before the || so that the second
        // script's hook still runs after the first has answered BLAD.
        for (script::Interpreter* s : {m_skrypt.get(), m_skryptTeravo.get()})
            if (s && s->FunctionExists(nazwa))
                blad = s->Call(nazwa).toString().toUpper() == QLatin1String("BLAD") || blad;
        if (blad)
            ++m_bledyPrzebiegu;
    };
    hak(QStringLiteral("START_") + typ);
    wiersze.First();
    // The bar counts rule steps, not rows: 50 rows under 20 rules make 1000.
    UstawPasek(wiersze.RecordCount() * BledyZapForm->RecordCount());
    // A row adds one here however many rules it breaks.
    for (; !wiersze.Eof(); wiersze.Next())
        if (SprawdzWiersz(typ, kto))
            ++m_bledyPrzebiegu;
    hak(QStringLiteral("KONIEC_") + typ);
    ZapiszLiczniki(typ);
    return m_bledyPrzebiegu == 0;
}

// Puts the current row through all the rules without stopping at the first error, so each broken
// rule gets its own ZapiszBlad call.
bool TDataModule1QV::SprawdzWiersz(const QString& typ, const QString& kto)
{
    bool blad = false;
    for (BledyZapForm->First(); !BledyZapForm->Eof(); BledyZapForm->Next()) {
        const QString funkcja = BledyZapForm->FieldByName(QStringLiteral("FUNKCJA")).AsString().trimmed();
        if (funkcja.isEmpty())
            continue;
        // The step is taken before the next check, so a rule that is then skipped still moves the
        // bar.
        PrzesunPasek();
        // Names beginning with START are left out here, because SprawdzWiersze calls its START_
        // hook once, ahead of the rows.
        if (!CzyFunkcjaIstnieje(funkcja) || funkcja.startsWith(QLatin1String("START"), Qt::CaseInsensitive))
            continue;
        // Test is emptied before each rule, so that no query of the previous one is left in it.
        Test->Close();
        Test->SetSQL(QString());
        const QString wynik = WywolajFunkcje(funkcja, QStringLiteral(" "), true).trimmed();
        if (wynik.size() > 1) {
            ZapiszBlad(typ, kto, wynik);
            blad = true;
        }
    }
    return blad;
}

void TDataModule1QV::ZapiszBlad(const QString& typ, const QString& kto, const QString& wynik)
{
    Q_UNUSED(typ);
    const Wynik w = RozbierzWynik(wynik);
    Blad b = BladReguly(kto);
    // The source held by the rule stays unless the result names one of its own.
    if (!w.Zrodlo.trimmed().isEmpty())
        b.Zrodlo = w.Zrodlo;
    // The status has to be read before the table is emptied further down.
    if (Tabela_Wyniki->Active() && !Tabela_Wyniki->IsEmpty())
        b.Status = Tabela_Wyniki->FieldByName(QStringLiteral("status")).AsString();
    b.Lewa = w.Lewa;
    b.Prawa = w.Prawa;
    // Compares sizes without signs, right minus left: Lewa -5 and Prawa 8 give 3.
    b.Roznica = std::abs(w.Prawa) - std::abs(w.Lewa);
    b.Operator = w.Operator;
    Policz(b.Typ);
    if (Tabela_Wyniki->Active() && !Tabela_Wyniki->IsEmpty() && Tabela_Wyniki->FieldByName(QStringLiteral("CzyDRPar")).AsBoolean())
        Tabela_Wyniki->EmptyTable();
    if (CzyPoleKlasyfikacji(b.Pole)) {
        // One row per classification and rule, however many report rows break it; each is counted.
        const auto tekst = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
        // A null string would be bound as NULL, which equals nothing in SQL; empty text on this
        // side and COALESCE on the column side let missing values match. The order follows the
        // question marks of the query, with BUF_ID last.
        QVariantList wartosci{b.IdSpraw,       tekst(b.Dzial), tekst(b.Rozdzial), tekst(b.Form), tekst(b.Funkcja),
                              tekst(b.Pole),   tekst(b.Par)};
        if (TrybBufora())
            wartosci << BUF_ID;
        QSqlQuery q = dtmMainQV->DBi_QV()->exec(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ? AND COALESCE(DZIAL, '') = ? AND COALESCE(ROZDZIAL, '') = ? "
                           "AND COALESCE(FORM, '') = ? AND COALESCE(FUNKCJA, '') = ? AND COALESCE(POLE, '') = ? "
                           "AND COALESCE(PAR, '') = ?%2")
                .arg(TabelaZapisu(QStringLiteral("QVBLEDY")), TrybBufora() ? QStringLiteral(" AND BUF_ID = ?") : QString()),
            wartosci);
        // If the query yields no row, the error is written rather than lost.
        if (q.next() && q.value(0).toInt() > 0)
            return;
    }
    WstawBlad(b);
}
