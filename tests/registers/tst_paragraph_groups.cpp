// Paragraph groups: the checks before a group is saved or deleted, the digit flags written from the
// window's boxes, assigning members, the one-time statutory groups read from a fixture file (all
// or nothing), and the opener's right.

#include "TestMain.h"
#include "BazaRejestrowTestowa.h"
#include "LogCapture.h"

#include "core/errors/Wyjatki.h"
#include "core/services/Konfiguracja.h"
#include "registers/paragraph_groups/dmGrupyP.h"
#include "registers/paragraph_groups/fmGrupyP.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/db/datasets/SqlTable.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/DataGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

using namespace rejestrytest;

namespace grupyparagrafowtest {

// The current state on 2011 quarter 1.
void OkresBiezacy()
{
    // A second Append on each Start would leave several rows, so a table that already holds a row
    // is edited in place. That keeps one current period however many tests run.
    db::MemTable* m = dtmMainQV->MemMain();
    if (m->IsEmpty())
        m->Append();
    else
        m->Edit();
    // The year goes in as two digits, while DPOCZ and DKON carry full dates. Expectations on which
    // versions fall in the period rest on 1 January to 31 March 2011, so changing these dates
    // shifts the record counts and colours checked below.
    m->FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("11"));
    m->FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("1"));
    m->FieldByName(QStringLiteral("Okres2")).SetAsInteger(0);
    m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2011, 1, 1));
    m->FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2011, 3, 31));
    m->Post();
}

// The table name is spliced into the SQL because a name cannot be bound as a parameter, so pass
// only a fixed table name such as S_PARW or S_PARD. PAR together with HIST marks one version,
// valid from od to do_.
void Paragraf(const char* tabela, const char* par, int hist, const QDate& od, const QDate& do_)
{
    C()->exec(QStringLiteral("INSERT INTO %1 (PAR, HIST, NAZWA, DPOCZ, DKON) VALUES (?, ?, ?, ?, ?)").arg(QString::fromLatin1(tabela)),
              {QString::fromLatin1(par), hist, QStringLiteral("Paragraf %1").arg(QString::fromLatin1(par)), od, do_});
}

// Returns the new id by reading the highest ID_GRPAR after the insert, which holds as long as ids
// grow and nothing else inserts in between. PAR4G gets all ten digits; the single PAR4_x flags are
// not given here, so a test that needs a flag off sets it itself.
int Grupa(const QString& przeplyw, const QString& kod, const QString& nazwa = QStringLiteral("Grupa"))
{
    C()->exec(QStringLiteral("INSERT INTO S_GRPAR (PRZEPLYW, KOD_GRPAR, NAZWA, PAR4G) VALUES (?, ?, ?, '0123456789')"), {przeplyw, kod, nazwa});
    return testdb::value(C(), QStringLiteral("SELECT MAX(ID_GRPAR) FROM S_GRPAR")).toInt();
}

// Writes the row straight to the table, past the module's own checks, so it has to run before the
// module opens its tables or the datasets will not have read it.
void Czlonek(int grupa, const QString& par, int hist)
{
    C()->exec(QStringLiteral("INSERT INTO GRUPYPAR (PAR, HIST, ID_GRPAR) VALUES (?, ?, ?)"), {par, hist, grupa});
}

// Each member comes back as "PAR|HIST", for example "401|0", sorted so that the order of insertion
// does not matter. The lookup is by code alone, although a code is unique only within a flow, so a
// test should not use the same code in both flows with this helper.
QStringList Czlonkowie(const QString& kod)
{
    return Wiersze(QStringLiteral("SELECT P.PAR, P.HIST FROM GRUPYPAR P JOIN S_GRPAR G ON G.ID_GRPAR = P.ID_GRPAR WHERE G.KOD_GRPAR = ? "
                                  "ORDER BY P.PAR, P.HIST"),
                   {kod});
}

// Keeps the texts in the order the boxes were raised and drops titles and buttons, so a whole
// sequence can be compared with one list.
QStringList Teksty(const ScriptedResponder& r)
{
    QStringList t;
    for (const ZapytanieKomunikatu& z : r.asked())
        t << z.tekst;
    return t;
}

// A member refused by the database midway through a write.
void ZablokujParagraf(const QString& par)
{
    // Firebird raises a named exception that must exist before the trigger that uses it; SQLite
    // aborts from inside the trigger with RAISE. Both use the same trigger name, so one DROP in
    // OdblokujParagrafy serves either engine. The code is spliced in because DDL takes no
    // parameters.
    if (C()->isServer()) {
        C()->exec(QStringLiteral("CREATE EXCEPTION E_TEST_GRUPYPAR 'odmowa'"));
        C()->exec(QStringLiteral("CREATE TRIGGER T_TEST_GRUPYPAR FOR GRUPYPAR ACTIVE BEFORE INSERT POSITION 0 AS BEGIN "
                                 "IF (NEW.PAR = '%1') THEN EXCEPTION E_TEST_GRUPYPAR; END")
                      .arg(par));
    } else {
        C()->exec(QStringLiteral("CREATE TRIGGER T_TEST_GRUPYPAR BEFORE INSERT ON GRUPYPAR WHEN NEW.PAR = '%1' BEGIN "
                                 "SELECT RAISE(ABORT, 'odmowa'); END")
                      .arg(par));
    }
}

// May be called when no trigger exists: the DROP then fails and the error is swallowed. The
// trigger goes before the exception, since Firebird keeps an exception that a trigger still uses.
// The trigger set on S_GRPAR by the deletion test has the same name and is removed here too.
void OdblokujParagrafy()
{
    if (!dtmMainQV)
        return;
    try {
        C()->exec(QStringLiteral("DROP TRIGGER T_TEST_GRUPYPAR"));
        if (C()->isServer())
            C()->exec(QStringLiteral("DROP EXCEPTION E_TEST_GRUPYPAR"));
    } catch (...) {
    }
}

// Compared character for character with the question the module asks, including the \r\n pairs, so
// both texts have to change together.
const QString kPytanieUstawowe = QStringLiteral(
    "Czy dodać do słownika grupy paragrafów wynikające z ustawy z dnia 27 sierpnia 2009 r. o finansach publicznych (Dz. U. z dnia 24 "
    "września 2009 r.)?\r\n\r\n(Operacja dodania grup jest jednorazowa i nie będzie mogła być powtórzona)");

} // namespace grupyparagrafowtest

using namespace grupyparagrafowtest;

// Each test builds its state with Start, acts through m_modul or a window over it, and checks the
// tables with direct SQL. UstawKonfiguracjeGrupP receives the address of m_konfiguracja, a member
// of this object, which is why cleanup takes that pointer back.
class tst_ParagraphGroups : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmGrupyP> m_modul;
    // One directory serves the whole run and holds both the INI file and the statutory fixture, so
    // Start has to delete them between tests.
    QTemporaryDir m_katalog;
    TKonfiguracja m_konfiguracja;

    // The order matters: the old module goes before its tables are emptied, and the period and
    // configuration are in place before the new module is built. Call it before adding any rows,
    // as it deletes the contents of all four tables.
    void Start(const QString& engine)
    {
        m_modul.reset();
        Przygotuj(engine);
        // A test that failed midway may have left its trigger behind; one that refuses deletes on
        // S_GRPAR would make the clearing below fail.
        OdblokujParagrafy();
        // GRUPYPAR comes first because its rows refer to groups in S_GRPAR.
        for (const char* t : {"GRUPYPAR", "S_GRPAR", "S_PARD", "S_PARW"})
            C()->exec(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(t)));
        OkresBiezacy();
        // Without this an "OK" entry or a fixture written by one data row would still be there for
        // the next.
        QFile::remove(m_katalog.filePath(QStringLiteral("teravo.ini")));
        QFile::remove(m_katalog.filePath(QStringLiteral("GrPar2010.dat")));
        m_konfiguracja.PlikIni = m_katalog.filePath(QStringLiteral("teravo.ini"));
        m_konfiguracja.PathMain = m_katalog.path();
        UstawKonfiguracjeGrupP(&m_konfiguracja);
        m_modul = std::make_unique<TdtmGrupyP>(C());
    }

    QString WpisIni() const
    {
        // The default "<brak>" tells a missing entry apart from the values the tests compare with,
        // "OK" and "nie".
        return ini::readString(m_konfiguracja.PlikIni, QStringLiteral("Settings"), QStringLiteral("GrPar2010"), QStringLiteral("<brak>"));
    }

    // Sixteen lines in the order of the statutory groups; the lines not given stay empty.
    void PlikUstawowy(const QMap<int, QString>& linie)
    {
        QFile f(m_katalog.filePath(QStringLiteral("GrPar2010.dat")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 1; i <= 16; ++i)
            f.write(linie.value(i).toLatin1() + "\r\n");
    }

    // Paragraphs of both flows: one valid throughout, one valid in the period with a later
    // version, one with no version in the period.
    void ParagrafyStatutowe()
    {
        // For the first quarter of 2011, 401 and 411 resolve to version 0. No version of 412
        // covers the quarter, as the last ended in 2009, so its highest version, 1, is taken.
        Paragraf("S_PARW", "401", 0, QDate(2000, 1, 1), kOtwarty);
        Paragraf("S_PARW", "411", 0, QDate(2000, 1, 1), QDate(2011, 12, 31));
        Paragraf("S_PARW", "411", 1, QDate(2012, 1, 1), kOtwarty);
        Paragraf("S_PARW", "412", 0, QDate(2000, 1, 1), QDate(2005, 12, 31));
        Paragraf("S_PARW", "412", 1, QDate(2006, 1, 1), QDate(2009, 12, 31));
        Paragraf("S_PARD", "097", 0, QDate(2000, 1, 1), kOtwarty);
        Paragraf("S_PARD", "627", 0, QDate(2000, 1, 1), kOtwarty);
    }

private slots:
    void cleanup()
    {
        // The module is destroyed while the configuration is still set, and only then is the
        // pointer cleared. This also runs after a failed or skipped test, so nothing here may
        // assume that Start was completed.
        m_modul.reset();
        OdblokujParagrafy();
        UstawKonfiguracjeGrupP(nullptr);
    }
    void cleanupTestCase() { Zakoncz(); }

    // The code: required, at most five characters, unique within its flow only; the group being
    // edited does not count against itself.
    void groupCode_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("edycja");
        QTest::addColumn<QString>("przeplyw");
        QTest::addColumn<QString>("kod");
        QTest::addColumn<QString>("komunikat");
        QTest::addColumn<QStringList>("zapisane");
        // A refused post must leave only the group that Grupa inserted, with its old name.
        const QStringList bezZmian{"W|[B1]|Grupa"};
        for (const char* e : {"sqlite", "firebird"}) {
            // The lambda already streams the engine, so each line below supplies the five
            // remaining columns in the order they were added. Plain literals are stored as QString
            // by QTestData, which matches the column types.
            auto wiersz = [&](const char* nazwa) -> QTestData& { return QTest::addRow("%s: %s", e, nazwa) << QString::fromLatin1(e); };
            // Three blanks count as no code at all.
            wiersz("empty") << false << "W" << "   " << "Proszę wprowadzić KOD." << bezZmian;
            // Two rules in one row: B1 is free in flow D although W already has it, and the
            // leading blank is gone once stored.
            wiersz("other flow") << false << "D" << " B1" << "" << QStringList{"D|[B1]|Nowa", "W|[B1]|Grupa"};
            wiersz("same flow") << false << "W" << "B1"
                                << "Proszę wprowadzić unikalny KOD.\n(Kod \"B1\" już jest wprowadzony dla danego typu danych)." << bezZmian;
            // Six characters, one over the limit.
            wiersz("too long") << false << "W" << "B12345" << "Kod grupy może mieć najwyżej 5 znaków." << bezZmian;
            wiersz("the group itself") << true << "W" << "B1" << "" << QStringList{"W|[B1]|Nowa"};
        }
    }
    void groupCode()
    {
        QFETCH(QString, engine);
        QFETCH(bool, edycja);
        QFETCH(QString, przeplyw);
        QFETCH(QString, kod);
        QFETCH(QString, komunikat);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // Inserted before OtworzTabele so that the module reads it; in the "the group itself" row
        // it is the record that Edit changes.
        Grupa(QStringLiteral("W"), QStringLiteral("B1"));
        LogCapture log;
        // The flow is chosen before the tables are opened, since it decides which flow a newly
        // appended group is saved under.
        m_modul->UstawPrzeplyw(przeplyw);
        m_modul->OtworzTabele();
        db::SqlTable* t = m_modul->tblGrupy();
        if (edycja)
            t->Edit();
        else
            t->Append();
        t->FieldByName(QStringLiteral("KOD_GRPAR")).SetAsString(kod);
        t->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Nowa"));
        // Only EAbort counts as a refusal. Any other exception, such as a database error from a
        // constraint, leaves the try block and fails the test.
        bool odmowa = false;
        try {
            t->Post();
        } catch (const EAbort&) {
            odmowa = true;
        }
        // An empty expected message means the post must succeed, so the exception and the box are
        // checked against the same column: a silent refusal fails just like a warning that still
        // saves.
        QCOMPARE(odmowa, !komunikat.isEmpty());
        QCOMPARE(Teksty(log.boxes()), komunikat.isEmpty() ? QStringList() : QStringList{komunikat});
        if (!komunikat.isEmpty())
            QCOMPARE(log.boxes().last().tytul, QStringLiteral("BŁĄD"));
        // A code is stored without its blanks.
        QTEST(Wiersze(QStringLiteral("SELECT PRZEPLYW, '[' || KOD_GRPAR || ']', NAZWA FROM S_GRPAR ORDER BY PRZEPLYW, NAZWA")), "zapisane");
    }

    // The boxes follow the current group, and a post writes them: none checked is refused with the
    // warning and the row stays in insert; 8 and 9 give "89".
    void digitBoxes_data() { testdb::addEngineRows(); }
    void digitBoxes()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        const int b1 = Grupa(QStringLiteral("W"), QStringLiteral("B1"));
        // PAR4G and PAR4_0 are changed together so the stored row agrees with itself. B1 now lacks
        // digit 0 while B2 has all ten, so box 0 must change when the cursor moves between them.
        C()->exec(QStringLiteral("UPDATE S_GRPAR SET PAR4G = '123456789', PAR4_0 = 'N' WHERE ID_GRPAR = ?"), {b1});
        Grupa(QStringLiteral("W"), QStringLiteral("B2"));
        m_modul->OtworzTabele();
        LogCapture log;
        TfrmGrupyP w(m_modul.get());
        db::SqlTable* t = m_modul->tblGrupy();
        QVERIFY(!w.chkCyfra(0)->isChecked());
        // A checked box is also shown in bold, so the font has to follow the state whenever the
        // current row changes.
        QVERIFY(w.chkCyfra(1)->isChecked() && w.chkCyfra(1)->font().bold());
        t->Next();
        QVERIFY(w.chkCyfra(0)->isChecked());

        t->Append();
        t->FieldByName(QStringLiteral("KOD_GRPAR")).SetAsString(QStringLiteral("B3"));
        // An empty set unchecks all ten boxes, whatever a new group starts with.
        w.UstawCyfry({});
        QVERIFY_THROWS_EXCEPTION(EAbort, t->Post());
        QCOMPARE(log.boxes().last().tekst,
                 QStringLiteral("Proszę zaznaczyć przynajmniej jedną 4-tą cyfrę paragrafu, inaczej żadne kwoty z pozycji sprawozdań nie będą "
                                "uwzględnianie dla danej grupy paragrafów."));
        QCOMPARE(log.boxes().last().tytul, QStringLiteral("OSTRZEŻENIE"));
        QCOMPARE(t->State(), db::DataSetState::Insert);
        // Closing posts the pending group first: refused, the window stays with the row as typed.
        w.show();
        w.accept();
        QVERIFY(w.isVisible());
        QCOMPARE(t->State(), db::DataSetState::Insert);
        QCOMPARE(t->FieldByName(QStringLiteral("KOD_GRPAR")).AsString(), QStringLiteral("B3"));
        // click() acts as a user would and toggles the box. Starting from none checked, 8 and 9
        // give PAR4G "89", with T in PAR4_8 and PAR4_9 and N in the others.
        w.chkCyfra(8)->click();
        w.chkCyfra(9)->click();
        t->Post();
        QCOMPARE(Wiersze(QStringLiteral("SELECT PAR4G, PAR4_0, PAR4_7, PAR4_8, PAR4_9 FROM S_GRPAR WHERE KOD_GRPAR = 'B3'")),
                 QStringList{"89|N|N|T|T"});
        // A click on a box of a stored group puts it into edit.
        t->First();
        // B1 held "123456789". Checking 0 must give "0123456789": the text is in digit order, not
        // in the order of clicking.
        w.chkCyfra(0)->click();
        QCOMPARE(t->State(), db::DataSetState::Edit);
        t->Post();
        QCOMPARE(Wiersze(QStringLiteral("SELECT PAR4G, PAR4_0 FROM S_GRPAR WHERE ID_GRPAR = ?"), {b1}), QStringList{"0123456789|T"});
    }

    // A group with members asks first, No being the default: No keeps everything; Yes removes the
    // group with its members together, and a refusal of the row's deletion keeps the members too.
    void deleteGroupWithMembers_data() { testdb::addEngineRows(); }
    void deleteGroupWithMembers()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        const int b1 = Grupa(QStringLiteral("W"), QStringLiteral("B1"));
        const int b2 = Grupa(QStringLiteral("W"), QStringLiteral("B2"));
        // Paragraph 401 belongs to both groups, so a deletion that matched on the paragraph
        // instead of the group would also take B2's row.
        Czlonek(b1, QStringLiteral("401"), 0);
        Czlonek(b1, QStringLiteral("411"), 1);
        Czlonek(b2, QStringLiteral("401"), 0);
        m_modul->OtworzTabele();
        db::SqlTable* t = m_modul->tblGrupy();
        LogCapture log;
        // Queues the answer to the next question, so it must be called before the action that asks
        // it.
        log.boxes().queue(mrNie);
        QVERIFY_THROWS_EXCEPTION(EAbort, t->Delete());
        QCOMPARE(log.boxes().last().tekst,
                 QStringLiteral("Dla grupy \"B1\" istnieją przypisane paragrafy!\nUsunąć WSZYSTKIE przypisania paragrafów dla tej grupy?"));
        QCOMPARE(log.boxes().last().przyciski, (QList<int>{mrTak, mrNie}));
        // The default is an index into the button list: 1 points at mrNie, the second entry.
        QCOMPARE(log.boxes().last().domyslny, 1);
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR")), 3);
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM S_GRPAR")), 2);

        // This time the group's row is refused, not a member. The user has agreed, so the members'
        // deletion may already be under way when the trigger fires, and it must be undone as well.
        if (C()->isServer()) {
            C()->exec(QStringLiteral("CREATE EXCEPTION E_TEST_GRUPYPAR 'odmowa'"));
            C()->exec(QStringLiteral("CREATE TRIGGER T_TEST_GRUPYPAR FOR S_GRPAR ACTIVE BEFORE DELETE POSITION 0 AS BEGIN "
                                     "EXCEPTION E_TEST_GRUPYPAR; END"));
        } else {
            C()->exec(QStringLiteral("CREATE TRIGGER T_TEST_GRUPYPAR BEFORE DELETE ON S_GRPAR BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
        }
        log.boxes().queue(mrTak);
        // The refusal comes from the database, so a db::Error is expected here and not the EAbort
        // of a declined question.
        QVERIFY_THROWS_EXCEPTION(db::Error, t->Delete());
        // Still three: two members of B1 and one of B2.
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR")), 3);
        OdblokujParagrafy();

        log.boxes().queue(mrTak);
        t->Delete();
        QCOMPARE(Wiersze(QStringLiteral("SELECT KOD_GRPAR FROM S_GRPAR")), QStringList{"B2"});
        QCOMPARE(Wiersze(QStringLiteral("SELECT PAR, ID_GRPAR FROM GRUPYPAR")), QStringList{QStringLiteral("401|%1").arg(b2)});
    }

    // Assigning: a version already a member only moves the member list to it; the list then moves
    // on; removing takes that version out. The lists show the period's versions by default and the
    // colours mark members and versions outside the period.
    void assigningMembers_data() { testdb::addEngineRows(); }
    void assigningMembers()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        // Two of the four versions touch the first quarter of 2011: 401/0 and 411/1. 411/0 ended
        // the day before it began and 412/0 starts in 2012.
        Paragraf("S_PARW", "401", 0, QDate(2000, 1, 1), kOtwarty);
        Paragraf("S_PARW", "411", 0, QDate(2000, 1, 1), QDate(2010, 12, 31));
        Paragraf("S_PARW", "411", 1, QDate(2011, 1, 1), kOtwarty);
        Paragraf("S_PARW", "412", 0, QDate(2012, 1, 1), kOtwarty);
        const int b1 = Grupa(QStringLiteral("W"), QStringLiteral("B1"));
        m_modul->OtworzTabele();
        LogCapture log;
        TfrmGrupyP w(m_modul.get());
        // Leaving the first tab posts the group's pending edit.
        m_modul->tblGrupy()->Edit();
        m_modul->tblGrupy()->FieldByName(QStringLiteral("NAZWA")).SetAsString(QStringLiteral("Bieżące"));
        // Switching the tab must post the edit first, because the label on the second tab shows
        // the group's name and would otherwise differ from what is stored.
        w.Zakladki()->setCurrentIndex(1);
        QCOMPARE(m_modul->tblGrupy()->State(), db::DataSetState::Browse);
        QCOMPARE(w.lblGrupa()->text(), QStringLiteral("B1  Bieżące"));
        db::SqlQuery* p = m_modul->tblParagrafy();
        QCOMPARE(p->RecordCount(), 2); // 401/0 and 411/1 overlap 2011 quarter 1
        QVERIFY(w.btnDodajParagraf()->isEnabled());
        QVERIFY(!w.btnUsunPrzypisanie()->isEnabled());

        p->Locate(QStringLiteral("PAR"), QStringLiteral("411"));
        w.DodajParagraf();
        QVERIFY(w.btnUsunPrzypisanie()->isEnabled());
        // Adding 401 moves the list on to 411, which is already a member. The second call
        // therefore inserts nothing and only places the member list on 411, without any message
        // box.
        p->Locate(QStringLiteral("PAR"), QStringLiteral("401"));
        w.DodajParagraf();
        QCOMPARE(p->FieldByName(QStringLiteral("PAR")).AsString(), QStringLiteral("411"));
        w.DodajParagraf();
        QCOMPARE(Czlonkowie(QStringLiteral("B1")), (QStringList{"401|0", "411|1"}));
        QCOMPARE(m_modul->qrCzlonkowie()->FieldByName(QStringLiteral("PAR")).AsString(), QStringLiteral("411"));
        QVERIFY(log.boxes().asked().isEmpty());

        // The handler is called directly with row 0, which is 401, now a member: grey italic text.
        // Row numbers count from 0 while RecNo counts from 1, hence the RecNo() - 1 further down.
        ui::CellParams c;
        w.dbgParagrafy()->OnGetCellParams(*w.dbgParagrafy(), nullptr, 0, c, false);
        QCOMPARE(c.text, QColor(Qt::gray));
        QVERIFY(c.font.italic());
        w.rbTryb(TdtmGrupyP::Wszystkie)->setChecked(true);
        QCOMPARE(p->RecordCount(), 4);
        p->Locate(QStringLiteral("PAR"), QStringLiteral("412"));
        ui::CellParams z;
        w.dbgParagrafy()->OnGetCellParams(*w.dbgParagrafy(), nullptr, p->RecNo() - 1, z, false);
        // 412/0 starts in 2012, outside the current quarter, so it is yellow even though this mode
        // lists every version.
        QCOMPARE(z.background, QColor(Qt::yellow));
        w.rbTryb(TdtmGrupyP::NaDzien)->setChecked(true);
        // On 1 June 2012 the versions 401/0, 411/1 and 412/0 are valid, which makes three; 411/0
        // had ended in 2010.
        w.edDataListy()->setDate(QDate(2012, 6, 1));
        QCOMPARE(p->RecordCount(), 3);

        // The three-character search over "Paragraf".
        w.OtworzSzukanie(w.dbgParagrafy());
        QVERIFY(w.PoleSzukania());
        // The trailing blank must not spoil the match: "41 " finds 411, the first paragraph that
        // starts with 41.
        w.PoleSzukania()->setText(QStringLiteral("41 "));
        QCOMPARE(p->FieldByName(QStringLiteral("PAR")).AsString(), QStringLiteral("411"));
        QCOMPARE(w.PoleSzukania()->maxLength(), 3);

        m_modul->qrCzlonkowie()->Locate(QStringLiteral("PAR"), QStringLiteral("411"));
        w.UsunPrzypisanie();
        QCOMPARE(Czlonkowie(QStringLiteral("B1")), QStringList{"401|0"});
        // After 411 is gone the remaining member 401 becomes current, so a second call removes it
        // without another Locate. With the list empty the button has nothing to act on and is
        // disabled.
        w.UsunPrzypisanie();
        QVERIFY(!w.btnUsunPrzypisanie()->isEnabled());
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR WHERE ID_GRPAR = ?"), {b1}), 0);

        // The income flow: its own groups (none) and paragraphs, listed for the current period again.
        Paragraf("S_PARD", "097", 0, QDate(2000, 1, 1), kOtwarty);
        // The row was inserted by direct SQL after the module had opened its tables, so the
        // dataset has to read it again.
        m_modul->tblParD()->Refresh();
        w.rbDochody()->setChecked(true);
        // tblParagrafy() returns the dataset of the chosen flow, so the pointer p taken earlier
        // still means the expenditure list and must not be used from here on.
        QCOMPARE(m_modul->tblParagrafy(), m_modul->tblParD());
        QCOMPARE(w.dbgParagrafy()->dataSet(), m_modul->tblParD());
        QVERIFY(w.rbTryb(TdtmGrupyP::BiezacyOkres)->isChecked());
        QVERIFY(m_modul->tblGrupy()->IsEmpty());
        // There is a paragraph to add but no group to add it to, so the button stays disabled.
        QVERIFY(!w.btnDodajParagraf()->isEnabled());
    }

    // The statutory groups from a small file: names, digits, members by the period's version (else
    // the highest), unknown codes skipped, the INI entry and the hidden button; a second run adds
    // nothing and says why.
    void statutoryGroups_data() { testdb::addEngineRows(); }
    void statutoryGroups()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        ParagrafyStatutowe();
        // Code 998 exists in neither paragraph table and must be passed over without stopping the
        // run. The lines left out still create their groups, only without members.
        PlikUstawowy({{1, QStringLiteral("401, 411, 412, 998")}, {14, QStringLiteral("097")}, {16, QStringLiteral("627, 097")}});
        {
            TfrmGrupyP w(m_modul.get());
            // The window is never shown, and isVisible() is false for a child of a window that is
            // not shown. isHidden() tells whether the button itself was hidden.
            QVERIFY(!w.btnDopiszUstawowe()->isHidden());
        }
        LogCapture log;
        log.boxes().queue(mrTak);
        QVERIFY(m_modul->DopiszGrupyUstawowe());
        QCOMPARE(log.boxes().asked().first().tekst, kPytanieUstawowe);
        QCOMPARE(log.boxes().asked().first().domyslny, 1);
        QCOMPARE(log.boxes().last().tytul, QStringLiteral("INFORMACJA"));
        // The question and the closing information are the only boxes: the unknown code 998 raises
        // none.
        QCOMPARE(log.boxes().count(), 2);

        // Ordering by id checks the order of creation as well. B400 and M110 leave out digit 0 and
        // DM10 has only 8 and 9; in each row the PAR4_x flags must agree with PAR4G.
        QCOMPARE(Wiersze(QStringLiteral("SELECT PRZEPLYW, KOD_GRPAR, PAR4G, PAR4_0, PAR4_1, PAR4_8 FROM S_GRPAR ORDER BY ID_GRPAR")),
                 (QStringList{"W|B000|0123456789|T|T|T", "W|B100|0123456789|T|T|T", "W|B110|0123456789|T|T|T",
                              "W|B120|0123456789|T|T|T", "W|B200|0123456789|T|T|T", "W|B300|0123456789|T|T|T",
                              "W|B400|123456789|N|T|T",  "W|B500|0123456789|T|T|T", "W|B600|0123456789|T|T|T",
                              "W|M000|0123456789|T|T|T", "W|M100|0123456789|T|T|T", "W|M110|123456789|N|T|T",
                              "W|M120|0123456789|T|T|T", "D|DB00|0123456789|T|T|T", "D|DM00|0123456789|T|T|T",
                              "D|DM10|89|N|N|T"}));
        // The blank at the end of this name, and of the next, is part of the stored text, so
        // trimming it would break the comparison.
        QCOMPARE(testdb::value(C(), QStringLiteral("SELECT NAZWA FROM S_GRPAR WHERE KOD_GRPAR = 'B500'")).toString(),
                 QStringLiteral("wypłaty z tytułu poręczeń i gwarancji "));
        QCOMPARE(testdb::value(C(), QStringLiteral("SELECT NAZWA FROM S_GRPAR WHERE KOD_GRPAR = 'B600'")).toString(),
                 QStringLiteral("obsługa długu "));
        QCOMPARE(testdb::value(C(), QStringLiteral("SELECT NAZWA FROM S_GRPAR WHERE KOD_GRPAR = 'DM10'")).toString(),
                 QStringLiteral("z dotacji i środków na finansow. wydatków na realizację zadań finansowanych z udziałem środków z art. 5 "
                                "ust. 1 pkt 2 i 3"));
        QCOMPARE(Czlonkowie(QStringLiteral("B000")), (QStringList{"401|0", "411|0", "412|1"}));
        QCOMPARE(Czlonkowie(QStringLiteral("DB00")), QStringList{"097|0"});
        QCOMPARE(Czlonkowie(QStringLiteral("DM10")), (QStringList{"097|0", "627|0"}));
        // Three members in B000, one in DB00 and two in DM10. Paragraph 097 counts twice because
        // it belongs to two groups.
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR")), 6);
        QCOMPARE(WpisIni(), QStringLiteral("OK"));
        {
            TfrmGrupyP w(m_modul.get());
            QVERIFY(w.btnDopiszUstawowe()->isHidden());
        }

        ini::writeString(m_konfiguracja.PlikIni, QStringLiteral("Settings"), QStringLiteral("GrPar2010"), QString());
        // Drops the boxes of the first run, so the list below holds only what the second run says.
        log.clear();
        log.boxes().queue(mrTak);
        // Finding everything already present is not a failure: the result is still true, and the
        // row counts below stay at 16 and 6.
        QVERIFY(m_modul->DopiszGrupyUstawowe());
        const QStringList pytania = Teksty(log.boxes());
        QVERIFY(pytania.contains(QStringLiteral("Grupa o kodzie B000 już istnieje!")));
        QVERIFY(pytania.contains(QStringLiteral("Dla grupy o kodzie B000 już istnieją wpisy!")));
        QVERIFY(pytania.contains(QStringLiteral("Dla grupy o kodzie DM10 już istnieją wpisy!")));
        // B100 had an empty line in the file and so has no members, which is why only its
        // existence may be reported.
        QVERIFY(!pytania.contains(QStringLiteral("Dla grupy o kodzie B100 już istnieją wpisy!")));
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM S_GRPAR")), 16);
        QCOMPARE(Ile(QStringLiteral("SELECT COUNT(*) FROM GRUPYPAR")), 6);
    }

    // Declined, a missing file, or a member refused midway: both tables and the INI entry as before.
    void statutoryGroupsAllOrNothing_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("przypadek");
        for (const char* e : {"sqlite", "firebird"})
            for (const char* p : {"declined", "missing file", "refused member"})
                QTest::addRow("%s: %s", e, p) << QString::fromLatin1(e) << QString::fromLatin1(p);
    }
    void statutoryGroupsAllOrNothing()
    {
        QFETCH(QString, engine);
        QFETCH(QString, przypadek);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        ParagrafyStatutowe();
        // A group and member of the test's own make the starting state non-empty, so an undo that
        // simply emptied the tables would be noticed.
        const int wlasna = Grupa(QStringLiteral("W"), QStringLiteral("X1"));
        Czlonek(wlasna, QStringLiteral("401"), 0);
        // The value "nie" differs from both "OK" and the "<brak>" default, so writing the entry or
        // removing it would show.
        ini::writeString(m_konfiguracja.PlikIni, QStringLiteral("Settings"), QStringLiteral("GrPar2010"), QStringLiteral("nie"));
        const QStringList grupyPrzed = Wiersze(QStringLiteral("SELECT * FROM S_GRPAR"));
        const QStringList czlonkowiePrzed = Wiersze(QStringLiteral("SELECT * FROM GRUPYPAR"));
        const QByteArray katalogDanych = qgetenv("TERAVO_DATA_DIR");
        QTemporaryDir pustyKatalog;
        // Start has already deleted the fixture from the configured directory, and the variable
        // now points at an empty one, so the file is found in neither place.
        if (przypadek == QLatin1String("missing file"))
            qputenv("TERAVO_DATA_DIR", pustyKatalog.path().toLocal8Bit());
        else
            PlikUstawowy({{1, QStringLiteral("401, 411")}, {14, QStringLiteral("097, 627")}});
        // 627 is the last code in the file, after 401, 411 and 097, so whatever was written for
        // the earlier ones has to be undone.
        if (przypadek == QLatin1String("refused member"))
            ZablokujParagraf(QStringLiteral("627"));
        LogCapture log;
        log.boxes().queue(przypadek == QLatin1String("declined") ? mrNie : mrTak);
        const bool wynik = m_modul->DopiszGrupyUstawowe();
        // Restored before the first check, because a failing QVERIFY returns from the test at once
        // and would leave the changed variable to later tests.
        if (przypadek == QLatin1String("missing file"))
            qputenv("TERAVO_DATA_DIR", katalogDanych);
        QVERIFY(!wynik);
        // Declining is the user's choice, so the error box and the log entry are demanded only in
        // the other two cases.
        if (przypadek != QLatin1String("declined")) {
            QCOMPARE(log.boxes().last().tytul, QStringLiteral("BŁĄD"));
            QVERIFY(log.log().contains(QStringLiteral("DopiszGrupyUstawowe")));
        }
        // SELECT * compares every column, so a changed flag or name in the existing row would be
        // noticed as well as an added row.
        QCOMPARE(Wiersze(QStringLiteral("SELECT * FROM S_GRPAR")), grupyPrzed);
        QCOMPARE(Wiersze(QStringLiteral("SELECT * FROM GRUPYPAR")), czlonkowiePrzed);
        QCOMPARE(WpisIni(), QStringLiteral("nie"));
    }

    // Without the right nothing opens; with it the window shows and its module goes afterwards.
    void openerRight_data()
    {
        QTest::addColumn<bool>("prawo");
        QTest::newRow("without Modyfikacja") << false;
        QTest::newRow("with Modyfikacja") << true;
    }
    void openerRight()
    {
        QFETCH(bool, prawo);
        Start(QStringLiteral("sqlite"));
        // The opener creates a module of its own, so the one built by Start has to go first.
        m_modul.reset();
        Uzytkownik(prawo ? QStringList{QStringLiteral("Modyfikacja")} : QStringList{QStringLiteral("Wszystkie QV")});
        bool pokazane = false;
        // Queued before the call because the window may keep control until it is closed. The timer
        // fires as soon as an event loop runs, finds the visible window and accepts it. Without
        // the right no window appears, and the timer fires in processEvents() below at the latest,
        // while the captured local is still alive.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* okno = qobject_cast<TfrmGrupyP*>(w); okno && okno->isVisible()) {
                    // Checked while the window is up: the module must exist at that moment,
                    // whereas the last line of the test requires it to be gone.
                    pokazane = dtmGrupyP != nullptr;
                    okno->accept();
                }
        });
        QCOMPARE(OtworzGrupyP(), prawo);
        QCoreApplication::processEvents();
        QCOMPARE(pokazane, prawo);
        QVERIFY(!dtmGrupyP);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the generated .moc has to be included after
// it or the meta-object code is missing at link time.
TERAVO_TEST_MAIN(tst_ParagraphGroups, Widgets);
#include "tst_paragraph_groups.moc"
