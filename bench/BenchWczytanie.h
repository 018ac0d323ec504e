#pragma once
// The bare work the intake benchmarks set the program's reading against: every token of a file as a
// bare stream reader gives them, and the bare insert of the rows a run stored in some tables (read
// into memory untimed, then inserted into the same tables of an empty copy of the database by one
// prepared statement per table, every column but a generated single-column key; in one transaction,
// or one per load as the program's loads commit theirs; a row a statement, or on SQLite several rows
// a statement as the program's reading and sums insert theirs).

#include "TestDatabases.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/bulk/MultiRowInsert.h"
#include "platform/db/bulk/RowInserter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlError>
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

// One table's bare insert: every column but a generated single-column key, naRaz rows a
// statement (halved while their values would pass 999; the rows left over one by one).
class WstawianieTabeli {
public:
    WstawianieTabeli(db::Connection* cel, const QString& tabela, int naRaz)
    {
        const QStringList klucz = cel->primaryKey(tabela);
        if (klucz.size() == 1)
            m_klucz = klucz.first();
        for (const QString& k : cel->columns(tabela))
            if (m_klucz.compare(k, Qt::CaseInsensitive) != 0)
                m_kolumny << k;
        const qsizetype ileKolumn = m_kolumny.size();
        m_wiele = db::rowsPerStatement(naRaz, ileKolumn);
        m_poJednym = std::make_unique<db::RowInserter>(cel, db::multiRowInsertSql(tabela, m_kolumny, 1));
        if (m_wiele > 1)
            m_wieloma = std::make_unique<db::RowInserter>(cel, db::multiRowInsertSql(tabela, m_kolumny, m_wiele));
    }

    const QStringList& Kolumny() const { return m_kolumny; }
    // The generated single-column key left out; empty when the key is of more columns or none.
    const QString& Klucz() const { return m_klucz; }

    // Inserts the rows; returns how many.
    qsizetype Wstaw(const QList<QVariantList>& wiersze)
    {
        const qsizetype ileKolumn = m_kolumny.size();
        for (qsizetype od = 0; od < wiersze.size();) {
            const bool run = m_wieloma && wiersze.size() - od >= m_wiele;
            db::RowInserter& wstaw = run ? *m_wieloma : *m_poJednym;
            const qsizetype ile = run ? m_wiele : 1;
            for (qsizetype r = 0; r < ile; ++r)
                for (qsizetype i = 0; i < ileKolumn; ++i)
                    wstaw.setValue(int(r * ileKolumn + i), wiersze[od + r][i]);
            wstaw.exec();
            od += ile;
        }
        return wiersze.size();
    }

private:
    QStringList m_kolumny;
    QString m_klucz;
    qsizetype m_wiele = 1;
    std::unique_ptr<db::RowInserter> m_poJednym, m_wieloma;
};

// The rows of the tables from zrodlo into cel, in one transaction; *wstawione counts them. Returns
// the nanoseconds of the inserts and the commit.
inline qint64 WstawWprost(db::Connection* zrodlo, db::Connection* cel, const QStringList& tabele, qint64* wstawione, int naRaz = 1)
{
    QElapsedTimer zegar;
    qint64 czas = 0;
    db::Transaction transakcja(cel);
    for (const QString& tabela : tabele) {
        WstawianieTabeli wstaw(cel, tabela, naRaz);
        const QStringList& kolumny = wstaw.Kolumny();
        QList<QVariantList> wiersze;
        QSqlQuery q = zrodlo->exec(QStringLiteral("SELECT %1 FROM %2").arg(kolumny.join(u','), tabela));
        while (q.next()) {
            QVariantList w;
            for (int i = 0; i < kolumny.size(); ++i)
                w << q.value(i);
            wiersze << w;
        }
        q.finish();
        zegar.start();
        *wstawione += wstaw.Wstaw(wiersze);
        czas += zegar.nsecsElapsed();
    }
    zegar.start();
    transakcja.commit();
    return czas + zegar.nsecsElapsed();
}

// The same rows as the program's loads stored them: one transaction and one commit per load.
// granice holds, for each load in turn, the highest IDSPRAW it stored; a load's rows are those of
// every table with an IDSPRAW above the load before's bound, up to its own (every table needs
// IDSPRAW). Each load's rows are read (untimed) just before its inserts; the inserts and the
// commits are timed.
inline qint64 WstawWprostPoZaladowaniu(db::Connection* zrodlo, db::Connection* cel, const QStringList& tabele, const QList<qint64>& granice,
                                       qint64* wstawione, int naRaz = 1)
{
    struct Tabela {
        std::unique_ptr<WstawianieTabeli> wstaw;
        QSqlQuery odczyt;
        bool jest = false;   // odczyt stands on a row not inserted yet
    };
    std::vector<Tabela> dane(size_t(tabele.size()));
    for (qsizetype t = 0; t < tabele.size(); ++t) {
        Tabela& d = dane[size_t(t)];
        d.wstaw = std::make_unique<WstawianieTabeli>(cel, tabele.at(t), naRaz);
        // Forward only: a cached reading would end up holding every row of the run.
        d.odczyt = QSqlQuery(zrodlo->database());
        d.odczyt.setForwardOnly(true);
        // Each load's rows in the order they were stored: by the generated key where there is one.
        // IDSPRAW by its place, the last: a table may select it twice, which the server would
        // not order by name.
        const QString& klucz = d.wstaw->Klucz();
        QString porzadek = QString::number(d.wstaw->Kolumny().size() + 1);
        if (!klucz.isEmpty() && klucz.compare(QLatin1String("IDSPRAW"), Qt::CaseInsensitive) != 0)
            porzadek += QStringLiteral(", ") + klucz;
        if (!d.odczyt.exec(QStringLiteral("SELECT %1, IDSPRAW FROM %2 ORDER BY %3").arg(d.wstaw->Kolumny().join(u','), tabele.at(t), porzadek))) {
            std::fprintf(stderr, "  %s not read: %s\n", qPrintable(tabele.at(t)), qPrintable(d.odczyt.lastError().text()));
            return -1;
        }
        d.jest = d.odczyt.next();
    }
    QElapsedTimer zegar;
    qint64 czas = 0;
    for (const qint64 granica : granice) {
        std::vector<QList<QVariantList>> wiersze(dane.size());
        for (size_t t = 0; t < dane.size(); ++t) {
            Tabela& d = dane[t];
            const int ileKolumn = int(d.wstaw->Kolumny().size());
            for (; d.jest && d.odczyt.value(ileKolumn).toLongLong() <= granica; d.jest = d.odczyt.next()) {
                QVariantList w;
                for (int i = 0; i < ileKolumn; ++i)
                    w << d.odczyt.value(i);
                wiersze[t] << w;
            }
        }
        zegar.start();
        db::Transaction transakcja(cel);
        for (size_t t = 0; t < dane.size(); ++t)
            *wstawione += dane[t].wstaw->Wstaw(wiersze[t]);
        transakcja.commit();
        czas += zegar.nsecsElapsed();
    }
    return czas;
}

} // namespace bench_wczytanie
