// Reading a large coded report package into the buffer: one package of 500 units, each with an
// Rb-27s of 250 positions and an Rb-28s of 750 (the positions the archive corpus gives its units),
// written once and not timed, is read through ImportujPaczke. Beside it the baseline does the same
// work bare: a QXmlStreamReader loop reads every token of the same file, and the rows the import
// stored in the buffer (units, headers, positions, the reports' XML) go into the same tables of an
// empty copy of the database by one prepared insert per table. On SQLite three alternating runs,
// the best of each side; then one run on the server when TERAVO_TEST_FIREBIRD names the test server
// (its inserts take minutes). Prints the times and the ratio (goal on SQLite: at most 1.5), and the ratio to the
// tokens alone. Arguments: the number of units, the number of runs.
// With "unz" and numbers of positions (10000 100000 unless given): one unit's Rb-UN of that many
// positions, each of every code, read on SQLite and on the server when TERAVO_TEST_FIREBIRD names
// it; the time, the rows and the peak of the resident set, and per engine the time per position of
// the largest against the smallest (goal: at most 1.5, a read that grows with the positions alone).

#include "ArchiwaJednostek.h"
#include "BenchPomiar.h"
#include "BenchWczytanie.h"
#include "PaczkiKodowane.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"

#include "intake/import/coded/dtmImport.h"
#include "intake/import/dtmUnARchSr.h"

#include "platform/db/connection/Connection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>

namespace bench_coded_import {

// 500 units and three runs; other numbers as the arguments (for a profiler's run).
int kJednostki = 500;
int kProby = 3;
constexpr int kDochody = 250;
constexpr int kWydatki = 750;

// An amount as the sender's system writes it: a decimal comma.
QString Kwota(const QVariant& v)
{
    return QString::number(v.toDouble(), 'f', 2).replace(u'.', u',');
}

// The positions of a report from the corpus's typical rows: the element of each filled column.
QList<fixtury::Pola> Pozycje(const QList<QVariantMap>& wiersze, bool dochody)
{
    const QList<QPair<QString, QString>> kwoty = dochody
        ? QList<QPair<QString, QString>>{{"R1", "PL"}, {"R4", "DW"}, {"R9", "DO"}}
        : QList<QPair<QString, QString>>{{"R1", "PL"}, {"R4", "WW"}, {"R11", "ZO"}};
    QList<fixtury::Pola> out;
    for (const QVariantMap& w : wiersze) {
        fixtury::Pola p{{QStringLiteral("Dzial"), w.value("DZIAL").toString()}};
        if (!w.value("ROZDZIAL").toString().isEmpty())
            p.append({QStringLiteral("Rozdzial"), w.value("ROZDZIAL").toString()});
        if (!w.value("PAR").toString().isEmpty())
            p.append({QStringLiteral("Paragraf"), w.value("PAR").toString()});
        if (!w.value("PAR4").toString().isEmpty())
            p.append({QStringLiteral("P4"), w.value("PAR4").toString()});
        for (const auto& [kolumna, element] : kwoty)
            if (w.contains(kolumna))
                p.append({element, Kwota(w.value(kolumna))});
        out << p;
    }
    return out;
}

fixtury::PaczkaKodowana Paczka()
{
    const fixtury::Opis opis = fixtury::OpisKorpusu(0, true);
    fixtury::PaczkaKodowana p;
    p.rok = QStringLiteral("20") + opis.rok;
    p.typOkresu = QStringLiteral("Kwartal");
    p.okres = opis.okres;
    for (int i = 1; i <= kJednostki; ++i) {
        fixtury::JednostkaKodowana j;
        j.nazwa = QStringLiteral("Jednostka budżetowa nr %1").arg(i);
        j.regon = QStringLiteral("%1%2").arg(100000000 + i, 9, 10, QLatin1Char('0')).arg(i % 100000, 5, 10, QLatin1Char('0'));
        const fixtury::Pola naglowek{{QStringLiteral("DataSprawozdania"), QStringLiteral("2024-07-10")}};
        fixtury::RaportKodowany d;
        d.element = QStringLiteral("Rb-27s");
        d.id = QStringLiteral("Rb-27s-%1").arg(i);
        d.naglowek = naglowek;
        d.pozycje = Pozycje(fixtury::WierszeTypowe(opis, QStringLiteral("D"), kDochody, i), true);
        fixtury::RaportKodowany w = d;
        w.element = QStringLiteral("Rb-28s");
        w.id = QStringLiteral("Rb-28s-%1").arg(i);
        w.pozycje = Pozycje(fixtury::WierszeTypowe(opis, QStringLiteral("W"), kWydatki, i), false);
        j.raporty = {d, w};
        p.jednostki << j;
    }
    return p;
}

// The tables the import writes for the package's units and reports.
const QStringList kTabele{QStringLiteral("BUF_QVOBS"),          QStringLiteral("BUF_QVSPRAWOZD"),     QStringLiteral("BUF_QVSPRAWPLAN"),
                          QStringLiteral("BUF_QVSPRAWOZDPARAMS"), QStringLiteral("BUF_QVSPRAWOZDXML"), QStringLiteral("BUF_QVSPRAWOZDEPODPIS"),
                          QStringLiteral("BUF_QVD2"),           QStringLiteral("BUF_QVW2")};

// The buffer as the wizard leaves it before an import: the workstation's slice empty.
void Wyczysc(db::Connection* bufor, int bufId)
{
    for (const QString& t : kTabele)
        bufor->exec(QStringLiteral("DELETE FROM %1 WHERE BUF_ID = ?").arg(t), {bufId});
}

int Pomiar(const QString& engine, const QString& sciezka)
{
    if (!bench_wczytanie::SilnikDostepny(engine))
        return 0;
    StanowiskoImportu s(engine);
    ScriptedResponder odpowiedzi;
    TdtmUnARchSr sr;
    TdtmImport imp(sr);
    db::Connection* bufor = sr.DBi_QV();

    qint64 import = std::numeric_limits<qint64>::max(), tokenyCzas = import, wstawianie = import;
    qint64 tokeny = 0, wstawione = 0, zapisane = 0;
    bool wczytana = true;
    const int proby = engine == QLatin1String("sqlite") ? kProby : 1;
    for (int proba = 0; proba < proby; ++proba) {
        Wyczysc(bufor, sr.BufId());
        QElapsedTimer zegar;
        zegar.start();
        wczytana = imp.ImportujPaczke(QFileInfo(sciezka).fileName(), QFileInfo(sciezka).path()) && wczytana;
        import = std::min(import, zegar.nsecsElapsed());

        zegar.restart();
        tokeny = bench_wczytanie::CzytajTokeny(sciezka);
        tokenyCzas = std::min(tokenyCzas, zegar.nsecsElapsed());
        std::unique_ptr<db::Connection> kopia = KopiaBazyWzorcowej(engine, QStringLiteral("KOPIA%1").arg(proba));
        wstawione = 0;
        wstawianie = std::min(wstawianie, bench_wczytanie::WstawWprost(bufor, kopia.get(), kTabele, &wstawione));
    }
    zapisane = 0;
    for (const QString& t : kTabele)
        zapisane += bench_wczytanie::IleWWycinku(bufor, t, sr.BufId());
    const qint64 naglowki = bench_wczytanie::IleWWycinku(bufor, QStringLiteral("BUF_QVSPRAWOZD"), sr.BufId());
    const qint64 dochody = bench_wczytanie::IleWWycinku(bufor, QStringLiteral("BUF_QVD2"), sr.BufId());
    const qint64 wydatki = bench_wczytanie::IleWWycinku(bufor, QStringLiteral("BUF_QVW2"), sr.BufId());
    const qint64 wprost = tokenyCzas + wstawianie;
    std::printf("  %lld headers, %lld Rb-27s rows, %lld Rb-28s rows; %lld rows in all\n", naglowki, dochody, wydatki, zapisane);
    std::printf("  ImportujPaczke:   %.3f s (best of %d)\n  QXmlStreamReader: %.3f s (%lld tokens)\n  bare inserts:     %.3f s (%lld rows)\n",
                import / 1e9, proby, tokenyCzas / 1e9, tokeny, wstawianie / 1e9, wstawione);
    std::printf("  ImportujPaczke / tokens alone: %.2f\n", double(import) / double(tokenyCzas));
    std::printf("  ImportujPaczke / tokens and bare inserts: %.2f%s\n", double(import) / double(wprost),
                (engine == QLatin1String("sqlite") ? " " + bench_pomiar::CelIlorazu(double(import) / double(wprost), "at most 1.5") : QByteArray()).constData());
    if (!odpowiedzi.asked().isEmpty())
        std::printf("  boxes shown: %lld, the last: %s\n", qint64(odpowiedzi.count()), qPrintable(odpowiedzi.last().tekst));
    const bool pelna = wczytana && naglowki == 2 * kJednostki && dochody == qint64(kJednostki) * kDochody && wydatki == qint64(kJednostki) * kWydatki;
    return pelna && tokeny > 0 && wstawione == zapisane ? 0 : 2;
}

// One unit's Rb-UN of that many positions, each with the sixteen code elements.
fixtury::PaczkaKodowana PaczkaUN(int pozycji)
{
    static const char* const elementy[] = {"N", "KO", "KFP", "KG1", "KG2", "KG3", "KG4", "KBC", "KBK", "KIF", "KPN", "KGD", "KIN", "ZO", "ZSE", "ZPZ"};
    fixtury::Pola pozycja{{QStringLiteral("Symbol"), QStringLiteral("1")}};
    int n = 0;
    for (const char* e : elementy)
        pozycja.append({QLatin1String(e), Kwota(++n * 10.5)});
    fixtury::RaportKodowany un;
    un.element = QStringLiteral("Rb-UN");
    un.id = QStringLiteral("UN1");
    un.naglowek = {{QStringLiteral("DataSprawozdania"), QStringLiteral("2011-04-10")}};
    un.sekcje = {{QStringLiteral("Naleznosci"), QList<fixtury::Pola>(pozycji, pozycja)}};
    fixtury::JednostkaKodowana j;
    j.raporty = {un};
    fixtury::PaczkaKodowana p;
    p.jednostki << j;
    return p;
}

// The seconds of the read; negative when it failed.
double PomiarUN(const QString& engine, const QString& folder, int pozycji)
{
    const QString sciezka = fixtury::ZapiszPaczkeKodowana(PaczkaUN(pozycji), QDir(folder).filePath(QStringLiteral("UN%1.XML").arg(pozycji)));
    std::printf("%s: Rb-UN of %d positions: %.1f MB\n", qPrintable(engine), pozycji, QFileInfo(sciezka).size() / 1e6);
    StanowiskoImportu s(engine);
    ScriptedResponder odpowiedzi;
    TdtmUnARchSr sr;
    TdtmImport imp(sr);
    bench_pomiar::LiczSzczytOdNowa();
    const double przed = bench_pomiar::Pamiec().teraz;
    QElapsedTimer zegar;
    zegar.start();
    const bool wczytana = imp.ImportujPaczke(QFileInfo(sciezka).fileName(), QFileInfo(sciezka).path());
    const double czas = zegar.nsecsElapsed() / 1e9;
    const qint64 wiersze = bench_wczytanie::IleWWycinku(sr.DBi_QV(), QStringLiteral("BUF_QVUN"), sr.BufId());
    std::printf("  ImportujPaczke: %.3f s, %lld rows, peak resident set %.0f MB above the %.0f MB before\n", czas, wiersze,
                bench_pomiar::Pamiec().szczyt - przed, przed);
    if (!odpowiedzi.asked().isEmpty())
        std::printf("  the box: %s\n", qPrintable(odpowiedzi.last().tekst));
    return wczytana && wiersze == 16LL * pozycji ? czas : -1;
}

} // namespace bench_coded_import

int main(int argc, char* argv[])
{
    using namespace bench_coded_import;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && QByteArray(argv[1]) == "unz") {
        QTemporaryDir folder;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("rejestr")));
        QList<int> liczby;
        for (int i = 2; i < argc; ++i)
            liczby << qMax(1, QString::fromLocal8Bit(argv[i]).toInt());
        if (liczby.isEmpty())
            liczby = {10000, 100000};
        std::sort(liczby.begin(), liczby.end());
        int wynik = 0;
        for (const char* engine : {"sqlite", "firebird"}) {
            if (!bench_wczytanie::SilnikDostepny(QLatin1String(engine)))
                continue;
            QList<double> czasy;
            for (const int n : liczby)
                czasy << PomiarUN(QLatin1String(engine), folder.path(), n);
            if (*std::min_element(czasy.begin(), czasy.end()) < 0) {
                wynik = 2;
                continue;
            }
            if (liczby.size() < 2)
                continue;
            const double najmniej = czasy.front() / liczby.front() * 1e3, najwiecej = czasy.back() / liczby.back() * 1e3;
            std::printf("%s: %.3f ms per position at %d, %.3f at %d: ratio %.2f (goal: at most 1.5)\n", engine, najmniej, liczby.front(),
                        najwiecej, liczby.back(), najwiecej / najmniej);
        }
        return wynik;
    }
    if (argc > 1)
        kJednostki = qMax(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (argc > 2)
        kProby = qMax(1, QString::fromLocal8Bit(argv[2]).toInt());
    QTemporaryDir folder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder.filePath(QStringLiteral("rejestr")));
    std::printf("writing the package of %d units...\n", kJednostki);
    const QString sciezka = fixtury::ZapiszPaczkeKodowana(Paczka(), folder.filePath(QStringLiteral("QV__1_24123456789.XML")));
    std::printf("  %.1f MB\n", QFileInfo(sciezka).size() / 1e6);
    // Read once untimed, so that both timed reads find the file in the page cache.
    bench_wczytanie::CzytajTokeny(sciezka);
    int wynik = 0;
    for (const char* engine : {"sqlite", "firebird"})
        wynik = std::max(wynik, Pomiar(QLatin1String(engine), sciezka));
    return wynik;
}
