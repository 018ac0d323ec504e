// The life cycle of a version: approval with its control code, a correction (with the main report's
// correction for a partial report), deletion with every table holding the version's rows, and the
// undone approval. Each runs in one transaction on DBi_QV, so a failure leaves nothing half-done.

#include "framework/store/dmSprawQV.h"

#include "framework/forms/KodKontrolny.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/TypySprawozdan.h"
#include "core/ui/FQutilsKontrolki.h"
#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlTable.h"

using sprawqv::Otworz;
using sprawqv::Wykonaj;

namespace {

// The conditions naming every version of one report, with the values of a header's row.
const QString kWersjeRaportu = QStringLiteral(
    "ID_VEK = :ID_VEK AND ID_QV = :ID_QV AND ROK = :ROK AND OKRES = :OKRES AND OKRES2 = :OKRES2 AND CZAST = :CZAST "
    "AND TYPSPR = :TYPSPR AND PODTYP = :PODTYP");
// These eight names match the placeholders of kWersjeRaportu one for one, because the map built
// from them is bound to that text. A column added to one must be added to the other, or the query
// is left with an unbound or unknown parameter.
const QStringList kPolaRaportu{"ID_VEK", "ID_QV", "ROK", "OKRES", "OKRES2", "CZAST", "TYPSPR", "PODTYP"};

// The row must carry all eight key columns, which is why callers open the header with SELECT *.
// The map is keyed by parameter name, so it goes to Otworz as it is. It also holds its own values,
// so the caller may close or reuse the query afterwards.
QVariantMap KluczRaportuNaglowka(const db::DataSet& naglowek)
{
    QVariantMap klucz;
    for (const QString& p : kPolaRaportu)
        klucz.insert(p, naglowek.FieldByName(p).Value());
    return klucz;
}

// The type's tables besides its data table holding rows of a version.
QStringList DalszeTabeleTypu(const QString& typ)
{
    if (typ == QLatin1String("D"))
        return {QStringLiteral("QVD2SUM")};
    if (typ == QLatin1String("W"))
        return {QStringLiteral("QVW2SUM")};
    if (typ == QLatin1String("Z"))
        return {QStringLiteral("QVZ2KZ"), QStringLiteral("QVZ2JEDNOSTKI"), QStringLiteral("QVZ2PW"), QStringLiteral("QVZ2KP"),
                QStringLiteral("QVZ2ZB")};
    // The layout of a version's period decides between QVN2 and QVN21: both are emptied, whatever the
    // current period is, since a version's key is unique.
    if (typ == QLatin1String("N"))
        return {QStringLiteral("QVN2"), QStringLiteral("QVN21"), QStringLiteral("QVN21B")};
    if (typ == QLatin1String("PRBZ"))
        return {QStringLiteral("QVPRBZF"), QStringLiteral("QVPRBZK"), QStringLiteral("QVPRBZP")};
    if (typ == QLatin1String("RBZZ"))
        return {QStringLiteral("QVRBZZDU")};
    // Other types add nothing here, so TabeleWersji gives them their data table, if they have one,
    // and the shared tables.
    return {};
}

// The main report's tables copied into its correction (data table, then sum table).
const QStringList& TabeleGlownego(const QString& typ)
{
    // The lists are static because the function returns a reference, which has to outlive the
    // call.
    static const QStringList d{QStringLiteral("QVD2"), QStringLiteral("QVD2SUM")};
    static const QStringList w{QStringLiteral("QVW2"), QStringLiteral("QVW2SUM")};
    // Whatever is not D gets the tables of W. That holds only because OtworzKorekteGlownego throws
    // for other types before it asks for the tables.
    return typ == QLatin1String("D") ? d : w;
}

// Every row of the old version copied under the new key, all columns as stored but the row key.
void KopiujWierszeWersji(db::Connection* baza, const QString& tabela, int stary, int nowy)
{
    QStringList kolumny = KolumnyTabeli(tabela);
    // The row key stays out of both column lists, so a copied row does not carry the key of the
    // row it came from.
    kolumny.removeAll(QStringLiteral("IDD"));
    // The version key must be the first column, since the code below replaces position 0 without
    // looking at its name. An unknown table or another column order stops the copy before anything
    // is inserted.
    if (kolumny.isEmpty() || kolumny.first() != QLatin1String("IDSPRAW"))
        throw Exception(QStringLiteral("Nieznany układ tabeli ") + tabela + u'.');
    // The select list equals the insert list except for the new key. With the columns IDSPRAW, A,
    // B the statement becomes INSERT INTO T (IDSPRAW, A, B) SELECT :NOWY, A, B FROM T WHERE
    // IDSPRAW = :STARY.
    QStringList wybor = kolumny;
    wybor[0] = QStringLiteral(":NOWY");
    db::SqlQuery q(baza);
    Wykonaj(q,
            QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE IDSPRAW = :STARY")
                .arg(tabela, kolumny.join(QStringLiteral(", ")), wybor.join(QStringLiteral(", "))),
            {{"NOWY", nowy}, {"STARY", stary}});
}

} // namespace

// ---- approval ---------------------------------------------------------------------------------

bool TdtmSprawQV::ZatwierdzWersje(const QString&, int idSpraw)
{
    // The type argument is unnamed and unused: the type that enters the control code is the TYPSPR
    // stored in the header, so the code always agrees with the row it is written to.
    try {
        db::Connection* baza = BazaSprawozdan();
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        db::SqlQuery q(baza);
        Otworz(q, QStringLiteral("SELECT ROK, OKRES, TYPSPR, WERSJA, ID_QV FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"),
               {{"IDSPRAW", idSpraw}});
        if (q.IsEmpty())
            throw Exception(QStringLiteral("Nie znaleziono nagłówka sprawozdania (IDSPRAW=%1).").arg(idSpraw));
        // The first five values come from the stored header. SumaKontrolna() gets no version key,
        // so its value does not follow from the row read here.
        const QString kod = GenerujKodKontrolny(
            q.FieldByName(QStringLiteral("ROK")).AsString(), q.FieldByName(QStringLiteral("OKRES")).AsString(),
            q.FieldByName(QStringLiteral("TYPSPR")).AsString(), q.FieldByName(QStringLiteral("WERSJA")).AsInteger(),
            q.FieldByName(QStringLiteral("ID_QV")).AsInteger(), SumaKontrolna());
        // An empty code stops the approval before the first write, so a version is not marked
        // approved without its code.
        if (kod.isEmpty())
            throw Exception(QStringLiteral("Nie utworzono kodu kontrolnego sprawozdania."));
        // The query object is reused for the updates, so it is closed once its last field has been
        // read.
        q.Close();
        // A filled DATAZAK is what marks a version as approved for the checks in this module. It
        // is written in one statement with the code, and CofnijZatwierdzenie clears the same two
        // columns together.
        Wykonaj(q, QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = :DATAZAK, Stamp = :STAMP WHERE IDSPRAW = :IDSPRAW"),
                {{"DATAZAK", QDate::currentDate()}, {"STAMP", kod}, {"IDSPRAW", idSpraw}});
        // The date is taken from the header after its update. The row in QVSPRAWAKT exists only
        // for a report's current version, so approving an older version matches no row here and
        // changes nothing. The key occurs twice in the text and is bound under two names.
        Wykonaj(q,
                QStringLiteral("UPDATE QVSPRAWAKT SET DAT_SKW = (SELECT H.DAT_SKW FROM QVSPRAWOZD H WHERE H.IDSPRAW = :NAGLOWEK) "
                               "WHERE IDSPRAW = :IDSPRAW"),
                {{"NAGLOWEK", idSpraw}, {"IDSPRAW", idSpraw}});
        transakcja.commit();
        return true;
    } catch (...) {
        // The transaction is local to the try block, so it has already ended without a commit when
        // the handler reports the error.
        ZglosBlad(QStringLiteral("TdtmSprawQV.ZatwierdzWersje"), QStringLiteral("Nie zatwierdzono sprawozdania."), true, QString(),
                  true);
        return false;
    }
}

// The version is the row on which MemSprawozd stands. With the table closed or empty the result is
// false and no message is shown.
bool TdtmSprawQV::ZatwierdzBiezace(const QString& typ)
{
    if (!MemSprawozd->Active() || MemSprawozd->IsEmpty())
        return false;
    return ZatwierdzWersje(typ, MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger());
}

// ---- corrections ------------------------------------------------------------------------------

int TdtmSprawQV::AktualizujPozycje(const QString&, const QString&, int)
{
    return 0;
}

// Returns the key of the new version, or 0 when the correction is refused or fails. A refusal (no
// header, or a version still open) is silent, while a failure inside the transaction is reported.
int TdtmSprawQV::UtworzKorekte(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres,
                               int okres2, int podtyp, int czast)
{
    db::Connection* baza = BazaSprawozdan();
    bool wczytano = false;
    bool wlasna = false;
    try {
        db::SqlQuery q(baza);
        Otworz(q, QStringLiteral("SELECT * FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        if (q.IsEmpty())
            return 0;
        // The report's key is taken out first, because the next line reopens the same query with
        // it.
        const QVariantMap raport = KluczRaportuNaglowka(q);
        // A correction needs every version of the report to be approved. With versions 1 and 2
        // approved and 3 still open the loop meets the missing date of 3 and returns 0, so a
        // report does not get two open versions this way.
        Otworz(q, QStringLiteral("SELECT DATAZAK FROM QVSPRAWOZD WHERE ") + kWersjeRaportu, raport);
        for (q.First(); !q.Eof(); q.Next())
            if (!sprawqv::DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value()))
                return 0;
        q.Close();

        int nowy = 0;
        {
            // The inner block ends the transaction before the key is returned, and on an exception
            // before the handler reads the versions again.
            db::Transaction transakcja(baza, db::Transaction::JoinRunning);
            // Ownership is noted now because the transaction object no longer exists in the
            // handler that needs the answer.
            wlasna = transakcja.owns();
            // A partial report needs an open main report to flow into, so the main one is
            // corrected first. Both run in the same transaction: if the partial correction fails
            // later, the main report's correction goes with it.
            if (czast > 0)
                OtworzKorekteGlownego(typ, idVek, idQv, rok, okres);
            nowy = UtworzWersje(typ, idVek, idQv, rok, okres, okres2, podtyp, false, czast);
            // UtworzWersje has reported its failure.
            if (nowy <= 0)
                RaiseAbort(QString());
            // Set before the call, not after it, since a read that fails halfway may already have
            // changed the versions in memory.
            wczytano = true;
            // Only a negative result is a failure here; zero is accepted.
            if (WczytajWersjeJednostki(typ, idVek, idQv, rok, okres, okres2, czast) < 0)
                RaiseAbort(QString());
            if ((typ == QLatin1String("FJ") || typ == QLatin1String("ZS")) && AktualizujPozycje(rok, okres, okres2) > 0)
                PokazKomunikat(QStringLiteral("Pozycje sprawozdania zmieniły się, należy sprawdzić wprowadzone dane"), 0,
                               QStringLiteral("Uwaga"));
            // The positions are saved under the new key before the commit, so a correction whose
            // positions could not be written is not left behind. RaiseAbort leads to the handler
            // below, which ends the call with 0.
            if (!ZapiszPozycje(typ, nowy, idVek, idQv, rok, okres, okres2, false))
                RaiseAbort(QString());
            transakcja.commit();
        }
        return nowy;
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.UtworzKorekte"), QStringLiteral("Nie utworzono korekty sprawozdania."), true,
                  QString(), true);
        // The versions read inside the rolled-back transaction named a correction that is gone.
        if (wczytano && wlasna)
            WczytajWersjeJednostki(typ, idVek, idQv, rok, okres, okres2, czast);
        return 0;
    }
}

// The version's key and CZAST come from the current row of MemSprawozd, the unit and period from
// the main memory table. PODTYP is passed as -1, not read from the row.
int TdtmSprawQV::UtworzKorekteBiezacego(const QString& typ)
{
    if (!MemSprawozd->Active() || MemSprawozd->IsEmpty())
        return 0;
    return UtworzKorekte(typ, MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger(),
                         sprawqv::PoleMemMain("ID_VEK").toInt(), sprawqv::PoleMemMain("ID_QV").toInt(),
                         sprawqv::PoleMemMain("ROK").toString(), sprawqv::PoleMemMain("OKRES").toString(),
                         sprawqv::PoleMemMain("Okres2").toInt(), -1, MemSprawozd->FieldByName(QStringLiteral("CZAST")).AsInteger());
}

void TdtmSprawQV::OtworzKorekteGlownego(const QString& typ, int idVek, int idQv, const QString& rok, const QString& okres)
{
    // Checked before any work, because TabeleGlownego knows just these two types.
    if (typ != QLatin1String("D") && typ != QLatin1String("W"))
        throw Exception(QStringLiteral("Kurde tylko dla czastkowych funkcja"));
    db::Connection* baza = BazaSprawozdan();
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    db::SqlQuery q(baza);
    // CZAST = 0 and PODTYP = 0 pick the main report's current version. The left join keeps that
    // row even when its header is missing: DATAZAK is then null, and the version counts as not
    // approved.
    Otworz(q,
           QStringLiteral("SELECT A.IDSPRAW, H.DATAZAK FROM QVSPRAWAKT A LEFT JOIN QVSPRAWOZD H ON H.IDSPRAW = A.IDSPRAW "
                          "WHERE A.OKRES = :OKRES AND A.ROK = :ROK AND A.CZAST = 0 AND A.TYPSPR = :TYPSPR AND A.PODTYP = 0 "
                          "AND A.ID_VEK = :ID_VEK AND A.ID_QV = :ID_QV"),
           {{"OKRES", okres}, {"ROK", rok}, {"TYPSPR", typ}, {"ID_VEK", idVek}, {"ID_QV", idQv}});
    // With no main report, or one still open, there is nothing to correct: an open main version
    // can take the partial correction's changes as it is.
    if (q.IsEmpty() || !sprawqv::DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value()))
        return;
    // The old key is kept before the query closes, as it is the source of the copy below.
    const int stary = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
    q.Close();
    // OKRES2 and CZAST are both 0, which makes the new version one of the main report and not of a
    // part.
    const int nowy = UtworzWersje(typ, idVek, idQv, rok, okres, 0, -1, false, 0);
    if (nowy <= 0)
        throw Exception(QStringLiteral("Nie utworzono korekty sprawozdania głównego."));
    // The new version starts from the figures of the approved one. For type D the rows of QVD2 are
    // copied, then those of QVD2SUM. A table that fails throws, and the new version is not
    // committed either.
    for (const QString& tabela : TabeleGlownego(typ))
        KopiujWierszeWersji(baza, tabela, stary, nowy);
    transakcja.commit();
}

// ---- deletion ---------------------------------------------------------------------------------

QStringList TdtmSprawQV::TabeleWersji(const QString& typ)
{
    // The order of this list is the order of deletion in UsunWierszeWersji. The header table
    // QVSPRAWOZD is left out on purpose, since that method deletes it last. A new table with rows
    // per version has to be added here or in DalszeTabeleTypu, or its rows outlive the version.
    QStringList tabele;
    const QString dane = TabelaSprawozdania(typ);
    if (!dane.isEmpty())
        tabele << dane;
    tabele << QStringLiteral("QVSPRAWOZDPODPISY");
    // A further table that is also the type's data table is listed once.
    for (const QString& t : DalszeTabeleTypu(typ))
        if (!tabele.contains(t))
            tabele << t;
    // The signatures before the XML they were made on.
    tabele << QStringLiteral("QVBLEDY") << QStringLiteral("QVUWAGI") << QStringLiteral("QVSPRAWOZDPARAMS")
           << QStringLiteral("QVSPRAWOZDEPODPIS") << QStringLiteral("QVSPRAWOZDXML");
    return tabele;
}

// Starts no transaction of its own, so the caller must hold one to keep the deletes together.
// QVSPRAWAKT is not touched here: the caller has to move or remove the row that still names the
// deleted key.
void TdtmSprawQV::UsunWierszeWersji(db::Connection* baza, const QString& typ, int idSpraw)
{
    db::SqlQuery q(baza);
    for (const QString& tabela : TabeleWersji(typ))
        Wykonaj(q, QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = :IDSPRAW").arg(tabela), {{"IDSPRAW", idSpraw}});
    // The header goes after the rows that refer to it by its key.
    Wykonaj(q, QStringLiteral("DELETE FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
}

bool TdtmSprawQV::UsunSprawozdanie(int idSpraw, int czast)
{
    // A version read from the buffer lives in the buffer's tables: it is not deleted here.
    if (idSpraw <= 0 || TrybBufora)
        return false;
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    db::Connection* baza = BazaSprawozdan();
    bool zPlaceholderem = false;
    try {
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        db::SqlQuery q(baza);
        // The whole header is read because its report key is needed after the row itself is gone.
        Otworz(q, QStringLiteral("SELECT * FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        // A version with a sending date is not deleted. This and a missing header both end in
        // false without a message.
        if (q.IsEmpty() || !q.FieldByName(QStringLiteral("DATAWYSLANIA")).IsNull())
            return false;
        const QString typ = q.FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed();
        QVariantMap raport = KluczRaportuNaglowka(q);
        q.Close();

        // The rows must go before the search for a successor. Otherwise the version being deleted
        // would still be among the report's versions and could be picked as its own successor.
        UsunWierszeWersji(baza, typ, idSpraw);

        // Only the current version has a row here. When an older version is deleted, QVSPRAWAKT
        // keeps naming the same version as before.
        Otworz(q, QStringLiteral("SELECT IDSPRAW FROM QVSPRAWAKT WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        const bool biezaca = !q.IsEmpty();
        q.Close();
        if (biezaca) {
            // The highest remaining version becomes the current one. With versions 1, 2 and 3,
            // deleting the current 3 makes the row name 2.
            Otworz(q, QStringLiteral("SELECT IDSPRAW, WERSJA, DAT_SKW FROM QVSPRAWOZD WHERE ") + kWersjeRaportu +
                          QStringLiteral(" ORDER BY WERSJA DESC"),
                   raport);
            if (!q.IsEmpty()) {
                // The successor's values are copied before the query closes. IDSPRAW is the
                // deleted key, by which the row to change is found; NOWY is the key it gets.
                const QVariantMap nastepca{{"NOWY", q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger()},
                                           {"WERSJA", q.FieldByName(QStringLiteral("WERSJA")).AsInteger()},
                                           {"DAT_SKW", q.FieldByName(QStringLiteral("DAT_SKW")).Value()},
                                           {"IDSPRAW", idSpraw}};
                q.Close();
                Wykonaj(q,
                        QStringLiteral("UPDATE QVSPRAWAKT SET IDSPRAW = :NOWY, WERSJA = :WERSJA, DAT_SKW = :DAT_SKW "
                                       "WHERE IDSPRAW = :IDSPRAW"),
                        nastepca);
            } else {
                q.Close();
                // The last version is gone, so the row naming it is removed, and then UtworzWersje
                // makes a new version under the same report key. If that fails, the abort undoes
                // the deletion as well.
                Wykonaj(q, QStringLiteral("DELETE FROM QVSPRAWAKT WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
                if (UtworzWersje(typ, raport.value(QStringLiteral("ID_VEK")).toInt(), raport.value(QStringLiteral("ID_QV")).toInt(),
                                 raport.value(QStringLiteral("ROK")).toString().trimmed(),
                                 raport.value(QStringLiteral("OKRES")).toString().trimmed(),
                                 raport.value(QStringLiteral("OKRES2")).toInt(), raport.value(QStringLiteral("PODTYP")).toInt(),
                                 false, czast) <= 0)
                    RaiseAbort(QString());
                // Only this branch created a new version, so only then is the open list refreshed
                // after the commit.
                zPlaceholderem = true;
            }
        }
        transakcja.commit();
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.UsunSprawozdanie"), QStringLiteral("Nie usunięto sprawozdania."), true, QString(),
                  true);
        return false;
    }
    // Waits for the commit, so the refresh shows the finished state and an error in it cannot
    // reach the handler above.
    if (zPlaceholderem && tblQVSprawAkt->Active())
        tblQVSprawAkt->Refresh();
    return true;
}

// ---- undone approval --------------------------------------------------------------------------

bool TdtmSprawQV::CofnijZatwierdzenie(int idSpraw)
{
    // A buffer's key names no version of the main tables.
    if (TrybBufora)
        return false;
    // Both questions are asked before the transaction begins, so no transaction of this method
    // stays open while a dialog waits for an answer.
    if (PokazKomunikat(QStringLiteral("Czy cofnąć zatwierdzenie sprawozdania?"), 0x8 | 0x20) != mrTak)
        return false;
    db::Connection* baza = BazaSprawozdan();
    try {
        db::SqlQuery q(baza);
        // COUNT(*) gives a row even when no signature exists, so the field can be read without an
        // IsEmpty test.
        Otworz(q, QStringLiteral("SELECT COUNT(*) AS ILE FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        const bool podpisane = q.FieldByName(QStringLiteral("ILE")).AsInteger() > 0;
        q.Close();
        // The second question appears only for a signed version. Any answer but mrOK ends the call
        // with nothing changed.
        if (podpisane && PokazKomunikat(QStringLiteral("Cofnięcie zatwierdzenia spowoduje usunięcie podpisów elektronicznych"),
                                        0x8 | 0x40) != mrOK)
            return false;
        db::Transaction transakcja(baza, db::Transaction::JoinRunning);
        // Clears exactly what ZatwierdzWersje set. A null DATAZAK makes the version open again,
        // and the old control code must not stay on data that can now change.
        Wykonaj(q, QStringLiteral("UPDATE QVSPRAWOZD SET DATAZAK = NULL, Stamp = NULL WHERE IDSPRAW = :IDSPRAW"),
                {{"IDSPRAW", idSpraw}});
        // The signatures and the exported XML described the approved state.
        Wykonaj(q, QStringLiteral("DELETE FROM QVSPRAWOZDEPODPIS WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        // The XML goes after the signatures made on it, the same order as in TabeleWersji.
        Wykonaj(q, QStringLiteral("DELETE FROM QVSPRAWOZDXML WHERE IDSPRAW = :IDSPRAW"), {{"IDSPRAW", idSpraw}});
        transakcja.commit();
    } catch (...) {
        ZglosBlad(QStringLiteral("TdtmSprawQV.CofnijZatwierdzenie"), QStringLiteral("Nie cofnięto zatwierdzenia sprawozdania."),
                  true, QString(), true);
        return false;
    }
    // The versions again, on the same version.
    if (MemSprawozd->Active() && !MemSprawozd->IsEmpty()) {
        // The key is remembered because reading the versions again moves the table's position. It
        // is the version the user stood on, which need not be idSpraw.
        const int biezacy = MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        WczytajWersje(MemSprawozd->FieldByName(QStringLiteral("TYPSPR")).AsString().trimmed(),
                      MemSprawozd->FieldByName(QStringLiteral("CZAST")).AsInteger());
        // The table is checked again, since it may not be open after the reload.
        if (MemSprawozd->Active())
            MemSprawozd->Locate(QStringLiteral("IDSPRAW"), biezacy);
    }
    return true;
}
