#pragma once
// Rb-Z versions and rows written straight into a fixture database, for the data-module suites.

#include "LogCapture.h"
#include "ScriptedResponder.h"
#include "../framework/RodzinaTestowa.h"

#include "reports/liabilities_receivables/liabilities/dmSprawQV_ZN.h"

#include "platform/db/datasets/MemTable.h"

#include <QDate>
#include <QStringList>

namespace rbz {

using magazyn::kIdVek;

// A version of a unit's report with its header and, when current, the pointer to it; its key.
inline int Wersja(magazyn::Stanowisko& s, int idQv, const QString& rok, const QString& okres, bool biezaca = true, int wersja = 0,
                  const QString& typ = QStringLiteral("Z"))
{
    testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWOZD"),
                      {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DAT_SKW", "CZAST", "NoData"},
                      {idQv, kIdVek, rok, okres, 0, typ, 0, wersja, QDate(2011, 4, 10), 0, QStringLiteral("N")});
    const int id = testdb::value(s.Baza(), QStringLiteral("SELECT MAX(IDSPRAW) FROM QVSPRAWOZD WHERE ID_QV = ? AND TYPSPR = ?"),
                                 {idQv, typ})
                       .toInt();
    if (biezaca)
        testdb::insertRow(s.Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "CZAST"},
                          {idQv, kIdVek, rok, okres, 0, typ, 0, wersja, id, 0});
    return id;
}

// A stored row of one of the version's tables: the lead columns, then the given ones.
inline void Wiersz(magazyn::Stanowisko& s, const QString& tabela, int idSpraw, int idQv, const QString& rok, const QString& okres,
                   QStringList kolumny, QVariantList wartosci)
{
    kolumny = QStringList{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL"} + kolumny;
    wartosci = QVariantList{idSpraw, idQv, kIdVek, rok, okres} + wartosci;
    testdb::insertRow(s.Baza(), tabela, kolumny, wartosci);
}

// The values of some fields of every row of a memory table in its order, "a/b/c" per row.
inline QStringList Wiersze(db::MemTable* t, const QStringList& pola)
{
    QStringList out;
    for (t->First(); !t->Eof(); t->Next()) {
        QStringList w;
        for (const QString& p : pola)
            w << t->FieldByName(p).AsString();
        out << w.join(u'/');
    }
    return out;
}

// Moves the current state to another period ("1" to "4") of a year ("11": 2011).
inline void UstawOkres(magazyn::Stanowisko& s, const QString& okres, const QString& rok = QStringLiteral("11"))
{
    db::MemTable& m = *s.modul->MemMain();
    const int kwartal = okres.toInt();
    const int pelnyRok = 2000 + rok.toInt();
    m.Edit();
    m.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
    m.FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
    m.FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(pelnyRok, 1, 1));
    m.FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(pelnyRok, kwartal * 3, 1).addMonths(1).addDays(-1));
    m.Post();
}

inline void UstawJednostke(magazyn::Stanowisko& s, int idQv)
{
    db::MemTable& m = *s.modul->MemMain();
    m.Edit();
    m.FieldByName(QStringLiteral("ID_QV")).SetAsInteger(idQv);
    m.Post();
}

// The module taken for one test and given back at its end, so that no test inherits another's.
struct ModulTestu {
    ModulTestu() { ok = UtworzModulZN(); }
    ~ModulTestu()
    {
        if (ok)
            ZwolnijModulZN();
    }
    TdtmSprawQV_ZN* operator->() const { return dtmSprawQV_ZN; }
    bool ok = false;
};

// What a test of the module stands on: the database of one engine with the current state, the
// message responder and the module.
struct Stan {
    LogCapture log;
    magazyn::Stanowisko s;
    ScriptedResponder odp;
    ModulTestu modul;
    explicit Stan(const QString& engine) : s(engine) {}
    TdtmSprawQV_ZN* m() const { return dtmSprawQV_ZN; }
};

} // namespace rbz
