/*
 * Rewrites the definitions stored in an SQLite file so that none names the program's collation.
 * The objects are read once from sqlite_master and sorted into tables, views and the rest. Within
 * one transaction the affected views are dropped, the tables are rebuilt through a copy, the
 * remaining indexes and triggers are made again, and the views come back last. Everything is
 * recreated from the definitions read at the start, because dropping a table also removes its
 * indexes and triggers from the catalogue.
 */
#include "KolacjaWbudowana.h"

#include "KrokiDrabiny.h"
#include "PrzebudowaTabeli.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/sqlite/SqlitePolishOrder.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {

struct ObiektBazy {
    QString typ;
    QString nazwa;
    QString tabela;
    QString sql;
};

// Matches the name bare or in any quoting SQLite accepts, in any letter case. The word boundary
// keeps a longer name with the same beginning from matching.
const QRegularExpression& KolacjaProgramu()
{
    static const QRegularExpression wzorzec(QStringLiteral(R"(\bCOLLATE\s+["'`\[]?%1\b["'`\]]?)").arg(QLatin1String(db::kPolishCollation)),
                                            QRegularExpression::CaseInsensitiveOption);
    return wzorzec;
}

QString ZKolacjaWbudowana(QString sql)
{
    return sql.replace(KolacjaProgramu(), QStringLiteral("COLLATE ") + QLatin1String(db::kSqliteTextCollation));
}

// An inner quote is doubled: a"b becomes "a""b" and stays one identifier.
QString Cytowana(const QString& nazwa)
{
    return QLatin1Char('"') + QString(nazwa).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// The table's own CREATE statement under another name.
QString PodNazwa(const QString& sql, const QString& nazwa)
{
    static const QRegularExpression naglowek(
        QStringLiteral(R"(^\s*CREATE\s+TABLE\s+(?:IF\s+NOT\s+EXISTS\s+)?("(?:[^"]|"")+"|\[[^\]]+\]|`[^`]+`|[^\s(]+))"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = naglowek.match(sql);
    if (!m.hasMatch())
        throw db::Error(QStringLiteral("Nierozpoznana definicja tabeli: %1").arg(sql.left(80)));
    // Group 1 spans the table name alone, so the columns and constraints pass over unchanged.
    QString wynik = sql;
    return wynik.replace(m.capturedStart(1), m.capturedLength(1), Cytowana(nazwa));
}

// Null sql marks the automatic indexes of PRIMARY KEY and UNIQUE; they return with their table and
// have no statement to run.
QList<ObiektBazy> ObiektyBazy(db::Connection* baza)
{
    QList<ObiektBazy> obiekty;
    QSqlQuery q = baza->exec(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL"));
    while (q.next())
        obiekty << ObiektBazy{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
    return obiekty;
}

// Needs the caller's transaction: between the DROP and the RENAME the rows exist only under the
// temporary name.
void PrzebudujTabele(db::Connection* baza, const ObiektBazy& tabela, const QList<ObiektBazy>& obiekty)
{
    const QString t = Cytowana(tabela.nazwa);
    const QString nowa = tabela.nazwa + QStringLiteral("_NOWA_STRUKTURA");
    QVariant licznik;
    // SQLite creates sqlite_sequence with the first AUTOINCREMENT table, so a file may lack it.
    // Without an entry the counter stays invalid and is not written back.
    if (baza->hasTable(QStringLiteral("sqlite_sequence"))) {
        QSqlQuery s = baza->exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {tabela.nazwa});
        if (s.next())
            licznik = s.value(0);
    }
    baza->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(Cytowana(nowa)));
    baza->exec(PodNazwa(ZKolacjaWbudowana(tabela.sql), nowa));
    // The rows go over by column name: the new table's order is its definition's, not the file's.
    QStringList kolumny;
    for (const QString& k : baza->columns(tabela.nazwa))
        kolumny << Cytowana(k);
    const QString lista = kolumny.join(QLatin1Char(','));
    baza->exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(Cytowana(nowa), lista, t));
    baza->exec(QStringLiteral("DROP TABLE %1").arg(t));
    baza->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(Cytowana(nowa), t));
    // The generated keys go on from where they were, also past rows deleted at the end.
    if (licznik.isValid()) {
        // The copy leaves the counter at the highest key present: with keys up to 7 and a stored
        // 10, the next key would be 8 instead of 11. The old entry goes first, as nothing in
        // sqlite_sequence prevents two rows of one name.
        baza->exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ?"), {tabela.nazwa});
        baza->exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {tabela.nazwa, licznik});
    }
    // The DROP took all indexes and triggers of the table, so those that never named the collation
    // are made again too.
    for (const ObiektBazy& o : obiekty)
        if ((o.typ == QLatin1String("index") || o.typ == QLatin1String("trigger")) &&
            o.tabela.compare(tabela.nazwa, Qt::CaseInsensitive) == 0)
            baza->exec(ZKolacjaWbudowana(o.sql));
}

} // namespace

void ZamienKolacjeNaWbudowana(db::Connection* baza)
{
    if (!baza || baza->engine() != db::Engine::Sqlite)
        return;
    const QList<ObiektBazy> obiekty = ObiektyBazy(baza);
    QList<ObiektBazy> tabele, widoki, pozostale;
    for (const ObiektBazy& o : obiekty) {
        if (!o.sql.contains(KolacjaProgramu()))
            continue;
        if (o.typ == QLatin1String("table"))
            tabele << o;
        else if (o.typ == QLatin1String("view"))
            widoki << o;
        else
            pozostale << o;
    }
    if (tabele.isEmpty() && widoki.isEmpty() && pozostale.isEmpty())
        return;
    // An index or trigger of a rebuilt table exists again by then, and creating it twice would
    // fail.
    auto przebudowana = [&](const QString& tabela) {
        for (const ObiektBazy& t : tabele)
            if (t.nazwa.compare(tabela, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    // Declared before the transaction and so destroyed after it, which keeps it in force through
    // the commit or rollback.
    BezSprawdzaniaWidokow bezWidokow(baza);
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    for (const ObiektBazy& w : widoki)
        baza->exec(QStringLiteral("DROP VIEW %1").arg(Cytowana(w.nazwa)));
    for (const ObiektBazy& t : tabele)
        PrzebudujTabele(baza, t, obiekty);
    // An index or trigger of a table that keeps its definition.
    for (const ObiektBazy& o : pozostale)
        if (!przebudowana(o.tabela)) {
            baza->exec(QStringLiteral("DROP %1 %2").arg(o.typ.toUpper(), Cytowana(o.nazwa)));
            baza->exec(ZKolacjaWbudowana(o.sql));
        }
    for (const ObiektBazy& w : widoki)
        baza->exec(ZKolacjaWbudowana(w.sql));
    transakcja.commit();
}

void ZarejestrujKolacjeWbudowana(QHash<QString, RutynaKroku>& rejestr)
{
    // A failure has been rolled back whole: the start stops, and the next one tries again.
    rejestr.insert(QStringLiteral("ZamienKolacjeNaWbudowana"), [](KontekstAktualizacji& k) {
        // Only db::Error becomes a false answer; any other exception goes on to the caller.
        try {
            ZamienKolacjeNaWbudowana(k.DB_QV);
            return true;
        } catch (const db::Error&) {
            return false;
        }
    });
}
