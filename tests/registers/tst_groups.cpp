// Groups of units: proposed identifiers, the members of the current period written from the
// working list, members taken from the latest other period, the deletion of a group with its
// reports, memberships carried into a new period, and the window's rights and closing rebuild.

#include "TestMain.h"
#include "BazaRejestrowTestowa.h"
#include "KolumnySiatek.h"
#include "LogCapture.h"

#include "core/ui/PokazKomunikat.h"
#include "core/ui/WizardNotebook.h"
#include "registers/groups/dmZarzGrpQV.h"
#include "registers/groups/fmWizAddGrpQV.h"
#include "registers/groups/fmZarzGrpQV.h"
#include "registers/units/fmZarzadzQV.h"

#include "platform/db/datasets/MemTable.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace rejestrytest;

namespace {


// Edits the one row of the in-memory main table that the code under test reads as the current
// period. Call it only after Start, since dtmMainQV has to point at a prepared module. kod is the
// one-character period code as stored in QVGRUPS, a letter for a month or a digit for a quarter,
// and Okres2 is 0 either way.
void OkresBiezacy(const QString& rok, const QString& kod)
{
    db::MemTable* m = dtmMainQV->MemMain();
    m->Edit();
    m->FieldByName(QStringLiteral("ROK")).SetAsString(rok);
    m->FieldByName(QStringLiteral("OKRES")).SetAsString(kod);
    m->FieldByName(QStringLiteral("Okres2")).SetAsInteger(0);
    m->FieldByName(QStringLiteral("ID_VEK")).SetAsInteger(kIdVek);
    m->Post();
}

// Writes a membership straight into QVGRUPS, bypassing the module, so a test can place members in
// periods other than the current one. OKRES2 and ID_VEK get the same values that OkresBiezacy
// sets; otherwise the rows would not belong to the current period.
void Czlonek(int grupa, int id, const QString& rok, const QString& kod)
{
    C()->exec(QStringLiteral("INSERT INTO QVGRUPS (ID_GRUPY, ID_QV, ROK, OKRES, OKRES2, ID_VEK) VALUES (?, ?, ?, ?, 0, ?)"),
              {grupa, id, rok, kod, kIdVek});
}

// Gives each membership of the group as "ROK|OKRES|ID_QV", in every period. The order is by text,
// so digit codes come before letters: 11|4 stands before 11|C.
QStringList Czlonkowie(int grupa)
{
    return Wiersze(QStringLiteral("SELECT ROK, OKRES, ID_QV FROM QVGRUPS WHERE ID_GRUPY = ? ORDER BY ROK, OKRES, ID_QV"), {grupa});
}

} // namespace

// Each test builds its own database and group module through Start, then works on the module
// directly or through a window that shares it. Nothing carries over from one data row to the next
// except what Start leaves in place.
class tst_Groups : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmZarzGrpQV> m_modul;

    // The old module was built on the previous C() connection, so it is released before Przygotuj
    // sets the database up again, and the new one is made only afterwards. Calling OkresBiezacy or
    // Wpis before this would write to the wrong database.
    void Start(const QString& engine)
    {
        m_modul.reset();
        Przygotuj(engine);
        m_modul = std::make_unique<TdtmZarzGrpQV>(C());
        if (Ile(QStringLiteral("SELECT COUNT(*) FROM S_OKRESNR")) == 0) {
            // The position in the string is the period's number within the year: A, B, C are 1 to
            // 3, the quarter 1 is 4, D is 5, 2 is 8, L is 15 and 4 is 16. A quarter thus ranks
            // right after its last month, which the "latest other period" choice depends on.
            const QString kody = QStringLiteral("ABC1DEF2GHI3JKL4");
            for (int i = 0; i < kody.size(); ++i)
                C()->exec(QStringLiteral("INSERT INTO S_OKRESNR (OKRES, NUMER) VALUES (?, ?)"), {QString(kody[i]), i + 1});
        }
    }

private slots:
    // Qt Test runs this after each data row, also a failed one, so no module outlives the database
    // it was built on.
    void cleanup() { m_modul.reset(); }
    void cleanupTestCase() { Zakoncz(); }

    void proposedIdentifier_data()
    {
        QTest::addColumn<QList<int>>("grupy");
        QTest::addColumn<int>("propozycja");
        QTest::newRow("none") << QList<int>{} << 90000;
        QTest::newRow("90000") << QList<int>{90000} << 90001;
        QTest::newRow("90000, 90001") << QList<int>{90000, 90001} << 90002;
        // The highest identifier plus one is proposed only while it fits the range. With 99999
        // taken, the search falls back to the lowest free number, here 90000.
        QTest::newRow("99998, 99999") << QList<int>{99998, 99999} << 90000;
        QTest::newRow("99998 only") << QList<int>{99998} << 99999;
        // With the top of the range taken, the lowest gap wins: 90000 and 90001 are in use, so
        // 90002 is proposed although 90003 exists.
        QTest::newRow("gap") << QList<int>{90000, 90001, 90003, 99998, 99999} << 90002;
    }
    void proposedIdentifier()
    {
        QFETCH(QList<int>, grupy);
        Start(QStringLiteral("sqlite"));
        for (int id : grupy)
            Wpis(id, QStringLiteral("G%1").arg(id), QDate(2003, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        QTEST(m_modul->NastepnyIdentyfikatorGrupy(), "propozycja");
    }

    // A typed identifier outside the groups' range, or a complete entry's, is refused and the
    // previous one comes back; a free one moves the prepared entry at once; cancelling removes it.
    void typedIdentifier_data() { testdb::addEngineRows(); }
    void typedIdentifier()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        OkresBiezacy(QStringLiteral("11"), QStringLiteral("2"));
        Wpis(90000, QStringLiteral("G"), QDate(2003, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        LogCapture log;
        TfrmWizAddGrpQV w(m_modul.get(), TfrmWizAddGrpQV::NowaGrupa);
        // Preparing the wizard already writes an entry under the proposed identifier, 90001
        // because 90000 is taken. The later checks on QVDOP look at that row.
        QVERIFY(w.Przygotuj());
        QCOMPARE(w.eId()->text(), QStringLiteral("90001"));
        // One value just below the range and one that belongs to the complete entry written above;
        // both must give the same message.
        for (const char* zly : {"89999", "90000"}) {
            w.eId()->setText(QString::fromLatin1(zly));
            w.IdentyfikatorOpuszczony();
            QCOMPARE(log.boxes().last().tekst,
                     QStringLiteral("Niewłaściwa wartość pola \"Identyfikator grupy\". Wartość pola nie mieści się w zakresie od 90000 do 99999 "
                                    "lub taka wartość istnieje już w bazie"));
            QCOMPARE(w.eId()->text(), QStringLiteral("90001"));
        }
        w.eId()->setText(QStringLiteral("90500"));
        w.IdentyfikatorOpuszczony();
        // Exactly one row above 90000 shows that the prepared entry was renumbered from 90001, not
        // copied.
        QCOMPARE(Wiersze(QStringLiteral("SELECT ID_QV FROM QVDOP WHERE ID_QV > 90000")), QStringList{QStringLiteral("90500")});
        w.show();
        w.eNazwa()->setText(QStringLiteral("Szkoły"));
        w.btnNext()->click();
        QCOMPARE(w.Notatnik()->currentIndex(), 1);
        w.btnAnuluj()->click();
        // The one row left is the group 90000 from the setup; the prepared 90500 went with the
        // cancelling.
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM QVDOP")), 1);
    }

    // The working list: filled with the current period's members, extended from the latest other
    // period (by year and period number, even one after the current), written for the current
    // period alone; an empty list leaves the other periods' memberships.
    void membersOfTheCurrentPeriod_data() { testdb::addEngineRows(); }
    void membersOfTheCurrentPeriod()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        OkresBiezacy(QStringLiteral("11"), QStringLiteral("2"));
        Wpis(90000, QStringLiteral("G"), QDate(2003, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        Czlonek(90000, 1, QStringLiteral("11"), QStringLiteral("2"));
        Czlonek(90000, 2, QStringLiteral("10"), QStringLiteral("4"));
        // Code C is number 3 and code 4 is number 16, so 11/4 is the latest period and member 4 is
        // taken. Comparing the codes as text would put C last and wrongly bring in member 3.
        Czlonek(90000, 3, QStringLiteral("11"), QStringLiteral("C"));
        Czlonek(90000, 4, QStringLiteral("11"), QStringLiteral("4"));
        Czlonek(90000, 5, QStringLiteral("09"), QStringLiteral("L"));
        m_modul->UstawGrupe(90000);
        m_modul->OtworzListeRobocza();
        QCOMPARE(m_modul->ListaRobocza(), QList<int>{1});
        m_modul->DodajZPoprzedniegoOkresu();
        QCOMPARE(m_modul->ListaRobocza(), (QList<int>{1, 4}));
        // This changes the working list alone; the table follows only when ZapiszCzlonkowGrupy
        // runs.
        m_modul->UsunZGrupy(1);
        QVERIFY(m_modul->ZapiszCzlonkowGrupy());
        QCOMPARE(Czlonkowie(90000), (QStringList{"09|L|5", "10|4|2", "11|2|4", "11|4|4", "11|C|3"}));
        // Member 4 was the last one on the list, so the next write clears 11/2. The same member's
        // row in 11/4 has to survive.
        m_modul->UsunZGrupy(4);
        QVERIFY(m_modul->ZapiszCzlonkowGrupy());
        QCOMPARE(Czlonkowie(90000), (QStringList{"09|L|5", "10|4|2", "11|4|4", "11|C|3"}));
    }

    // Deleting a group takes its reports, list rows and memberships of every period of its entry
    // at once; declined, nothing goes.
    void groupDeletion_data() { testdb::addEngineRows(); }
    void groupDeletion()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        Kwartaly(2011);
        Wpis(90000, QStringLiteral("Szkoły"), QDate(2011, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        for (const char* kod : {"1", "3"}) {
            Czlonek(90000, 1, QStringLiteral("11"), QString::fromLatin1(kod));
            C()->exec(QStringLiteral("INSERT INTO QVOBS (ID_QV, ID_VEK, ROK, OKRES, OKRES2) VALUES (90000, ?, '11', ?, 0)"),
                      {kIdVek, QString::fromLatin1(kod)});
            C()->exec(QStringLiteral("INSERT INTO QVD2 (ID_QV, ID_VEK, ROK, KWARTAL) VALUES (90000, ?, '11', ?)"), {kIdVek, QString::fromLatin1(kod)});
        }
        LogCapture log;
        // The answer must be queued before the call, because UsunGrupe asks its question and uses
        // the reply before it returns.
        log.boxes().queue(mrNie);
        m_modul->OtworzGrupy();
        QVERIFY(!m_modul->UsunGrupe());
        QCOMPARE(log.boxes().last().tekst,
                 QStringLiteral("Czy chcesz usunąć grupę Szkoły? Spowoduje to usunięcie wszystkich sprawozdań zbiorczych dla danej grupy."));
        QCOMPARE(Czlonkowie(90000).size(), 2);
        log.boxes().queue(mrTak);
        QVERIFY(m_modul->UsunGrupe());
        // The tables held rows of this group only, in two periods, so zero everywhere means both
        // periods were cleared along with the group's own entry.
        for (const char* t : {"QVGRUPS", "QVOBS", "QVD2", "QVDOP"})
            QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))), 0);
    }

    // Memberships carried into a new period: only where the group and the member both have an entry
    // overlapping the period, once.
    void membershipsCarriedIntoANewPeriod_data() { testdb::addEngineRows(); }
    void membershipsCarriedIntoANewPeriod()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        OkresBiezacy(QStringLiteral("11"), QStringLiteral("1"));
        Wpis(90000, QStringLiteral("G0"), QDate(2003, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        // Ends the day before April 2011 begins, so this group must not be carried over even
        // though its member J1 is still open.
        Wpis(90001, QStringLiteral("G1"), QDate(2003, 1, 1), QDate(2011, 3, 31), QString(), QStringLiteral("G"));
        Wpis(1, QStringLiteral("J1"), QDate(2003, 1, 1), kOtwarty);
        // Ends on 15 April, inside the new period. A partial overlap is enough, while J3, closed
        // on 31 March, stays out.
        Wpis(2, QStringLiteral("J2"), QDate(2003, 1, 1), QDate(2011, 4, 15), QStringLiteral("630000008"));
        Wpis(3, QStringLiteral("J3"), QDate(2003, 1, 1), QDate(2011, 3, 31), QStringLiteral("690000000"));
        for (int id : {1, 2, 3})
            Czlonek(90000, id, QStringLiteral("11"), QStringLiteral("1"));
        Czlonek(90001, 1, QStringLiteral("11"), QStringLiteral("1"));
        // Quarter 2 with -200 is April, stored in QVGRUPS as code D with OKRES2 0. The second pass
        // must find the rows already there and add none.
        for (int i = 0; i < 2; ++i)
            m_modul->PrzepiszGrupyDoOkresu(QStringLiteral("11"), QStringLiteral("2"), -200);
        QCOMPARE(Wiersze(QStringLiteral("SELECT ID_GRUPY, ID_QV, OKRES2, ID_VEK FROM QVGRUPS WHERE OKRES = 'D' ORDER BY ID_GRUPY, ID_QV")),
                 (QStringList{QStringLiteral("90000|1|0|201011"), QStringLiteral("90000|2|0|201011")}));
    }

    // The member list takes each title whole ("Nazwa jednostki sprawozdawczej"), also once another
    // group's members fill it.
    void memberListTitlesWhole_data() { testdb::addEngineRows(); }
    void memberListTitlesWhole()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        OkresBiezacy(QStringLiteral("11"), QStringLiteral("1"));
        Wpis(90000, QStringLiteral("G0"), QDate(2003, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        Wpis(90001, QStringLiteral("G1"), QDate(2003, 1, 1), kOtwarty, QString(), QStringLiteral("G"));
        Wpis(1, QStringLiteral("J1"), QDate(2003, 1, 1), kOtwarty);
        Czlonek(90000, 1, QStringLiteral("11"), QStringLiteral("1"));
        Czlonek(90001, 1, QStringLiteral("11"), QStringLiteral("1"));
        TfrmZarzGrpQV okno(m_modul.get());
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        // Selecting a row refills the member list, so the second pass checks the widths after a
        // change of group as well.
        for (int wiersz : {0, 1}) {
            okno.Grupy()->selectRow(wiersz);
            QCOMPARE(okno.Jednostki()->model()->rowCount(), 1);
            QCOMPARE(kolumny_siatek::ZaWaskie(okno.Jednostki()), QStringList());
        }
        // Guards the width check above: a shortened title would fit its column and pass unnoticed.
        QCOMPARE(kolumny_siatek::Tytul(okno.Jednostki(), 1), QStringLiteral("Nazwa jednostki sprawozdawczej"));
    }

    // Without "Modyfikacja" the window only shows; closing after a change gives every period from
    // 2003 on its unit list; the register window opens nothing without "Administrator".
    void windowRightsAndRebuild_data() { testdb::addEngineRows(); }
    void windowRightsAndRebuild()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        OkresBiezacy(QStringLiteral("11"), QStringLiteral("1"));
        // J1 is in force from January 2002, so only the 2003 limit can keep this quarter off the
        // unit lists.
        Okres(QStringLiteral("02"), QStringLiteral("4"), 0, QDate(2002, 10, 1), QDate(2002, 12, 31));
        Kwartaly(2003);
        Wpis(1, QStringLiteral("J1"), QDate(2002, 1, 1), kOtwarty);
        const QStringList zmieniajace{QStringLiteral("Dodaj grupę"), QStringLiteral("Zmień dane grupy"), QStringLiteral("Dodaj/Usuń jednostki"),
                                      QStringLiteral("Usuń grupę")};
        {
            // The scope closes this window before the right is granted; the later checks use a
            // window built under the new rights.
            TfrmZarzGrpQV okno(m_modul.get());
            for (const QString& p : zmieniajace)
                QVERIFY2(!okno.Przycisk(p)->isEnabled(), qPrintable(p));
            QVERIFY(okno.Przycisk(QStringLiteral("Wykaz grup"))->isEnabled());
        }
        QVERIFY(!OtworzZarzadz());
        Uzytkownik({QStringLiteral("Modyfikacja")});
        TfrmZarzGrpQV okno(m_modul.get());
        for (const QString& p : zmieniajace)
            QVERIFY(okno.Przycisk(p)->isEnabled());
        // Stands in for the modal wizard, which would otherwise wait for input. Although it
        // returns false, the window counts as changed after the click, and that is what makes
        // closing it rebuild the lists.
        okno.OtworzKreator = [](int) { return false; };
        okno.show();
        okno.Przycisk(QStringLiteral("Dodaj grupę"))->click();
        QVERIFY(okno.Zmieniono());
        okno.Przycisk(QStringLiteral("&Zamknij"))->click();
        // One row for J1 in each quarter of 2003 and none for 02/4. The current period 11/1 is
        // absent too, as it was set only in memory.
        QCOMPARE(Wiersze(QStringLiteral("SELECT ROK, OKRES FROM QVOBS ORDER BY ROK, OKRES")),
                 (QStringList{"03|1", "03|2", "03|3", "03|4"}));
        QVERIFY(!OtworzZarzadz());
    }
};

// The tests build real windows, hence the Widgets variant. The moc include has to follow because
// the Q_OBJECT class is declared in this source file.
TERAVO_TEST_MAIN(tst_Groups, Widgets);
#include "tst_groups.moc"
