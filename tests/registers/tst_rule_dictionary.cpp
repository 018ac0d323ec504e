// The editor of the sibling program's rules in a commune's database: the list of both tables'
// editable rules and its colours, switching a rule off and on for dates through the window, the
// first edit's backup kept over later edits, the restore, a save the database refuses midway, the
// refused close during an edit, and the opener's right with the counted module.

#include "TestMain.h"
#include "BazaRejestrowTestowa.h"
#include "LogCapture.h"

#include "core/services/Zegar.h"
#include "registers/rule_dictionary/dmEdycjaSlowBledow.h"
#include "registers/rule_dictionary/fmEdycjaSlowBledow.h"

#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/FieldBinders.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace rejestrytest;

namespace slownikbledowtest {

const QDate kDzisiaj(2011, 4, 15);
const QColor kCiemnoszary(128, 128, 128);
const QColor kJasnoszary(210, 210, 210);
const QColor kBialy(255, 255, 255);

// The current state: a commune ("G"), 2011 quarter 1.
void StanBiezacy()
{
    db::MemTable* m = dtmMainQV->MemMain();
    if (m->IsEmpty())
        m->Append();
    else
        m->Edit();
    m->FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("11"));
    m->FieldByName(QStringLiteral("OKRES")).SetAsString(QStringLiteral("1"));
    m->FieldByName(QStringLiteral("DPOCZ")).SetAsDate(QDate(2011, 1, 1));
    m->FieldByName(QStringLiteral("DKON")).SetAsDate(QDate(2011, 3, 31));
    m->FieldByName(QStringLiteral("TYPVEK")).SetAsString(QStringLiteral("G"));
    m->Post();
}

void Regula(const char* tabela, const char* typspr, const char* pole, int kolejn, const char* funkcja, const char* sprawozdan,
            const char* typ, const char* uwagi, const char* moznaEdytowac = "T")
{
    C()->exec(QStringLiteral("INSERT INTO %1 (TYPSPR, POLE, KOLEJN, FUNKCJA, POLEOPIS, TRESC, SPRAWOZDAN, TYP, UWAGI, PRZEKAZ, ZRODLO, "
                             "DPOCZ, DKON, MOZNAEDYTOWAC, BYLOEDYTOWANE, WYRAZENIE) VALUES (?, ?, ?, ?, 'opis', 'treść reguły', ?, ?, ?, "
                             "'1', 'RIO', ?, ?, ?, 'N', 'A > B')")
                  .arg(QString::fromLatin1(tabela)),
              {QString::fromLatin1(typspr), QString::fromLatin1(pole), kolejn, QString::fromLatin1(funkcja), QString::fromLatin1(sprawozdan),
               QString::fromLatin1(typ), QString::fromUtf8(uwagi), QDate(2000, 1, 1), kOtwarty, QString::fromLatin1(moznaEdytowac)});
}

// One rule's values an edit or a restore touches, and the backup columns.
QStringList Stan(const char* tabela, const char* pole)
{
    return Wiersze(QStringLiteral("SELECT SPRAWOZDAN, TYP, DPOCZ, DKON, UWAGI, BYLOEDYTOWANE, KTOEDYTOWAL, DATAEDYCJI, S_SPRAWOZDAN, S_TYP, "
                                  "S_DPOCZ, S_DKON, S_UWAGI, S_PRZEKAZ, S_ZRODLO FROM %1 WHERE POLE = ?")
                       .arg(QString::fromLatin1(tabela)),
                   {QString::fromLatin1(pole)});
}

// A refusal of the edit itself (the columns only the edit writes), after the backup went through.
void ZablokujEdycje()
{
    if (C()->isServer()) {
        C()->exec(QStringLiteral("CREATE EXCEPTION E_TEST_BLEDY 'odmowa'"));
        C()->exec(QStringLiteral("CREATE TRIGGER T_TEST_BLEDY FOR S_BLEDYPL ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN "
                                 "IF (NEW.KTOEDYTOWAL IS DISTINCT FROM OLD.KTOEDYTOWAL) THEN EXCEPTION E_TEST_BLEDY; END"));
    } else {
        C()->exec(QStringLiteral("CREATE TRIGGER T_TEST_BLEDY BEFORE UPDATE OF KTOEDYTOWAL ON S_BLEDYPL BEGIN SELECT RAISE(ABORT, 'odmowa'); END"));
    }
}

void OdblokujEdycje()
{
    if (!dtmMainQV)
        return;
    try {
        C()->exec(QStringLiteral("DROP TRIGGER T_TEST_BLEDY"));
        if (C()->isServer())
            C()->exec(QStringLiteral("DROP EXCEPTION E_TEST_BLEDY"));
    } catch (...) {
    }
}

QColor Tlo(TfrmEdycjaSlowBledow& w)
{
    ui::CellParams p;
    w.dbgSlownik()->OnGetCellParams(*w.dbgSlownik(), nullptr, w.dbgSlownik()->dataSet()->RecNo() - 1, p, false);
    return p.background;
}

bool Przejdz(TdtmEdycjaSlowBledow& m, int slownik, const char* pole)
{
    return m.qrSlownik()->Locate(QStringLiteral("SLOWNIK;POLE"), QVariantList{slownik, QString::fromLatin1(pole)});
}

} // namespace slownikbledowtest

using namespace slownikbledowtest;

class tst_RuleDictionary : public QObject {
    Q_OBJECT

    std::unique_ptr<TdtmEdycjaSlowBledow> m_modul;
    std::unique_ptr<TfrmUwagi> m_uwagi;

    void Start(const QString& engine)
    {
        m_modul.reset();
        Przygotuj(engine);
        OdblokujEdycje();
        C()->exec(QStringLiteral("DELETE FROM S_BLEDY"));
        C()->exec(QStringLiteral("DELETE FROM S_BLEDYPL"));
        StanBiezacy();
        UstawDzisiaj(kDzisiaj);
        Uzytkownik({QStringLiteral("Modyfikacja")});
        // The same rule in both tables, a rule of an odd type, rules that show the order, and one
        // delivered as not editable.
        Regula("S_BLEDY", "D", "P1", 1, "F_A", "GMPWZ", "B", "uwaga ą");
        Regula("S_BLEDYPL", "D", "P1", 1, "F_A", "GMPWZ", "B", "uwaga ą");
        Regula("S_BLEDY", "D", "P2", 2, "F_B", "MPG", "X", "");
        Regula("S_BLEDYPL", "D", "A9", 5, "F_C", "GM", "O", "");
        Regula("S_BLEDY", "A", "Z1", 9, "F_D", "W", "K", "");
        Regula("S_BLEDY", "D", "P3", 0, "F_E", "GMPWZ", "B", "", "N");
        m_modul = std::make_unique<TdtmEdycjaSlowBledow>(C());
        m_uwagi = std::make_unique<TfrmUwagi>();
    }

private slots:
    void cleanup()
    {
        m_uwagi.reset();
        m_modul.reset();
        OdblokujEdycje();
        UstawDzisiaj(QDate());
    }
    void cleanupTestCase() { Zakoncz(); }

    // The editable rules of both tables in TYPSPR, KOLEJN, POLE, SLOWNIK order; the kind letter
    // taken out wherever it stands and added once; a rule of another kind dark grey; an odd type
    // shows no type and is saved empty.
    void listAndKindLetter_data() { testdb::addEngineRows(); }
    void listAndKindLetter()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        TfrmEdycjaSlowBledow w(m_modul.get(), m_uwagi.get());
        db::SqlQuery* l = m_modul->qrSlownik();
        QStringList lista;
        for (l->First(); !l->Eof(); l->Next())
            lista << QStringLiteral("%1|%2|%3|%4").arg(l->FieldByName(QStringLiteral("TYPSPR")).AsString(), l->FieldByName(QStringLiteral("POLE")).AsString(),
                                                      l->FieldByName(QStringLiteral("KOLEJN")).AsString(), l->FieldByName(QStringLiteral("SLOWNIK")).AsString());
        QCOMPARE(lista, (QStringList{"A|Z1|9|1", "D|P1|1|1", "D|P1|1|2", "D|P2|2|1", "D|A9|5|2"}));

        QCOMPARE(m_modul->UsunTypJednostki(QStringLiteral("GMGPG")), QStringLiteral("MP"));
        QCOMPARE(m_modul->DodajTypJednostki(QStringLiteral("MP")), QStringLiteral("MPG"));
        QCOMPARE(m_modul->DodajTypJednostki(QStringLiteral("MGP")), QStringLiteral("MGP"));

        l->First();
        QVERIFY(m_modul->KontrolaWylaczona());
        QVERIFY(w.chkWylacz()->isChecked() && !w.chkWlacz()->isChecked());
        QCOMPARE(Tlo(w), kCiemnoszary);

        QVERIFY(Przejdz(*m_modul, 1, "P2"));
        QCOMPARE(Tlo(w), kBialy);
        QVERIFY(!w.chkWylacz()->isChecked() && w.chkWlacz()->isChecked());
        for (auto t : {TfrmEdycjaSlowBledow::Ostrzezenie, TfrmEdycjaSlowBledow::Blad, TfrmEdycjaSlowBledow::BladKrytyczny})
            QVERIFY(!w.rbTyp(t)->isChecked());
        w.btnEdytuj()->click();
        w.btnZapisz()->click();
        QVERIFY(!w.Zajety());
        QCOMPARE(Wiersze(QStringLiteral("SELECT '[' || COALESCE(TYP, '') || ']', SPRAWOZDAN FROM S_BLEDY WHERE POLE = 'P2'")), QStringList{"[]|MPG"});
    }

    // Switching off, then on for dates with another type and notes, then restoring the delivered
    // rule; the same rule of the other table and a rule never edited stay as they are.
    void editAndRestore_data() { testdb::addEngineRows(); }
    void editAndRestore()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        const QStringList dostarczona = Stan("S_BLEDYPL", "P1");
        QCOMPARE(dostarczona, QStringList{"GMPWZ|B|2000-01-01|2080-12-31|uwaga ą|N|||||||||"});
        const QStringList bledyPrzed = Wiersze(QStringLiteral("SELECT * FROM S_BLEDY ORDER BY POLE"));
        LogCapture log;
        TfrmEdycjaSlowBledow w(m_modul.get(), m_uwagi.get());
        QVERIFY(Przejdz(*m_modul, 2, "P1"));
        QCOMPARE(Tlo(w), kBialy);
        QVERIFY(w.rbTyp(TfrmEdycjaSlowBledow::Blad)->isChecked());
        QCOMPARE(w.memUwagiReguly()->toPlainText(), QStringLiteral("uwaga ą"));
        QVERIFY(!w.chkWylacz()->isEnabled());

        w.btnEdytuj()->click();
        QVERIFY(w.Zajety() && w.chkWylacz()->isEnabled() && !w.dbgSlownik()->isEnabled());
        w.chkWylacz()->click();
        QVERIFY(!w.chkWlacz()->isChecked());
        w.btnZapisz()->click();
        QVERIFY(!w.Zajety() && w.dbgSlownik()->isEnabled());
        QCOMPARE(Stan("S_BLEDYPL", "P1"),
                 QStringList{"MPWZ|B|2000-01-01|2080-12-31|uwaga ą|T|U1|2011-04-15|GMPWZ|B|2000-01-01|2080-12-31|uwaga ą|1|RIO"});
        QCOMPARE(m_modul->qrSlownik()->FieldByName(QStringLiteral("SLOWNIK")).AsInteger(), 2);
        QCOMPARE(Tlo(w), kCiemnoszary);
        QVERIFY(w.chkModyfikowany()->isChecked());

        // The second edit: on for 2012 only, a critical error, new notes typed in "Uwagi".
        UstawDzisiaj(kDzisiaj.addDays(1));
        w.btnEdytuj()->click();
        w.chkWlacz()->click();
        QVERIFY(!w.chkWylacz()->isChecked());
        w.edDataOd()->setDate(QDate(2012, 1, 1));
        w.edDataDo()->setDate(QDate(2012, 12, 31));
        w.rbTyp(TfrmEdycjaSlowBledow::BladKrytyczny)->setChecked(true);
        w.OknoUwag()->UstawTekst(QStringLiteral("tylko w 2012 r."));

        // Closing now is refused until the edit is saved or cancelled.
        w.show();
        w.btnZamknij()->click();
        QVERIFY(w.isVisible());
        QCOMPARE(log.boxes().last().tekst, QStringLiteral("Przed zamknięciem formularza należy zapisać lub anulować wprowadzone \r\nzmiany."));
        QCOMPARE(log.boxes().last().rodzaj, 0x2);

        w.btnZapisz()->click();
        QCOMPARE(Stan("S_BLEDYPL", "P1"),
                 QStringList{"MPWZG|K|2012-01-01|2012-12-31|tylko w 2012 r.|T|U1|2011-04-16|GMPWZ|B|2000-01-01|2080-12-31|uwaga ą|1|RIO"});
        QCOMPARE(Tlo(w), kJasnoszary);

        // Restoring brings the delivered rule back and clears the editor and the day.
        w.btnPrzywroc()->click();
        QCOMPARE(Stan("S_BLEDYPL", "P1"),
                 QStringList{"GMPWZ|B|2000-01-01|2080-12-31|uwaga ą|N|||GMPWZ|B|2000-01-01|2080-12-31|uwaga ą|1|RIO"});
        QCOMPARE(Tlo(w), kBialy);
        QVERIFY(!w.chkModyfikowany()->isChecked());

        // A rule never edited is left as delivered.
        QVERIFY(Przejdz(*m_modul, 1, "P1"));
        w.btnPrzywroc()->click();
        QCOMPARE(Wiersze(QStringLiteral("SELECT * FROM S_BLEDY ORDER BY POLE")), bledyPrzed);
        w.btnZamknij()->click();
        QVERIFY(!w.isVisible());
        QCOMPARE(log.boxes().count(), 1);
    }

    // The edit refused after the backup went through: the rule stays as delivered, the failure is
    // reported, and the window keeps the edit to be cancelled.
    void refusedSaveKeepsRule_data() { testdb::addEngineRows(); }
    void refusedSaveKeepsRule()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Start(engine);
        const QStringList przed = Wiersze(QStringLiteral("SELECT * FROM S_BLEDYPL ORDER BY POLE"));
        ZablokujEdycje();
        LogCapture log;
        TfrmEdycjaSlowBledow w(m_modul.get(), m_uwagi.get());
        QVERIFY(Przejdz(*m_modul, 2, "P1"));
        w.btnEdytuj()->click();
        w.chkWylacz()->click();
        w.btnZapisz()->click();
        QCOMPARE(Wiersze(QStringLiteral("SELECT * FROM S_BLEDYPL ORDER BY POLE")), przed);
        QCOMPARE(log.boxes().last().tytul, QStringLiteral("BŁĄD"));
        QVERIFY(log.log().contains(QStringLiteral("TdtmEdycjaSlowBledow.ZapiszZmiany")));
        QVERIFY(w.Zajety() && w.chkWylacz()->isChecked());
        w.btnAnuluj()->click();
        QVERIFY(!w.Zajety() && !w.chkWylacz()->isChecked());
    }

    // Without the right nothing opens; with it the window shows over the counted module, which
    // goes when its last user releases it.
    void openerAndModule_data()
    {
        QTest::addColumn<bool>("prawo");
        QTest::newRow("without Modyfikacja") << false;
        QTest::newRow("with Modyfikacja") << true;
    }
    void openerAndModule()
    {
        QFETCH(bool, prawo);
        Start(QStringLiteral("sqlite"));
        m_modul.reset();
        C()->exec(QStringLiteral("DELETE FROM RIGHTS"));
        Uzytkownik(prawo ? QStringList{QStringLiteral("Modyfikacja")} : QStringList{QStringLiteral("Wszystkie QV")});
        bool pokazane = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* okno = qobject_cast<TfrmEdycjaSlowBledow*>(w); okno && okno->isVisible()) {
                    pokazane = dtmEdycjaSlowBledow && okno->dbgSlownik()->dataSet()->RecordCount() == 5;
                    okno->reject();
                }
        });
        QCOMPARE(OtworzEdycjaSlowBledow(), prawo);
        QCoreApplication::processEvents();
        QCOMPARE(pokazane, prawo);
        QVERIFY(!dtmEdycjaSlowBledow);

        QVERIFY(UtworzModulEdycjaSlowBledow());
        TdtmEdycjaSlowBledow* pierwszy = dtmEdycjaSlowBledow;
        QVERIFY(UtworzModulEdycjaSlowBledow());
        QCOMPARE(dtmEdycjaSlowBledow, pierwszy);
        QCOMPARE(pierwszy->TypJednostki(), QStringLiteral("G"));
        QVERIFY(ZwolnijModulEdycjaSlowBledow());
        QCOMPARE(dtmEdycjaSlowBledow, pierwszy);
        QVERIFY(ZwolnijModulEdycjaSlowBledow());
        QVERIFY(!dtmEdycjaSlowBledow);
    }
};

TERAVO_TEST_MAIN(tst_RuleDictionary, Widgets);
#include "tst_rule_dictionary.moc"
