#include "TworzenieBazy.h"

#include "DaneStartowe.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"
#include "schema/ladder/KodKonfiguracji.h"
#include "schema/ladder/KolumnaHasla.h"
#include "schema/positions/RutynyPozycji.h"
#include "schema/rules/RutynyRegul.h"
#include "WersjaBazy.h"

#include "core/errors/Wyjatki.h"

#include "platform/db/Connection.h"

#include <QElapsedTimer>
#include <QThread>

namespace {

const QString kConf = QStringLiteral("CONF");

QStringList DdlKatalogu(db::Engine silnik, bool bezConf)
{
    const schema::Katalog& k = schema::Katalog::Biezacy();
    QStringList ddl = schema::DdlWstepne(silnik);
    for (const schema::Tabela& t : k.Tabele())
        if (!bezConf || t.nazwa.compare(kConf, Qt::CaseInsensitive) != 0)
            ddl += schema::DdlTabeli(t, silnik);
    for (const schema::Widok& w : k.Widoki())
        ddl += schema::DdlWidoku(w, silnik);
    return ddl;
}

void WpiszWersje(db::Connection* baza)
{
    for (const char* kod : {"WerPl", "WerP"})
        baza->exec(QStringLiteral("INSERT INTO CONF (Kod, Opis, ParStr, ParDat) VALUES (?, ?, ?, ?)"),
                   {QString::fromLatin1(kod),
                    QString::fromLatin1(kod) == QLatin1String("WerPl") ? QStringLiteral("Wersja bazy danych programu Teravo")
                                                                       : QStringLiteral("Wersja bazy danych"),
                    kWersjaProgramu, kDataWersjiProgramu});
}

bool MaWersje(db::Connection* baza)
{
    bool jest = false;
    WersjaZapisana(baza, QStringLiteral("WerPl"), &jest);
    return jest;
}

// The seed dictionaries, the rows the upgrade would write into an older database, and the version.
void WpiszDaneNowejBazy(db::Connection* baza, const QString& katalogSeed)
{
    ZaladujDaneStartowe(baza, katalogSeed);
    WpiszRegulyNowejBazy(baza);
    WpiszPozycjeNowejBazy(baza);
    WpiszWersje(baza);
}

WynikTworzeniaBazy UtworzSqlite(db::Connection* baza, const QString& katalogSeed)
{
    // The whole database is made in one exclusive transaction: another computer waits for it and
    // then finds it complete, and a failure leaves the file empty.
    db::Transaction transakcja(baza, db::Transaction::Exclusive);
    if (BazaUtworzona(baza))
        return WynikTworzeniaBazy::Istniala;
    for (const QString& s : DdlKatalogu(db::Engine::Sqlite, false))
        baza->exec(s);
    WpiszDaneNowejBazy(baza, katalogSeed);
    transakcja.commit();
    return WynikTworzeniaBazy::Utworzona;
}

WynikTworzeniaBazy UtworzFirebird(db::Connection* baza, const QString& katalogSeed)
{
    // The configuration table is made first, on its own: only one computer succeeds, the others
    // wait until the version rows, written last, show the database complete.
    const schema::Tabela* conf = schema::Katalog::Biezacy().TabelaONazwie(kConf);
    if (!conf)
        throw Exception(QStringLiteral("Katalog tabel nie zawiera tabeli CONF."));
    try {
        for (const QString& s : schema::DdlWstepne(db::Engine::Firebird))
            baza->exec(s);
        for (const QString& s : schema::DdlTabeli(*conf, db::Engine::Firebird))
            baza->exec(s);
    } catch (const db::Error&) {
        QElapsedTimer czas;
        czas.start();
        while (czas.elapsed() < 300000) {
            if (BazaUtworzona(baza) && MaWersje(baza))
                return WynikTworzeniaBazy::Istniala;
            QThread::msleep(500);
        }
        throw Exception(QStringLiteral("Baza danych jest tworzona na innym komputerze i nie została ukończona."));
    }
    {
        db::Transaction ddl(baza);
        for (const QString& s : DdlKatalogu(db::Engine::Firebird, true))
            if (!s.startsWith(QLatin1String("CREATE DOMAIN")))
                baza->exec(s);
        ddl.commit();
    }
    db::Transaction dane(baza);
    WpiszDaneNowejBazy(baza, katalogSeed);
    dane.commit();
    return WynikTworzeniaBazy::Utworzona;
}

} // namespace

bool BazaUtworzona(db::Connection* baza)
{
    return baza->hasTable(kConf);
}

WynikTworzeniaBazy UtworzBazeJesliPusta(db::Connection* baza, const QString& katalogSeed)
{
    if (BazaUtworzona(baza))
        return WynikTworzeniaBazy::Istniala;
    return baza->isServer() ? UtworzFirebird(baza, katalogSeed) : UtworzSqlite(baza, katalogSeed);
}

void PrzygotujPolaczonaBaze(db::Connection* baza, const QString& katalogSeed)
{
    if (UtworzBazeJesliPusta(baza, katalogSeed) == WynikTworzeniaBazy::Istniala) {
        PoszerzKodKonfiguracji(baza);
        PoszerzKolumneHasla(baza);
    }
}
