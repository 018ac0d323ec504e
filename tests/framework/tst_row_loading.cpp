// Loading a version's rows, both storage modes: a load that fails half-way leaves its memory table
// empty, neither the version loaded before nor the rows read so far, so a later save cannot store a
// partial version.

#include "TestMain.h"
#include "RodzinaTestowa.h"

#include <QTest>

class TestRowLoading : public QObject {
    Q_OBJECT

private slots:
    void failedLoadLeavesNoPartialVersion_data() { testdb::addEngineRows(); }
    void failedLoadLeavesNoPartialVersion()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        magazyn::Stanowisko s(engine);
        // Version 41 loads; version 40 holds two rows that the memory table's unique order refuses.
        for (const auto& [idSpraw, kolej] : {std::pair{41, 1}, std::pair{40, 1}, std::pair{40, 1}})
            s.Baza()->exec(QStringLiteral("INSERT INTO QVWS (IDSPRAW, KOLEJ) VALUES (?, ?)"), {idSpraw, kolej});
        TdtmSprawQV m;
        db::MemTable ws;
        ws.SetName(QStringLiteral("MemWS"));
        UtworzTabelePamieci(ws, QStringLiteral("QVWS"), {{QStringLiteral("JESTU"), db::FieldType::String, 1},
                                                         {QStringLiteral("LP"), db::FieldType::Integer}});
        ws.AddIndex(QStringLiteral("kolejnosc"), QStringLiteral("KOLEJ"), db::UniqueIndex);
        QVERIFY(m.WczytajTabele(41, &ws, QStringLiteral("WS")));
        QCOMPARE(ws.RecordCount(), 1);

        QVERIFY_THROWS_EXCEPTION(db::KeyViolation, m.WczytajTabele(40, &ws, QStringLiteral("WS")));
        QCOMPARE(ws.State(), db::DataSetState::Browse);
        QVERIFY(!ws.ControlsDisabled());
        QCOMPARE(ws.RecordCount(), 0);
    }
};

TERAVO_TEST_MAIN(TestRowLoading, Widgets);
#include "tst_row_loading.moc"
