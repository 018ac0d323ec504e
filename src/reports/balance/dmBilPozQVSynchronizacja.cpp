// The synchronisation of the year's positions with the dictionary.

#include "dmBilPozQV.h"

#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/FQutilsKontrolki.h"
#include "schema/positions/UkladBilansu2018.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/values/Values.h"

#include <QDate>

#include <functional>

namespace {

// The dictionary's columns a position takes over; PARENT, which the dictionary gives by
// ID_S_BILPOZ, is linked apart.
const QStringList kKopiowane{QStringLiteral("TYP"),      QStringLiteral("NAZWA"),  QStringLiteral("MOZNADODAC"),
                             QStringLiteral("WIDOCZNE"), QStringLiteral("KOLEJ"),  QStringLiteral("TYPSPR"),
                             QStringLiteral("DPOCZ"),    QStringLiteral("DKON"),   QStringLiteral("MNOZNIK"),
                             QStringLiteral("DOPUSZCZAZNAK"), QStringLiteral("HINTEDYCJI")};
// Set from kKopiowane above it, so it must stay below: objects of one source file are initialised
// from top to bottom. KOLEJ is the fifth name, which gives index 4 here and in every Wartosci
// list.
const int kKolej = int(kKopiowane.indexOf(QStringLiteral("KOLEJ")));

const QString kBladAktualizacji = QStringLiteral("Błąd w trakcie aktualizacji pozycji bilansu zgodnie ze słownikiem.");

// A row of either table in one shape, so that a position and its dictionary pattern can be
// compared value by value. Wartosci follows the order of kKopiowane, and that order also binds the
// UPDATE and the INSERT below.
struct Wiersz {
    int Id = 0;      // ID_BILPOZ, or the dictionary's ID_S_BILPOZ
    int IdS = 0;     // ID_S_BILPOZ of a position
    int Parent = 0;
    QVariantList Wartosci;  // kKopiowane
};

// Opens the query, reads it to the end and closes it, so the caller must have set all parameters
// beforehand. For the dictionary no idS column is passed, and the row's own key serves as IdS as
// well.
QList<Wiersz> Wiersze(db::SqlQuery& q, const QString& klucz, const QString& idS)
{
    QList<Wiersz> wynik;
    for (q.Open(); !q.Eof(); q.Next()) {
        Wiersz w;
        w.Id = q.FieldByName(klucz).AsInteger();
        w.IdS = idS.isEmpty() ? w.Id : q.FieldByName(idS).AsInteger();
        w.Parent = q.FieldByName(QStringLiteral("PARENT")).AsInteger();
        for (const QString& k : kKopiowane)
            w.Wartosci << q.FieldByName(k).Value();
        wynik << w;
    }
    q.Close();
    return wynik;
}

// Both lists must have the length of kKopiowane: the loop runs over a and indexes b without a
// check. PARENT is not among the values, so a change of parent alone does not count as a
// difference here.
bool Rozne(const QVariantList& a, const QVariantList& b)
{
    for (int i = 0; i < a.size(); ++i)
        if (db::values::compare(a[i], b[i]) != 0)
            return true;
    return false;
}

// One position's work under a savepoint: a failure undoes that position alone, is reported and
// passed over. False when it failed.
bool PracaPozycji(db::Connection* baza, const QString& funkcja, int idS, const std::function<void()>& praca)
{
    try {
        // Lives inside the try block: when praca throws, the savepoint is destroyed before the
        // handler runs, so the report is made after the position's work has been undone.
        db::Savepoint punkt(baza);
        praca();
        punkt.release();
        return true;
    } catch (...) {
        ZglosBladSzczegoly(QStringLiteral("ID_S_BILPOZ %1").arg(idS), kBladAktualizacji, funkcja, true);
        return false;
    }
}

} // namespace

// Brings both halves of the tree, "A" and then "P", in line with the dictionary inside one
// transaction, then refreshes the open views. A failure in a single position is handled in
// PracaPozycji; an exception from anywhere else leaves here before the commit.
void TdtmBilPozQV::SynchronizujZeSlownikiem()
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    db::MemTable* memMain = BiezacyMemMain();
    const QString rok = memMain ? memMain->FieldByName(QStringLiteral("ROK")).AsString() : QString();
    const QString okres = memMain ? memMain->FieldByName(QStringLiteral("OKRES")).AsString() : QString();
    NowaTransakcjaEdytora();
    FGotowy = false;
    // Sets FGotowy again on every way out, exceptions included. While it is false, the tables'
    // AfterScroll leaves the editor's buttons alone, and that still holds during the refresh at
    // the end.
    struct Gotowy {
        TdtmBilPozQV* m;
        ~Gotowy() { m->FGotowy = true; }
    } gotowy{this};
    db::Transaction transakcja(Baza(), db::Transaction::JoinRunning);
    SynchronizujTyp(QStringLiteral("A"), PoczatekOkresu(rok, okres), KoniecOkresu(rok, okres));
    SynchronizujTyp(QStringLiteral("P"), PoczatekOkresu(rok, okres), KoniecOkresu(rok, okres));
    transakcja.commit();
    // Reached only after the commit has returned; an exception on the way skips it.
    if (FEdytor)
        FEdytor->FZachowajTransakcje = false;
    OdswiezTabele();
}

// Reads the positions in view and the valid dictionary rows into memory, then takes each
// dictionary row in turn: withdrawn, already present or new. Parents are put right last, when the
// keys of the new positions are known. Positions that match no dictionary row read here are left
// untouched.
void TdtmBilPozQV::SynchronizujTyp(const QString& typ, const QDate& poczatek, const QDate& koniec)
{
    db::Connection* baza = Baza();
    const QString kolumny = kKopiowane.join(QStringLiteral(", "));

    // The positions in view: the tree's rows of the type, common or of the chosen unit.
    db::SqlQuery widok(baza);
    widok.SetSQL(QStringLiteral("SELECT ID_BILPOZ, ID_S_BILPOZ, PARENT, %1 FROM QVBILPOZ WHERE ID_VEK = :ID_VEK AND ROK = :ROK "
                                "AND OKRES = :OKRES AND COALESCE(OKRES2, 0) = 0 AND TYPSPR = :TYPSPR AND TYP = :TYP "
                                "AND (COALESCE(ID_QV, 0) = 0 OR ID_QV = :ID_QV) ORDER BY KOLEJ, ID_BILPOZ")
                     .arg(kolumny));
    widok.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(FIdVek);
    widok.ParamByName(QStringLiteral("ROK")).SetAsString(FRok);
    widok.ParamByName(QStringLiteral("OKRES")).SetAsString(FOkres);
    widok.ParamByName(QStringLiteral("TYPSPR")).SetAsString(FTypSpr);
    widok.ParamByName(QStringLiteral("TYP")).SetAsString(typ);
    widok.ParamByName(QStringLiteral("ID_QV")).SetAsInteger(FIdQv);
    QList<Wiersz> pozycje = Wiersze(widok, QStringLiteral("ID_BILPOZ"), QStringLiteral("ID_S_BILPOZ"));

    // The dictionary rows valid on the period's last day.
    db::SqlQuery slownik(baza);
    slownik.SetSQL(QStringLiteral("SELECT ID_S_BILPOZ, PARENT, %1 FROM S_BILANSPOZ WHERE TYP = :TYP AND TYPSPR = :TYPSPR "
                                  "AND DPOCZ <= :DZIEN AND DKON >= :DZIEN ORDER BY KOLEJ, ID_S_BILPOZ")
                       .arg(kolumny));
    slownik.ParamByName(QStringLiteral("TYP")).SetAsString(typ);
    slownik.ParamByName(QStringLiteral("TYPSPR")).SetAsString(FTypSpr);
    slownik.ParamByName(QStringLiteral("DZIEN")).SetAsDate(koniec);
    QList<Wiersz> wzorce = Wiersze(slownik, QStringLiteral("ID_S_BILPOZ"), QString());
    // Where the form of the year places a position apart from the dictionary's own parent and order.
    for (Wiersz& w : wzorce) {
        // Done before the comparison below, so that a position already standing at the form's
        // order number is not taken for a changed one.
        int kolej = 0;
        if (MiejsceWgUkladu(FTypSpr, w.IdS, koniec, w.Parent, kolej))
            w.Wartosci[kKolej] = kolej;
    }

    // Gives the first position with the dictionary key, or -1. It looks at the live list, so
    // removals and additions made in the loop are seen; an index is good only until the next
    // removal.
    auto znajdz = [&pozycje](int idS) {
        for (int i = 0; i < pozycje.size(); ++i)
            if (pozycje[i].IdS == idS)
                return i;
        return -1;
    };

    QList<Zsynchronizowana> zsynchronizowane;
    for (const Wiersz& wzor : wzorce) {
        const int i = znajdz(wzor.IdS);
        const QDate dpocz = db::values::asDateTime(wzor.Wartosci[kKopiowane.indexOf(QStringLiteral("DPOCZ"))]).date();
        const QDate dkon = db::values::asDateTime(wzor.Wartosci[kKopiowane.indexOf(QStringLiteral("DKON"))]).date();
        // The query has already required DPOCZ <= koniec <= DKON, so this holds only when both
        // dates equal koniec. With koniec 31 December, a row valid from 31 December to 31 December
        // is withdrawn, while one valid from 1 January to 31 December is not.
        if (dpocz >= poczatek && dkon <= koniec && dkon <= dpocz) {
            // Withdrawn on the period's last day.
            if (i < 0)
                continue;
            const int id = pozycje[i].Id;
            bool wolna = false;
            const bool udane = PracaPozycji(baza, QStringLiteral("TdtmBilPozQV.SynchronizujPozycje"), wzor.IdS, [&] {
                // A position that may not be deleted is hidden instead. Both steps run under the
                // one savepoint, so a failure leaves the position as it was.
                wolna = CzyMoznaUsunac(id, false);
                wolna ? UsunPozycje(id) : UkryjPozycje(id);
            });
            // Only a position really deleted leaves the list; otherwise wgSlownika would offer its
            // key as a parent. A hidden one stays and can still be found as a parent.
            if (udane && wolna)
                pozycje.removeAt(i);
            continue;
        }

        if (i >= 0) {
            Wiersz& p = pozycje[i];
            if (Rozne(p.Wartosci, wzor.Wartosci)) {
                const bool nowaKolej = db::values::compare(p.Wartosci[kKolej], wzor.Wartosci[kKolej]) != 0;
                const bool udane = PracaPozycji(baza, QStringLiteral("TdtmBilPozQV.Wpisz_W_BilPoz_Z_SBilPoz"), wzor.IdS, [&] {
                    QStringList przypisania;
                    for (const QString& k : kKopiowane)
                        przypisania << k + QStringLiteral(" = ?");
                    // The placeholders follow kKopiowane, as do the values, and the key is bound
                    // last. PARENT is not written here; PoprawRodzicow does that.
                    baza->exec(QStringLiteral("UPDATE QVBILPOZ SET %1 WHERE ID_BILPOZ = ?").arg(przypisania.join(QStringLiteral(", "))),
                               QVariantList(wzor.Wartosci) << p.Id);
                    // Sub-positions are renumbered only when the position's own order number has
                    // changed, and under the same savepoint, so the two numbers change together or
                    // not at all.
                    if (nowaKolej)
                        PrzeniesPodpozycje(p.Id, wzor.Wartosci[kKolej].toInt());
                });
                // After a failure the row in memory keeps its old values, matching the database,
                // and its parent is not touched either.
                if (!udane)
                    continue;
                p.Wartosci = wzor.Wartosci;
            }
            zsynchronizowane << Zsynchronizowana{p.Id, p.Parent, wzor.Parent};
            continue;
        }

        Wiersz nowa = wzor;
        const bool udane = PracaPozycji(baza, QStringLiteral("TdtmBilPozQV.Dopisz_W_BilPoz_Z_SBilPoz"), wzor.IdS, [&] {
            const bool ukryta = wzor.Wartosci[kKopiowane.indexOf(QStringLiteral("WIDOCZNE"))].toString().trimmed() == QLatin1String("N");
            // Placeholder %2 becomes one "?, " for each copied column, 11 in all, and five more
            // values are bound after them: parent, dictionary key, year, status and ID_VEK. PARENT
            // holds the dictionary's key for now, because the parent's own position may not exist
            // yet.
            QSqlQuery q = baza->exec(QStringLiteral("INSERT INTO QVBILPOZ (%1, PARENT, ID_S_BILPOZ, ROK, OKRES, OKRES2, STATUS, ID_VEK, "
                                                    "ID_QV, MAP) VALUES (%2?, ?, ?, '4', 0, ?, ?, 0, 'T') RETURNING ID_BILPOZ")
                                         .arg(kolumny, QStringLiteral("?, ").repeated(kKopiowane.size())),
                                     QVariantList(wzor.Wartosci) << wzor.Parent << wzor.IdS << FRok
                                                                 << (ukryta ? QStringLiteral("D") : QStringLiteral("B")) << FIdVek);
            if (!q.next())
                throw db::Error(QStringLiteral("QVBILPOZ: no key of the new position"));
            nowa.Id = q.value(0).toInt();
            // SQLite holds the statement in progress until it is let go: no savepoint ends meanwhile.
            q.finish();
        });
        if (!udane)
            continue;
        nowa.Parent = wzor.Parent;
        pozycje << nowa;
        // The stored parent is still the dictionary's key, so PoprawRodzicow compares against what
        // the row really holds.
        zsynchronizowane << Zsynchronizowana{nowa.Id, nowa.Parent, wzor.Parent};
    }

    // Maps a dictionary key to a position's key. When several positions share a dictionary key,
    // the first in the list wins, the same one that znajdz picks.
    QHash<int, int> wgSlownika;
    for (const Wiersz& p : pozycje)
        if (!wgSlownika.contains(p.IdS))
            wgSlownika.insert(p.IdS, p.Id);
    PoprawRodzicow(wgSlownika, zsynchronizowane);
}

void TdtmBilPozQV::PoprawRodzicow(const QHash<int, int>& wgSlownika, const QList<Zsynchronizowana>& pozycje)
{
    db::SqlQuery rodzic(Baza());
    rodzic.SetSQL(QStringLiteral("UPDATE QVBILPOZ SET PARENT = :PARENT WHERE ID_BILPOZ = :ID_BILPOZ"));
    for (const Zsynchronizowana& p : pozycje) {
        // Zero means no parent and is not looked up. If dictionary key 12 belongs to position 340,
        // a child with dictionary parent 12 gets PARENT 340; when no position has that key, 12
        // itself is the target.
        const int cel = p.ParentSlownika == 0 ? 0 : wgSlownika.value(p.ParentSlownika, p.ParentSlownika);
        // Rows that already have the right parent cause no write.
        if (cel == p.Parent)
            continue;
        rodzic.ParamByName(QStringLiteral("PARENT")).SetAsInteger(cel);
        rodzic.ParamByName(QStringLiteral("ID_BILPOZ")).SetAsInteger(p.IdBilPoz);
        rodzic.ExecSQL();
    }
}

// Renumbers the sub-positions under a position whose order number has changed: for the chosen unit
// alone, or, with FIdQv 0, for each unit that has rows under it.
void TdtmBilPozQV::PrzeniesPodpozycje(int idBilPoz, int kolej)
{
    QList<int> jednostki;
    if (FIdQv != 0) {
        jednostki << FIdQv;
    } else {
        // Every unit's sub-positions follow: the common rows under the position are the
        // dictionary's own and keep their order numbers.
        QSqlQuery q = Baza()->exec(QStringLiteral("SELECT DISTINCT ID_QV FROM QVBILPOZ WHERE PARENT = ? AND ID_QV <> 0"), {idBilPoz});
        // The units are collected first, and q ends with this block, so no read of QVBILPOZ is in
        // progress while the renumbering writes to it.
        while (q.next())
            jednostki << q.value(0).toInt();
    }
    for (int idQv : jednostki)
        PrzenumerujPodpozycje(idBilPoz, kolej, FTypSpr, idQv, FOkres, FRok);
}
