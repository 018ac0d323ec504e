/*
 * Changes the structure of a SQLite table by building a new table under a working name, copying
 * the shared columns, dropping the old table and giving its name to the new one.
 * KolumnyTabeliSqlite reads the present columns into the same records that PrzebudujTabeleSqlite
 * takes as the wanted structure. SQLite drops indexes and triggers together with their table, so
 * their statements are read beforehand and run again at the end. The swap runs in one transaction,
 * with BezSprawdzaniaWidokow holding the older renaming rules in force around it.
 */
#include "PrzebudowaTabeli.h"

#include "PrzerwanieAktualizacji.h"

#include "platform/db/connection/Connection.h"
#include "schema/catalogue/Ddl.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

bool TypTekstowy(const QString& typ)
{
    const QString t = typ.toUpper();
    return t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("CLOB"));
}

// AUTOINCREMENT is accepted only on a column declared INTEGER PRIMARY KEY, so such a column
// ignores its other settings. Otherwise the parts are joined in turn: type NUMERIC, default 0 and
// required give "KWOTA NUMERIC DEFAULT 0 NOT NULL". The default is SQL text and goes in as it
// stands, so a text default needs its own quotes.
QString Definicja(const KolumnaSqlite& k, bool kluczWKolumnie)
{
    if (kluczWKolumnie)
        return k.nazwa + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString d = k.nazwa + QLatin1Char(' ') + k.typ;
    // Every text column of the file gets the built-in collation the program's queries build on.
    if (TypTekstowy(k.typ) && !k.typ.contains(QLatin1String("COLLATE"), Qt::CaseInsensitive))
        d += schema::kKolacjaTekstuSqlite;
    if (!k.domyslna.isEmpty())
        d += QStringLiteral(" DEFAULT ") + k.domyslna;
    if (k.wymagana)
        d += QStringLiteral(" NOT NULL");
    if (!k.warunek.isEmpty())
        d += QStringLiteral(" CHECK (") + k.warunek + QLatin1Char(')');
    return d;
}

} // namespace

// Under the newer rules a rename checks the whole schema and fails on a view that names the table
// just dropped. The connection has to outlive this object, whose destructor uses it.
BezSprawdzaniaWidokow::BezSprawdzaniaWidokow(db::Connection* baza) : m_baza(baza)
{
    m_baza->exec(QStringLiteral("PRAGMA legacy_alter_table=ON"));
}

BezSprawdzaniaWidokow::~BezSprawdzaniaWidokow()
{
    // An exception must not leave a destructor, least of all while another one is unwinding the
    // rebuild.
    try {
        m_baza->exec(QStringLiteral("PRAGMA legacy_alter_table=OFF"));
    } catch (...) {
    }
}

QList<KolumnaSqlite> KolumnyTabeliSqlite(db::Connection* baza, const QString& tabela)
{
    const QString t = db::Connection::sqlTableName(tabela);
    QList<KolumnaSqlite> kolumny;
    QSqlQuery q = baza->exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t));
    while (q.next()) {
        KolumnaSqlite k;
        k.nazwa = q.value(1).toString();
        k.typ = q.value(2).toString();
        k.wymagana = q.value(3).toInt() != 0;
        k.domyslna = q.value(4).toString();
        // The place in the primary key counted from 1, or 0 for a column outside it.
        k.pozycjaKlucza = q.value(5).toInt();
        kolumny << k;
    }
    // AUTOINCREMENT and CHECK are only in the table's own text.
    QSqlQuery sql = baza->exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {t});
    const QString definicja = sql.next() ? sql.value(0).toString().toUpper() : QString();
    for (KolumnaSqlite& k : kolumny)
        if (k.pozycjaKlucza == 1 && definicja.contains(k.nazwa.toUpper() + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT")))
            k.autoNumer = true;
    return kolumny;
}

void PrzebudujTabeleSqlite(db::Connection* baza, const QString& tabela, const QList<KolumnaSqlite>& kolumny)
{
    const QString t = db::Connection::sqlTableName(tabela);
    QSqlQuery istniejace = baza->exec(QStringLiteral("PRAGMA table_info(\"%1\")").arg(t));
    QStringList stare;
    while (istniejace.next())
        stare << istniejace.value(1).toString().toUpper();
    QStringList obiekty;
    // Indexes that SQLite makes itself for PRIMARY KEY and UNIQUE have no text; they come back
    // with the new table.
    QSqlQuery o = baza->exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE "
                                            "AND type IN ('index', 'trigger') AND sql IS NOT NULL"), {t});
    while (o.next())
        obiekty << o.value(0).toString();

    QStringList definicje, klucz, kopiowane;
    bool kluczWKolumnie = false;
    QList<const KolumnaSqlite*> wKluczu;
    for (const KolumnaSqlite& k : kolumny)
        if (k.pozycjaKlucza > 0)
            wKluczu << &k;
    // The key follows its own order, not that of the columns: ROK with place 2 and ID_VEK with
    // place 1 give PRIMARY KEY (ID_VEK,ROK).
    std::sort(wKluczu.begin(), wKluczu.end(), [](auto* a, auto* b) { return a->pozycjaKlucza < b->pozycjaKlucza; });
    for (const KolumnaSqlite& k : kolumny) {
        const bool wlasnyKlucz = k.autoNumer && wKluczu.size() == 1;
        kluczWKolumnie = kluczWKolumnie || wlasnyKlucz;
        definicje << Definicja(k, wlasnyKlucz);
        // A column the old table lacks is left out of the copy and takes its default, or null. If
        // it is required and has no default, the copy fails as soon as there are rows.
        if (stare.contains(k.nazwa.toUpper()))
            kopiowane << k.nazwa;
    }
    for (auto* k : wKluczu)
        klucz << k->nazwa;
    if (!klucz.isEmpty() && !kluczWKolumnie)
        definicje << QStringLiteral("PRIMARY KEY (%1)").arg(klucz.join(QLatin1Char(',')));

    const QString nowa = t + QStringLiteral("_NOWA_STRUKTURA");
    BezSprawdzaniaWidokow widoki(baza);
    db::Transaction transakcja(baza, db::Transaction::JoinRunning);
    // The generated keys go on from where they were, also past rows deleted at the end.
    QVariant licznik;
    // The sqlite_sequence table exists only once some table has used AUTOINCREMENT. With a counter
    // of 45 and 40 as the highest key left, the copy alone would set it to 40 and give 41 out
    // again; restored, it goes on with 46.
    if (kluczWKolumnie && baza->hasTable(QStringLiteral("sqlite_sequence"))) {
        QSqlQuery s = baza->exec(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {t});
        if (s.next())
            licznik = s.value(0);
    }
    baza->exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(nowa));
    baza->exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(nowa, definicje.join(QStringLiteral(", "))));
    const QString lista = kopiowane.join(QLatin1Char(','));
    if (!kopiowane.isEmpty())
        baza->exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(nowa, lista, t));
    baza->exec(QStringLiteral("DROP TABLE %1").arg(t));
    baza->exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(nowa, t));
    if (licznik.isValid()) {
        // The new table has a counter row of its own once rows were copied, and the rename carries
        // it over to this name. It is removed first, as nothing in sqlite_sequence prevents two
        // rows for one table.
        baza->exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE name = ? COLLATE NOCASE"), {t});
        baza->exec(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"), {t, licznik});
    }
    // Run after the rename, because the statements name the table by its final name. An index on a
    // column that the new structure drops cannot be made again here.
    for (const QString& obiekt : obiekty)
        baza->exec(obiekt);
    PunktPrzerwaniaAktualizacji();
    transakcja.commit();
    PunktPrzerwaniaAktualizacji();
}
