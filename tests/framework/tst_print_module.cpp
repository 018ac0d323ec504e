// The print data module's shell on real databases of both storage modes: one instance, the error
// query reading the buffer's twin while the buffer mode is on (switched through UstawTrybBufora)
// and the main table when it is off.

#include "TestMain.h"
#include "RodzinaTestowa.h"

#include "framework/store/UstawTrybBufora.h"
#include "framework/printing/dmDrukQV.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QTest>

class TestPrintModule : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { ZwolnijModulWydrukow(); }

    void errorQueryFollowsTheBufferMode_data() { testdb::addEngineRows(); }
    void errorQueryFollowsTheBufferMode()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        db::Connection* bufor = s.Bufor({"BUF_QVBLEDY"});
        testdb::insertRow(s.Baza(), QStringLiteral("QVBLEDY"), {"IDSPRAW", "POLE", "OPIS"}, {10, QStringLiteral("R1"), QStringLiteral("w bazie")});
        testdb::insertRow(bufor, QStringLiteral("BUF_QVBLEDY"), {"IDSPRAW", "POLE", "OPIS", "BUF_ID"},
                          {10, QStringLiteral("R4"), QStringLiteral("w buforze"), 7});

        QVERIFY(UtworzModulWydrukow());
        TdtmDrukQV* modul = dtmDrukQV;
        QVERIFY(modul);
        QVERIFY(UtworzModulWydrukow());
        QCOMPARE(dtmDrukQV, modul);
        QCOMPARE(dtmDrukQV->SrcBledy->dataSet(), static_cast<db::DataSet*>(dtmDrukQV->qrBledy));

        db::SqlQuery& q = *dtmDrukQV->qrBledy;
        const auto czytaj = [&q] {
            q.Close();
            q.SetSQL(QStringLiteral("SELECT * FROM QVBLEDY WHERE IDSPRAW=:IDSPRAW ORDER BY POLE"));
            q.ParamByName(QStringLiteral("IDSPRAW")).SetValue(10);
            q.Open();
            QStringList opisy;
            for (q.First(); !q.Eof(); q.Next())
                opisy << q.FieldByName(QStringLiteral("OPIS")).AsString();
            return opisy;
        };
        UstawTrybBufora(true);
        QVERIFY(dtmDrukQV->TrybBufora);
        QCOMPARE(czytaj(), QStringList{QStringLiteral("w buforze")});
        QVERIFY(q.SQL().contains(QLatin1String("FROM BUF_QVBLEDY WHERE")));
        // Opened again without a new text, it still reads the twin once.
        q.Close();
        q.Open();
        QCOMPARE(q.RecordCount(), 1);
        QVERIFY(!q.SQL().contains(QLatin1String("BUF_BUF_")));
        UstawTrybBufora(false);
        QCOMPARE(czytaj(), QStringList{QStringLiteral("w bazie")});
        q.Close();

        QVERIFY(ZwolnijModulWydrukow());
        QVERIFY(!dtmDrukQV);
    }
};

TERAVO_TEST_MAIN(TestPrintModule, Widgets);
#include "tst_print_module.moc"
