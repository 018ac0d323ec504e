// What the data-access layer costs over bare QtSql on the embedded database: 100,000 report-like
// rows of 10 columns inserted in one transaction, then read back, through db:: and through a bare
// prepared QSqlQuery, best of five alternating rounds. Prints the times and the ratios (goal: at
// most 1.5 for both).

#include "BenchPomiar.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

// Both inserts loop to this count; with 500 rows to a report id, the ids run from 1 to 200.
constexpr int kRows = 100000;

// Both databases get this table, without key or index, so an insert costs little beyond the row
// itself. The column order matters: bareRead picks PAR and PLAN by their positions, 6 and 7.
const char* kCreate =
    "CREATE TABLE QVW2 (IDSPRAW INTEGER, ROK VARCHAR(2), OKRES VARCHAR(1), TYPSPR VARCHAR(4), DZIAL VARCHAR(3), "
    "ROZDZIAL VARCHAR(5), PAR VARCHAR(4), PLAN NUMERIC(15,2), WYK NUMERIC(15,2), STATUS CHAR(1))";
// The layer binds by name; bareInsert spells out the same columns with positional marks, so a
// change of columns has to be made in both and in kCreate.
const char* kInsert =
    "INSERT INTO QVW2 (IDSPRAW, ROK, OKRES, TYPSPR, DZIAL, ROZDZIAL, PAR, PLAN, WYK, STATUS) "
    "VALUES (:IDSPRAW, :ROK, :OKRES, :TYPSPR, :DZIAL, :ROZDZIAL, :PAR, :PLAN, :WYK, :STATUS)";

// Only the values that vary by row; the other four columns are constants bound in both inserts.
struct Row {
    int id;
    QString dzial, rozdzial, par;
    double plan, wyk;
};

// Computed from the index alone, so both sides store identical rows. Row 1234 gives id 3, DZIAL
// 634, ROZDZIAL 61234, PAR 4334, PLAN 234 * 10.25 = 2398.5 and WYK 457 * 3.5 = 1599.5.
Row rowAt(int i)
{
    return {i / 500 + 1, QString::number(600 + i % 300), QString::number(60000 + i % 3000),
            QString::number(4000 + i % 900), (i % 1000) * 10.25, (i % 777) * 3.5};
}

// Returns milliseconds, with setting the statement and the commit inside the timed span, as in
// bareInsert.
double layerInsert(db::Connection& c)
{
    QElapsedTimer t;
    t.start();
    db::SqlQuery q(&c);
    q.SetSQL(QString::fromLatin1(kInsert));
    // Without one transaction around the loop SQLite would commit every row by itself, and that
    // cost would drown the layer's.
    c.startTransaction();
    for (int i = 0; i < kRows; ++i) {
        const Row r = rowAt(i);
        // Each parameter is looked up by name again for every row, so the lookup is part of the
        // measured cost.
        q.ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(r.id);
        q.ParamByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("10"));
        q.ParamByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("4"));
        q.ParamByName(QStringLiteral("TYPSPR")).SetAsString(QStringLiteral("W"));
        q.ParamByName(QStringLiteral("DZIAL")).SetAsString(r.dzial);
        q.ParamByName(QStringLiteral("ROZDZIAL")).SetAsString(r.rozdzial);
        q.ParamByName(QStringLiteral("PAR")).SetAsString(r.par);
        q.ParamByName(QStringLiteral("PLAN")).SetAsFloat(r.plan);
        q.ParamByName(QStringLiteral("WYK")).SetAsFloat(r.wyk);
        q.ParamByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("0"));
        q.ExecSQL();
    }
    c.commit();
    return t.nsecsElapsed() / 1e6;
}

double bareInsert(db::Connection& c)
{
    QElapsedTimer t;
    t.start();
    QSqlDatabase d = c.database();
    d.transaction();
    QSqlQuery q(d);
    q.prepare(QStringLiteral("INSERT INTO QVW2 (IDSPRAW, ROK, OKRES, TYPSPR, DZIAL, ROZDZIAL, PAR, PLAN, WYK, STATUS) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < kRows; ++i) {
        const Row r = rowAt(i);
        q.bindValue(0, r.id);
        q.bindValue(1, QStringLiteral("10"));
        q.bindValue(2, QStringLiteral("4"));
        q.bindValue(3, QStringLiteral("W"));
        q.bindValue(4, r.dzial);
        q.bindValue(5, r.rozdzial);
        q.bindValue(6, r.par);
        q.bindValue(7, r.plan);
        q.bindValue(8, r.wyk);
        q.bindValue(9, QStringLiteral("0"));
        // QSqlQuery reports a failure only through its result; going on would time fewer rows than
        // the layer wrote.
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
    }
    d.commit();
    return t.nsecsElapsed() / 1e6;
}

// The sum adds the PLAN total to the lengths of the PAR texts (four characters each, 400,000 in
// all), so both fields are really read and main can compare the two sides.
double layerRead(db::Connection& c, double* sum)
{
    QElapsedTimer t;
    t.start();
    db::SqlQuery q(&c);
    q.SetSQL(QStringLiteral("SELECT * FROM QVW2"));
    q.Open();
    // Looked up once before the loop; the same references then give the values of each row the
    // query moves to.
    db::Field& plan = q.FieldByName(QStringLiteral("PLAN"));
    db::Field& par = q.FieldByName(QStringLiteral("PAR"));
    double s = 0;
    qsizetype chars = 0;
    for (q.First(); !q.Eof(); q.Next()) {
        s += plan.AsFloat();
        chars += par.AsString().size();
    }
    *sum = s + double(chars);
    return t.nsecsElapsed() / 1e6;
}

double bareRead(db::Connection& c, double* sum)
{
    QElapsedTimer t;
    t.start();
    QSqlQuery q(c.database());
    // Has to be set before exec; it spares QtSql from caching rows already passed.
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT * FROM QVW2"));
    double s = 0;
    qsizetype chars = 0;
    while (q.next()) {
        // All ten columns are fetched though two are used, so the bare time covers whole rows.
        QVariant values[10];
        for (int i = 0; i < 10; ++i)
            values[i] = q.value(i);
        s += values[7].toDouble();
        chars += values[6].toString().size();
    }
    *sum = s + double(chars);
    return t.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    db::Connection layer(QStringLiteral("DB_QV")), bare(QStringLiteral("BARE"));
    layer.openSqlite(dir.filePath(QStringLiteral("layer.sqlite")));
    bare.openSqlite(dir.filePath(QStringLiteral("bare.sqlite")));
    layer.exec(QString::fromLatin1(kCreate));
    bare.exec(QString::fromLatin1(kCreate));

    // Five rounds, the side that goes first alternating, each insert into an emptied table; the best
    // of each side is kept, so that neither a cold cache nor the other engineers' load decides.
    constexpr int kRounds = 5;
    // The starting bests lie above any real time, so the first round replaces them.
    double li = 1e18, bi = 1e18, lr = 1e18, br = 1e18, ls = 0, bs = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Emptied outside the timed spans. Without this the second round would read 200,000 rows,
        // and the comparison of sums would not notice, since both tables would grow alike.
        layer.exec(QStringLiteral("DELETE FROM QVW2"));
        bare.exec(QStringLiteral("DELETE FROM QVW2"));
        const bool layerFirst = round % 2 == 0;
        if (layerFirst)
            li = std::min(li, layerInsert(layer));
        bi = std::min(bi, bareInsert(bare));
        if (!layerFirst)
            li = std::min(li, layerInsert(layer));
        if (layerFirst)
            lr = std::min(lr, layerRead(layer, &ls));
        br = std::min(br, bareRead(bare, &bs));
        if (!layerFirst)
            lr = std::min(lr, layerRead(layer, &ls));
        // Exact comparison of doubles works here: the amounts are multiples of 0.25 and their sums
        // stay far below the limit of exact representation.
        if (ls != bs)
            qFatal("the two reads disagree: %f vs %f", ls, bs);
    }

    std::printf("rows: %d, columns: 10, SQLite, best of %d alternating rounds\n", kRows, kRounds);
    // Each ratio divides the two bests, which may come from different rounds.
    std::printf("insert in one transaction: layer %.0f ms, bare %.0f ms, ratio %.2f %s\n", li, bi, li / bi,
                bench_pomiar::CelIlorazu(li / bi, "at most 1.5").constData());
    std::printf("open and read:             layer %.0f ms, bare %.0f ms, ratio %.2f %s\n", lr, br, lr / br,
                bench_pomiar::CelIlorazu(lr / br, "at most 1.5").constData());
    // A missed goal shows only in the printed lines, not in the exit code.
    return 0;
}
