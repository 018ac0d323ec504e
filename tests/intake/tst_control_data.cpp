// Control data of an archive on a database of the program's schema, in both storage modes: whether
// the member concerns the supervising unit, and its load into KONTR, which replaces what each unit,
// year, period and source carried before and leaves KONTR as it was when the load fails.

#include "TestMain.h"
#include "ArchiwaJednostek.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "intake/import/dtmUnArchQV.h"

#include "core/data/ListyJednostek.h"
#include "platform/db/connection/Connection.h"
#include "platform/dbf/Table.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Two local-government units of the register (7 and 8), each serving one budget unit in 2024
// quarters 1 and 2; 7 is the supervising unit the main window shows.
void WypelnijRejestr(db::Connection* baza)
{
    for (const char* okres : {"1", "2"}) {
        testdb::insertRow(baza, QStringLiteral("VEKOBS"), {"ROK", "OKRES", "OKRES2", "ID_VEK", "NAZWA", "WK", "PK", "GK", "GT", "PT"},
                          {"24", okres, 0, 7, QStringLiteral("Gmina Łódź"), "12", "61", "01", "1", "1"});
        testdb::insertRow(baza, QStringLiteral("QVOBS"), {"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "NAZWA", "WK", "PK", "GK", "GT", "PT"},
                          {"24", okres, 0, 1, 7, QStringLiteral("Szkoła"), "12", "61", "01", "1", "1"});
        testdb::insertRow(baza, QStringLiteral("QVOBS"), {"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "NAZWA", "WK", "PK", "GK", "GT", "PT"},
                          {"24", okres, 0, 2, 8, QStringLiteral("Przedszkole"), "12", "61", "02", "1", "1"});
    }
}

QVariantMap Wiersz(const char* gk, const char* kwartal, const char* zrodlo, double dochody)
{
    return {{"GK", gk}, {"KWARTAL", kwartal}, {"ZRODLO", zrodlo}, {"DOCHODY", dochody}};
}

// What KONTR holds, one text per row: unit, year, period, source, amount, in that order.
QStringList Kontr(db::Connection* baza)
{
    QStringList out;
    QSqlQuery q = baza->exec(QStringLiteral("SELECT ID_VEK, ROK, OKRES, OKRES2, ZRODLO, DOCHODY FROM KONTR ORDER BY ID_VEK, ROK, OKRES, ZRODLO, DOCHODY"));
    while (q.next())
        out << QStringLiteral("%1 %2/%3/%4 %5 %6")
                   .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString())
                   .arg(q.value(5).toDouble());
    return out;
}

} // namespace

class TestControlData : public QObject {
    Q_OBJECT

    // The member as the recognition names it for a chosen control-data file.
    struct Przypadek {
        StanowiskoImportu s;
        QTemporaryDir czlony;
        fixtury::Opis opis;
        std::unique_ptr<TdtmUnArchQV> modul;

        explicit Przypadek(const QString& engine) : s(engine)
        {
            WypelnijRejestr(s.Baza());
            s.UstawOkres(QStringLiteral("24"), QStringLiteral("2"));
            // A check value the sibling keeps.
            s.Baza()->exec(QStringLiteral("ALTER TABLE KONTR ADD DOCHODY NUMERIC(17, 2)"));
            opis.rok = QStringLiteral("24");
            opis.okres = QStringLiteral("2");
            modul = std::make_unique<TdtmUnArchQV>();
            modul->UstawKatalogDbf(czlony.path());
        }
        QString Nazwa() const { return fixtury::NazwaCzlonuKontrolnego(opis); }
        bool Wczytaj(const QList<QVariantMap>& wiersze)
        {
            fixtury::ZapiszCzlonKontrolny(opis, wiersze, czlony.path());
            modul->NazwyCzlonow(Nazwa());
            return modul->WczytajDaneKontrolne();
        }
    };

private slots:
    void replacesPerUnitPeriodAndSource_data() { testdb::addEngineRows(); }
    void replacesPerUnitPeriodAndSource()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przypadek p(engine);
        db::Connection* b = p.s.Baza();
        // Unit 7 has two periods and two sources, unit 8 one; rows of unit 7 come again after 8.
        const QList<QVariantMap> pierwszy{Wiersz("01", "1", "RB27S", 10), Wiersz("01", "2", "RB27S", 20), Wiersz("02", "2", "RB27S", 30),
                                          Wiersz("01", "2", "RB28S", 40), Wiersz("01", "2", "RB28S", 41),
                                          // No unit of the register has these codes: passed over.
                                          Wiersz("09", "2", "RB27S", 99)};
        QVERIFY(p.Wczytaj(pierwszy));
        const QStringList poPierwszym{"7 24/1/0 RB27S 10", "7 24/2/0 RB27S 20", "7 24/2/0 RB28S 40", "7 24/2/0 RB28S 41",
                                      "8 24/2/0 RB27S 30"};
        QCOMPARE(Kontr(b), poPierwszym);
        // The same member again: one set per unit, year, period and source.
        QVERIFY(p.Wczytaj(pierwszy));
        QCOMPARE(Kontr(b), poPierwszym);
        // New values for both periods of unit 7 and for RB27S only: RB28S stays.
        QVERIFY(p.Wczytaj({Wiersz("01", "1", "RB27S", 11), Wiersz("01", "2", "RB27S", 21)}));
        QCOMPARE(Kontr(b), (QStringList{"7 24/1/0 RB27S 11", "7 24/2/0 RB27S 21", "7 24/2/0 RB28S 40", "7 24/2/0 RB28S 41",
                                        "8 24/2/0 RB27S 30"}));
        QVERIFY(QDir(p.czlony.path()).entryList({QStringLiteral("*.mdx"), QStringLiteral("*.MDX")}, QDir::Files).isEmpty());
    }

    void failureLeavesKontrAsItWas_data() { testdb::addEngineRows(); }
    void failureLeavesKontrAsItWas()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przypadek p(engine);
        db::Connection* b = p.s.Baza();
        QVERIFY(p.Wczytaj({Wiersz("01", "2", "RB27S", 20), Wiersz("02", "2", "RB27S", 30)}));
        const QStringList przed = Kontr(b);
        // The database refuses a row of source "ZLE".
        if (b->isServer()) {
            b->exec(QStringLiteral("CREATE EXCEPTION E_KONTR_ZLE 'odmowa'"));
            b->exec(QStringLiteral("CREATE TRIGGER T_KONTR_ZLE FOR KONTR BEFORE INSERT AS BEGIN "
                                   "IF (NEW.ZRODLO = 'ZLE') THEN EXCEPTION E_KONTR_ZLE; END"));
        } else {
            b->exec(QStringLiteral("CREATE TRIGGER T_KONTR_ZLE BEFORE INSERT ON KONTR WHEN NEW.ZRODLO = 'ZLE' "
                                   "BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
        }
        ScriptedResponder odp;
        // The rows of unit 7 are deleted and rewritten before unit 8's row fails.
        QVERIFY(!p.Wczytaj({Wiersz("01", "2", "RB27S", 25), Wiersz("02", "2", "ZLE", 35)}));
        QCOMPARE(Kontr(b), przed);
        QCOMPARE(odp.count(), 1);
        QVERIFY2(odp.last().tekst.contains(QStringLiteral("Błąd w trakcie wczytywania danych kontrolnych.")), qPrintable(odp.last().tekst));
    }

    // Units and sets are told apart by every code, whatever character a code holds.
    void keysKeepTheCodesApart_data() { testdb::addEngineRows(); }
    void keysKeepTheCodesApart()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przypadek p(engine);
        db::Connection* b = p.s.Baza();
        const QStringList kolumny{"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "NAZWA", "WK", "PK", "GK", "GT", "PT"};
        // Unit 9 under codes PK "6|", GK "1"; no unit has PK "6", GK "|1".
        testdb::insertRow(b, QStringLiteral("QVOBS"), kolumny, {"24", "2", 0, 3, 9, QStringLiteral("Żłobek"), "12", "6|", "1", "1", "1"});
        auto wiersz = [](const char* pk, const char* gk, double dochody) {
            return QVariantMap{{"PK", pk}, {"GK", gk}, {"ZRODLO", "RB27S"}, {"DOCHODY", dochody}};
        };
        QVERIFY(p.Wczytaj({wiersz("6", "|1", 98), wiersz("6|", "1", 50)}));
        QCOMPARE(Kontr(b), QStringList{"9 24/2/0 RB27S 50"});

        // Unit 10 in the periods "2"/"|" and "2|"/"|": each set's earlier rows go before its new ones.
        for (const char* rok : {"2", "2|"})
            testdb::insertRow(b, QStringLiteral("QVOBS"), kolumny, {rok, "|", 0, 4, 10, QStringLiteral("Klub"), "12", "61", "07", "1", "1"});
        testdb::insertRow(b, QStringLiteral("KONTR"), {"ID_VEK", "ROK", "OKRES", "OKRES2", "ZRODLO", "DOCHODY"}, {10, "2|", "|", 0, "X", 1});
        auto okresowy = [](const char* rok, const char* zrodlo, double dochody) {
            return QVariantMap{{"GK", "07"}, {"ROK", rok}, {"KWARTAL", "|"}, {"ZRODLO", zrodlo}, {"DOCHODY", dochody}};
        };
        QVERIFY(p.Wczytaj({okresowy("2", "|X", 60), okresowy("2|", "X", 70)}));
        QCOMPARE(Kontr(b), (QStringList{"9 24/2/0 RB27S 50", "10 2/|/0 |X 60", "10 2|/|/0 X 70"}));
    }

    void concernsTheSupervisingUnit_data() { testdb::addEngineRows(); }
    void concernsTheSupervisingUnit()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Przypadek p(engine);
        p.s.modul->Listy()->OdswiezListyJednostek();
        fixtury::ZapiszCzlonKontrolny(p.opis, {Wiersz("02", "2", "RB27S", 30)}, p.czlony.path());
        QVERIFY(!p.modul->SaDaneKontrolne(p.Nazwa()));
        fixtury::ZapiszCzlonKontrolny(p.opis, {Wiersz("02", "2", "RB27S", 30), Wiersz("01", "2", "RB27S", 20)}, p.czlony.path());
        QVERIFY(p.modul->SaDaneKontrolne(p.Nazwa()));
        // Left open on the supervising unit's rows, for the wizard's page.
        dbf::Table* kontr = p.modul->TabelaCzlonu(QStringLiteral("KONTR"));
        QVERIFY(kontr->Active());
        QCOMPARE(kontr->RecordCount(), 1);
        QCOMPARE(kontr->FieldByName(QStringLiteral("GK")).AsString(), QStringLiteral("01"));
    }
};

TERAVO_TEST_MAIN(TestControlData, Widgets);
#include "tst_control_data.moc"
