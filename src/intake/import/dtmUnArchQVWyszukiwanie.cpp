// The look-ups of the import module for incoming files: the units and the periods they name, and
// the switch of the main window to a file's period and unit. Every value is a bound parameter.

#include "dtmUnArchQV.h"

#include "core/data/ListyJednostek.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "core/services/Okresy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include "PoleceniaLadowania.h"

#include <QSqlQuery>

namespace {

// The reaction lives in a static local made at the first call, so there is one slot for every
// module instance, empty until UstawReakcjeNaOkres fills it; callers test it before calling it.
TdtmUnArchQV::ReakcjaNaOkres& Reakcja()
{
    static TdtmUnArchQV::ReakcjaNaOkres reakcja;
    return reakcja;
}

db::Connection* Baza()
{
    return dtmMainQV->DB_QV();
}

// A look-up's rows, by the import module's statement for its text, read to its end when the
// look-up ends: on the embedded database kept prepared for every file the module recognises; on
// the server outside a transaction prepared for the look-up and let go with it.
class Wyszukanie {
public:
    // The initialisers run in the order the members are declared, so m_polecenia must stay
    // declared above m_q, whose start uses it.
    Wyszukanie(TdtmUnArchQV& modul, const QString& sql, const QVariantList& wartosci)
        : m_polecenia(modul.PoleceniaWczytania()), m_sql(sql), m_q(m_polecenia.Wykonaj(Baza(), sql, wartosci))
    {
    }
    // Hands back the same text the statement was run under, which is why m_sql is kept as a copy
    // of its own and the class cannot be copied: a second owner would report the same read as
    // finished twice.
    ~Wyszukanie() { m_polecenia.Przeczytane(Baza(), m_sql); }
    Wyszukanie(const Wyszukanie&) = delete;
    Wyszukanie& operator=(const Wyszukanie&) = delete;

    QSqlQuery& q() { return m_q; }

private:
    ladowanie::PoleceniaLadowania& m_polecenia;
    const QString m_sql;
    // A reference to a query that m_polecenia gives out, so it is not to be used once this object
    // has ended.
    QSqlQuery& m_q;
};

bool JestWiersz(TdtmUnArchQV& modul, const QString& sql, const QVariantList& wartosci)
{
    Wyszukanie w(modul, sql, wartosci);
    // The answer is taken before w is destroyed, so the statement is released only after the row
    // has been asked for.
    return w.q().next();
}

// A unit row of QVOBS selected as ID_VEK, PK, GK, GT; its values into *znaleziona when given.
bool JestJednostkaRejestru(TdtmUnArchQV& modul, const QString& warunek, const QVariantList& wartosci, KodyJednostkiRejestru* znaleziona)
{
    // The condition is joined into the statement's text, so it must be fixed text with a question
    // mark for each value, and the values must follow the order of those marks.
    Wyszukanie w(modul, QStringLiteral("SELECT ID_VEK, PK, GK, GT FROM QVOBS WHERE ") + warunek, wartosci);
    QSqlQuery& q = w.q();
    // Without a row *znaleziona keeps what it held before, so callers may rely on it only after
    // true.
    if (!q.next())
        return false;
    if (znaleziona) {
        znaleziona->idVek = q.value(0).toInt();
        znaleziona->pk = q.value(1).toString();
        znaleziona->gk = q.value(2).toString();
        znaleziona->gt = q.value(3).toString();
    }
    return true;
}

QString SufiksTypuVEK(const QString& typVek)
{
    static const QHash<QString, QString> sufiksy{
        {QStringLiteral("G"), QStringLiteral(" - gmina")},
        {QStringLiteral("M"), QStringLiteral(" - miasto na prawach powiatu")},
        {QStringLiteral("P"), QStringLiteral(" - powiat")},
        {QStringLiteral("W"), QStringLiteral(" - województwo samorządowe")},
        {QStringLiteral("Z"), QStringLiteral(" - związek VEK")},
    };
    // An unknown or empty kind gives an empty suffix, which leaves the name as it is. The letters
    // are compared with their case.
    return sufiksy.value(typVek.trimmed());
}

} // namespace

// Gives a name only when the codes point to exactly one row: none or several give an empty text.
// Empty codes are left out of the condition, so wk "02" and pk "03" alone ask for WK = ? AND PK =
// ? with two values.
QString TdtmUnArchQV::NazwaJednostkiVEK(const QString& wk, const QString& pk, const QString& gk, const QString& gt,
                                        const QString& zwk)
{
    QString sql = QStringLiteral("SELECT NAZWA, TYPVEK FROM S_VEKWYK WHERE WK = ?");
    QVariantList wartosci{wk};
    const std::pair<const char*, const QString*> kody[] = {{"PK", &pk}, {"GK", &gk}, {"GT", &gt}, {"ZWK", &zwk}};
    for (const auto& [kolumna, wartosc] : kody)
        if (!wartosc->isEmpty()) {
            // The mark and its value are added in the same branch, which keeps them in step
            // whichever codes are empty.
            sql += QStringLiteral(" AND %1 = ?").arg(QString::fromLatin1(kolumna));
            wartosci << *wartosc;
        }
    Wyszukanie w(*this, sql, wartosci);
    QSqlQuery& q = w.q();
    if (!q.next())
        return {};
    // The name has to be read before the next call to next(), which moves the query off this row.
    const QString nazwa = q.value(0).toString().trimmed() + SufiksTypuVEK(q.value(1).toString());
    return q.next() ? QString() : nazwa;
}

// Works in two steps: the code leads to an ID_VEK, then that ID_VEK is sought in QVOBS for the
// year and period. Of *znaleziona only idVek is filled, and only on success.
bool TdtmUnArchQV::JestVEKWRejestrze(const QString& rok, const QString& okres, const QString& kod, KodyJednostkiRejestru* znaleziona)
{
    if (kod.size() != 9)
        return false;
    QVariant idVek;
    {
        // A code starting with G or g is cut by position: "G-0203011" gives WK "02", PK "03", GK
        // "01" and GT "1", the second character being ignored. Other codes are taken whole as a
        // REGON.
        const bool gmina = kod.startsWith(QLatin1Char('G'), Qt::CaseInsensitive);
        Wyszukanie w(*this,
                     gmina ? QStringLiteral("SELECT ID_VEK FROM VEKOBS WHERE WK = ? AND PK = ? AND GK = ? AND GT = ?")
                           : QStringLiteral("SELECT ID_VEK FROM VEKDOP WHERE REGON = ?"),
                     gmina ? QVariantList{kod.mid(2, 2), kod.mid(4, 2), kod.mid(6, 2), kod.mid(8, 1)} : QVariantList{kod});
        if (!w.q().next())
            return false;
        // Copied out because the block ends the first look-up before the second one starts.
        idVek = w.q().value(0);
    }
    if (!JestWiersz(*this, QStringLiteral("SELECT ID_QV FROM QVOBS WHERE ROK = ? AND OKRES = ? AND ID_VEK = ?"), {rok, okres, idVek}))
        return false;
    if (znaleziona)
        znaleziona->idVek = idVek.toInt();
    return true;
}

// On true qryQVDop is left open on the row found, for the caller to read.
bool TdtmUnArchQV::JestJednostkaZDanymi(const QString& rok, const QString& okres, const QString& regon, const QString& regon2)
{
    int idQv = 0;
    {
        Wyszukanie w(*this, QStringLiteral("SELECT ID_QV FROM QVOBS WHERE ROK = ? AND OKRES = ? AND REGON = ? AND REGON_2 = ?"),
                     {rok, okres, regon, regon2});
        if (!w.q().next())
            return false;
        idQv = w.q().value(0).toInt();
    }
    qryQVDop->Close();
    // One row tells, and its ID_QV is what the caller reads.
    const QString sql = Baza()->isServer()
                            ? QStringLiteral("SELECT FIRST 1 ID_QV FROM QVDOP WHERE ID_QV = :ID_QV AND DPOCZ <= :DATA AND DKON >= :DATA")
                            : QStringLiteral("SELECT ID_QV FROM QVDOP WHERE ID_QV = :ID_QV AND DPOCZ <= :DATA AND DKON >= :DATA LIMIT 1");
    if (qryQVDop->SQL() != sql)
        qryQVDop->SetSQL(sql);
    qryQVDop->ParamByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
    // The day sought is the period's last one, and a QVDOP row counts when its DPOCZ to DKON range
    // holds that day, both ends included. DATA stands twice in the text but is set once, by name.
    qryQVDop->ParamByName(QStringLiteral("DATA")).SetAsDate(KoniecOkresu(rok, okres));
    qryQVDop->Open();
    return !qryQVDop->IsEmpty();
}

bool TdtmUnArchQV::JestJednostka(const QString& rok, const QString& okres, const QString& wk, const QString& pk, const QString& gk,
                                 KodyJednostkiRejestru* znaleziona)
{
    return JestJednostkaRejestru(*this, QStringLiteral("ROK = ? AND OKRES = ? AND WK = ? AND PK = ? AND GK = ?"), {rok, okres, wk, pk, gk},
                                 znaleziona);
}

// ZWK is compared with a zero put before the given code, so "12" is sought as "012"; pass the code
// without that zero.
bool TdtmUnArchQV::JestJednostkaZwiazku(const QString& rok, const QString& okres, const QString& wk, const QString& kodZwiazku,
                                        KodyJednostkiRejestru* znaleziona)
{
    return JestJednostkaRejestru(*this, QStringLiteral("ROK = ? AND OKRES = ? AND WK = ? AND ZWK = ?"),
                                 {rok, okres, wk, QStringLiteral("0") + kodZwiazku}, znaleziona);
}

// Neither year nor period is asked for, so a unit registered in any period is enough.
bool TdtmUnArchQV::JestJednostkaOKodach(const QString& wk, const QString& pk, const QString& gk)
{
    return JestWiersz(*this, QStringLiteral("SELECT ID_QV FROM QVOBS WHERE WK = ? AND PK = ? AND GK = ?"), {wk, pk, gk});
}

// False also covers a code that cannot be split and a look-up that throws, so it does not prove
// that the period is absent from OKRESD.
bool TdtmUnArchQV::CzyOkresIstnieje(const QString& rok, const QString& kodOkresu)
{
    try {
        QString kwartal;
        int okres2 = 0;
        if (!RozbijKodOkresu(kodOkresu, kwartal, okres2))
            return false;
        Wyszukanie w(*this, QStringLiteral("SELECT COUNT(*) FROM OKRESD WHERE ROK = ? AND OKRES = ? AND OKRES2 = ?"), {rok, kwartal, okres2});
        return w.q().next() && w.q().value(0).toInt() > 0;
    } catch (...) {
        return false;
    }
}

// A code that cannot be split gives an empty text. A marker of 0 becomes "000" and -50 becomes
// "050", so the part after the quarter is padded to three digits.
QString TdtmUnArchQV::KodOkresuOkres2(const QString& kodOkresu)
{
    QString kwartal;
    int okres2 = 0;
    if (!RozbijKodOkresu(kodOkresu, kwartal, okres2))
        return {};
    // The marker of a month (-200, -100, -50) reads as its size in the key: "1200" is January.
    return kwartal + QString::number(okres2 == 0 ? 0 : -okres2).rightJustified(3, QLatin1Char('0'));
}

// Replaces the earlier reaction; an empty one switches the calls off.
void TdtmUnArchQV::UstawReakcjeNaOkres(ReakcjaNaOkres reakcja)
{
    Reakcja() = std::move(reakcja);
}

// Year and period are posted separately, each only when it differs, and the reaction follows its
// own post: true for the year, false for the period. During the year's reaction OKRES still holds
// the previous period.
void TdtmUnArchQV::UstawRokIOkres(const QString& rok, const QString& okres)
{
    db::MemTable* m = dtmMainQV->MemMain();
    if (m->FieldByName(QStringLiteral("ROK")).AsString() != rok) {
        m->Edit();
        m->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        m->Post();
        if (Reakcja())
            Reakcja()(true);
    }
    if (m->FieldByName(QStringLiteral("OKRES")).AsString() != okres) {
        m->Edit();
        m->FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        // Written in the same edit as OKRES, so the two fields change together before the reaction
        // runs.
        m->FieldByName(QStringLiteral("OkresOkres2")).SetAsString(KodOkresuOkres2(okres));
        m->Post();
        if (Reakcja())
            Reakcja()(false);
    }
}

// The main window's period is switched before the unit is sought, so it stays switched when the
// result is false, which means that idQv is not in that period's list.
bool TdtmUnArchQV::UstawOkresIJednostke(const QString& rok, const QString& okres, int idQv)
{
    UstawRokIOkres(rok, okres);
    db::SqlQuery* jednostki = dtmMainQV->Listy()->rxqrQVObs();
    // An empty text means the list has not been set up yet, so there are no parameters to set and
    // the full refresh is called; otherwise the query is reopened for the new period.
    if (jednostki->SQL().isEmpty()) {
        dtmMainQV->Listy()->OdswiezListyJednostek();
    } else {
        jednostki->Close();
        jednostki->ParamByName(QStringLiteral("ROK")).SetAsString(rok);
        jednostki->ParamByName(QStringLiteral("OKRES")).SetAsString(okres);
        jednostki->Open();
    }
    return jednostki->Locate(QStringLiteral("ID_QV"), idQv);
}
