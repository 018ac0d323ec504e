// The verification module on real databases of both storage modes: the set-based run writes one
// error per result row with its counters, the rules of the report are chosen by type, kind, field
// and validity, a run that cannot be done stores nothing and answers false, and in buffer mode the
// run reads and writes the buffer twins of its slice.

#include "TestMain.h"
#include "WeryfikacjaFixture.h"

#include "framework/store/UstawTrybBufora.h"

#include "platform/db/datasets/SqlQuery.h"

#include <QSqlQuery>
#include <QTest>

using weryfikacja::Regula;
using weryfikacja::Weryfikacja;

namespace {

// A rule function writing the SQL of the rows whose R1 exceeds R4 (upper-case literals, values as
// parameters), with a description of the column.
QString FunkcjaR1R4(const QString& nazwa, const QString& tabela = QStringLiteral("QVD2"))
{
    return QStringLiteral("function %1: String;\nbegin\n"
                          "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IdSpraw, R1 AS Lewa, R4 AS Prawa, ''>='' AS Operator, '\n"
                          "    + 'STATUS AS Status, DZIAL AS Dzial, ROZDZIAL AS Rozdzial, PAR AS Par, ''KOL. R1'' AS OpisE '\n"
                          "    + 'FROM %2 WHERE IDSPRAW = :IdSpraw AND R1 - R4 >= 0.005 ORDER BY PAR';\n"
                          "  Result := '';\nend;\n")
        .arg(nazwa, tabela);
}

// A rule function giving one error row for the version (from its header).
QString FunkcjaJednegoBledu(const QString& nazwa)
{
    return QStringLiteral("function %1: String;\nbegin\n"
                          "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IDSPRAW, 1 AS LEWA, 2 AS PRAWA, ''='' AS OPERATOR, "
                          "''0'' AS STATUS, ''756'' AS DZIAL, '''' AS ROZDZIAL, '''' AS PAR FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW';\n"
                          "end;\n")
        .arg(nazwa);
}

void WierszD(const Weryfikacja& w, int id, const char* par, double r1, double r4, const QString& tabela = QStringLiteral("QVD2"))
{
    w.Wiersz(tabela, id, {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R4"}, {"756", "75621", "0", par, r1, r4});
}

QStringList Funkcje(const Weryfikacja& w, int id, const QString& tabela = QStringLiteral("QVBLEDY"))
{
    QStringList out;
    QSqlQuery q = w.Baza()->exec(QStringLiteral("SELECT FUNKCJA FROM %1 WHERE IDSPRAW = ? ORDER BY FUNKCJA").arg(tabela), {id});
    while (q.next())
        out << q.value(0).toString();
    return out;
}

} // namespace

class TestVerification : public QObject {
    Q_OBJECT

private slots:
    // A critical rule whose SQL returns 3 rows: 3 errors, each described by the rule and its row,
    // counted in CountB and CountI; the old errors of the version go, other versions keep theirs.
    void setBasedRuleWritesEachRow_data() { testdb::addEngineRows(); }
    void setBasedRuleWritesEachRow()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        w.Skrypty(FunkcjaR1R4(QStringLiteral("D_R1R4")), FunkcjaJednegoBledu(QStringLiteral("D_OSTRZ")));
        w.Dodaj({.Funkcja = QStringLiteral("D_R1R4"), .Typ = QStringLiteral("K"), .Tresc = QStringLiteral("Wykonanie ponad plan")});
        w.Dodaj({.Kolejn = 20, .Funkcja = QStringLiteral("D_OSTRZ"), .Typ = QStringLiteral("O")});
        const int id = w.Naglowek(QStringLiteral("D"));
        const int inny = w.Naglowek(QStringLiteral("W"));
        w.StaryBlad(id);
        w.StaryBlad(inny);
        WierszD(w, id, "0010", 120.5, 100);
        WierszD(w, id, "0020", 50, 50.004);  // below a grosz: no error
        WierszD(w, id, "0830", 7, 2);
        WierszD(w, id, "0920", 0.3, 0.1 + 0.2 - 0.01);
        WierszD(w, id, "0970", 1, 3);

        QVERIFY(w.Sprawdz(id, QStringLiteral("D")));
        QCOMPARE(w.Liczniki(id), (QList<int>{3, 3, 1}));
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {id}), 4);
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ?"), {inny}), 1);
        QSqlQuery q = w.Baza()->exec(QStringLiteral("SELECT FORM, POLE, KOLEJN, OPIS, ROZNICA, LEWA, PRAWA, OPERATOR, STATUS, DZIAL, "
                                                    "ROZDZIAL, PAR, KTO, ZRODLO, PRZEKAZ, POLEOPIS, FUNKCJA, TYP, ALGORYTM, TSTAMP "
                                                    "FROM QVBLEDY WHERE IDSPRAW = ? AND TYP = 'K' ORDER BY PAR"),
                                     {id});
        QStringList pary;
        while (q.next()) {
            pary << q.value(11).toString();
            QCOMPARE(q.value(0).toString(), QStringLiteral("D"));
            QCOMPARE(q.value(3).toString(), QStringLiteral("Wykonanie ponad plan KOL. R1"));
            QCOMPARE(q.value(4).toDouble(), std::round((q.value(5).toDouble() - q.value(6).toDouble()) * 100) / 100);
            QCOMPARE(q.value(7).toString(), QStringLiteral(">="));
            QCOMPARE(QStringList({q.value(9).toString(), q.value(10).toString(), q.value(12).toString(), q.value(13).toString(),
                                  q.value(16).toString(), q.value(18).toString()}),
                     QStringList({"756", "75621", "VEK", "RIO", "D_R1R4", "R1>=R4"}));
            QVERIFY(q.value(19).toDateTime().isValid());
        }
        QCOMPARE(pary, (QStringList{"0010", "0830", "0920"}));
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? AND ROZNICA = 20.5"), {id}), 1);
        // The warning has no OpisE: the description is the rule's alone.
        QCOMPARE(testdb::value(w.Baza(), QStringLiteral("SELECT OPIS FROM QVBLEDY WHERE IDSPRAW = ? AND TYP = 'O'"), {id}).toString(),
                 QStringLiteral("Błąd reguły"));
    }

    // Which rules run: validity on the day after the period, the unit kind, not the field "SPR",
    // only functions that exist, both dictionaries; ZN and N in the 2008 layout run theirs too.
    void ruleSelection_data() { testdb::addEngineRows(); }
    void ruleSelection()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        QString skrypt;
        for (const char* f : {"D_DO_KONCA", "D_OD_NASTEPNEGO", "D_INNY_RODZAJ", "D_SPR", "D_PL"})
            skrypt += FunkcjaJednegoBledu(QString::fromLatin1(f));
        w.Skrypty(skrypt, QString());
        w.Dodaj({.Kolejn = 1, .Funkcja = QStringLiteral("D_DO_KONCA"), .Dkon = QDate(2011, 3, 31)});
        w.Dodaj({.Kolejn = 2, .Funkcja = QStringLiteral("D_OD_NASTEPNEGO"), .Dpocz = QDate(2011, 4, 1), .Dkon = QDate(2011, 4, 1)});
        w.Dodaj({.Kolejn = 3, .Funkcja = QStringLiteral("D_INNY_RODZAJ"), .Sprawozdan = QStringLiteral("MPWZ")});
        w.Dodaj({.Pole = QStringLiteral("SPR"), .Kolejn = 4, .Funkcja = QStringLiteral("D_SPR")});
        w.Dodaj({.Kolejn = 5, .Funkcja = QStringLiteral("D_NIGDZIE")});
        w.Dodaj({.Kolejn = 6, .Funkcja = QStringLiteral("D_PL"), .Tabela = QStringLiteral("QVS_BLEDYPL")});
        const int id = w.Naglowek(QStringLiteral("D"));
        QVERIFY(w.Sprawdz(id, QStringLiteral("D")));
        QCOMPARE(Funkcje(w, id), (QStringList{"D_OD_NASTEPNEGO", "D_PL"}));
        QCOMPARE(w.Liczniki(id), (QList<int>{2, 0, 0}));

        for (const char* typ : {"ZN", "N"}) {
            w.Dodaj({.Typspr = QString::fromLatin1(typ), .Funkcja = QStringLiteral("D_PL")});
            const int stary = w.Naglowek(QString::fromLatin1(typ));
            w.StaryBlad(stary);
            QVERIFY(w.Sprawdz(stary, QString::fromLatin1(typ)));
            QCOMPARE(Funkcje(w, stary), QStringList{"D_PL"});
            QCOMPARE(w.Liczniki(stary), (QList<int>{1, 0, 0}));
        }
    }

    // One function named by two rules: BledyZapForm stands on the rule being run, so the function
    // can tell them apart by KOLEJN.
    void oneFunctionOfTwoRules()
    {
        Weryfikacja w(QStringLiteral("sqlite"));
        w.Skrypty(QStringLiteral("function D_DWIE: String;\nbegin\n"
                                 "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IdSpraw, ' + "
                                 "IntToStr(DataModule1QV.BledyZapForm.FieldByName('KOLEJN').AsInteger) + ' AS Lewa, 0 AS Prawa, "
                                 "''>='' AS Operator, ''0'' AS Status, '''' AS Dzial, '''' AS Rozdzial, '''' AS Par "
                                 "FROM QVSPRAWOZD WHERE IDSPRAW = :IdSpraw';\nend;\n"),
                  QString());
        for (const int kolejn : {5470, 5600})
            w.Dodaj({.Kolejn = kolejn, .Funkcja = QStringLiteral("D_DWIE")});
        const int id = w.Naglowek(QStringLiteral("D"));
        QVERIFY(w.Sprawdz(id, QStringLiteral("D")));
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY WHERE IDSPRAW = ? AND LEWA = KOLEJN"), {id}), 2);
    }

    // The special functions of the period and kind, and the run of the chosen one, which may change
    // the dictionary; without the script file nothing runs.
    void specialFunctions()
    {
        Weryfikacja w(QStringLiteral("sqlite"));
        const Regula zzzz{.Typspr = QStringLiteral("ZZZZ"), .Pole = QStringLiteral("F"), .Funkcja = QStringLiteral("ZMIEN"),
                          .Tresc = QStringLiteral("Zmiana słownika"), .Dkon = QDate(2011, 3, 31)};
        w.Dodaj(zzzz);
        Regula innyRodzaj = zzzz;
        innyRodzaj.Funkcja = QStringLiteral("INNA");
        innyRodzaj.Sprawozdan = QStringLiteral("MPW");
        w.Dodaj(innyRodzaj);
        Regula poOkresie = zzzz;
        poOkresie.Funkcja = QStringLiteral("POZNIEJ");
        poOkresie.Dpocz = QDate(2011, 4, 1);
        w.Dodaj(poOkresie);
        QVERIFY(UtworzModulBledow());
        DataModule1QV->OtworzFunkcjeSpecjalne();
        QCOMPARE(DataModule1QV->rxqrBledyFunSpec->RecordCount(), 1);
        QCOMPARE(DataModule1QV->rxqrBledyFunSpec->FieldByName(QStringLiteral("FUNKCJA")).AsString(), QStringLiteral("ZMIEN"));
        const QString sciezka = QStringLiteral("C:\\Teravo\\specjalneQV.pas");
        QVERIFY(DataModule1QV->PoliczFunkcjeSpecjalna(sciezka));  // no file: nothing runs

        w.Plik(QStringLiteral("SPECJALNEQV.PAS"),
               QStringLiteral("function ZMIEN(s: String): Boolean;\nbegin\n"
                              "  DataModule1QV.Test2.SQL.Text := 'UPDATE QVS_BLEDY SET TRESC = ''Zmieniona'' WHERE FUNKCJA = ''ZMIEN''';\n"
                              "  DataModule1QV.Test2.ExecSQL;\n  Result := s = ' ';\nend;\n"));
        QVERIFY(DataModule1QV->PoliczFunkcjeSpecjalna(sciezka));
        DataModule1QV->OtworzFunkcjeSpecjalne();
        QCOMPARE(DataModule1QV->rxqrBledyFunSpec->FieldByName(QStringLiteral("TRESC")).AsString(), QStringLiteral("Zmieniona"));

        // A script that does not compile is reported and runs nothing.
        ZwolnijModulBledow();
        w.Plik(QStringLiteral("SPECJALNEQV.PAS"), QStringLiteral("function ZMIEN(s: String): Boolean;\nbegin\n  Result := \nend;\n"));
        QVERIFY(UtworzModulBledow());
        DataModule1QV->OtworzFunkcjeSpecjalne();
        LogCapture log;
        QVERIFY(DataModule1QV->PoliczFunkcjeSpecjalna(sciezka));
        QVERIFY(log.log().contains(QStringLiteral("Wystąpił błąd w kompilacji funkcji!")));
        QVERIFY(log.log().contains(QStringLiteral("TDataModule1QV.PoliczFunkcjeSpecjalna")));
    }

    // A script that does not compile: the message, false, nothing touched, and every later run of
    // the module false too.
    void scriptThatDoesNotCompile_data() { testdb::addEngineRows(); }
    void scriptThatDoesNotCompile()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        w.Skrypty(FunkcjaJednegoBledu(QStringLiteral("D_JEDEN")), QStringLiteral("function X: String;\nbegin\n  Result := 'a'\n  Result := 'b';\nend;\n"));
        w.Dodaj({.Funkcja = QStringLiteral("D_JEDEN")});
        const int id = w.Naglowek(QStringLiteral("D"));
        w.StaryBlad(id);
        LogCapture log;
        QVERIFY(!w.Sprawdz(id, QStringLiteral("D")));
        QVERIFY(log.log().contains(QStringLiteral("Wystąpił błąd w kompilacji funkcji!")));
        QVERIFY(log.log().contains(QStringLiteral("definicjaTeravo.pas (wiersz 4")));
        QVERIFY(DataModule1QV->SkryptyBledne());
        QVERIFY(!w.Sprawdz(id, QStringLiteral("D")));
        QCOMPARE(Funkcje(w, id), QStringList{"X"});
        QCOMPARE(w.Liczniki(id), (QList<int>{9, 8, 7}));
    }

    // A rule with bad SQL is named, the other rules still run (and a second bad one is named too),
    // then nothing of the run is stored and the answer is false.
    void failingSetBasedRuleRollsBack_data() { testdb::addEngineRows(); }
    void failingSetBasedRuleRollsBack()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        const QString zly = QStringLiteral("function D_ZLY: String;\nbegin\n"
                                           "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT BRAK_KOLUMNY FROM QVD2 WHERE IDSPRAW = :IdSpraw';\nend;\n");
        const QString wyjatek = QStringLiteral("function D_WYJATEK: String;\nbegin\n  raise Exception.Create('awaria');\nend;\n");
        w.Skrypty(zly + FunkcjaJednegoBledu(QStringLiteral("D_DOBRY")) + wyjatek, QString());
        w.Dodaj({.Kolejn = 1, .Funkcja = QStringLiteral("D_DOBRY")});
        w.Dodaj({.Kolejn = 2, .Funkcja = QStringLiteral("D_ZLY")});
        w.Dodaj({.Kolejn = 3, .Funkcja = QStringLiteral("D_WYJATEK")});
        const int id = w.Naglowek(QStringLiteral("D"));
        w.StaryBlad(id);
        LogCapture log;
        QVERIFY(!w.Sprawdz(id, QStringLiteral("D")));
        QVERIFY(log.log().contains(QStringLiteral("Błąd w kompilacji funkcji D_ZLY")));
        QVERIFY(log.log().contains(QStringLiteral("Błąd w kompilacji funkcji D_WYJATEK")));
        QVERIFY(log.log().contains(QStringLiteral("PoliczSpecjalnie (w TDataModule1QV.SprawdzFormularz)")));
        QCOMPARE(Funkcje(w, id), QStringList{"X"});
        QCOMPARE(w.Liczniki(id), (QList<int>{9, 8, 7}));
        // The module works on: the next report is verified.
        const int nastepny = w.Naglowek(QStringLiteral("D"), 1);
        w.Baza()->exec(QStringLiteral("DELETE FROM QVS_BLEDY WHERE FUNKCJA <> 'D_DOBRY'"));
        QVERIFY(w.Sprawdz(nastepny, QStringLiteral("D")));
        QCOMPARE(Funkcje(w, nastepny), QStringList{"D_DOBRY"});
    }

    // A rule's SQL stops at the scripts' limits, whether the engine opens it after the call or the
    // function opens a query itself: the run ends with the limit's message, nothing of it is
    // stored (not the errors of the rule before) and the answer is false.
    void ruleSqlKeepsTheScriptsLimits_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("funkcja");
        QTest::addColumn<int>("czas");
        QTest::addColumn<QString>("limit");
        const QString czas = QStringLiteral("running longer than 300 ms");
        const QString pamiec = QStringLiteral("more than 4 MB");
        for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
            const bool fb = engine == QLatin1String("firebird");
            // The numbers 1 to n as "n(i)" (quotes doubled for a script's text).
            const auto liczby = [fb](int n) {
                return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 %1UNION ALL SELECT i + 1 FROM n WHERE i < %2) ")
                    .arg(fb ? QStringLiteral("FROM RDB$DATABASE ") : QString())
                    .arg(n);
            };
            // Seconds of counting: to fifty million on SQLite, three copies of 300 numbers on the
            // server (whose recursion stops at 1024 levels).
            const QString liczenie = fb ? liczby(300) : liczby(50'000'000);
            const QString kopie = fb ? QStringLiteral("n a, n b, n c") : QStringLiteral("n a");
            const QString bladLiczenia = liczenie + QStringLiteral("SELECT MAX(h.IDSPRAW) AS IdSpraw, COUNT(*) AS Lewa, 0 AS Prawa, "
                                                                   "''='' AS Operator, ''0'' AS Status, ''756'' AS Dzial, '''' AS Rozdzial, "
                                                                   "'''' AS Par FROM QVSPRAWOZD h, %1 WHERE h.IDSPRAW = :IDSPRAW")
                                                        .arg(kopie);
            // A thousand error rows of 8000 characters each.
            const QString dlugieWiersze = liczby(1000) + QStringLiteral("SELECT h.IDSPRAW AS IdSpraw, a.i AS Lewa, 0 AS Prawa, ''='' AS Operator, "
                                                                        "''0'' AS Status, %1 AS Dzial, '''' AS Rozdzial, '''' AS Par "
                                                                        "FROM QVSPRAWOZD h, n a WHERE h.IDSPRAW = :IDSPRAW")
                                                             .arg(fb ? QStringLiteral("LPAD(''x'', 8000, ''x'')") : QStringLiteral("hex(zeroblob(4000))"));
            const auto wBledach = [](const QString& sql) {
                return QStringLiteral("function D_ZBIEG: String;\nbegin\n  DataModule1QV.WstawBledy.SQL.Text := '%1';\nend;\n").arg(sql);
            };
            // The function reads on its own, then writes the SQL of one error.
            const auto wTest1 = [](const QString& sql) {
                return QStringLiteral("function D_ZBIEG: String;\nbegin\n  DataModule1QV.Test1.SQL.Text := '%1';\n"
                                      "  DataModule1QV.Test1.Open;\n"
                                      "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IDSPRAW AS IDSPRAW, 1 AS LEWA, 2 AS PRAWA, ''='' AS OPERATOR, "
                                      "''0'' AS STATUS, ''756'' AS DZIAL, '''' AS ROZDZIAL, '''' AS PAR FROM QVSPRAWOZD WHERE IDSPRAW = :IDSPRAW';\n"
                                      "end;\n")
                    .arg(sql);
            };
            const QByteArray e = engine.toLatin1();
            QTest::newRow(e + " recursive count opened by the engine") << engine << wBledach(bladLiczenia) << 300 << czas;
            QTest::newRow(e + " recursive count opened by the function")
                << engine << wTest1(liczenie + QStringLiteral("SELECT COUNT(*) AS C FROM ") + kopie) << 300 << czas;
            QTest::newRow(e + " long rows opened by the engine") << engine << wBledach(dlugieWiersze) << 60'000 << pamiec;
            QTest::newRow(e + " millions of rows opened by the function")
                << engine << wTest1(liczby(150) + QStringLiteral("SELECT a.i AS A, b.i AS B FROM n a, n b, n c")) << 60'000 << pamiec;
        }
    }
    void ruleSqlKeepsTheScriptsLimits()
    {
        QFETCH(QString, engine);
        QFETCH(QString, funkcja);
        QFETCH(int, czas);
        QFETCH(QString, limit);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        TDataModule1QV::UstawLimitySkryptow(czas, 4 * 1024 * 1024);
        w.Skrypty(FunkcjaJednegoBledu(QStringLiteral("D_DOBRY")) + funkcja, QString());
        w.Dodaj({.Kolejn = 1, .Funkcja = QStringLiteral("D_DOBRY")});
        w.Dodaj({.Kolejn = 2, .Funkcja = QStringLiteral("D_ZBIEG")});
        const int id = w.Naglowek(QStringLiteral("D"));
        w.StaryBlad(id);
        LogCapture log;
        const bool wynik = w.Sprawdz(id, QStringLiteral("D"));
        TDataModule1QV::UstawLimitySkryptow(0, 0);
        QVERIFY(!wynik);
        QVERIFY2(log.log().contains(limit), qPrintable(log.log()));
        QVERIFY(log.log().contains(QStringLiteral("Weryfikacja sprawozdania nie została wykonana.")));
        QVERIFY(DataModule1QV->PrzebiegNieWykonany());
        QCOMPARE(Funkcje(w, id), QStringList{"X"});
        QCOMPARE(w.Liczniki(id), (QList<int>{9, 8, 7}));
    }

    // Buffer mode: the rules read the twins, the errors land in BUF_QVBLEDY with the run's BUF_ID,
    // the counters in BUF_QVSPRAWOZD; the main tables and other slices are untouched.
    void bufferMode_data() { testdb::addEngineRows(); }
    void bufferMode()
    {
        QFETCH(QString, engine);
        TESTDB_SKIP_UNAVAILABLE(engine);
        Weryfikacja w(engine);
        w.Skrypty(FunkcjaR1R4(QStringLiteral("D_R1R4")), QString());
        w.Dodaj({.Funkcja = QStringLiteral("D_R1R4"), .Typ = QStringLiteral("K")});
        // In the embedded mode the workstation's own buffer file, attached as in the program.
        w.cel = w.s.Bufor({QStringLiteral("BUF_QVSPRAWOZD"), QStringLiteral("BUF_QVD2"), QStringLiteral("BUF_QVBLEDY")});
        const int id = w.Naglowek(QStringLiteral("D"), 0, QStringLiteral("BUF_QVSPRAWOZD"), 7);
        w.Baza()->exec(QStringLiteral("INSERT INTO QVSPRAWOZD (IDSPRAW, ID_QV, ID_VEK, ROK, OKRES, OKRES2, TYPSPR, PODTYP, WERSJA, "
                                      "CZAST, COUNTB, COUNTI, COUNTO) VALUES (?, ?, ?, '11', '1', 0, 'D', 0, 5, 0, 9, 8, 7)"),
                       {id, magazyn::kIdQv, magazyn::kIdVek});
        for (const char* par : {"0010", "0030"})
            w.Wiersz(QStringLiteral("BUF_QVD2"), id, {"DZIAL", "ROZDZIAL", "STATUS", "PAR", "R1", "R4", "BUF_ID"},
                     {"756", "75621", "0", par, 5, 1, 7});
        w.StaryBlad(id, QStringLiteral("BUF_QVBLEDY"), 7);
        w.StaryBlad(id, QStringLiteral("BUF_QVBLEDY"), 8);
        w.cel = nullptr;
        WierszD(w, id, "0020", 5, 1);  // the main table's row is not the buffered report's

        QVERIFY(UtworzModulBledow());
        DataModule1QV->BUF_ID = 7;
        UstawTrybBufora(true);
        QVERIFY(DataModule1QV->TrybBufora());
        QVERIFY(w.Sprawdz(id, QStringLiteral("D")));
        // A scratch query the scripts opened in buffer mode reads the main tables once it is off.
        db::SqlQuery* test1 = DataModule1QV->Test1;
        test1->SetSQL(QStringLiteral("SELECT PAR FROM QVD2 WHERE IDSPRAW = :IDSPRAW"));
        test1->ParamByName(QStringLiteral("IDSPRAW")).SetAsInteger(id);
        test1->Open();
        QCOMPARE(test1->RecordCount(), 2);
        test1->Close();
        UstawTrybBufora(false);
        test1->Open();
        QCOMPARE(test1->RecordCount(), 1);
        test1->Close();
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVBLEDY WHERE BUF_ID = 7 AND FUNKCJA = 'D_R1R4'")), 2);
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVBLEDY WHERE BUF_ID = 7")), 2);
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM BUF_QVBLEDY WHERE BUF_ID = 8")), 1);
        QCOMPARE(w.Ile(QStringLiteral("SELECT COUNT(*) FROM QVBLEDY")), 0);
        QCOMPARE(w.Liczniki(id, QStringLiteral("BUF_QVSPRAWOZD")), (QList<int>{2, 2, 0}));
        QCOMPARE(w.Liczniki(id), (QList<int>{9, 8, 7}));

        // Switched off: the plain tables again.
        QVERIFY(w.Sprawdz(id, QStringLiteral("D")));
        QCOMPARE(Funkcje(w, id), QStringList{"D_R1R4"});
        QCOMPARE(w.Liczniki(id), (QList<int>{1, 1, 0}));
    }
};

TERAVO_TEST_MAIN(TestVerification, Core);
#include "tst_verification.moc"
