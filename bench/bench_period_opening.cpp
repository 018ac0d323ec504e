// Opening a period (the new-period wizard's work: the unit list, the placeholders of the reports
// due, the Rb-3x lists and the plans carried from the period before) for 2,000 units, with no
// period stored and with ten periods of Rb-27S and Rb-28S reports stored (25 rows each), in both
// modes. Two pairs: the first quarter of a year (nothing to carry over) and the second quarter
// (the plans of the first carried over). Each opening is undone and run again, best of three;
// the cost with ten periods stored should be the same as with none (goal: at most 1.1).
// With --bez-indeksow the catalogue's IDSPRAW indexes are dropped first, for the figures before;
// TERAVO_BENCH_UNITS sets another number of units (the server takes long over 2,000), and
// TERAVO_BENCH_FIREBIRD_FILE another database file on the server (for two runs at once).

#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "BenchUruchomienie.h"

#include "core/services/Okresy.h"
#include "registers/periods/dmMainQVOkresy.h"
#include "schema/catalogue/Ddl.h"
#include "schema/catalogue/Katalog.h"

#include <QElapsedTimer>
#include <QSqlQuery>

#include <cstdio>
#include <cstring>

namespace {

int g_jednostki = 2000;
constexpr int kWierszy = 25;
constexpr int kPowtorzen = 3;
bool g_bezIndeksow = false;

QString Rok(int rok) { return QString::number(rok % 100).rightJustified(2, u'0'); }

// The headers of one period, as a subquery.
QString NaglowkiOkresu(const QString& rok, const QString& okres)
{
    return QStringLiteral("(SELECT IDSPRAW FROM QVSPRAWOZD WHERE ROK = '%1' AND OKRES = '%2')").arg(rok, okres);
}

// The reports of the opened period become stored ones: an original with 25 rows each.
void WypelnijOkres(db::Connection* c, const QString& rok, const QString& okres)
{
    db::Transaction t(c);
    c->exec(QStringLiteral("UPDATE QVSPRAWOZD SET WERSJA = 0, NoData = 'N' WHERE ROK = ? AND OKRES = ? AND TYPSPR IN ('D', 'W')"),
            {rok, okres});
    c->exec(QStringLiteral("UPDATE QVSPRAWAKT SET WERSJA = 0 WHERE ROK = ? AND OKRES = ? AND TYPSPR IN ('D', 'W')"), {rok, okres});
    for (const char* typ : {"D", "W"})
        c->exec(QStringLiteral("INSERT INTO QV%1 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, PAR, STATUS, R1, R4) "
                               "SELECT A.IDSPRAW, A.ID_QV, A.ID_VEK, A.ROK, A.OKRES, W.DZIAL, W.ROZDZIAL, W.PAR, '0', 1000, 250 "
                               "FROM QVSPRAWAKT A, WZOR_WIERSZY W WHERE A.ROK = ? AND A.OKRES = ? AND A.TYPSPR = ?")
                       .arg(QString::fromLatin1(typ) + u'2'),
                {rok, okres, QString::fromLatin1(typ)});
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
    return QStringLiteral("%1 reports, %2 Rb-27S rows, %3 units")
        .arg(Liczba(c, QStringLiteral("SELECT COUNT(*) FROM QVSPRAWAKT WHERE ROK = ? AND OKRES = ?"), {rok, okres}))
        .arg(Liczba(c, QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE ROK = ? AND KWARTAL = ?"), {rok, okres}))
        .arg(Liczba(c, QStringLiteral("SELECT COUNT(*) FROM QVOBS WHERE ROK = ? AND OKRES = ?"), {rok, okres}));
}

// The best of three openings of the period (each undone after it); the trace of the last.
double Otwarcie(db::Connection* c, const QString& rok, const QString& okres, QString* slad)
{
    double najlepszy = 1e9;
    for (int i = 0; i < kPowtorzen; ++i) {
        QElapsedTimer t;
        t.start();
        if (!OtworzOkres(rok, okres, 0, true, true))
            std::printf("OtworzOkres %s/%s failed\n", qPrintable(rok), qPrintable(okres));
        najlepszy = std::min(najlepszy, t.nsecsElapsed() / 1e9);
        *slad = Slad(c, rok, okres);
        CofnijOkres(c, rok, okres);
    }
    return najlepszy;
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

void Pomiar(const QString& nazwa, const QString& plik, bool serwer, const db::FirebirdSettings& s)
{
    StanowiskoPomiaru st(plik, serwer, s);
    db::Connection* c = st.Baza();
    Przygotuj(c);
    QString sladPierwszy, sladDrugi, sladPierwszyPo, sladDrugiPo;
    const double pierwszy = Otwarcie(c, Rok(2009), QStringLiteral("1"), &sladPierwszy);
    // The second quarter carries the plans of a first quarter stored as the later one is.
    OtworzOkres(Rok(2009), QStringLiteral("1"), 0, true, true);
    WypelnijOkres(c, Rok(2009), QStringLiteral("1"));
    const double drugi = Otwarcie(c, Rok(2009), QStringLiteral("2"), &sladDrugi);
    CofnijOkres(c, Rok(2009), QStringLiteral("1"));
    // The server takes long over the ten periods: the first figures are shown as they come.
    std::printf("%s, %d units: none stored, first quarter %.3f s, second quarter %.3f s\n", qPrintable(nazwa), g_jednostki, pierwszy,
                drugi);
    // Ten periods stored: 2009 and 2010 whole, 2011 to its second quarter.
    QElapsedTimer t;
    t.start();
    for (int rok = 2009; rok <= 2011; ++rok)
        for (int kw = 1; kw <= (rok == 2011 ? 2 : 4); ++kw) {
            OtworzOkres(Rok(rok), QString::number(kw), 0, true, true);
            WypelnijOkres(c, Rok(rok), QString::number(kw));
        }
    std::printf("%s: ten periods stored in %.1f s\n", qPrintable(nazwa), t.nsecsElapsed() / 1e9);
    const double pierwszyPo = Otwarcie(c, Rok(2012), QStringLiteral("1"), &sladPierwszyPo);
    OtworzOkres(Rok(2012), QStringLiteral("1"), 0, true, true);
    WypelnijOkres(c, Rok(2012), QStringLiteral("1"));
    const double drugiPo = Otwarcie(c, Rok(2012), QStringLiteral("2"), &sladDrugiPo);
    const auto linia = [&](const char* co, double przed, double po, const QString& a, const QString& b) {
        std::printf("%s period opening, %s: none stored %.3f s, ten stored %.3f s, ratio %.2f (goal: at most 1.1); %s%s\n",
                    qPrintable(nazwa), co, przed, po, po / przed, qPrintable(b), a == b ? "" : qPrintable(QStringLiteral(" (DIFFER from ") + a + u')'));
    };
    linia("first quarter", pierwszy, pierwszyPo, sladPierwszy, sladPierwszyPo);
    linia("second quarter with its plans", drugi, drugiPo, sladDrugi, sladDrugiPo);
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
    if (g_bezIndeksow)
        std::printf("without the IDSPRAW indexes\n");
    const QString plik = qEnvironmentVariable("TERAVO_BENCH_FIREBIRD_FILE", QStringLiteral("bench_period_opening.fdb"));
    return bench_uruchomienie::UruchomNaObuSilnikach(argc, argv, plik, Pomiar);
}
