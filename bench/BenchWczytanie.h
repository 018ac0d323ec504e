#pragma once
// The bare work the intake benchmarks set the program's reading against: every token of a file as a
// bare stream reader gives them, and the bare insert of the rows a run stored in some tables (each
// table read into memory untimed, then inserted into the same tables of an empty copy of the
// database by one prepared statement per table, every column but a generated single-column key, in
// one transaction; a row a statement, or on SQLite several rows a statement as the program's reading
// and sums insert theirs).

#include "TestDatabases.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/MultiRowInsert.h"
#include "platform/db/bulk/RowInserter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <QXmlStreamReader>

#include <cstdio>
#include <memory>

namespace bench_wczytanie {

// Prints the engine's heading; false (with the reason) for the server when none is named.
inline bool SilnikDostepny(const QString& engine)
{
    std::printf("\n%s\n", qPrintable(engine));
    if (engine == QLatin1String("firebird") && !testdb::firebirdConfigured()) {
        std::printf("  skipped (TERAVO_TEST_FIREBIRD not set)\n");
        return false;
    }
    return true;
}

// Every token of the file; -1 when it cannot be read or is not well-formed.
inline qint64 CzytajTokeny(const QString& sciezka)
{
    QFile f(sciezka);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    QXmlStreamReader r(&f);
    qint64 ile = 0;
    while (!r.atEnd()) {
        r.readNext();
        ++ile;
    }
    return r.hasError() ? -1 : ile;
}

// The rows of a buffer table in the workstation's slice.
inline qint64 IleWWycinku(db::Connection* baza, const QString& tabela, int bufId)
{
    QSqlQuery q = baza->exec(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ?").arg(tabela), {bufId});
    return q.next() ? q.value(0).toLongLong() : 0;
}

// The rows of the tables from zrodlo into cel; *wstawione counts them. Returns the nanoseconds of
// the inserts and the commit. naRaz: rows a statement (halved while their values would pass 999;
// the rows left over one by one).
inline qint64 WstawWprost(db::Connection* zrodlo, db::Connection* cel, const QStringList& tabele, qint64* wstawione, int naRaz = 1)
{
    QElapsedTimer zegar;
    qint64 czas = 0;
    db::Transaction transakcja(cel);
    for (const QString& tabela : tabele) {
        const QStringList klucz = cel->primaryKey(tabela);
        QStringList kolumny;
        for (const QString& k : cel->columns(tabela))
            if (!(klucz.size() == 1 && klucz.first().compare(k, Qt::CaseInsensitive) == 0))
                kolumny << k;
        QList<QVariantList> wiersze;
        QSqlQuery q = zrodlo->exec(QStringLiteral("SELECT %1 FROM %2").arg(kolumny.join(u','), tabela));
        while (q.next()) {
            QVariantList w;
            for (int i = 0; i < kolumny.size(); ++i)
                w << q.value(i);
            wiersze << w;
        }
        q.finish();
        const qsizetype ileKolumn = kolumny.size();
        const qsizetype wiele = db::rowsPerStatement(naRaz, ileKolumn);
        zegar.start();
        db::RowInserter poJednym(cel, db::multiRowInsertSql(tabela, kolumny, 1));
        std::unique_ptr<db::RowInserter> wieloma =
            wiele > 1 ? std::make_unique<db::RowInserter>(cel, db::multiRowInsertSql(tabela, kolumny, wiele)) : nullptr;
        for (qsizetype od = 0; od < wiersze.size();) {
            const bool run = wieloma && wiersze.size() - od >= wiele;
            db::RowInserter& wstaw = run ? *wieloma : poJednym;
            const qsizetype ile = run ? wiele : 1;
            for (qsizetype r = 0; r < ile; ++r)
                for (qsizetype i = 0; i < ileKolumn; ++i)
                    wstaw.setValue(int(r * ileKolumn + i), wiersze[od + r][i]);
            wstaw.exec();
            od += ile;
            *wstawione += ile;
        }
        czas += zegar.nsecsElapsed();
    }
    zegar.start();
    transakcja.commit();
    return czas + zegar.nsecsElapsed();
}

} // namespace bench_wczytanie
