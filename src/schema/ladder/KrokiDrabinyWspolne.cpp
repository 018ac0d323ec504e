/*
 * Changes a database's schema and its version records in place, on either a Firebird server or
 * SQLite, with isServer() picking the dialect. The schema helpers that take a table name check
 * through MaTabele or the catalogue before they alter anything, then send their SQL through
 * Wykonaj or, when several statements must stand together, WykonajRazem. Those runners turn a
 * db::Error into a plain false, so callers learn that a step failed but not why. The setters of
 * version dates are the exception and let the error through.
 */
#include "KrokiDrabinyWspolne.h"

#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"

#include "UpdateData_dm.h"

#include "platform/db/connection/Connection.h"

namespace drabina {

bool Wykonaj(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    try {
        baza->exec(sql, wartosci);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// No row, a null value and a failed query all come back as a null QVariant, so toInt() gives 0 and
// toString() an empty string. Callers therefore treat a failed lookup as "not there".
QVariant Wartosc(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    try {
        QSqlQuery q = baza->exec(sql, wartosci);
        return q.next() ? q.value(0) : QVariant();
    } catch (const db::Error&) {
        return {};
    }
}

// Also serves as the null check: helpers that call it first may use baza freely afterwards.
bool MaTabele(db::Connection* baza, const QString& tabela)
{
    return baza && baza->isOpen() && baza->hasTable(tabela);
}

bool MaKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna)
{
    if (!MaTabele(baza, tabela))
        return false;
    // Firebird stores unquoted names in upper case while SQLite keeps them as typed, so case must
    // not decide the match.
    return baza->columns(tabela).contains(kolumna, Qt::CaseInsensitive);
}

bool DodajKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna, const QString& typ)
{
    if (!MaTabele(baza, tabela))
        return false;
    if (!MaKolumne(baza, tabela, kolumna))
        Wykonaj(baza, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, kolumna, typ));
    // The answer comes from reading the columns again, not from the ALTER. A column that was
    // already there gives true, whatever its type.
    return MaKolumne(baza, tabela, kolumna);
}

bool DodajKolumneWymagana(db::Connection* baza, const QString& tabela, const QString& kolumna, const QString& typ,
                          int wartosc)
{
    if (!MaTabele(baza, tabela))
        return false;
    if (!MaKolumne(baza, tabela, kolumna)) {
        // Firebird's grammar wants DEFAULT before NOT NULL. For INTEGER and 0 the server gets
        // "INTEGER DEFAULT 0 NOT NULL". SQLite refuses to add a NOT NULL column without a default.
        const QString wymagana = baza->isServer() ? QStringLiteral("%1 DEFAULT %2 NOT NULL")
                                                  : QStringLiteral("%1 NOT NULL DEFAULT %2");
        return DodajKolumne(baza, tabela, kolumna, wymagana.arg(typ).arg(wartosc));
    }
    // An existing column keeps its declaration; only its null rows receive the value.
    Wykonaj(baza, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(tabela, kolumna).arg(wartosc));
    return true;
}

namespace {

// The statements run as one: all kept, or none. The server builds an index when its transaction
// commits, so a repeated key shows only then; its driver forgets a transaction whose commit failed
// while the server keeps it open with its locks. The statements therefore run in a transaction of
// the server's own, which it rolls back itself and reports as the failure of this one statement.
bool WykonajRazem(db::Connection* baza, const QStringList& polecenia)
{
    try {
        if (baza->isServer()) {
            QString blok = QStringLiteral("EXECUTE BLOCK AS BEGIN IN AUTONOMOUS TRANSACTION DO BEGIN ");
            // A block cannot hold DDL directly, so each statement travels as a string literal with
            // its quotes doubled: DEFAULT 'A' becomes DEFAULT ''A''.
            for (const QString& p : polecenia)
                blok += QStringLiteral("EXECUTE STATEMENT '%1'; ").arg(QString(p).replace(u'\'', QStringLiteral("''")));
            baza->exec(blok + QStringLiteral("END END"));
            return true;
        }
        db::Transaction t(baza);
        for (const QString& p : polecenia)
            baza->exec(p);
        t.commit();
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

} // namespace

// A missing table counts as success, since there is nothing to index. Drop and create go together,
// so if repeated keys stop a unique index, the old one stays.
bool ZamienIndeks(db::Connection* baza, const QString& nazwa, const QString& tabela, const QString& kolumny,
                  bool unikalny)
{
    if (!MaTabele(baza, tabela))
        return true;
    QStringList polecenia;
    if (!baza->isServer())
        polecenia << QStringLiteral("DROP INDEX IF EXISTS %1").arg(nazwa);
    else if (Wartosc(baza, QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {nazwa.toUpper()}).toInt() > 0)
        polecenia << QStringLiteral("DROP INDEX %1").arg(nazwa);
    polecenia << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(unikalny ? QStringLiteral("UNIQUE ") : QString(), nazwa, tabela, kolumny);
    return WykonajRazem(baza, polecenia);
}

bool ZamienKluczGlowny(db::Connection* baza, const QString& nazwa, const QString& tabela, const QString& kolumny)
{
    if (!MaTabele(baza, tabela))
        return true;
    // The old key may carry a name the server generated, so it is looked up. TRIM removes the
    // blanks that pad catalogue names.
    const QString stary = Wartosc(baza,
                                  QStringLiteral("SELECT TRIM(RDB$CONSTRAINT_NAME) FROM RDB$RELATION_CONSTRAINTS "
                                                 "WHERE RDB$RELATION_NAME = ? AND RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                                  {tabela})
                              .toString();
    QStringList polecenia;
    if (!stary.isEmpty())
        polecenia << QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT %2").arg(tabela, stary);
    polecenia << QStringLiteral("ALTER TABLE %1 ADD CONSTRAINT %2 PRIMARY KEY (%3)").arg(tabela, nazwa, kolumny);
    return WykonajRazem(baza, polecenia);
}

bool DodajPoleSerwera(db::Connection* baza, const QString& tabela, const QString& pole, const QString& typ, int pozycja,
                      const QString& funkcja)
{
    if (!MaTabele(baza, tabela))
        return false;
    TQueryFBapdejt q(baza);
    q.NazwaFunkcji = funkcja;
    q.Komunikat = QStringLiteral("Nie dodano pola %1 do tabeli %2.").arg(pole, tabela);
    q.SetTabela(tabela);
    q.SetPole(pole);
    q.TypPola = typ;
    q.Pozycja = pozycja;
    return q.DodajPole();
}

bool PrzesunKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna, int pozycja)
{
    if (!baza->isServer())
        return false;
    return Wykonaj(baza, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 POSITION %3").arg(tabela, kolumna).arg(pozycja));
}

bool UtworzTabeleZKataloguJesliBrak(db::Connection* baza, const QString& tabela)
{
    // False also means "not created here": on a server, or when the table already exists.
    if (!baza || baza->isServer() || MaTabele(baza, tabela))
        return false;
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    if (!t)
        return false;
    bool ok = true;
    // Wykonaj stands left of && so that later statements still run after one fails; swapping the
    // operands would skip them.
    for (const QString& s : schema::DdlTabeli(*t, db::Engine::Sqlite))
        ok = Wykonaj(baza, s) && ok;
    return ok;
}

bool JestWersja(db::Connection* baza, const QString& wersja)
{
    return Wartosc(baza, QStringLiteral("SELECT COUNT(*) FROM S_OBIEKTYWERSJE WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?"),
                   {wersja.toUpper()})
               .toInt() > 0;
}

bool DodajWersje(db::Connection* baza, const QString& obiekt, const QString& wersja, const QDate& od, const QDate& do_)
{
    return Wykonaj(baza,
                   QStringLiteral("INSERT INTO S_OBIEKTYWERSJE (NAZWAOBIEKTU, NAZWAWERSJIOBIEKTU, DATAOD, DATADO) "
                                  "VALUES (?, ?, ?, ?)"),
                   {obiekt, wersja, od, do_});
}

// Only the version name is compared, so a version recorded under another obiekt also counts as
// present, and its dates stay as they are.
void DodajWersjeJesliBrak(db::Connection* baza, const QString& obiekt, const QString& wersja, const QDate& od,
                          const QDate& do_)
{
    if (!JestWersja(baza, wersja))
        DodajWersje(baza, obiekt, wersja, od, do_);
}

namespace {
void UstawDate(db::Connection* baza, const char* kolumna, const QString& wersja, const QDate& data)
{
    // Every database has the table; one made by hand without it has no versions to move.
    if (!MaTabele(baza, QStringLiteral("S_OBIEKTYWERSJE")))
        return;
    // A column name cannot be a bound parameter, so it goes into the text; the callers below pass
    // fixed literals. An unknown version updates no rows and raises no error.
    baza->exec(QStringLiteral("UPDATE S_OBIEKTYWERSJE SET %1 = ? WHERE UPPER(NAZWAWERSJIOBIEKTU) = ?")
                   .arg(QLatin1String(kolumna)),
               {data, wersja.toUpper()});
}
} // namespace

void UstawPoczatekWersji(db::Connection* baza, const QString& wersja, const QDate& od)
{
    UstawDate(baza, "DATAOD", wersja, od);
}

void UstawKoniecWersji(db::Connection* baza, const QString& wersja, const QDate& do_)
{
    UstawDate(baza, "DATADO", wersja, do_);
}

// The choice follows the context's flag, not a connection's isServer().
QString TypKwoty(const KontekstAktualizacji& k)
{
    return k.JestInterbase ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("NUMERIC");
}

} // namespace drabina
