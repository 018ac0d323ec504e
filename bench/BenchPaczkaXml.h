/*
 * Fills a database with generated reports, unit by unit: the unit's row, then for each of its two
 * reports a header, the current-version row and the detail rows. The number idSpraw ties a
 * report's rows together, and the varying values follow from the loop counters, so runs are
 * repeatable. Inserts go through Wstaw, which prints a failure and carries on.
 */
#pragma once
// The dispatch's data of the XML package benchmarks: 500 units of year "11", quarter "1", each with
// an approved Rb-27S and Rb-28S of 500 rows (headers, current versions and rows), and the right of
// user U1 to every unit.

#include "BenchPomiar.h"

#include "platform/db/connection/Connection.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace bench_paczka_xml {

inline constexpr int kJednostek = 500;
inline constexpr int kWierszy = 500;
// The inserts below spell out '11' and '1' themselves, so changing this or kOkres does not change
// the stored rows.
inline const QString kRok = QStringLiteral("11");
inline const QString kOkres = QStringLiteral("1");

using bench_pomiar::Wstaw;

// Meant for one call per database: only QVOBS is cleared first, and a second call would insert the
// same IDSPRAW values again.
inline void Wypelnij(db::Connection* c)
{
    // A workstation's own unit row (ID_QV 5, same period) would otherwise stand beside the one
    // inserted for i = 5.
    c->exec(QStringLiteral("DELETE FROM QVOBS"));
    c->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1, Operator) VALUES ('U1', 'Uprawnienia', 'Wszystkie QV', 'Tak', 'ADM')"));
    // One transaction spans all 500000 detail rows, sparing a commit per row.
    c->startTransaction();
    QSqlQuery obs(c->database());
    obs.prepare(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ZWK, NAZWA, "
                               "NAZWA_S, TYPVEK, TYP_QV, TSTAMP) VALUES ('11', '1', 0, ?, 1, ?, ?, '12', '61', '01', '1', '1', '0120', ?, ?, 'G', 'J', ?)"));
    QSqlQuery nag(c->database());
    nag.prepare(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, DATAROZP, DATAZAK, "
                               "DAT_SKW, OPERATOR, LASTMODIFY, NODATA, AUTOSUM, CZAST) "
                               "VALUES (?, ?, 1, '11', '1', 0, ?, 0, 0, ?, ?, ?, 'ADM', ?, 'N', 'N', 0)"));
    QSqlQuery akt(c->database());
    akt.prepare(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                               "VALUES (?, 1, '11', '1', 0, ?, 0, 0, ?, 0)"));
    QSqlQuery d2(c->database());
    d2.prepare(QStringLiteral("INSERT INTO QVD2 (IDSPRAW, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, DAT_SKW, "
                              "DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R2, R3, R4, R9, R10, R5, R6, R7, R8, R11, R11Z, R11R) "
                              "VALUES (?, ?, 1, ?, ?, '12', '61', '01', '1', '1', '11', '1', ?, ?, ?, '0', ?, '0', ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0)"));
    QSqlQuery w2(c->database());
    w2.prepare(QStringLiteral("INSERT INTO QVW2 (IDSPRAW, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, GT, PT, ROK, KWARTAL, DAT_SKW, "
                              "DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R10, R4, R11, R12, R9, R12U, R12B, R14) "
                              "VALUES (?, ?, 1, ?, ?, '12', '61', '01', '1', '1', '11', '1', ?, ?, ?, '0', ?, '0', ?, ?, ?, ?, 0, 0, 0, 0, 0)"));
    const QDate koniec(2011, 3, 31);
    int idSpraw = 1000;
    for (int i = 1; i <= kJednostek; ++i) {
        const QString regon = QStringLiteral("%1").arg(100000000 + i, 9, 10, QLatin1Char('0'));
        const QString regon2 = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString nazwa = QStringLiteral("Jednostka budżetowa nr %1 w Łodzi").arg(i);
        Wstaw(obs, {i, regon, regon2, nazwa, nazwa.left(50), QDateTime(koniec, QTime(8, 0))});
        for (const QString& typ : {QStringLiteral("D"), QStringLiteral("W")}) {
            // Unit 1 gets 1001 (D) and 1002 (W), unit 500 gets 1999 and 2000.
            ++idSpraw;
            Wstaw(nag, {idSpraw, i, typ, koniec, koniec.addDays(10), koniec, QDateTime(koniec.addDays(10), QTime(9, 30))});
            Wstaw(akt, {i, typ, idSpraw});
            QSqlQuery& rows = typ == QLatin1String("D") ? d2 : w2;
            for (int w = 0; w < kWierszy; ++w) {
                // Every 40 rows open a new dzial and rozdzial, and par runs through odd numbers
                // within them, so no combination repeats in a report: w = 85 gives 758, 75803 and
                // 011.
                const QString dzial = QString::number(750 + (w / 40) * 4);
                const QString rozdzial = dzial + QStringLiteral("%1").arg(w / 40 + 1, 2, 10, QLatin1Char('0'));
                const QString par = QStringLiteral("%1").arg(1 + (w % 40) * 2, 3, 10, QLatin1Char('0'));
                // One value list serves both tables, so their placeholders must keep the same
                // order; the last four land in R1, R2, R3, R4 of QVD2 but R1, R10, R4, R11 of
                // QVW2.
                Wstaw(rows, {idSpraw, i, regon, regon2, koniec, dzial, rozdzial, par, 100.07 + w, 12.25 + i, 1234.5, 0.01 * w});
            }
        }
    }
    c->commit();
}

} // namespace bench_paczka_xml
