/*
 * Seeds a test database with units, dictionary names and reports for the paragraph summaries.
 * Zestawienie opens the workstation for one engine, sets its period to the first quarter of 2019,
 * and writes rows through helpers that use the same connection. Sprawozdanie adds a report header
 * and passes its Pozycja rows to Wiersz, which picks the table from the report type. The helpers'
 * default year, period and validity dates agree with the period set in the constructor, so a plain
 * call gives data that the summaries count.
 */
#pragma once
// The paragraph summaries' fixture: the store's workstation moved to 2019 quarter 1, units in the
// unit register (QVDOP) and their current own reports of Rb-27S or Rb-28S with position rows.

#include "../framework/RodzinaTestowa.h"
#include "ScriptedResponder.h"

#include "summaries/paragraphs/MorvikDM.h"

#include "core/services/Okresy.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"

#include <QDate>

#include <memory>

namespace paragrafytest {

// One position row of a report. The codes are borrowed pointers, so the text behind them must live
// until Wiersz has copied it; string literals always do, while codes built at run time need a
// container that outlives the call.
struct Pozycja {
    const char* dzial;
    const char* rozdzial;
    const char* par;
    // The fourth digit of the paragraph code, kept apart from the first three: "075" and "0"
    // appear as § 0750.
    const char* par4;
    // The planned amount; r4 is the executed one. The summaries divide r4 by r1 for the execution
    // column.
    double r1;
    double r4;
};

struct Zestawienie {
    magazyn::Stanowisko s;
    // Holds the messages raised during a test, which the tests read with texts(). It gathers them
    // until clear() is called, so clear it between two copies.
    ScriptedResponder odp{{}, mrTak};
    // Raised before use, so the first report is 1001. Tests name 1001 and 999 outright, so a new
    // starting value would change what those rows mean.
    int idSpraw = 1000;

    explicit Zestawienie(const QString& engine) : s(engine)
    {
        // The period is changed in the workstation's in-memory record, between Edit and Post. DKON
        // supplies the "31 marca" and "2019" that the titles print, and ROK is kept as two digits,
        // like the year in the report rows.
        db::MemTable* m = s.modul->MemMain();
        m->Edit();
        m->FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("19"));
        m->FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("1"));
        m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2019, 1, 1));
        m->FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2019, 3, 31));
        m->Post();
    }

    db::Connection* Baza() const { return s.modul->DB_QV(); }

    // A unit's register row valid from 2000 (or over the given dates).
    void Jednostka(int idQv, const QString& nazwa, const QString& typ = QStringLiteral("J"), const QDate& od = QDate(2000, 1, 1),
                   const QDate& doDnia = QDate(2099, 12, 31), int historia = 0)
    {
        // A plain insert, with no delete first as in Dzial: calling it again for the same unit
        // adds another register row, which is how one unit gets both a "G" and a "J" type.
        Baza()->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, TYP_QV, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                     {idQv, magazyn::kIdVek, historia, nazwa, typ, od, doDnia});
    }

    void Dzial(const QString& dzial, const QString& nazwa, int historia = 0, const QDate& od = QDate(2000, 1, 1),
               const QDate& doDnia = QDate(2099, 12, 31))
    {
        // Removes the same chapter and history entry first, so a second call replaces the name
        // instead of adding one. That lets a test give chapter 801 a shorter validity after
        // RozdzialyIParagrafy.
        Baza()->exec(QStringLiteral("DELETE FROM S_DZIAL WHERE DZIAL = ? AND HISTORIA = ?"), {dzial, historia});
        Baza()->exec(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?)"),
                     {dzial, historia, nazwa, od, doDnia});
    }

    void Rozdzial(const QString& dzial, const QString& rozdzial, const QString& nazwa)
    {
        Baza()->exec(QStringLiteral("DELETE FROM S_ROZDZ WHERE DZIAL = ? AND ROZDZIAL = ?"), {dzial, rozdzial});
        Baza()->exec(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)"),
                     {dzial, rozdzial, nazwa, QDate(2000, 1, 1), QDate(2099, 12, 31)});
    }

    // A current report of the unit with its rows; `czast` above 0 makes it a partial report, `podtyp`
    // another plan entry of the period.
    int Sprawozdanie(const QString& typ, int idQv, const QList<Pozycja>& pozycje, int czast = 0, int podtyp = 0,
                     const QString& rok = QStringLiteral("19"), const QString& okres = QStringLiteral("1"), int okres2 = 0)
    {
        const int id = ++idSpraw;
        // The header that makes the report current. Rows written by Wiersz under a number without
        // such a header are left out of the sums.
        Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                     {idQv, magazyn::kIdVek, rok, okres, okres2, typ, podtyp, id, czast});
        for (const Pozycja& p : pozycje)
            Wiersz(typ, id, idQv, p, rok, okres);
        return id;
    }

    void Wiersz(const QString& typ, int id, int idQv, const Pozycja& p, const QString& rok = QStringLiteral("19"),
                const QString& okres = QStringLiteral("1"), const QString& status = QStringLiteral("0"))
    {
        // The type forms the table name, so "D" writes to QVD2 and "W" to QVW2. A table name
        // cannot be a bound parameter and is therefore put into the text, while the values are
        // bound. The period goes into the KWARTAL column.
        Baza()->exec(QStringLiteral("INSERT INTO QV%1 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                         .arg(typ + u'2'),
                     {id, idQv, magazyn::kIdVek, rok, okres, QString::fromLatin1(p.dzial), QString::fromLatin1(p.rozdzial), status,
                      QString::fromLatin1(p.par), QString::fromLatin1(p.par4), p.r1, p.r4});
    }

    // One chapter (801) with two sections and three paragraphs over units 101 and 102.
    void RozdzialyIParagrafy(const QString& typ = QStringLiteral("D"))
    {
        Dzial(QStringLiteral("801"), QStringLiteral("Oświata i wychowanie"));
        Rozdzial(QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("Szkoły podstawowe"));
        Rozdzial(QStringLiteral("801"), QStringLiteral("80104"), QStringLiteral("Przedszkola"));
        Jednostka(101, QStringLiteral("Szkoła nr 1"));
        Jednostka(102, QStringLiteral("Przedszkole nr 2"));
        // Paragraph 083 has a plan of 0 with 12.50 executed, which exercises the ratio with a zero
        // divisor. Only 075 occurs in both sections, so 083 and 092 each leave one section without
        // a row.
        Sprawozdanie(typ, 101, {{"801", "80101", "075", "0", 1000.00, 951.20}, {"801", "80101", "083", "0", 0, 12.5}});
        Sprawozdanie(typ, 102, {{"801", "80104", "075", "0", 200.00, 100.00}, {"801", "80104", "092", "0", 50.10, 50.10}});
    }
};

// The lines of a text, split at CR LF (the last empty piece dropped).
inline QStringList Linie(const QString& tekst)
{
    QStringList l = tekst.split(QStringLiteral("\r\n"));
    // A text that ends with CR LF splits into one extra empty piece. Only that one is dropped;
    // empty lines inside the text stay and count in size().
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

} // namespace paragrafytest
