// The verification module with the program's own rule scripts on a fresh database, each mode in
// turn (Firebird when TERAVO_TEST_FIREBIRD names the test server's folder):
// - a 2,000-row Rb-27S report (100 chapters of a total row and 19 position rows; about 3 % of the
//   rows faulty, so that every rule of the type fires) verified through SprawdzFormularz against
//   its whole rule set, beside the same rules' SQL texts (taken as the run opens them, with their
//   bound values) run directly on the connection with their result rows read; the ratio (goal: at
//   most 2), and a check that the run stored exactly the rows the direct texts return;
// - the row-by-row runs against their goals: 100 one-row Rb-Z reports verified one after another
//   (goal 3 s) and one Rb-PDP report of 1,000 rows (goal 1 s), each with its time per row.
// Each figure is the best of three.

#include "core/ui/PokazKomunikat.h"
#include "framework/verification/DataModule1QV.h"

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int kIdVek = StanowiskoPomiaru::kIdVek;
constexpr int kIdQv = StanowiskoPomiaru::kIdQv;
constexpr int kRozdzialy = 100;
constexpr int kPozycjeRozdzialu = 19;
constexpr int kProby = 3;
constexpr int kRaportyRbZ = 100;
const QDate kOstatniDzien(2011, 3, 31);
const QStringList kKwotyD{"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"};

// A message of the run (a failing rule, a run not done) is printed, never waited on.
class WypisKomunikatow : public ResponderKomunikatow {
public:
    int Odpowiedz(const ZapytanieKomunikatu& z) override
    {
        std::printf("  message: %s\n", qPrintable(z.tekst));
        return z.przyciski.isEmpty() ? mrOK : z.przyciski.value(z.domyslny, mrOK);
    }
};

struct Zapytanie {
    QString sql;
    QVariantList wartosci;  // in the order of the "?"
    int kolumny = 0;        // of the result
};

// The time of one run of a step, in nanoseconds.
qint64 Czas(const std::function<void()>& krok)
{
    QElapsedTimer t;
    t.start();
    krok();
    return t.nsecsElapsed();
}

// The shortest of three runs of a step.
qint64 Najlepszy(const std::function<void()>& krok)
{
    qint64 najlepszy = -1;
    for (int proba = 0; proba < kProby; ++proba) {
        const qint64 ns = Czas(krok);
        najlepszy = najlepszy < 0 ? ns : qMin(najlepszy, ns);
    }
    return najlepszy;
}

double Ms(qint64 ns) { return double(ns) / 1e6; }

int Ile(db::Connection* c, const QString& sql, const QVariantList& v = {})
{
    QSqlQuery q = c->exec(sql, v);
    return q.next() ? q.value(0).toInt() : 0;
}

int Naglowek(db::Connection* c, const QString& typ, int wersja)
{
    static int id = 50000;
    ++id;
    c->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                           "VALUES (?, ?, ?, '11', '1', 0, ?, 0, ?, 0)"),
            {id, kIdQv, kIdVek, typ, wersja});
    return id;
}

// Rules of a type the run selects for a unit of kind "G" in 2011 quarter 1 (both dictionaries).
int Reguly(db::Connection* c, const QString& typ)
{
    const QVariant dzien = c->toEngineValue(kOstatniDzien.addDays(1));
    int n = 0;
    for (const char* tabela : {"QVS_BLEDY", "QVS_BLEDYPL"})
        n += Ile(c,
                 QStringLiteral("SELECT COUNT(*) FROM %1 WHERE TYPSPR = ? AND SPRAWOZDAN LIKE '%G%' AND COALESCE(POLE, '') <> 'SPR' "
                                "AND DPOCZ <= ? AND DKON >= ?")
                     .arg(QString::fromLatin1(tabela)),
                 {typ, dzien, dzien});
    return n;
}

// The Rb-27S report: each chapter a total row (STATUS "1", the exact sum of its position rows in
// every column) and 19 position rows of valid income paragraphs. Faults: every 50th position row
// has a paragraph the dictionary does not know, every 10th chapter's first position row a chapter
// its section does not have, every 20th chapter's second position row an unknown section (so its
// chapter fails too), and every 10th total row is one grosz off in one column. Answers the errors the
// rules should find, or -1 when the dictionary lacks the classification.
int WierszeRb27S(db::Connection* c, int id)
{
    const QVariant dzien = c->toEngineValue(kOstatniDzien);
    QList<QPair<QString, QString>> rozdzialy;
    QSqlQuery r = c->exec(QStringLiteral("SELECT R.DZIAL, R.ROZDZIAL FROM S_ROZDZ R WHERE R.DPOCZ <= ? AND R.DKON >= ? AND EXISTS "
                                         "(SELECT 1 FROM S_DZIAL D WHERE D.DZIAL = R.DZIAL AND D.DPOCZ <= ? AND D.DKON >= ?) "
                                         "ORDER BY R.ROZDZIAL"),
                          {dzien, dzien, dzien, dzien});
    while (r.next() && rozdzialy.size() < kRozdzialy)
        rozdzialy << qMakePair(r.value(0).toString(), r.value(1).toString());
    QStringList paragrafy;
    QSqlQuery p = c->exec(QStringLiteral("SELECT DISTINCT PAR FROM S_PARD WHERE GPW LIKE '%G%' AND DPOCZ <= ? AND DKON >= ? ORDER BY PAR"),
                          {dzien, dzien});
    // The paragraphs Rb-PDP compares with are left out, so that a clean Rb-PDP row of zeros agrees.
    const QStringList porownywanePDP{"031", "032", "033", "034", "035", "041", "046", "050"};
    while (p.next())
        if (!porownywanePDP.contains(p.value(0).toString()))
            paragrafy << p.value(0).toString();
    if (rozdzialy.size() < kRozdzialy || paragrafy.size() < kPozycjeRozdzialu) {
        std::printf("  the dictionary has %d chapters and %d income paragraphs of 2011: too few\n", int(rozdzialy.size()),
                    int(paragrafy.size()));
        return -1;
    }
    QStringList kolumny{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "STATUS", "PAR", "PAR4"};
    kolumny += kKwotyD;
    QStringList znaki;
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    c->startTransaction();
    QSqlQuery q(c->database());
    q.prepare(QStringLiteral("INSERT INTO QVD2 (%1) VALUES (%2)").arg(kolumny.join(u','), znaki.join(u',')));
    const auto wstaw = [&](const QString& dzial, const QString& rozdzial, const char* status, const QString& par,
                           const QList<qint64>& grosze) {
        const QVariantList v{id, kIdQv, kIdVek, QStringLiteral("11"), QStringLiteral("1"), dzial, rozdzial,
                             QString::fromLatin1(status), par, QString()};
        for (int k = 0; k < v.size(); ++k)
            q.bindValue(k, v[k]);
        for (int k = 0; k < grosze.size(); ++k)
            q.bindValue(int(v.size()) + k, double(grosze[k]) / 100.0);
        if (!q.exec())
            std::printf("  insert failed: %s\n", qPrintable(q.lastError().text()));
    };
    int oczekiwane = 0;
    int pozycja = 0;
    for (int rz = 0; rz < kRozdzialy; ++rz) {
        const auto& [dzial, rozdzial] = rozdzialy[rz];
        QList<qint64> suma(kKwotyD.size(), 0);
        for (int j = 0; j < kPozycjeRozdzialu; ++j, ++pozycja) {
            QList<qint64> grosze;
            for (int k = 0; k < kKwotyD.size(); ++k)
                grosze << (qint64(pozycja) * 7919 + k * 104729) % 5000000 + 1;
            QString par = paragrafy[(rz * kPozycjeRozdzialu + j) % paragrafy.size()];
            QString d = dzial, r = rozdzial;
            if (pozycja % 50 == 49) {
                par = QStringLiteral("999");
                ++oczekiwane;
            }
            if (j == 0 && rz % 10 == 3) {
                r = dzial + QStringLiteral("99");  // no such chapter of the section
                ++oczekiwane;
            } else if (j == 1 && rz % 20 == 7) {
                d = QStringLiteral("999");  // neither the section nor its chapter under it
                oczekiwane += 2;
            }
            if (d == dzial && r == rozdzial)
                for (int k = 0; k < kKwotyD.size(); ++k)
                    suma[k] += grosze[k];
            wstaw(d, r, "0", par, grosze);
        }
        if (rz % 10 == 5) {
            suma[rz % kKwotyD.size()] += 1;
            ++oczekiwane;
        }
        wstaw(dzial, rozdzial, "1", QString(), suma);
    }
    c->commit();
    return oczekiwane;
}

QSqlQuery Wykonaj(db::Connection* c, const Zapytanie& z)
{
    QSqlQuery q(c->database());
    q.setForwardOnly(true);
    if (!q.prepare(z.sql))
        std::printf("  prepare failed: %s\n", qPrintable(q.lastError().text()));
    for (int k = 0; k < z.wartosci.size(); ++k)
        q.bindValue(k, z.wartosci[k]);
    if (!q.exec())
        std::printf("  exec failed: %s\n", qPrintable(q.lastError().text()));
    return q;
}

// The width of each result, taken once outside the timing: the server's driver answers a
// result's record with one look-up in the system tables per table column.
void Kolumny(db::Connection* c, QList<Zapytanie>& zapytania)
{
    for (Zapytanie& z : zapytania)
        z.kolumny = Wykonaj(c, z).record().count();
}

// The captured texts run directly: each prepared, bound and read to its last column.
int Bezposrednio(db::Connection* c, const QList<Zapytanie>& zapytania)
{
    int wiersze = 0;
    for (const Zapytanie& z : zapytania) {
        QSqlQuery q = Wykonaj(c, z);
        while (q.next()) {
            ++wiersze;
            for (int k = 0; k < z.kolumny; ++k)
                (void)q.value(k);
        }
    }
    return wiersze;
}

void ZmierzRb27S(const QString& tryb, db::Connection* c, TDataModule1QV& v, const QString& skrypt)
{
    const int idD = Naglowek(c, QStringLiteral("D"), 0);
    // The unit's current Rb-27S, which the Rb-PDP rules sum from.
    c->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                           "VALUES (?, ?, '11', '1', 0, 'D', 0, 0, ?, 0)"),
            {kIdQv, kIdVek, idD});
    const int zasiane = WierszeRb27S(c, idD);
    if (zasiane < 0)
        return;
    bool wynik = false;
    const auto sprawdz = [&] {
        wynik = v.SprawdzFormularz(idD, QStringLiteral("D"), QStringLiteral("G"), QStringLiteral("VEK"), skrypt, 0, 0);
    };
    // A first run compiles the scripts and hands over each rule's text as it opens.
    QList<Zapytanie> zapytania;
    const db::DataSetEvent przedOtwarciem = v.WstawBledy->BeforeOpen;
    v.WstawBledy->BeforeOpen = [&](db::DataSet& ds) {
        if (przedOtwarciem)
            przedOtwarciem(ds);
        const db::sqltext::Positional p = db::sqltext::toPositional(v.WstawBledy->ExpandedSQL());
        Zapytanie z{p.sql, {}};
        for (const QString& nazwa : p.order)
            z.wartosci << c->toEngineValue(v.WstawBledy->ParamByName(nazwa).Value());
        zapytania << z;
    };
    sprawdz();
    v.WstawBledy->BeforeOpen = przedOtwarciem;
    Kolumny(c, zapytania);

    // Alternating, so that neither side profits alone from a warm cache or a quiet moment.
    qint64 przebieg = -1, bezposrednio = -1;
    int wiersze = 0;
    for (int proba = 0; proba < kProby; ++proba) {
        const qint64 p = Czas(sprawdz);
        const qint64 b = Czas([&] { wiersze = Bezposrednio(c, zapytania); });
        przebieg = przebieg < 0 ? p : qMin(przebieg, p);
        bezposrednio = bezposrednio < 0 ? b : qMin(bezposrednio, b);
    }
    const int bledy = Ile(c, QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {idD});
    const int liczniki = Ile(c, QStringLiteral("SELECT COUNTB + COUNTO FROM QVSPRAWOZD WHERE IDSPRAW = ?"), {idD});
    const int wierszeRaportu = Ile(c, QStringLiteral("SELECT COUNT(*) FROM QVD2 WHERE IDSPRAW = ?"), {idD});
    const double iloraz = double(przebieg) / double(qMax<qint64>(1, bezposrednio));
    std::printf("%s: Rb-27S %d rows, %d rules (%d SQL texts): SprawdzFormularz %.1f ms, the same SQL directly %.1f ms; ratio %.2f %s\n",
                qPrintable(tryb), wierszeRaportu, Reguly(c, QStringLiteral("D")), int(zapytania.size()), Ms(przebieg),
                Ms(bezposrednio), iloraz, bench_pomiar::CelIlorazu(iloraz, "at most 2").constData());
    QStringList wedlugRegul;
    QSqlQuery r = c->exec(QStringLiteral("SELECT FUNKCJA, COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? GROUP BY FUNKCJA ORDER BY FUNKCJA"), {idD});
    while (r.next())
        wedlugRegul << QStringLiteral("%1 %2").arg(r.value(0).toString().trimmed(), r.value(1).toString());
    const bool zgodne = bledy == wiersze && liczniki == wiersze && wiersze == zasiane;
    std::printf("%s: Rb-27S errors: stored %d, counted %d, read directly %d, planted %d: %s (%s); run answered %s\n",
                qPrintable(tryb), bledy, liczniki, wiersze, zasiane, zgodne ? "equal" : "MISMATCH",
                qPrintable(wedlugRegul.join(QStringLiteral(", "))), wynik ? "true" : "false");
}

void ZmierzRbZ(const QString& tryb, db::Connection* c, TDataModule1QV& v, const QString& skrypt)
{
    // One row per report; the row breaks a few of the sums so that some rules write errors.
    QList<int> id;
    for (int i = 0; i < kRaportyRbZ; ++i) {
        id << Naglowek(c, QStringLiteral("Z"), i);
        c->exec(QStringLiteral("INSERT INTO QVZ2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, E, E1, E11, E12, E12KF, E12KR) "
                               "VALUES (?, ?, ?, '11', '1', 100, 60, 40, 20, 10, 5)"),
                {id.last(), kIdQv, kIdVek});
    }
    v.SprawdzFormularz(id[0], QStringLiteral("Z"), QStringLiteral("G"), QStringLiteral("VEK"), skrypt, 0, 0);
    const qint64 ns = Najlepszy([&] {
        for (int i : id)
            v.SprawdzFormularz(i, QStringLiteral("Z"), QStringLiteral("G"), QStringLiteral("VEK"), skrypt, 0, 0);
    });
    std::printf("%s: Rb-Z one row against %d rules: %.2f ms per row (a whole run of a one-row report), %d errors\n",
                qPrintable(tryb), Reguly(c, QStringLiteral("Z")), Ms(ns) / id.size(),
                Ile(c, QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {id[0]}));
    std::printf("%s: Rb-Z %d reports verified, seconds: %.2f (goal 3)\n", qPrintable(tryb), kRaportyRbZ, double(ns) / 1e9);
}

void ZmierzRbPDP(const QString& tryb, db::Connection* c, TDataModule1QV& v, const QString& skrypt)
{
    const int id = Naglowek(c, QStringLiteral("P"), 0);
    // The rows agree with the unit's Rb-27S (none of the compared paragraphs), except every 40th,
    // whose total of remissions has no parts.
    c->startTransaction();
    for (int i = 0; i < 1000; ++i)
        c->exec(QStringLiteral("INSERT INTO QVP2 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, A1WP, UUU1PR) VALUES (?, ?, ?, '11', '1', ?, ?)"),
                {id, kIdQv, kIdVek, 10.0 + i, i % 40 == 0 ? 1.0 : 0.0});
    c->commit();
    bool wynik = false;
    const qint64 ns = Najlepszy(
        [&] { wynik = v.SprawdzFormularz(id, QStringLiteral("P"), QStringLiteral("G"), QStringLiteral("VEK"), skrypt, 0, 0); });
    std::printf("%s: Rb-PDP 1000 rows against %d rules: %.3f ms per row, %d errors; run answered %s\n", qPrintable(tryb),
                Reguly(c, QStringLiteral("P")), Ms(ns) / 1000.0,
                Ile(c, QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {id}), wynik ? "true" : "false");
    std::printf("%s: Rb-PDP 1000 rows verified, seconds: %.2f (goal 1)\n", qPrintable(tryb), double(ns) / 1e9);
}

void Zmierz(const QString& tryb, const QString& plik, bool serwer, const db::FirebirdSettings& s)
{
    StanowiskoPomiaru stanowisko(plik, serwer, s);
    db::Connection* c = stanowisko.Baza();
    UtworzModulBledow();
    TDataModule1QV& v = *DataModule1QV;
    v.ROK = QStringLiteral("11");
    v.OKRES = QStringLiteral("1");
    const QString skrypt = QStringLiteral("definicjaQV.pas");
    ZmierzRb27S(tryb, c, v, skrypt);
    ZmierzRbZ(tryb, c, v, skrypt);
    ZmierzRbPDP(tryb, c, v, skrypt);
    ZwolnijModulBledow();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    WypisKomunikatow komunikaty;
    UstawResponderKomunikatow(&komunikaty);
    {
        QTemporaryDir dir;
        Zmierz(QStringLiteral("SQLite"), dir.filePath(QStringLiteral("teravo.sqlite")), false, {});
    }
    const std::optional<db::FirebirdSettings> baza = PustaBazaFirebird(QStringLiteral("bench-verification.fdb"));
    if (baza)
        Zmierz(QStringLiteral("Firebird"), baza->path, true, *baza);
    UstawResponderKomunikatow(nullptr);
    return 0;
}
