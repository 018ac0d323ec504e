// Completing the headers a coded package import leaves in the buffer, in both storage modes: the
// fixed markers, a control code where none came, the approval date from verified signatures only,
// and the supervising unit in the header and in its own plan row.

#include "TestMain.h"
#include "TestDatabases.h"
#include "RejestrTestowy.h"
#include "StanowiskoImportu.h"

#include "intake/import/dtmUnARchSr.h"
#include "intake/import/dtmUnARchSrNaglowki.h"

#include "framework/forms/KodKontrolny.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace naglowki_paczki {

const int kInnyBufor = 777;
const int kNadzorujaca = 901;

void Naglowek(db::Connection* b, const QString& tabela, int bufId, int idSpraw, const char* typ, const QVariant& podtyp,
              const QVariant& stamp, const QVariant& dataZak)
{
    QStringList kolumny{"IDSPRAW", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "Stamp", "DATAZAK",
                        "NoData", "CZAST", "BUF_ID"};
    QVariantList wartosci{idSpraw, 5, "11", "1", 0, QString::fromLatin1(typ), podtyp, 3, stamp, dataZak, "T", 0, bufId};
    if (tabela == QLatin1String("BUF_QVSPRAWOZD")) {
        kolumny << "ID_QV";
        wartosci << -1;
    }
    testdb::insertRow(b, tabela, kolumny, wartosci);
}

void Podpis(db::Connection* b, const QString& tabela, int bufId, int idSpraw, const QDate& data, int zweryfikowany)
{
    testdb::insertRow(b, tabela, {"IDSPRAW", "DATA_WAZNOSCI", "CZY_KWALIFIKOWANY", "ID_SPRAWXML", "BUF_ID"},
                      {idSpraw, data, zweryfikowany, 1, bufId});
}

} // namespace naglowki_paczki

using namespace naglowki_paczki;

class TestPackageHeaders : public QObject {
    Q_OBJECT

    rejestr_testowy::Rejestr m_rejestr;

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.Ustaw());
    }

    void completedHeaders_data() { testdb::addEngineRows(); }
    void completedHeaders()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        db::MemTable& stan = *s.modul->MemMain();
        stan.Edit();
        stan.FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(kNadzorujaca);
        stan.Post();
        TdtmUnARchSr sr;
        db::Connection* b = sr.DBi_QV();
        const int buf = sr.BufId();
        const QString naglowki = QStringLiteral("BUF_QVSPRAWOZD");
        const QString podpisy = QStringLiteral("BUF_QVSPRAWOZDEPODPIS");

        // Plan rows: 40 is the RB50 report's own; 30 comes first in the table and belongs to no header here.
        for (int podtyp : {30, 40})
            testdb::insertRow(b, QStringLiteral("BUF_QVSPRAWPLAN"), {"PODTYP", "ID_VEK", "ID_QV", "ROK", "KWARTAL", "TYPSPR", "VAL1", "BUF_ID"},
                              {podtyp, 5, -1, "11", "1", "RB50", QString::number(podtyp), buf});
        // D: two verified signatures (the later one dated earlier) and an unverified one dated earliest.
        Naglowek(b, naglowki, buf, 101, "D", QVariant(), QVariant(), QVariant());
        Podpis(b, podpisy, buf, 101, QDate(2011, 4, 20), 1);
        Podpis(b, podpisy, buf, 101, QDate(2011, 4, 10), 1);
        Podpis(b, podpisy, buf, 101, QDate(2011, 4, 1), 0);
        // RB50: a code and an approval date of its own, both kept.
        Naglowek(b, naglowki, buf, 102, "RB50", 40, QStringLiteral("WLASNYKOD"), QDate(2011, 5, 5));
        Podpis(b, podpisy, buf, 102, QDate(2011, 4, 2), 1);
        // W: an unverified signature only.
        Naglowek(b, naglowki, buf, 103, "W", QVariant(), QVariant(), QVariant());
        Podpis(b, podpisy, buf, 103, QDate(2011, 4, 3), 0);
        // Another workstation's header.
        Naglowek(b, naglowki, kInnyBufor, 104, "D", QVariant(), QVariant(), QVariant());

        // Where the importer leaves the module after a budget unit's package.
        sr.TblSprawozd->SetTableName(naglowki);
        sr.TblSprawPlan->SetTableName(QStringLiteral("BUF_QVSPRAWPLAN"));
        sr.TblSprawozd->Open();
        sr.TblSprawPlan->Open();
        UzupelnijNaglowkiPaczki(sr);

        auto wiersz = [&](int idSpraw) {
            QSqlQuery q = b->exec(QStringLiteral("SELECT ZRODLODAN, NoData, PODTYP, Stamp, DATAZAK, ID_VEK, ROK, OKRES, TYPSPR, "
                                                 "WERSJA, ID_QV FROM BUF_QVSPRAWOZD WHERE IDSPRAW = ?"),
                                  {idSpraw});
            q.next();
            return q.record();
        };
        for (int id : {101, 102, 103}) {
            const QSqlRecord r = wiersz(id);
            QCOMPARE(r.value(0).toString(), QStringLiteral("X"));
            QCOMPARE(r.value(1).toString(), QStringLiteral("N"));
            QCOMPARE(r.value(5).toInt(), kNadzorujaca);
        }
        // An empty code is generated from the header's own values.
        QString rok, okres, typ;
        int wersja = -1, idQv = 0;
        QVERIFY(SprawdzKodKontrolny(wiersz(101).value(3).toString(), rok, okres, typ, wersja, idQv));
        QCOMPARE(QStringList({rok, okres, typ}), QStringList({"11", "1", "D"}));
        QCOMPARE(wersja, 3);
        QCOMPARE(idQv, -1);
        QVERIFY(wiersz(101).value(3).toString() != wiersz(103).value(3).toString());
        QCOMPARE(wiersz(102).value(3).toString(), QStringLiteral("WLASNYKOD"));
        QCOMPARE(wiersz(101).value(2).toInt(), 0);
        QVERIFY(!wiersz(101).value(2).isNull());
        QCOMPARE(wiersz(102).value(2).toInt(), 40);
        // Approval: the earliest verified date; a date of its own stays; unverified only: open.
        QCOMPARE(testdb::value(b, QStringLiteral("SELECT DATAZAK FROM BUF_QVSPRAWOZD WHERE IDSPRAW = 101")).toDate(), QDate(2011, 4, 10));
        QCOMPARE(testdb::value(b, QStringLiteral("SELECT DATAZAK FROM BUF_QVSPRAWOZD WHERE IDSPRAW = 102")).toDate(), QDate(2011, 5, 5));
        QVERIFY(testdb::value(b, QStringLiteral("SELECT DATAZAK FROM BUF_QVSPRAWOZD WHERE IDSPRAW = 103")).isNull());
        // The supervising unit goes into the RB50 report's own plan row only.
        QCOMPARE(testdb::value(b, QStringLiteral("SELECT ID_VEK FROM BUF_QVSPRAWPLAN WHERE PODTYP = 40")).toInt(), kNadzorujaca);
        QCOMPARE(testdb::value(b, QStringLiteral("SELECT ID_VEK FROM BUF_QVSPRAWPLAN WHERE PODTYP = 30")).toInt(), 5);
        // Another slice is not touched.
        QVERIFY(testdb::value(b, QStringLiteral("SELECT ZRODLODAN FROM BUF_QVSPRAWOZD WHERE IDSPRAW = 104")).isNull());

        // The supervising unit's own reports: their own signature table; an empty plan leaves ID_VEK.
        Naglowek(b, QStringLiteral("BUF_SPRAWOZD"), buf, 201, "W", QVariant(), QVariant(), QVariant());
        Podpis(b, QStringLiteral("BUF_SPRAWOZDEPODPIS"), buf, 201, QDate(2011, 4, 15), 1);
        Podpis(b, QStringLiteral("BUF_QVSPRAWOZDEPODPIS"), buf, 201, QDate(2011, 4, 5), 1);
        sr.TblSprawozd->SetTableName(QStringLiteral("BUF_SPRAWOZD"));
        sr.TblSprawPlan->SetTableName(QStringLiteral("BUF_SPRAWPLAN"));
        UzupelnijNaglowkiPaczki(sr);
        QSqlQuery q = b->exec(QStringLiteral("SELECT ZRODLODAN, ID_VEK, Stamp FROM BUF_SPRAWOZD WHERE IDSPRAW = 201"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("X"));
        QCOMPARE(q.value(1).toInt(), 5);
        QVERIFY(SprawdzKodKontrolny(q.value(2).toString(), rok, okres, typ, wersja, idQv));
        QCOMPARE(typ, QStringLiteral("W"));
        QCOMPARE(testdb::value(b, QStringLiteral("SELECT DATAZAK FROM BUF_SPRAWOZD WHERE IDSPRAW = 201")).toDate(), QDate(2011, 4, 15));
    }
};

TERAVO_TEST_MAIN(TestPackageHeaders, Widgets);
#include "tst_package_headers.moc"
