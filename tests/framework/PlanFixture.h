/*
 * Writes report data with plain inserts and reads it back with counts and single values, so a test
 * can compare the tables before and after the code it runs. Plan adds a position and Wersja a
 * report version with its dependent rows; the two meet through the same podtyp. The Ustaw methods
 * edit the current state held by the workstation's module, not the report tables. Wersja takes its
 * period from rok and okres, which UstawOkres keeps in step with that state.
 */
#pragma once
// The plan of reports over the store's database: positions, reports with their versions and rows,
// budget parts and groups of units, written straight into the tables; the current state on 2011
// quarter 1, VEK 1, unit 5.

#include "RodzinaTestowa.h"

#include <QSqlQuery>

namespace planfx {

using magazyn::kIdVek;
using magazyn::kIdQv;

// The defaults form a complete position, so a test changes just the fields it is about. The period
// is separate from BazaPlanu's: after UstawOkres moves to quarter 2, a position still goes in
// under quarter 1 unless its kwartal is set too.
struct Pozycja {
    int podtyp = 0;
    QString typ = QStringLiteral("RB30");
    QVariant val1 = QStringLiteral("100");
    QVariant dzial = QStringLiteral("801");
    QVariant rozdzial = QStringLiteral("80101");
    QVariant val2 = QStringLiteral("");
    QVariant val3;
    int ival4 = 0;
    int idQv = kIdQv;
    QString rok = QStringLiteral("11");
    QString kwartal = QStringLiteral("1");
};

struct BazaPlanu {
    magazyn::Stanowisko s;
    // The period of the reports Wersja writes.
    QString rok = QStringLiteral("11");
    QString okres = QStringLiteral("1");

    explicit BazaPlanu(const QString& engine) : s(engine) {}

    db::Connection* Baza() const { return s.Baza(); }

    void Plan(const Pozycja& p)
    {
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWPLAN"),
                          {"PODTYP", "ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "DZIAL", "ROZDZIAL", "VAL2",
                           "VAL3", "IVAL4"},
                          {p.podtyp, kIdVek, p.idQv, p.rok, p.kwartal, 0, p.typ, p.val1, p.dzial, p.rozdzial, p.val2, p.val3,
                           p.ival4});
    }

    // A version of a report of the position with a row, parameters, signatories, remarks and errors;
    // the current-version row when asked.
    void Wersja(int idSpraw, int podtyp, const QString& typ, int wersja, bool biezaca, bool wyslana = false, int idQv = kIdQv)
    {
        // A sent version gets both fixed dates whatever rok and okres say; an unsent one has
        // neither.
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "CZAST", "WERSJA", "DATAZAK",
                           "DATAWYSLANIA"},
                          {idSpraw, idQv, kIdVek, rok, okres, 0, typ, podtyp, 0, wersja,
                           wyslana ? QVariant(QDate(2011, 4, 10)) : QVariant(), wyslana ? QVariant(QDate(2011, 4, 12)) : QVariant()});
        if (biezaca)
            testdb::insertRow(Baza(), QStringLiteral("QVSPRAWAKT"),
                              {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "PRZEKAZ", "CZAST"},
                              {idQv, kIdVek, rok, okres, 0, typ, podtyp, wersja, idSpraw, "1", 0});
        // The type names its own table, so RB30 goes to QVRB30, which has to exist. IDD comes from
        // idSpraw, 7 giving 70, so versions with different idSpraw get different IDDs.
        const QString tabela = QStringLiteral("QV") + typ;
        testdb::insertRow(Baza(), tabela, {"IDD", "IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "PAR"},
                          {idSpraw * 10, idSpraw, idQv, kIdVek, rok, okres, "801", "80101", "4010"});
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZDPARAMS"), {"IDSPRAW", "NAZWA", "WARTOSC"}, {idSpraw, "DATA_IMPORT", "1"});
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZDPODPISY"), {"IDSPRAW"}, {idSpraw});
        testdb::insertRow(Baza(), QStringLiteral("QVUWAGI"), {"IDD", "IDSPRAW"}, {idSpraw * 10, idSpraw});
        testdb::insertRow(Baza(), QStringLiteral("QVBLEDY"), {"IDSPRAW", "POLE", "OPIS"}, {idSpraw, "R1", "błąd"});
    }

    // Rows of the version in every table a version's rows live in.
    int WierszeWersji(int idSpraw, const QString& typ) const
    {
        int ile = 0;
        // Adds up one count per table, so zero means no row of the version is left in the listed
        // tables. Each of them needs an IDSPRAW column.
        for (const QString& t : TdtmSprawQV::TabeleWersji(typ) + QStringList{QStringLiteral("QVSPRAWOZD"), QStringLiteral("QVSPRAWAKT")})
            ile += Ile(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDSPRAW = ?").arg(t), {idSpraw});
        return ile;
    }

    void Czesc(int id, const QString& kod, const QString& nazwa)
    {
        testdb::insertRow(Baza(), QStringLiteral("S_CZESCIB"), {"CZB_ID", "CZESCBUDZET", "NAZWA"}, {id, kod, nazwa});
    }
    void Grupa(const QString& pt, const QString& nazwa)
    {
        // The short name is the first ten characters: "Szkoły podstawowe" gives "Szkoły pod", and
        // a shorter name is kept whole.
        testdb::insertRow(Baza(), QStringLiteral("S_DDP"), {"PT", "NAZWA", "NAZWASKROT"}, {pt, nazwa, nazwa.left(10)});
    }
    // The period's PRZEKAZ of a type (the seed lists the types of every quarter).
    void PrzekazTypu(const QString& typ, const QString& okres, const QString& przekaz)
    {
        // The okres parameter hides the member of that name, so the caller's period is the one
        // changed. If no row matches, nothing is added.
        Baza()->exec(QStringLiteral("UPDATE QVS_TYPOKR SET PRZEKAZ = ? WHERE TYPSPR = ? AND OKRES = ? AND OKRES2 = 0"), {przekaz, typ, okres});
    }

    int Ile(const QString& sql, const QVariantList& w = {}) const { return testdb::count(Baza(), sql, w); }
    QVariant Wartosc(const QString& sql, const QVariantList& w = {}) const { return testdb::value(Baza(), sql, w); }
    QString Przekaz(int podtyp) const
    {
        // Looks up by PODTYP alone, so a test should keep one current row per position. Trimming
        // drops any padding of a fixed-width column.
        return Wartosc(QStringLiteral("SELECT PRZEKAZ FROM QVSPRAWAKT WHERE PODTYP = ?"), {podtyp}).toString().trimmed();
    }
    int Ival4(int podtyp) const { return Wartosc(QStringLiteral("SELECT IVAL4 FROM QVSPRAWPLAN WHERE PODTYP = ?"), {podtyp}).toInt(); }

    // The current state moved to another unit (or group) of the period.
    void UstawJednostke(int idQv)
    {
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
        m.Post();
    }
    void UstawPole(const char* pole, const QVariant& wartosc)
    {
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QString::fromLatin1(pole)).SetValue(wartosc);
        m.Post();
    }
    void UstawOkres(const QString& rok, const QString& okres, const QDate& pocz, const QDate& kon)
    {
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        m.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        m.FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        m.FieldByName(QStringLiteral("DPOCZ")).SetAsDate(pocz);
        m.FieldByName(QStringLiteral("DKON")).SetAsDate(kon);
        m.Post();
        // The parameters hide the members, hence this->. Without these two lines Wersja would go
        // on writing reports for the previous period.
        this->rok = rok;
        this->okres = okres;
    }
};

} // namespace planfx
