#pragma once
// A global data module over a fresh database of either engine, kept for the whole suite, and the
// rows the register tests build on: the supervising unit in PARAMS (a commune of the seed's
// territorial register), periods, register entries, report headers. Each test starts from empty
// register, period and report tables.

#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "schema/creation/DaneStartowe.h"
#include "core/users/Uprawnienia.h"
#include "registers/units/UsuwanieDanychJednostki.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/datasets/MemTable.h"

#include <QDate>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

namespace rejestrytest {

// The commune Bolesławiec (its county and voivodeship are in the seed as well).
inline constexpr int kIdVek = 201011;
// The end of an open-ended entry.
inline const QDate kOtwarty(2080, 12, 31);

struct Baza {
    QTemporaryDir katalog;
    std::unique_ptr<TdtmMainQV> modul;
};

inline std::map<QString, std::unique_ptr<Baza>>& Bazy()
{
    static std::map<QString, std::unique_ptr<Baza>> bazy;
    return bazy;
}

inline db::Connection* C() { return dtmMainQV->DB_QV(); }

// The suite's module of the engine, made once, with the register, period and report tables emptied.
inline void Przygotuj(const QString& engine)
{
    auto& b = Bazy()[engine];
    if (!b) {
        b = std::make_unique<Baza>();
        // A copy of the fresh database the suites of the runner share: making one on the server
        // takes seconds. The creation below then finds it complete.
        const QString kopia = KopiaBazyWzorcowejWKatalogu(engine, b->katalog.path());
        b->modul = std::make_unique<TdtmMainQV>();
        UstawieniaBazy u;
        u.KatalogDanych = b->katalog.path();
        if (engine == QLatin1String("firebird")) {
            const db::FirebirdSettings s = testdb::firebirdSettings(kopia);
            u.GDBPath = s.host + u':' + s.path;
            u.SerwerUzytkownik = s.user;
            u.SerwerHaslo = s.password;
        }
        b->modul->PolaczBazy(u);
        UtworzBazeJesliPusta(b->modul->DB_QV(), KatalogDanychProgramu() + QStringLiteral("/seed"));
    }
    TdtmMainQV::UstalTrybInterbase(engine == QLatin1String("firebird") ? QStringLiteral("x") : QString());
    dtmMainQV = b->modul.get();
    UstawBazeUprawnien(C());
    UtworzMemMain(*dtmMainQV->MemMain());
    UstawBiezacyMemMain(dtmMainQV->MemMain());
    QStringList tabele{"QVDOP", "QVOBS", "QVGRUPS", "OKRES", "OKRESD", "VEKOBS", "QVSPRAWOZD", "QVSPRAWAKT", "QVKONS", "PARAMS",
                       "QVKONTR", "QVSPRAWPLAN", "QVBLEDY", "QVSPRAWWYK", "RIGHTS"};
    tabele += TabeleSprawozdanJednostki();
    for (const QString& t : tabele)
        C()->exec(QStringLiteral("DELETE FROM %1").arg(t));
    C()->exec(QStringLiteral("DELETE FROM CONF WHERE Kod = 'ID_QV_'"));
    C()->exec(QStringLiteral("INSERT INTO PARAMS (idvek, typvek, regon, wk, pk, gk, gt, pt, nazwa) VALUES (?, 'G', '123456785', '02', "
                             "'01', '01', '1', '1', 'Gmina Bolesławiec')"),
              {kIdVek});
    UstawBiezacegoUzytkownika({}, {});
}

inline void Zakoncz()
{
    UstawBiezacyMemMain(nullptr);
    UstawBazeUprawnien(nullptr);
    dtmMainQV = nullptr;
    Bazy().clear();
}

// A period row of OKRESD (and of OKRES for a quarter) opened by this program ("B") or the sibling.
inline void Okres(const QString& rok, const QString& kwartal, int okres2, const QDate& pocz, const QDate& kon,
                  const QString& opOtw = QStringLiteral("B"))
{
    const QString opZam = okres2 == 0 ? kwartal + QStringLiteral("000") : kwartal + QString::number(-okres2).rightJustified(3, u'0');
    C()->exec(QStringLiteral("INSERT INTO OKRESD (Rok, Okres, Okres2, OpZam, OpOtw, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {rok, kwartal, okres2, opZam, opOtw, pocz, kon});
}

// The quarters of a year opened ("B") in OKRESD.
inline void Kwartaly(int rok)
{
    const QString r = QString::number(rok % 100).rightJustified(2, u'0');
    for (int q = 1; q <= 4; ++q)
        Okres(r, QString::number(q), 0, QDate(rok, q * 3 - 2, 1), QDate(rok, q * 3, 1).addMonths(1).addDays(-1));
}

// A complete register entry (EDYCJA given; empty means still in a wizard).
inline void Wpis(int id, const QString& nazwa, const QDate& od, const QDate& do_, const QString& regon = QStringLiteral("123456785"),
                 const QString& typ = QStringLiteral("J"), const QVariant& edycja = QStringLiteral("T"), int historia = 0,
                 const QVariant& regon2 = QVariant())
{
    C()->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, URZAD, REGON, REGON_2, TYP_QV, EDYCJA, DPOCZ, DKON, WK, PK, GK, "
                             "GT, PT, NAZWA_S) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '02', '01', '01', '1', '1', ?)"),
              {id, kIdVek, historia, nazwa, regon, regon2, typ, edycja, od, do_, nazwa.left(10)});
}

// A signed-in user holding the function rights given.
inline void Uzytkownik(const QStringList& prawa)
{
    for (const QString& p : prawa)
        C()->exec(QStringLiteral("INSERT INTO RIGHTS (UserID, Grupa, Opcja, Val1) VALUES ('U1', 'Uprawnienia', ?, 'Tak')"), {p});
    UstawBiezacegoUzytkownika(QStringLiteral("U1"), QStringLiteral("u1"));
}

// The rows of a query, columns joined by "|", trimmed.
inline QStringList Wiersze(const QString& sql, const QVariantList& v = {})
{
    QStringList out;
    QSqlQuery q = C()->exec(sql, v);
    while (q.next()) {
        QStringList k;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant x = q.value(i);
            k << (x.metaType().id() == QMetaType::QDate || x.metaType().id() == QMetaType::QDateTime
                      ? x.toDate().toString(Qt::ISODate)
                      : x.toString().trimmed());
        }
        out << k.join(u'|');
    }
    return out;
}

inline int Ile(const QString& sql, const QVariantList& v = {})
{
    return testdb::count(C(), sql, v);
}

} // namespace rejestrytest
