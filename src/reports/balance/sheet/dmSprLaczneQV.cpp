// The combined balance-sheet module: the member list, the counts, the change warnings and the
// rebuild of the combined rows.

#include "reports/balance/sheet/dmSprLaczneQV.h"
#include "reports/balance/sheet/dmSprawQV_Bil.h"

#include "framework/store/SumaGroszySql.h"
#include "framework/store/dmSprawQVPomocnicze.h"

#include "core/data/FQutilsSprawozdania.h"
#include "core/data/dmMainQV.h"
#include "core/errors/ZglosBlad.h"
#include "core/ui/PokazKomunikat.h"
#include "core/ui/FQutilsKontrolki.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/forms/DataSource.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDate>
#include <QHash>

#include <cmath>

TdtmSprLaczne* dtmSprLaczne = nullptr;

namespace {

// Counts how many users hold the shared module: UtworzModulSprLaczne raises it,
// ZwolnijModulSprLaczne lowers it.
int& LicznikSprLaczne()
{
    static int licznik = 0;
    return licznik;
}

db::SqlQuery* Zapytanie(QObject* wlasciciel, db::Connection* baza, const char* nazwa, const QString& sql)
{
    auto* q = new db::SqlQuery(baza, wlasciciel);
    q->SetName(QString::fromLatin1(nazwa));
    q->SetSQL(sql);
    return q;
}

// An approval date earlier than this counts as none when PoliczSprawozdania looks for sheets not
// yet approved.
const QDate kZamkniete(1999, 1, 1);

// The members of the group in the current period (the group itself never among them).
const char* const kCzlonkowieGrupy = "G.ID_GRUPY = :ID_GRUPY AND G.ROK = :ROK AND G.OKRES = :OKRES AND G.OKRES2 = :OKRES2 "
                                     "AND G.ID_VEK = :ID_VEK AND G.ID_QV <> :ID_GRUPY";

// The remarks' text and amount fields gathered from the members.
const QStringList& PolaTekstowUwag()
{
    static const QStringList pola{"UWAGIA1", "UwagiA2", "UwagiA3", "UwagiA4", "UwagiA5", "UWAGIA6", "UWAGIA7", "UwagiM1"};
    return pola;
}
const QStringList& PolaKwotUwag()
{
    static const QStringList pola{"UwagiF1", "UwagiF2", "UwagiF3", "UwagiF4", "UwagiF5", "UWAGIF6", "UWAGIF7"};
    return pola;
}

// The FROM and WHERE of the rows of a table (its name and alias T or U) that belong to the members'
// current sheets, each sheet once however often the list names its unit, with `dolacz` joined to
// the rows; the caller goes on with " AND ...". The rows are read once, never once per member: the
// server joins the chosen sheets to them, the embedded file looks each row's sheet up in the list.
QString WierszeBiezacych(const db::Connection& baza, const QString& tabela, const QString& dolacz)
{
    // The table argument must be the name and the alias with a single space between: "QVBILJ T"
    // gives T.
    const QString alias = tabela.section(u' ', 1, 1);
    // DISTINCT guards the sums: in the server's join, a unit listed twice would bring its rows
    // twice, and 100.00 would be added as 200.00.
    const QString biezace = QStringLiteral("SELECT DISTINCT A.IDSPRAW FROM QVSPRAWAKT A INNER JOIN QVGRUPS G ON G.ID_QV = A.ID_QV "
                                           "AND G.ID_VEK = A.ID_VEK AND G.ROK = A.ROK AND G.OKRES = A.OKRES AND G.OKRES2 = A.OKRES2 "
                                           "WHERE A.TYPSPR = 'BILJ' AND ") +
                            QString::fromLatin1(kCzlonkowieGrupy);
    // WHERE 1 = 1 is there so that the caller's " AND ..." fits this form as well as the other
    // one. Both forms need the parameters that ParametryGrupy gives.
    if (baza.isServer())
        return QStringLiteral("FROM (%1) C INNER JOIN %2 ON %3.IDSPRAW = C.IDSPRAW %4 WHERE 1 = 1").arg(biezace, tabela, alias, dolacz);
    return QStringLiteral("FROM %1 %2 WHERE %3.IDSPRAW IN (%4)").arg(tabela, dolacz, alias, biezace);
}

// Turns an amount into whole grosze, with null as 0. Rounding matters, because 0.29 * 100 comes
// out just under 29 in binary floating point and cutting it off would lose a grosz.
qint64 Grosze(const QVariant& v)
{
    return v.isNull() ? 0 : std::llround(v.toDouble() * 100.0);
}

} // namespace

// Only builds the queries and their handlers. Nothing is opened until OdswiezListe sets the
// parameters, so the calculated fields and OnCalcFields are in place before the first row is read.
TdtmSprLaczne::TdtmSprLaczne(int idGrupy, QObject* parent) : QObject(parent), IdGrupy(idGrupy)
{
    setObjectName(QStringLiteral("dtmSprLaczne"));
    db::Connection* baza = Baza();
    TblQVGrups = Zapytanie(this, baza, "TblQVGrups",
                           QStringLiteral("SELECT G.ID_GRUPY, G.ID_QV, G.ROK, G.OKRES, G.OKRES2, G.ID_VEK, G.FLAG FROM QVGRUPS G "
                                          "WHERE %1 ORDER BY G.ID_QV")
                               .arg(QString::fromLatin1(kCzlonkowieGrupy)));
    // These five columns are not in the SELECT; TblQVGrupsCalcFields fills them from QVSPRAWAKT
    // and rxqrQVObs. The widths given here limit what fits, such as 60 characters of the unit's
    // name.
    TblQVGrups->AddCalculatedField(QStringLiteral("NazwaQV"), db::FieldType::String, 60);
    TblQVGrups->AddCalculatedField(QStringLiteral("TypSpr"), db::FieldType::String, 4);
    TblQVGrups->AddCalculatedField(QStringLiteral("Stan"), db::FieldType::String, 20);
    TblQVGrups->AddCalculatedField(QStringLiteral("WersjaSl"), db::FieldType::String, 20);
    TblQVGrups->AddCalculatedField(QStringLiteral("IDSPRAW"), db::FieldType::Integer);
    TblQVGrups->OnCalcFields = [this](db::DataSet& ds) { TblQVGrupsCalcFields(ds); };
    TblQVGrups->AfterOpen = [this](db::DataSet& ds) { TabelaAfterOpen(ds); };
    // The hook is looked up at each scroll, so a window can set or clear it after the module has
    // been built.
    TblQVGrups->AfterScroll = [this](db::DataSet&) {
        if (TblQVGrupsAfterScroll)
            TblQVGrupsAfterScroll();
    };
    dsQVGrups = new db::DataSource(TblQVGrups, this);
    dsQVGrups->setObjectName(QStringLiteral("dsQVGrups"));
    rxqrQVObs = Zapytanie(this, baza, "rxqrQVObs",
                          QStringLiteral("SELECT ID_QV, NAZWA FROM QVOBS WHERE ROK = :ROK AND OKRES = :OKRES ORDER BY ID_QV"));
    // The LEFT JOIN keeps an entry whose header row does not exist. Its NAGLOWEK is then null,
    // which TblQVGrupsCalcFields shows as "Brak".
    QVSPRAWAKT = Zapytanie(this, baza, "QVSPRAWAKT",
                           QStringLiteral("SELECT A.ID_QV, A.ID_VEK, A.ROK, A.OKRES, A.OKRES2, A.IDSPRAW, A.WERSJA, "
                                          "S.IDSPRAW AS NAGLOWEK, S.WERSJA AS WERSJA_NAGLOWKA, S.DATAZAK, S.TYPSPR "
                                          "FROM QVSPRAWAKT A LEFT JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW "
                                          "WHERE A.TYPSPR = 'BILJ' AND A.ROK = :ROK AND A.OKRES = :OKRES AND A.OKRES2 = :OKRES2 "
                                          "AND A.ID_VEK = :ID_VEK"));
    // The SQL depends on the kind of connection, so it is put together for the one in use.
    rxqrSelectSpr = Zapytanie(this, baza, "rxqrSelectSpr", ZapytanieSumy(*baza));
    // The order by unit and then IDU fixes the order in which ZbierzUwagi strings the texts
    // together.
    rxqrSumUwagi = Zapytanie(this, baza, "rxqrSumUwagi",
                             QStringLiteral("SELECT U.* ") + WierszeBiezacych(*baza, QStringLiteral("QVUWAGI U"), QString()) +
                                 QStringLiteral(" ORDER BY U.ID_QV, U.IDU"));
}

db::Connection* TdtmSprLaczne::Baza() const
{
    return dtmMainQV->DBi_QV();
}

// Read again at each call, so a query opened after a change of period or of IdGrupy follows it.
// The keys are the parameter names used in kCzlonkowieGrupy.
QVariantMap TdtmSprLaczne::ParametryGrupy() const
{
    return {{"ID_GRUPY", IdGrupy},
            {"ROK", sprawqv::PoleMemMain("ROK").toString()},
            {"OKRES", sprawqv::PoleMemMain("OKRES").toString()},
            {"OKRES2", sprawqv::PoleMemMain("Okres2").toInt()},
            {"ID_VEK", sprawqv::PoleMemMain("ID_VEK").toInt()}};
}

// Adds up the members' rows by side, parent and name rather than by position number. Positions 12
// and 40 with the same TYP, PARENT and NAZWA thus come back as one row under ID_BILPOZ 12, with
// the amounts of both.
QString TdtmSprLaczne::ZapytanieSumy(const db::Connection& baza)
{
    // The sums come back as whole grosze; every other column is the smallest among the summed rows.
    return QStringLiteral("SELECT MIN(T.ROK) AS ROK, MIN(T.KWARTAL) AS KWARTAL, MIN(T.DAT_SKW) AS DAT_SKW, "
                          "MIN(T.DAT_SPR) AS DAT_SPR, MIN(T.IDKLASYF) AS IDKLASYF, MIN(T.ID_BILPOZ) AS ID_BILPOZ, "
                          "MIN(T.ZESTAW) AS ZESTAW, %1 AS SPOCZ, %2 AS SKON, MIN(T.FLAG) AS FLAG, "
                          "MIN(T.ID_S_BILPOZ) AS ID_S_BILPOZ, P.TYP, P.PARENT, P.NAZWA ")
               .arg(SumaGroszySql(baza, QStringLiteral("T.SPOCZ")), SumaGroszySql(baza, QStringLiteral("T.SKON"))) +
           WierszeBiezacych(baza, QStringLiteral("QVBILJ T"), QStringLiteral("INNER JOIN QVBILPOZ P ON P.ID_BILPOZ = T.ID_BILPOZ")) +
           QStringLiteral(" AND T.ROK = :ROK AND T.KWARTAL = :OKRES AND T.ID_VEK = :ID_VEK GROUP BY P.TYP, P.PARENT, P.NAZWA");
}

void TdtmSprLaczne::TabelaAfterOpen(db::DataSet& tabela)
{
    TdtmMainQV::KluczeTylkoDoOdczytu(&tabela);
}

// The two lookup queries are opened before the list, because the list's calculated fields search
// them row by row. Were they still closed, every member would show "Brak" and no name.
void TdtmSprLaczne::OdswiezListe()
{
    const QVariantMap p = ParametryGrupy();
    QVSPRAWAKT->Close();
    sprawqv::Parametry(*QVSPRAWAKT, {{"ROK", p["ROK"]}, {"OKRES", p["OKRES"]}, {"OKRES2", p["OKRES2"]}, {"ID_VEK", p["ID_VEK"]}});
    QVSPRAWAKT->Open();
    rxqrQVObs->Close();
    sprawqv::Parametry(*rxqrQVObs, {{"ROK", p["ROK"]}, {"OKRES", p["OKRES"]}});
    rxqrQVObs->Open();
    TblQVGrups->Close();
    sprawqv::Parametry(*TblQVGrups, p);
    TblQVGrups->Open();
}

void TdtmSprLaczne::TblQVGrupsCalcFields(db::DataSet& ds)
{
    const int idQv = ds.FieldByName(QStringLiteral("ID_QV")).AsInteger();
    // "Brak" stays for a member without a current sheet, without its header or with a negative
    // version.
    QString stan = QStringLiteral("Brak"), wersja = QStringLiteral("Brak"), typ;
    QVariant idSpraw;
    if (QVSPRAWAKT->Active() && QVSPRAWAKT->Locate(QStringLiteral("ID_QV"), idQv)) {
        // The sheet number is taken over even if the checks below leave the state at "Brak".
        idSpraw = QVSPRAWAKT->FieldByName(QStringLiteral("IDSPRAW")).Value();
        const bool naglowek = !QVSPRAWAKT->FieldByName(QStringLiteral("NAGLOWEK")).IsNull();
        const int nr = QVSPRAWAKT->FieldByName(QStringLiteral("WERSJA_NAGLOWKA")).AsInteger();
        // Version 0 reads "Pierwotne" and 2 reads "Korekta 2". The approval date then decides
        // between "Zatwierdzone" and "Otwarte".
        if (naglowek && nr >= 0) {
            wersja = nr == 0 ? QStringLiteral("Pierwotne") : QStringLiteral("Korekta ") + QString::number(nr);
            stan = sprawqv::DataZatwierdzenia(QVSPRAWAKT->FieldByName(QStringLiteral("DATAZAK")).Value()) ? QStringLiteral("Zatwierdzone")
                                                                                                          : QStringLiteral("Otwarte");
            typ = QVSPRAWAKT->FieldByName(QStringLiteral("TYPSPR")).AsString();
        }
    }
    ds.FieldByName(QStringLiteral("Stan")).SetAsString(stan);
    ds.FieldByName(QStringLiteral("WersjaSl")).SetAsString(wersja);
    ds.FieldByName(QStringLiteral("TypSpr")).SetAsString(typ);
    ds.FieldByName(QStringLiteral("IDSPRAW")).SetValue(idSpraw);
    QString nazwa;
    // Cut to the 60 characters the calculated column was declared with.
    if (rxqrQVObs->Active() && rxqrQVObs->Locate(QStringLiteral("ID_QV"), idQv))
        nazwa = rxqrQVObs->FieldByName(QStringLiteral("NAZWA")).AsString().left(60);
    ds.FieldByName(QStringLiteral("NazwaQV")).SetAsString(nazwa);
}

// Counts the members' current entries in the period: all of them, those with a negative version,
// and those not approved. The starting point is QVSPRAWAKT, so a listed unit with no entry there
// is in none of the three.
TdtmSprLaczne::Liczby TdtmSprLaczne::PoliczSprawozdania()
{
    QVariantMap p = ParametryGrupy();
    p.insert(QStringLiteral("ZAMKNIETE"), kZamkniete);
    const QString zrodlo = QStringLiteral("FROM QVSPRAWAKT A INNER JOIN QVGRUPS G ON G.ID_QV = A.ID_QV AND G.ID_VEK = A.ID_VEK "
                                          "WHERE A.TYPSPR = 'BILJ' AND A.ROK = :ROK AND A.OKRES = :OKRES AND A.OKRES2 = :OKRES2 AND ") +
                           QString::fromLatin1(kCzlonkowieGrupy);
    db::SqlQuery q(Baza());
    auto policz = [&](const QString& sql, bool zamkniete) {
        // ZAMKNIETE occurs only in the last of the three statements, so the other two are run
        // without it.
        QVariantMap w = p;
        if (!zamkniete)
            w.remove(QStringLiteral("ZAMKNIETE"));
        sprawqv::Otworz(q, sql, w);
        const int n = q.IsEmpty() ? 0 : q.Fields(0).AsInteger();
        q.Close();
        return n;
    };
    Liczby l;
    l.Wszystkie = policz(QStringLiteral("SELECT COUNT(*) ") + zrodlo, false);
    l.Brakujace = policz(QStringLiteral("SELECT COUNT(*) ") + zrodlo + QStringLiteral(" AND A.WERSJA < 0"), false);
    // A sheet is unapproved when its date is null or earlier than kZamkniete. The condition on
    // WERSJA leaves out the entries counted in Brakujace, so no entry falls into both counts.
    l.Niezatwierdzone = policz(QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT A INNER JOIN QVGRUPS G ON G.ID_QV = A.ID_QV "
                                              "AND G.ID_VEK = A.ID_VEK INNER JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW "
                                              "WHERE A.TYPSPR = 'BILJ' AND A.ROK = :ROK AND A.OKRES = :OKRES AND A.OKRES2 = :OKRES2 "
                                              "AND A.WERSJA > -1 AND (S.DATAZAK IS NULL OR S.DATAZAK < :ZAMKNIETE) AND ") +
                                   QString::fromLatin1(kCzlonkowieGrupy),
                               true);
    return l;
}

// Compares the sheet number stored with each member with the current one and warns the clerk. The
// result is false whatever is found, so callers learn nothing from it; the messages are the whole
// effect.
bool TdtmSprLaczne::SprawdzZmianyListy()
{
    db::SqlQuery q(Baza());
    // The LEFT JOIN keeps members that have no current sheet now, which is a change too if a
    // number was stored for them.
    sprawqv::Otworz(q,
                    QStringLiteral("SELECT G.IDSPRAW AS ZAPISANE, A.IDSPRAW AS BIEZACE, G.FLAG FROM QVGRUPS G "
                                   "LEFT JOIN QVSPRAWAKT A ON A.ID_QV = G.ID_QV AND A.ID_VEK = G.ID_VEK AND A.ROK = G.ROK "
                                   "AND A.OKRES = G.OKRES AND A.OKRES2 = G.OKRES2 AND A.TYPSPR = 'BILJ' WHERE ") +
                        QString::fromLatin1(kCzlonkowieGrupy),
                    ParametryGrupy());
    bool zmiana = false, otwarte = false;
    for (q.First(); !q.Eof(); q.Next()) {
        const QVariant zapisane = q.FieldByName(QStringLiteral("ZAPISANE")).Value();
        const QVariant biezace = q.FieldByName(QStringLiteral("BIEZACE")).Value();
        // Stored 17 against current 17 is no change; 17 against 21, or 17 against null, is one.
        // Two nulls count as equal.
        if (zapisane.isNull() != biezace.isNull() || (!zapisane.isNull() && zapisane.toInt() != biezace.toInt()))
            zmiana = true;
        if (q.FieldByName(QStringLiteral("FLAG")).AsString() == QLatin1String("E"))
            otwarte = true;
    }
    // The findings are gathered over the whole list first, so each message appears at most once,
    // however many members it concerns.
    if (zmiana)
        PokazKomunikat(QStringLiteral("Uwaga!!! Lista sprawozdań jednostkowych uległa zmianie. Zawartość sprawozdań jednostkowych "
                                      "może nie być zgodna z dotychczasowymi danymi bilansu łącznego. "),
                       0x4);
    if (otwarte)
        PokazKomunikat(QStringLiteral("Uwaga !! W systemie są otwarte sprawozdania, które mogły ulec zmianie. Zawartość sprawozdań "
                                      "jednostkowych może nie być zgodna z dotychczasowymi danymi bilansu łącznego. "),
                       0x4);
    return false;
}

// Rebuilds MemBILL and the remarks from the members' sheets if BilansLacznyDoPrzeliczenia asks for
// it. True also means there was nothing to do; false means an error, which has been reported.
bool TdtmSprLaczne::PrzeliczBilansLaczny()
{
    if (!BilansLacznyDoPrzeliczenia || !dtmSprawQV_Bil)
        return true;
    TdtmSprawQV_Bil& m = *dtmSprawQV_Bil;
    db::MemTable& bill = *m.MemBILL;
    try {
        sprawqv::Otworz(*rxqrSelectSpr, ZapytanieSumy(*Baza()), ParametryGrupy());
        // Without any member rows the sheet stays as it is and the flag stays set, so the next
        // call tries again.
        if (rxqrSelectSpr->IsEmpty()) {
            rxqrSelectSpr->Close();
            return true;
        }
        if (!bill.Active())
            bill.Open();
        bill.DisableControls();
        // Switches the controls back on even if the rebuild breaks off with an exception.
        struct Wlacz {
            db::DataSet& t;
            ~Wlacz() { t.EnableControls(); }
        } wlacz{bill};
        bill.EmptyTable();
        static const QStringList kolumny{"ROK", "KWARTAL", "DAT_SKW", "DAT_SPR", "IDKLASYF", "ID_BILPOZ", "ZESTAW", "FLAG", "ID_S_BILPOZ"};
        for (rxqrSelectSpr->First(); !rxqrSelectSpr->Eof(); rxqrSelectSpr->Next()) {
            const int idBilPoz = rxqrSelectSpr->FieldByName(QStringLiteral("ID_BILPOZ")).AsInteger();
            // The query gives these sums in grosze already, so they are taken as whole numbers and
            // not passed through Grosze.
            qint64 spocz = rxqrSelectSpr->FieldByName(QStringLiteral("SPOCZ")).IsNull()
                               ? 0
                               : rxqrSelectSpr->FieldByName(QStringLiteral("SPOCZ")).Value().toLongLong();
            qint64 skon = rxqrSelectSpr->FieldByName(QStringLiteral("SKON")).IsNull()
                              ? 0
                              : rxqrSelectSpr->FieldByName(QStringLiteral("SKON")).Value().toLongLong();
            // If the position is already in the table, its amounts are added to and no second row
            // appears. Adding is done in whole grosze: 0.10 and 0.20 are 10 + 20 = 30, written
            // back as 0.30 without binary remainders.
            if (bill.Locate(QStringLiteral("ID_BILPOZ"), idBilPoz)) {
                spocz += Grosze(bill.FieldByName(QStringLiteral("SPOCZ")).Value());
                skon += Grosze(bill.FieldByName(QStringLiteral("SKON")).Value());
                bill.Edit();
            } else {
                bill.Append();
            }
            for (const QString& k : kolumny)
                bill.FieldByName(k).SetValue(rxqrSelectSpr->FieldByName(k).Value());
            bill.FieldByName(QStringLiteral("UWAGI")).SetAsString(QString());
            bill.FieldByName(QStringLiteral("SPOCZ")).SetAsFloat(double(spocz) / 100.0);
            bill.FieldByName(QStringLiteral("SKON")).SetAsFloat(double(skon) / 100.0);
            bill.Post();
        }
        rxqrSelectSpr->Close();
        bill.First();
        ZbierzUwagi();

        // What went into the sheet, recorded with its next save.
        m.CzlonkowiePrzeliczenia.clear();
        db::SqlQuery q(Baza());
        QVariantMap p = ParametryGrupy();
        // DISTINCT records a member once even when the list names its unit several times.
        sprawqv::Otworz(q,
                        QStringLiteral("SELECT DISTINCT A.ID_QV, A.IDSPRAW, A.WERSJA, S.DATAZAK FROM QVSPRAWAKT A INNER JOIN QVGRUPS G "
                                       "ON G.ID_QV = A.ID_QV AND G.ID_VEK = A.ID_VEK AND G.ROK = A.ROK AND G.OKRES = A.OKRES "
                                       "AND G.OKRES2 = A.OKRES2 LEFT JOIN QVSPRAWOZD S ON S.IDSPRAW = A.IDSPRAW "
                                       "WHERE A.TYPSPR = 'BILJ' AND ") +
                            QString::fromLatin1(kCzlonkowieGrupy),
                        p);
        for (q.First(); !q.Eof(); q.Next()) {
            CzlonekBilansuLacznego c;
            c.IdQv = q.FieldByName(QStringLiteral("ID_QV")).AsInteger();
            c.IdSpraw = q.FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
            // A sheet counts as open when it exists, that is with a version above -1, and has no
            // approval date. A member with version -1 is still recorded, but not as open.
            c.Otwarte = q.FieldByName(QStringLiteral("WERSJA")).AsInteger() > -1 &&
                        !sprawqv::DataZatwierdzenia(q.FieldByName(QStringLiteral("DATAZAK")).Value());
            m.CzlonkowiePrzeliczenia << c;
        }
        // Cleared last, once the rows, the remarks and the member record are all done. An
        // exception before this point leaves it set, so the rebuild is asked for again.
        BilansLacznyDoPrzeliczenia = false;
        return true;
    } catch (...) {
        rxqrSelectSpr->Close();
        ZglosBlad(QStringLiteral("TdtmSprLaczne.PrzeliczBilansLaczny"), QStringLiteral("Nie przeliczono bilansu łącznego."), true,
                  QString(), true);
        return false;
    }
}

// Gathers the members' remarks into the single row of MemUwagi: amounts are added up, texts
// joined. It uses dtmSprawQV_Bil without a check, so it may be called only after one, as
// PrzeliczBilansLaczny does.
void TdtmSprLaczne::ZbierzUwagi()
{
    db::MemTable& uwagi = *dtmSprawQV_Bil->MemUwagi;
    sprawqv::Otworz(*rxqrSumUwagi, rxqrSumUwagi->SQL(), ParametryGrupy());
    if (!uwagi.Active())
        uwagi.Open();
    QHash<QString, QString> teksty;
    QHash<QString, qint64> kwoty;
    for (rxqrSumUwagi->First(); !rxqrSumUwagi->Eof(); rxqrSumUwagi->Next()) {
        for (const QString& p : PolaKwotUwag())
            kwoty[p] += Grosze(rxqrSumUwagi->FieldByName(p).Value());
        for (const QString& p : PolaTekstowUwag()) {
            const QString t = rxqrSumUwagi->FieldByName(p).AsString();
            // Each text is added after a space, so "a" and "b" give " a b", with a space in front
            // as well. Empty texts add nothing.
            if (!t.isEmpty())
                teksty[p] += QLatin1Char(' ') + t;
        }
    }
    rxqrSumUwagi->Close();
    // An existing row is overwritten and no second one is added, so repeating the rebuild does not
    // pile up texts or amounts.
    if (uwagi.IsEmpty())
        uwagi.Append();
    else {
        uwagi.Last();
        uwagi.Edit();
    }
    // Every field is written, including those no member filled: a missing key gives an empty text
    // or 0 and so clears what an earlier rebuild left.
    for (const QString& p : PolaTekstowUwag()) {
        db::Field& f = uwagi.FieldByName(p);
        // A text column holds what its width allows; the memo takes the whole.
        const QString t = teksty.value(p);
        f.SetAsString(f.DataType() == db::FieldType::Memo || f.Size() <= 0 ? t : t.left(f.Size()));
    }
    for (const QString& p : PolaKwotUwag())
        uwagi.FieldByName(p).SetAsFloat(double(kwoty.value(p)) / 100.0);
    uwagi.Post();
}

// ---- acquisition -------------------------------------------------------------------------------

bool UtworzModulSprLaczne(int idGrupy)
{
    TZapiszKursor kursor;
    kursor.UstawKlepsydre();
    try {
        if (!dtmSprLaczne) {
            LicznikSprLaczne() = 0;
            dtmSprLaczne = new TdtmSprLaczne(idGrupy);
        }
        ++LicznikSprLaczne();
        // The group has to be set before the refresh, because ParametryGrupy reads it for the
        // list's query.
        dtmSprLaczne->IdGrupy = idGrupy;
        dtmSprLaczne->OdswiezListe();
        return true;
    } catch (...) {
        PokazKomunikat(QStringLiteral("Niepowodzenie przy dostępie do sprawozdań bilansu łacznego!"), 0x2);
        return false;
    }
}

bool ZwolnijModulSprLaczne()
{
    try {
        --LicznikSprLaczne();
        // The module is deleted with its last holder: after two acquisitions the first release
        // leaves the count at 1 and the module alive. A release too many finds a null pointer,
        // which delete accepts, and the count returns to 0 instead of staying negative.
        if (LicznikSprLaczne() <= 0) {
            delete dtmSprLaczne;
            dtmSprLaczne = nullptr;
            LicznikSprLaczne() = 0;
        }
        return true;
    } catch (...) {
        PokazKomunikat(QStringLiteral("Niepowodzenie przy zwalnianiu zasobów modułu sprawozdań bilansu łącznego"), 0x2);
        return false;
    }
}
