// A 5,000-row Rb-27S-shaped report saved through the report store (ZapiszSprawozdanie of a QVD2
// family, one transaction) and loaded back (WczytajSprawozdanie), beside the same rows written by
// one bare prepared insert in one transaction (on SQLite straight on the engine's handle) and read
// by a bare select loop. Prints the ratio of each mode (goal: at most 1.5; Firebird when
// TERAVO_TEST_FIREBIRD names the test server's folder).

#include "core/data/dmMainQV.h"
#include "framework/store/TabelePamieci.h"
#include "framework/store/dmSprawQV.h"

#include "BenchFirebird.h"
#include "BenchPomiar.h"
#include "BenchStanowisko.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/sqlite/SqlitePolish.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>

namespace {

constexpr int kWiersze = 5000;
const QStringList kKwoty{"R1", "R2", "R3", "R4", "R9", "R10", "R5", "R6", "R7", "R8", "R11", "R11Z", "R11R"};

class TdtmSprawQV_Pomiar : public TdtmSprawQV {
public:
    db::MemTable* MemD2 = new db::MemTable(this);
    TdtmSprawQV_Pomiar()
    {
        UtworzTabelePamieci(*MemD2, QStringLiteral("QVD2"), {{QStringLiteral("JESTU"), db::FieldType::String, 1}});
        MemD2->CreateTable();
    }
    bool WczytajPozycje(const QString&, int idSpraw) override { return WczytajWierszeTabeli(idSpraw, MemD2, QStringLiteral("QVD2")); }
    bool ZapiszPozycje(const QString& typ, int idSpraw, int idVek, int idQv, const QString& rok, const QString& okres, int okres2,
                       bool suma) override
    {
        ZerujSumeKontrolna();
        return ZapiszTabele(typ, idSpraw, idVek, idQv, rok, okres, okres2, MemD2, InstrukcjaUsunieciaWierszy("QVD2"),
                            InstrukcjaWstawieniaWiersza("QVD2"), suma);
    }
};

void Wypelnij(db::MemTable* m)
{
    m->DisableControls();
    for (int i = 0; i < kWiersze; ++i) {
        m->Append();
        m->FieldByName(QStringLiteral("DZIAL")).SetAsString(QStringLiteral("756"));
        m->FieldByName(QStringLiteral("ROZDZIAL")).SetAsString(QStringLiteral("75621"));
        m->FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("0"));
        m->FieldByName(QStringLiteral("PAR")).SetAsString(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
        for (const QString& k : kKwoty)
            m->FieldByName(k).SetAsFloat((i % 997) * 1.25);
        m->Post();
    }
    m->EnableControls();
}

// The values of a bare row: the first nine the same in every row, then its paragraph and amounts.
QVariantList WartosciGole(db::Connection* baza, int idSpraw, int i)
{
    QVariantList v{idSpraw, 5, 1, QStringLiteral("11"), QStringLiteral("1"), baza->toEngineValue(QDate(2011, 4, 1)),
                   QStringLiteral("756"), QStringLiteral("75621"), QStringLiteral("0"), QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'))};
    for (int k = 0; k < kKwoty.size(); ++k)
        v << (i % 997) * 1.25;
    return v;
}
constexpr int kStaleGole = 9;

// SQLite's fastest bare insert: one statement on the engine's own handle, the values every row
// shares bound once, the rest bound as UTF-8 text and doubles row by row.
void WstawGoleSqlite(sqlite3* uchwyt, db::Connection* baza, const QString& sql, int idSpraw)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(uchwyt, sql.toUtf8().constData(), -1, &st, nullptr);
    auto wiaz = [st](int k, const QVariant& w) {
        if (w.metaType().id() == QMetaType::Int)
            sqlite3_bind_int(st, k + 1, w.toInt());
        else if (w.metaType().id() == QMetaType::Double)
            sqlite3_bind_double(st, k + 1, w.toDouble());
        else {
            const QByteArray tekst = w.toString().toUtf8();
            sqlite3_bind_text(st, k + 1, tekst.constData(), int(tekst.size()), SQLITE_TRANSIENT);
        }
    };
    const QVariantList stale = WartosciGole(baza, idSpraw, 0);
    for (int k = 0; k < kStaleGole; ++k)
        wiaz(k, stale[k]);
    for (int i = 0; i < kWiersze; ++i) {
        const QVariantList v = WartosciGole(baza, idSpraw, i);
        for (int k = kStaleGole; k < v.size(); ++k)
            wiaz(k, v[k]);
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

// The same rows by one prepared insert in one transaction, read back by a select loop.
qint64 Gole(db::Connection* baza, int idSpraw, qint64* odczyt)
{
    QElapsedTimer t;
    t.start();
    baza->startTransaction();
    QSqlQuery q(baza->database());
    q.exec(QStringLiteral("DELETE FROM QVD2 WHERE IDSPRAW = %1").arg(idSpraw));
    QStringList kolumny{"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "KWARTAL", "DAT_SKW", "DZIAL", "ROZDZIAL", "STATUS", "PAR"};
    kolumny += kKwoty;
    QStringList znaki;
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO QVD2 (%1) VALUES (%2)").arg(kolumny.join(u','), znaki.join(u','));
    if (sqlite3* uchwyt = baza->isServer() ? nullptr : db::sqliteHandle(baza->database()))
        WstawGoleSqlite(uchwyt, baza, sql, idSpraw);
    else {
        q.prepare(sql);
        for (int i = 0; i < kWiersze; ++i) {
            const QVariantList v = WartosciGole(baza, idSpraw, i);
            for (int k = 0; k < v.size(); ++k)
                q.bindValue(k, v[k]);
            q.exec();
        }
    }
    baza->commit();
    const qint64 zapis = t.elapsed();
    t.restart();
    QSqlQuery s(baza->database());
    s.setForwardOnly(true);
    s.exec(QStringLiteral("SELECT * FROM QVD2 WHERE IDSPRAW = %1 ORDER BY IDD").arg(idSpraw));
    const int kolumnyWyniku = s.record().count();
    qint64 wiersze = 0;
    while (s.next()) {
        for (int k = 0; k < kolumnyWyniku; ++k)
            wiersze += s.value(k).isValid() ? 1 : 0;
    }
    *odczyt = t.elapsed();
    return zapis;
}

void Zmierz(const QString& tryb, const QString& plik, bool serwer, const db::FirebirdSettings& s)
{
    StanowiskoPomiaru stanowisko(plik, serwer, s);
    TdtmMainQV& modul = stanowisko.Modul();
    {
        TdtmSprawQV_Pomiar rodzina;
        rodzina.WczytajWersje(QStringLiteral("D"), 0);
        Wypelnij(rodzina.MemD2);
        const int id = rodzina.MemSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        // The best of three runs of each, alternating, so neither side profits from a warm cache alone.
        qint64 zapis = -1, odczyt = -1, goleZapis = -1, goleOdczyt = -1;
        bool zapisane = true;
        for (int proba = 0; proba < 3; ++proba) {
            QElapsedTimer t;
            t.start();
            zapisane = rodzina.ZapiszSprawozdanie(QStringLiteral("D"), true) && zapisane;
            const qint64 z = t.elapsed();
            t.restart();
            rodzina.WczytajSprawozdanie(QStringLiteral("D"));
            const qint64 o = t.elapsed();
            qint64 go = 0;
            const qint64 gz = Gole(modul.DBi_QV(), id + 1000, &go);
            zapis = zapis < 0 ? z : qMin(zapis, z);
            odczyt = odczyt < 0 ? o : qMin(odczyt, o);
            goleZapis = goleZapis < 0 ? gz : qMin(goleZapis, gz);
            goleOdczyt = goleOdczyt < 0 ? go : qMin(goleOdczyt, go);
        }
        const double iloraz = double(zapis + odczyt) / double(qMax<qint64>(1, goleZapis + goleOdczyt));
        std::printf("%s: store save %lld ms + load %lld ms (%d rows, %s); bare insert %lld ms + select %lld ms; ratio %.2f %s\n",
                    qPrintable(tryb), zapis, odczyt, rodzina.MemD2->RecordCount(), zapisane ? "saved" : "NOT SAVED", goleZapis,
                    goleOdczyt, iloraz, bench_pomiar::CelIlorazu(iloraz, "at most 1.5").constData());
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    {
        QTemporaryDir dir;
        Zmierz(QStringLiteral("SQLite"), dir.filePath(QStringLiteral("teravo.sqlite")), false, {});
    }
    const std::optional<db::FirebirdSettings> baza = PustaBazaFirebird(QStringLiteral("bench-store.fdb"));
    if (!baza)
        return 0;
    const db::FirebirdSettings& s = *baza;
    Zmierz(QStringLiteral("Firebird"), s.path, true, s);
    return 0;
}
