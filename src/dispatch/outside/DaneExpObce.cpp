/*
 * Gathers the income (D) and other (W, shown as Wydatki) amounts of the chosen units and puts them
 * into in-memory tables for export. JednostkiExpObce picks the units, Sumuj reads their amounts by
 * kind and period, and each amount is added to one of four sums of a row, which Wypelnij finally
 * writes to a table. Sums stay in whole grosze until they are written as zlote. Each count sets
 * StanPoczatkowy before its rows are posted, because the calculated fields use it to decide
 * whether the earlier period is subtracted.
 */
#include "DaneExpObce.h"

#include "core/services/Okresy.h"
#include "core/users/Uprawnienia.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/text/CompositeKey.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSqlQuery>

#include <cmath>
#include <functional>

const QString TDaneExpObce::kTak = QStringLiteral("✓");
const QString TDaneExpObce::kNie = QStringLiteral("✗");

// One output row while it is being summed. The amounts ending in 1 belong to the earlier period
// and those ending in 2 to the current one. They are integers in grosze, so adding many of them
// gathers no rounding error.
struct WierszExpObce {
    int idQv = 0;
    QString idObcy;
    int czast = 0;
    QString idRachunku, urzad, regon, dzial, rozdzial, par, par4;
    qint64 d1 = 0, d2 = 0, w1 = 0, w2 = 0;
};

namespace DaneExpObce_cpp {

const QString kFormatKwoty = QStringLiteral("### ### ### ##0.00");

QString Tekst(const QSqlQuery& q, int kolumna)
{
    return q.value(kolumna).toString().trimmed();
}

// Both bounds are inclusive and a missing bound is open: validity from 1 January to 31 March
// covers 31 March but not 1 April. An invalid day makes nothing valid.
bool WaznyNaDzien(const QVariant& od, const QVariant& doDnia, const QDate& dzien)
{
    const QDate p = od.toDate(), k = doDnia.toDate();
    return dzien.isValid() && (!p.isValid() || p <= dzien) && (!k.isValid() || k >= dzien);
}

// One amount into the sums of its kind and period.
void Dodaj(qint64& d1, qint64& d2, qint64& w1, qint64& w2, QChar rodzaj, bool biezacy, qint64 grosze)
{
    if (rodzaj == u'D')
        (biezacy ? d2 : d1) += grosze;
    else
        (biezacy ? w2 : w1) += grosze;
}

// Every position row of both kinds, of the current period and, when one is chosen, of the earlier
// one, handed on with its kind and whether it is of the current period.
void Sumuj(db::Connection* baza, const WyborExpObce& wybor, bool tylkoGlowne, const QSet<int>& jednostki,
           const std::function<void(const KwotaExpObce&, QChar, bool)>& obsluga)
{
    for (QChar rodzaj : {QChar(u'D'), QChar(u'W')}) {
        for (bool biezacy : {true, false}) {
            // Without an earlier period its sums simply stay 0. The passes run D current, D
            // earlier, W current, W earlier, and rows made on their first amount enter the list in
            // that order.
            if (!biezacy && wybor.okresPoprzedni.isEmpty())
                continue;
            const QString okres = biezacy ? wybor.okres : wybor.okresPoprzedni;
            for (const KwotaExpObce& k : KwotyExpObce(baza, wybor.rok, okres, QString(rodzaj), tylkoGlowne, jednostki))
                obsluga(k, rodzaj, biezacy);
        }
    }
}

QSet<int> Identyfikatory(const QList<JednostkaExpObce>& jednostki)
{
    QSet<int> ids;
    for (const JednostkaExpObce& j : jednostki)
        ids.insert(j.idQv);
    return ids;
}

// This has to run before CreateTable, since it declares fields, while FormatySum looks up finished
// fields and runs after it.
void PolaSum(db::MemTable& t)
{
    for (const char* pole : {"SUMD1", "SUMD2", "SUMW1", "SUMW2"})
        t.AddField(QString::fromLatin1(pole), db::FieldType::Float);
    t.AddCalculatedField(QStringLiteral("Dochody"), db::FieldType::Float);
    t.AddCalculatedField(QStringLiteral("Wydatki"), db::FieldType::Float);
}

void FormatySum(db::MemTable& t)
{
    t.FieldByName(QStringLiteral("Dochody")).SetDisplayFormat(kFormatKwoty);
    t.FieldByName(QStringLiteral("Wydatki")).SetDisplayFormat(kFormatKwoty);
}

// 12345 grosze become 123.45. GroszeExpObce rounds such a value back to the same integer, so the
// tables can hold floats and the differences still be computed in grosze.
double Zlote(qint64 grosze)
{
    return double(grosze) / 100.0;
}

} // namespace DaneExpObce_cpp

using namespace DaneExpObce_cpp;

// A null amount counts as 0. Rounding is essential: 0.29 * 100 is slightly below 29 in binary, and
// plain truncation would give 28.
qint64 GroszeExpObce(const QVariant& wartosc)
{
    // To the grosz, a half to the even neighbour; two-decimal amounts are taken exactly.
    return wartosc.isNull() ? 0 : qint64(std::nearbyint(wartosc.toDouble() * 100.0));
}

// The list is taken whole or not at all: "3, 7" gives 3 and 7, while "3,x" and "3," return false
// with an empty list. Blank text returns true with an empty list, which JednostkiExpObce reads as
// no restriction, so the caller must test the result to tell the two apart.
bool ListaJednostekExpObce(const QString& tekst, QList<int>& lista)
{
    lista.clear();
    if (tekst.trimmed().isEmpty())
        return true;
    for (const QString& pozycja : tekst.split(u',')) {
        bool ok = false;
        const int id = pozycja.trimmed().toInt(&ok);
        if (!ok) {
            lista.clear();
            return false;
        }
        lista.append(id);
    }
    return true;
}

QList<JednostkaExpObce> JednostkiExpObce(db::Connection* baza, const WyborExpObce& wybor, bool dopelnijRegon)
{
    const QDate koniec = KoniecOkresu(wybor.rok, wybor.okres);
    // The details in order of HISTORIA: the first valid at the period's end counts, else the
    // unit's current ones (HISTORIA 0 comes first).
    QSqlQuery q = baza->exec(QStringLiteral("SELECT O.ID_QV, D.ID_OBCY, D.URZAD, D.REGON, D.REGON_2, D.DPOCZ, D.DKON "
                                            "FROM QVOBS O JOIN QVDOP D ON D.ID_QV = O.ID_QV AND D.ID_VEK = O.ID_VEK "
                                            "WHERE O.ROK = ? AND O.OKRES = ? ORDER BY O.ID_QV, D.HISTORIA"),
                             {wybor.rok, wybor.okres});
    QList<JednostkaExpObce> jednostki;
    QSet<int> wazne;
    const QSet<int> lista(wybor.lista.cbegin(), wybor.lista.cend());
    while (q.next()) {
        const int id = q.value(0).toInt();
        // The two restrictions work together: with both set, the current unit is left out unless
        // the list names it too.
        if ((wybor.aktualna && id != wybor.idQvAktualnej) || (!lista.isEmpty() && !lista.contains(id)))
            continue;
        const bool wazny = WaznyNaDzien(q.value(5), q.value(6), koniec);
        // The statement orders by unit, so the rows of one unit are adjacent and comparing with
        // the last entry is enough.
        const bool jest = !jednostki.isEmpty() && jednostki.last().idQv == id;
        // A unit's first row fills the entry whether valid or not, and a later row replaces it
        // only while no valid one was found. With HISTORIA 0 outdated and 1 and 2 both valid, row
        // 0 fills the entry, row 1 overwrites it and row 2 is skipped.
        if (jest && (wazne.contains(id) || !wazny))
            continue;
        if (!jest) {
            // A unit without the right never enters the list, and that also keeps its amounts out,
            // because the counts read amounts only for the units listed here.
            if (!HasUnitRight(id))
                continue;
            jednostki.append(JednostkaExpObce{});
        }
        if (wazny)
            wazne.insert(id);
        JednostkaExpObce& j = jednostki.last();
        j.idQv = id;
        j.idObcy = Tekst(q, 1);
        j.urzad = Tekst(q, 2);
        j.regon = Tekst(q, 3) + Tekst(q, 4);
        // Zeros are added on the right up to fourteen characters, so 123456789 becomes
        // 12345678900000. The last argument cuts longer text to the same length.
        if (dopelnijRegon)
            j.regon = j.regon.leftJustified(14, u'0', true);
    }
    return jednostki;
}

QList<KwotaExpObce> KwotyExpObce(db::Connection* baza, const QString& rok, const QString& okres, const QString& rodzaj,
                                 bool tylkoGlowne, const QSet<int>& jednostki)
{
    QList<KwotaExpObce> kwoty;
    // An empty set means no units here, unlike the empty list in the selection, which means no
    // restriction.
    if (jednostki.isEmpty())
        return kwoty;
    // A table name cannot be a bound parameter, so it is put into the text from one of two
    // constants. Any kind other than "D" reads QVW2.
    const QString tabela = rodzaj == QLatin1String("D") ? QStringLiteral("QVD2") : QStringLiteral("QVW2");
    QString sql = QStringLiteral("SELECT A.ID_QV, A.CZAST, P.DZIAL, P.ROZDZIAL, P.PAR, P.PAR4, P.R4, P.DAT_SKW, A.WERSJA "
                                 "FROM QVSPRAWAKT A JOIN %1 P ON P.IDSPRAW = A.IDSPRAW "
                                 "WHERE A.ROK = ? AND A.OKRES = ? AND A.TYPSPR = ? AND P.STATUS = ?")
                      .arg(tabela);
    // CZAST 0 is the main report and other values are partial ones. Only LiczKlasyfikacje asks for
    // this restriction; LiczOtago and LiczSigid read the partial reports as well.
    if (tylkoGlowne)
        sql += QStringLiteral(" AND A.CZAST = 0");
    sql += QStringLiteral(" ORDER BY A.ID_QV, A.CZAST, P.IDD");
    QSqlQuery q = baza->exec(sql, {rok, okres, rodzaj, QStringLiteral("0")});
    while (q.next()) {
        const int id = q.value(0).toInt();
        // Units are filtered here and not in the statement, so its text stays the same for any
        // number of units, at the price of reading the whole period.
        if (!jednostki.contains(id))
            continue;
        KwotaExpObce k;
        k.idQv = id;
        k.czast = q.value(1).toInt();
        k.dzial = Tekst(q, 2);
        k.rozdzial = Tekst(q, 3);
        k.par = Tekst(q, 4);
        k.par4 = Tekst(q, 5);
        k.grosze = GroszeExpObce(q.value(6));
        k.datSkw = q.value(7);
        k.wersja = q.value(8);
        kwoty.append(k);
    }
    return kwoty;
}

// The four tables are children of this object and are freed with it. Each is built in a fixed
// order: fields, the calculation callback where there is one, CreateTable, then formats and sort
// fields.
TDaneExpObce::TDaneExpObce(QObject* parent)
    : QObject(parent), memSpraw(new db::MemTable(this)), memtblQV(new db::MemTable(this)),
      memSprawozd(new db::MemTable(this)), memDatySpr(new db::MemTable(this))
{
    memSpraw->SetName(QStringLiteral("memSpraw"));
    memSpraw->AddField(QStringLiteral("ID_QV"), db::FieldType::Integer);
    memSpraw->AddField(QStringLiteral("ID_OBCY"), db::FieldType::String, 15);
    memSpraw->AddField(QStringLiteral("CZAST"), db::FieldType::Integer);
    memSpraw->AddField(QStringLiteral("ID_RACHUNKU"), db::FieldType::String, 20);
    memSpraw->AddField(QStringLiteral("URZAD"), db::FieldType::String, 255);
    memSpraw->AddField(QStringLiteral("REGON"), db::FieldType::String, 14);
    memSpraw->AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    memSpraw->AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    // Seven characters are needed because LiczKlasyfikacje stores the paragraph and PAR4 joined in
    // this field. In memSprawozd the two stay apart, so three are enough there.
    memSpraw->AddField(QStringLiteral("PAR"), db::FieldType::String, 7);
    memSpraw->AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    PolaSum(*memSpraw);
    for (const char* znacznik : {"D1", "D2", "W1", "W2", "D_EXP", "W_EXP"})
        memSpraw->AddCalculatedField(QString::fromLatin1(znacznik), db::FieldType::String, 1);
    // The callback reads StanPoczatkowy when a row is calculated, not when the table is built, so
    // the same table serves both states.
    memSpraw->OnCalcFields = [this](db::DataSet& t) { ObliczSpraw(t); };
    memSpraw->CreateTable();
    FormatySum(*memSpraw);
    memSpraw->SetIndexFieldNames(QStringLiteral("CZAST;URZAD;ID_QV;DZIAL;ROZDZIAL;PAR"));

    memtblQV->SetName(QStringLiteral("memtblQV"));
    memtblQV->AddField(QStringLiteral("ID_QV"), db::FieldType::Integer);
    memtblQV->AddField(QStringLiteral("ID_OBCY"), db::FieldType::String, 15);
    memtblQV->AddField(QStringLiteral("REGON"), db::FieldType::String, 14);
    memtblQV->CreateTable();

    memSprawozd->SetName(QStringLiteral("memSprawozd"));
    memSprawozd->AddField(QStringLiteral("ID_QV"), db::FieldType::Integer);
    memSprawozd->AddField(QStringLiteral("DZIAL"), db::FieldType::String, 3);
    memSprawozd->AddField(QStringLiteral("ROZDZIAL"), db::FieldType::String, 5);
    memSprawozd->AddField(QStringLiteral("PAR"), db::FieldType::String, 3);
    memSprawozd->AddField(QStringLiteral("PAR4"), db::FieldType::String, 1);
    PolaSum(*memSprawozd);
    memSprawozd->AddField(QStringLiteral("REGON"), db::FieldType::String, 14);
    memSprawozd->OnCalcFields = [this](db::DataSet& t) { ObliczSprawozd(t); };
    memSprawozd->CreateTable();
    FormatySum(*memSprawozd);
    memSprawozd->SetIndexFieldNames(QStringLiteral("DZIAL;ROZDZIAL;PAR;PAR4;ID_QV"));

    memDatySpr->SetName(QStringLiteral("memDatySpr"));
    memDatySpr->AddField(QStringLiteral("ID_QV"), db::FieldType::Integer);
    memDatySpr->AddField(QStringLiteral("DATA_D"), db::FieldType::Date);
    memDatySpr->AddField(QStringLiteral("WERSJA_D"), db::FieldType::Integer);
    memDatySpr->AddField(QStringLiteral("DATA_W"), db::FieldType::Date);
    memDatySpr->AddField(QStringLiteral("WERSJA_W"), db::FieldType::Integer);
    memDatySpr->CreateTable();
}

TDaneExpObce::~TDaneExpObce() = default;

// The exported amount is the growth since the earlier period: 500.00 now and 320.00 before give
// 180.00, and a fall gives a negative amount. In the opening state the current sum is taken whole.
// Both sides are turned into grosze before the subtraction, so the difference is exact.
qint64 TDaneExpObce::Kwota(const db::DataSet& tabela, QChar rodzaj) const
{
    const QString s = rodzaj == u'D' ? QStringLiteral("SUMD") : QStringLiteral("SUMW");
    const qint64 biezaca = GroszeExpObce(tabela.FieldByName(s + u'2').Value());
    return StanPoczatkowy ? biezaca : biezaca - GroszeExpObce(tabela.FieldByName(s + u'1').Value());
}

// The same rule as Kwota, but read by row number, so the current record does not move. A change to
// one has to be made in the other as well.
qint64 TDaneExpObce::KwotaWiersza(int wiersz, QChar rodzaj) const
{
    const QString s = rodzaj == u'D' ? QStringLiteral("SUMD") : QStringLiteral("SUMW");
    const qint64 biezaca = GroszeExpObce(memSpraw->valueAt(wiersz, memSpraw->fieldIndex(s + u'2')));
    return StanPoczatkowy ? biezaca : biezaca - GroszeExpObce(memSpraw->valueAt(wiersz, memSpraw->fieldIndex(s + u'1')));
}

// Rows with CZAST 0 are left out. After LiczPK or LiczTsoft the result is therefore 0, since their
// rows all carry CZAST 0.
qint64 TDaneExpObce::SumaCzastkowych(QChar rodzaj) const
{
    const int czast = memSpraw->fieldIndex(QStringLiteral("CZAST"));
    qint64 suma = 0;
    for (int w = 0; w < memSpraw->RecordCount(); ++w)
        if (memSpraw->valueAt(w, czast).toInt() != 0)
            suma += KwotaWiersza(w, rodzaj);
    return suma;
}

void TDaneExpObce::ObliczSprawozd(db::DataSet& t)
{
    t.FieldByName(QStringLiteral("Dochody")).SetAsFloat(Zlote(Kwota(t, u'D')));
    t.FieldByName(QStringLiteral("Wydatki")).SetAsFloat(Zlote(Kwota(t, u'W')));
}

void TDaneExpObce::ObliczSpraw(db::DataSet& t)
{
    // The two amounts are calculated the same way for both tables; only memSpraw has the marks
    // that follow.
    ObliczSprawozd(t);
    const auto znak = [](bool tak) { return tak ? kTak : kNie; };
    const auto dodatnia = [&t](const char* pole) { return GroszeExpObce(t.FieldByName(QString::fromLatin1(pole)).Value()) > 0; };
    // In the opening state the earlier-period marks are ticked without looking at the sums.
    t.FieldByName(QStringLiteral("D1")).SetAsString(znak(StanPoczatkowy || dodatnia("SUMD1")));
    t.FieldByName(QStringLiteral("W1")).SetAsString(znak(StanPoczatkowy || dodatnia("SUMW1")));
    t.FieldByName(QStringLiteral("D2")).SetAsString(znak(dodatnia("SUMD2")));
    t.FieldByName(QStringLiteral("W2")).SetAsString(znak(dodatnia("SUMW2")));
    // The export marks test for a difference other than 0, not above it. 320.00 before and 300.00
    // now give -20.00 and a tick, while equal sums give a cross.
    t.FieldByName(QStringLiteral("D_EXP")).SetAsString(znak(Kwota(t, u'D') != 0));
    t.FieldByName(QStringLiteral("W_EXP")).SetAsString(znak(Kwota(t, u'W') != 0));
}

void TDaneExpObce::Wypelnij(db::MemTable& t, const QList<WierszExpObce>& wiersze)
{
    // The fields a table has of the row's (memSprawozd holds the classification and sums only).
    const auto tekst = [&t](const char* pole, const QString& wartosc) {
        if (db::Field* f = t.FindField(QString::fromLatin1(pole)))
            f->SetAsString(wartosc);
    };
    // Attached controls stay disabled while the rows are replaced, and both ways out below enable
    // them again. After an exception the table may hold only some of the rows.
    t.DisableControls();
    try {
        t.EmptyTable();
        for (const WierszExpObce& w : wiersze) {
            t.Append();
            t.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(w.idQv);
            if (db::Field* f = t.FindField(QStringLiteral("CZAST")))
                f->SetAsInteger(w.czast);
            tekst("ID_OBCY", w.idObcy);
            tekst("ID_RACHUNKU", w.idRachunku);
            tekst("URZAD", w.urzad);
            tekst("DZIAL", w.dzial);
            tekst("ROZDZIAL", w.rozdzial);
            tekst("PAR", w.par);
            tekst("PAR4", w.par4);
            tekst("REGON", w.regon);
            t.FieldByName(QStringLiteral("SUMD1")).SetAsFloat(Zlote(w.d1));
            t.FieldByName(QStringLiteral("SUMD2")).SetAsFloat(Zlote(w.d2));
            t.FieldByName(QStringLiteral("SUMW1")).SetAsFloat(Zlote(w.w1));
            t.FieldByName(QStringLiteral("SUMW2")).SetAsFloat(Zlote(w.w2));
            t.Post();
        }
        t.First();
    } catch (...) {
        t.EnableControls();
        throw;
    }
    t.EnableControls();
}

void TDaneExpObce::WypelnijJednostki(const QList<JednostkaExpObce>& jednostki)
{
    memtblQV->EmptyTable();
    for (const JednostkaExpObce& j : jednostki) {
        memtblQV->Append();
        memtblQV->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(j.idQv);
        memtblQV->FieldByName(QStringLiteral("ID_OBCY")).SetAsString(j.idObcy);
        memtblQV->FieldByName(QStringLiteral("REGON")).SetAsString(j.regon);
        memtblQV->Post();
    }
}

// Makes one row per unit and CZAST in three steps: a main row for every unit, even one without
// amounts, then a row for each partial report, and last the amounts. Partial amounts go to their
// own rows and are not added to the main one.
void TDaneExpObce::LiczOtago(db::Connection* baza, const WyborExpObce& wybor)
{
    memSpraw->EmptyTable();
    // This must be settled before Wypelnij posts the rows, as the calculated fields depend on it.
    StanPoczatkowy = wybor.okresPoprzedni.isEmpty();
    const QList<JednostkaExpObce> jednostki = JednostkiExpObce(baza, wybor, false);
    const QSet<int> ids = Identyfikatory(jednostki);
    QHash<int, JednostkaExpObce> poId;
    for (const JednostkaExpObce& j : jednostki)
        poId.insert(j.idQv, j);
    QHash<int, QString> rachunki;
    QSqlQuery r = baza->exec(QStringLiteral("SELECT CZAST, ID_RACHUNKU FROM S_SPRCZAST"));
    while (r.next())
        rachunki.insert(r.value(0).toInt(), Tekst(r, 1));

    QList<WierszExpObce> wiersze;
    // Positions are kept instead of pointers, because appending to the list may move its rows.
    QHash<QPair<int, int>, qsizetype> miejsca;
    // Finds the row or makes it. The reference holds only until the next append, so callers use it
    // at once and do not keep it.
    const auto wiersz = [&](int idQv, int czast) -> WierszExpObce& {
        const QPair<int, int> klucz(idQv, czast);
        const auto jest = miejsca.constFind(klucz);
        if (jest != miejsca.cend())
            return wiersze[*jest];
        const JednostkaExpObce& j = poId[idQv];
        WierszExpObce w;
        w.idQv = idQv;
        w.czast = czast;
        w.idObcy = j.idObcy;
        w.urzad = j.urzad;
        w.regon = j.regon;
        // Only partial reports carry an account; a CZAST missing from S_SPRCZAST leaves it empty.
        if (czast != 0)
            w.idRachunku = rachunki.value(czast);
        miejsca.insert(klucz, wiersze.size());
        wiersze.append(w);
        return wiersze.last();
    };
    for (const JednostkaExpObce& j : jednostki)
        wiersz(j.idQv, 0);
    // The partial reports of the current or the earlier period, each once per unit.
    const QString poprzedni = wybor.okresPoprzedni.isEmpty() ? wybor.okres : wybor.okresPoprzedni;
    // Without an earlier period both conditions name the current one, so one statement serves both
    // cases, and DISTINCT merges a report found in both periods.
    QSqlQuery c = baza->exec(QStringLiteral("SELECT DISTINCT ID_QV, CZAST FROM QVSPRAWAKT "
                                            "WHERE ROK = ? AND (OKRES = ? OR OKRES = ?) AND CZAST <> 0 ORDER BY ID_QV, CZAST"),
                             {wybor.rok, wybor.okres, poprzedni});
    while (c.next())
        if (ids.contains(c.value(0).toInt()))
            wiersz(c.value(0).toInt(), c.value(1).toInt());

    Sumuj(baza, wybor, false, ids, [&](const KwotaExpObce& k, QChar rodzaj, bool biezacy) {
        WierszExpObce& w = wiersz(k.idQv, k.czast);
        Dodaj(w.d1, w.d2, w.w1, w.w2, rodzaj, biezacy, k.grosze);
    });
    Wypelnij(*memSpraw, wiersze);
}

void TDaneExpObce::LiczPK(db::Connection* baza, const WyborExpObce& wybor)
{
    LiczKlasyfikacje(baza, wybor, false);
}

void TDaneExpObce::LiczTsoft(db::Connection* baza, const WyborExpObce& wybor)
{
    // Differs from LiczPK only in the REGON, which is brought to fourteen characters.
    LiczKlasyfikacje(baza, wybor, true);
}

// Makes one row per unit, DZIAL, ROZDZIAL and paragraph, from main reports only. A unit without
// amounts appears in memtblQV but gets no row in memSpraw.
void TDaneExpObce::LiczKlasyfikacje(db::Connection* baza, const WyborExpObce& wybor, bool dopelnijRegon)
{
    memSpraw->EmptyTable();
    StanPoczatkowy = wybor.okresPoprzedni.isEmpty();
    const QList<JednostkaExpObce> jednostki = JednostkiExpObce(baza, wybor, dopelnijRegon);
    WypelnijJednostki(jednostki);
    QHash<int, JednostkaExpObce> poId;
    for (const JednostkaExpObce& j : jednostki)
        poId.insert(j.idQv, j);

    QList<WierszExpObce> wiersze;
    QHash<QString, qsizetype> miejsca;
    Sumuj(baza, wybor, true, Identyfikatory(jednostki), [&](const KwotaExpObce& k, QChar rodzaj, bool biezacy) {
        // The line's paragraph is the paragraph and its fourth digit as one text, as written.
        const QString klucz = text::compositeKey({QString::number(k.idQv), k.dzial, k.rozdzial, k.par + k.par4});
        // PAR "401" with PAR4 "0" and PAR "4010" with an empty PAR4 give the same key and share
        // one row, whose PAR4 is that of the first amount met.
        auto jest = miejsca.constFind(klucz);
        if (jest == miejsca.cend()) {
            const JednostkaExpObce& j = poId[k.idQv];
            WierszExpObce w;
            w.idQv = k.idQv;
            w.idObcy = j.idObcy;
            w.urzad = j.urzad;
            w.regon = j.regon;
            w.dzial = k.dzial;
            w.rozdzial = k.rozdzial;
            w.par = k.par + k.par4;
            w.par4 = k.par4;
            // The size is read before the append, so it is exactly the index the new row is about
            // to get.
            jest = miejsca.insert(klucz, wiersze.size());
            wiersze.append(w);
        }
        WierszExpObce& w = wiersze[*jest];
        Dodaj(w.d1, w.d2, w.w1, w.w2, rodzaj, biezacy, k.grosze);
    });
    Wypelnij(*memSpraw, wiersze);
}

// Fills memSprawozd and memDatySpr and leaves memSpraw as it was, so SumaCzastkowych still speaks
// of the last count that filled that table. The key has no CZAST, so a main amount of 100.00 and a
// partial one of 40.00 with the same codes and unit become one row of 140.00.
void TDaneExpObce::LiczSigid(db::Connection* baza, const WyborExpObce& wybor)
{
    memDatySpr->EmptyTable();
    memSprawozd->EmptyTable();
    StanPoczatkowy = wybor.okresPoprzedni.isEmpty();
    const QList<JednostkaExpObce> jednostki = JednostkiExpObce(baza, wybor, true);
    WypelnijJednostki(jednostki);

    struct Daty {
        QVariant dataD, wersjaD, dataW, wersjaW;
    };
    // In the order of the codes and the unit joined with '|'; their composite key keeps apart
    // codes that only join alike.
    QMap<text::OrderedKey, WierszExpObce> sumy;
    QMap<int, Daty> daty;
    Sumuj(baza, wybor, false, Identyfikatory(jednostki), [&](const KwotaExpObce& k, QChar rodzaj, bool biezacy) {
        if (biezacy) {
            // Only current-period rows set the date and version, and each overwrites the one
            // before. The last row in the order of CZAST and IDD therefore decides, separately for
            // each kind.
            Daty& d = daty[k.idQv];
            (rodzaj == u'D' ? d.dataD : d.dataW) = k.datSkw;
            (rodzaj == u'D' ? d.wersjaD : d.wersjaW) = k.wersja;
        }
        // The unit number is padded with blanks to ten characters so that text order equals number
        // order; unpadded, 12 would sort before 7.
        const QStringList czesci{k.dzial, k.rozdzial, k.par, k.par4, QStringLiteral("%1").arg(k.idQv, 10)};
        WierszExpObce& s = sumy[text::orderedKey(czesci)];
        s.idQv = k.idQv;
        s.dzial = k.dzial;
        s.rozdzial = k.rozdzial;
        s.par = k.par;
        s.par4 = k.par4;
        Dodaj(s.d1, s.d2, s.w1, s.w2, rodzaj, biezacy, k.grosze);
    });

    // Units with no current-period rows get no row here. When a unit has only one kind, the other
    // kind's date and version are written as empty values.
    for (auto d = daty.cbegin(); d != daty.cend(); ++d) {
        memDatySpr->Append();
        memDatySpr->FieldByName(QStringLiteral("ID_QV")).SetAsInteger(d.key());
        memDatySpr->FieldByName(QStringLiteral("DATA_D")).SetValue(d->dataD.toDate());
        memDatySpr->FieldByName(QStringLiteral("WERSJA_D")).SetValue(d->wersjaD);
        memDatySpr->FieldByName(QStringLiteral("DATA_W")).SetValue(d->dataW.toDate());
        memDatySpr->FieldByName(QStringLiteral("WERSJA_W")).SetValue(d->wersjaW);
        memDatySpr->Post();
    }
    // The map hands over its values in key order, so the rows arrive already sorted by the codes
    // and then by unit.
    Wypelnij(*memSprawozd, sumy.values());
}
