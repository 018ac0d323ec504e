#pragma once
// Timing steps the benchmarks share: the best of several runs of a step, and a bare statement read
// whole through QSqlQuery (every column of every row), the yardstick the program's reads are set
// against.

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowStream.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace bench_pomiar {

// Reads the stream to its end, every column of every row; the number of rows.
inline int PrzeczytajWszystko(db::RowStream& q)
{
    const int kolumn = int(q.columnNames().size());
    int n = 0;
    while (q.next()) {
        for (int i = 0; i < kolumn; ++i)
            (void)q.value(i);
        ++n;
    }
    return n;
}

// Runs the step once; keeps the shorter of its time and *najlepszy (seconds); returns its time.
inline double Najlepszy(const std::function<void()>& krok, double* najlepszy)
{
    QElapsedTimer t;
    t.start();
    krok();
    const double s = t.nsecsElapsed() / 1e9;
    *najlepszy = std::min(*najlepszy, s);
    return s;
}

// Rounds of two sides, the side that goes first alternating, so that a change of the host's load
// falls on both; each side keeps its best time itself.
inline void NaPrzemian(int rund, const std::function<void()>& pierwsza, const std::function<void()>& druga)
{
    for (int runda = 0; runda < rund; ++runda) {
        (runda % 2 == 0 ? pierwsza : druga)();
        (runda % 2 == 0 ? druga : pierwsza)();
    }
}

// The statement with its values bound by position, read whole; the number of rows. A caller that
// knows the number of columns gives it (`kolumn`): the server's driver describes every scaled
// column with a look-up of its own in the catalogue, which the program's reads do not pay.
inline int Surowo(db::Connection* c, const QString& sql, const QVariantList& wartosci, int kolumn = -1);

// The statement prepared forward-only on the connection and run with its values bound by position;
// false (printed: it voids the figures) when it fails.
inline bool Uruchom(QSqlQuery& q, const QString& sql, const QVariantList& wartosci)
{
    q.setForwardOnly(true);
    q.prepare(sql);
    for (const QVariant& v : wartosci)
        q.addBindValue(v);
    if (q.exec())
        return true;
    std::printf("bare: %s\n", qPrintable(q.lastError().text()));
    return false;
}

inline int Surowo(db::Connection* c, const QString& sql, const QVariantList& wartosci, int kolumn)
{
    QSqlQuery q(c->database());
    if (!Uruchom(q, sql, wartosci))
        return 0;
    int n = 0;
    if (kolumn < 0)
        kolumn = q.record().count();
    while (q.next()) {
        for (int i = 0; i < kolumn; ++i)
            (void)q.value(i);
        ++n;
    }
    return n;
}

// The text with its named parameters made positional; `wartosci` takes their values in the order
// the names stand in the text.
inline QString Pozycyjnie(const QString& sql, const QVariantMap& parametry, QVariantList& wartosci)
{
    static const QRegularExpression nazwa(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QString tekst;
    int od = 0;
    for (auto it = nazwa.globalMatch(sql); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        tekst += sql.mid(od, m.capturedStart() - od) + u'?';
        wartosci << parametry.value(m.captured(1));
        od = int(m.capturedEnd());
    }
    return tekst + sql.mid(od);
}

// The same with named parameters, bound by position in the order the names stand in the text.
inline int SurowoZNazwami(db::Connection* c, const QString& sql, const QVariantMap& parametry)
{
    QVariantList wartosci;
    const QString tekst = Pozycyjnie(sql, parametry, wartosci);
    return Surowo(c, tekst, wartosci);
}

// A prepared insert of a fixture run with its values; a failure is printed (it voids the figures).
inline void Wstaw(QSqlQuery& q, const QVariantList& wartosci)
{
    for (const QVariant& v : wartosci)
        q.addBindValue(v);
    if (!q.exec())
        std::printf("insert: %s\n", qPrintable(q.lastError().text()));
}

// The goal of a ratio of the program's time to its baseline's, as scripts/bench.sh reads it:
// "(goal: at most 1.5)" for cel "at most 1.5", and "(goal: at most 1.5; baseline slower)" when the
// baseline took longer than the program (ratio below 1 as it is printed, with two decimals: 1.00
// is the two sides even): the goal then cannot fail and tells nothing of the program, and bench.sh
// shows the line so.
inline QByteArray CelIlorazu(double iloraz, const char* cel)
{
    return QByteArray("(goal: ") + cel + (iloraz < 0.995 ? "; baseline slower)" : ")");
}

// The process's resident set now and its peak so far, in MB (Linux: VmRSS and VmHWM of
// /proc/self/status; zeros where there is none).
struct PamiecProcesu {
    double teraz = 0, szczyt = 0;
};
inline PamiecProcesu Pamiec()
{
    PamiecProcesu p;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char linia[256];
        while (std::fgets(linia, sizeof linia, f)) {
            long kb = 0;
            if (std::sscanf(linia, "VmRSS: %ld kB", &kb) == 1)
                p.teraz = kb / 1024.0;
            else if (std::sscanf(linia, "VmHWM: %ld kB", &kb) == 1)
                p.szczyt = kb / 1024.0;
        }
        std::fclose(f);
    }
    return p;
}

// The peak of the resident set counted again from its present size (Linux), so that Pamiec().szczyt
// gives the peak of what follows.
inline void LiczSzczytOdNowa()
{
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

} // namespace bench_pomiar
