#include "Ddl.h"

namespace schema {

namespace {

bool JedynyKluczCalkowity(const Tabela& t, const Kolumna& k)
{
    return t.klucz.size() == 1 && t.klucz[0].compare(k.nazwa, Qt::CaseInsensitive) == 0 &&
           (k.typ == Typ::Integer || k.typ == Typ::BigInt || k.typ == Typ::SmallInt);
}

// Server object names are limited to 31 characters: a longer one keeps its start and a short hash of
// the whole, so that two long names stay apart.
QString NazwaObiektu(const QString& nazwa)
{
    if (nazwa.size() <= 31)
        return nazwa;
    const QByteArray bajty = nazwa.toUtf8();
    const QString hash = QString::number(qChecksum(bajty), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return nazwa.left(26) + QLatin1Char('_') + hash;
}

} // namespace

QString NazwaWTrybie(const QString& nazwa, db::Engine silnik)
{
    if (silnik != db::Engine::Firebird)
        return nazwa;
    const QString duze = nazwa.toUpper();
    if (duze == QLatin1String("USER") || duze == QLatin1String("POSITION"))
        return duze + QLatin1Char('_');
    return nazwa;
}

QString TypKolumny(const Kolumna& k, db::Engine silnik)
{
    const bool fb = silnik == db::Engine::Firebird;
    switch (k.typ) {
    case Typ::Integer: return QStringLiteral("INTEGER");
    case Typ::SmallInt: return QStringLiteral("SMALLINT");
    case Typ::BigInt: return QStringLiteral("BIGINT");
    case Typ::VarChar:
        // The server's default character set and collation are WIN1250 and PXW_PLK.
        return fb ? QStringLiteral("VARCHAR(%1)").arg(k.rozmiar) : QStringLiteral("VARCHAR(%1)").arg(k.rozmiar) + kKolacjaTekstuSqlite;
    case Typ::Numeric: return QStringLiteral("NUMERIC(%1,%2)").arg(k.rozmiar > 0 ? k.rozmiar : 15).arg(k.rozmiar > 0 ? k.skala : 2);
    case Typ::Double: return fb ? QStringLiteral("DOUBLE PRECISION") : QStringLiteral("DOUBLE");
    case Typ::Date: return QStringLiteral("DATE");
    case Typ::Time: return QStringLiteral("TIME");
    case Typ::Timestamp: return QStringLiteral("TIMESTAMP");
    // SQLite: CLOB keeps text affinity (the value is never read as a number) and marks a memo.
    case Typ::Memo: return fb ? QStringLiteral("BLOB SUB_TYPE TEXT") : QStringLiteral("CLOB");
    case Typ::Blob: return fb ? QStringLiteral("BLOB SUB_TYPE BINARY") : QStringLiteral("BLOB");
    case Typ::TakNie: return fb ? QStringLiteral("T_YESNO") : QStringLiteral("VARCHAR(1)") + kKolacjaTekstuSqlite;
    }
    return {};
}

QString NazwaGeneratora(const Tabela& t, const Kolumna& k)
{
    // Server names are limited to 31 characters (Firebird 3).
    return NazwaObiektu(QStringLiteral("GEN_") + t.nazwa + QLatin1Char('_') + k.nazwa);
}

QStringList DdlWstepne(db::Engine silnik)
{
    if (silnik == db::Engine::Firebird)
        return {QStringLiteral("CREATE DOMAIN T_YESNO AS VARCHAR(1)")};
    return {};
}

QStringList DdlTabeli(const Tabela& zrodlo, db::Engine silnik)
{
    const bool fb = silnik == db::Engine::Firebird;
    // Names as the mode writes them.
    Tabela t = zrodlo;
    t.nazwa = NazwaWTrybie(t.nazwa, silnik);
    for (Kolumna& k : t.kolumny)
        k.nazwa = NazwaWTrybie(k.nazwa, silnik);
    for (QString& k : t.klucz)
        k = NazwaWTrybie(k, silnik);
    QStringList kolumny;
    bool kluczWKolumnie = false;
    for (const Kolumna& k : t.kolumny) {
        QString def = k.nazwa + QLatin1Char(' ') + TypKolumny(k, silnik);
        if (!fb && k.generowana && JedynyKluczCalkowity(t, k)) {
            // SQLite's own key: filled with the next number when left empty.
            def = k.nazwa + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
            kluczWKolumnie = true;
            kolumny << def;
            continue;
        }
        if (!k.domyslna.isEmpty())
            def += QStringLiteral(" DEFAULT ") + k.domyslna;
        // SQLite numbers a generated column of a longer key after the insert: it may not refuse the
        // empty value first. The server's trigger fills it before any check.
        const bool wKluczu = t.klucz.contains(k.nazwa, Qt::CaseInsensitive) && (fb || !k.generowana);
        if (k.wymagana || wKluczu)
            def += QStringLiteral(" NOT NULL");
        kolumny << def;
    }
    if (!t.klucz.isEmpty() && !kluczWKolumnie)
        kolumny << (fb ? QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)").arg(NazwaObiektu(QStringLiteral("PK_") + t.nazwa), t.klucz.join(QLatin1Char(',')))
                       : QStringLiteral("PRIMARY KEY (%1)").arg(t.klucz.join(QLatin1Char(','))));
    QStringList ddl;
    ddl << QStringLiteral("CREATE TABLE %1 (%2)").arg(t.nazwa, kolumny.join(QStringLiteral(", ")));
    for (const Indeks& i : zrodlo.indeksy)
        ddl << DdlIndeksu(zrodlo, i, silnik);
    for (const Kolumna& k : t.kolumny) {
        if (!k.generowana)
            continue;
        if (fb) {
            const QString gen = NazwaGeneratora(t, k);
            ddl << QStringLiteral("CREATE GENERATOR %1").arg(gen);
            ddl << QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                                  "IF (NEW.%3 IS NULL) THEN NEW.%3 = GEN_ID(%4, 1); END")
                       .arg(NazwaObiektu(QStringLiteral("TRG_") + t.nazwa + QLatin1Char('_') + k.nazwa), t.nazwa, k.nazwa, gen);
        } else if (!JedynyKluczCalkowity(t, k)) {
            // A generated column that is not the table's own key: numbered after the insert.
            ddl << QStringLiteral("CREATE TRIGGER TRG_%1_%2 AFTER INSERT ON %1 FOR EACH ROW WHEN NEW.%2 IS NULL BEGIN "
                                  "UPDATE %1 SET %2 = (SELECT COALESCE(MAX(%2), 0) + 1 FROM %1) WHERE rowid = NEW.rowid; END")
                       .arg(t.nazwa, k.nazwa);
        }
    }
    return ddl;
}

QString NazwaIndeksuWTrybie(const QString& nazwa, db::Engine silnik)
{
    return silnik == db::Engine::Firebird ? NazwaObiektu(nazwa) : nazwa;
}

QString DdlIndeksu(const Tabela& t, const Indeks& i, db::Engine silnik)
{
    QStringList kolumny;
    for (const QString& k : i.kolumny)
        kolumny << NazwaWTrybie(k, silnik);
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(i.unikalny ? QStringLiteral("UNIQUE ") : QString(), NazwaIndeksuWTrybie(i.nazwa, silnik), NazwaWTrybie(t.nazwa, silnik),
             kolumny.join(QLatin1Char(',')));
}

QStringList DdlWidoku(const Widok& w, db::Engine silnik)
{
    Q_UNUSED(silnik);
    return {QStringLiteral("CREATE VIEW %1 AS %2").arg(w.nazwa, w.sql)};
}

} // namespace schema
