#pragma once
// Rb-30 plan rows, versions and rows written straight into a fixture database, for the Rb-3x suites.

#include "LogCapture.h"
#include "ScriptedResponder.h"
#include "../framework/RodzinaTestowa.h"

#include "reports/rb3x/ZakladkiRb3x.h"
#include "reports/rb3x/dmSprawQV_RB.h"

#include "platform/db/datasets/MemTable.h"

#include <QDate>
#include <QTest>
#include <QStringList>

namespace rb30 {

using magazyn::kIdQv;
using magazyn::kIdVek;

// A plan row of an Rb-30 of the unit in the period; its PODTYP.
inline int Plan(magazyn::Stanowisko& s, int idQv, const QString& rok, const QString& okres, int ival4 = 0,
                const QString& val1 = QStringLiteral("12"), const QString& dzial = QStringLiteral("750"),
                const QString& rozdzial = QStringLiteral("75023"), const QString& typ = QStringLiteral("RB30"))
{
    testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWPLAN"),
                      {"ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "DZIAL", "ROZDZIAL", "VAL1", "IVAL4"},
                      {kIdVek, idQv, rok, okres, 0, typ, dzial, rozdzial, val1, ival4});
    return testdb::value(s.Baza(), QStringLiteral("SELECT MAX(PODTYP) FROM QVSPRAWPLAN")).toInt();
}

// A version of the plan row's report with its header and, when current, the pointer to it; its key.
inline int Wersja(magazyn::Stanowisko& s, int idQv, const QString& rok, const QString& okres, int podtyp, bool biezaca = true,
                  int wersja = 0, const QString& typ = QStringLiteral("RB30"))
{
    testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                      {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DAT_SKW", "CZAST", "NoData", "AUTOSUM"},
                      {idQv, kIdVek, rok, okres, 0, typ, podtyp, wersja, QDate(2011, 4, 10), 0, QStringLiteral("N"), QStringLiteral("T")});
    const int id = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD")).toInt();
    if (biezaca) {
        s.Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWAKT WHERE PODTYP = ?"), {podtyp});
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, kIdVek, rok, okres, 0, typ, podtyp, wersja, id, 0});
    }
    return id;
}

// A stored row of a version of QVRB30 (or another Rb-3x table).
inline void Wiersz(magazyn::Stanowisko& s, int idSpraw, int idQv, const QString& rok, const QString& okres, const QString& kod,
                   const QString& par, double r1, double r4 = 0, double r5 = 0, const QString& par4 = QStringLiteral("0"),
                   const QString& tabela = QStringLiteral("QVRB30"))
{
    testdb::insertRow(s.Baza(), tabela,
                      {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DZIAL", "ROZDZIAL", "RODZ", "KOD", "PAR", "R1", "R4", "R5", "PAR4", "UWAGI"},
                      {idSpraw, idQv, kIdVek, rok, okres, QStringLiteral("750"), QStringLiteral("75023"), QStringLiteral("12"), kod, par, r1,
                       r4, r5, par4, QString()});
}

// What the version's rows hold, in a fixed order.
inline QStringList Zawartosc(magazyn::Stanowisko& s, int idSpraw, const QString& tabela = QStringLiteral("QVRB30"))
{
    return testdb::rows(s.Baza(),
                        QStringLiteral("SELECT KOD, PAR, PAR4, R1, R4, R5, DZIAL, ROZDZIAL, RODZ, REGON FROM %1 WHERE IDSPRAW = ? "
                                       "ORDER BY KOD, PAR, PAR4, R1")
                            .arg(tabela),
                        {idSpraw});
}

// A fixed or free row of a tab table given an amount.
inline void Ustaw(db::MemTable* t, const QString& kod, const QString& par, const char* pole, double kwota)
{
    QVERIFY(rb3x::ZnajdzWiersz(*t, kod, par));
    t->Edit();
    t->FieldByName(QString::fromLatin1(pole)).SetAsFloat(kwota);
    t->Post();
}

// The rows of a tab table as KOD followed by PAR.
inline QStringList Kody(db::MemTable* t)
{
    QStringList k;
    for (t->First(); !t->Eof(); t->Next())
        k << t->FieldByName(QStringLiteral("KOD")).AsString() + t->FieldByName(QStringLiteral("PAR")).AsString().trimmed();
    return k;
}

// The module taken for one test and given back at its end.
struct ModulTestu {
    ModulTestu() { ok = UtworzModulRB(); }
    ~ModulTestu()
    {
        if (ok)
            ZwolnijModulRB();
    }
    bool ok = false;
};

struct Stan {
    LogCapture log;
    magazyn::Stanowisko s;
    ScriptedResponder odp;
    ModulTestu modul;
    explicit Stan(const QString& engine) : s(engine) {}
    TdtmSprawQV_RB* m() const { return dtmSprawQV_RB; }
};

} // namespace rb30
