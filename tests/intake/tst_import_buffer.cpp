// The workstation's slice of the import buffer on a database of the program's schema, in both
// storage modes: the identity and its BUF_ID, the clearing of one slice beside another, the rows the
// readers append, the undo of a report, the buffer-access module's new position rows, and the
// look-ups for incoming files.

#include "TestMain.h"
#include "TestDatabases.h"
#include "StanowiskoImportu.h"

#include "intake/import/CofnijWBuforze.h"
#include "intake/import/IdentyfikatorBufora.h"
#include "intake/import/coded/dtmImport.h"
#include "intake/import/dtmUnARchSr.h"
#include "intake/import/dtmUnArchQV.h"
#include "framework/store/uBufor.h"

#include "core/data/MemMain.h"
#include "core/data/dmMainQV.h"
#include "schema/creation/DaneStartowe.h"
#include "schema/creation/TworzenieBazy.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/win/Registry.h"

#include <QDir>
#include <QHash>
#include <QSettings>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A row of the slice in any buffer table: BUF_ID and a value for every column that must have one.
void WstawWiersz(db::Connection* baza, const QString& tabela, const QVariant& bufId, int& licznik)
{
    // QSqlDatabase::record gives an empty record for a table it does not find, and the insert
    // would then carry BUF_ID alone, so the server engine is asked for the name in upper case.
    const QSqlRecord rekord = baza->database().record(baza->isServer() ? tabela.toUpper() : tabela);
    QStringList kolumny{QStringLiteral("BUF_ID")};
    QVariantList wartosci{bufId};
    for (int i = 0; i < rekord.count(); ++i) {
        const QSqlField f = rekord.field(i);
        // BUF_ID already heads the list and a column named twice would make the INSERT fail;
        // columns that accept null are left out and stay null.
        if (f.name().compare(QLatin1String("BUF_ID"), Qt::CaseInsensitive) == 0 || f.requiredStatus() != QSqlField::Required)
            continue;
        kolumny << f.name();
        // The column's type picks the value. Text gets a single digit so that it fits even a
        // one-character column: with licznik at 9 a text column gets "0" (10 % 10) and a numeric
        // column after it gets 11. The counter is the caller's, so numbers go on rising from one
        // row to the next.
        const QMetaType::Type typ = QMetaType::Type(f.metaType().id());
        if (typ == QMetaType::QDate || typ == QMetaType::QDateTime)
            wartosci << QDate(2011, 3, 31);
        else if (typ == QMetaType::QString)
            wartosci << QString::number(++licznik % 10);
        else
            wartosci << ++licznik;
    }
    // One placeholder per column; kolumny and wartosci grow together, so position i in one belongs
    // to position i in the other.
    QStringList znaki;
    for (int i = 0; i < kolumny.size(); ++i)
        znaki << QStringLiteral("?");
    baza->exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, kolumny.join(u','), znaki.join(u',')), wartosci);
}

// Counts by equality, so a row whose BUF_ID is null is not counted for any slice number.
int Ile(db::Connection* baza, const QString& tabela, int bufId)
{
    return testdb::count(baza, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BUF_ID = ?").arg(tabela), {bufId});
}

// Adds four tables by name to those of TabeleBufora. The order matters to
// clearingKeepsEveryOtherRow, which deals out its extra rows by index, and a table listed twice
// would be filled twice and break the expected counts of one.
QStringList WszystkieTabeleBufora()
{
    QStringList t;
    for (int i = 0; i < IleTabelBufora; ++i)
        t << QString::fromLatin1(TabeleBufora[i]);
    return t + QStringList{"BUF_QVZ2JEDNOSTKI", "BUF_QVSPRAWOZDPARAMS", "BUF_QVSPRAWOZDXML", "BUF_QVSPRAWOZDEPODPIS"};
}

} // namespace

// Qt Test calls a slot once per row of its _data twin, here one row per database engine. A test
// builds its own StanowiskoImportu and modules; the stored identity outlives them, which is why
// init() removes it.
class TestImportBuffer : public QObject {
    Q_OBJECT

    QTemporaryDir m_rejestr;

    // remove() on a group name drops the group with all its values, so the GUID goes and the next
    // PobierzBufId has to make a new identity.
    static void UsunTozsamosc() { QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Wendral")).remove(QStringLiteral("Bufor")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_rejestr.isValid());
        // Must run before a test touches the settings: setPath does not reach QSettings objects
        // that already exist. The folder is a member, so it lasts as long as the test object.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_rejestr.path());
    }
    // Runs before each data row as well as each test, so the identity made for one engine is not
    // carried into the run on the next.
    void init() { UsunTozsamosc(); }

    void identityAndSlice_data() { testdb::addEngineRows(); }
    void identityAndSlice()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        const int id = PobierzBufId();
        const QString guid = win::Registry().readString(QStringLiteral("Bufor"), kWartoscGuidBufora);
        // 38 characters are 32 hexadecimal digits, four hyphens and the two braces.
        QCOMPARE(guid.size(), 38);
        QVERIFY(guid.startsWith(u'{') && guid.endsWith(u'}'));
        QCOMPARE(testdb::count(s.Baza(), QStringLiteral("SELECT COUNT(*) FROM BUF_MAN WHERE GUID = ? AND BUF_ID = ?"), {guid, id}), 1);
        QVERIFY(testdb::value(s.Baza(), QStringLiteral("SELECT NAZWA_KOMP FROM BUF_MAN WHERE GUID = ?"), {guid}).toString().size() <= 15);
        // Known: the same slice, no new row.
        QCOMPARE(PobierzBufId(), id);
        // Still one row: the second call found the GUID's row instead of adding another.
        QCOMPARE(testdb::count(s.Baza(), QStringLiteral("SELECT COUNT(*) FROM BUF_MAN")), 1);
        // A second row of the identity (two first starts at once): the lowest is the slice.
        s.Baza()->exec(QStringLiteral("INSERT INTO BUF_MAN (GUID, NAZWA_KOMP) VALUES (?, 'X')"), {guid});
        // The extra row leaves BUF_ID to the database and so gets a later number; a look-up taking
        // the newest row would return that one and fail here.
        QCOMPARE(PobierzBufId(), id);
        // The identity unknown to this database (another database): a new row and a new slice.
        s.Baza()->exec(QStringLiteral("DELETE FROM BUF_MAN"));
        const int nowy = PobierzBufId();
        // Holds only while the database does not hand out a deleted BUF_ID again; numbering that
        // restarted on the emptied table could give the old number back.
        QVERIFY(nowy != id);
        QCOMPARE(testdb::count(s.Baza(), QStringLiteral("SELECT COUNT(*) FROM BUF_MAN WHERE GUID = ?"), {guid}), 1);
        // The identity belongs to the workstation: a database that does not know it gets a row for
        // the same GUID, and the stored GUID is not replaced.
        QCOMPARE(win::Registry().readString(QStringLiteral("Bufor"), kWartoscGuidBufora), guid);
    }

    void clearingLeavesOtherSlices_data() { testdb::addEngineRows(); }
    void clearingLeavesOtherSlices()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnArchQV modul;
        db::Connection* bufor = modul.DBi_QV();
        const int moj = modul.BufId();
        // This number has no row in BUF_MAN; the rows below carry it directly, which is enough to
        // stand for another workstation.
        const int obcy = moj + 1000;
        // A twin this buffer lacks.
        bufor->exec(QStringLiteral("DROP TABLE BUF_QVD2SUM"));
        // The list still names the dropped table, so the loops skip it, while WyczyscBufor has to
        // get through with the table missing.
        const QStringList tabele = WszystkieTabeleBufora();
        int licznik = 0;
        for (const QString& t : tabele) {
            if (t == QLatin1String("BUF_QVD2SUM"))
                continue;
            // Two rows per table, one of either slice, with the counter running on so that their
            // numeric values differ.
            for (int slice : {moj, obcy})
                WstawWiersz(bufor, t, slice, licznik);
        }
        // Inside the caller's transaction, undone with it.
        bufor->startTransaction();
        // The clearing must not commit by itself: if it did, the rollback would bring nothing back
        // and the count below would be 0 instead of 1.
        modul.WyczyscBufor();
        bufor->rollback();
        QCOMPARE(Ile(bufor, QStringLiteral("BUF_QVD2"), moj), 1);

        modul.WyczyscBufor();
        for (const QString& t : tabele) {
            if (t == QLatin1String("BUF_QVD2SUM"))
                continue;
            QVERIFY2(Ile(bufor, t, moj) == 0, qPrintable(t));
            QVERIFY2(Ile(bufor, t, obcy) == 1, qPrintable(t));
        }
        // The clearing leaves the header table open, so a caller can go on using it without
        // opening it again.
        QVERIFY(modul.tblSprawozd->Active());
    }

    // Whatever way a table is emptied, only this slice's rows go: a row of a slice numbered below
    // or above this one, or of none, stays; a table of this slice's rows alone ends empty, and a
    // rollback brings its rows back.
    void clearingKeepsEveryOtherRow_data() { testdb::addEngineRows(); }
    void clearingKeepsEveryOtherRow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnArchQV modul;
        db::Connection* bufor = modul.DBi_QV();
        const int moj = modul.BufId();
        // The other row of each table, if any: BUF_QVW2 one of no slice, BUF_QVZ2 none.
        const QStringList tabele = WszystkieTabeleBufora();
        // Maps a table to the BUF_ID of its extra row; a table without an entry holds this slice's
        // row alone.
        QHash<QString, QVariant> obce;
        // The index deals out the cases: remainder 0 gives no extra row, 1 gives the slice below,
        // 2 the slice above. With moj at 5, table 1 gets a row of slice 4, table 2 one of slice 6
        // and table 3 none, unless the table is one of the two named exceptions.
        for (int i = 0; i < tabele.size(); ++i) {
            // A null QVariant that still has the int type is bound as SQL NULL, which makes the
            // row belong to no slice.
            if (tabele[i] == QLatin1String("BUF_QVW2"))
                obce.insert(tabele[i], QVariant(QMetaType::fromType<int>()));
            else if (tabele[i] != QLatin1String("BUF_QVZ2") && i % 3 != 0)
                obce.insert(tabele[i], i % 3 == 1 ? moj - 1 : moj + 1);
        }
        int licznik = 0;
        for (const QString& t : tabele) {
            WstawWiersz(bufor, t, moj, licznik);
            if (obce.contains(t))
                WstawWiersz(bufor, t, obce.value(t), licznik);
        }
        // Counts without a condition on BUF_ID, so it also sees the row of no slice, which Ile
        // cannot.
        const auto wszystkie = [&](const QString& t) { return testdb::count(bufor, QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)); };

        bufor->startTransaction();
        modul.WyczyscBufor();
        // This table held the slice's row alone, so it is empty inside the transaction; a way of
        // emptying it that cannot be rolled back would show in the loop after the rollback.
        QCOMPARE(wszystkie(QStringLiteral("BUF_QVZ2")), 0);
        bufor->rollback();
        // Expected totals are 2 where obce has an entry and 1 where it has none.
        for (const QString& t : tabele)
            QVERIFY2(Ile(bufor, t, moj) == 1 && wszystkie(t) == 1 + int(obce.contains(t)), qPrintable(t));

        // Twice: the second clearing finds the tables already without the slice.
        for (int przebieg = 0; przebieg < 2; ++przebieg) {
            modul.WyczyscBufor();
            // The totals are now 1 or 0: the extra row alone, or nothing.
            for (const QString& t : tabele)
                QVERIFY2(Ile(bufor, t, moj) == 0 && wszystkie(t) == int(obce.contains(t)), qPrintable(t));
        }
        // A condition such as BUF_ID <> ? is not true for null either, so the surviving row is
        // checked with IS NULL.
        QCOMPARE(testdb::count(bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_QVW2 WHERE BUF_ID IS NULL")), 1);
    }

    void appendedRowsAndUndo_data() { testdb::addEngineRows(); }
    void appendedRowsAndUndo()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnArchQV modul;
        db::Connection* bufor = modul.DBi_QV();
        const int moj = modul.BufId();
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, BUF_ID) VALUES ('11', '1', 0, -3, 7, ?)"), {moj});
        // Another workstation's rows are never seen.
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, BUF_ID) VALUES ('11', '1', 0, -4, 7, ?)"), {moj + 1});
        // Clears the slice's first row but not that of moj + 1. With the row inserted again,
        // BUF_QVOBS holds two rows, -3 of this slice and -4 of the other, and the table opened
        // below must show one.
        modul.WyczyscBufor();
        bufor->exec(QStringLiteral("INSERT INTO BUF_QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, BUF_ID) VALUES ('11', '1', 0, -3, 7, ?)"), {moj});
        QVERIFY(modul.OtworzTabeleBufora());
        // Reads the rows again, in case the table was already open with what it held before the
        // direct inserts.
        modul.tblQvObs->Refresh();
        QCOMPARE(modul.tblQvObs->RecordCount(), 1);

        // The call passes just the type and a number. The year, period and both identifiers
        // checked below (11, 1, -3, 7) must therefore come from the slice's row in tblQvObs, which
        // has to be open and not empty by now.
        modul.DodajNaglowekBufora(QStringLiteral("W"), 0);
        const int pierwszy = modul.tblSprawozd->FieldByName(QStringLiteral("IDSPRAW")).AsInteger();
        QVERIFY(pierwszy > 0);
        QSqlQuery n = bufor->exec(QStringLiteral("SELECT AUTOSUM, WERSJA, ROK, OKRES, ID_QV, ID_VEK, TYPSPR FROM BUF_QVSPRAWOZD WHERE IDSPRAW = ?"), {pierwszy});
        QVERIFY(n.next());
        QCOMPARE(n.value(0).toString(), QStringLiteral("N"));
        QCOMPARE(n.value(1).toInt(), 0);
        // Year "11" and period "1" joined give "111".
        QCOMPARE(n.value(2).toString() + n.value(3).toString(), QStringLiteral("111"));
        QCOMPARE(n.value(4).toInt(), -3);
        QCOMPARE(n.value(5).toInt(), 7);
        // Ends the read, so the open result does not hold a lock against the statements that
        // follow.
        n.finish();

        // A part code two current rows share names no part; one row gives its identifier.
        for (const char* kod : {"97", "97", "98"})
            s.Baza()->exec(QStringLiteral("INSERT INTO S_CZESCIB (CZESCBUDZET, NAZWA, ARCH) VALUES (?, 'x', 'N')"), {QString::fromLatin1(kod)});
        // The returned number is the PODTYP of the new plan row, and the queries below find the
        // row by it. Code 97 matches two rows of S_CZESCIB, so VAL3 stays null; 98 matches one.
        const int wspolny = modul.DodajPlanCzesciBufora(QStringLiteral("RB50"), QStringLiteral("97"));
        const int jeden = modul.DodajPlanCzesciBufora(QStringLiteral("RB50"), QStringLiteral("98"));
        QVERIFY(testdb::value(bufor, QStringLiteral("SELECT VAL3 FROM BUF_QVSPRAWPLAN WHERE PODTYP = ?"), {wspolny}).isNull());
        QCOMPARE(testdb::value(bufor, QStringLiteral("SELECT VAL3 FROM BUF_QVSPRAWPLAN WHERE PODTYP = ?"), {jeden}).toString(),
                 testdb::value(s.Baza(), QStringLiteral("SELECT CZB_ID FROM S_CZESCIB WHERE CZESCBUDZET = '98'")).toString());
        // The quarter is not an argument either; it follows the period of the slice's unit row.
        QCOMPARE(testdb::value(bufor, QStringLiteral("SELECT KWARTAL FROM BUF_QVSPRAWPLAN WHERE PODTYP = ?"), {jeden}).toString(), QStringLiteral("1"));

        // Undo of W: none in the slice removes nothing.
        modul.tblSprawozd->Close();
        // The header table is closed first, because this statement goes past it and would leave it
        // holding deleted rows.
        bufor->exec(QStringLiteral("DELETE FROM BUF_QVSPRAWOZD"));
        for (int i = 0; i < 2; ++i) {
            // Opens the table if it is closed; the comma expression yields true after Open, so the
            // check passes whichever side was taken.
            QVERIFY(modul.tblSprawozd->Active() || (modul.tblSprawozd->Open(), true));
            modul.DodajNaglowekBufora(QStringLiteral("D"), i);
        }
        {
            TCofnijWBuforzeW cofnij(&modul);
            cofnij.BufId = moj;
            // Finding no W header is not a failure: the undo returns true and both D headers stay.
            QVERIFY(cofnij.Cofnij());
        }
        QCOMPARE(Ile(bufor, QStringLiteral("BUF_QVSPRAWOZD"), moj), 2);
        modul.DodajNaglowekBufora(QStringLiteral("W"), 1);
        modul.DodajNaglowekBufora(QStringLiteral("W"), 2);
        // Ordered by PODTYP, so w1 is the header added with 1 and w2 the one added with 2.
        QSqlQuery w = bufor->exec(QStringLiteral("SELECT IDSPRAW FROM BUF_QVSPRAWOZD WHERE TYPSPR = 'W' ORDER BY PODTYP"));
        QVERIFY(w.next());
        const int w1 = w.value(0).toInt();
        QVERIFY(w.next());
        const int w2 = w.value(0).toInt();
        w.finish();
        // Two error rows for w1 and one for w2, to show that the undo takes all rows of the report
        // it removes and none of the other's.
        for (int idSpraw : {w1, w1, w2})
            bufor->exec(QStringLiteral("INSERT INTO BUF_QVBLEDY (IDSPRAW, BUF_ID) VALUES (?, ?)"), {idSpraw, moj});
        // Both tables are closed before the undo changes their rows underneath them.
        modul.tblSprawozd->Close();
        modul.tblBledy->Close();
        {
            TCofnijWBuforzeW cofnij(&modul);
            cofnij.BufId = moj;
            QVERIFY(cofnij.Cofnij());
        }
        // The undo does not reopen the header table; a caller that needs it must do so.
        QVERIFY(!modul.tblSprawozd->Active());
        QCOMPARE(testdb::count(bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_QVSPRAWOZD WHERE IDSPRAW = ?"), {w1}), 0);
        QCOMPARE(testdb::count(bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_QVBLEDY WHERE IDSPRAW = ?"), {w1}), 0);
        QCOMPARE(testdb::count(bufor, QStringLiteral("SELECT COUNT(*) FROM BUF_QVBLEDY WHERE IDSPRAW = ?"), {w2}), 1);
        // Four headers less one: one call takes back a single W report, leaving two D headers and
        // w2.
        QCOMPARE(Ile(bufor, QStringLiteral("BUF_QVSPRAWOZD"), moj), 3);
    }

    void newPositionRowOfTheAccessModule_data() { testdb::addEngineRows(); }
    void newPositionRowOfTheAccessModule()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnARchSr sr;
        QVERIFY(sr.TblQvObs->Active());
        // The table is chosen before it is opened, as the same data set can serve different detail
        // tables.
        sr.TblSzczegol->SetTableName(QStringLiteral("BUF_QVW2"));
        sr.TblSzczegol->Open();
        // Append fills the defaults of the new row, and the checks read them before anything is
        // posted.
        sr.TblSzczegol->Append();
        db::DataSet& d = *sr.TblSzczegol;
        // Amount fields start at zero instead of null, while the classification fields checked
        // next must stay null, since a zero there would read as a code.
        QCOMPARE(d.FieldByName(QStringLiteral("R1")).AsFloat(), 0.0);
        QVERIFY(!d.FieldByName(QStringLiteral("R14")).IsNull());
        for (const char* pole : {"PAR", "PAR4", "KOD_GRPAR"})
            QVERIFY2(d.FieldByName(QString::fromLatin1(pole)).IsNull(), pole);
        // The first ten fields are keys and classification: left alone.
        for (int i = 0; i < 10; ++i)
            QVERIFY2(d.Fields(i).IsNull() || d.Fields(i).FieldName() == QLatin1String("BUF_ID"), qPrintable(d.Fields(i).FieldName()));
        // Puts the row into this slice before it is posted. BUF_ID is the one among the first ten
        // fields that the check above allows to be filled.
        d.FieldByName(QStringLiteral("BUF_ID")).SetAsInteger(sr.BufId());
        d.Post();
        // Checked again in the database: posting keeps the zero amount and does not turn the null
        // PAR4 into an empty value.
        QCOMPARE(testdb::count(sr.DBi_QV(), QStringLiteral("SELECT COUNT(*) FROM BUF_QVW2 WHERE R1 = 0 AND PAR4 IS NULL")), 1);
    }

    void periodCodes()
    {
        // Matched by position with klucze. A key is the quarter followed by the size of OKRES2 in
        // three digits: "2" is 2000, and "B" is 1100, quarter 1 with OKRES2 of -100. Letters run
        // three to a quarter, with 200, 100 and 050 in turn, so D, E and F are 2200, 2100 and
        // 2050.
        const QStringList kody{"1", "2", "3", "4", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};
        const QStringList klucze{"1000", "2000", "3000", "4000", "1200", "1100", "1050", "2200", "2100", "2050",
                                 "3200", "3100", "3050", "4200", "4100", "4050"};
        for (int i = 0; i < kody.size(); ++i)
            QCOMPARE(TdtmUnArchQV::KodOkresuOkres2(kody[i]), klucze[i]);
        // Miesiac counts through the letters, 1 to A and 12 to L. Kwartal 3 stays a digit, while
        // 5, beyond the four quarters, gives L like Miesiac 12.
        const struct {
            const char *typ, *wartosc, *kod;
        } paczki[] = {{"Miesiac", "12", "L"}, {"Miesiac", "1", "A"}, {"Kwartal", "5", "L"}, {"Kwartal", "3", "3"}};
        for (const auto& p : paczki)
            QCOMPARE(TdtmImport::KodOkresuPaczki(QString::fromLatin1(p.typ), QString::fromLatin1(p.wartosc)), QString::fromLatin1(p.kod));
    }

    void lookUps_data() { testdb::addEngineRows(); }
    void lookUps()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        StanowiskoImportu s(engine);
        TdtmUnArchQV modul;
        db::Connection* b = s.Baza();
        // Its codes make up the key looked for below: GU, then 99, 01, 02 and 3 give GU9901023.
        b->exec(QStringLiteral("INSERT INTO VEKOBS (ROK, OKRES, OKRES2, ID_VEK, WK, PK, GK, GT) VALUES ('11', '1', 0, 901, '99', '01', '02', '3')"));
        b->exec(QStringLiteral("INSERT INTO QVOBS (ROK, OKRES, OKRES2, ID_QV, ID_VEK, REGON, REGON_2, WK, PK, GK, ZWK) "
                               "VALUES ('11', '1', 0, 50, 901, '999999999', '00001', '99', '01', '02', '012')"));
        b->exec(QStringLiteral("INSERT INTO QVDOP (ID_QV, ID_VEK, HISTORIA, DPOCZ, DKON) VALUES (50, 901, 1, ?, ?)"),
                {QDate(2010, 1, 1), QDate(2011, 3, 30)});
        QVERIFY(modul.JestVEKWRejestrze(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("GU9901023")));
        // The same key in a period without the row is not found, and neither is a key one
        // character short or one too long: the length must match exactly, not just the beginning.
        QVERIFY(!modul.JestVEKWRejestrze(QStringLiteral("11"), QStringLiteral("2"), QStringLiteral("GU9901023")));
        QVERIFY(!modul.JestVEKWRejestrze(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("GU990102")));
        QVERIFY(!modul.JestVEKWRejestrze(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("GU99010230")));
        // The register holds ZWK as "012" while the file's code is "12"; the look-up has to bridge
        // the leading zero.
        QVERIFY(modul.JestJednostkaZwiazku(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("12")));
        QVERIFY(modul.JestJednostka(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("01"), QStringLiteral("02")));
        // Takes no period, unlike the look-up before it, and finds the unit by its codes alone.
        QVERIFY(modul.JestJednostkaOKodach(QStringLiteral("99"), QStringLiteral("01"), QStringLiteral("02")));
        // The details ended the day before the quarter's end; from the next day on they count.
        QVERIFY(!modul.JestJednostkaZDanymi(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("999999999"), QStringLiteral("00001")));
        b->exec(QStringLiteral("UPDATE QVDOP SET DKON = ? WHERE ID_QV = 50"), {QDate(2011, 3, 31)});
        // The end date is inclusive: details ending on 31 March still count for the quarter that
        // ends that day.
        QVERIFY(modul.JestJednostkaZDanymi(QStringLiteral("11"), QStringLiteral("1"), QStringLiteral("999999999"), QStringLiteral("00001")));
        // The successful look-up leaves its query open on the row it found.
        QCOMPARE(modul.qryQVDop->RecordCount(), 1);

        b->exec(QStringLiteral("INSERT INTO S_VEKWYK (ID_VEK, TYPVEK, WK, PK, GK, GT, NAZWA) VALUES (901, 'M', '98', '01', '01', '1', 'Gród')"));
        // Two codes are enough while one entry fits them, and the name comes back with the kind of
        // unit added.
        QCOMPARE(modul.NazwaJednostkiVEK(QStringLiteral("98"), QStringLiteral("01"), QString(), QString(), QString()),
                 QStringLiteral("Gród - miasto na prawach powiatu"));
        b->exec(QStringLiteral("INSERT INTO S_VEKWYK (ID_VEK, TYPVEK, WK, PK, GK, GT, NAZWA) VALUES (902, 'G', '98', '01', '02', '2', 'Wieś')"));
        // A second entry now fits 98 and 01, so the name is no longer certain and the answer is
        // empty instead of the first match.
        QCOMPARE(modul.NazwaJednostkiVEK(QStringLiteral("98"), QStringLiteral("01"), QString(), QString(), QString()), QString());

        b->exec(QStringLiteral("INSERT INTO OKRESD (ROK, OKRES, OKRES2) VALUES ('31', '1', -100)"));
        // Code B has the key 1100 and so asks for period 1 with OKRES2 of -100, the row just
        // added; A would need -200.
        QVERIFY(modul.CzyOkresIstnieje(QStringLiteral("31"), QStringLiteral("B")));
        QVERIFY(!modul.CzyOkresIstnieje(QStringLiteral("31"), QStringLiteral("A")));
        modul.tblSprawozd->Close();
        b->close();
        // On a closed connection the answer is a plain false; an exception would fail the test.
        // The connection is closed last because the checks above need it.
        QVERIFY(!modul.CzyOkresIstnieje(QStringLiteral("31"), QStringLiteral("B")));
    }

    void mainWindowToldOnlyOfChanges()
    {
        TdtmMainQV modul;
        // The global points at a local object, so it is set back to null before the function ends.
        dtmMainQV = &modul;
        db::MemTable& mm = *modul.MemMain();
        UtworzMemMain(mm);
        mm.Edit();
        mm.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("11"));
        mm.FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("1"));
        mm.Post();
        QStringList wywolania;
        // Notes which kind of change was reported and what MemMain held at that moment, so the
        // order of field updates and calls can be checked. The reaction holds references to local
        // variables and must be taken off before they go.
        TdtmUnArchQV::UstawReakcjeNaOkres([&](bool rok) {
            wywolania << (rok ? QStringLiteral("rok ") : QStringLiteral("okres ")) + mm.FieldByName(QStringLiteral("ROK")).AsString() +
                             mm.FieldByName(QStringLiteral("OKRES")).AsString() + QLatin1Char(' ') +
                             mm.FieldByName(QStringLiteral("OkresOkres2")).AsString();
        });
        TdtmUnArchQV::UstawRokIOkres(QStringLiteral("11"), QStringLiteral("1"));
        // Setting the year and period already held calls nothing.
        QVERIFY(wywolania.isEmpty());
        TdtmUnArchQV::UstawRokIOkres(QStringLiteral("11"), QStringLiteral("E"));
        // Only the period changed, so there is one call, and OkresOkres2 already holds the key of
        // E, 2100.
        QCOMPARE(wywolania, QStringList{"okres 11E 2100"});
        TdtmUnArchQV::UstawRokIOkres(QStringLiteral("12"), QStringLiteral("4"));
        // With both changed, the year is reported first while the old period is still in place
        // (12E 2100), then the period with its new key (124 4000). A reaction to the year must not
        // expect the new period yet.
        QCOMPARE(wywolania, (QStringList{"okres 11E 2100", "rok 12E 2100", "okres 124 4000"}));
        // An empty function takes the reaction off.
        TdtmUnArchQV::UstawReakcjeNaOkres({});
        dtmMainQV = nullptr;
    }
};

TERAVO_TEST_MAIN(TestImportBuffer, Widgets);
#include "tst_import_buffer.moc"
