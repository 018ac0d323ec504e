// Applying the unit matching to the buffer tables of the slice and undoing it. Each unit id is
// rewritten by one statement per table, all in one transaction; the statements are ordered so
// that no row is rewritten twice: an id goes to its new value only once no row still waiting for
// its own rewrite holds that value, and a cycle (5 -> 7, 7 -> 5) first parks one id on a value
// no row of the slice holds.

#include "dtmUnArchQV.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"

#include "PoleceniaLadowania.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The tables whose unit ids the matching rewrites, in this order.
const char* const kTabeleDopasowania[] = {
    "BUF_QVOBS",    "BUF_QVSPRAWOZD", "BUF_QVSPRAWPLAN", "BUF_QVD2",     "BUF_QVW2",     "BUF_QVN2",
    "BUF_QVN21",    "BUF_QVN21B",     "BUF_QVNWS",       "BUF_QVP2",     "BUF_QVU2",     "BUF_QVRBST",
    "BUF_QVZS",     "BUF_QVFJ",       "BUF_QVWS",        "BUF_QVZ2",     "BUF_QVZ2KZ",   "BUF_QVZ2PW",
    "BUF_QVZ2KP",   "BUF_QVZ2JEDNOSTKI", "BUF_QVZ2ZB",   "BUF_QVUN",     "BUF_QVUZ",     "BUF_QVZN2",
    "BUF_QVRB30",   "BUF_QVRB31",     "BUF_QVRB32",      "BUF_QVRB33",   "BUF_QVRB34",   "BUF_QVRB50",
    "BUF_QVRBZZ",   "BUF_QVRBZZDU",   "BUF_QVPRBZK",     "BUF_QVPRBN",   "BUF_QVPRBZE",  "BUF_QVPRBZF",
    "BUF_QVPRBZP",  "BUF_QVBILJ",     "BUF_QVBILPOZ",    "BUF_QVUWAGI"};

// One id of one table: its rows go from `z` to `na`, with these REGON texts when `regony`.
struct ZmianaIdJednostki {
    int z;
    int na;
    bool regony;
    QString regon, regon2;
};

} // namespace

// The matching's view of the buffer's tables, learnt once per opening of the buffer connection:
// which of the tables exist and which carry REGON and REGON_2, the statements that ask all of them
// at once which hold rows of the slice and which unit ids they hold, and the rewrites, kept
// prepared by the matching's statements (on the server for the transaction they run in). Asking
// forty tables one by one at every archive prepared forty statements and read forty column lists,
// most of them for tables the archive never filled.
class TdtmUnArchQV::TabeleDopasowania {
public:
    struct Tabela {
        QString nazwa;
        bool maRegon = false, maRegon2 = false;
    };

    TabeleDopasowania(db::Connection* baza, ladowanie::PoleceniaLadowania& polecenia)
        : m_baza(baza), m_polecenia(polecenia), m_otwarcie(baza->openGeneration())
    {
        QStringList pytania, niepuste;
        for (const char* nazwa : kTabeleDopasowania) {
            const QString tabela = QString::fromLatin1(nazwa);
            // A table that is not there has no columns.
            const QStringList kolumny = baza->columns(tabela);
            if (kolumny.isEmpty())
                continue;
            const QString t = db::Connection::sqlTableName(tabela);
            pytania << QStringLiteral("SELECT DISTINCT %1, ID_QV FROM %2 WHERE BUF_ID = ? AND ID_QV IS NOT NULL").arg(m_tabele.size()).arg(t);
            niepuste << QStringLiteral("SELECT %1 WHERE EXISTS (SELECT 1 FROM %2 WHERE BUF_ID = ?)").arg(m_tabele.size()).arg(t);
            m_tabele.append({tabela, kolumny.contains(QStringLiteral("REGON"), Qt::CaseInsensitive),
                             kolumny.contains(QStringLiteral("REGON_2"), Qt::CaseInsensitive)});
        }
        m_sqlObecnych = pytania.join(QStringLiteral(" UNION ALL "));
        m_sqlNiepustych = niepuste.join(QStringLiteral(" UNION ALL "));
    }

    bool Aktualne(const db::Connection* baza) const { return baza == m_baza && baza->openGeneration() == m_otwarcie; }
    const QList<Tabela>& Tabele() const { return m_tabele; }

    // What the slice holds in one table: its unit ids and, in the embedded file, those of the ids
    // kept with their REGONs whose rows all hold these REGONs already (their rewrite would change
    // nothing). In the embedded file, when every unit keeps its id, only the ids with rows to
    // rewrite.
    struct Obecne {
        QSet<int> ids;
        QSet<int> bezZmian;
    };

    // Per table (by its place in Tabele()) what the slice holds in it; no entry for a table that
    // holds none.
    QHash<int, Obecne> ObecneWTabelach(int bufId, const QList<ZmianaIdJednostki>& zmiany)
    {
        QHash<int, Obecne> out;
        if (m_tabele.isEmpty())
            return out;
        // The server answers the one statement in one round trip, and writes every row of a kept
        // unit anyway.
        if (m_baza->isServer()) {
            QSqlQuery& q = Uruchom(m_sqlObecnych, QVariantList(m_tabele.size(), bufId));
            while (q.next())
                out[q.value(0).toInt()].ids.insert(q.value(1).toInt());
            q.finish();
            return out;
        }
        // In the embedded file an archive fills a few of the forty tables, and the distinct ids of
        // an empty one still cost a temporary tree each: the tables holding rows of the slice are
        // asked first, their ids then.
        QList<int> niepuste;
        {
            QSqlQuery& q = Uruchom(m_sqlNiepustych, QVariantList(m_tabele.size(), bufId));
            while (q.next())
                niepuste << q.value(0).toInt();
            q.finish();
        }
        if (niepuste.isEmpty())
            return out;
        // A matching that keeps every unit's id (each unit matched to itself, the usual case)
        // rewrites only the rows whose REGONs differ from those it writes, and no rewrite waits
        // for another: whether a table holds such rows of a unit is asked without the list of
        // every id the table holds, and the asking stops at the first such row.
        if (TylkoZachowane(zmiany))
            if (const auto zachowane = ZachowaneZRegonami(zmiany); zachowane.size() <= kNajwiecejZachowanych)
                return ZInnymiRegonami(bufId, niepuste, zachowane);
        // The same pass tells, per kept unit, whether any of its rows holds other REGONs than its
        // rewrite writes, by the rewrite's own comparison: a unit whose rows all hold them already
        // (a unit matched to itself, the usual case) is not gone over a second time to find that
        // its rewrite changes nothing.
        const QList<const ZmianaIdJednostki*> zachowane = ZachowaneZRegonami(zmiany);
        QStringList pytania;
        QVariantList wartosci;
        for (int numer : std::as_const(niepuste)) {
            const Tabela& tabela = m_tabele.at(numer);
            QString inne = QStringLiteral("0");
            if ((tabela.maRegon || tabela.maRegon2) && !zachowane.isEmpty()) {
                inne = QStringLiteral("CASE ID_QV");
                for (const ZmianaIdJednostki* z : zachowane) {
                    inne += QStringLiteral(" WHEN ? THEN NOT (%1)").arg(TakieSameRegony(tabela));
                    wartosci << z->z << z->na;
                    if (tabela.maRegon)
                        wartosci << z->regon;
                    if (tabela.maRegon2)
                        wartosci << z->regon2;
                }
                inne += QStringLiteral(" ELSE 0 END");
            }
            pytania << QStringLiteral("SELECT DISTINCT %1, ID_QV, %2 FROM %3 WHERE BUF_ID = ? AND ID_QV IS NOT NULL")
                           .arg(numer)
                           .arg(inne, db::Connection::sqlTableName(tabela.nazwa));
            wartosci << bufId;
        }
        const QString sql = pytania.join(QStringLiteral(" UNION ALL "));
        QSqlQuery& q = Uruchom(sql, wartosci);
        QHash<int, QSet<int>> inneRegony;
        while (q.next()) {
            out[q.value(0).toInt()].ids.insert(q.value(1).toInt());
            if (q.value(2).toInt() != 0)
                inneRegony[q.value(0).toInt()].insert(q.value(1).toInt());
        }
        q.finish();
        for (auto it = out.begin(); it != out.end(); ++it)
            for (const ZmianaIdJednostki* z : zachowane)
                if (it->ids.contains(z->z) && !inneRegony.value(it.key()).contains(z->z))
                    it->bezZmian.insert(z->z);
        return out;
    }

    // Rewrites the unit ids of one table (by its place in Tabele()); `obecne` is what the slice
    // holds in it. True when a row was rewritten.
    bool Przepisz(int tabela, const Obecne& obecne, int bufId, const QList<ZmianaIdJednostki>& zmiany);

private:
    // Above this many units kept with their REGONs the question per table and unit grows long:
    // the ids are read as for any other matching.
    static constexpr qsizetype kNajwiecejZachowanych = 8;

    // Every change keeps its id, and no id has two.
    static bool TylkoZachowane(const QList<ZmianaIdJednostki>& zmiany)
    {
        QSet<int> ids;
        for (const ZmianaIdJednostki& z : zmiany) {
            if (z.z != z.na || ids.contains(z.z))
                return false;
            ids.insert(z.z);
        }
        return true;
    }

    // In the embedded file, per table of `niepuste`: the kept units some of whose rows hold other
    // REGONs than their rewrite writes, by the rewrite's own comparison; no entry for a table
    // without such rows.
    QHash<int, Obecne> ZInnymiRegonami(int bufId, const QList<int>& niepuste, const QList<const ZmianaIdJednostki*>& zachowane)
    {
        QHash<int, Obecne> out;
        QStringList pytania;
        QVariantList wartosci;
        for (int numer : niepuste) {
            const Tabela& tabela = m_tabele.at(numer);
            if (!tabela.maRegon && !tabela.maRegon2)
                continue;
            for (qsizetype i = 0; i < zachowane.size(); ++i) {
                const ZmianaIdJednostki* z = zachowane.at(i);
                pytania << QStringLiteral("SELECT %1, %2 WHERE EXISTS (SELECT 1 FROM %3 WHERE BUF_ID = ? AND ID_QV = ? AND NOT (%4))")
                               .arg(QString::number(numer), QString::number(i), db::Connection::sqlTableName(tabela.nazwa),
                                    TakieSameRegony(tabela));
                wartosci << bufId << z->z << z->na;
                if (tabela.maRegon)
                    wartosci << z->regon;
                if (tabela.maRegon2)
                    wartosci << z->regon2;
            }
        }
        if (pytania.isEmpty())
            return out;
        const QString sql = pytania.join(QStringLiteral(" UNION ALL "));
        QSqlQuery& q = Uruchom(sql, wartosci);
        while (q.next())
            out[q.value(0).toInt()].ids.insert(zachowane.at(q.value(1).toInt())->z);
        q.finish();
        return out;
    }

    // The changes that keep their unit's id and write its REGONs, of ids no other change names.
    static QList<const ZmianaIdJednostki*> ZachowaneZRegonami(const QList<ZmianaIdJednostki>& zmiany)
    {
        QHash<int, int> ileRazy;
        for (const ZmianaIdJednostki& z : zmiany)
            ++ileRazy[z.z];
        QList<const ZmianaIdJednostki*> out;
        for (const ZmianaIdJednostki& z : zmiany)
            if (z.z == z.na && z.regony && ileRazy.value(z.z) == 1)
                out << &z;
        return out;
    }

    // In the embedded file: a row of the unit holds exactly these values, byte for byte (its id,
    // then the REGONs of the table, one placeholder each).
    static QString TakieSameRegony(const Tabela& tabela)
    {
        QString takieSame = QStringLiteral("ID_QV = ?");
        if (tabela.maRegon)
            takieSame += QStringLiteral(" AND REGON IS ? COLLATE BINARY");
        if (tabela.maRegon2)
            takieSame += QStringLiteral(" AND REGON_2 IS ? COLLATE BINARY");
        return takieSame;
    }

    // The statement of the text run with the values bound, its rows to read.
    QSqlQuery& Uruchom(const QString& sql, const QVariantList& wartosci) { return m_polecenia.Wykonaj(m_baza, sql, wartosci); }
    // True when the statement changed a row (or the engine does not tell).
    bool Wykonaj(const QString& sql, const QVariantList& wartosci)
    {
        const QSqlQuery& q = Uruchom(sql, wartosci);
        return m_baza->isServer() || q.numRowsAffected() != 0;
    }

    db::Connection* m_baza;
    ladowanie::PoleceniaLadowania& m_polecenia;
    quint64 m_otwarcie;
    QList<Tabela> m_tabele;
    QString m_sqlObecnych;
    QString m_sqlNiepustych;
};

bool TdtmUnArchQV::TabeleDopasowania::Przepisz(int numer, const Obecne& obecne, int bufId, const QList<ZmianaIdJednostki>& zmiany)
{
    const Tabela& tabela = m_tabele[numer];
    const bool maRegon = tabela.maRegon;
    const bool maRegon2 = tabela.maRegon2;
    const QString t = db::Connection::sqlTableName(tabela.nazwa);

    QList<ZmianaIdJednostki> czeka;
    QSet<int> zajete;
    int parking = 0;
    for (int id : obecne.ids)
        parking = std::min(parking, id);
    // A unit kept with its REGONs waits unless all its rows hold them already (the server does not
    // tell: there it always waits).
    for (const ZmianaIdJednostki& z : zmiany) {
        parking = std::min(parking, z.na);
        const bool zmienia = z.z != z.na || (z.regony && (maRegon || maRegon2) && !obecne.bezZmian.contains(z.z));
        if (obecne.ids.contains(z.z) && zmienia) {
            czeka << z;
            zajete.insert(z.z);
        }
    }
    --parking;
    // On the server every waiting id counts as rewritten; in the embedded file only the rows the
    // statements changed.
    bool przepisane = m_baza->isServer() && !czeka.isEmpty();

    QString ustaw = QStringLiteral("ID_QV = ?");
    if (maRegon)
        ustaw += QStringLiteral(", REGON = ?");
    if (maRegon2)
        ustaw += QStringLiteral(", REGON_2 = ?");
    QString sqlRegony = QStringLiteral("UPDATE %1 SET %2 WHERE BUF_ID = ? AND ID_QV = ?").arg(t, ustaw);
    // A unit that keeps its id and REGONs (a unit matched to itself, the usual case) would have
    // every row of it rewritten with the values it holds, and a thousand position rows an archive
    // with their indexes. In the embedded file a row that already holds exactly these values, byte
    // for byte, is left as it is: nothing of what is stored changes, and a matching that changes
    // nothing writes nothing. (On the server the same text with trailing spaces compares equal,
    // so there every row is written.)
    const bool pominTakieSame = !m_baza->isServer();
    if (pominTakieSame)
        sqlRegony += QStringLiteral(" AND NOT (%1)").arg(TakieSameRegony(tabela));
    const QString sqlId = QStringLiteral("UPDATE %1 SET ID_QV = ? WHERE BUF_ID = ? AND ID_QV = ?").arg(t);

    while (!czeka.isEmpty()) {
        const auto gotowa = std::find_if(czeka.begin(), czeka.end(), [&](const ZmianaIdJednostki& z) { return z.na == z.z || !zajete.contains(z.na); });
        if (gotowa == czeka.end()) {
            // Every waiting id goes where another one still is: park one of them.
            ZmianaIdJednostki& z = czeka.first();
            przepisane |= Wykonaj(sqlId, {parking, bufId, z.z});
            zajete.remove(z.z);
            zajete.insert(parking);
            z.z = parking--;
            continue;
        }
        const ZmianaIdJednostki z = *gotowa;
        czeka.erase(gotowa);
        if (z.regony) {
            QVariantList nowe{z.na};
            if (maRegon)
                nowe << z.regon;
            if (maRegon2)
                nowe << z.regon2;
            QVariantList wartosci = nowe;
            wartosci << bufId << z.z;
            if (pominTakieSame)
                wartosci += nowe;
            przepisane |= Wykonaj(sqlRegony, wartosci);
        } else {
            przepisane |= Wykonaj(sqlId, {z.na, bufId, z.z});
        }
        zajete.remove(z.z);
    }
    return przepisane;
}

bool TdtmUnArchQV::ZatwierdzDopasowanie()
{
    db::MemTable& m = *MemQV;
    const db::Bookmark kursor = m.GetBookmark();
    m.DisableControls();
    const int fId = m.fieldIndex(QStringLiteral("ID_QV")), fNowy = m.fieldIndex(QStringLiteral("ID_QV_New"));

    // A register unit stays with the first row that holds it; what an earlier apply numbered
    // negative is numbered again, -1 for the first row without counterpart.
    QSet<int> zajete;
    QSet<int> wTabeli;
    int nowy = 0;
    for (m.First(); !m.Eof(); m.Next()) {
        wTabeli.insert(m.Fields(fId).AsInteger());
        const int id = m.Fields(fNowy).AsInteger();
        if (id >= 1 && !zajete.contains(id)) {
            zajete.insert(id);
            continue;
        }
        m.Edit();
        if (id >= 1) {
            for (const char* pole : {"NAZWA_New", "REGON_New", "REGON_2_New"})
                m.FieldByName(QString::fromLatin1(pole)).Clear();
            m.FieldByName(QStringLiteral("ZMIANA")).SetAsBoolean(true);
        }
        m.Fields(fNowy).SetAsInteger(--nowy);
        m.Post();
    }

    QList<PrzeniesienieJednostki> zmiany;
    for (m.First(); !m.Eof(); m.Next())
        zmiany.append({m.Fields(fId).AsInteger(), m.Fields(fNowy).AsInteger(), !m.FieldByName(QStringLiteral("ZMIANA_REGONU")).AsBoolean(),
                       m.FieldByName(QStringLiteral("REGON")).AsString(), m.FieldByName(QStringLiteral("REGON_2")).AsString(),
                       m.FieldByName(QStringLiteral("REGON_New")).AsString(), m.FieldByName(QStringLiteral("REGON_2_New")).AsString()});
    if (m.BookmarkValid(kursor))
        m.GotoBookmark(kursor);
    m.EnableControls();

    bool odczytane = false;
    try {
        // The units dropped from the matching: fresh negative ids keep their reports from loading.
        ladowanie::PoleceniaLadowania& polecenia = PoleceniaWczytania();
        const auto zakoncz = qScopeGuard([&polecenia] { polecenia.Zakoncz(); });
        QSqlQuery& q = polecenia.Wykonaj(
            m_dbi, QStringLiteral("SELECT DISTINCT ID_QV FROM BUF_QVOBS WHERE BUF_ID = ? AND ID_QV IS NOT NULL ORDER BY ID_QV"), {m_bufId});
        while (q.next())
            if (!wTabeli.contains(q.value(0).toInt()))
                zmiany.append({q.value(0).toInt(), --nowy, false, {}, {}, {}, {}});
        q.finish();
        odczytane = true;
    } catch (const db::Error&) {
    }
    if (!odczytane || !PrzepiszJednostkiBufora(zmiany, false)) {
        PokazKomunikat(QStringLiteral("Operacja dopasowania nie powiodła się !"), 0x2 | 0x10);
        return false;
    }
    m_dopasowanie = zmiany;
    return true;
}

bool TdtmUnArchQV::WycofajDopasowanie()
{
    if (m_dopasowanie.isEmpty())
        return true;
    if (!PrzepiszJednostkiBufora(m_dopasowanie, true)) {
        PokazKomunikat(QStringLiteral("Operacja wycofania nie powiodła się !"), 0x2 | 0x10);
        return false;
    }
    m_dopasowanie.clear();
    return true;
}

bool TdtmUnArchQV::PrzepiszJednostkiBufora(const QList<PrzeniesienieJednostki>& zmiany, bool wstecz)
{
    QList<ZmianaIdJednostki> tabela;
    for (const PrzeniesienieJednostki& p : zmiany)
        tabela.append(wstecz ? ZmianaIdJednostki{p.idQvNew, p.idQv, p.regony, p.regon, p.regon2}
                             : ZmianaIdJednostki{p.idQv, p.idQvNew, p.regony, p.regonNew, p.regon2New});
    QSet<QString> przepisane;
    try {
        ladowanie::PoleceniaLadowania& polecenia = PoleceniaWczytania();
        // Ends the statements' readings, after the transaction.
        const auto zakoncz = qScopeGuard([&polecenia] { polecenia.Zakoncz(); });
        if (!m_tabeleDopasowania || !m_tabeleDopasowania->Aktualne(m_dbi))
            m_tabeleDopasowania = std::make_shared<TabeleDopasowania>(m_dbi, polecenia);
        db::Transaction transakcja(m_dbi);
        const auto obecne = m_tabeleDopasowania->ObecneWTabelach(m_bufId, tabela);
        const QList<TabeleDopasowania::Tabela>& tabele = m_tabeleDopasowania->Tabele();
        for (int i = 0; i < tabele.size(); ++i) {
            const auto ids = obecne.constFind(i);
            if (ids != obecne.constEnd() && m_tabeleDopasowania->Przepisz(i, *ids, m_bufId, tabela))
                przepisane.insert(tabele[i].nazwa.toUpper());
        }
        transakcja.commit();
    } catch (const db::Error&) {
        return false;
    }
    // The open tables whose rows were rewritten show the new ids; a failure here is no failure of
    // the rewrite.
    for (db::SqlTable* t : TabeleBufora())
        if (t->Active() && przepisane.contains(t->TableName().toUpper()))
            t->Refresh();
    return true;
}
