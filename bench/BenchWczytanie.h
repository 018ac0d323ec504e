#pragma once
// The bare work the intake benchmarks set the program's reading against: every token of a file as a
// bare stream reader gives them, and the bare insert of the rows a run stored in some tables (each
// table read into memory untimed, then inserted into the same tables of an empty copy of the
// database by one prepared statement per table, every column but a generated single-column key, in
// one transaction).

#include "TestDatabases.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/RowInserter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <QXmlStreamReader>

#include <cstdio>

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
// the inserts and the commit.
inline qint64 WstawWprost(db::Connection* zrodlo, db::Connection* cel, const QStringList& tabele, qint64* wstawione)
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
        QStringList znaki;
        for (int i = 0; i < kolumny.size(); ++i)
            znaki << QStringLiteral(":P%1").arg(i);
        zegar.start();
        db::RowInserter wstaw(cel, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(u','), znaki.join(u',')));
        for (const QVariantList& w : wiersze) {
            for (int i = 0; i < w.size(); ++i)
                wstaw.setValue(i, w[i]);
            wstaw.exec();
            ++*wstawione;
        }
        czas += zegar.nsecsElapsed();
    }
    zegar.start();
    transakcja.commit();
    return czas + zegar.nsecsElapsed();
}

} // namespace bench_wczytanie
