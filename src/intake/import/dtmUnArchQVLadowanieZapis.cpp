// Writing a loaded report into its stored version: the header, parameters with the export and
// import dates, errors, position rows with the chapter sums of D and W, remarks, the dates the
// unit left empty, the import marker and data source, the signatories and the XML rows. Every
// failure throws to the load, whose transaction takes it back.

#include "dtmUnArchQV.h"
#include "dtmUnArchQVLadowanie.h"
#include "PoleceniaLadowania.h"

#include "core/data/dmMainQV.h"
#include "core/errors/Wyjatki.h"
#include "core/errors/ZglosBlad.h"
#include "core/services/BramkiOkresow.h"
#include "core/services/TypySprawozdan.h"

#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/MultiRowInsert.h"
#include "platform/db/bulk/RowInserter.h"
#include "platform/db/bulk/RowStream.h"
#include "platform/db/sqlite/SqlitePolishOrder.h"

#include <QHash>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace ladowanie {

// The tables of a code; F and its supplement of the Rb-NDS report are loaded though the readers'
// map has no member for them.
QString TabelaBuforaLadowania(const QString& kod)
{
    const QString tabela = TabelaBazyLadowania(kod);
    return tabela.isEmpty() ? QString() : QStringLiteral("BUF_") + tabela;
}

QString TabelaBazyLadowania(const QString& kod)
{
    if (kod == u"F")
        return QStringLiteral("QVF2");
    if (kod == u"F2UZUPELNIENIE")
        return QStringLiteral("QVF2UZUPELNIENIE");
    return TdtmUnArchQV::TabelaBazy(kod);
}

QDateTime Data(const QVariant& wartosc)
{
    if (wartosc.isNull())
        return {};
    if (wartosc.typeId() == QMetaType::QString) {
        const QString t = wartosc.toString().trimmed();
        if (t.isEmpty())
            return {};
        QDateTime d = QDateTime::fromString(t, Qt::ISODate);
        if (!d.isValid())
            d = QDateTime(QDate::fromString(t.left(10), Qt::ISODate), QTime(0, 0));
        return d;
    }
    if (wartosc.typeId() == QMetaType::QDate)
        return QDateTime(wartosc.toDate(), QTime(0, 0));
    return wartosc.toDateTime();
}

QStringList Kolumny(db::Connection* baza, const QString& tabela)
{
    static QHash<QString, QStringList> znane;
    const QString klucz = QString::number(int(baza->engine())) + u'|' + tabela;
    auto it = znane.constFind(klucz);
    if (it != znane.constEnd())
        return it.value();
    QStringList k;
    for (const QString& c : baza->columns(tabela))
        k << c.toUpper();
    znane.insert(klucz, k);
    return k;
}

namespace {

// The names of a read's columns (upper-cased) with their indexes, in the order of the names: a
// row's map is then filled from its end, with no search. Of two names alike the later column's
// value stands, as when they were inserted in turn.
using NazwyKolumn = std::vector<std::pair<QString, int>>;
NazwyKolumn WPorzadkuNazw(const QStringList& kolumny)
{
    NazwyKolumn nazwy;
    nazwy.reserve(size_t(kolumny.size()));
    for (int i = 0; i < kolumny.size(); ++i)
        nazwy.emplace_back(kolumny[i].toUpper(), i);
    std::stable_sort(nazwy.begin(), nazwy.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return nazwy;
}

// At most ile rows (0: all).
QList<QVariantMap> Wiersze(QSqlQuery& q, int ile = 0)
{
    QList<QVariantMap> out;
    if (!q.isActive())
        return out;
    const QSqlRecord r = q.record();
    QStringList kolumny;
    for (int i = 0; i < r.count(); ++i)
        kolumny << r.fieldName(i);
    const NazwyKolumn nazwy = WPorzadkuNazw(kolumny);
    while ((ile <= 0 || out.size() < ile) && q.next()) {
        QVariantMap w;
        for (const auto& [nazwa, i] : nazwy)
            w.insert(w.cend(), nazwa, q.value(i));
        out << w;
    }
    return out;
}

// A buffer table's rows read in the embedded file by the module's kept statement (db::RowStream):
// the SQL driver described every column of the table anew on each run, most of the cost of a
// header's read. zrodlo is the text from " FROM" on, its values marked "?" (the program's own
// texts: no "?" stands in a literal). Values come as the driver gives them (RowStream::driverValue,
// a text not valid UTF-8 too). Nothing (the driver's way then) on the server, and when the kept
// statement's columns are not the table's now (it names those it was prepared with).
// The select of a buffer read, its values named as RowStream takes them (":W0", ":W1" ...), and
// what was found of the columns of its kept statement: whether they are the table's, in its order,
// and their order by name. The text is made once; the columns are looked at again when the
// statement's names or the buffer connection are others than they were found for. The kept
// statement is prepared again whenever the schema moved (db::KeptStream), and its names, those of
// "SELECT *", are then the table's as it stands: the same names are the same columns. Asking the
// schema's version here as well cost the buffer file's lock taken and let go once more a read.
struct OdczytBufora {
    QString sql;
    QStringList parametry;
    QPointer<db::Connection> bufor;
    QStringList kolumnyOdczytu;
    bool kolumnyTabeli = false;
    NazwyKolumn nazwy;
};

OdczytBufora& Odczyt(const QString& tabela, const QString& zrodlo)
{
    // Of the program's own texts, a few dozen; the bound is a guard.
    static QHash<QString, OdczytBufora> odczyty;
    const QString klucz = tabela + u'|' + zrodlo;
    if (const auto it = odczyty.find(klucz); it != odczyty.end())
        return it.value();
    if (odczyty.size() >= 256)
        odczyty.clear();
    OdczytBufora o;
    o.sql = QStringLiteral("SELECT *");
    for (const QChar c : zrodlo) {
        if (c != u'?') {
            o.sql += c;
            continue;
        }
        o.parametry << QStringLiteral("W%1").arg(o.parametry.size());
        o.sql += u':' + o.parametry.last();
    }
    return odczyty.insert(klucz, o).value();
}

std::optional<QList<QVariantMap>> WierszeSilnika(PoleceniaLadowania& polecenia, db::Connection* bufor, const QString& tabela,
                                                 const QString& zrodlo, const QVariantList& wartosci, int ile)
{
    if (bufor->isServer())
        return std::nullopt;
    OdczytBufora& o = Odczyt(tabela, zrodlo);
    QVariantMap parametry;
    for (qsizetype i = 0; i < o.parametry.size(); ++i)
        parametry.insert(o.parametry[i], wartosci.value(i));
    db::KeptStream* kept = polecenia.Odczyt(bufor, o.sql);
    if (!kept)
        return std::nullopt;
    db::RowStream q(bufor, kept, o.sql, parametry);
    if (o.bufor != bufor || q.columnNames() != o.kolumnyOdczytu) {
        const QStringList kolumny = bufor->columns(tabela);
        bool tabeli = kolumny.size() == q.columnNames().size();
        for (qsizetype i = 0; tabeli && i < kolumny.size(); ++i)
            tabeli = kolumny[i].compare(q.columnNames()[i], Qt::CaseInsensitive) == 0;
        o.bufor = bufor;
        o.kolumnyOdczytu = q.columnNames();
        o.kolumnyTabeli = tabeli;
        o.nazwy = tabeli ? WPorzadkuNazw(q.columnNames()) : NazwyKolumn();
    }
    if (!o.kolumnyTabeli)
        return std::nullopt;
    const NazwyKolumn& nazwy = o.nazwy;
    QList<QVariantMap> out;
    while ((ile <= 0 || out.size() < ile) && q.next()) {
        QVariantMap w;
        for (const auto& [nazwa, i] : nazwy)
            w.insert(w.cend(), nazwa, q.driverValue(i));
        out << w;
    }
    return out;
}

} // namespace

QVariantMap WierszBufora(PoleceniaLadowania& polecenia, db::Connection* bufor, int bufId, int idSpraw)
{
    const QList<QVariantMap> w = WierszeBufora(polecenia, bufor, QStringLiteral("BUF_QVSPRAWOZD"), bufId, QStringLiteral("IDSPRAW = ?"), {idSpraw});
    return w.isEmpty() ? QVariantMap() : w.first();
}

QList<QVariantMap> WierszeBufora(PoleceniaLadowania& polecenia, db::Connection* bufor, const QString& tabela, int bufId, const QString& warunek,
                                 const QVariantList& wartosci, const QString& porzadek, int ile)
{
    QString zrodlo = QStringLiteral(" FROM %1 WHERE BUF_ID = ? AND %2").arg(tabela, warunek);
    if (!porzadek.isEmpty())
        zrodlo += QStringLiteral(" ORDER BY ") + porzadek;
    const QVariantList parametry = QVariantList{bufId} + wartosci;
    if (std::optional<QList<QVariantMap>> wiersze = WierszeSilnika(polecenia, bufor, tabela, zrodlo, parametry, ile))
        return *std::move(wiersze);
    QSqlQuery& q = polecenia.Wykonaj(bufor, QStringLiteral("SELECT *") + zrodlo, parametry);
    QList<QVariantMap> wiersze = Wiersze(q, ile);
    q.finish();
    return wiersze;
}

void WstawKopie(PoleceniaLadowania& polecenia, db::Connection* baza, const QString& tabela, const QVariantMap& wiersz, const QVariantMap& nadpisane)
{
    const QStringList kolumny = Kolumny(baza, tabela);
    QStringList nazwy, znaki;
    QVariantList wartosci;
    for (qsizetype i = 1; i < kolumny.size(); ++i) {
        const QString& k = kolumny[i];
        if (nadpisane.contains(k))
            wartosci << nadpisane.value(k);
        else if (wiersz.contains(k))
            wartosci << wiersz.value(k);
        else
            continue;
        nazwy << k;
        znaki << QStringLiteral("?");
    }
    polecenia.Wykonaj(baza, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nazwy.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", "))),
                      wartosci);
}

namespace {

// A bound value in a select list: the server wants its type.
QString ZnakWartosci(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong: return QStringLiteral("CAST(? AS INTEGER)");
    case QMetaType::Double: return QStringLiteral("CAST(? AS DOUBLE PRECISION)");
    default: return QStringLiteral("CAST(? AS VARCHAR(255))");
    }
}

// How a buffer table's rows go into its database table: the inserted columns, each read from the
// buffer column of its name (czytane) or given (nadpisane), and the one statement that moves them
// where the database reaches the buffer. Made once per engines, tables, given columns and their
// types (every report of a type copies the same way), of the columns as Kolumny gives them.
struct PlanKopii {
    QStringList nazwy;
    QStringList czytane;
    // Per inserted column: the index of its read column, or -1 for a value of nadpisane.
    QList<int> zrodla;
    QString klucz;
    // INSERT ... SELECT from buforWBazie; empty without it.
    QString sql;
};

PlanKopii Plan(db::Connection* baza, db::Connection* bufor, const QString& tabelaBufora, const QString& tabela, const QVariantMap& nadpisane,
               const QString& buforWBazie)
{
    static QHash<QString, PlanKopii> plany;
    QString opis = QString::number(int(baza->engine())) + u'|' + QString::number(int(bufor->engine())) + u'|' + tabela + u'|' + tabelaBufora +
                   u'|' + buforWBazie;
    for (auto it = nadpisane.cbegin(); it != nadpisane.cend(); ++it)
        opis += u'|' + it.key() + u':' + QString::number(it.value().typeId());
    if (const auto it = plany.constFind(opis); it != plany.cend())
        return it.value();

    PlanKopii plan;
    const QStringList kolumnyBufora = Kolumny(bufor, tabelaBufora);
    const QStringList kolumny = Kolumny(baza, tabela);
    plan.klucz = kolumnyBufora.value(0);
    for (qsizetype i = 1; i < kolumny.size(); ++i) {
        const QString& k = kolumny[i];
        if (nadpisane.contains(k)) {
            plan.zrodla << -1;
        } else if (kolumnyBufora.contains(k)) {
            plan.zrodla << int(plan.czytane.size());
            plan.czytane << k;
        } else {
            continue;
        }
        plan.nazwy << k;
    }
    if (!buforWBazie.isEmpty()) {
        QStringList wybor;
        for (qsizetype i = 0; i < plan.zrodla.size(); ++i)
            wybor << (plan.zrodla[i] < 0 ? ZnakWartosci(nadpisane.value(plan.nazwy[i])) : plan.czytane[plan.zrodla[i]]);
        plan.sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE BUF_ID = ? AND IDSPRAW = ? ORDER BY %5")
                       .arg(tabela, plan.nazwy.join(QStringLiteral(", ")), wybor.join(QStringLiteral(", ")), buforWBazie, plan.klucz);
    }
    plany.insert(opis, plan);
    return plan;
}

} // namespace

int KopiujWiersze(PoleceniaLadowania& polecenia, db::Connection* baza, db::Connection* bufor, int bufId, const QString& tabelaBufora, const QString& tabela,
                  int idSprawBufora, const QVariantMap& nadpisane, const QString& buforWBazie)
{
    const PlanKopii plan = Plan(baza, bufor, tabelaBufora, tabela, nadpisane, buforWBazie);
    const QStringList& nazwy = plan.nazwy;
    const QList<int>& zrodla = plan.zrodla;
    const QString& klucz = plan.klucz;
    QStringList czytane = plan.czytane;
    // The given values, in the inserted columns' order.
    QVariantList stale;
    for (qsizetype i = 0; i < zrodla.size(); ++i)
        stale << (zrodla[i] < 0 ? baza->toEngineValue(nadpisane.value(nazwy[i])) : QVariant());

    // The load's connection reaches the buffer: one statement moves the rows.
    if (!buforWBazie.isEmpty()) {
        QVariantList wartosci;
        for (qsizetype i = 0; i < zrodla.size(); ++i)
            if (zrodla[i] < 0)
                wartosci << stale[i];
        return polecenia.Wykonaj(baza, plan.sql, wartosci + QVariantList{bufId, idSprawBufora}).numRowsAffected();
    }

    QStringList znaki;
    for (qsizetype i = 0; i < nazwy.size(); ++i)
        znaki << QStringLiteral("?");
    const QString wstawSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nazwy.join(QStringLiteral(", ")), znaki.join(QStringLiteral(", ")));
    QSqlQuery wstaw(baza->database());
    if (!wstaw.prepare(wstawSql))
        throw db::Connection::errorFrom(wstaw.lastError(), wstawSql, baza->subject());
    for (qsizetype i = 0; i < zrodla.size(); ++i)
        if (zrodla[i] < 0)
            wstaw.bindValue(int(i), stale[i]);
    if (czytane.isEmpty())
        czytane << klucz;
    const QString czytajSql = QStringLiteral("SELECT %1 FROM %2 WHERE BUF_ID = ? AND IDSPRAW = ? ORDER BY %3")
                                  .arg(czytane.join(QStringLiteral(", ")), tabelaBufora, klucz);
    QSqlQuery czytaj(bufor->database());
    czytaj.setForwardOnly(true);
    if (!czytaj.prepare(czytajSql))
        throw db::Connection::errorFrom(czytaj.lastError(), czytajSql, bufor->subject());
    czytaj.bindValue(0, bufId);
    czytaj.bindValue(1, idSprawBufora);
    if (!czytaj.exec())
        throw db::Connection::errorFrom(czytaj.lastError(), czytajSql, bufor->subject());
    int ile = 0;
    while (czytaj.next()) {
        for (qsizetype i = 0; i < zrodla.size(); ++i)
            if (zrodla[i] >= 0)
                wstaw.bindValue(int(i), baza->toEngineValue(czytaj.value(zrodla[i])));
        if (!wstaw.exec())
            throw db::Connection::errorFrom(wstaw.lastError(), wstawSql, baza->subject());
        ++ile;
    }
    return ile;
}

void WstawWiersze(PoleceniaLadowania& polecenia, db::Connection* baza, const QString& tabela, const QStringList& kolumny,
                  const QList<QVariantList>& wiersze)
{
    const int ileKolumn = int(kolumny.size());
    WstawWiersze(polecenia, baza, tabela, kolumny, wiersze.size(), [&](qsizetype i, db::RowInserter& zapis, int od) {
        const QVariantList& w = wiersze[i];
        for (int k = 0; k < ileKolumn; ++k)
            zapis.setValue(od + k, w.value(k));
    });
}

void WstawWiersze(PoleceniaLadowania& polecenia, db::Connection* baza, const QString& tabela, const QStringList& kolumny, qsizetype ileWszystkich,
                  const WartosciWiersza& wiersz)
{
    const qsizetype ileKolumn = kolumny.size();
    const QString lista = kolumny.join(QStringLiteral(", "));
    const auto wstawianie = [&](qsizetype ileWierszy) -> db::RowInserter& {
        return polecenia.Wstawianie(baza, QString::number(ileWierszy) + u'|' + tabela + u'|' + lista,
                                    [&] { return db::multiRowInsertSql(tabela, kolumny, ileWierszy); });
    };
    // 32 rows a statement, fewer where their values would pass the engine's oldest limit of 999
    // (the sum tables take 704), the rest by halves of that: at most six texts a table. The
    // server takes a row a statement.
    const qsizetype naRaz = db::rowsPerStatement(baza->isServer() ? 1 : 32, ileKolumn);
    for (qsizetype od = 0; od < ileWszystkich;) {
        qsizetype ile = naRaz;
        while (ile > ileWszystkich - od)
            ile /= 2;
        db::RowInserter& zapis = wstawianie(ile);
        for (qsizetype i = 0; i < ile; ++i)
            wiersz(od + i, zapis, int(i * ileKolumn));
        zapis.exec();
        od += ile;
    }
}

void PrzepiszPodpisujacych(PoleceniaLadowania& polecenia, db::Connection* baza, db::Connection* bufor, int bufId, int idSprawBufora, int idSpraw)
{
    const QList<QVariantMap> podpisy =
        WierszeBufora(polecenia, bufor, QStringLiteral("BUF_QVSPRAWOZDPODPISY"), bufId, QStringLiteral("IDSPRAW = ?"), {idSprawBufora});
    if (podpisy.isEmpty())
        return;
    QStringList nazwy;
    QVariantList wartosci;
    for (const QString& k : Kolumny(baza, QStringLiteral("QVSPRAWOZDPODPISY"))) {
        if (k == u"ID" || k == u"IDSPRAW" || k == u"BUF_ID" || !podpisy.first().contains(k))
            continue;
        nazwy << k;
        wartosci << podpisy.first().value(k);
    }
    QSqlQuery& jest = polecenia.Wykonaj(baza, QStringLiteral("SELECT COUNT(*) FROM QVSPRAWOZDPODPISY WHERE IDSPRAW = ?"), {idSpraw});
    if (jest.next() && jest.value(0).toInt() > 0) {
        if (nazwy.isEmpty())
            return;
        polecenia.Wykonaj(baza, QStringLiteral("UPDATE QVSPRAWOZDPODPISY SET %1 = ? WHERE IDSPRAW = ?").arg(nazwy.join(QStringLiteral(" = ?, "))),
                   wartosci + QVariantList{idSpraw});
        return;
    }
    QVariantMap w;
    for (qsizetype i = 0; i < nazwy.size(); ++i)
        w.insert(nazwy[i], wartosci[i]);
    WstawKopie(polecenia, baza, QStringLiteral("QVSPRAWOZDPODPISY"), w, {{QStringLiteral("IDSPRAW"), idSpraw}});
}

namespace {

bool RowneWartosci(const QVariant& a, const QVariant& b)
{
    // Two values of one type that are equal read as the same text too: most pairs of a reload's
    // rows, each turned into two texts and two numbers otherwise.
    if (a.metaType() == b.metaType() && a == b)
        return true;
    const QString ta = a.isNull() ? QString() : a.toString().trimmed();
    const QString tb = b.isNull() ? QString() : b.toString().trimmed();
    if (ta == tb)
        return true;
    bool okA = false, okB = false;
    const double da = ta.toDouble(&okA), db = tb.toDouble(&okB);
    if (okA && okB)
        return qAbs(da - db) < 0.005;
    const QDateTime xa = Data(a), xb = Data(b);
    return xa.isValid() && xa == xb;
}

} // namespace

bool DaneZgodne(PoleceniaLadowania& polecenia, db::Connection* baza, db::Connection* bufor, int bufId, const QString& typ, int idSprawBufora, int idSpraw,
                WierszeDoPorownania* porownywane)
{
    const QString tabelaBufora = TabelaBuforaLadowania(typ);
    const QString tabelaBazy = TabelaBazyLadowania(typ);
    if (tabelaBufora.isEmpty() || tabelaBazy.isEmpty())
        return true;
    const QStringList kolumny = Kolumny(bufor, tabelaBufora);
    const QString klucz = kolumny.value(0);
    WierszeDoPorownania tylkoTu;
    WierszeDoPorownania& b = porownywane ? *porownywane : tylkoTu;
    if (!b.wczytane) {
        b.wiersze.clear();
        for (const QVariantMap& w : WierszeBufora(polecenia, bufor, tabelaBufora, bufId, QStringLiteral("IDSPRAW = ?"), {idSprawBufora}, klucz)) {
            QVariantList wartosci;
            wartosci.reserve(std::max<qsizetype>(0, kolumny.size() - 3));
            for (qsizetype k = 2; k + 1 < kolumny.size(); ++k)
                wartosci << w.value(kolumny[k]);
            b.wiersze.push_back(std::move(wartosci));
        }
        b.wczytane = true;
    }
    const qsizetype ileBufora = qsizetype(b.wiersze.size());
    // The stored rows are compared as they come and the reading ends at the first difference:
    // read whole into maps first, a version of a thousand rows was read to its end also when its
    // first row differed. Each compared column is the stored row's column of its name (upper-cased;
    // of two alike the later, as a row's map holds it), none when the table has no such column.
    const auto porownaj = [&](const QStringList& nazwyBazy, const auto& nastepny, const auto& wartosc) {
        std::vector<int> zBazy;
        for (qsizetype k = 2; k + 1 < kolumny.size(); ++k) {
            int indeks = -1;
            for (int i = 0; i < int(nazwyBazy.size()); ++i)
                if (nazwyBazy[i].toUpper() == kolumny[k])
                    indeks = i;
            zBazy.push_back(indeks);
        }
        qsizetype wiersz = 0;
        bool zgodne = true;
        while (zgodne && nastepny()) {
            zgodne = wiersz < ileBufora;
            for (size_t k = 0; zgodne && k < zBazy.size(); ++k) {
                const int indeks = zBazy[k];
                zgodne = RowneWartosci(b.wiersze[size_t(wiersz)][qsizetype(k)], indeks < 0 ? QVariant() : wartosc(indeks));
            }
            ++wiersz;
        }
        return zgodne && wiersz == ileBufora;
    };
    // By the version's index where the key is IDD: ordered by the key itself, the server walks it whole.
    const QString porzadek = klucz.compare(QLatin1String("IDD"), Qt::CaseInsensitive) == 0 ? schema::PorzadekIdd(tabelaBazy) : klucz;
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE IDSPRAW = ? ORDER BY %2").arg(tabelaBazy, porzadek);
    // In the embedded file by the engine's own reading, each value as the SQL driver makes it: the
    // driver's copy of every row was most of the comparison.
    if (db::KeptStream* kept = polecenia.Odczyt(baza, sql)) {
        db::RowStream q(baza, kept, sql, {idSpraw}, db::RowStream::Placeholders::Positional);
        return porownaj(q.columnNames(), [&] { return q.next(); }, [&](int i) { return q.driverValue(i); });
    }
    QSqlQuery& q = polecenia.Wykonaj(baza, sql, {idSpraw});
    const QSqlRecord r = q.record();
    QStringList nazwy;
    for (int i = 0; i < r.count(); ++i)
        nazwy << r.fieldName(i);
    const bool zgodne = porownaj(nazwy, [&] { return q.next(); }, [&](int i) { return q.value(i); });
    q.finish();
    return zgodne;
}

} // namespace ladowanie

using namespace ladowanie;

namespace {

// Days since 30 December 1899 of the date part, "0" for an empty date.
QString DzienSeryjny(const QVariant& data)
{
    const QDateTime d = Data(data);
    if (!d.isValid())
        return QStringLiteral("0");
    return QString::number(QDate(1899, 12, 30).daysTo(d.date()));
}

// A text read as an integer, 0 when it is none. A short text of digits alone, as nearly every code
// of a report is, is read without Qt's number parsing (one per position row), to the same number.
int LiczbaTekstu(const QString& tekst)
{
    const QString t = tekst.trimmed();
    if (!t.isEmpty() && t.size() <= 9 && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; })) {
        int n = 0;
        for (const QChar c : t)
            n = n * 10 + (c.unicode() - u'0');
        return n;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n : 0;
}

// The control number of a chapter: the chapter, section and paragraph numbers read as integers.
int Liczba(const QVariant& v)
{
    return LiczbaTekstu(v.toString());
}

// LiczbaTekstu of the two texts trimmed and joined, read from their bytes (ASCII codes, see
// KodBezLiter) with no text made when they are digits alone, as nearly every paragraph is.
int LiczbaKodow(QByteArrayView a, QByteArrayView b)
{
    const auto cyfry = [](QByteArrayView v) { return std::all_of(v.cbegin(), v.cend(), [](char c) { return c >= '0' && c <= '9'; }); };
    // An ASCII text's blanks are those QString::trimmed takes.
    a = a.trimmed();
    b = b.trimmed();
    if (a.size() + b.size() > 9 || !cyfry(a) || !cyfry(b))
        return LiczbaTekstu(QString::fromLatin1(a) + QString::fromLatin1(b));
    // An empty text is no integer: 0, as the parse gives.
    int n = 0;
    for (const QByteArrayView v : {a, b})
        for (const char c : v)
            n = n * 10 + (c - '0');
    return n;
}

// A chapter, section or paragraph (the engine's UTF-8 text, or none) of controls, spaces,
// punctuation and digits alone, as the codes of the classification are: such texts sort alike
// under the file's RTRIM collation and the Polish one. Any other character has a byte above '@'.
bool KodBezLiter(QByteArrayView utf8)
{
    return std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return uchar(c) <= uchar('@'); });
}

// A column's value as db::RowStream::value makes it, made again only when the engine's value
// differs from the one it was made of: a report's rows repeat their unit, year and quarter, and a
// chapter's rows its code, and a text made anew for every group was most of a new group's cost.
// On SQLite value() is made of the engine's value alone; on the server it is made every time.
class WartoscKolumny {
public:
    const QVariant& Z(const db::RowStream& q, int kolumna)
    {
        using Rodzaj = db::RowStream::SqliteValue::Kind;
        const db::RowStream::SqliteValue v = q.sqliteValue(kolumna);
        if (v.kind != Rodzaj::Other && m_jest && v.kind == m_rodzaj && TakaSama(v))
            return m_wartosc;
        m_wartosc = q.value(kolumna);
        m_jest = v.kind != Rodzaj::Other;
        m_rodzaj = v.kind;
        m_liczba = v.integer;
        std::memcpy(&m_bity, &v.real, sizeof m_bity);
        if (v.kind == Rodzaj::Text || v.kind == Rodzaj::Blob) {
            m_bajty.resize(0);
            m_bajty.append(v.bytes);
        }
        return m_wartosc;
    }

private:
    bool TakaSama(const db::RowStream::SqliteValue& v) const
    {
        using Rodzaj = db::RowStream::SqliteValue::Kind;
        switch (v.kind) {
        case Rodzaj::Null: return true;
        case Rodzaj::Integer: return v.integer == m_liczba;
        case Rodzaj::Float: return std::memcmp(&v.real, &m_bity, sizeof m_bity) == 0;
        case Rodzaj::Text:
        case Rodzaj::Blob: return v.bytes == QByteArrayView(m_bajty);
        case Rodzaj::Other: return false;
        }
        return false;
    }

    QVariant m_wartosc;
    bool m_jest = false;
    db::RowStream::SqliteValue::Kind m_rodzaj = db::RowStream::SqliteValue::Kind::Other;
    qint64 m_liczba = 0;
    quint64 m_bity = 0;
    QByteArray m_bajty;
};

// The sum rows of the version are deleted before.
void PrzeliczSumy(PoleceniaLadowania& polecenia, db::Connection* baza, const QString& kod, int idSpraw, bool zPar4)
{
    const QString tabela = TabelaBazyLadowania(kod);
    const QString tabelaSum = tabela + QStringLiteral("SUM");
    // The amount columns of the sums (AR...) and the row columns they add up (R...).
    QStringList sumy, zrodla;
    const QStringList kolumnyWierszy = Kolumny(baza, tabela);
    for (const QString& k : Kolumny(baza, tabelaSum))
        if (k.startsWith(QStringLiteral("AR")) && kolumnyWierszy.contains(k.mid(1))) {
            sumy << k;
            zrodla << k.mid(1);
        }

    QStringList nazwy{QStringLiteral("IDSPRAW"), QStringLiteral("ID_QV"),    QStringLiteral("ID_VEK"), QStringLiteral("ROK"),
                      QStringLiteral("KWARTAL"), QStringLiteral("DZIAL"),   QStringLiteral("ROZDZIAL"), QStringLiteral("STATUS"),
                      QStringLiteral("APAR")};
    nazwy += sumy;

    // One chapter and section of the position rows: its lead columns (one report's rows share
    // them), the control number and the sums; an amount column without a value stays empty, as
    // SUM leaves it. The sums of group g are sumy[g * ileSum ...], of all groups in one array.
    // A chapter and section read as the engine's bytes (non-empty ASCII codes, see KodBezLiter)
    // are kept as those bytes in kodyGrup from kodyOd on and given to the insert as they are, as
    // their texts would be bound; otherwise (kodyOd < 0) dzial and rozdzial hold their values.
    struct Grupa {
        QVariant idQv, idVek, rok, kwartal, dzial, rozdzial;
        qint64 apar = 0;
        qsizetype kodyOd = -1;
        int dlugoscDzialu = 0, dlugoscRozdzialu = 0;
    };
    const qsizetype ileSum = zrodla.size();
    std::vector<double> sumaGrup;
    std::vector<char> jestGrup;
    QByteArray kodyGrup;
    const QVariant idWersji(idSpraw), status(QStringLiteral("1"));
    // A group's row in the insert's parameters from od on, in the order of nazwy. Each value as
    // setValue would take the QVariant made of it.
    const auto wiersz = [&](qsizetype g, const Grupa& grupa, db::RowInserter& zapis, int od) {
        for (const QVariant* v : {&idWersji, &grupa.idQv, &grupa.idVek, &grupa.rok, &grupa.kwartal})
            zapis.setValue(od++, *v);
        if (grupa.kodyOd >= 0) {
            const char* kody = kodyGrup.constData() + grupa.kodyOd;
            zapis.setUtf8Text(od++, QByteArrayView(kody, grupa.dlugoscDzialu));
            zapis.setUtf8Text(od++, QByteArrayView(kody + grupa.dlugoscDzialu, grupa.dlugoscRozdzialu));
        } else {
            zapis.setValue(od++, grupa.dzial);
            zapis.setValue(od++, grupa.rozdzial);
        }
        zapis.setValue(od++, status);
        // The digits QString::number gives.
        char cyfry[24];
        const std::to_chars_result apar = std::to_chars(cyfry, cyfry + sizeof cyfry, grupa.apar);
        zapis.setUtf8Text(od++, QByteArrayView(cyfry, apar.ptr - cyfry));
        for (size_t i = size_t(g * ileSum), koniec = i + size_t(ileSum); i < koniec; ++i) {
            if (jestGrup[i])
                zapis.setDouble(od++, sumaGrup[i]);
            else
                zapis.setNull(od++);
        }
    };

    // The rows in the order of the table's index, so that the amounts add up in the order SUM
    // would take them; read straight from the engine, each value only when it is asked for (a
    // report's rows were most of the load's reading when every row was copied whole). The groups
    // are kept until the last row: with tylkoKody a row whose chapter, section or paragraph is
    // not a code (KodBezLiter) ends the reading, false, and nothing is written.
    std::vector<Grupa> grupy;
    // The lead columns' values (ID_QV ... ROZDZIAL), each made again only when it changes.
    WartoscKolumny prowadzace[6];
    const auto czytaj = [&](const QString& porzadek, bool tylkoKody) {
        grupy.clear();
        sumaGrup.clear();
        jestGrup.clear();
        kodyGrup.clear();
        const QString sql = QStringLiteral("SELECT ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, PAR4%1 FROM %2 WHERE IDSPRAW = :IDSPRAW "
                                           "AND STATUS = '0' ORDER BY %3")
                                .arg(zrodla.isEmpty() ? QString() : QStringLiteral(", ") + zrodla.join(QStringLiteral(", ")), tabela, porzadek);
        db::RowStream q(baza, polecenia.Odczyt(baza, sql), sql, {{QStringLiteral("IDSPRAW"), idSpraw}});
        // The group's chapter and section, each compared by itself: joined into one key, a
        // chapter and section could read as another pair's.
        QString dzialGrupy, rozdzialGrupy;
        // With tylkoKody (the embedded file only) the codes are read as the engine's bytes: a code
        // is ASCII, so its bytes compare and read as its text does, with no value made per row.
        QByteArray bajtyDzialu, bajtyRozdzialu;
        while (q.next()) {
            bool nowa = false;
            int liczba = 0;
            // The control number of a new group's chapter and section.
            qint64 liczbaGrupy = 0;
            if (tylkoKody) {
                QByteArrayView kody[4];
                for (int k = 0; k < 4; ++k)
                    if (!q.sqliteText(4 + k, &kody[k]) || !KodBezLiter(kody[k]))
                        return false;
                nowa = grupy.empty() || kody[0] != bajtyDzialu || kody[1] != bajtyRozdzialu;
                if (nowa) {
                    // Emptied with their room kept: a new chapter or section needs no allocation.
                    bajtyDzialu.resize(0);
                    bajtyDzialu.append(kody[0]);
                    bajtyRozdzialu.resize(0);
                    bajtyRozdzialu.append(kody[1]);
                    // Liczba of the chapter's and the section's text, read from their bytes.
                    liczbaGrupy = qint64(LiczbaKodow(kody[0], {})) + LiczbaKodow(kody[1], {});
                }
                liczba = LiczbaKodow(kody[2], zPar4 ? kody[3] : QByteArrayView());
            } else {
                const QVariant dzial = q.value(4), rozdzial = q.value(5), par = q.value(6), par4 = q.value(7);
                const QString kodDzialu = dzial.toString(), kodRozdzialu = rozdzial.toString();
                nowa = grupy.empty() || kodDzialu != dzialGrupy || kodRozdzialu != rozdzialGrupy;
                if (nowa) {
                    dzialGrupy = kodDzialu;
                    rozdzialGrupy = kodRozdzialu;
                    liczbaGrupy = qint64(Liczba(dzial)) + Liczba(rozdzial);
                }
                liczba = LiczbaTekstu(par.toString().trimmed() + (zPar4 ? par4.toString().trimmed() : QString()));
            }
            if (nowa) {
                Grupa nowaGrupa{prowadzace[0].Z(q, 0), prowadzace[1].Z(q, 1), prowadzace[2].Z(q, 2), prowadzace[3].Z(q, 3), {}, {},
                                liczbaGrupy};
                // An empty code may be a NULL: its value is made.
                if (tylkoKody && !bajtyDzialu.isEmpty() && !bajtyRozdzialu.isEmpty()) {
                    nowaGrupa.kodyOd = kodyGrup.size();
                    nowaGrupa.dlugoscDzialu = int(bajtyDzialu.size());
                    nowaGrupa.dlugoscRozdzialu = int(bajtyRozdzialu.size());
                    kodyGrup.append(bajtyDzialu).append(bajtyRozdzialu);
                } else {
                    nowaGrupa.dzial = prowadzace[4].Z(q, 4);
                    nowaGrupa.rozdzial = prowadzace[5].Z(q, 5);
                }
                grupy.push_back(std::move(nowaGrupa));
                sumaGrup.resize(sumaGrup.size() + size_t(ileSum), 0.0);
                jestGrup.resize(jestGrup.size() + size_t(ileSum), 0);
            }
            Grupa& grupa = grupy.back();
            grupa.apar += liczba;
            double* suma = sumaGrup.data() + (grupy.size() - 1) * size_t(ileSum);
            char* jest = jestGrup.data() + (grupy.size() - 1) * size_t(ileSum);
            // Most amount columns of a row are empty, and the rest numbers: a value is made only
            // for a text.
            for (qsizetype i = 0; i < ileSum; ++i) {
                const int kolumna = int(8 + i);
                double kwota = 0;
                const db::RowStream::Number jaka = q.sqliteNumber(kolumna, &kwota);
                if (jaka == db::RowStream::Number::Null)
                    continue;
                if (jaka == db::RowStream::Number::Other) {
                    if (q.isNull(kolumna))
                        continue;
                    kwota = q.value(kolumna).toDouble();
                }
                suma[i] += kwota;
                jest[i] = 1;
            }
        }
        return true;
    };
    const QString porzadekPolski = QStringLiteral("DZIAL, ROZDZIAL, PAR, PAR4, IDD");
    // In the embedded file the index's own collation orders codes as the Polish order does
    // (SqlitePolish.cpp): the rows then come from the index as they stand, with no sort by the
    // Polish collation. A chapter, section or paragraph of any other text reads them again in
    // the Polish order.
    const QString porzadekIndeksu = QStringLiteral("DZIAL COLLATE %1, ROZDZIAL COLLATE %1, PAR COLLATE %1, PAR4 COLLATE %1, IDD")
                                        .arg(QLatin1String(db::kSqliteTextCollation));
    if (baza->isServer() || !czytaj(porzadekIndeksu, true))
        czytaj(porzadekPolski, false);
    WstawWiersze(polecenia, baza, tabelaSum, nazwy, qsizetype(grupy.size()),
                 [&](qsizetype i, db::RowInserter& zapis, int od) { wiersz(i, grupy[size_t(i)], zapis, od); });
}

} // namespace

void TdtmUnArchQV::UsunWierszeWersji(const QString& tabela, int idSpraw)
{
    if (idSpraw == m_wersjaNowa && !m_tabeleNowejWersji.contains(tabela)) {
        m_tabeleNowejWersji.insert(tabela);
        return;
    }
    Polecenia().Wykonaj(dtmMainQV->DB_QV(), QStringLiteral("DELETE FROM %1 WHERE IDSPRAW = ?").arg(tabela), {idSpraw});
}

bool TdtmUnArchQV::PrzepiszWiersz(const QString& kod, int idSpraw)
{
    const QString tabelaBufora = TabelaBuforaLadowania(kod), tabela = TabelaBazyLadowania(kod);
    if (tabelaBufora.isEmpty() || tabela.isEmpty())
        return false;
    db::Connection* baza = dtmMainQV->DB_QV();
    UsunWierszeWersji(tabela, idSpraw);
    const QString klucz = Kolumny(m_dbi, tabelaBufora).value(0);
    const QList<QVariantMap> wiersze =
        WierszeBufora(Polecenia(), m_dbi, tabelaBufora, m_bufId, QStringLiteral("IDSPRAW = ?"), {PoleBufora("IDSPRAW")}, klucz);
    if (!wiersze.isEmpty())
        WstawKopie(Polecenia(), baza, tabela, wiersze.last(), {{QStringLiteral("IDSPRAW"), idSpraw}});
    return true;
}

bool TdtmUnArchQV::PrzepiszWiersze(const QString& kod, int idSpraw)
{
    const QString tabelaBufora = TabelaBuforaLadowania(kod), tabela = TabelaBazyLadowania(kod);
    if (tabelaBufora.isEmpty() || tabela.isEmpty())
        return false;
    db::Connection* baza = dtmMainQV->DB_QV();
    UsunWierszeWersji(tabela, idSpraw);
    KopiujWiersze(Polecenia(), baza, m_dbi, m_bufId, tabelaBufora, tabela, PoleBufora("IDSPRAW").toInt(), {{QStringLiteral("IDSPRAW"), idSpraw}},
                  TabelaBuforaWBazie(tabelaBufora));
    if (kod == u"D" || kod == u"W") {
        const QString rok = PoleBufora("ROK").toString().trimmed();
        UsunWierszeWersji(tabela + QStringLiteral("SUM"), idSpraw);
        PrzeliczSumy(Polecenia(), baza, kod, idSpraw, kod == u"W" || CzyDOd2004(rok, QString(), kod));
    }
    return true;
}

bool TdtmUnArchQV::PrzepiszZ(int idSpraw)
{
    if (!PrzepiszWiersz(QStringLiteral("Z"), idSpraw))
        return false;
    for (const char* kod : {"ZKZ", "ZPW", "ZKP", "ZZB", "ZJEDNOSTKI"})
        if (!PrzepiszWiersze(QLatin1String(kod), idSpraw))
            return false;
    return true;
}

bool TdtmUnArchQV::PrzepiszN(int idSpraw)
{
    return PrzepiszWiersze(QStringLiteral("N"), idSpraw) && PrzepiszWiersze(QStringLiteral("NB"), idSpraw);
}

bool TdtmUnArchQV::PrzepiszPRBZ(int idSpraw)
{
    return PrzepiszWiersz(QStringLiteral("PRBZ"), idSpraw) && PrzepiszWiersz(QStringLiteral("PRBZF"), idSpraw) &&
           PrzepiszWiersze(QStringLiteral("PRBZK"), idSpraw) && PrzepiszWiersze(QStringLiteral("PRBZP"), idSpraw);
}

bool TdtmUnArchQV::PrzepiszUwagi(int idSpraw)
{
    db::Connection* baza = dtmMainQV->DB_QV();
    UsunWierszeWersji(QStringLiteral("QVUWAGI"), idSpraw);
    KopiujWiersze(Polecenia(), baza, m_dbi, m_bufId, QStringLiteral("BUF_QVUWAGI"), QStringLiteral("QVUWAGI"), PoleBufora("IDSPRAW").toInt(),
                  {{QStringLiteral("IDSPRAW"), idSpraw}, {QStringLiteral("IDU"), 0}}, TabelaBuforaWBazie(QStringLiteral("BUF_QVUWAGI")));
    return true;
}

bool TdtmUnArchQV::ZapiszNaglowekIDane()
{
    db::Connection* baza = dtmMainQV->DB_QV();
    const int idSpraw = m_idWersji;
    const int idBufora = PoleBufora("IDSPRAW").toInt();
    QSqlQuery& v = Polecenia().Wykonaj(baza, QStringLiteral("SELECT TYPSPR, WERSJA, PODTYP, CZAST FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {idSpraw});
    if (!v.next())
        throw Exception(QStringLiteral("Brak wersji sprawozdania %1.").arg(idSpraw));
    const QString typ = v.value(0).toString().trimmed();
    const int wersjaB = PoleBufora("WERSJA").toInt();
    int wersja = v.value(1).toInt();
    if (wersja < wersjaB) {
        wersja = wersjaB;
        Polecenia().Wykonaj(baza, QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = ? WHERE ID_QV = ? AND ID_VEK = ? AND ROK = ? AND OKRES = ? AND OKRES2 = ? "
                                  "AND TYPSPR = ? AND PODTYP = ? AND CZAST = ?"),
                   {wersja, PoleBufora("ID_QV").toInt(), PoleBufora("ID_VEK").toInt(), PoleBufora("ROK"), PoleBufora("OKRES"),
                    PoleBufora("OKRES2").toInt(), typ, v.value(2).toInt(), v.value(3).toInt()});
    }

    // The header's columns from the buffer.
    const QStringList kolumny = Kolumny(baza, QStringLiteral("QVSPRAWOZD"));
    QStringList ustaw{QStringLiteral("WERSJA = ?")};
    QVariantList wartosci{wersja};
    for (qsizetype i = 1; i < kolumny.size(); ++i) {
        const QString& k = kolumny[i];
        if (k == u"TYPSPR" || k == u"DATAWYSLANIA" || k == u"PODTYP" || k == u"WERSJA" || !Buforowany().contains(k))
            continue;
        ustaw << k + QStringLiteral(" = ?");
        wartosci << Buforowany().value(k);
    }
    Polecenia().Wykonaj(baza, QStringLiteral("UPDATE QVSPRAWOZD SET %1 WHERE IDSPRAW = ?").arg(ustaw.join(QStringLiteral(", "))), wartosci + QVariantList{idSpraw});

    // Parameters with the export and import dates.
    UsunWierszeWersji(QStringLiteral("QVSPRAWOZDPARAMS"), idSpraw);
    for (const QVariantMap& p : WierszeBufora(Polecenia(), m_dbi, QStringLiteral("BUF_QVSPRAWOZDPARAMS"), m_bufId, QStringLiteral("IDSPRAW = ?"),
                                              {idBufora}, QStringLiteral("IDSPRAWOZDPARAMS"))) {
        const QString nazwa = p.value(QStringLiteral("NAZWA")).toString().trimmed();
        if (nazwa != u"DATA_EKPORT" && nazwa != u"DATA_IMPORT")
            WstawKopie(Polecenia(), baza, QStringLiteral("QVSPRAWOZDPARAMS"), p, {{QStringLiteral("IDSPRAW"), idSpraw}});
    }
    const QString parametr = QStringLiteral("INSERT INTO QVSPRAWOZDPARAMS (IDSPRAW, NAZWA, WARTOSC, OPIS) VALUES (?, ?, ?, ?)");
    Polecenia().Wykonaj(baza, parametr, {idSpraw, QStringLiteral("DATA_EKPORT"), DzienSeryjny(PoleBufora("DATAWYSLANIA")),
                          QStringLiteral("Data eksportu sprawozdania z jednostki")});
    Polecenia().Wykonaj(baza, parametr, {idSpraw, QStringLiteral("DATA_IMPORT"), DzienSeryjny(QDate::currentDate()), QStringLiteral("Data importu  sprawozdania")});

    // Errors.
    UsunWierszeWersji(QStringLiteral("QVBLEDY"), idSpraw);
    for (const QVariantMap& b :
         WierszeBufora(Polecenia(), m_dbi, QStringLiteral("BUF_QVBLEDY"), m_bufId, QStringLiteral("IDSPRAW = ?"), {idBufora}, QStringLiteral("IDSPRAW, POLE, IDBL")))
        WstawKopie(Polecenia(), baza, QStringLiteral("QVBLEDY"), b, {{QStringLiteral("IDSPRAW"), idSpraw}});

    // Position rows by the stored type.
    static const QStringList zbiory{QStringLiteral("D"),  QStringLiteral("W"),  QStringLiteral("RB30"), QStringLiteral("RB31"),
                                    QStringLiteral("RB32"), QStringLiteral("RB33"), QStringLiteral("ZS"),  QStringLiteral("FJ"),
                                    QStringLiteral("WS"), QStringLiteral("NWS"), QStringLiteral("UN"),   QStringLiteral("UZ"),
                                    QStringLiteral("ZN"), QStringLiteral("RB50"), QStringLiteral("RBZZ"), QStringLiteral("RB34")};
    static const QStringList pojedyncze{QStringLiteral("P"), QStringLiteral("U"), QStringLiteral("ST"), QStringLiteral("PRBN")};
    if (typ == u"Z")
        PrzepiszZ(idSpraw);
    else if (typ == u"N" && CzyPostac2008(QStringLiteral("N")))
        PrzepiszN(idSpraw);
    else if (typ == u"F") {
        if (PrzepiszWiersz(typ, idSpraw))
            PrzepiszWiersze(QStringLiteral("F2UZUPELNIENIE"), idSpraw);
    } else if (typ == u"N")
        PrzepiszWiersz(typ, idSpraw);
    else if (typ == u"PRBZ")
        PrzepiszPRBZ(idSpraw);
    else if (zbiory.contains(typ)) {
        if (PrzepiszWiersze(typ, idSpraw) && typ == u"RBZZ")
            PrzepiszWiersze(QStringLiteral("RBZZDU"), idSpraw);
    } else if (pojedyncze.contains(typ))
        PrzepiszWiersz(typ, idSpraw);
    else if ((typ == u"BILJ" || typ == u"BILL") && !PrzepiszBilans(typ, idSpraw))
        return false;
    if (typ == u"ZS" || typ == u"FJ")
        PrzepiszUwagi(idSpraw);

    // The dates the unit left empty, the marker and the data source.
    QSqlQuery& n = Polecenia().Wykonaj(baza, QStringLiteral("SELECT DAT_SKW, DATAROZP, ZDARZIMP, ZRODLODAN FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {idSpraw});
    n.next();
    QStringList zmiany{QStringLiteral("ZDARZIMP = 2")};
    QVariantList nowe;
    if (!Data(n.value(0)).isValid() && !TabelaBazyLadowania(typ).isEmpty()) {
        QSqlQuery& m = Polecenia().Wykonaj(baza, QStringLiteral("SELECT MAX(DAT_SKW) FROM %1 WHERE IDSPRAW = ?").arg(TabelaBazyLadowania(typ)), {idSpraw});
        if (m.next() && !m.value(0).isNull()) {
            zmiany << QStringLiteral("DAT_SKW = ?");
            nowe << m.value(0);
        }
    }
    if (!Data(n.value(1)).isValid()) {
        zmiany << QStringLiteral("DATAROZP = ?");
        nowe << QDate::currentDate();
    }
    if (n.value(2).toInt() == 1) {
        zmiany << QStringLiteral("DATAZAK = NULL") << QStringLiteral("STAMP = ?");
        nowe << QStringLiteral("wersja robocza");
    }
    if (CaleArchiwum) {
        zmiany << QStringLiteral("ZRODLODAN = ?");
        nowe << QStringLiteral("Z");
    } else if (n.value(3).toString().trimmed().isEmpty()) {
        zmiany << QStringLiteral("ZRODLODAN = ?");
        nowe << QStringLiteral("D");
    }
    Polecenia().Wykonaj(baza, QStringLiteral("UPDATE QVSPRAWOZD SET %1 WHERE IDSPRAW = ?").arg(zmiany.join(QStringLiteral(", "))), nowe + QVariantList{idSpraw});

    PrzepiszPodpisujacych(Polecenia(), baza, m_dbi, m_bufId, idBufora, idSpraw);
    // An overwrite replaces the XML and signature rows of the version.
    UsunWierszeWersji(QStringLiteral("QVSPRAWOZDEPODPIS"), idSpraw);
    UsunWierszeWersji(QStringLiteral("QVSPRAWOZDXML"), idSpraw);
    if (!PrzepiszPodpisyXml(idSpraw, idBufora))
        throw Exception(QStringLiteral("Nie udało się przepisać podpisów sprawozdania."));
    return true;
}
