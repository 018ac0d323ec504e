/*
 * Fills a test database with a small set of rows whose sums can be checked by hand, using plain
 * INSERT statements. Building a Zestaw empties the classification tables, and its helper methods
 * then add rows through the single connection its workstation holds. Podstawa lays down the shared
 * classification, groups and units; a test adds its reports afterwards with Sprawozdanie. The
 * helpers look nothing up first, so the codes and unit numbers in a report must match those
 * entered by the other calls.
 */
#pragma once
// The fixture of the summaries by paragraph groups: the store's workstation in 2011 quarter 1,
// units in the register, paragraph groups with their members, and the units' current reports of
// Rb-27S, Rb-28S or Rb-50 with their position rows.

#include "../framework/RodzinaTestowa.h"
#include "ScriptedResponder.h"

#include "summaries/paragraph_groups/dmGrPZestaw.h"

#include "platform/db/connection/Connection.h"

#include <QDate>

namespace grptest {

using magazyn::kIdVek;

// One position row of a report, written as a braced list in the tests. The texts go through
// fromLatin1, so keep them to plain ASCII codes.
struct Wiersz {
    const char* dzial;
    const char* rozdzial;
    const char* par;
    const char* par4;
    // Stored as R1 for Rb-27S and Rb-28S, but as KW1 for Rb-50.
    double r1;
    // Stored as R4, or as KW2 for Rb-50.
    double r4;
    const char* symbol = "";   // Rb-50: the side's symbol
    const char* kodn = "";     // Rb-50: 'G' commune, 'P' county
};

struct Zestaw {
    magazyn::Stanowisko s;
    // Tests compare its texts with an empty list when no message is expected, or search them for
    // the message that is.
    ScriptedResponder odp{{}, mrOK};
    // Raised before use, so the first report gets 2001. Each report of one Zestaw thus has its own
    // number.
    int idSpraw = 2000;

    explicit Zestaw(const QString& engine) : s(engine)
    {
        // The classification the rows name, without any seeded groups or names in the way.
        for (const char* t : {"S_GRPAR", "GRUPYPAR", "S_PARD4", "S_PARW4", "S_PARD", "S_PARW", "S_DZIAL", "S_ROZDZ"})
            Baza()->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    db::Connection* Baza() const { return s.Baza(); }

    // The default dates span 2011, so a unit entered without dates is valid for the whole reported
    // year.
    void Jednostka(int idQv, const QString& nazwa, const QDate& od = QDate(2000, 1, 1), const QDate& doDnia = QDate(2099, 12, 31),
                   int historia = 0)
    {
        Baza()->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, TYP_QV, DPOCZ, DKON) VALUES (?, ?, ?, ?, 'J', ?, ?)"),
                     {idQv, kIdVek, historia, nazwa, od, doDnia});
    }

    void Dzial(const QString& dzial, const QString& nazwa)
    {
        Baza()->exec(QStringLiteral("INSERT INTO S_DZIAL (DZIAL, HISTORIA, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)"),
                     {dzial, nazwa, QDate(2000, 1, 1), QDate(2099, 12, 31)});
    }

    // The chapter is given in full, such as 80101 under 801, not as the two digits that follow the
    // section.
    void Rozdzial(const QString& dzial, const QString& rozdzial, const QString& nazwa)
    {
        Baza()->exec(QStringLiteral("INSERT INTO S_ROZDZ (DZIAL, ROZDZIAL, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, 0, ?, ?, ?)"),
                     {dzial, rozdzial, nazwa, QDate(2000, 1, 1), QDate(2099, 12, 31)});
    }

    // A paragraph of the side ("D" or "W") with its name, valid throughout.
    void Paragraf(const QString& strona, const QString& par, const QString& nazwa)
    {
        // The side becomes part of the table name, S_PARD or S_PARW, because a bound parameter
        // cannot stand for a table.
        Baza()->exec(QStringLiteral("INSERT INTO S_PAR%1 (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES (?, 0, ?, ?, ?)").arg(strona),
                     {par, nazwa, QDate(2000, 1, 1), QDate(2099, 12, 31)});
    }

    void CzwartaCyfra(const QString& strona, const QString& par4, const QString& nazwa)
    {
        // The name is joined with + because arg() would read "S_PAR%14" as place marker 14, not as
        // marker 1 followed by a 4.
        Baza()->exec(QStringLiteral("INSERT INTO S_PAR") + strona + QStringLiteral("4 (PAR4, NAZWA) VALUES (?, ?)"), {par4, nazwa});
    }

    // A group of the side with its members; `cyfry` lists the fourth digits flagged 'T' (all by default).
    void Grupa(int id, const QString& strona, const QString& kod, const QString& nazwa, const QStringList& paragrafy,
               const QString& cyfry = QStringLiteral("0123456789"))
    {
        QStringList kolumny, wartosci;
        // The ten flags are appended behind these four values, so their order must stay that of
        // the column list in the INSERT.
        QVariantList v{id, strona, kod, nazwa};
        // Column, question mark and value are added together, which keeps the three lists in step.
        // With cyfry "01", PAR4_0 and PAR4_1 get 'T' and the other eight 'N'.
        for (int c = 0; c <= 9; ++c) {
            kolumny << QStringLiteral("PAR4_%1").arg(c);
            wartosci << QStringLiteral("?");
            v << (cyfry.contains(QString::number(c)) ? QStringLiteral("T") : QStringLiteral("N"));
        }
        Baza()->exec(QStringLiteral("INSERT INTO S_GRPAR (ID_GRPAR, PRZEPLYW, KOD_GRPAR, NAZWA, %1) VALUES (?, ?, ?, ?, %2)")
                         .arg(kolumny.join(u','), wartosci.join(u',')),
                     v);
        for (const QString& p : paragrafy)
            Baza()->exec(QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES (?, 0, ?)"), {p, id});
    }

    // A current own report of the unit in the period ("D2", "W2" or "RB50") with its rows.
    int Sprawozdanie(const QString& tabela, int idQv, const QList<Wiersz>& wiersze, int wersja = 0, int czast = 0,
                     const QString& okres = QStringLiteral("1"))
    {
        const int id = ++idSpraw;
        // The report type differs from the table suffix: D2 gives type D with rows in QVD2, W2
        // gives W with rows in QVW2. Anything else is typed RB50.
        const QString typ = tabela == QLatin1String("D2") ? QStringLiteral("D") : tabela == QLatin1String("W2") ? QStringLiteral("W")
                                                                                                                : QStringLiteral("RB50");
        Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, CZAST) "
                                    "VALUES (?, ?, ?, '11', ?, 0, ?, 0, ?, ?)"),
                     {id, idQv, kIdVek, okres, typ, wersja, czast});
        // Marks the report just entered as the current one by repeating its key with the same
        // IDSPRAW. The value order differs from the statement above: here the number follows the
        // version.
        Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWAKT (ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, IDSPRAW, CZAST) "
                                    "VALUES (?, ?, '11', ?, 0, ?, 0, ?, ?, ?)"),
                     {idQv, kIdVek, okres, typ, wersja, id, czast});
        for (const Wiersz& w : wiersze) {
            // Rb-50 keeps incomes and expenditures in one table, so each row carries its side in
            // SYMBOL, while the other reports have a table per side. The period also serves as the
            // row's KWARTAL.
            if (tabela == QLatin1String("RB50"))
                Baza()->exec(QStringLiteral("INSERT INTO QVRB50 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, SYMBOL, KODN, DZIAL, ROZDZIAL, STATUS, "
                                            "PAR, PAR4, KW1, KW2) VALUES (?, ?, ?, '11', ?, ?, ?, ?, ?, '0', ?, ?, ?, ?)"),
                             {id, idQv, kIdVek, okres, QString::fromLatin1(w.symbol), QString::fromLatin1(w.kodn), QString::fromLatin1(w.dzial),
                              QString::fromLatin1(w.rozdzial), QString::fromLatin1(w.par), QString::fromLatin1(w.par4), w.r1, w.r4});
            else
                Baza()->exec(QStringLiteral("INSERT INTO QV%1 (IDSPRAW, ID_QV, ID_VEK, ROK, KWARTAL, DZIAL, ROZDZIAL, STATUS, PAR, PAR4, R1, R4) "
                                            "VALUES (?, ?, ?, '11', ?, ?, ?, '0', ?, ?, ?, ?)")
                                 .arg(tabela),
                             {id, idQv, kIdVek, okres, QString::fromLatin1(w.dzial), QString::fromLatin1(w.rozdzial), QString::fromLatin1(w.par),
                              QString::fromLatin1(w.par4), w.r1, w.r4});
        }
        return id;
    }

    // Chapter 801 with two sections, units 101 and 102, incomes paragraphs 075 (group 1 "Z majątku")
    // and 092 (groups 1 and 2 "Pozostałe"); 083 belongs to no group.
    void Podstawa()
    {
        Dzial(QStringLiteral("801"), QStringLiteral("Oświata i wychowanie"));
        Rozdzial(QStringLiteral("801"), QStringLiteral("80101"), QStringLiteral("Szkoły podstawowe"));
        Rozdzial(QStringLiteral("801"), QStringLiteral("80104"), QStringLiteral("Przedszkola"));
        // Paragraph names are the same on both sides, whereas the fourth digits below are named
        // differently, so a name taken from the wrong side's dictionary shows in the printed text.
        for (const QString& st : {QStringLiteral("D"), QStringLiteral("W")}) {
            Paragraf(st, QStringLiteral("075"), QStringLiteral("Dochody z najmu"));
            Paragraf(st, QStringLiteral("083"), QStringLiteral("Wpływy z usług"));
            Paragraf(st, QStringLiteral("092"), QStringLiteral("Pozostałe odsetki"));
        }
        CzwartaCyfra(QStringLiteral("D"), QStringLiteral("0"), QStringLiteral("Cyfra zero dochodów"));
        CzwartaCyfra(QStringLiteral("D"), QStringLiteral("1"), QStringLiteral("Cyfra jeden dochodów"));
        CzwartaCyfra(QStringLiteral("W"), QStringLiteral("0"), QStringLiteral("Cyfra zero wydatków"));
        CzwartaCyfra(QStringLiteral("W"), QStringLiteral("1"), QStringLiteral("Cyfra jeden wydatków"));
        Grupa(1, QStringLiteral("D"), QStringLiteral("G01"), QStringLiteral("Z majątku"), {QStringLiteral("075"), QStringLiteral("092")});
        // Paragraph 092 is in both groups, so group sums overlap. With 100.10 on 075 and 20.20 on
        // 092, group 1 gives 120.30 and group 2 gives 20.20, yet the unit's total stays 120.30.
        // Only incomes get groups here; a test wanting expenditure groups adds its own.
        Grupa(2, QStringLiteral("D"), QStringLiteral("G02"), QStringLiteral("Pozostałe"), {QStringLiteral("092")});
        Jednostka(101, QStringLiteral("Szkoła nr 1"));
        Jednostka(102, QStringLiteral("Przedszkole nr 2"));
    }
};

} // namespace grptest
