#include "TworzenieBazy.h"

#include "DaneStartowe.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"
#include "schema/ladder/KodKonfiguracji.h"
#include "schema/ladder/KolumnaHasla.h"
#include "schema/positions/RutynyPozycji.h"
#include "schema/rules/RutynyRegul.h"
#include "WersjaBazy.h"

#include "core/data/BlokadaBazy.h"
#include "core/errors/BladKrytyczny.h"
#include "core/errors/Wyjatki.h"
#include "core/ui/PleaseWait.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/sqlite/SqliteCheck.h"

#include <QApplication>
#include <QSet>

#include <cstdlib>
#include <functional>

namespace {

const QString kConf = QStringLiteral("CONF");
// The consistency check of the embedded file may take this long at most.
constexpr int kCzasSprawdzaniaPliku = 10000;

enum class StanBazy { Pusta, Kompletna, Przerwana, ZDanymi };

QStringList ObiektyBazy(db::Connection* baza, bool widoki)
{
    QStringList nazwy;
    QSqlQuery q = baza->exec(baza->isServer()
                                 ? QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE "
                                                  "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS %1 NULL")
                                       .arg(widoki ? QStringLiteral("NOT") : QString())
                                 : QStringLiteral("SELECT name FROM sqlite_master WHERE type = '%1' AND name NOT LIKE 'sqlite_%'")
                                       .arg(widoki ? QStringLiteral("view") : QStringLiteral("table")));
    while (q.next())
        if (q.value(0).toString().compare(kTabelaBlokadyBazy, Qt::CaseInsensitive) != 0)
            nazwy << q.value(0).toString();
    return nazwy;
}

// The server's generators and domains (an interrupted run may leave only its domain).
QStringList ObiektySerwera(db::Connection* baza, const QString& sql)
{
    QStringList nazwy;
    if (!baza->isServer())
        return nazwy;
    QSqlQuery q = baza->exec(sql);
    while (q.next())
        nazwy << q.value(0).toString();
    return nazwy;
}

QStringList Generatory(db::Connection* baza)
{
    return ObiektySerwera(baza, QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE "
                                               "COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
}

QStringList Domeny(db::Connection* baza)
{
    return ObiektySerwera(baza, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$FIELDS WHERE "
                                               "COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$'"));
}

bool MaZnacznikWersji(db::Connection* baza)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT COUNT(*) FROM CONF WHERE Kod IN ('WerPl', 'WerP')"));
    return q.next() && q.value(0).toInt() > 0;
}

bool TabelaMaWiersze(db::Connection* baza, const QString& tabela)
{
    const QString nazwa = QLatin1Char('"') + tabela + QLatin1Char('"');
    QSqlQuery q = baza->exec(baza->isServer() ? QStringLiteral("SELECT FIRST 1 1 FROM %1").arg(nazwa)
                                              : QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(nazwa));
    return q.next();
}

QSet<QString> NazwyKatalogu(db::Engine silnik)
{
    QSet<QString> nazwy;
    const schema::Katalog& k = schema::Katalog::Biezacy();
    for (const schema::Tabela& t : k.Tabele())
        nazwy << schema::NazwaWTrybie(t.nazwa, silnik).toUpper();
    for (const schema::Widok& w : k.Widoki())
        nazwy << schema::NazwaWTrybie(w.nazwa, silnik).toUpper();
    return nazwy;
}

StanBazy ZbadajBaze(db::Connection* baza)
{
    const QStringList tabele = ObiektyBazy(baza, false);
    const QStringList widoki = ObiektyBazy(baza, true);
    if (tabele.isEmpty() && widoki.isEmpty())
        return Generatory(baza).isEmpty() && Domeny(baza).isEmpty() ? StanBazy::Pusta : StanBazy::Przerwana;
    if (tabele.contains(kConf, Qt::CaseInsensitive) && MaZnacznikWersji(baza))
        return StanBazy::Kompletna;
    // Without the version rows: ours only when nothing but the catalogue's objects is there and no
    // table holds a row (the seed and the version rows are committed together, so a killed run
    // leaves every table empty). Anything else is somebody's data and stays as it is.
    const QSet<QString> katalog = NazwyKatalogu(baza->engine());
    for (const QString& nazwa : tabele + widoki)
        if (!katalog.contains(nazwa.toUpper()))
            return StanBazy::ZDanymi;
    for (const QString& tabela : tabele)
        if (TabelaMaWiersze(baza, tabela))
            return StanBazy::ZDanymi;
    return StanBazy::Przerwana;
}

// Drops whatever an interrupted creation left: views first (a view may stand on another view),
// then tables with their triggers, generators and domains. A kill in here leaves fewer objects of
// the same kind, which the next start drops in turn.
void UsunPozostalosci(db::Connection* baza)
{
    const auto usun = [baza](const QString& rodzaj, const std::function<QStringList()>& nazwy) {
        for (int przebieg = 0; przebieg < 20; ++przebieg) {
            const QStringList zostalo = nazwy();
            if (zostalo.isEmpty())
                return;
            QString blad;
            for (const QString& n : zostalo) {
                try {
                    baza->exec(QStringLiteral("DROP %1 \"%2\"").arg(rodzaj, n));
                } catch (const db::Error& e) {
                    blad = e.message();
                }
            }
            if (przebieg == 19 && !blad.isEmpty())
                throw Exception(QStringLiteral("Nie można usunąć pozostałości przerwanego tworzenia bazy danych: %1").arg(blad));
        }
    };
    usun(QStringLiteral("VIEW"), [baza] { return ObiektyBazy(baza, true); });
    usun(QStringLiteral("TABLE"), [baza] { return ObiektyBazy(baza, false); });
    usun(QStringLiteral("SEQUENCE"), [baza] { return Generatory(baza); });
    usun(QStringLiteral("DOMAIN"), [baza] { return Domeny(baza); });
}

// The wait window while the database is made (on the server the tables alone take seconds): shown
// only in the program with its windows, its bar stepping with each table. Not kept on top, so that
// the progress windows of the rules written into the new database show above it.
class OknoTworzeniaBazy {
public:
    explicit OknoTworzeniaBazy(int kroki)
    {
        // A wait window some caller shows already stays that caller's.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || PleaseWaitFrm())
            return;
        PleaseWaitPokaz(true, kroki, 0, 1, 0, false, false);
        PleaseWaitInfo(QStringLiteral("Trwa przygotowanie bazy danych..."));
        Pokazane() = true;
    }
    ~OknoTworzeniaBazy()
    {
        if (Pokazane())
            PleaseWaitPokaz(false);
        Pokazane() = false;
    }
    OknoTworzeniaBazy(const OknoTworzeniaBazy&) = delete;
    OknoTworzeniaBazy& operator=(const OknoTworzeniaBazy&) = delete;

    // One step of the bar, the window kept painted.
    static void Krok()
    {
        if (Pokazane())
            PleaseWaitKrok(true);
    }

private:
    static bool& Pokazane()
    {
        static bool pokazane = false;
        return pokazane;
    }
};

// The catalogue's DDL with the test's kill points: after the configuration table and halfway.
void WykonajDdlKatalogu(db::Connection* baza, db::Engine silnik)
{
    const schema::Katalog& k = schema::Katalog::Biezacy();
    const int polowa = int(k.Tabele().size()) / 2;
    int numer = 0;
    for (const schema::Tabela& t : k.Tabele()) {
        for (const QString& s : schema::DdlTabeli(t, silnik))
            baza->exec(s);
        OknoTworzeniaBazy::Krok();
        if (t.nazwa.compare(kConf, Qt::CaseInsensitive) == 0)
            PunktPrzerwaniaTworzenia("conf");
        if (++numer == polowa)
            PunktPrzerwaniaTworzenia("ddl");
    }
    for (const schema::Widok& w : k.Widoki())
        for (const QString& s : schema::DdlWidoku(w, silnik))
            baza->exec(s);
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

// The seed dictionaries, the rows the upgrade would write into an older database, and last the
// version rows that mark the database complete.
void WpiszDaneNowejBazy(db::Connection* baza, const QString& katalogSeed)
{
    ZaladujDaneStartowe(baza, katalogSeed);
    OknoTworzeniaBazy::Krok();
    PunktPrzerwaniaTworzenia("seed");
    WpiszRegulyNowejBazy(baza);
    OknoTworzeniaBazy::Krok();
    WpiszPozycjeNowejBazy(baza);
    WpiszWersje(baza);
}

void UtworzSqlite(db::Connection* baza, const QString& katalogSeed, bool przerwana)
{
    // The whole database in one exclusive transaction: a kill anywhere in it leaves the file as it
    // was (the journal rolls it back at the next opening).
    db::Transaction transakcja(baza, db::Transaction::Exclusive);
    if (przerwana)
        UsunPozostalosci(baza);
    WykonajDdlKatalogu(baza, db::Engine::Sqlite);
    WpiszDaneNowejBazy(baza, katalogSeed);
    transakcja.commit();
}

void UtworzFirebird(db::Connection* baza, const QString& katalogSeed, bool przerwana)
{
    // Server DDL must be committed before it is used: the domain first, then every table and view
    // in one transaction, then the data and the version rows in another. A kill between them
    // leaves a database without the version rows, which the next start clears and makes again.
    if (przerwana)
        UsunPozostalosci(baza);
    for (const QString& s : schema::DdlWstepne(db::Engine::Firebird))
        baza->exec(s);
    PunktPrzerwaniaTworzenia("domena");
    {
        db::Transaction ddl(baza);
        WykonajDdlKatalogu(baza, db::Engine::Firebird);
        ddl.commit();
    }
    db::Transaction dane(baza);
    WpiszDaneNowejBazy(baza, katalogSeed);
    dane.commit();
}

} // namespace

void PunktPrzerwaniaTworzenia(const char* punkt)
{
    if (qgetenv("TERAVO_PRZERWIJ_TWORZENIE") == punkt)
        std::_Exit(75);
}

bool BazaUtworzona(db::Connection* baza)
{
    return baza->hasTable(kConf) && MaZnacznikWersji(baza);
}

WynikTworzeniaBazy UtworzBazeJesliPusta(db::Connection* baza, const QString& katalogSeed)
{
    if (BazaUtworzona(baza))
        return WynikTworzeniaBazy::Istniala;
    BlokadaBazy blokada(baza);
    // Looked at again under the lock: another computer may have made it while this one waited.
    const StanBazy stan = ZbadajBaze(baza);
    if (stan == StanBazy::Kompletna || stan == StanBazy::ZDanymi)
        return WynikTworzeniaBazy::Istniala;
    OknoCzekaniaBazy linia(QStringLiteral("Poprzednie tworzenie bazy danych zostało przerwane i baza nie jest kompletna. "
                                          "Program usuwa to, co po nim zostało, i tworzy bazę od nowa..."));
    if (stan == StanBazy::Przerwana)
        linia.Pokaz();
    // A step per table, then the seed dictionaries and the rules.
    const OknoTworzeniaBazy okno(int(schema::Katalog::Biezacy().Tabele().size()) + 2);
    if (baza->isServer())
        UtworzFirebird(baza, katalogSeed, stan == StanBazy::Przerwana);
    else
        UtworzSqlite(baza, katalogSeed, stan == StanBazy::Przerwana);
    return WynikTworzeniaBazy::Utworzona;
}

QString KomunikatUszkodzonejBazy(const QString& plik)
{
    return QStringLiteral("Plik bazy danych %1 jest uszkodzony. Program niczego w nim nie zapisał. Odtwórz bazę z ostatniej "
                          "kopii zapasowej (zastąp nią ten plik) i uruchom program ponownie.")
        .arg(plik);
}

void PrzygotujPolaczonaBaze(db::Connection* baza, const QString& katalogSeed)
{
    if (!baza->isServer()) {
        const db::SqliteCheckResult wynik = db::checkSqliteFile(baza, kCzasSprawdzaniaPliku);
        if (wynik.outcome == db::SqliteCheckResult::Outcome::Damaged)
            BladKrytyczny(KomunikatUszkodzonejBazy(baza->filePath()));
    }
    if (UtworzBazeJesliPusta(baza, katalogSeed) == WynikTworzeniaBazy::Utworzona)
        return;
    // A newer program's database is refused before this start writes anything into it.
    if (BazaNowszaNizProgram(WersjaBazyBezZapisu(baza))) {
        UstawBazeNowsza(true);
        BladKrytyczny(kKomunikatBazaNowsza);
    }
    PoszerzKodKonfiguracji(baza);
    PoszerzKolumneHasla(baza);
}
