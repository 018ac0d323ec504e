/*
 * Shared helpers through which upgrade steps change tables, columns and template versions. Most
 * statements go through Wykonaj or Wartosc, which turn a db::Error into false or an invalid value,
 * so a failed statement does not by itself stop the caller. The column helpers look at the
 * database before they change it and can therefore run again on a database already upgraded.
 * UstawDate calls the connection directly instead, and its errors reach the caller.
 */
#include "KrokiDrabinyWspolne.h"

#include "Ddl.h"
#include "Katalog.h"

#include "UpdateData_dm.h"

#include "platform/db/Connection.h"

namespace drabina {

bool Wykonaj(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    // Only db::Error is swallowed; other exceptions still leave. The connection must not be null.
    try {
        baza->exec(sql, wartosci);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

QVariant Wartosc(db::Connection* baza, const QString& sql, const QVariantList& wartosci)
{
    try {
        QSqlQuery q = baza->exec(sql, wartosci);
        // No row and a failed query look the same to the caller: an invalid value, which toInt()
        // reads as 0.
        return q.next() ? q.value(0) : QVariant();
    } catch (const db::Error&) {
        return {};
    }
}

bool MaTabele(db::Connection* baza, const QString& tabela)
{
    // A null or closed connection counts as having no table, so helpers that start with this check
    // may be given one.
    return baza && baza->isOpen() && baza->hasTable(tabela);
}

bool MaKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna)
{
    if (!MaTabele(baza, tabela))
        return false;
    return baza->columns(tabela).contains(kolumna, Qt::CaseInsensitive);
}

bool DodajKolumne(db::Connection* baza, const QString& tabela, const QString& kolumna, const QString& typ)
{
    if (!MaTabele(baza, tabela))
        return false;
    if (!MaKolumne(baza, tabela, kolumna))
        Wykonaj(baza, QStringLiteral("ALTER TABLE %1 ADD %2 %3").arg(tabela, kolumna, typ));
    // The columns are read again rather than trusting the ALTER: an existing column gives true, a
    // failed addition false.
    return MaKolumne(baza, tabela, kolumna);
}

bool DodajKolumneWymagana(db::Connection* baza, const QString& tabela, const QString& kolumna, const QString& typ,
                          int wartosc)
{
    if (!MaTabele(baza, tabela))
        return false;
    // Remembered before the addition, because afterwards the column exists either way and the
    // server branch is meant for a new column only.
    const bool dodana = !MaKolumne(baza, tabela, kolumna);
    if (dodana && !DodajKolumne(baza, tabela, kolumna, typ))
        return false;
    if (baza->isServer() && dodana) {
        // Every row is written again, so that none keeps the shape without the column.
        Wykonaj(baza, QStringLiteral("UPDATE %1 SET %2 = COALESCE(%2, %3)").arg(tabela, kolumna).arg(wartosc));
        return Wykonaj(baza, QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET NOT NULL").arg(tabela, kolumna));
    }
    // Reached in embedded mode and for a server column that already existed; values already stored
    // are kept. With 0 for KOL in TAB it runs UPDATE TAB SET KOL = 0 WHERE KOL IS NULL.
    Wykonaj(baza, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL").arg(tabela, kolumna).arg(wartosc));
    return true;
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
    // True therefore means that this call made the table; one already there gives false.
    if (!baza || baza->isServer() || MaTabele(baza, tabela))
        return false;
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    if (!t)
        return false;
    bool ok = true;
    // Wykonaj stands before && so that the remaining statements still run after one has failed; ok
    // only collects the result.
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

void DodajWersjeJesliBrak(db::Connection* baza, const QString& obiekt, const QString& wersja, const QDate& od,
                          const QDate& do_)
{
    // Only the version name is compared: a row under another object also counts as present, and
    // the dates of an existing row stay as they are.
    if (!JestWersja(baza, wersja))
        DodajWersje(baza, obiekt, wersja, od, do_);
}

namespace {
void UstawDate(db::Connection* baza, const char* kolumna, const QString& wersja, const QDate& data)
{
    // Every database has the table; one made by hand without it has no versions to move.
    if (!MaTabele(baza, QStringLiteral("S_OBIEKTYWERSJE")))
        return;
    // The column name cannot be a bound parameter, so it goes into the text; the two callers below
    // pass only DATAOD or DATADO.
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

QString TypKwoty(const KontekstAktualizacji& k)
{
    return k.JestInterbase ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("NUMERIC");
}

} // namespace drabina
