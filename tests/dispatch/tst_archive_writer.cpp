// The archive writers over real databases of both engines: which units and reports a shipment
// selects, what Eksportuj keeps pending, and what ZapiszWysylke stores (and nothing else stores):
// the event row with its comment, the reports of the shipment, the sending dates and the Rb-30
// cascade; the Rb-34 rule by each report's own plan row, the user's units, the repeat and the
// "not yet sent" selection, the public-debt names and the loose-file delivery.

#include "TestMain.h"
#include "ScriptedResponder.h"
#include "StanowiskoImportu.h"
#include "TestDatabases.h"

#include "dispatch/dmArchQV.h"
#include "dispatch/dmArch_ZNQV.h"

#include "core/data/MemMain.h"
#include "core/services/Konfiguracja.h"
#include "core/users/Uprawnienia.h"
#include "framework/store/KonfiguracjaSzkieletu.h"

#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace tst_archive_writer {

// A workstation at 2012 Q4 (the Rb-34 rule holds), supervising unit 1 of type G, the main
// window's unit 1, folders of its own, a user holding every unit unless a test signs in another.
struct Stanowisko {
    // Declared first, so the databases are created before the folder and configuration and
    // destroyed after them.
    StanowiskoImportu s;
    QTemporaryDir folder;
    // The framework holds the address of this object, not a copy, so a test can change a path in
    // st.konf and the archive module sees it at its next step.
    TKonfiguracja konf;

    explicit Stanowisko(const QString& engine) : s(engine)
    {
        // The main window's current record supplies the period and the unit: year 12, quarter 4,
        // unit 1 under supervising unit 1. The same period is written into each row the helpers
        // below insert, and the two have to agree for the selections to find anything.
        db::MemTable& m = *s.modul->MemMain();
        m.Edit();
        const QList<QPair<const char*, QVariant>> pola{
            {"ROK", "12"}, {"OKRES", "4"}, {"Okres2", 0}, {"ID_VEK", 1}, {"ID_QV", 1}, {"TYPVEK", "G"}, {"WK", "12"},
            {"PK", "61"},  {"GK", "01"},   {"GT", "1"},   {"ZWK", "0120"}, {"REGON", "000000001"}, {"REGON_2", "00001"}};
        for (const auto& p : pola)
            m.FieldByName(QString::fromLatin1(p.first)).SetValue(p.second);
        m.Post();
        db::Connection* c = Baza();
        // The row already in PARAMS is replaced, so that the supervising unit is known to be type
        // G with codes 12, 61, 01 and 1. These codes produce the 56101 in the archive names
        // checked further down.
        c->exec(QStringLiteral("DELETE FROM PARAMS"));
        testdb::insertRow(c, QStringLiteral("PARAMS"), {"idvek", "typvek", "regon", "wk", "pk", "gk", "gt"},
                          {1, "G", "123456785", "12", "61", "01", "1"});
        for (const char* k : {"temp", "arch"})
            QDir(folder.path()).mkpath(QString::fromLatin1(k));
        konf.PathTemp = folder.filePath(QStringLiteral("temp"));
        konf.PathArch = folder.filePath(QStringLiteral("arch"));
        // From here on process-wide state points into this object: the configuration, the rights
        // database and the signed-in user. The destructor has to undo all three.
        UstawKonfiguracjeSzkieletu(&konf);
        UstawBazeUprawnien(c);
        Uzytkownik(QStringLiteral("ADM"), true);
    }
    // The global pointers are cleared in the destructor body, before the members they refer to are
    // destroyed; otherwise the next test row would start with a dangling configuration and
    // connection.
    ~Stanowisko()
    {
        UstawBiezacegoUzytkownika({}, {});
        UstawBazeUprawnien(nullptr);
        UstawKonfiguracjeSzkieletu(nullptr);
    }

    db::Connection* Baza() const { return s.Baza(); }

    // Adds the right row and signs the user in at once. With wszystkieQV false the user has no
    // general right, and the units have to be granted one by one in RIGHTQV, as
    // onlyTheUsersUnits() does. Each call inserts a row, so use a new id each time.
    void Uzytkownik(const QString& id, bool wszystkieQV)
    {
        testdb::insertRow(Baza(), QStringLiteral("RIGHTS"), {"UserID", "Grupa", "Opcja", "Val1"},
                          {id, "Uprawnienia", "Wszystkie QV", wszystkieQV ? "Tak" : "Nie"});
        UstawBiezacegoUzytkownika(id, id.toLower());
    }

    // The REGON is eight zeros and the unit's id, for example 000000002 for unit 2. It has nine
    // digits just for ids 1 to 9, and the one-unit archive names rely on that length.
    void Jednostka(int idQv, const QString& nazwa, const QString& regon2)
    {
        testdb::insertRow(Baza(), QStringLiteral("QVOBS"),
                          {"ROK", "OKRES", "OKRES2", "ID_QV", "ID_VEK", "REGON", "REGON_2", "NAZWA", "TYP_QV"},
                          {"12", "4", 0, idQv, 1, QStringLiteral("00000000%1").arg(idQv), regon2, nazwa, "J"});
    }

    // A report version; aktualna: QVSPRAWAKT points at it (due when przekaz is "1").
    void Sprawozdanie(int idSpraw, int idQv, const QString& typ, int podtyp, bool zatwierdzone,
                      const QVariant& dataWyslania = QVariant(), int wersja = 1, bool aktualna = true,
                      const QString& przekaz = QStringLiteral("1"))
    {
        // DATAZAK is what makes a report approved: a date when zatwierdzone is true, null for an
        // open one. DATAWYSLANIA stays null until the report is sent, unless the test passes a
        // date.
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWOZD"),
                          {"IDSPRAW", "ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "DATAZAK",
                           "DATAWYSLANIA", "CZAST"},
                          {idSpraw, idQv, 1, "12", "4", 0, typ, podtyp, wersja,
                           zatwierdzone ? QVariant(QDate(2013, 1, 20)) : QVariant(), dataWyslania, 0});
        if (!aktualna)
            return;
        // QVSPRAWAKT holds one pointer for each unit, type and subtype, so the old one goes before
        // the new one is added. A second call with the same three values therefore supersedes the
        // earlier report, which stays in QVSPRAWOZD but is no longer current.
        Baza()->exec(QStringLiteral("DELETE FROM QVSPRAWAKT WHERE ID_QV = ? AND TYPSPR = ? AND PODTYP = ?"), {idQv, typ, podtyp});
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWAKT"),
                          {"ID_QV", "ID_VEK", "ROK", "OKRES", "OKRES2", "TYPSPR", "PODTYP", "WERSJA", "IDSPRAW", "PRZEKAZ", "CZAST"},
                          {idQv, 1, "12", "4", 0, typ, podtyp, wersja, idSpraw, przekaz, 0});
    }

    // The plan row is tied to a report by podtyp, the subtype passed to Sprawozdanie(). For Rb-30,
    // ival4 holds the subtype of the summary a component belongs to, and -1 marks the summary
    // itself.
    void Plan(int podtyp, int idQv, const QString& typ, const QString& val1, int ival4)
    {
        testdb::insertRow(Baza(), QStringLiteral("QVSPRAWPLAN"),
                          {"PODTYP", "ID_VEK", "ID_QV", "ROK", "KWARTAL", "OKRES2", "TYPSPR", "VAL1", "DZIAL", "ROZDZIAL", "IVAL4"},
                          {podtyp, 1, idQv, "12", "4", 0, typ, val1, "750", "75023", ival4});
    }

    // Everything a shipment may write, row for row.
    QStringList Stan() const
    {
        // The three lists are joined in a fixed order with sorted rows, so two snapshots are equal
        // exactly when no event, event-report link or sending date has changed between them.
        return testdb::rows(Baza(), QStringLiteral("SELECT ID_ZD, TYP, KOMENTARZ FROM ZDARZEN ORDER BY ID_ZD")) +
               testdb::rows(Baza(), QStringLiteral("SELECT ID_ZD, IDSPRAWOZD FROM ZDARZSPR ORDER BY ID_ZD, IDSPRAWOZD")) +
               testdb::rows(Baza(), QStringLiteral("SELECT IDSPRAW, DATAWYSLANIA FROM QVSPRAWOZD ORDER BY IDSPRAW"));
    }

    // Reports with a sending date, in ascending id order. This includes those a test inserted as
    // already sent, such as 103 in PiecIDwa().
    QList<int> Wyslane() const
    {
        QList<int> id;
        for (const QString& r : testdb::rows(Baza(), QStringLiteral("SELECT IDSPRAW FROM QVSPRAWOZD WHERE DATAWYSLANIA IS NOT NULL "
                                                                   "ORDER BY IDSPRAW")))
            id << r.toInt();
        return id;
    }
};

// ZN gives the public-debt module and other values the general one. Tests that run over both use
// the common base class, and pass report kind 2 for ZN and 0 for QV.
std::unique_ptr<TdtmArchWspolny> Modul(const QString& rodzaj)
{
    if (rodzaj == QLatin1String("ZN"))
        return std::make_unique<TdtmArch_ZNQV>();
    return std::make_unique<TdtmArchQV>();
}

// Walks the dataset from its first row and leaves the cursor at the end. Check or set the position
// before calling this, or move the cursor again afterwards. On a list that follows a master it
// returns just the rows of the current master.
QList<int> Identyfikatory(db::DataSet* ds, const char* pole = "IDSPRAW")
{
    QList<int> id;
    for (ds->First(); !ds->Eof(); ds->Next())
        id << ds->FieldByName(QString::fromLatin1(pole)).AsInteger();
    return id;
}

// Four rows, one for each pair of engine and module: sqlite/QV, sqlite/ZN, firebird/QV and
// firebird/ZN.
void WierszeModulow()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("modul");
    for (const char* e : {"sqlite", "firebird"})
        for (const char* m : {"QV", "ZN"})
            QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(QLatin1String(e), QLatin1String(m)))) << QString::fromLatin1(e)
                                                                                                    << QString::fromLatin1(m);
}

// Five approved and two open reports: unit 1 has the five and one open, unit 2 only one open.
// Report 103 was sent before and keeps its date.
void PiecIDwa(Stanowisko& st, const QString& modul)
{
    st.Jednostka(1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("00001"));
    st.Jednostka(2, QStringLiteral("Żłobek Miejski"), QStringLiteral("00002"));
    const bool zn = modul == QLatin1String("ZN");
    const QStringList t = zn ? QStringList{"PRBN", "PRBN", "PRBN", "PRBZ", "PRBZ", "PRBN"}
                             : QStringList{"D", "W", "Z", "N", "U", "P"};
    // The public-debt reports repeat the types PRBN and PRBZ, so they need different subtypes.
    // With equal ones each new report would take over the QVSPRAWAKT pointer of the one before,
    // and fewer than six would be current for unit 1.
    const QList<int> podtypy = zn ? QList<int>{0, 1, 2, 0, 1, 3} : QList<int>{0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 5; ++i)
        st.Sprawozdanie(101 + i, 1, t[i], podtypy[i], true, i == 2 ? QVariant(QDate(2013, 1, 25)) : QVariant());
    st.Sprawozdanie(106, 1, t[5], podtypy[5], false);
    st.Sprawozdanie(201, 2, t[0], 0, false);
}

} // namespace tst_archive_writer

using namespace tst_archive_writer;

// The first argument of the selection and export calls is the mode: 0 repeats a logged shipment, 1
// takes the current reports, 2 the unit under the cursor and 3 what has not been sent yet. The
// second is the kind of reports. The order is units, then reports, then Eksportuj(), which leaves
// a shipment pending, and last ZapiszWysylke(), which writes it to the database.
class TestArchiveWriter : public QObject {
    Q_OBJECT

private slots:
    void useCounts()
    {
        // Two requests need two releases: the second request returns the same module, the first
        // release leaves it alive, and the second one clears the global pointer.
        QVERIFY(UtworzModulArch());
        TdtmArchQV* pierwszy = dtmArchQV;
        QVERIFY(UtworzModulArch());
        QCOMPARE(dtmArchQV, pierwszy);
        QCOMPARE(dtmArchQV->objectName(), QStringLiteral("dmArchQV"));
        QVERIFY(ZwolnijModulArch());
        QCOMPARE(dtmArchQV, pierwszy);
        QVERIFY(ZwolnijModulArch());
        QVERIFY(!dtmArchQV);

        QVERIFY(UtworzModulArch_ZN());
        QCOMPARE(dtmArch_ZNQV->objectName(), QStringLiteral("dmArch_ZNQV"));
        QVERIFY(ZwolnijModulArch_ZN());
        QVERIFY(!dtmArch_ZNQV);
    }

    void shipmentIsStoredOnlyByZapiszWysylke_data() { WierszeModulow(); }
    void shipmentIsStoredOnlyByZapiszWysylke()
    {
        QFETCH(QString, engine);
        QFETCH(QString, modul);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_archive_writer::Stanowisko st(engine);
        PiecIDwa(st, modul);
        const bool zn = modul == QLatin1String("ZN");
        const int rodzajSprawozdan = zn ? 2 : 0;
        auto m = Modul(modul);

        m->WybierzJednostki(1);
        QCOMPARE(Identyfikatory(m->rxqrVekObsEksp, "ID_QV"), (QList<int>{1, 2}));
        m->WybierzSprawozdania(1, rodzajSprawozdan);
        const QStringList przed = st.Stan();
        QVERIFY(m->Eksportuj(1, rodzajSprawozdan));
        // The export has staged its data by now, yet the events, links and sending dates in the
        // database are as they were.
        QCOMPARE(st.Stan(), przed);

        // The details of the shipment are read before it is stored, because Wysylka() is empty
        // after a successful ZapiszWysylke().
        const TWysylkaOczekujaca& w = *m->Wysylka();
        // Sorted on a copy, since the order in which the export walks the reports is not what this
        // test checks.
        QList<int> wyslane = w.sprawozdania;
        std::sort(wyslane.begin(), wyslane.end());
        QCOMPARE(wyslane, (QList<int>{101, 102, 103, 104, 105}));
        // Report 103 counts among the five although it was sent before, because mode 1 does not
        // look at the sending date. The two open ones are 106 of unit 1 and 201 of unit 2; they
        // are counted but not sent.
        QCOMPARE(w.wyslano, 5);
        QCOMPARE(w.niezatwierdzone, 2);
        // The unit with only open reports is not staged.
        QCOMPARE(w.jednostki, (QList<QPair<int, int>>{{1, 1}}));

        QVERIFY(m->ZapiszWysylke());
        QVERIFY(!m->Wysylka());
        const QString typ = zn ? QStringLiteral("ExZN") : QStringLiteral("Eksp");
        QCOMPARE(testdb::rows(st.Baza(), QStringLiteral("SELECT TYP, ROK, OKRES, OKRES2, KOMENTARZ FROM ZDARZEN")),
                 QStringList{typ + QStringLiteral("/12/4/0/Eksport sprawozdań. Wysłano 5, spr. nie zatw. 2.")});
        // The event's date and its timestamp have to hold the same moment, not two separate
        // readings of the clock.
        QCOMPARE(testdb::count(st.Baza(), QStringLiteral("SELECT COUNT(*) FROM ZDARZEN WHERE DATA = TSTAMP")), 1);
        const int idZd = testdb::value(st.Baza(), QStringLiteral("SELECT ID_ZD FROM ZDARZEN")).toInt();
        QVERIFY(idZd > 0);
        QCOMPARE(testdb::rows(st.Baza(), QStringLiteral("SELECT IDSPRAWOZD FROM ZDARZSPR WHERE ID_ZD = ? ORDER BY IDSPRAWOZD"), {idZd}),
                 (QStringList{"101", "102", "103", "104", "105"}));
        QCOMPARE(st.Wyslane(), (QList<int>{101, 102, 103, 104, 105}));
        // Storing fills in missing sending dates and leaves existing ones: 103 keeps 25 January
        // 2013, while 101 gets today's date.
        QCOMPARE(testdb::value(st.Baza(), QStringLiteral("SELECT DATAWYSLANIA FROM QVSPRAWOZD WHERE IDSPRAW = 103")).toDate(),
                 QDate(2013, 1, 25));
        QCOMPARE(testdb::value(st.Baza(), QStringLiteral("SELECT DATAWYSLANIA FROM QVSPRAWOZD WHERE IDSPRAW = 101")).toDate(),
                 QDate::currentDate());

        // Storing twice stores once.
        QVERIFY(!m->ZapiszWysylke());
        QCOMPARE(testdb::count(st.Baza(), QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 1);
    }

    void unstoredShipmentLeavesNoTrace_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("modul");
        QTest::addColumn<QString>("przypadek");
        // Twelve rows: two engines, two modules and three ways for a shipment to end without being
        // stored.
        for (const char* e : {"sqlite", "firebird"})
            for (const char* m : {"QV", "ZN"})
                for (const char* p : {"porzucona", "nieudanePakowanie", "nieudanaKopiaDoKatalogu"})
                    QTest::newRow(qPrintable(QStringLiteral("%1/%2/%3").arg(QLatin1String(e), QLatin1String(m), QLatin1String(p))))
                        << QString::fromLatin1(e) << QString::fromLatin1(m) << QString::fromLatin1(p);
    }
    void unstoredShipmentLeavesNoTrace()
    {
        QFETCH(QString, engine);
        QFETCH(QString, modul);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_archive_writer::Stanowisko st(engine);
        PiecIDwa(st, modul);
        ScriptedResponder odpowiedzi;
        const int rodzajSprawozdan = modul == QLatin1String("ZN") ? 2 : 0;
        auto m = Modul(modul);
        m->WybierzJednostki(1);
        m->WybierzSprawozdania(1, rodzajSprawozdan);
        // The snapshot is taken before the export, so the comparison at the end covers the export
        // as well as the failure after it.
        const QStringList przed = st.Stan();
        QVERIFY(m->Eksportuj(1, rodzajSprawozdan));

        // A file where a folder should be: neither packing there nor copying into it can succeed.
        const QString plik = st.folder.filePath(QStringLiteral("plik"));
        {
            // The inner block closes the file, so it exists on disk before its path is used as a
            // folder.
            QFile f(plik);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        if (przypadek == QLatin1String("porzucona")) {
            m->PorzucWysylke();
        } else if (przypadek == QLatin1String("nieudanePakowanie")) {
            // Changed after the export, so staging succeeds and the packing alone fails. The empty
            // name returned is the sign of failure.
            st.konf.PathArch = plik;
            QCOMPARE(m->UtworzArchiwum(), QString());
        } else {
            QCOMPARE(m->UtworzArchiwumWKatalogu(plik + QStringLiteral("/cel")), QString());
        }
        // Whether abandoned by the clerk or lost to a failed packing or copy, the shipment is no
        // longer pending, so there is nothing to store and the call returns false.
        QVERIFY(!m->ZapiszWysylke());
        QCOMPARE(st.Stan(), przed);
    }

    void failedStoreStoresNothing_data() { testdb::addEngineRows(); }
    void failedStoreStoresNothing()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_archive_writer::Stanowisko st(engine);
        PiecIDwa(st, QStringLiteral("QV"));
        TdtmArchQV m;
        m.WybierzJednostki(1);
        m.WybierzSprawozdania(1, 0);
        QVERIFY(m.Eksportuj(1, 0));
        // The event row goes in, its reports cannot: the whole shipment stays out.
        st.Baza()->exec(QStringLiteral("DROP TABLE ZDARZSPR"));
        QVERIFY_THROWS_EXCEPTION(db::Error, m.ZapiszWysylke());
        // Unlike a failed packing, a failed store keeps the shipment pending. The event row
        // inserted first is rolled back, and 103 remains the one dated report because it had its
        // date from the start.
        QVERIFY(m.Wysylka().has_value());
        QCOMPARE(testdb::count(st.Baza(), QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 0);
        QCOMPARE(st.Wyslane(), QList<int>{103});
    }

    void repeatAndNotYetSent_data() { testdb::addEngineRows(); }
    void repeatAndNotYetSent()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_archive_writer::Stanowisko st(engine);
        st.Jednostka(1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("00001"));
        st.Jednostka(2, QStringLiteral("Żłobek Miejski"), QStringLiteral("00002"));
        st.Sprawozdanie(101, 1, QStringLiteral("D"), 0, true);
        st.Sprawozdanie(102, 1, QStringLiteral("W"), 0, true);
        // Sent on 10 January 2013, so the first export logs it together with 101 and 102, but the
        // "not yet sent" mode later finds nothing for unit 2.
        st.Sprawozdanie(201, 2, QStringLiteral("W"), 0, true, QDate(2013, 1, 10));
        TdtmArchQV m;
        m.WybierzJednostki(1);
        m.WybierzSprawozdania(1, 0);
        QVERIFY(m.Eksportuj(1, 0));
        QVERIFY(m.ZapiszWysylke());
        const int idZd = testdb::value(st.Baza(), QStringLiteral("SELECT ID_ZD FROM ZDARZEN")).toInt();
        // Kept as text, to be compared after the repeat with the date the first shipment gave to
        // report 101.
        const QString dataD = testdb::rows(st.Baza(), QStringLiteral("SELECT DATAWYSLANIA FROM QVSPRAWOZD WHERE IDSPRAW = 101")).value(0);

        // A correction of the Rb-27S becomes the current version, not yet sent.
        st.Sprawozdanie(111, 1, QStringLiteral("D"), 0, true, QVariant(), 2);

        // The repeat lists the logged versions, the superseded one included, and stores nothing.
        m.WybierzWysylki(0);
        QCOMPARE(Identyfikatory(m.rxqrZdarzenEksp, "ID_ZD"), QList<int>{idZd});
        // The list comes from the logged links in ZDARZSPR and not from the current versions,
        // which is why it holds 101 and not 111.
        QCOMPARE(Identyfikatory(m.rxqrZdarzenSpr), (QList<int>{101, 102, 201}));
        m.WybierzJednostki(0);
        QCOMPARE(Identyfikatory(m.rxqrVekObsEksp, "ID_QV"), (QList<int>{1, 2}));
        m.WybierzSprawozdaniaOkresu(0, 0);
        QCOMPARE(Identyfikatory(m.rxqrSprawozdEksp), (QList<int>{101, 102, 201}));
        m.WybierzSprawozdania(0, 0);
        const QStringList przed = st.Stan();
        QVERIFY(m.Eksportuj(0, 0));
        QCOMPARE(m.Wysylka()->sprawozdania, (QList<int>{101, 102, 201}));
        // A repeat returns true and still adds no event and changes no date, so success here does
        // not mean that rows were written.
        QVERIFY(m.ZapiszWysylke());
        QCOMPARE(st.Stan(), przed);
        QCOMPARE(testdb::rows(st.Baza(), QStringLiteral("SELECT DATAWYSLANIA FROM QVSPRAWOZD WHERE IDSPRAW = 101")).value(0), dataD);

        // "Not yet sent" takes only the correction; unit 2 has nothing left to send.
        m.WybierzJednostki(3);
        QCOMPARE(Identyfikatory(m.rxqrVekObsEksp, "ID_QV"), QList<int>{1});
        m.WybierzSprawozdaniaOkresu(3, 0);
        QCOMPARE(Identyfikatory(m.rxqrSprawozdEksp), QList<int>{111});
        m.WybierzSprawozdania(3, 0);
        QVERIFY(m.Eksportuj(3, 0));
        QCOMPARE(m.Wysylka()->sprawozdania, QList<int>{111});
        QVERIFY(m.ZapiszWysylke());
        // The first shipment and the correction make two events; the repeat between them added
        // none.
        QCOMPARE(testdb::count(st.Baza(), QStringLiteral("SELECT COUNT(*) FROM ZDARZEN")), 2);
        QCOMPARE(st.Wyslane(), (QList<int>{101, 102, 111, 201}));
    }

    // After an export the lists stand where the clerk left them. A copy that fails stops the
    // export where that copy was queued, as if the copies were made one by one: its message, no
    // shipment pending, the counters before it, the unit list on its unit and the report list,
    // following the unit list, on its report (after the unit's reports for the unit's own copy).
    void failedCopyStopsTheWalkThere_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("kopia");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("wyslane");
        QTest::addColumn<int>("sprawozdanie");
        for (const char* e : {"sqlite", "firebird"})
            QTest::newRow(qPrintable(QStringLiteral("%1/report").arg(QLatin1String(e))))
                << QString::fromLatin1(e) << QStringLiteral("sprawozdanie") << QStringLiteral("QVBLEDY.dbf") << 2 << 203;
        // Only SQLite keeps a text wider than its column, which the unit's member cannot hold.
        QTest::newRow("sqlite/unit") << QStringLiteral("sqlite") << QStringLiteral("jednostka") << QStringLiteral("QVOBS.dbf") << 3
                                     << 0;
    }
    void failedCopyStopsTheWalkThere()
    {
        QFETCH(QString, engine);
        QFETCH(QString, kopia);
        QFETCH(QString, tabela);
        QFETCH(int, wyslane);
        QFETCH(int, sprawozdanie);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_archive_writer::Stanowisko st(engine);
        // The names run alphabetically in step with the ids, so a list ordered by either has unit
        // 2 in the middle, with one unit before the failure and one after it.
        st.Jednostka(1, QStringLiteral("Apteka Gminna"), QStringLiteral("00001"));
        st.Jednostka(2, QStringLiteral("Biblioteka Publiczna"), QStringLiteral("00002"));
        st.Jednostka(3, QStringLiteral("Cmentarz Komunalny"), QStringLiteral("00003"));
        st.Sprawozdanie(101, 1, QStringLiteral("D"), 0, true);
        st.Sprawozdanie(102, 1, QStringLiteral("W"), 0, false);
        st.Sprawozdanie(201, 2, QStringLiteral("D"), 0, true);
        st.Sprawozdanie(202, 2, QStringLiteral("N"), 0, false);
        st.Sprawozdanie(203, 2, QStringLiteral("W"), 0, true);
        st.Sprawozdanie(301, 3, QStringLiteral("D"), 0, true);
        ScriptedResponder odpowiedzi;
        TdtmArchQV m;
        m.WybierzJednostki(1);
        m.WybierzSprawozdania(1, 0);
        // Puts both lists on their second row, unit 2 and report 202, to see where an export
        // leaves them.
        m.rxqrVekObsEksp->SetRecNo(2);
        m.rxqrSprawozdEksp->SetRecNo(2);
        QVERIFY(m.Eksportuj(1, 0));
        QCOMPARE(m.Wysylka()->sprawozdania, (QList<int>{101, 201, 203, 301}));
        // The unit list returns to unit 2. The report list follows it and is expected on the first
        // of that unit's reports, not on row 2 where it stood before the export.
        QCOMPARE(m.rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 2);
        QCOMPARE(m.rxqrSprawozdEksp->RecNo(), 1);
        QCOMPARE(Identyfikatory(m.rxqrSprawozdEksp), (QList<int>{201, 202, 203}));

        if (kopia == QLatin1String("sprawozdanie"))
            testdb::insertRow(st.Baza(), QStringLiteral("QVBLEDY"), {"IDSPRAW", "POLE", "OPIS", "TYP", "PRZEKAZ"},
                              {203, "A", QString(300, u'x'), "B", "1"});
        else
            st.Baza()->exec(QStringLiteral("UPDATE QVOBS SET NAZWA_S = ? WHERE ID_QV = 2"), {QString(300, u'x')});
        // Moves to unit 3 first. If the export merely restored the clerk's position the list would
        // end there, so finding it on unit 2 proves that it stopped at the failed copy.
        m.rxqrVekObsEksp->Last();
        QVERIFY(!m.Eksportuj(1, 0));
        // The shipment left pending by the first, successful export is gone too; a failed export
        // does not leave the older one to be stored by mistake.
        QVERIFY(!m.Wysylka());
        QCOMPARE(odpowiedzi.texts().size(), 1);
        QVERIFY2(odpowiedzi.texts().constFirst().contains(tabela), qPrintable(odpowiedzi.texts().constFirst()));
        QCOMPARE(m.LiczbaWyslanych(), wyslane);
        // The open reports passed before the failure are 102 and 202. Unit 3 is not counted, so
        // 301 does not appear among the sent ones either.
        QCOMPARE(m.LiczbaNiezatwierdzonych(), 2);
        QCOMPARE(m.rxqrVekObsEksp->FieldByName(QStringLiteral("ID_QV")).AsInteger(), 2);
        // The link between the lists has to be back in place after the failure. The last two
        // checks prove it at work: three reports for unit 2, then 101 and 102 once the list moves
        // to unit 1.
        QCOMPARE(m.rxqrSprawozdEksp->MasterSource(), m.rxqrVekObsEksp);
        if (sprawozdanie > 0) {
            QVERIFY(!m.rxqrSprawozdEksp->Eof());
            QCOMPARE(m.rxqrSprawozdEksp->FieldByName(QStringLiteral("IDSPRAW")).AsInteger(), sprawozdanie);
        } else {
            QVERIFY(m.rxqrSprawozdEksp->Eof());
            // At the end the record number stays on the last of the three reports of unit 2.
            QCOMPARE(m.rxqrSprawozdEksp->RecNo(), 3);
        }
        QCOMPARE(Identyfikatory(m.rxqrSprawozdEksp), (QList<int>{201, 202, 203}));
        m.rxqrVekObsEksp->First();
        QCOMPARE(Identyfikatory(m.rxqrSprawozdEksp), (QList<int>{101, 102}));
    }

    void rb34RuleAndRb30Cascade_data() { testdb::addEngineRows(); }
    void rb34RuleAndRb30Cascade()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_archive_writer::Stanowisko st(engine);
        st.Jednostka(1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("00001"));
        st.Jednostka(2, QStringLiteral("Żłobek Miejski"), QStringLiteral("00002"));
        // Unit 2 is not the main window's: its Rb-34 plan rows are not on the plan list.
        st.Plan(10, 2, QStringLiteral("RB34"), QStringLiteral("0"), 0);
        st.Plan(11, 2, QStringLiteral("RB34"), QStringLiteral("750"), 0);
        st.Sprawozdanie(301, 2, QStringLiteral("RB34"), 10, true);
        // The two Rb-34 reports differ in subtype and so in plan row: 301 has VAL1 0 and 302 has
        // VAL1 750. The first is expected in the shipment and the second is left out.
        st.Sprawozdanie(302, 2, QStringLiteral("RB34"), 11, true);
        // Unit 1: an Rb-30 summary and its two components, which are not due themselves.
        st.Plan(20, 1, QStringLiteral("RB30"), QStringLiteral("S1"), -1);
        st.Plan(21, 1, QStringLiteral("RB30"), QStringLiteral("S2"), 20);
        st.Plan(22, 1, QStringLiteral("RB30"), QStringLiteral("S3"), 20);
        st.Sprawozdanie(401, 1, QStringLiteral("RB30"), 20, true);
        // PRZEKAZ 0 keeps the components out of the selection, though both are current. One is
        // approved and the other open, to show that the cascade does not ask for approval.
        st.Sprawozdanie(402, 1, QStringLiteral("RB30"), 21, true, QVariant(), 1, true, QStringLiteral("0"));
        st.Sprawozdanie(403, 1, QStringLiteral("RB30"), 22, false, QVariant(), 1, true, QStringLiteral("0"));
        // A superseded component version stays as it is.
        st.Sprawozdanie(404, 1, QStringLiteral("RB30"), 22, true, QVariant(), 0, false);

        TdtmArchQV m;
        m.OtworzPlanOkresu();
        // The plan list covers the main window's unit 1 and leaves out components, so subtype 20
        // is all that remains. The Rb-34 rows of unit 2 are missing from it, and the next
        // selection has to judge 301 and 302 without it.
        QCOMPARE(Identyfikatory(m.rxqrSprawPlan, "PODTYP"), (QList<int>{20}));
        m.WybierzJednostki(1);
        m.WybierzSprawozdaniaOkresu(1, 0);
        // Of the reports inserted, 302 falls to the Rb-34 rule, 402 and 403 are not due, and 404
        // is not current.
        QCOMPARE(Identyfikatory(m.rxqrSprawozdEksp), (QList<int>{401, 301}));

        m.UstawWyswietlanie(true);
        // The selection is run again after the switch, so that the display columns Typ1 and
        // Nazwa_QV can be read from a fresh list.
        m.WybierzSprawozdaniaOkresu(1, 0);
        m.rxqrSprawozdEksp->First();
        const QString nazwaS = testdb::value(st.Baza(), QStringLiteral("SELECT NAZWAS FROM S_TYPSPR WHERE TYPSPR = 'RB30'")).toString().trimmed();
        QCOMPARE(m.rxqrSprawozdEksp->FieldByName(QStringLiteral("Typ1")).AsString(),
                 (nazwaS + QStringLiteral(" S-S1 D-750 R-75023")).left(50));
        QCOMPARE(m.rxqrSprawozdEksp->FieldByName(QStringLiteral("Nazwa_QV")).AsString(), QStringLiteral("Szkoła Podstawowa nr 1"));
        m.UstawWyswietlanie(false);

        m.WybierzSprawozdania(1, 0);
        QVERIFY(m.Eksportuj(1, 0));
        QCOMPARE(m.Wysylka()->sprawozdania, (QList<int>{401, 301}));
        // Components travel in a list of their own, apart from the selected reports. Both lists
        // receive a sending date when the shipment is stored, but not before.
        QCOMPARE(m.Wysylka()->kaskada, (QList<int>{402, 403}));
        QVERIFY(st.Wyslane().isEmpty());
        QVERIFY(m.ZapiszWysylke());
        // Report 404 has the same subtype as 403 but gets no date, since the cascade reaches just
        // the current version of a component.
        QCOMPARE(st.Wyslane(), (QList<int>{301, 401, 402, 403}));
    }

    void onlyTheUsersUnits_data() { WierszeModulow(); }
    void onlyTheUsersUnits()
    {
        QFETCH(QString, engine);
        QFETCH(QString, modul);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_archive_writer::Stanowisko st(engine);
        PiecIDwa(st, modul);
        const bool zn = modul == QLatin1String("ZN");
        // The type differs from that of report 201, so both stay current: unit 2 then has one open
        // report and one approved.
        st.Sprawozdanie(202, 2, zn ? QStringLiteral("PRBZ") : QStringLiteral("W"), 0, true);
        // The user is changed before the module is created, so its selections run under the
        // restricted rights from the beginning.
        st.Uzytkownik(QStringLiteral("U2"), false);
        testdb::insertRow(st.Baza(), QStringLiteral("RIGHTQV"), {"USERID", "ID_QV"}, {"U2", 2});

        auto m = Modul(modul);
        const int rodzajSprawozdan = zn ? 2 : 0;
        m->WybierzJednostki(1);
        QCOMPARE(Identyfikatory(m->rxqrVekObsEksp, "ID_QV"), QList<int>{2});
        m->WybierzSprawozdaniaOkresu(1, rodzajSprawozdan);
        // The list for the period also shows the open report 201; approval matters later, when the
        // export takes 202 and counts 201 as not approved.
        QCOMPARE(Identyfikatory(m->rxqrSprawozdEksp), (QList<int>{201, 202}));
        m->WybierzSprawozdania(1, rodzajSprawozdan);
        QVERIFY(m->Eksportuj(1, rodzajSprawozdan));
        QCOMPARE(m->Wysylka()->sprawozdania, QList<int>{202});
        // The first number of the pair is the unit and the second the supervising unit, so unit 2
        // under 1 gives {2, 1}.
        QCOMPARE(m->Wysylka()->jednostki, (QList<QPair<int, int>>{{2, 1}}));
        QCOMPARE(m->Wysylka()->niezatwierdzone, 1);
    }

    void oneUnitAndKindsOfReports_data() { testdb::addEngineRows(); }
    void oneUnitAndKindsOfReports()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_archive_writer::Stanowisko st(engine);
        st.Jednostka(1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("00001"));
        st.Jednostka(2, QStringLiteral("Żłobek Miejski"), QStringLiteral("00002"));
        st.Sprawozdanie(101, 1, QStringLiteral("D"), 0, true);
        st.Sprawozdanie(102, 1, QStringLiteral("RB50"), 0, true);
        st.Sprawozdanie(103, 1, QStringLiteral("BILJ"), 0, true);
        st.Sprawozdanie(201, 2, QStringLiteral("D"), 0, true);
        TdtmArchQV m;
        m.WybierzJednostki(1);
        QVERIFY(!m.JednaJednostka());
        // Year 12 gives 2, the quarter 4, WK 12 gives 5, and PK and GK give 6101. The kind of
        // reports selects the letter: 0 is R, 1 is M and 4 is B, while kind 2 has no letter in
        // this module.
        QCOMPARE(m.NazwaArchiwum(0), QStringLiteral("R2456101QV.ZIP"));
        QCOMPARE(m.NazwaArchiwum(1), QStringLiteral("M2456101QV.ZIP"));
        QCOMPARE(m.NazwaArchiwum(4), QStringLiteral("B2456101QV.ZIP"));
        QCOMPARE(m.NazwaArchiwum(2), QStringLiteral("2456101QV.ZIP"));

        struct Przypadek {
            int rodzaj;
            QString typ;
            QList<int> wyslane;
        };
        // Each kind takes its own types from the same unit: kind 1 picks the RB50 report 102 and
        // kind 4 the BILJ report 103. The event type changes with it.
        for (const Przypadek& p : {Przypadek{1, "ExZZ", {102}}, Przypadek{4, "ExBJ", {103}}}) {
            m.WybierzSprawozdania(1, p.rodzaj);
            QVERIFY(m.Eksportuj(1, p.rodzaj));
            QCOMPARE(m.Wysylka()->typ, p.typ);
            QCOMPARE(m.Wysylka()->sprawozdania, p.wyslane);
            // Dropped without storing, so neither report gets a sending date and the final check
            // can expect 201 alone.
            m.PorzucWysylke();
        }

        // A one-unit shipment: the unit under the list's cursor only, named by its REGON.
        m.WybierzJednostki(2);
        QVERIFY(m.JednaJednostka());
        // The cursor has to be placed before the name is asked for and the reports are selected,
        // as both depend on the current unit. Unit 2 adds its REGON 000000002 and REGON_2 00002 to
        // the name.
        QVERIFY(m.rxqrVekObsEksp->Locate(QStringLiteral("ID_QV"), 2));
        QCOMPARE(m.NazwaArchiwum(0), QStringLiteral("R2456101QV00000000200002.ZIP"));
        m.WybierzSprawozdania(2, 0);
        QVERIFY(m.Eksportuj(2, 0));
        QCOMPARE(m.Wysylka()->sprawozdania, QList<int>{201});
        QVERIFY(m.ZapiszWysylke());
        QCOMPARE(st.Wyslane(), QList<int>{201});

        // The staging folder follows the temporary folder the configuration names at each export.
        QCOMPARE(m.FolderEtapu(), TEtapWysylki::FolderEtapu(st.konf.PathTemp));
        const QString inny = st.folder.filePath(QStringLiteral("temp2"));
        QVERIFY(QDir().mkpath(inny));
        // The path is changed while the module is alive, so a staging folder remembered from its
        // creation would fail the check below.
        st.konf.PathTemp = inny;
        QVERIFY(m.Eksportuj(2, 0));
        QCOMPARE(m.FolderEtapu(), TEtapWysylki::FolderEtapu(inny));
    }

    void publicDebtNamesAndLooseFiles_data() { testdb::addEngineRows(); }
    void publicDebtNamesAndLooseFiles()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        tst_archive_writer::Stanowisko st(engine);
        st.Jednostka(1, QStringLiteral("Szkoła Podstawowa nr 1"), QStringLiteral("00001"));
        st.Jednostka(2, QStringLiteral("Żłobek Miejski"), QStringLiteral("00002"));
        st.Sprawozdanie(101, 1, QStringLiteral("PRBN"), 0, true);
        st.Sprawozdanie(102, 1, QStringLiteral("D"), 0, true);
        st.Sprawozdanie(201, 2, QStringLiteral("PRBZ"), 0, true);
        testdb::insertRow(st.Baza(), QStringLiteral("VEKDOP"), {"ID_VEK", "REGON"}, {1, "123456785"});

        TdtmArch_ZNQV m;
        m.WybierzJednostki(1);
        // Kind 3 delivers loose files, so a mask is returned instead of an archive name.
        QCOMPARE(m.NazwaArchiwum(3), QStringLiteral("PRB*.DBF"));
        // All units: the supervising REGON and the main window's unit's REGON_2.
        QCOMPARE(m.NazwaArchiwum(2), QStringLiteral("PRB__123456785_4_12QV00001.ZIP"));
        QVERIFY(m.RegonPoprawny());
        // Eight digits are not a valid REGON. The next name is expected to follow the changed row
        // without selecting the units again, and to use GU with the codes 12, 61, 01 and 1.
        st.Baza()->exec(QStringLiteral("UPDATE VEKDOP SET REGON = '12345678'"));
        QCOMPARE(m.NazwaArchiwum(2), QStringLiteral("PRB__GU1261011_4_12QV00001.ZIP"));
        QVERIFY(!m.RegonPoprawny());
        m.WybierzJednostki(2);
        QVERIFY(m.rxqrVekObsEksp->Locate(QStringLiteral("ID_QV"), 2));
        // A single unit is named by its own REGON 000000002, so the bad supervising REGON no
        // longer matters. The main window's 00001 stays, and the unit's 00002 follows it.
        QCOMPARE(m.NazwaArchiwum(2), QStringLiteral("PRB__000000002_4_12QV0000100002.ZIP"));

        m.WybierzJednostki(1);
        m.WybierzSprawozdaniaOkresu(1, 3);
        // Kind 3 is a form of delivery and not a separate set of reports: it is reduced to kind 2,
        // so the selection holds the public-debt reports 101 and 201 and leaves out the D report
        // 102.
        QCOMPARE(m.RodzajSprawozdan(), 2);
        QCOMPARE(Identyfikatory(m.rxqrSprawozdEksp), (QList<int>{101, 201}));
        m.WybierzSprawozdania(1, 3);
        QVERIFY(m.Eksportuj(1, 3));
        QCOMPARE(m.Wysylka()->typ, QStringLiteral("ExZN"));
        QCOMPARE(m.Wysylka()->sprawozdania, (QList<int>{101, 201}));

        const QStringList pliki = m.PrzygotujPlikiDbf();
        if (pliki.isEmpty())
            QSKIP("the staging and packing layer of this build writes no files");
        QCOMPARE(pliki.size(), 10);
        const QString cel = st.folder.filePath(QStringLiteral("cel"));
        QVERIFY(QDir().mkpath(cel));
        // An empty result does not mean failure for loose files. The copied files and the
        // successful ZapiszWysylke() below are what show that the delivery worked.
        QCOMPARE(m.UtworzArchiwumWKatalogu(cel), QString());
        const QStringList wCelu = QDir(cel).entryList(QDir::Files);
        QCOMPARE(wCelu.size(), 10);
        // The header member PRB_X belongs to the archive and is not delivered among the loose
        // files. The comparison ignores case, so a lower-case file name would be caught too.
        QCOMPARE(wCelu.filter(QStringLiteral("PRB_X"), Qt::CaseInsensitive), QStringList());
        // Even a loose-file delivery leaves a packed archive in both the temporary and the archive
        // folder. Its name still carries the GU identifier, because VEKDOP keeps the eight-digit
        // REGON set earlier.
        const QString zip = QStringLiteral("PRB__GU1261011_4_12QV00001.ZIP");
        QVERIFY(QFile::exists(QDir(st.konf.PathTemp).filePath(zip)));
        QVERIFY(QFile::exists(QDir(st.konf.PathArch).filePath(zip)));
        QVERIFY(m.ZapiszWysylke());
        QCOMPARE(st.Wyslane(), (QList<int>{101, 201}));
    }
};

TERAVO_TEST_MAIN(TestArchiveWriter, Core);
#include "tst_archive_writer.moc"
