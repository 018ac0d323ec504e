// Opening a period (the new-period wizard's work: the unit list, the placeholders of the reports
// due, the Rb-3x lists and the plans carried from the period before) for 2,000 units, with no
// period stored and with --okresy N periods of Rb-27S and Rb-28S reports stored (25 rows each; ten
// unless told), in both modes (or the one --tryb sqlite|firebird names). Two pairs: the first quarter of a year (nothing to carry over) and the second quarter
// (the plans of the first carried over). Every unit also has one Rb-30 of its list of reports in
// each quarter, stored with rows as the income and expenditure reports are, so the list's copy and
// the carry-over found through the list are measured too. The periods are opened in two databases, one with none
// stored and one with N, taking turns; each opening is undone and run again, best of five on
// each. The cost grows a little with the periods stored (the engine's B-tree work over larger
// tables), and the growth stays bounded: with 40 stored at most 1.25 times the cost with none
// (the goal is printed with --okresy 40 only).
// With --bez-indeksow the catalogue's IDSPRAW indexes are dropped first, for the figures before;
// TERAVO_BENCH_UNITS sets another number of units (the server takes long over 2,000), and
// TERAVO_BENCH_FIREBIRD_FILE another database file on the server (for two runs at once; the one
// with N periods is named after it, "-okresyN" added). With --tylko-pusta or --tylko-zapisane
// only that database's openings are run (to profile one side alone); with --strony each opening on
// SQLite also prints its processor time and the engine's page cache hits, misses and writes. Each
// --pragma NAME=VALUE is set on every SQLite connection of the measurement as it opens (to weigh
// other journal or sync settings than the program's own; the figures are then not the program's).
// The program opens and fills the quarters of 2009 only; the later years are written as copies of
// them (the same rows the program writes, years and numbers moved on): the openings measured on
// such a database do the same page work as on one the program filled period by period (on SQLite
// the same page cache hits, misses and writes, to a few in ten thousand), and its 40 periods are
// stored in about half the time. With --bez-kopii SQLite's fixture is opened and filled by the
// program period by period (to compare the two).
// --pierwszy-kwartal runs the first quarter's pair only.

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "core/services/Okresy.h"
#include "framework/store/dmSprawQV.h"
#include "registers/periods/ListaSprawozdan.h"
#include "registers/ZapytaniaRejestrow.h"
#include "registers/periods/dmMainQVOkresy.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

int g_jednostki = 2000;
constexpr int kWierszy = 25;
constexpr int kPowtorzen = 5;
bool g_bezIndeksow = false;
int g_okresy = 10; // the periods stored in the second database
constexpr int kOkresyCelu = 40; // the number of stored periods the goal is set for
constexpr double kCel = 1.25;
int g_tylko = -1; // the only database measured (0: none stored, 1: N stored), or both
bool g_strony = false;
bool g_kopie = true; // the later years copied on SQLite too
bool g_tylkoPierwszy = false; // the first quarter's pair only
QStringList g_pragmy;

QString Rok(int rok) { return QString::number(rok % 100).rightJustified(2, u'0'); }

// The headers of one period, as a subquery.
QString NaglowkiOkresu(const QString& rok, const QString& okres)
{
    return QStringLiteral("(SELECT IDSPRAW FROM QVSPRAWOZD WHERE ROK = '%1' AND OKRES = '%2')").arg(rok, okres);
}

// A first quarter has no earlier list to copy: every unit gets its Rb-30 in the list there, with
// the report's placeholder, as a clerk enters it.
void WykazPierwszegoKwartalu(db::Connection* c, const QString& rok)
{
    c->exec(QStringLiteral("INSERT INTO QVSPRAWPLAN (ID_VEK, ID_QV, ROK, KWARTAL, OKRES2, TYPSPR, VAL1, DZIAL, ROZDZIAL, VAL2, IVAL4) "
                           "SELECT ID_VEK, ID_QV, ROK, OKRES, 0, 'RB30', 'S', '801', '80101', 'A', 0 FROM QVOBS "
                           "WHERE ROK = ? AND OKRES = '1' AND OKRES2 = 0"),
            {rok});
    if (!UtworzModulSprawozdan())
        return;
    UtworzListeSprawozdanRb3x(c, rok, QStringLiteral("1"));
    ZwolnijModulSprawozdan();
}

// The reports of the opened period become stored ones: an original with 25 rows each.
void WypelnijOkres(db::Connection* c, const QString& rok, const QString& okres)
{
    db::Transaction t(c);
    c->exec(QStringLiteral("UPDATE QVSPRAWOZD SET WERSJA = 0, NoData = 'N' WHERE ROK = ? AND OKRES = ? AND TYPSPR IN ('D', 'W', 'RB30')"),
            {rok, okres});
    c->exec(QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = 0 WHERE ROK = ? AND OKRES = ? AND TYPSPR IN ('D', 'W', 'RB30')"), {rok, okres});
    for (const char* typ : {"D", "W"})
        c->exec(QStringLiteral("INSERT INTO QV%1 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, STATUS, R1, R4) "
                               "SELECT A.IDSPRAW, A.ID_QV, A.ID_VEK, A.ROK, A.OKRES, W.DZIAL, W.ROZDZIAL, W.PAR, '0', 1000, 250 "
                               "FROM QVSPRAWAKT A, WZOR_WIERSZY W WHERE A.ROK = ? AND A.OKRES = ? AND A.TYPSPR = ?")
                       .arg(QString::fromLatin1(typ) + u'2'),
                {rok, okres, QString::fromLatin1(typ)});
    // A carried-over Rb-30 has its rows already.
    c->exec(QStringLiteral("INSERT INTO QVRB30 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, RODZ, DZIAL, ROZDZIAL, KOD, PAR, R1, R4, R5) "
                           "SELECT A.IDSPRAW, A.ID_QV, A.ID_VEK, A.ROK, A.OKRES, '1', W.DZIAL, W.ROZDZIAL, 'G', W.PAR, 1000, 250, 0 "
                           "FROM QVSPRAWAKT A, WZOR_WIERSZY W WHERE A.ROK = ? AND A.OKRES = ? AND A.TYPSPR = 'RB30' "
                           "AND NOT EXISTS (SELECT 1 FROM QVRB30 R WHERE R.IDSPRAW = A.IDSPRAW)"),
            {rok, okres});
    t.commit();
}

// Everything the opening of the period wrote, so that it can be run again on the same database.
void CofnijOkres(db::Connection* c, const QString& rok, const QString& okres)
{
    db::Transaction t(c);
    for (const schema::Tabela& tab : schema::Katalog::Biezacy().Tabele())
        if (!tab.nazwa.startsWith(QLatin1String("BUF_")) && tab.kolumna(QStringLiteral("IDSPRAW")) && tab.nazwa != QLatin1String("QVSPRAWOZD") &&
            c->hasTable(tab.nazwa))
            c->exec(QStringLiteral("DELETE FROM %1 WHERE IDSPRAW IN %2").arg(tab.nazwa, NaglowkiOkresu(rok, okres)));
    c->exec(QStringLiteral("DELETE FROM QVSPRAWOZD WHERE ROK = ? AND OKRES = ?"), {rok, okres});
    c->exec(QStringLiteral("DELETE FROM QVSPRAWPLAN WHERE ROK = ? AND KWARTAL = ?"), {rok, okres});
    for (const char* tab : {"QVOBS", "QVGRUPS", "VEKOBS", "OKRESD", "OKRES"})
        c->exec(QStringLiteral("DELETE FROM %1 WHERE ROK = ? AND OKRES = ?").arg(QString::fromLatin1(tab)), {rok, okres});
    t.commit();
}

int Liczba(db::Connection* c, const QString& sql, const QVariantList& wartosci)
{
    QSqlQuery q = c->exec(sql, wartosci);
    return q.next() ? q.value(0).toInt() : -1;
}

// What the opening wrote: the reports of the period, the rows carried into them, its units.
QString Slad(db::Connection* c, const QString& rok, const QString& okres)
{
    return QStringLiteral("%1 reports, %2 Rb-27S rows, %3 list rows, %4 Rb-30 rows, %5 units")
        .arg(Liczba(c, QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE ROK = ? AND OKRES = ?"), {rok, okres}))
        .arg(Liczba(c, QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE ROK = ? AND KWARTAL = ?"), {rok, okres}))
        .arg(Liczba(c, QStringLiteral("SELECT COUNT(*) FROM QVSPRAWPLAN WHERE ROK = ? AND KWARTAL = ?"), {rok, okres}))
        .arg(Liczba(c, QStringLiteral("SELECT COUNT(*) FROM QVRB30 WHERE ROK = ? AND KWARTAL = ?"), {rok, okres}))
        .arg(Liczba(c, QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ROK = ? AND OKRES = ?"), {rok, okres}));
}

// The server's page counters of the whole database so far (reads, writes, fetches, marks).
QString StronySerwera(db::Connection* c)
{
    QSqlQuery q = c->exec(QStringLiteral("SELECT MON$PAGE_READS, MON$PAGE_WRITES, MON$PAGE_FETCHES, MON$PAGE_MARKS FROM MON$IO_STATS "
                                         "WHERE MON$STAT_GROUP = 0"));
    if (!q.next())
        return {};
    return QStringLiteral("%1 reads, %2 writes, %3 fetches, %4 marks (the database's totals)")
        .arg(q.value(0).toLongLong())
        .arg(q.value(1).toLongLong())
        .arg(q.value(2).toLongLong())
        .arg(q.value(3).toLongLong());
}

// The engine's page cache counters of the connection (hits, misses, writes), reset as read; on
// the server the database's totals so far.
QString StronyPamieci(db::Connection* c)
{
    if (c->isServer())
        return StronySerwera(c);
    const QVariant h = c->database().driver()->handle();
    if (qstrcmp(h.typeName(), "sqlite3*") != 0)
        return {};
    sqlite3* baza = *static_cast<sqlite3* const*>(h.constData());
    QStringList out;
    for (const auto& [co, nazwa] : {std::pair{SQLITE_DBSTATUS_CACHE_HIT, "hits"}, std::pair{SQLITE_DBSTATUS_CACHE_MISS, "misses"},
                                    std::pair{SQLITE_DBSTATUS_CACHE_WRITE, "writes"}}) {
        int biezace = 0, najwyzsze = 0;
        sqlite3_db_status(baza, co, &biezace, &najwyzsze, 1);
        out << QStringLiteral("%1 %2").arg(biezace).arg(QLatin1String(nazwa));
    }
    return out.join(QStringLiteral(", "));
}

// One opening of the period, undone after it: its time and what it wrote.
double Otwarcie(db::Connection* c, const QString& rok, const QString& okres, QString* slad)
{
    const QString przed = g_strony ? StronyPamieci(c) : QString();
    const std::clock_t procesor = std::clock();
    QElapsedTimer t;
    t.start();
    if (!OtworzOkres(rok, okres, 0, true, true))
        std::printf("OtworzOkres %s/%s failed\n", qPrintable(rok), qPrintable(okres));
    const double s = t.nsecsElapsed() / 1e9;
    if (g_strony)
        std::printf("  %s/%s in %.3f s (processor %.3f s), pages: %s%s\n", qPrintable(rok), qPrintable(okres), s,
                    double(std::clock() - procesor) / CLOCKS_PER_SEC, qPrintable(StronyPamieci(c)),
                    c->isServer() ? qPrintable(QStringLiteral("; before: ") + przed) : "");
    *slad = Slad(c, rok, okres);
    CofnijOkres(c, rok, okres);
    return s;
}

void Przygotuj(db::Connection* c)
{
    c->exec(QStringLiteral("DELETE FROM QVOBS"));
    c->exec(QStringLiteral("DELETE FROM QVDOP"));
    c->exec(QStringLiteral("UPDATE PARAMS SET wk = '02', pk = '01', gk = '01', gt = '1', pt = '1'"));
    db::Transaction t(c);
    QSqlQuery q(c->database());
    q.prepare(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, NAZWA_S, REGON, TYP_QV, EDYCJA, DPOCZ, DKON, WK, PK, "
                             "GK, GT, PT) VALUES (?, ?, 0, ?, ?, '123456785', 'J', 'T', ?, ?, '02', '01', '01', '1', '1')"));
    for (int id = 1; id <= g_jednostki; ++id)
        bench_pomiar::Wstaw(q, {id, StanowiskoPomiaru::kIdVek, QStringLiteral("Jednostka budżetowa nr %1").arg(id),
                                QStringLiteral("JB %1").arg(id), QDate(2003, 1, 1), QDate(2080, 12, 31)});
    t.commit();
    c->exec(QStringLiteral("CREATE TABLE WZOR_WIERSZY (DZIAL VARCHAR(3), ROZDZIAL VARCHAR(5), PAR VARCHAR(4))"));
    for (int i = 0; i < kWierszy; ++i)
        c->exec(QStringLiteral("INSERT INTO WZOR_WIERSZY (DZIAL, ROZDZIAL, PAR) VALUES ('750', ?, ?)"),
                {QStringLiteral("750%1").arg(i + 10), QStringLiteral("%1").arg(960 + i, 4, 10, QLatin1Char('0'))});
    if (!g_bezIndeksow)
        return;
    for (const schema::Tabela& tab : schema::Katalog::Biezacy().Tabele())
        for (const schema::Indeks& i : tab.indeksy)
            if (schema::JestIndeksemIdSpraw(tab, i))
                c->exec(QStringLiteral("DROP INDEX %1").arg(schema::NazwaIndeksuWTrybie(i.nazwa, c->engine())));
}

// The next number the engine gives a generated column.
int NastepnyNumer(db::Connection* c, const QString& tabela, const QString& kolumna)
{
    if (!c->isServer())
        return Liczba(c, QStringLiteral("SELECT COALESCE((SELECT seq FROM sqlite_sequence WHERE name = ?), 0) + 1"), {tabela});
    const schema::Tabela* t = schema::Katalog::Biezacy().TabelaONazwie(tabela);
    return Liczba(c, QStringLiteral("SELECT GEN_ID(%1, 0) + 1 FROM RDB$DATABASE").arg(schema::NazwaGeneratora(*t, *t->kolumna(kolumna))), {});
}

bool Nazwa(const schema::Kolumna& k, const char* nazwa) { return k.nazwa.compare(QLatin1String(nazwa), Qt::CaseInsensitive) == 0; }

// The quarters 1 to doKwartalu of year z, as the program opened and filled them, written once more
// as the same quarters of year na, as the program would have written them: every row of the
// period's tables with its year (and a period row's first and last day) moved, and the reports and
// list rows numbered on from the last numbers given, in the order they were written. One
// INSERT ... SELECT a table, in one transaction: on the server the program's own openings of ten
// periods at 2,000 units take most of an hour, and the fixture is not what is measured.
void KopiujRok(db::Connection* c, const QString& z, const QString& na, int doKwartalu)
{
    const int lat = na.toInt() - z.toInt();
    QStringList kwartaly;
    for (int kw = 1; kw <= doKwartalu; ++kw)
        kwartaly << QStringLiteral("'%1'").arg(kw);
    const QString wKwartalach = QStringLiteral(" IN (%1)").arg(kwartaly.join(u','));
    db::Transaction t(c);
    const int naglowki = NastepnyNumer(c, QStringLiteral("QVSPRAWOZD"), QStringLiteral("IDSPRAW")) -
                         Liczba(c, QStringLiteral("SELECT MIN(IDSPRAW) FROM QVSPRAWOZD WHERE ROK = ? AND OKRES") + wKwartalach, {z});
    // A list row's number is the subtype of the reports made for it.
    const int podtypy = NastepnyNumer(c, QStringLiteral("QVSPRAWPLAN"), QStringLiteral("PODTYP")) -
                        Liczba(c, QStringLiteral("SELECT MIN(PODTYP) FROM QVSPRAWPLAN WHERE ROK = ? AND KWARTAL") + wKwartalach, {z});
    // The headers first: the other tables find the year's reports by them.
    QList<const schema::Tabela*> tabele;
    for (const schema::Tabela& tab : schema::Katalog::Biezacy().Tabele())
        if (!tab.nazwa.startsWith(QLatin1String("BUF_")) && c->hasTable(tab.nazwa))
            (tab.nazwa == QLatin1String("QVSPRAWOZD") ? tabele.prepend(&tab) : tabele.append(&tab));
    for (const schema::Tabela* tab : tabele) {
        const bool tabelaNaglowkow = tab->nazwa == QLatin1String("QVSPRAWOZD");
        const bool raportu = tab->kolumna(QStringLiteral("IDSPRAW")) != nullptr;
        const schema::Kolumna* okres = tab->kolumna(QStringLiteral("OKRES")) ? tab->kolumna(QStringLiteral("OKRES"))
                                                                              : tab->kolumna(QStringLiteral("KWARTAL"));
        if (!raportu && (!tab->kolumna(QStringLiteral("ROK")) || !okres))
            continue;
        const QString wiersze = raportu && !tabelaNaglowkow
                                    ? QStringLiteral("IDSPRAW IN (SELECT IDSPRAW FROM QVSPRAWOZD WHERE ROK = '%1' AND OKRES%2)").arg(z, wKwartalach)
                                    : QStringLiteral("ROK = '%1' AND %2%3").arg(z, okres->nazwa, wKwartalach);
        if (Liczba(c, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(tab->nazwa, wiersze), {}) == 0)
            continue;
        const QStringList istniejace = c->columns(tab->nazwa);
        QStringList kolumny, wartosci;
        QString kolejnosc = raportu ? QStringLiteral("IDSPRAW") : QString();
        for (const schema::Kolumna& k : tab->kolumny) {
            if (!istniejace.contains(k.nazwa, Qt::CaseInsensitive))
                continue;
            QString w = k.nazwa;
            if (k.generowana && !Nazwa(k, "IDSPRAW")) {
                // Numbered anew, in the order the rows were written.
                kolejnosc = k.nazwa;
                continue;
            }
            if (Nazwa(k, "ROK"))
                w = QStringLiteral("'%1'").arg(na);
            else if (Nazwa(k, "IDSPRAW"))
                w = QStringLiteral("IDSPRAW + %1").arg(naglowki);
            else if (Nazwa(k, "PODTYP") && raportu)
                w = QStringLiteral("CASE WHEN PODTYP > 0 THEN PODTYP + %1 ELSE PODTYP END").arg(podtypy);
            else if (!raportu && k.typ == schema::Typ::Date && (Nazwa(k, "DPOCZ") || Nazwa(k, "DKON")))
                w = c->isServer() ? QStringLiteral("DATEADD(%1 YEAR TO %2)").arg(lat).arg(k.nazwa)
                                  : QStringLiteral("date(%1, '+%2 years')").arg(k.nazwa).arg(lat);
            kolumny << k.nazwa;
            wartosci << w;
        }
        c->exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 WHERE %4%5")
                    .arg(tab->nazwa, kolumny.join(u','), wartosci.join(u','), wiersze,
                         kolejnosc.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + kolejnosc));
    }
    // The server's trigger numbers only a header given none.
    if (c->isServer()) {
        const schema::Tabela* h = schema::Katalog::Biezacy().TabelaONazwie(QStringLiteral("QVSPRAWOZD"));
        c->exec(QStringLiteral("SET GENERATOR %1 TO %2")
                    .arg(schema::NazwaGeneratora(*h, *h->kolumna(QStringLiteral("IDSPRAW"))))
                    .arg(Liczba(c, QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD"), {})));
    }
    t.commit();
}

// The stored periods are written on a connection that does not wait for the disk and keeps the
// whole working set in its cache: neither changes a page of what is written, only how long the
// writing takes. The openings measured run on connections of the program's own settings.
void ZapisBezOczekiwania(db::Connection* c)
{
    if (c->isServer())
        return;
    c->exec(QStringLiteral("PRAGMA synchronous=OFF"));
    c->exec(QStringLiteral("PRAGMA cache_size=-262144"));
}

// The two databases of a mode, one with no period stored and one with N; one workstation at a
// time is open on either.
struct Bazy {
    QString plik[2];
    db::FirebirdSettings ustawienia[2];
    bool serwer = false;

    template <typename F>
    void Na(int ktora, bool nowa, F&& f) const
    {
        StanowiskoPomiaru st(plik[ktora], serwer, ustawienia[ktora], !nowa);
        if (!serwer)
            for (const QString& p : g_pragmy)
                st.Baza()->exec(QStringLiteral("PRAGMA ") + p);
        f(st.Baza());
    }
};

// The best of kPowtorzen openings on each database; the two take turns (each round in the other
// order than the one before), so that a change of the machine's load falls on both alike.
void NaPrzemian(const Bazy& b, const QString (&rok)[2], const QString& okres, double (&najlepszy)[2], QString (&slad)[2])
{
    najlepszy[0] = najlepszy[1] = 1e9;
    for (int i = 0; i < 2 * kPowtorzen; ++i) {
        const int ktora = (i + i / 2) % 2;
        if (g_tylko >= 0 && ktora != g_tylko)
            continue;
        b.Na(ktora, false, [&](db::Connection* c) { najlepszy[ktora] = std::min(najlepszy[ktora], Otwarcie(c, rok[ktora], okres, &slad[ktora])); });
    }
}

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& s)
{
    Bazy b;
    b.serwer = serwer;
    b.plik[0] = plik;
    b.ustawienia[0] = s;
    const QFileInfo pierwsza(plik);
    const QString nazwaDrugiej = pierwsza.completeBaseName() + QStringLiteral("-okresy%1.").arg(g_okresy) + pierwsza.suffix();
    if (serwer) {
        const auto fb = PustaBazaFirebird(nazwaDrugiej);
        if (!fb)
            return;
        b.ustawienia[1] = *fb;
        b.plik[1] = fb->path;
    } else {
        b.plik[1] = pierwsza.dir().filePath(nazwaDrugiej);
    }
    for (int ktora : {0, 1})
        if (g_tylko < 0 || ktora == g_tylko)
            b.Na(ktora, true, [](db::Connection* c) { Przygotuj(c); });
    // N periods stored in the second: the quarters of 2009 on, the last year's as far as they
    // reach (ten: 2009 and 2010 whole, 2011 to its second quarter). The periods measured: 2009 in
    // the first, the year after the last stored in the second.
    const int lat = (g_okresy + 3) / 4;
    const int ostatni = 2009 + lat - 1;
    const auto kwartalow = [&](int rok) { return rok < ostatni ? 4 : g_okresy - 4 * (lat - 1); };
    QElapsedTimer t;
    t.start();
    if (g_tylko != 0)
        b.Na(1, false, [&](db::Connection* c) {
            // Only 2009 is opened by the program, the later years are its copies (on the server always).
            const bool kopie = serwer || g_kopie;
            ZapisBezOczekiwania(c);
            for (int rok = 2009; rok <= ostatni; ++rok) {
                if (kopie && rok > 2009) {
                    KopiujRok(c, Rok(2009), Rok(rok), kwartalow(rok));
                    continue;
                }
                for (int kw = 1; kw <= kwartalow(rok); ++kw) {
                    OtworzOkres(Rok(rok), QString::number(kw), 0, true, true);
                    if (kw == 1)
                        WykazPierwszegoKwartalu(c, Rok(rok));
                    WypelnijOkres(c, Rok(rok), QString::number(kw));
                }
            }
        });
    std::printf("%s: %d periods stored in %.1f s\n", qPrintable(nazwa), g_okresy, t.nsecsElapsed() / 1e9);
    const QString rok[2] = {Rok(2009), Rok(ostatni + 1)};
    double pierwszy[2], drugi[2] = {0, 0};
    QString sladPierwszy[2], sladDrugi[2];
    NaPrzemian(b, rok, QStringLiteral("1"), pierwszy, sladPierwszy);
    // The second quarter carries the plans of a first quarter stored as the later ones are.
    for (int ktora : {0, 1})
        if ((g_tylko < 0 || ktora == g_tylko) && !g_tylkoPierwszy)
            b.Na(ktora, false, [&](db::Connection* c) {
                OtworzOkres(rok[ktora], QStringLiteral("1"), 0, true, true);
                WykazPierwszegoKwartalu(c, rok[ktora]);
                WypelnijOkres(c, rok[ktora], QStringLiteral("1"));
            });
    if (!g_tylkoPierwszy)
        NaPrzemian(b, rok, QStringLiteral("2"), drugi, sladDrugi);
    const auto linia = [&](const char* co, const double (&czas)[2], const QString (&slad)[2]) {
        if (g_tylko >= 0) {
            std::printf("%s period opening, %s: %s stored %.3f s; %s\n", qPrintable(nazwa), co,
                        g_tylko ? qPrintable(QString::number(g_okresy)) : "none", czas[g_tylko], qPrintable(slad[g_tylko]));
            return;
        }
        const QString cel = g_okresy == kOkresyCelu ? QStringLiteral("goal: at most %1").arg(kCel)
                                                    : QStringLiteral("no goal: it is set for %1 stored").arg(kOkresyCelu);
        std::printf("%s period opening, %s: none stored %.3f s, %d stored %.3f s, ratio %.2f (%s); %s%s\n", qPrintable(nazwa), co,
                    czas[0], g_okresy, czas[1], czas[1] / czas[0], qPrintable(cel), qPrintable(slad[1]),
                    slad[0] == slad[1] ? "" : qPrintable(QStringLiteral(" (DIFFER from ") + slad[0] + u')'));
    };
    std::printf("%s, %d units:\n", qPrintable(nazwa), g_jednostki);
    linia("first quarter", pierwszy, sladPierwszy);
    if (!g_tylkoPierwszy)
        linia("second quarter with its plans", drugi, sladDrugi);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    bench_uruchomienie::TylkoBledyPlatformy();
    if (!qEnvironmentVariableIsEmpty("TERAVO_BENCH_UNITS"))
        g_jednostki = qEnvironmentVariableIntValue("TERAVO_BENCH_UNITS");
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--bez-indeksow") == 0)
            g_bezIndeksow = true;
        else if (std::strcmp(argv[i], "--tylko-pusta") == 0)
            g_tylko = 0;
        else if (std::strcmp(argv[i], "--tylko-zapisane") == 0)
            g_tylko = 1;
        else if (std::strcmp(argv[i], "--strony") == 0)
            g_strony = true;
        else if (std::strcmp(argv[i], "--pierwszy-kwartal") == 0)
            g_tylkoPierwszy = true;
        else if (std::strcmp(argv[i], "--bez-kopii") == 0)
            g_kopie = false;
        else if (std::strcmp(argv[i], "--pragma") == 0 && i + 1 < argc)
            g_pragmy << QString::fromLatin1(argv[++i]);
        else if (std::strcmp(argv[i], "--okresy") == 0 && i + 1 < argc)
            g_okresy = std::atoi(argv[++i]);
    if (g_okresy < 1) {
        std::printf("--okresy takes a number of periods, at least 1\n");
        return 1;
    }
    for (const QString& p : g_pragmy)
        std::printf("PRAGMA %s on every connection: not the program's settings\n", qPrintable(p));
    if (g_bezIndeksow)
        std::printf("without the IDSPRAW indexes\n");
    const QString plik = qEnvironmentVariable("TERAVO_BENCH_FIREBIRD_FILE", QStringLiteral("bench_period_opening.fdb"));
    bool sqlite = true, firebird = true;
    bench_uruchomienie::TrybyZWiersza(argc, argv, sqlite, firebird);
    return bench_uruchomienie::UruchomWTrybach(argc, argv, plik, sqlite, firebird, Pomiar);
}
