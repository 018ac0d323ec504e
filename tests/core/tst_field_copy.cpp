// Field copies between data sets: equally named fields of two records, and the single-field copies
// between a member, a buffer and a database table in both storage modes (index in the embedded
// mode, names and the dBASE renames on the server), with their failure log.

#include "TestMain.h"
#include "LogCapture.h"
#include "TestDatabases.h"

#include "core/data/FQutilsKopiowanie.h"
#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"

#include "platform/db/connection/DbError.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlTable.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace db;

namespace kopiowanie_pol {

// A one-record table in edit: text fields (a leading "*" makes one calculated), each holding its
// own name unless a value is given ("" for null).
std::unique_ptr<MemTable> Tabela(const QString& nazwa, const QStringList& pola, const QStringList& wartosci = {})
{
    // The caller owns the returned table. Fields have to be defined before CreateTable(), and the
    // Append() after it leaves the one record in edit, so a copy into the table works until
    // somebody calls Post(). Two tests below use exactly that to provoke a failure.
    auto t = std::make_unique<MemTable>();
    // The object name is more than a label: singleField() passes its member file name only here,
    // so the copy routines can learn from nowhere else whether the KONTR or F2 renames apply.
    t->setObjectName(nazwa);
    for (const QString& p : pola)
        if (p.startsWith(u'*'))
            t->AddCalculatedField(p.mid(1), FieldType::String, 20);
        else
            t->AddField(p, FieldType::String, 20);
    t->CreateTable();
    t->Append();
    for (int i = 0; i < t->FieldCount(); ++i) {
        if (t->Fields(i).Calculated())
            continue;
        // Values are matched by position. A list shorter than the field list falls back to the
        // field's own name for the rest, so {"A", "B"} without values reads as "A|B" and a test
        // can tell from the result which source field was copied.
        const QString w = i < wartosci.size() ? wartosci[i] : t->Fields(i).FieldName();
        if (w.isEmpty())
            t->Fields(i).Clear();
        else
            t->Fields(i).SetAsString(w);
    }
    return t;
}

QString Wartosci(const DataSet& t)
{
    // A null field adds an empty section, so a record with A, B, C and a null D reads "A|B|C|".
    // Null and empty text look the same in the result.
    QStringList w;
    for (int i = 0; i < t.FieldCount(); ++i)
        w << t.Fields(i).AsString();
    return w.join(u'|');
}

void UstawTryb(bool serwer)
{
    // The mode is a static setting of TdtmMainQV and outlasts the test that chose it, which is why
    // cleanup() sets it back. The tables in memory need no connection, so the server address
    // serves only to select the mode.
    TdtmMainQV::UstalTrybInterbase(serwer ? QStringLiteral("localhost:/x.fdb") : QString());
}

} // namespace kopiowanie_pol

using namespace kopiowanie_pol;

// Holds the control record m_memMain, which init() rebuilds and registers for every test and data
// row. Tests choose the storage mode with UstawTryb() and the period with UstawOkres() before they
// call a copy routine, since both can change which field is copied.
class TestFieldCopy : public QObject {
    Q_OBJECT

    MemTable m_memMain;

    void UstawOkres(const QString& rok, const QString& okres)
    {
        // Works on the record that UtworzMemMain() prepared, so it must run after it. The year has
        // two digits: "05" with period "3" is the third period of 2005, which decides the form of
        // the F2 names.
        m_memMain.Edit();
        m_memMain.FieldByName(QStringLiteral("ROK")).SetAsString(rok);
        m_memMain.FieldByName(QStringLiteral("OKRES")).SetAsString(okres);
        m_memMain.Post();
    }

private slots:
    void init()
    {
        UtworzMemMain(m_memMain);
        // The code under test reads the control record through this registered pointer. It points
        // at a member of the test object, so cleanup() takes it back before the next init() builds
        // the table again.
        UstawBiezacyMemMain(&m_memMain);
        UstawOkres(QStringLiteral("11"), QStringLiteral("1"));
    }
    void cleanup()
    {
        // Qt Test calls cleanup() after a failed row too, so neither the pointer nor a server mode
        // set by UstawTryb() leaks into the following test.
        UstawBiezacyMemMain(nullptr);
        TdtmMainQV::UstalTrybInterbase(QString());
    }

    void equallyNamedFields_data()
    {
        // The flag wgCelu chooses the side whose field indexes the range counts: the target's when
        // true, the source's when false. In od and do_ the value -1 means that the copier's own
        // default is kept.
        QTest::addColumn<QStringList>("pola");   // of the target; the source is A, B, C and an empty D
        QTest::addColumn<bool>("wgCelu");
        QTest::addColumn<int>("od");
        QTest::addColumn<int>("do_");
        QTest::addColumn<QStringList>("pomijane");
        QTest::addColumn<QString>("wynik");
        // The target has the shared fields in another order than the source, plus X without a
        // partner. A copy by index would therefore give a different result from a copy by name.
        const QStringList cel{"D", "C", "X", "A"};
        QTest::newRow("by target: empty stays empty, no partner left alone") << cel << true << -1 << -1 << QStringList() << "|C|-|A";
        // Index 0 of the target is D, which lies before the range and keeps "-". The end 10
        // exceeds the last index 3 and has to be cut to it, not fail.
        QTest::newRow("by target, range beyond its fields") << cel << true << 1 << 10 << QStringList() << "-|C|-|A";
        // The same kind of range now counts source fields: 2 is C and 3 is D. A at index 0 is left
        // out, so the target's last field keeps its "-".
        QTest::newRow("by source, range beyond its fields") << cel << false << 2 << 99 << QStringList() << "|C|-|-";
        // The start -5 is raised to 0, so only source field A is copied. Another value than -1 is
        // needed here, because -1 would leave the default start in place.
        QTest::newRow("by source, negative start") << cel << false << -5 << 0 << QStringList() << "-|-|-|A";
        // With C and D skipped, A and B remain. B has no partner in the target, so A is the only
        // field that changes.
        QTest::newRow("skipped by source, any case") << cel << false << -1 << -1 << QStringList{"c", "D"} << "-|-|-|A";
        QTest::newRow("skipped by target, any case") << cel << true << -1 << -1 << QStringList{"a"} << "|C|-|-";
        // The calculated C must keep its own "calc" although the source has a C too. The expected
        // text also shows the field order: C is declared first but is listed after the data field
        // A.
        QTest::newRow("calculated target by source") << QStringList{"*C", "A"} << false << -1 << -1 << QStringList() << "A|calc";
        QTest::newRow("calculated target by target") << QStringList{"*C", "A"} << true << -1 << -1 << QStringList() << "A|calc";
    }
    void equallyNamedFields()
    {
        QFETCH(QStringList, pola);
        QFETCH(bool, wgCelu);
        QFETCH(int, od);
        QFETCH(int, do_);
        QFETCH(QStringList, pomijane);
        QFETCH(QString, wynik);
        auto zrodlo = Tabela(QStringLiteral("Zrodlo"), {"A", "B", "C", "D"}, {"A", "B", "C", ""});
        QStringList poczatkowe(pola.size(), QStringLiteral("-"));
        auto cel = std::make_unique<MemTable>();
        for (const QString& p : pola)
            if (p.startsWith(u'*'))
                cel->AddCalculatedField(p.mid(1), FieldType::String, 20);
            else
                cel->AddField(p, FieldType::String, 20);
        // The handler is in place before the record is created. It is set for every row, yet where
        // C is a plain field the expected result holds the copied "C", so it must not run over a
        // table without calculated fields.
        cel->OnCalcFields = [](DataSet& d) { d.FieldByName(QStringLiteral("C")).SetAsString(QStringLiteral("calc")); };
        cel->CreateTable();
        cel->Append();
        for (int i = 0; i < cel->FieldCount(); ++i)
            if (!cel->Fields(i).Calculated())
                cel->Fields(i).SetAsString(QStringLiteral("-"));

        TPrzypiszPolaWgNazw kopia(zrodlo.get(), wgCelu, cel.get());
        // The default end is the last index of the side that drives the loop. For the target
        // {"*C", "A"} it is 1 when copying by target, but 3 when copying by source, which has four
        // fields.
        QCOMPARE(kopia.DoPola, (wgCelu ? cel->FieldCount() : zrodlo->FieldCount()) - 1);
        if (od != -1)
            kopia.OdPola = od;
        if (do_ != -1)
            kopia.DoPola = do_;
        // Skipped names are registered after construction and before PrzypiszPola(), like the
        // range above, since the copy itself takes no arguments.
        for (const QString& p : pomijane)
            kopia.PomijajPole(p);
        QVERIFY(kopia.PrzypiszPola());
        QCOMPARE(Wartosci(*cel), wynik);
        // The source has to come out unchanged, with its null D still empty.
        QCOMPARE(Wartosci(*zrodlo), QStringLiteral("A|B|C|"));
    }

    void copyRoutineReportsAndAnswersFalse()
    {
        LogCapture capture;
        auto zrodlo = Tabela(QStringLiteral("Zrodlo"), {"A", "B"});
        auto cel = Tabela(QStringLiteral("Cel"), {"B"}, {"-"});
        // A missing source is answered with false alone. The empty capture checked further down
        // covers this call as well, so it may leave neither a log entry nor a box.
        QVERIFY(!PrzypiszPolaWgNazw(nullptr, cel.get(), false));
        // With false the range counts source fields: 0 to 0 is only A, which the target lacks.
        // Nothing is copied, and that still counts as success. Counted by target, index 0 would be
        // B and the "-" would be gone.
        QVERIFY(PrzypiszPolaWgNazw(zrodlo.get(), cel.get(), false, 0, 0));
        QCOMPARE(Wartosci(*cel), QStringLiteral("-"));
        QVERIFY(PrzypiszPolaWgNazw(zrodlo.get(), cel.get(), false));
        QCOMPARE(Wartosci(*cel), QStringLiteral("B"));
        QVERIFY(capture.empty());

        cel->Post();   // out of edit: the assignment fails
        QVERIFY(!PrzypiszPolaWgNazw(zrodlo.get(), cel.get(), true));
        // The failure passes through two levels and both leave their function name in the log, the
        // copier's method and the routine around it. The user still sees a single box.
        QVERIFY(capture.log().contains(QStringLiteral("Function: FQutils.TPrzypiszPolaWgNazw.PrzypiszPola")));
        QVERIFY(capture.log().contains(QStringLiteral("Function: FQutils.PrzypiszPolaWgNazw")));
        QCOMPARE(capture.boxes().count(), 1);
        QVERIFY(capture.boxes().last().tekst.contains(QStringLiteral("Błąd w trakcie przetwarzania danych.")));
    }

    void renameMap_data()
    {
        // Each row is checked in both directions by renameMap(), so a pair must be reversible
        // under its file name and form. The column postac2005 says whether the F2 names of the
        // 2005 form apply.
        QTest::addColumn<QString>("plik");
        QTest::addColumn<bool>("postac2005");
        QTest::addColumn<QString>("baza");
        QTest::addColumn<QString>("dbf");
        // dBASE field names have at most 10 characters: DATAWYSLANIA with 12 loses its last two.
        // The next two rows lose one letter of 11.
        QTest::newRow("cut in every table") << "RB27S.DBF" << false << "DATAWYSLANIA" << "DATAWYSLAN";
        QTest::newRow("ID_S_BILPOZ") << "BILJ.DBF" << false << "ID_S_BILPOZ" << "ID_S_BILPO";
        QTest::newRow("lower-case names") << "x.dbf" << false << "wojewodztwo" << "WOJEWODZTW";
        // KONTR must be the whole base name of the file, in any letter case and with or without a
        // folder, so KONTR2.DBF two rows below keeps OKRES.
        QTest::newRow("KONTR") << "kontr.DBF" << false << "OKRES" << "KWARTAL";
        QTest::newRow("KONTR in a folder") << "/tmp/m/KONTR.DBF" << false << "OKRES" << "KWARTAL";
        QTest::newRow("not KONTR") << "KONTR2.DBF" << false << "OKRES" << "OKRES";
        // F2 is matched as a prefix, unlike KONTR: F2ABC.DBF belongs to it, XF2.DBF does not. The
        // change from B1 to B2 also needs the 2005 form, while the D112 and D212 names below
        // change in both forms.
        QTest::newRow("F2 before 2005") << "F2ABC.DBF" << false << "B1P" << "B1P";
        QTest::newRow("F2 in 2005") << "f2abc.dbf" << true << "B1W" << "B2W";
        QTest::newRow("not F2 in 2005") << "XF2.DBF" << true << "B1P" << "B1P";
        QTest::newRow("F2 D112P any period") << "F2.DBF" << false << "D112P" << "D1111P";
        QTest::newRow("F2 D112W") << "F2.DBF" << true << "D112W" << "D1111W";
        QTest::newRow("F2 D212P") << "F2.DBF" << false << "D212P" << "D2111P";
        QTest::newRow("F2 D212W") << "F2.DBF" << false << "D212W" << "D2111W";
        QTest::newRow("D112P elsewhere") << "D.DBF" << false << "D112P" << "D112P";
    }
    void renameMap()
    {
        QFETCH(QString, plik);
        QFETCH(bool, postac2005);
        QFETCH(QString, baza);
        QFETCH(QString, dbf);
        QCOMPARE(NazwaPolaDBF(baza, plik, postac2005), dbf);
        // The way back answers in upper case whatever the case of the original, so "wojewodztwo"
        // returns as "WOJEWODZTWO". That is why the expected name is converted.
        QCOMPARE(NazwaPolaBazy(dbf, plik, postac2005), baza.toUpper());
        // Applies only to the row of F2 before 2005. There B2P is a field in its own right and
        // must not be turned into B1P on the way back.
        if (!postac2005 && plik.startsWith(QStringLiteral("F2")) && baza == QLatin1String("B1P"))
            QCOMPARE(NazwaPolaBazy(QStringLiteral("B2P"), plik, false), QStringLiteral("B2P"));
    }

    // Each source field holds its own name; the target's fields start as "-". The routine copies the
    // field of the first index (second index -1 unless given).
    void singleField_data()
    {
        // The first index belongs to the member for PrzypiszDoDBF and Dbf2Db_PoPolachDBF, and to
        // the database table for the two routines ending in DB. The second index, when not -1, is
        // the position to use on the other side if the copy goes by index.
        QTest::addColumn<QString>("procedura");
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QString>("plik");
        QTest::addColumn<QString>("okres");   // of year 2005
        QTest::addColumn<QStringList>("polaDbf");   // or of the buffer
        QTest::addColumn<QStringList>("polaBazy");
        QTest::addColumn<int>("pole");
        QTest::addColumn<int>("drugie");
        QTest::addColumn<QString>("wynik");   // of the target
        const QString eks = QStringLiteral("PrzypiszDoDBF");
        const QString db = QStringLiteral("Dbf2Db_PoPolachDB");
        const QString dbf = QStringLiteral("Dbf2Db_PoPolachDBF");
        const QString buf = QStringLiteral("Bufor2Db_PoPolachDB");
        // Matching fields stand at different positions in the two lists of each pair. Copying by
        // name and copying by index thus give different results, and a row shows which one took
        // place.
        const QStringList kontrDbf{"KWARTAL", "ROK"}, kontrBazy{"ROK", "OKRES"};
        const QStringList wysDbf{"ID", "DATAWYSLAN"}, wysBazy{"DATAWYSLANIA", "ID"};
        // Member field 1 is DATAWYSLAN and takes the value of DATAWYSLANIA, which is field 0 of
        // the table. By index it would have received "ID".
        QTest::newRow("server: export DATAWYSLANIA") << eks << true << "D.DBF" << "1" << wysDbf << wysBazy << 1 << -1 << "-|DATAWYSLANIA";
        QTest::newRow("server: import DATAWYSLAN by member") << dbf << true << "D.DBF" << "1" << wysDbf << wysBazy << 1 << -1 << "DATAWYSLAN|-";
        QTest::newRow("server: import DATAWYSLAN by target") << db << true << "D.DBF" << "1" << wysDbf << wysBazy << 0 << -1 << "DATAWYSLAN|-";
        QTest::newRow("server: KONTR export OKRES") << eks << true << "KONTR.DBF" << "1" << kontrDbf << kontrBazy << 0 << -1 << "OKRES|-";
        QTest::newRow("server: KONTR import by member") << dbf << true << "Kontr.dbf" << "1" << kontrDbf << kontrBazy << 0 << -1 << "-|KWARTAL";
        QTest::newRow("server: KONTR import by target") << db << true << "KONTR.DBF" << "1" << kontrDbf << kontrBazy << 1 << -1 << "-|KWARTAL";
        QTest::newRow("server: KWARTAL elsewhere stays") << eks << true << "RB27S.DBF" << "1" << kontrDbf << QStringList{"ROK", "KWARTAL"} << 0 << -1 << "KWARTAL|-";
        // The rename to OKRES is tied to the KONTR file. Here OKRES even stands at the member's
        // own index 0, yet the value must go to the equally named KWARTAL.
        QTest::newRow("server: KWARTAL elsewhere, no OKRES") << dbf << true << "RB27S.DBF" << "1" << kontrDbf << QStringList{"OKRES", "KWARTAL"} << 0 << -1 << "-|KWARTAL";
        // Period 2 of 2005 still has the old form, so B2P goes to B2P. From period 3 on, in the
        // next row, the same member field goes to B1P. These two rows fix the boundary.
        QTest::newRow("server: F2 before 2005 B2P stays") << dbf << true << "F2A.DBF" << "2" << QStringList{"B2P"} << QStringList{"B1P", "B2P"} << 0 << -1 << "-|B2P";
        QTest::newRow("server: F2 in 2005 B2P to B1P") << dbf << true << "F2A.DBF" << "3" << QStringList{"B2P"} << QStringList{"B2P", "B1P"} << 0 << -1 << "-|B2P";
        QTest::newRow("server: F2 in 2005 export B1P") << eks << true << "F2A.DBF" << "4" << QStringList{"B2P"} << QStringList{"B2P", "B1P"} << 0 << -1 << "B1P";
        // The member has a B1P of its own at index 0, but in the 2005 form the table's B1P is
        // filled from B2P. The rename goes before the equal name.
        QTest::newRow("server: F2 in 2005 import by target") << db << true << "F2A.DBF" << "3" << QStringList{"B1P", "B2P"} << QStringList{"B1P"} << 0 << -1 << "B2P";
        QTest::newRow("server: 2005 elsewhere B2P stays") << dbf << true << "D.DBF" << "3" << QStringList{"B2P"} << QStringList{"B1P", "B2P"} << 0 << -1 << "-|B2P";
        QTest::newRow("server: F2 D1111P") << dbf << true << "F2A.DBF" << "1" << QStringList{"D1111P"} << QStringList{"X", "D112P"} << 0 << -1 << "-|D1111P";
        // When no name matches, the server mode falls back to the index: member field 1 goes to
        // table field 1. The next row gives a second index, so table field 0 takes member field 1,
        // "R".
        QTest::newRow("server: no such name, index") << dbf << true << "D.DBF" << "1" << QStringList{"Q", "R"} << QStringList{"S", "T"} << 1 << -1 << "-|R";
        QTest::newRow("server: no such name, second index") << db << true << "D.DBF" << "1" << QStringList{"Q", "R"} << QStringList{"S", "T"} << 0 << 1 << "R|-";
        // Buffer fields are matched by name without regard to case: "okres" finds OKRES at index
        // 1. The row after it has no match for ID and takes index 0, ROK.
        QTest::newRow("server: buffer by name") << buf << true << "BUF" << "1" << kontrBazy << QStringList{"okres", "ROK"} << 0 << -1 << "OKRES|-";
        QTest::newRow("server: buffer, no name, index") << buf << true << "BUF" << "1" << kontrBazy << QStringList{"ID", "ROK"} << 0 << -1 << "ROK|-";
        // In the embedded mode names play no part: KWARTAL at index 0 receives ROK from index 0.
        // Renames are not applied either, as the F2 row of period 3 below shows.
        QTest::newRow("file: export by index") << eks << false << "KONTR.DBF" << "1" << kontrDbf << kontrBazy << 0 << -1 << "ROK|-";
        QTest::newRow("file: export second index") << eks << false << "D.DBF" << "1" << wysDbf << wysBazy << 0 << 1 << "ID|-";
        QTest::newRow("file: import by member") << dbf << false << "D.DBF" << "1" << wysDbf << wysBazy << 1 << -1 << "-|DATAWYSLAN";
        QTest::newRow("file: import by target") << db << false << "KONTR.DBF" << "1" << kontrDbf << kontrBazy << 1 << -1 << "-|ROK";
        QTest::newRow("file: F2 in 2005") << dbf << false << "F2A.DBF" << "3" << QStringList{"B2P"} << QStringList{"B2P", "B1P"} << 0 << -1 << "B2P|-";
        QTest::newRow("file: buffer by index") << buf << false << "BUF" << "1" << kontrBazy << QStringList{"OKRES", "ROK"} << 0 << -1 << "ROK|-";
    }
    void singleField()
    {
        QFETCH(QString, procedura);
        QFETCH(bool, serwer);
        QFETCH(QString, plik);
        QFETCH(QString, okres);
        QFETCH(QStringList, polaDbf);
        QFETCH(QStringList, polaBazy);
        QFETCH(int, pole);
        QFETCH(int, drugie);
        QFETCH(QString, wynik);
        UstawTryb(serwer);
        // The period has to be set before the copy, because the routines get no period as an
        // argument and take the F2 form from the control record.
        UstawOkres(QStringLiteral("05"), okres);
        const bool eksport = procedura == QLatin1String("PrzypiszDoDBF");
        // The side that is written to starts as "-" and the other holds its field names. An export
        // fills the member and the other three routines fill the table, so the two sides swap
        // roles on eksport.
        auto dbf = Tabela(plik, polaDbf, eksport ? QStringList(polaDbf.size(), QStringLiteral("-")) : QStringList());
        auto baza = Tabela(QStringLiteral("tblBaza"), polaBazy, eksport ? QStringList() : QStringList(polaBazy.size(), QStringLiteral("-")));
        if (eksport)
            PrzypiszDoDBF(*dbf, pole, *baza, drugie);
        else if (procedura == QLatin1String("Dbf2Db_PoPolachDB"))
            Dbf2Db_PoPolachDB(*baza, pole, *dbf, drugie);
        else if (procedura == QLatin1String("Dbf2Db_PoPolachDBF"))
            Dbf2Db_PoPolachDBF(*baza, pole, *dbf, drugie);
        else
            Bufor2Db_PoPolachDB(*baza, pole, *dbf, drugie);
        QCOMPARE(Wartosci(eksport ? *dbf : *baza), wynik);
    }

    // Logical member fields hold the database's "T"/"N" flags in both modes.
    void logicalFlags_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::newRow("file") << false;
        QTest::newRow("server") << true;
    }
    void logicalFlags()
    {
        QFETCH(bool, serwer);
        UstawTryb(serwer);
        MemTable dbf;
        dbf.setObjectName(QStringLiteral("D.DBF"));
        dbf.AddField(QStringLiteral("ZATW"), FieldType::Boolean);
        dbf.CreateTable();
        dbf.Append();
        // The flag column is text in the database while the member's field is Boolean, so each
        // copy has to convert. The table stays in edit, which lets the loops below assign new
        // values freely.
        auto baza = Tabela(QStringLiteral("tblBaza"), {"ZATW"}, {""});

        // Only "T" counts as true, in any case and with spaces around it. Another letter or an
        // empty field gives false and not an error.
        const QList<std::pair<QString, bool>> eksport{{"T", true}, {" t ", true}, {"N", false}, {"x", false}, {"", false}};
        for (const auto& [tekst, flaga] : eksport) {
            baza->Fields(0).SetAsString(tekst);
            // The member starts with the opposite of the expected value, for example true before
            // "N" is exported, so a copy that does nothing cannot pass.
            dbf.Fields(0).SetAsBoolean(!flaga);
            PrzypiszDoDBF(dbf, 0, *baza);
            QVERIFY2(dbf.Fields(0).AsBoolean() == flaga, qPrintable(tekst));
        }
        for (bool flaga : {true, false}) {
            dbf.Fields(0).SetAsBoolean(flaga);
            // Cleared before each routine, otherwise the second one could pass on the letter left
            // by the first.
            baza->Fields(0).Clear();
            Dbf2Db_PoPolachDBF(*baza, 0, dbf);
            QCOMPARE(baza->Fields(0).AsString(), flaga ? QStringLiteral("T") : QStringLiteral("N"));
            baza->Fields(0).Clear();
            Dbf2Db_PoPolachDB(*baza, 0, dbf);
            QCOMPARE(baza->Fields(0).AsString(), flaga ? QStringLiteral("T") : QStringLiteral("N"));
        }
    }

    void bufferAgainstDatabase_data()
    {
        QTest::addColumn<bool>("serwer");
        QTest::addColumn<QVariant>("bufor");
        QTest::addColumn<QVariant>("baza");
        QTest::addColumn<int>("typBazy");
        QTest::addColumn<bool>("rozne");
        const QVariant nic;
        const int tekst = int(FieldType::String);
        // The five basic cases run in both modes. The prefix keeps the row names apart, and
        // newRow() copies the name, so the temporary QByteArray may die at the end of the
        // statement.
        for (bool serwer : {false, true}) {
            const char* tryb = serwer ? "server: " : "file: ";
            QTest::newRow(QByteArray(tryb).append("two empty").constData()) << serwer << nic << nic << tekst << false;
            QTest::newRow(QByteArray(tryb).append("empty and filled").constData()) << serwer << nic << QVariant("a") << tekst << true;
            QTest::newRow(QByteArray(tryb).append("filled and empty").constData()) << serwer << QVariant("a") << nic << tekst << true;
            QTest::newRow(QByteArray(tryb).append("equal").constData()) << serwer << QVariant("a") << QVariant("a") << tekst << false;
            QTest::newRow(QByteArray(tryb).append("different").constData()) << serwer << QVariant("a") << QVariant("b") << tekst << true;
        }
        // The comparison goes by value and not by type: integer 5 equals float 5.0 but differs
        // from 5.5. In the same way a date equals the timestamp at midnight of that day.
        QTest::newRow("integer and float") << true << QVariant(5) << QVariant(5.0) << int(FieldType::Float) << false;
        QTest::newRow("integer and other float") << true << QVariant(5) << QVariant(5.5) << int(FieldType::Float) << true;
        QTest::newRow("date and midnight") << true << QVariant(QDate(2011, 3, 31)) << QVariant(QDateTime(QDate(2011, 3, 31), QTime(0, 0)))
                                           << int(FieldType::DateTime) << false;
    }
    void bufferAgainstDatabase()
    {
        QFETCH(bool, serwer);
        QFETCH(QVariant, bufor);
        QFETCH(QVariant, baza);
        QFETCH(int, typBazy);
        QFETCH(bool, rozne);
        UstawTryb(serwer);
        // The buffer's field 1 is "W"; the database holds "W" at index 0 and a decoy at index 1, so
        // the server compares by name and the file mode by index.
        const auto typBufora = [&] {
            // The buffer field takes the type of the value under test. An empty QVariant has no
            // type and ends in the default branch as a text field.
            switch (bufor.metaType().id()) {
            case QMetaType::Int: return FieldType::Integer;
            case QMetaType::QDate: return FieldType::Date;
            default: return FieldType::String;
            }
        }();
        MemTable b, d;
        b.setObjectName(QStringLiteral("BUF_QVD2"));
        d.setObjectName(QStringLiteral("QVD2"));
        b.AddField(QStringLiteral("ID"), FieldType::Integer);
        b.AddField(QStringLiteral("W"), typBufora, 20);
        d.AddField(QStringLiteral("W"), FieldType(typBazy), 20);
        d.AddField(QStringLiteral("ATRAPA"), FieldType(typBazy), 20);
        b.CreateTable();
        d.CreateTable();
        b.Append();
        b.Fields(1).SetValue(bufor);
        d.Append();
        d.Fields(serwer ? 0 : 1).SetValue(baza);
        // The decoy always differs from the buffer: it is "?" when the buffer is empty and empty
        // when the buffer is filled. Reading the wrong column therefore reports a difference, and
        // the rows that expect false catch it.
        d.Fields(serwer ? 1 : 0).SetValue(bufor.isNull() ? QVariant(QStringLiteral("?")) : QVariant());
        QCOMPARE(BUFvsDB_PoPolachBUF(b, 1, d), rozne);
    }

    // A failure is logged under the routine's name with the two data sets (the member or buffer first),
    // no box, and passed on.
    void failureIsLoggedAndRaised_data()
    {
        QTest::addColumn<QString>("procedura");
        QTest::addColumn<QString>("info");
        QTest::newRow("PrzypiszDoDBF") << "PrzypiszDoDBF" << "(KONTR.DBF,tblKontr;raised)";
        QTest::newRow("Dbf2Db_PoPolachDB") << "Dbf2Db_PoPolachDB" << "(KONTR.DBF,tblKontr;raised)";
        QTest::newRow("Dbf2Db_PoPolachDBF") << "Dbf2Db_PoPolachDBF" << "(KONTR.DBF,tblKontr;raised)";
        QTest::newRow("Bufor2Db_PoPolachDB") << "Bufor2Db_PoPolachDB" << "(KONTR.DBF,tblKontr;raised)";
        QTest::newRow("BUFvsDB_PoPolachBUF") << "BUFvsDB_PoPolachBUF" << "(KONTR.DBF,tblKontr;raised)";
    }
    void failureIsLoggedAndRaised()
    {
        QFETCH(QString, procedura);
        QFETCH(QString, info);
        LogCapture capture;
        UstawTryb(true);
        auto dbf = Tabela(QStringLiteral("KONTR.DBF"), {"KWARTAL", "ROK"});
        auto baza = Tabela(QStringLiteral("tblKontr"), {"ROK", "OKRES"});
        dbf->Post();
        baza->Post();   // neither in edit: every assignment fails
        // The copies fail on assignment because their target is not in edit. The comparison
        // assigns nothing, so it needs another cause: field index 5 in a table of two fields.
        const auto uruchom = [&] {
            if (procedura == QLatin1String("PrzypiszDoDBF"))
                PrzypiszDoDBF(*dbf, 0, *baza);
            else if (procedura == QLatin1String("Dbf2Db_PoPolachDB"))
                Dbf2Db_PoPolachDB(*baza, 1, *dbf);
            else if (procedura == QLatin1String("Dbf2Db_PoPolachDBF"))
                Dbf2Db_PoPolachDBF(*baza, 0, *dbf);
            else if (procedura == QLatin1String("Bufor2Db_PoPolachDB"))
                Bufor2Db_PoPolachDB(*baza, 0, *dbf);
            else
                BUFvsDB_PoPolachBUF(*dbf, 5, *baza);   // no field 5
        };
        QVERIFY_THROWS_EXCEPTION(Error, uruchom());
        const QString log = capture.log();
        // The name has to fill the whole line, because Dbf2Db_PoPolachDB is also the beginning of
        // Dbf2Db_PoPolachDBF and a plain search would accept the wrong routine. The optional "\r"
        // admits Windows line ends.
        const QRegularExpression funkcja(QStringLiteral("^Function: FQutils\\.") + procedura + QStringLiteral("\r?$"),
                                         QRegularExpression::MultilineOption);
        QVERIFY2(log.contains(funkcja), qPrintable(log));
        QVERIFY2(log.contains(info), qPrintable(log));
        QVERIFY(!log.contains(QStringLiteral("MessageDlg")));
        QCOMPARE(capture.boxes().count(), 0);
    }

    // A control-data member row into a real table of each engine: the embedded table keeps the
    // member's order, the server's stands in its own order and long names; flags and dates arrive.
    void memberRowIntoDatabase_data() { testdb::addEngineRows(); }
    void memberRowIntoDatabase()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        const bool serwer = engine == QLatin1String("firebird");
        auto c = testdb::open(engine);
        UstawTryb(serwer);
        // The server's table has the columns in reverse order, so ID goes from member index 0 to
        // table index 4 and an index copy would mix up the values. In the embedded table the
        // positions agree and only the names differ.
        c->exec(serwer ? QStringLiteral("CREATE TABLE KONTR (ZATW VARCHAR(1), DATAWYSLANIA TIMESTAMP, OKRES VARCHAR(1), ROK VARCHAR(2), ID INTEGER)")
                       : QStringLiteral("CREATE TABLE KONTR (ID INTEGER, ROK VARCHAR(2), OKRES VARCHAR(1), DATAWYSLANIA TIMESTAMP, ZATW VARCHAR(1))"));
        MemTable dbf;
        // The lower-case file name still has to be recognised as KONTR: on the server the value of
        // KWARTAL reaches OKRES only through that rename.
        dbf.setObjectName(QStringLiteral("kontr.dbf"));
        dbf.AddField(QStringLiteral("ID"), FieldType::Integer);
        dbf.AddField(QStringLiteral("ROK"), FieldType::String, 2);
        dbf.AddField(QStringLiteral("KWARTAL"), FieldType::String, 1);
        dbf.AddField(QStringLiteral("DATAWYSLAN"), FieldType::Date);
        dbf.AddField(QStringLiteral("ZATW"), FieldType::Boolean);
        dbf.CreateTable();
        dbf.Append();
        dbf.Fields(0).SetAsInteger(7);
        dbf.Fields(1).SetAsString(QStringLiteral("11"));
        dbf.Fields(2).SetAsString(QStringLiteral("3"));
        dbf.Fields(3).SetAsDate(QDate(2011, 10, 12));
        dbf.Fields(4).SetAsBoolean(true);
        dbf.Post();

        // The table uses the connection without owning it. It is declared after c and is therefore
        // destroyed before it.
        SqlTable t(c.get());
        t.SetName(QStringLiteral("tblKontr"));
        t.SetTableName(QStringLiteral("KONTR"));
        t.Open();
        // The target must be in edit before the first copy and is posted once after the last. The
        // member was posted already, since it is only read.
        t.Append();
        for (int i = 0; i < dbf.FieldCount(); ++i)
            Dbf2Db_PoPolachDBF(t, i, dbf);
        t.Post();

        // The columns are named in a fixed order, so the checks below hold for both table layouts.
        QSqlQuery q = c->exec(QStringLiteral("SELECT ID, ROK, OKRES, DATAWYSLANIA, ZATW FROM KONTR"));
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toInt(), 7);
        QCOMPARE(q.value(1).toString(), QStringLiteral("11"));
        QCOMPARE(q.value(2).toString(), QStringLiteral("3"));
        QCOMPARE(t.FieldByName(QStringLiteral("DATAWYSLANIA")).AsDate(), QDate(2011, 10, 12));
        QCOMPARE(q.value(4).toString(), QStringLiteral("T"));
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated .moc has to be included
// here, after the class definition.
TERAVO_TEST_MAIN(TestFieldCopy, Widgets);
#include "tst_field_copy.moc"
