#include "IndeksyIdSpraw.h"

#include "BuforStanowiska.h"
#include "PomocnikiKazdegoStartu.h"

#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"

#include "platform/db/connection/Connection.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace {

// The names the query gives, upper case.
QSet<QString> Nazwy(db::Connection* baza, const QString& sql)
{
    QSet<QString> out;
    QSqlQuery q = baza->exec(sql);
    while (q.next())
        out.insert(q.value(0).toString().trimmed().toUpper());
    return out;
}

} // namespace

int DodajIndeksyIdSpraw(db::Connection* baza)
{
    const bool serwer = baza->isServer();
    const db::Engine silnik = baza->engine();
    const QSet<QString> tabele =
        Nazwy(baza, serwer ? QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                           : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    QSet<QString> indeksy = Nazwy(baza, serwer ? QStringLiteral("SELECT RDB$INDEX_NAME FROM RDB$INDICES")
                                               : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    const auto jest = [&](const QString& nazwa) { return indeksy.contains(schema::NazwaIndeksuWTrybie(nazwa, silnik).toUpper()); };
    int zrobione = 0;
    for (const schema::Tabela& t : schema::Katalog::Biezacy().Tabele()) {
        if (!tabele.contains(schema::NazwaWTrybie(t.nazwa, silnik).toUpper()))
            continue;
        for (const schema::Indeks& i : t.indeksy)
            if (schema::JestIndeksemDodawanymPrzyStarcie(t, i) && !jest(i.nazwa) &&
                naprawy::WykonajPomijajac(baza, schema::DdlIndeksu(t, i, silnik))) {
                indeksy.insert(schema::NazwaIndeksuWTrybie(i.nazwa, silnik).toUpper());
                ++zrobione;
            }
        // An earlier start gave the table its index on IDSPRAW alone, where the catalogue now has
        // the one on IDSPRAW and IDD: it serves the same reads, so the old one goes once the new
        // one stands.
        const QString stary = schema::NazwaIndeksuIdSpraw(t.nazwa);
        const bool zastapiony = std::none_of(t.indeksy.cbegin(), t.indeksy.cend(), [&](const schema::Indeks& i) { return i.nazwa == stary; });
        if (zastapiony && jest(schema::NazwaIndeksuIdSprawIdd(t.nazwa)) && jest(stary) &&
            naprawy::WykonajPomijajac(baza, QStringLiteral("DROP INDEX %1").arg(schema::NazwaIndeksuWTrybie(stary, silnik))))
            ++zrobione;
    }
    return zrobione;
}

void DodajIndeksyIdSpraw(KontekstAktualizacji& k)
{
    // An index is only speed: a database or buffer that cannot be read now gets it at a later start.
    try {
        DodajIndeksyIdSpraw(k.DB_QV);
    } catch (const db::Error&) {
    }
    // On the server the buffer tables are the database's own.
    if (k.JestInterbase)
        return;
    for (RodzajBufora rodzaj : {RodzajBufora::Wlasny, RodzajBufora::Wspolny}) {
        try {
            PolaczenieBufora bufor(k, rodzaj);
            if (bufor.Baza())
                DodajIndeksyIdSpraw(bufor.Baza());
        } catch (const db::Error&) {
        }
    }
}
