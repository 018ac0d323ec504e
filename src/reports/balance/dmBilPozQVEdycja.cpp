// The users' sub-positions: adding, the duplicate check, moving, the reset to the dictionary and
// the editor's "Anuluj zmiany".

#include "dmBilPozQV.h"
#include "PolaPozycji.h"

#include "core/data/FQutilsZapytania.h"
#include "core/data/MemMain.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/Okresy.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PleaseWait.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"

#include <QDate>

namespace {

// Adds, moves and removes the users' sub-positions in QVBILPOZ, and restarts or abandons the
// editor's transaction. An addition settles the parent first, then for each unit takes an order
// number from PodajKolejPodpozycji, checks IloscDuplikatow and stores the row through
// WstawPodpozycje. The writes join a transaction already running on the store's connection, so the
// editor can still drop them through AnulujZmiany. The reset to the dictionary hands over to the
// synchronisation, and FZachowajTransakcje must be set between the two. The date below closes the
// validity (DKON) of a newly added sub-position.
const QDate kKoniecPodpozycji(2080, 12, 31);

// Everything switched off while a table is worked on, and back on however the work ends.
struct PracaNaTabeli {
    TdtmBilPozQV& modul;
    db::DataSet& tabela;
    TZapiszKursor kursor;

    PracaNaTabeli(TdtmBilPozQV& m, db::DataSet& t) : modul(m), tabela(t)
    {
        kursor.UstawKlepsydre();
        // Lowered before the work moves the table, so the editor is not called for rows merely
        // passed on the way.
        modul.FGotowy = false;
        tabela.DisableControls();
    }
    ~PracaNaTabeli()
    {
        tabela.EnableControls();
        modul.FGotowy = true;
    }
};

} // namespace

// Writes in two steps because ID_S_BILPOZ derives from the generated key: the row goes in with 0
// and then takes key + 10000, so key 345 gives 10345. One transaction covers both, since a row
// left at 0 would pass for a dictionary position.
int TdtmBilPozQV::WstawPodpozycje(int idQv, const QString& typ, int kolej, int parent, const QString& nazwa, const QString& widoczne,
                                  const QString& status, const QString& moznaDodac, const QDate& dpocz, const QDate& dkon)
{
    db::Connection* baza = Baza();
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    // The key comes from the insert itself: a read-back by the row's values could find a twin.
    QSqlQuery q = baza->exec(QStringLiteral("INSERT INTO QVBILPOZ (ROK, OKRES, OKRES2, TYP, TYPSPR, STATUS, DPOCZ, DKON, KOLEJ, ID_VEK, "
                                            "ID_QV, PARENT, MAP, MOZNADODAC, WIDOCZNE, NAZWA, ID_S_BILPOZ) VALUES (?, '4', 0, ?, ?, ?, ?, "
                                            "?, ?, ?, ?, ?, 'N', ?, ?, ?, 0) RETURNING ID_BILPOZ"),
                             {FRok, typ, FTypSpr, status, dpocz, dkon, kolej, FIdVek, idQv, parent, moznaDodac, widoczne, nazwa});
    if (!q.next())
        throw db::Error(QStringLiteral("QVBILPOZ: no key of the new sub-position"));
    const int id = q.value(0).toInt();
    // SQLite holds the statement in progress until it is let go.
    q.finish();
    baza->exec(QStringLiteral("UPDATE QVBILPOZ SET ID_S_BILPOZ = ? WHERE ID_BILPOZ = ?"), {id + BILPOZ_NIE_SLOWNIK, id});
    transakcja.commit();
    m_nazwy.insert(id, nazwa);
    return id;
}

// Counts only visible rows whose DPOCZ to DKON span holds the day, so a withdrawn sub-position
// does not block its name. Callers must test for -1 before reading the result as a count.
int TdtmBilPozQV::IloscDuplikatow(int idQv, const QString& typ, const QString& nazwa, int parent)
{
    db::SqlQuery q(Baza());
    q.SetName(QStringLiteral("qrDuplikaty"));
    q.SetSQL(QStringLiteral("SELECT COUNT(*) AS ILE FROM QVBILPOZ WHERE ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK AND OKRES = '4' "
                            "AND COALESCE(OKRES2, 0) = 0 AND TYP = :TYP AND NAZWA = :NAZWA AND WIDOCZNE = 'T' AND PARENT = :PARENT "
                            "AND TYPSPR = :TYPSPR AND DPOCZ <= :DZIEN AND DKON >= :DZIEN"));
    q.ParamByName(QStringLiteral("ID_VEK")).SetAsInteger(FIdVek);
    q.ParamByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
    q.ParamByName(QStringLiteral("ROK")).SetAsString(FRok);
    q.ParamByName(QStringLiteral("TYP")).SetAsString(typ);
    q.ParamByName(QStringLiteral("NAZWA")).SetAsString(nazwa);
    q.ParamByName(QStringLiteral("PARENT")).SetAsInteger(parent);
    q.ParamByName(QStringLiteral("TYPSPR")).SetAsString(FTypSpr);
    q.ParamByName(QStringLiteral("DZIEN")).SetAsDate(DzienOkresuMemMain(false));
    if (!::OtworzTabele(&q))
        return -1;
    return q.FieldByName(QStringLiteral("ILE")).AsInteger();
}

int TdtmBilPozQV::DodajPodpozycje(db::DataSet& tabela, const QString& nazwa)
{
    if (tabela.IsEmpty())
        return 0;
    if (TekstPola(tabela, "MOZNADODAC") == QLatin1String("N")) {
        PokazKomunikat(QStringLiteral("Do tej pozycji nie można dodać nowej podpozycji."));
        return 0;
    }
    PracaNaTabeli praca(*this, tabela);
    tabela.CheckBrowseMode();
    const int biezaca = LiczbaPola(tabela, "ID_BILPOZ");
    // Users' sub-positions do not nest. On a dictionary row with ID_BILPOZ 120 and ID_S_BILPOZ 57
    // the parent is 120; on a sub-position with ID_S_BILPOZ 10345 and PARENT 120 it is 120 again,
    // which makes the new row a sibling.
    const int parent = LiczbaPola(tabela, "ID_S_BILPOZ") <= BILPOZ_NIE_SLOWNIK ? biezaca : LiczbaPola(tabela, "PARENT");
    const QString typ = TekstPola(tabela, "TYP");

    QList<int> jednostki;
    if (FIdQv != 0) {
        jednostki << FIdQv;
    } else {
        // Re-reads the unit list too, so the loop below runs over the units valid now.
        OtworzTabele();
        for (int i = 0; i < rxqrQVDOP->RecordCount(); ++i)
            jednostki << rxqrQVDOP->valueAt(i, rxqrQVDOP->fieldIndex(QStringLiteral("ID_QV"))).toInt();
    }

    int wynik = 0;
    db::Transaction transakcja(Baza(), db::Transaction::JoinRunning);
    for (int idQv : jednostki) {
        const int kolej = PodajKolejPodpozycji(parent, 0, FTypSpr, idQv, FOkres, FRok);
        // A full or missing parent skips the unit without counting it in the result, which reports
        // duplicates only.
        if (kolej <= 0)
            continue;
        const int duplikaty = IloscDuplikatow(idQv, typ, nazwa, parent);
        if (duplikaty < 0) {
            // Replaces the duplicates counted so far: -1 is the only sign of a failed check that
            // the caller gets.
            wynik = -1;
            break;
        }
        if (duplikaty > 0) {
            if (FIdQv != 0)
                PokazKomunikat(QStringLiteral("Istnieje już pozycja podrzędna o nazwie \"%1\".").arg(nazwa), 0x4);
            ++wynik;
            continue;
        }
        WstawPodpozycje(idQv, typ, kolej, parent, nazwa, QStringLiteral("T"), QStringLiteral("U"), QStringLiteral("T"), DzienOkresuMemMain(true),
                        kKoniecPodpozycji);
    }
    transakcja.commit();
    OdswiezTabele();
    // The refresh may leave the table on another row; the key taken at the start leads back to the
    // row the user stood on.
    tabela.Locate(QStringLiteral("ID_BILPOZ"), biezaca);
    return wynik;
}

void TdtmBilPozQV::Przesun(db::DataSet& tabela, int kierunek)
{
    if (tabela.IsEmpty() || TekstPola(tabela, "STATUS") == QLatin1String("B"))
        return;
    PracaNaTabeli praca(*this, tabela);
    tabela.CheckBrowseMode();
    // RecNo counts from 1 and valueAt from 0, hence the - 1: from RecNo 3 a move up gives index 1,
    // the second row. The check below ends a move past either edge of the view without a write.
    const int wiersz = tabela.RecNo() - 1 + kierunek;
    if (wiersz < 0 || wiersz >= tabela.RecordCount())
        return;
    auto wartosc = [&tabela](int w, const char* pole) { return tabela.valueAt(w, tabela.fieldIndex(QString::fromLatin1(pole))); };
    // The neighbour is tested as well, because the exchange would otherwise change the KOLEJ of a
    // dictionary position.
    if (wartosc(wiersz, "STATUS").toString().trimmed() == QLatin1String("B"))
        return;
    // Both keys and both numbers are read before the first UPDATE. Rows with 501 and 502 end as
    // 502 and 501, and the refresh then shows them in their new order.
    const int id = LiczbaPola(tabela, "ID_BILPOZ");
    const int kolej = LiczbaPola(tabela, "KOLEJ");
    const int idSasiada = wartosc(wiersz, "ID_BILPOZ").toInt();
    const int kolejSasiada = wartosc(wiersz, "KOLEJ").toInt();
    db::Connection* baza = Baza();
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    baza->exec(QStringLiteral("UPDATE QVBILPOZ SET KOLEJ = ? WHERE ID_BILPOZ = ?"), {kolejSasiada, id});
    baza->exec(QStringLiteral("UPDATE QVBILPOZ SET KOLEJ = ? WHERE ID_BILPOZ = ?"), {kolej, idSasiada});
    transakcja.commit();
    tabela.Refresh();
    tabela.Locate(QStringLiteral("ID_BILPOZ"), id);
}

void TdtmBilPozQV::PrzesunWGore(db::DataSet& tabela)
{
    Przesun(tabela, -1);
}

void TdtmBilPozQV::PrzesunWDol(db::DataSet& tabela)
{
    Przesun(tabela, 1);
}

void TdtmBilPozQV::UstawJakWSlowniku()
{
    OtworzTabele();
    db::Transaction transakcja(Baza(), db::Transaction::JoinRunning);
    for (db::SqlTable* tabela : {tblBilPozAktywa, tblBilPozPasywa}) {
        // Keys are gathered first and the rows removed in a second pass, so the walk by row index
        // never runs over a table that is being changed. Rows without STATUS "U" advance the
        // progress window here, the others when they are removed, which makes one step per row.
        QList<int> wlasne;
        const int status = tabela->fieldIndex(QStringLiteral("STATUS"));
        const int klucz = tabela->fieldIndex(QStringLiteral("ID_BILPOZ"));
        for (int i = 0; i < tabela->RecordCount(); ++i) {
            if (tabela->valueAt(i, status).toString().trimmed() == QLatin1String("U"))
                wlasne << tabela->valueAt(i, klucz).toInt();
            else if (PleaseWaitFrm())
                PleaseWaitKrok();
        }
        for (int id : wlasne) {
            // Called without messages: a sub-position that reports still hold is hidden rather
            // than refused, and the reset goes on.
            CzyMoznaUsunac(id, false) ? UsunPozycje(id) : UkryjPozycje(id);
            if (PleaseWaitFrm())
                PleaseWaitKrok();
        }
    }
    transakcja.commit();
    // The removals stay in the running transaction.
    if (FEdytor)
        FEdytor->FZachowajTransakcje = true;
    // Without the flag set above, the synchronisation's first step would roll back the editor's
    // transaction and bring the removed rows back.
    SynchronizujZeSlownikiem();
}

void TdtmBilPozQV::NowaTransakcjaEdytora()
{
    // Without an editor nothing is rolled back or started, so a transaction begun by another
    // caller stays as it is.
    if (!FEdytor || FEdytor->FZachowajTransakcje)
        return;
    db::Connection* baza = Baza();
    if (baza->inTransaction())
        baza->rollback();
    baza->startTransaction();
}

void TdtmBilPozQV::AnulujZmiany()
{
    db::Connection* baza = Baza();
    // Read once at the start, because the flag decides both the rollback and the new start but is
    // cleared before the end.
    const bool zachowaj = FEdytor && FEdytor->FZachowajTransakcje;
    if (!zachowaj && baza->inTransaction()) {
        if (PokazKomunikat(QStringLiteral("UWAGA! Wybranie tej funkcji spowoduje usunięcie wprowadzonych zmian. Czy chcesz kontynuować?"),
                           0x8 | 0x20 | 0x800) != mrTak)
            return;
        // Pending edits are cancelled before the rollback, so that no half-edited row outlives the
        // data it came from.
        for (db::SqlTable* t : {tblBilPozAktywa, tblBilPozPasywa})
            if (t->Active() && t->State() != db::DataSetState::Browse)
                t->Cancel();
        baza->rollback();
    }
    // Reached also when no transaction was running: in that case no question is asked and one is
    // simply started.
    if (!zachowaj)
        baza->startTransaction();
    if (FEdytor)
        FEdytor->FZachowajTransakcje = false;
    OdswiezTabele();
}
