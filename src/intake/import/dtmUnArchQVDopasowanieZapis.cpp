// Applying the unit matching to the buffer tables of the slice and undoing it. Each unit id is
// rewritten by one statement per table, all in one transaction; the statements are ordered so
// that no row is rewritten twice: an id goes to its new value only once no row still waiting for
// its own rewrite holds that value, and a cycle (5 -> 7, 7 -> 5) first parks one id on a value
// no row of the slice holds.

#include "dtmUnArchQV.h"

#include "core/ui/PokazKomunikat.h"

#include "platform/db/Connection.h"
#include "platform/db/MemTable.h"
#include "platform/db/SqlTable.h"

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

void PrzepiszIdJednostekTabeli(db::Connection* baza, const QString& tabela, int bufId, const QList<ZmianaIdJednostki>& zmiany)
{
    if (!baza->hasTable(tabela))
        return;
    const QStringList kolumny = baza->columns(tabela);
    const bool maRegon = kolumny.contains(QStringLiteral("REGON"), Qt::CaseInsensitive);
    const bool maRegon2 = kolumny.contains(QStringLiteral("REGON_2"), Qt::CaseInsensitive);
    const QString t = db::Connection::sqlTableName(tabela);

    QSet<int> obecne;
    {
        QSqlQuery q = baza->exec(QStringLiteral("SELECT DISTINCT ID_QV FROM %1 WHERE BUF_ID = ? AND ID_QV IS NOT NULL").arg(t), {bufId});
        while (q.next())
            obecne.insert(q.value(0).toInt());
    }
    QList<ZmianaIdJednostki> czeka;
    QSet<int> zajete;
    int parking = 0;
    for (int id : obecne)
        parking = std::min(parking, id);
    for (const ZmianaIdJednostki& z : zmiany) {
        parking = std::min(parking, z.na);
        if (obecne.contains(z.z) && (z.z != z.na || (z.regony && (maRegon || maRegon2)))) {
            czeka << z;
            zajete.insert(z.z);
        }
    }
    --parking;

    QString ustaw = QStringLiteral("ID_QV = ?");
    if (maRegon)
        ustaw += QStringLiteral(", REGON = ?");
    if (maRegon2)
        ustaw += QStringLiteral(", REGON_2 = ?");
    const QString sqlRegony = QStringLiteral("UPDATE %1 SET %2 WHERE BUF_ID = ? AND ID_QV = ?").arg(t, ustaw);
    const QString sqlId = QStringLiteral("UPDATE %1 SET ID_QV = ? WHERE BUF_ID = ? AND ID_QV = ?").arg(t);

    while (!czeka.isEmpty()) {
        const auto gotowa = std::find_if(czeka.begin(), czeka.end(), [&](const ZmianaIdJednostki& z) { return z.na == z.z || !zajete.contains(z.na); });
        if (gotowa == czeka.end()) {
            // Every waiting id goes where another one still is: park one of them.
            ZmianaIdJednostki& z = czeka.first();
            baza->exec(sqlId, {parking, bufId, z.z});
            zajete.remove(z.z);
            zajete.insert(parking);
            z.z = parking--;
            continue;
        }
        const ZmianaIdJednostki z = *gotowa;
        czeka.erase(gotowa);
        if (z.regony) {
            QVariantList wartosci{z.na};
            if (maRegon)
                wartosci << z.regon;
            if (maRegon2)
                wartosci << z.regon2;
            baza->exec(sqlRegony, wartosci << bufId << z.z);
        } else {
            baza->exec(sqlId, {z.na, bufId, z.z});
        }
        zajete.remove(z.z);
    }
}

} // namespace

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
        QSqlQuery q = m_dbi->exec(
            QStringLiteral("SELECT DISTINCT ID_QV FROM BUF_QVOBS WHERE BUF_ID = ? AND ID_QV IS NOT NULL ORDER BY ID_QV"), {m_bufId});
        while (q.next())
            if (!wTabeli.contains(q.value(0).toInt()))
                zmiany.append({q.value(0).toInt(), --nowy, false, {}, {}, {}, {}});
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
    try {
        db::Transaction transakcja(m_dbi);
        for (const char* nazwa : kTabeleDopasowania)
            PrzepiszIdJednostekTabeli(m_dbi, QString::fromLatin1(nazwa), m_bufId, tabela);
        transakcja.commit();
    } catch (const db::Error&) {
        return false;
    }
    // The open tables show the new ids; a failure here is no failure of the rewrite.
    for (db::SqlTable* t : TabeleBufora())
        if (t->Active())
            t->Refresh();
    return true;
}
