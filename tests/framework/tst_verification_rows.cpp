// The row-by-row run of the verification module: the answers of the rule functions split into
// sides, one error per answer (a classification field's error once per classification), the hooks,
// a function failing half-way, and the main window's recount of a stored Rb-PDP report.

#include "TestMain.h"
#include "WeryfikacjaFixture.h"

#include "framework/verification/Blady.h"
#include "mainform/MainForm.h"

#include "platform/db/datasets/SqlQuery.h"
#include "platform/script/Interpreter.h"

#include <QProgressBar>
#include <QSqlQuery>
#include <QTest>

using weryfikacja::Regula;
using weryfikacja::Weryfikacja;

namespace {

// Rb-PDP rows of a version: A1WP and U1 decide what the fixture functions answer.
void WierszeP(const Weryfikacja& w, int id, const QList<std::pair<double, double>>& wiersze)
{
    // No year is passed here, so the rows take the fixture's default year; a test that wants a row
    // outside the report's period calls Wiersz itself with a year.
    for (const auto& [a1wp, u1] : wiersze)
        w.Wiersz(QStringLiteral("QVP2"), id, {"A1WP", "U1"}, {a1wp, u1});
}

// The first of the two scripts. P_ROZNE answers in full for A1WP above 100. P_JEDEN's ' x ' is
// three characters but one once trimmed, so it must not count as an error. P_DZIAL answers for a
// negative U1, with a left side that is no number and a blank source. P_OBA1 answers here, while
// P_OBA2 is empty.
const char kSkryptP[] =
    "function START_P: String;\nbegin\n  Result := 'ok';\nend;\n"
    "function P_ROZNE(s: String): String;\nbegin\n"
    "  if DataModule1QV.P2.DataSet.FieldByName('A1WP').AsFloat > 100 then Result := '120#100#<=#RIO' else Result := '';\nend;\n"
    "function P_JEDEN(s: String): String;\nbegin\n  Result := ' x ';\nend;\n"
    "function P_OBA1(s: String): String;\nbegin\n  Result := '1#2#=#';\nend;\n"
    "function P_OBA2(s: String): String;\nbegin\n  Result := '';\nend;\n"
    "function P_DZIAL(s: String): String;\nbegin\n"
    "  if DataModule1QV.P2.DataSet.FieldByName('U1').AsFloat < 0 then Result := 'abc#12#>=# ' else Result := '';\nend;\n";
// The second script defines the same two P_OBA functions with the answers swapped. If the second
// answer is the one that counts, P_OBA2 gives an error in each row and P_OBA1 gives none.
const char kTeravoP[] = "function P_OBA1(s: String): String;\nbegin\n  Result := '';\nend;\n"
                        "function P_OBA2(s: String): String;\nbegin\n  Result := '3#4#=#';\nend;\n";

// Typ decides which counter an error goes to. In the counters read back below, the first number
// takes the errors of the rules other than "O", the second those of "K" alone and the third those
// of "O". An error of P_DZIAL therefore raises both the first and the second.
void RegulyP(const Weryfikacja& w)
{
    // The rule names source X while the function's answer names RIO, so the stored error shows
    // which of the two wins.
    w.Dodaj({.Typspr = QStringLiteral("P"), .Kolejn = 1, .Funkcja = QStringLiteral("P_ROZNE"), .Zrodlo = QStringLiteral("X")});
    w.Dodaj({.Typspr = QStringLiteral("P"), .Kolejn = 2, .Funkcja = QStringLiteral("P_JEDEN")});
    w.Dodaj({.Typspr = QStringLiteral("P"), .Kolejn = 3, .Funkcja = QStringLiteral("P_OBA1")});
    w.Dodaj({.Typspr = QStringLiteral("P"), .Kolejn = 4, .Funkcja = QStringLiteral("P_OBA2"), .Typ = QStringLiteral("O")});
    w.Dodaj({.Typspr = QStringLiteral("P"), .Pole = QStringLiteral("dzial"), .Kolejn = 5, .Funkcja = QStringLiteral("P_DZIAL"),
             .Typ = QStringLiteral("K")});
    // START_P is listed as a row rule on purpose: it answers 'ok', two characters, and would show
    // up as an error for each row if the module called it there.
    w.Dodaj({.Typspr = QStringLiteral("P"), .Kolejn = 6, .Funkcja = QStringLiteral("START_P")});
}

// An Rb-PDP report with these rows under the rules and scripts above; its IDSPRAW.
int RaportP(const Weryfikacja& w, const QList<std::pair<double, double>>& wiersze)
{
    // Scripts and rules are stored first, then the header, because the rows need the IDSPRAW that
    // Naglowek returns.
    w.Skrypty(QString::fromUtf8(kSkryptP), QString::fromUtf8(kTeravoP));
    RegulyP(w);
    const int id = w.Naglowek(QStringLiteral("P"));
    WierszeP(w, id, wiersze);
    return id;
}

} // namespace

// The tests that touch a database take an engine name from their _data slot, run once per engine
// and skip an engine that is unavailable. Each of them builds its own Weryfikacja, with its own
// scripts, rules and reports.
class TestVerificationRows : public QObject {
    Q_OBJECT

private slots:
    void splitsAnswers_data()
    {
        QTest::addColumn<QString>("wynik");
        QTest::addColumn<double>("lewa");
        QTest::addColumn<double>("prawa");
        QTest::addColumn<QString>("operator_");
        QTest::addColumn<QString>("zrodlo");
        // The parts stand in a fixed order: left side, right side, operator, source. Parts that
        // are absent at the end stay empty, as in the next row, where "abc#12" gives 0, 12 and two
        // empty texts.
        QTest::newRow("all parts") << "120#100#<=#RIO" << 120.0 << 100.0 << "<=" << "RIO";
        QTest::newRow("left not a number") << "abc#12" << 0.0 << 12.0 << "" << "";
        QTest::newRow("zero sides") << "0#0" << 0.0 << 0.0 << "" << "";
        QTest::newRow("decimal comma, left trimmed") << " 1,5 #2,25#=#X" << 1.5 << 2.25 << "=" << "X";
        QTest::newRow("decimal point does not convert") << "1.5#2" << 0.0 << 2.0 << "" << "";
        QTest::newRow("after a fourth # dropped") << "1#2#>#RIO#reszta" << 1.0 << 2.0 << ">" << "RIO";
        QTest::newRow("negative") << "-0,01#0" << -0.01 << 0.0 << "" << "";
    }
    void splitsAnswers()
    {
        QFETCH(QString, wynik);
        QFETCH(double, lewa);
        QFETCH(double, prawa);
        QFETCH(QString, operator_);
        QFETCH(QString, zrodlo);
        // QCOMPARE on doubles allows a tiny relative difference, which suits values such as -0.01,
        // but an expected zero has to be exactly zero.
        const TDataModule1QV::Wynik w = TDataModule1QV::RozbierzWynik(wynik);
        QCOMPARE(w.Lewa, lewa);
        QCOMPARE(w.Prawa, prawa);
        QCOMPARE(w.Operator, operator_);
        QCOMPARE(w.Zrodlo, zrodlo);
    }

    // The error container as the scripts use it: sixteen lists and a count; assigning a list copies
    // its lines.
    void errorContainer()
    {
        // The interpreter gets the same shared object that the test keeps, so the changes made by
        // the script can be read directly from blady afterwards.
        auto blady = std::make_shared<TBlady>();
        script::Interpreter in;
        in.RegisterObject(QStringLiteral("BledyOnline"), blady);
        // BladOpis holds 'stary' before the assignment, so finding just D and W in it afterwards
        // proves that the lines are replaced and not appended. The result is the count of a list
        // the script leaves alone, hence 0.
        in.LoadSource(QStringLiteral("function Zbierz: Integer;\nbegin\n"
                                     "  BledyOnline.BladForm.Add('D');\n  BledyOnline.BladForm.Add('W');\n"
                                     "  BledyOnline.BladOpis.Add('stary');\n"
                                     "  BledyOnline.BladOpis := BledyOnline.BladForm;\n"
                                     "  BledyOnline.BladIlosc := BledyOnline.BladForm.Count;\n"
                                     "  Result := BledyOnline.BladZrodlo.Count;\nend;\n"));
        in.Compile();
        QCOMPARE(in.Call(QStringLiteral("Zbierz")).toInt(), 0);
        QCOMPARE(*blady->Lista(QStringLiteral("BladOpis")), (QStringList{"D", "W"}));
        QCOMPARE(blady->BladIlosc, quint16(2));
        QCOMPARE(int(TBlady::NazwyList().size()), 16);
        for (const char* nazwa : TBlady::NazwyList())
            QVERIFY(blady->Lista(QString::fromLatin1(nazwa)));
        // The count is a 16-bit field with 65535 as its largest value. 70000 has to raise an error
        // in the script; wrapped round, it would silently become 4464.
        in.LoadSource(QStringLiteral("procedure Za;\nbegin\n  BledyOnline.BladIlosc := 70000;\nend;\n"));
        in.Compile();
        QVERIFY_THROWS_EXCEPTION(script::RuntimeError, in.Call(QStringLiteral("Za")));
    }

    // The stored rows of each row-by-row type reach its rule when nobody bound them (the recount):
    // the program's own tables, PRBN with its four-digit year, PRBZ with QVPRBZF beside QVPRBZE.
    void storedRowsOfEachType_data() { testdb::addEngineRows(); }
    void storedRowsOfEachType()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        struct Przypadek {
            const char* typ;
            const char* tabela;
            const char* zrodlo;
            const char* pole;
            const char* rok;
        };
        // Types whose field is IDSPRAW have the rule answer with the report's own number, which
        // shows that the row belongs to this report. The others read an amount, stored as 12.5.
        // The last column is the year in the form the table keeps it, two or four digits.
        const Przypadek przypadki[] = {{"F", "QVF2", "F2", "IDSPRAW", "11"},          {"U", "QVU2", "U2", "IDSPRAW", "11"},
                                       {"Z", "QVZ2", "Z2", "E12KF", "11"},            {"ST", "QVRBST", "ST", "IDSPRAW", "11"},
                                       {"PRBN", "QVPRBN", "PRBN", "IDSPRAW", "2011"}, {"PRBZ", "QVPRBZE", "PRBZ", "F1", "2011"}};
        QString skrypt;
        for (const Przypadek& p : przypadki) {
            // One function per type, reading its own data source by name. For an amount the left
            // side must reach the splitter as "12,5", since a decimal point would be read as 0 and
            // the comparison with 12.5 below would fail.
            skrypt += QStringLiteral("function R_%1(s: String): String;\nbegin\n"
                                     "  Result := FloatToStr(DataModule1QV.%2.DataSet.FieldByName('%3').AsFloat) + '#0#=#';\nend;\n")
                          .arg(QLatin1String(p.typ), QLatin1String(p.zrodlo), QLatin1String(p.pole));
            w.Dodaj({.Typspr = QString::fromLatin1(p.typ), .Funkcja = QStringLiteral("R_") + QLatin1String(p.typ)});
        }
        w.Skrypty(skrypt, QString());
        for (const Przypadek& p : przypadki) {
            const int id = w.Naglowek(QString::fromLatin1(p.typ));
            // True when the rule reads an amount; then 12.5 is stored and expected, otherwise
            // nothing is stored besides the keys and the report's number is expected.
            const bool kwota = qstrcmp(p.pole, "IDSPRAW") != 0;
            // The QVPRBZE row is stored without any amount and F1 exists just in the QVPRBZF row,
            // so the rule can see 12.5 only if the module's query brings the two tables together.
            if (qstrcmp(p.typ, "PRBZ") == 0) {
                w.Wiersz(QStringLiteral("QVPRBZE"), id, {}, {}, QString::fromLatin1(p.rok));
                w.Wiersz(QStringLiteral("QVPRBZF"), id, {"F1"}, {12.5}, QString::fromLatin1(p.rok));
            } else {
                w.Wiersz(QString::fromLatin1(p.tabela), id, kwota ? QStringList{p.pole} : QStringList{},
                         kwota ? QVariantList{12.5} : QVariantList{}, QString::fromLatin1(p.rok));
            }
            // The answer is longer than one character even for a correct sum, so the run counts an
            // error and returns false. The type is passed as the message to show which round of
            // the loop failed.
            QVERIFY2(!w.Sprawdz(id, QString::fromLatin1(p.typ)), p.typ);
            const double lewa = testdb::value(w.Baza(), QStringLiteral("SELECT LEWA FROM QVBLEDY WHERE IDSPRAW = ?"), {id}).toDouble();
            QCOMPARE(lewa, kwota ? 12.5 : double(id));
        }
    }

    // Each answer longer than one character is one error; both scripts run a function they both
    // define and the second answer counts; a classification field's error is written once per
    // classification and counted per row; START functions never run per row.
    void rowAnswersBecomeErrors_data() { testdb::addEngineRows(); }
    void rowAnswersBecomeErrors()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        // Row one sets off P_ROZNE and P_DZIAL, row two P_DZIAL alone, and the last two neither;
        // P_OBA2 answers in all four.
        const int id = RaportP(w, {{150, -1}, {0, -2}, {0, 0}, {0, 0}});
        const int inny = w.Naglowek(QStringLiteral("P"), 1);
        WierszeP(w, inny, {{150, -1}});
        // With 500 and -5 this row would add one error each to P_ROZNE and P_DZIAL, so the
        // counters below would show it if the year were not respected.
        w.Wiersz(QStringLiteral("QVP2"), id, {"A1WP", "U1"}, {500, -5}, QStringLiteral("10"));  // another year
        // An error left over from an earlier run. The list of functions below has no place for it,
        // so the new run has to remove it.
        w.StaryBlad(id);

        QVERIFY(!w.Sprawdz(id, QStringLiteral("P")));
        // One P_ROZNE and two P_DZIAL make 3, P_DZIAL alone makes 2, and P_OBA2 in four rows makes
        // 4.
        QCOMPARE(w.Liczniki(id), (QList<int>{3, 2, 4}));
        QSqlQuery q = w.Baza()->exec(QStringLiteral("SELECT FUNKCJA, COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? GROUP BY FUNKCJA ORDER BY FUNKCJA"),
                                     {id});
        QStringList zapisane;
        while (q.next())
            zapisane << q.value(0).toString() + QLatin1Char('=') + q.value(1).toString();
        // P_DZIAL was counted for two rows but is stored once, because of its classification.
        // P_JEDEN, P_OBA1 and START_P are absent, each for its own reason: one character after
        // trimming, an empty second answer, and a hook's name.
        QCOMPARE(zapisane, (QStringList{"P_DZIAL=1", "P_OBA2=4", "P_ROZNE=1"}));
        q = w.Baza()->exec(QStringLiteral("SELECT LEWA, PRAWA, OPERATOR, ZRODLO, ROZNICA, KTO, FORM, POLE FROM QVBLEDY "
                                          "WHERE IDSPRAW = ? AND FUNKCJA = 'P_ROZNE'"),
                           {id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 120.0);
        QCOMPARE(q.value(1).toDouble(), 100.0);
        // The source RIO from the answer replaces the rule's X. KTO is "VEK" for a run started
        // this way, whereas the main window's recount writes "QV".
        QCOMPARE(QStringList({q.value(2).toString(), q.value(3).toString(), q.value(5).toString(), q.value(6).toString()}),
                 QStringList({"<=", "RIO", "VEK", "P"}));
        // The difference is right minus left: 100 - 120 = -20.
        QCOMPARE(q.value(4).toDouble(), -20.0);
        q = w.Baza()->exec(QStringLiteral("SELECT LEWA, PRAWA, ZRODLO FROM QVBLEDY WHERE IDSPRAW = ? AND FUNKCJA = 'P_DZIAL'"), {id});
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toDouble(), 0.0);
        QCOMPARE(q.value(1).toDouble(), 12.0);
        QCOMPARE(q.value(2).toString(), QStringLiteral("RIO"));  // a blank source keeps the rule's
        // The other report has a row that breaks two rules, yet it has no errors until it is
        // checked itself.
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {inny}), 0);

        // The other version: its own rows through the module's stored-row query.
        QVERIFY(!w.Sprawdz(inny, QStringLiteral("P")));
        // Its single row gives one P_ROZNE and one P_DZIAL, together 2, then P_DZIAL alone 1 and
        // P_OBA2 1.
        QCOMPARE(w.Liczniki(inny), (QList<int>{2, 1, 1}));
    }

    // A hook answering "blad" (any case) in either script makes the run false without an error row;
    // a clean run is true.
    void hooks_data() { testdb::addEngineRows(); }
    void hooks()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        // The row rule answers with nothing, so a false result can come only from the hook.
        // START_P is defined in the second script alone and answers in lower case.
        w.Skrypty(QStringLiteral("function P_NIC(s: String): String;\nbegin\n  Result := '';\nend;\n"),
                  QStringLiteral("function START_P: String;\nbegin\n  Result := 'blad';\nend;\n"
                                 "function KONIEC_P: String;\nbegin\n  Result := 'OK';\nend;\n"));
        w.Dodaj({.Typspr = QStringLiteral("P"), .Funkcja = QStringLiteral("P_NIC")});
        const int id = w.Naglowek(QStringLiteral("P"));
        WierszeP(w, id, {{1, 1}, {2, 2}});
        QVERIFY(!w.Sprawdz(id, QStringLiteral("P")));
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {id}), 0);
        QCOMPARE(w.Liczniki(id), (QList<int>{0, 0, 0}));

        // The first script's "BLAD" is not hidden by the second script's answer.
        w.Skrypty(QStringLiteral("function P_NIC(s: String): String;\nbegin\n  Result := '';\nend;\n"
                                 "function KONIEC_P: String;\nbegin\n  Result := 'BLAD';\nend;\n"),
                  QStringLiteral("function KONIEC_P: String;\nbegin\n  Result := 'OK';\nend;\n"));
        QVERIFY(!w.Sprawdz(id, QStringLiteral("P")));
        w.Skrypty(QStringLiteral("function P_NIC(s: String): String;\nbegin\n  Result := '';\nend;\n"), QString());
        // With the hooks gone from both scripts the same report passes, so a missing hook is no
        // failure and the earlier scripts no longer have effect.
        QVERIFY(w.Sprawdz(id, QStringLiteral("P")));
    }

    // A row function raising in the 5th row: nothing of the run stays, the answer is false and the
    // caller's rows get their filter back.
    void functionFailingHalfWay_data() { testdb::addEngineRows(); }
    void functionFailingHalfWay()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        // The script variable n keeps its value between the calls of one run and so counts the
        // rows. The first four calls return real errors, which the failure in the fifth has to
        // take back with it.
        w.Skrypty(QStringLiteral("var n: Integer;\n"
                                 "function P_AWARIA(s: String): String;\nbegin\n"
                                 "  n := n + 1;\n  if n = 5 then raise Exception.Create('awaria');\n  Result := '1#2#=#';\nend;\n"),
                  QString());
        w.Dodaj({.Typspr = QStringLiteral("P"), .Funkcja = QStringLiteral("P_AWARIA")});
        const int id = w.Naglowek(QStringLiteral("P"));
        WierszeP(w, id, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}});
        w.StaryBlad(id);
        // The caller's own query, bound to the module in place of the stored rows. Its filter lets
        // all six rows through, so the fifth call is reached, and it differs from no filter, so a
        // lost one is noticed.
        db::SqlQuery wiersze(w.Baza());
        wiersze.SetSQL(QStringLiteral("SELECT * FROM QVP2 ORDER BY A1WP"));
        wiersze.Open();
        wiersze.SetFilter(QStringLiteral("U1 < 100"));
        wiersze.SetFiltered(true);
        // The module has to exist before a source can be bound to it.
        QVERIFY(UtworzModulBledow());
        DataModule1QV->PowiazZrodlo(QStringLiteral("P2"), &wiersze);
        // The capture starts before the run, because the reason for the failure reaches the test
        // through the log and not through the return value.
        LogCapture log;
        QVERIFY(!w.Sprawdz(id, QStringLiteral("P")));
        QVERIFY(log.log().contains(QStringLiteral("awaria")));
        // The one remaining row is the old error stored above, and the counters 9, 8, 7 are
        // untouched: a failed run neither adds its own errors nor clears the previous ones.
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {id}), 1);
        QCOMPARE(w.Liczniki(id), (QList<int>{9, 8, 7}));
        QCOMPARE(wiersze.Filter(), QStringLiteral("U1 < 100"));
        QVERIFY(wiersze.Filtered());
        QCOMPARE(wiersze.RecordCount(), 6);
        // The module outlives this function while the query is a local variable, so the binding is
        // taken back before the pointer goes stale.
        DataModule1QV->PowiazZrodlo(QStringLiteral("P2"), nullptr);
    }

    // The main window's recount of one stored Rb-PDP report: KTO "QV", the caller's progress bar,
    // the report's own period and rows.
    void recountOfStoredReport_data() { testdb::addEngineRows(); }
    void recountOfStoredReport()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        // P_ROZNE fails for the first row and P_OBA2 for both. U1 is not below zero, so P_DZIAL
        // stays silent: counters 1, 0, 2 and three stored errors.
        const int id = RaportP(w, {{150, 0}, {0, 0}});
        QProgressBar pasek;
        ZadanieWeryfikacji z;
        z.IdSpraw = id;
        z.Typ = QStringLiteral("P");
        z.TypVek = QStringLiteral("G");
        z.PlikSkryptu = QStringLiteral("/gdziekolwiek/definicjaQV.pas");
        z.IdVek = magazyn::kIdVek;
        z.Pasek = &pasek;
        WeryfikujZapisaneSprawozdanie(z);
        QVERIFY(DataModule1QV);
        QCOMPARE(w.Liczniki(id), (QList<int>{1, 0, 2}));
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? AND KTO = 'QV'"), {id}), 3);
        QCOMPARE(pasek.value(), pasek.maximum());
        // The bar moves through two rows times six rules. START_P has its share of the steps
        // although it is not run per row.
        QCOMPARE(pasek.maximum(), 2 * 6);
        // The bar belongs to the caller and is destroyed with this function, so the module must
        // have let go of its pointer.
        QVERIFY(!DataModule1QV->ProgressBar);
    }
};

// The recount test creates a QProgressBar, and a widget needs a widgets application.
TERAVO_TEST_MAIN(TestVerificationRows, Widgets);
#include "tst_verification_rows.moc"
