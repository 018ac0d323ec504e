// The interpreter as the program uses it: compile errors with their position, functions asked for
// and called by name, the program's components reached by name (data sets of memory tables and of
// SQLite queries, fields, parameters, SQL text, string lists), ShowMessage, and the limits.

#include "TestMain.h"
#include "TestDatabases.h"
#include "platform/db/connection/Connection.h"
#include "platform/db/datasets/MemTable.h"
#include "platform/db/datasets/SqlQuery.h"
#include "platform/script/HostBridge.h"
#include "platform/script/Interpreter.h"

#include <QDir>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace script;

namespace {

// Loads and compiles a script, then returns the same interpreter so that a call can follow at
// once. A CompileError is not caught here, so a broken script ends the calling test. Calling it
// again on an interpreter replaces the script but leaves the registered objects in place, which
// rowRuleReadsCurrentRow relies on when it compiles a second text without registering
// DataModule1QV anew.
Interpreter& compiled(Interpreter& in, const QString& source, const QString& file = QStringLiteral("definicjaQV.pas"))
{
    in.LoadSource(source, file);
    in.Compile();
    return in;
}

// Builds the empty table the data set tests share. The order of the fields matters: scripts reach
// them by index too, so Fields[2] is R2 and Fields[3] is OPIS, and Fields[9] is past the end. The
// name memZ2 is the prefix of the expected "Field 'NIEMA' not found" messages, so renaming the
// table breaks those comparisons.
void defineHostRows(db::MemTable& t)
{
    t.SetName(QStringLiteral("memZ2"));
    t.AddField(QStringLiteral("IdSpraw"), db::FieldType::Integer);
    t.AddField(QStringLiteral("R1"), db::FieldType::Float);
    t.AddField(QStringLiteral("R2"), db::FieldType::Float);
    t.AddField(QStringLiteral("OPIS"), db::FieldType::String, 20);
    t.CreateTable();
}

// Appends one row and posts it. The table must have been through defineHostRows first, because the
// fields are looked up by name. Tests that depend on the current row position the table themselves
// afterwards with First, Next or Locate.
void addRow(db::MemTable& t, int id, double r1, double r2, const QString& opis)
{
    t.Append();
    t.FieldByName(QStringLiteral("IdSpraw")).SetAsInteger(id);
    t.FieldByName(QStringLiteral("R1")).SetAsFloat(r1);
    t.FieldByName(QStringLiteral("R2")).SetAsFloat(r2);
    t.FieldByName(QStringLiteral("OPIS")).SetAsString(opis);
    t.Post();
}

} // namespace

// The class has no fields: each test builds its own interpreter, tables and connections, so the
// tests can run alone or in another order. Qt Test runs a slot ending in _data before the slot of
// the same name, and then runs that slot once for each row it added.
class TestScriptHost : public QObject {
    Q_OBJECT
private slots:
    void compileErrors_data();
    void compileErrors();
    void functionExists();
    void setBasedRuleWritesSql();
    void rowRuleReadsCurrentRow();
    void dataSetOperations();
    void queryParamsAndStringLists();
    void scriptStatementsStayInTheData_data();
    void scriptStatementsStayInTheData();
    void nestedGuardsKeepTheRefusal();
    void dataLayerErrorIsDatabaseError();
    void bridgeErrorsHaveTheirClass_data();
    void bridgeErrorsHaveTheirClass();
    void showMessage();
    void limits();
    void timeAndMemoryLimits_data();
    void timeAndMemoryLimits();
    void memoryLimitCountsWhatIsHeld();
    void statementsKeepTheCallsLimits_data();
    void statementsKeepTheCallsLimits();
    void interpretersAreIndependent();
    void objectNamesFollowRegistration();
    void unknownFunctionIsItsOwnError();
    void loadFileInWindows1250();
};

void TestScriptHost::compileErrors_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing semicolon") << "function A: String;\nbegin\n  Result := 'x'\n  Result := 'y';\nend;\n"
                                       << 4 << 3 << "';' expected but 'Result' found";
    // Counted along the third line, "  if 1 = 1 Exit;": two spaces, "if" at 3, the comparison from
    // 6 to 10, so Exit begins at column 12.
    QTest::newRow("missing then") << "procedure P;\nbegin\n  if 1 = 1 Exit;\nend;\n" << 3 << 12 << "'THEN' expected but 'Exit' found";
    QTest::newRow("unterminated string") << "function A: String;\nbegin\n  Result := 'abc;\nend;\n" << 3 << 13 << "Unterminated string";
    QTest::newRow("unterminated comment") << "{ never closed\nfunction A: Integer;\n" << 1 << 1 << "Unterminated comment";
    // The missing body can be noticed only after the whole text is read, yet the position expected
    // is that of the forward declaration, which is where the script's writer has to look.
    QTest::newRow("forward never defined") << "function A: Integer; forward;\n" << 1 << 1 << "Unsatisfied forward or external declaration: 'A'";
    QTest::newRow("end of file in a header") << "function" << 1 << 9 << "Identifier expected but end of file found";
    QTest::newRow("end of file in a body") << "procedure P;\nbegin\n  if" << 3 << 5 << "Expression expected but end of file found";
    QTest::newRow("type section") << "type TX = Integer;\n" << 1 << 1 << "Type declarations are not supported";
    // The constant has 17 hex digits, a one and sixteen zeros, which needs 65 bits. It must be
    // refused at compile time and not wrapped to zero.
    QTest::newRow("hex wider than 64 bits") << "function A: Integer;\nbegin\n  Result := $10000000000000000;\nend;\n" << 3 << 13 << "Integer constant too large";
    // Names are compared without regard to case, so p collides with P. The message quotes the
    // second spelling and the position is that of the second name, column 11 after "procedure ".
    QTest::newRow("redeclared") << "procedure P;\nbegin\nend;\nprocedure p;\nbegin\nend;\n" << 4 << 11 << "Identifier redeclared: 'p'";
}

// Compiles one source that must fail and compares all four parts of the error. QFAIL stands right
// after Compile, so a source that compiles by mistake is reported as such and does not slip past
// the catch block.
void TestScriptHost::compileErrors()
{
    QFETCH(QString, source);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, message);
    Interpreter in;
    in.LoadSource(source, QStringLiteral("definicjaQV.pas"));
    try {
        in.Compile();
        QFAIL("compiled");
    } catch (const CompileError& e) {
        QCOMPARE(e.text(), message);
        QCOMPARE(e.file(), QStringLiteral("definicjaQV.pas"));
        QCOMPARE(e.line(), line);
        QCOMPARE(e.column(), column);
    }
    // After a failed compile nothing of the script may be callable. Several of the rows declare a
    // function A, some of them before the place of the error, so a half-built list of routines
    // would show up here.
    QVERIFY(!in.Compiled());
    QVERIFY(!in.FunctionExists(QStringLiteral("A")));
}

// FunctionExists answers from the compiled script, so it is false between LoadSource and Compile
// even though the text already contains the function. Names match in any case: the script says
// Start_Z, and the host asks for START_Z and start_z and calls it by the former.
void TestScriptHost::functionExists()
{
    Interpreter in;
    in.LoadSource(QStringLiteral("function Start_Z(s: String): String;\nbegin\n  Result := 'OK';\nend;\n"));
    QVERIFY(!in.FunctionExists(QStringLiteral("START_Z"))); // not compiled yet
    in.Compile();
    QVERIFY(in.FunctionExists(QStringLiteral("START_Z")));
    QVERIFY(in.FunctionExists(QStringLiteral("start_z")));
    QVERIFY(!in.FunctionExists(QStringLiteral("KONIEC_Z")));
    QCOMPARE(in.Call(QStringLiteral("START_Z"), {Value(QStringLiteral(" "))}).toString(), QStringLiteral("OK"));
}

void TestScriptHost::setBasedRuleWritesSql()
{
    // The query has no connection. The rule only writes the SQL text, so nothing is opened or
    // executed here. It is declared before the interpreter that reaches it by pointer and is
    // therefore destroyed after it.
    db::SqlQuery wstawBledy;
    wstawBledy.SetName(QStringLiteral("WstawBledy"));
    // A group is an object whose members are found by name, which is how the script's
    // DataModule1QV.WstawBledy resolves: first the registered group, then the member added to it,
    // then the SQL of the wrapped query.
    auto module = std::make_shared<ObjectGroup>(QStringLiteral("TDataModule1QV"));
    module->Add(QStringLiteral("WstawBledy"), wrapDataSet(&wstawBledy));
    Interpreter in;
    in.RegisterObject(QStringLiteral("DataModule1QV"), module);
    compiled(in, QStringLiteral(
        "function D_SUMA: Boolean;\n"
        "begin\n"
        "  DataModule1QV.WstawBledy.SQL.Text := 'SELECT IdSpraw FROM QVD2';\n"
        "  DataModule1QV.WstawBledy.SQL.Add('WHERE PLAN < 0');\n"
        "  with DataModule1QV.WstawBledy do SQL.Add('AND IdSpraw = :IdSpraw');\n"
        "  Result := DataModule1QV.WstawBledy.SQL.Count = 3;\n"
        "end;\n"
        "procedure Wyczysc;\nbegin\n  DataModule1QV.WstawBledy.SQL.Clear;\nend;\n"));
    // The function returns whether SQL.Count is 3: assigning Text leaves one line, the first Add
    // makes two, and the Add inside the with block makes three. A with that resolved SQL to a copy
    // would lose the last line.
    QVERIFY(in.Call(QStringLiteral("D_SUMA")).toBool());
    // The program reads the same lines joined by line feeds, with none after the last, from its
    // own query object. This shows that the script changed the query itself.
    QCOMPARE(wstawBledy.SQL(), QStringLiteral("SELECT IdSpraw FROM QVD2\nWHERE PLAN < 0\nAND IdSpraw = :IdSpraw"));
    in.Call(QStringLiteral("Wyczysc"));
    QVERIFY(wstawBledy.SQL().isEmpty());
}

// Runs one rule against two rows, moving the table from the program between the calls. Row one has
// R1 50 and R2 100, so the comparison fails and the answer is empty. Row two has 120 and 100, and
// SystemTable's ROK is '024', so the answer is built as "120#100#<=#RIO".
void TestScriptHost::rowRuleReadsCurrentRow()
{
    db::MemTable rows;
    defineHostRows(rows);
    addRow(rows, 7, 50, 100, QStringLiteral("a"));
    addRow(rows, 7, 120, 100, QStringLiteral("b"));
    db::MemTable system;
    system.AddField(QStringLiteral("ROK"), db::FieldType::String, 3);
    system.CreateTable();
    system.Append();
    system.FieldByName(QStringLiteral("ROK")).SetAsString(QStringLiteral("024"));
    system.Post();

    // The test keeps its own pointer to the source as well as adding it to the group. Both refer
    // to one object, so a later SetDataSet through z2 is seen by the script under
    // DataModule1QV.Z2.
    auto z2 = std::make_shared<DataSourceObject>(&rows);
    auto module = std::make_shared<ObjectGroup>(QStringLiteral("TDataModule1QV"));
    module->Add(QStringLiteral("Z2"), z2);
    Interpreter in;
    in.RegisterObject(QStringLiteral("DataModule1QV"), module);
    in.RegisterObject(QStringLiteral("SystemTable"), wrapDataSet(&system));
    compiled(in, QStringLiteral(
        "function Z_R1(s: String): String;\n"
        "var r1, r2: Double;\n"
        "begin\n"
        "  Result := '';\n"
        "  r1 := DataModule1QV.Z2.DataSet.FieldByName('R1').AsFloat;\n"
        "  r2 := DataModule1QV.Z2.DataSet.FieldByName('r2').AsFloat;\n"
        "  if (r1 > r2) and (SystemTable.FieldByName('ROK').AsString = '024') then\n"
        "    Result := FloatToStr(r1) + '#' + FloatToStr(r2) + '#<=#RIO';\n"
        "end;\n"));
    // The script never moves the table; it reads whatever row the program stands on. Without this
    // First the call would start from wherever the appends left the cursor.
    rows.First();
    QCOMPARE(in.Call(QStringLiteral("Z_R1"), {Value(QStringLiteral(" "))}).toString(), QString());
    rows.Next();
    QCOMPARE(in.Call(QStringLiteral("Z_R1"), {Value(QStringLiteral(" "))}).toString(), QStringLiteral("120#100#<=#RIO"));

    // The program rebinds the source; a source without a data set answers nil.
    z2->SetDataSet(nullptr);
    // The new text replaces the rule in the same interpreter, while DataModule1QV stays registered
    // from before. Comparing with nil must work without touching the absent data set.
    compiled(in, QStringLiteral("function Bound: Boolean;\nbegin\n  Result := DataModule1QV.Z2.DataSet <> nil;\nend;\n"));
    QVERIFY(!in.Call(QStringLiteral("Bound")).toBool());
}

// Drives a table from the script as a program would: filter, walk, locate, edit and append, then
// checks both the script's answer and the rows left in the program's tables. The last two
// functions look at a field that does not exist, once with the error leaving the call and once
// with the script handling it.
void TestScriptHost::dataSetOperations()
{
    db::MemTable rows;
    defineHostRows(rows);
    addRow(rows, 1, 10, 1, QStringLiteral("x"));
    addRow(rows, 2, 20, 2, QStringLiteral("y"));
    addRow(rows, 2, 30, 3, QStringLiteral("z"));
    db::MemTable results;
    results.AddField(QStringLiteral("CzyDRPar"), db::FieldType::Boolean);
    results.AddField(QStringLiteral("status"), db::FieldType::Integer);
    results.CreateTable();
    Interpreter in;
    in.RegisterObject(QStringLiteral("Rows"), wrapDataSet(&rows));
    in.RegisterObject(QStringLiteral("Tabela_Wyniki"), wrapDataSet(&results));
    compiled(in, QStringLiteral(
        "function FieldOf: String;\nbegin\n  Result := 'no with';\nend;\n"
        "function Walk: String;\n"
        "var s: Double; n: Integer;\n"
        "begin\n"
        "  with Rows do begin\n"
        "    Filter := 'IdSpraw=2';\n"
        "    Filtered := True;\n"
        "    First;\n"
        "    while not Eof do begin\n"
        "      s := s + FieldByName('R1').AsFloat + Fields[2].AsInteger;\n"
        "      Next;\n"
        "    end;\n"
        "    n := RecordCount;\n"
        "    Filtered := False;\n"
        "  end;\n"
        "  if Rows.Locate('OPIS', 'x', []) then Result := Rows.FieldByName('IdSpraw').AsString;\n"
        "  Rows.Edit;\n"
        "  Rows.FieldByName('OPIS').AsString := 'changed';\n"
        "  Rows.Post;\n"
        "  Tabela_Wyniki.Append;\n"
        "  Tabela_Wyniki.FieldByName('status').AsInteger := 1;\n"
        "  Tabela_Wyniki.FieldByName('CzyDRPar').AsBoolean := True;\n"
        "  Tabela_Wyniki.Post;\n"
        "  Result := Result + '|' + FloatToStr(s) + '|' + IntToStr(n) + '|' + Rows.Fields[3].Value\n"
        "    + '|' + IntToStr(Rows.RecordCount);\n"
        "  if VarIsNull(Rows.FieldByName('R2').Value) or Rows.FieldByName('R2').IsNull then Result := 'null';\n"
        "end;\n"
        "function Missing: String;\nbegin\n  Result := Rows.FieldByName('NIEMA').AsString;\nend;\n"
        "function Guarded: String;\nbegin\n  try\n    with Rows do Result := FieldByName('NIEMA').AsString;\n"
        "  except\n    on E: Exception do Result := 'caught: ' + E.Message;\n  end;\n  Result := Result + '|' + FieldOf;\nend;\n"));
    // The parts of the answer: Locate on OPIS 'x' finds IdSpraw 1; the filter IdSpraw=2 leaves two
    // rows, whose R1 and R2 add up to (20+2)+(30+3)=55; RecordCount under the filter is 2;
    // Fields[3] is the OPIS just edited; without the filter there are 3 rows. The sum also needs
    // the local s to start at zero, as the script never sets it.
    QCOMPARE(in.Call(QStringLiteral("Walk")).toString(), QStringLiteral("1|55|2|changed|3"));
    // Exactly one row must have been posted, with the integer and the Boolean stored under their
    // own field types.
    QCOMPARE(results.RecordCount(), 1);
    QCOMPARE(results.FieldByName(QStringLiteral("status")).AsInteger(), 1);
    QVERIFY(results.FieldByName(QStringLiteral("CzyDRPar")).AsBoolean());
    try {
        in.Call(QStringLiteral("Missing"));
        QFAIL("no error");
    } catch (const RuntimeError& e) {
        QCOMPARE(e.text(), QStringLiteral("memZ2: Field 'NIEMA' not found"));
        QCOMPARE(e.function(), QStringLiteral("Missing"));
        QCOMPARE(e.line(), 33); // lines of the file, not of the routine
    }
    // A failure of the data layer is an exception the script can handle; the with is left behind.
    QCOMPARE(in.Call(QStringLiteral("Guarded")).toString(), QStringLiteral("caught: memZ2: Field 'NIEMA' not found|no with"));
}

// Covers a query used twice by one script, first to insert and then to select, and a string list
// owned by the program. The loop stores 1.5, 3 and 4.5 for the IDs 1 to 3, and the sum for IDs
// from 2 upwards is 3 + 4.5 = 7.5.
void TestScriptHost::queryParamsAndStringLists()
{
    // Declared before the connection so that it is destroyed after it: the directory is removed
    // only once the database file inside it has been closed.
    QTemporaryDir dir;
    db::Connection connection(QStringLiteral("DB_QV"));
    connection.openSqlite(dir.filePath(QStringLiteral("t.db")));
    db::SqlQuery setup(&connection);
    setup.SetSQL(QStringLiteral("CREATE TABLE QVKONTR (ID_QV INTEGER, KWOTA DOUBLE PRECISION)"));
    setup.ExecSQL();
    db::SqlQuery test(&connection);
    QStringList errors;
    Interpreter in;
    in.RegisterObject(QStringLiteral("Test"), wrapDataSet(&test));
    // The object works on the test's own list through a pointer, so the list has to outlive the
    // interpreter's use of it and can be read directly after the call.
    in.RegisterObject(QStringLiteral("BledyOnline"), std::make_shared<StringListObject>(&errors));
    compiled(in, QStringLiteral(
        "function Kontrola: Double;\n"
        "var i: Integer;\n"
        "begin\n"
        "  for i := 1 to 3 do begin\n"
        "    Test.SQL.Text := 'INSERT INTO QVKONTR (ID_QV, KWOTA) VALUES (:ID, :KWOTA)';\n"
        "    Test.ParamByName('ID').AsInteger := i;\n"
        "    Test.ParamByName('KWOTA').AsFloat := i * 1.5;\n"
        "    Test.ExecSQL;\n"
        "  end;\n"
        "  Test.SQL.Clear;\n"
        "  Test.SQL.Add('SELECT SUM(KWOTA) AS S FROM QVKONTR WHERE ID_QV >= :OD');\n"
        "  Test.ParamByName('OD').Value := 2;\n"
        "  Test.Open;\n"
        "  Result := Test.FieldByName('S').AsFloat;\n"
        "  Test.Close;\n"
        "  BledyOnline.Clear;\n"
        "  BledyOnline.Add('pierwszy');\n"
        "  BledyOnline.Add(Format('%.1f', [Result]));\n"
        "  BledyOnline.Strings[0] := BledyOnline[0] + '!';\n"
        "  if BledyOnline.Count <> 2 then Result := -1;\n"
        "end;\n"));
    // This entry is added after registration and compilation, and the script's Clear must still
    // remove it, so the list object has to read the list live and not a snapshot.
    errors << QStringLiteral("stary");
    QCOMPARE(in.Call(QStringLiteral("Kontrola")).toFloat(), 7.5);
    // The first entry was rewritten through Strings[0] from the shorter form BledyOnline[0], which
    // must mean the same line. Format writes the decimal separator as a comma, so 7.5 becomes
    // "7,5".
    QCOMPARE(errors, (QStringList{QStringLiteral("pierwszy!"), QStringLiteral("7,5")}));
}

// A rule script holds a query on the shared database: it may read and change rows, but not write
// files beside it (ATTACH, VACUUM INTO, pragmas) nor change the structure of the server database.
void TestScriptHost::scriptStatementsStayInTheData_data()
{
    // Supplies the "engine" value the test fetches; no other column is declared here, so the same
    // checks run once for each engine row.
    testdb::addEngineRows();
}

void TestScriptHost::scriptStatementsStayInTheData()
{
    QFETCH(QString, engine);
    TESTDB_SKIP_UNAVAILABLE(engine);
    std::unique_ptr<db::Connection> connection = testdb::open(engine);
    connection->exec(QStringLiteral("CREATE TABLE QVKONTR (ID_QV INTEGER NOT NULL PRIMARY KEY, KWOTA NUMERIC(15,2))"));
    connection->exec(QStringLiteral("INSERT INTO QVKONTR (ID_QV, KWOTA) VALUES (1, 10)"));
    QTemporaryDir outside;
    // Builds a quoted SQL literal for a path in a directory that is apart from the test database,
    // so that a file made by one of the refused statements can be found there.
    const auto quoted = [&](const char* name) { return QLatin1Char('\'') + outside.filePath(QLatin1String(name)) + QLatin1Char('\''); };

    db::SqlQuery wstawBledy(connection.get());
    wstawBledy.SetName(QStringLiteral("WstawBledy"));
    Interpreter in;
    in.RegisterObject(QStringLiteral("WstawBledy"), wrapDataSet(&wstawBledy));
    // Run turns the outcome into a word: 'ok' if the statement ran, the class name if it was
    // refused with EDatabaseError. An error of another class is not handled and would leave the
    // call. Suma reads through the same query object, so it also shows that a refusal leaves the
    // query usable.
    compiled(in, QStringLiteral(
        "function Run(sql: String): String;\n"
        "begin\n"
        "  Result := 'ok';\n"
        "  try\n"
        "    WstawBledy.SQL.Text := sql;\n"
        "    WstawBledy.ExecSQL;\n"
        "  except\n"
        "    on E: EDatabaseError do Result := 'EDatabaseError';\n"
        "  end;\n"
        "end;\n"
        "function Suma: Double;\n"
        "begin\n"
        "  WstawBledy.SQL.Text := 'SELECT SUM(KWOTA) AS S FROM QVKONTR';\n"
        "  WstawBledy.Open;\n"
        "  Result := WstawBledy.FieldByName('S').AsFloat;\n"
        "  WstawBledy.Close;\n"
        "end;\n"));

    QStringList refused;
    if (engine == QLatin1String("sqlite")) {
        // For SQLite the list holds statements that open or write other files or alter the
        // connection's settings. VACUUM is there both with INTO and alone, and DETACH names the
        // main database.
        refused << QStringLiteral("ATTACH DATABASE %1 AS x").arg(quoted("x.db"))
                << QStringLiteral("VACUUM INTO %1").arg(quoted("kopia.db"))
                << QStringLiteral("VACUUM")
                << QStringLiteral("DETACH DATABASE main")
                << QStringLiteral("PRAGMA journal_mode=WAL")
                << QStringLiteral("PRAGMA writable_schema=ON");
    } else {
        // For the server the list changes structure, rights, a generator or the transaction. A
        // leading comment, lower case, blanks and a line comment stand before some of the
        // keywords, so looking at the first characters of the text is not enough. EXECUTE BLOCK
        // carries its CREATE TABLE inside a string.
        refused << QStringLiteral("CREATE TABLE X (A INTEGER)")
                << QStringLiteral("/* komentarz */ drop table QVKONTR")
                << QStringLiteral("  -- wiersz\n  ALTER TABLE QVKONTR ADD B INTEGER")
                << QStringLiteral("RECREATE TABLE QVKONTR (A INTEGER)")
                << QStringLiteral("GRANT ALL ON QVKONTR TO PUBLIC")
                << QStringLiteral("SET GENERATOR G TO 5")
                << QStringLiteral("EXECUTE BLOCK AS BEGIN EXECUTE STATEMENT 'CREATE TABLE Y (A INTEGER)'; END")
                << QStringLiteral("COMMIT");
    }
    for (const QString& sql : refused)
        QVERIFY2(in.Call(QStringLiteral("Run"), {Value(sql)}).toString() == QLatin1String("EDatabaseError"), qPrintable(sql));
    // Must stay ahead of the program's own ATTACH below, which does create a file in this
    // directory. Until then an empty directory means that neither x.db nor kopia.db was made.
    QVERIFY2(QDir(outside.path()).isEmpty(), "a script wrote a file outside the database");
    QVERIFY(connection->hasTable(QStringLiteral("QVKONTR")));
    QVERIFY(!connection->hasTable(QStringLiteral("X")));
    // Two columns show that neither structural change took hold: the ALTER would have made it
    // three, the RECREATE only one.
    QCOMPARE(connection->columns(QStringLiteral("QVKONTR")).size(), 2);

    // Reading and changing rows still work, from the script and from the program opening its text.
    QCOMPARE(in.Call(QStringLiteral("Run"), {Value(QStringLiteral("UPDATE QVKONTR SET KWOTA = KWOTA + 5"))}).toString(),
             QStringLiteral("ok"));
    // The table began with a single KWOTA of 10 and the permitted UPDATE added 5. This proves that
    // the row change really happened and did not merely return 'ok'.
    QCOMPARE(in.Call(QStringLiteral("Suma")).toFloat(), 15.0);
    // The program sets and opens the very query object that the script has been using; having been
    // wrapped for a script must not leave it restricted or busy.
    wstawBledy.SetSQL(QStringLiteral("SELECT ID_QV FROM QVKONTR"));
    wstawBledy.Open();
    QCOMPARE(wstawBledy.RecordCount(), 1);
    wstawBledy.Close();

    // The program's own statements on the same connection keep what they need.
    if (engine == QLatin1String("sqlite")) {
        // The same kinds of statement that were refused to the script now go through the
        // connection directly. Creating the table in the attached database is what makes SQLite
        // write the file, so the check at the end covers both steps. DETACH comes before it so
        // that the file is released.
        const QString buffer = outside.filePath(QStringLiteral("bufor.db"));
        connection->exec(QStringLiteral("ATTACH DATABASE ? AS BUF"), {buffer});
        connection->exec(QStringLiteral("CREATE TABLE BUF.BUF_QVKONTR (BUF_ID INTEGER, ID_QV INTEGER)"));
        connection->exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        connection->exec(QStringLiteral("DETACH DATABASE BUF"));
        QVERIFY(QFile::exists(buffer));
    } else {
        connection->exec(QStringLiteral("CREATE TABLE PROGRAMU (A INTEGER)"));
        QVERIFY(connection->hasTable(QStringLiteral("PROGRAMU")));
    }
}

// A guard ending inside another leaves the outer one's refusals in force; after both the
// program's own statements pass again.
void TestScriptHost::nestedGuardsKeepTheRefusal()
{
    QTemporaryDir dir;
    db::Connection connection(QStringLiteral("DB_QV"));
    connection.openSqlite(dir.filePath(QStringLiteral("t.db")));
    // The one text serves both as the statement given to the outer guard and as the one tried
    // under it, so the refusal can be traced to that guard.
    const QString pragma = QStringLiteral("PRAGMA journal_mode=WAL");
    {
        // The guards act through their lifetime. The inner one is given a harmless SELECT and ends
        // at its own closing brace; its end must bring back the state it found, not clear the
        // refusals altogether.
        db::OutsideStatementGuard outer(&connection, pragma, QString());
        { db::OutsideStatementGuard inner(&connection, QStringLiteral("SELECT 1"), QString()); }
        // A plain QSqlQuery on the underlying database is used here, not a wrapped data set, so
        // the refusal has to hold on the connection itself while the outer guard lives.
        QSqlQuery q(connection.database());
        QVERIFY(!q.exec(pragma));
    }
    QSqlQuery q(connection.database());
    QVERIFY(q.exec(QStringLiteral("PRAGMA foreign_keys")));
}

// Opening a table that does not exist fails inside the data layer, and the script must see that
// failure as EDatabaseError. The EMathError handler stands first on purpose: if handlers were
// taken in order without comparing classes, the answer would be 'math'.
void TestScriptHost::dataLayerErrorIsDatabaseError()
{
    QTemporaryDir dir;
    db::Connection connection(QStringLiteral("DB_QV"));
    connection.openSqlite(dir.filePath(QStringLiteral("t.db")));
    db::SqlQuery test(&connection);
    Interpreter in;
    in.RegisterObject(QStringLiteral("Test"), wrapDataSet(&test));
    compiled(in, QStringLiteral(
        "function Sprawdz: String;\n"
        "begin\n"
        "  Test.SQL.Text := 'SELECT * FROM BRAK_TABELI';\n"
        "  try\n"
        "    Test.Open;\n"
        "  except\n"
        "    on E: EMathError do Result := 'math';\n"
        "    on E: EDatabaseError do Result := E.ClassName;\n"
        "  end;\n"
        "end;\n"));
    QCOMPARE(in.Call(QStringLiteral("Sprawdz")).toString(), QStringLiteral("EDatabaseError"));
}

// Each row is one or more script statements and the expected result. When an error is raised the
// result is "class:message", as the test's handler puts it together; when none is raised it is
// whatever the statements left in Result, as in the "144" and "14" rows.
void TestScriptHost::bridgeErrorsHaveTheirClass_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("expected");
    QTest::newRow("field by name") << "Result := Rows.FieldByName('NIEMA').AsString" << "EDatabaseError:memZ2: Field 'NIEMA' not found";
    QTest::newRow("field by name in with") << "with Rows do Result := FieldByName('NIEMA').AsString" << "EDatabaseError:memZ2: Field 'NIEMA' not found";
    QTest::newRow("field gone when the query was reopened")
        << "F := Test.FieldByName('A'); Test.Close; Test.SQL.Text := 'SELECT 2 AS B'; Test.Open; Result := F.AsString"
        << "EDatabaseError:Field 'A' not found";
    // Found by the name, in any case, where the reopened query has it, not where it was before.
    QTest::newRow("field found again when the query was reopened")
        << "Result := Test.FieldByName('A').AsString; Test.Close; Test.SQL.Text := 'SELECT 3 AS B, 4 AS A'; Test.Open; "
           "Result := Result + Test.FieldByName('A').AsString + Test.FindField('a').AsString"
        << "144";
    // One call site asking again after the reopen: the field it found the first time is not taken
    // for the one the name now finds.
    QTest::newRow("field asked again by one text after the reopen")
        << "for I := 1 to 2 do begin Result := Result + Test.FieldByName('A').AsString; Test.Close; "
           "Test.SQL.Text := 'SELECT 3 AS B, 4 AS A'; Test.Open; end"
        << "14";
    // The first pass reads 1 and reopens the query with only the column B, so the second pass
    // fails at the same call and the handler overwrites Result. The message has the prefix "Test:
    // " because the lookup goes through the data set; the row with the field kept in F has no
    // prefix, as there the field itself is asked.
    QTest::newRow("field asked again by one text, gone after the reopen")
        << "for I := 1 to 2 do begin Result := Result + Test.FieldByName('A').AsString; Test.Close; "
           "Test.SQL.Text := 'SELECT 2 AS B'; Test.Open; end"
        << "EDatabaseError:Test: Field 'A' not found";
    QTest::newRow("field values of the data layer") << "Result := Rows.FieldValues['NIEMA']" << "EDatabaseError:memZ2: Field 'NIEMA' not found";
    QTest::newRow("parameter of the data layer") << "Test.ParamByName('NIEMA').AsInteger := 1" << "EDatabaseError:Test: Parameter 'NIEMA' not found";
    QTest::newRow("freed data set") << "Gone.First" << "EDatabaseError:The data set no longer exists";
    // Index errors differ in class by what is indexed: fields and parameters give EListError,
    // lines of SQL and of a string list give EStringListError. The table has four fields, the
    // query has no parameters and one line of SQL, and Lista is empty, so the indexes 9, 3, 4 and
    // 2 are all past the end.
    QTest::newRow("fields past the end") << "Result := Rows.Fields[9].AsString" << "EListError:List index out of bounds (9)";
    QTest::newRow("parameters past the end") << "Result := Test.Params[3].AsString" << "EListError:List index out of bounds (3)";
    QTest::newRow("SQL line past the end") << "Result := Test.SQL[4]" << "EStringListError:List index out of bounds (4)";
    QTest::newRow("string list past the end") << "Lista.Strings[2] := 'x'" << "EStringListError:List index out of bounds (2)";
}

// The bridge's own failures arrive with the class a script names in its handlers.
void TestScriptHost::bridgeErrorsHaveTheirClass()
{
    QFETCH(QString, statement);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    db::Connection connection(QStringLiteral("DB_QV"));
    connection.openSqlite(dir.filePath(QStringLiteral("t.db")));
    db::SqlQuery test(&connection);
    test.SetName(QStringLiteral("Test"));
    // The query is opened by the program before the script runs, with one column A holding 1. The
    // rows about reopening depend on this first shape: they read A, or keep its field, before they
    // change the text.
    test.SetSQL(QStringLiteral("SELECT 1 AS A"));
    test.Open();
    db::MemTable rows;
    defineHostRows(rows);
    // This table exists only to be destroyed. It is registered while alive and freed by the reset
    // below, before the script is compiled and run, so the wrapper has to notice by itself that
    // its data set is gone.
    auto gone = std::make_unique<db::MemTable>();
    Interpreter in;
    in.RegisterObject(QStringLiteral("Rows"), wrapDataSet(&rows));
    in.RegisterObject(QStringLiteral("Test"), wrapDataSet(&test));
    in.RegisterObject(QStringLiteral("Gone"), wrapDataSet(gone.get()));
    in.RegisterObject(QStringLiteral("Lista"), std::make_shared<StringListObject>());
    gone.reset();
    compiled(in, QStringLiteral("function Sprawdz: String;\nvar F: Variant;\n  I: Integer;\nbegin\n  try\n    %1;\n"
                                "  except\n    on E: EMathError do Result := 'math';\n"
                                "    on E: Exception do Result := E.ClassName + ':' + E.Message;\n  end;\nend;\n")
                     .arg(statement));
    QCOMPARE(in.Call(QStringLiteral("Sprawdz")).toString(), expected);
}

// ShowMessage hands its text to the handler the program sets, so the test needs no window. The
// text has Polish letters and a converted number to show that both arrive unchanged, once for the
// single call.
void TestScriptHost::showMessage()
{
    Interpreter in;
    QStringList shown;
    in.SetMessageHandler([&](const QString& text) { shown << text; });
    compiled(in, QStringLiteral("procedure P;\nbegin\n  ShowMessage('Błąd: ' + IntToStr(3));\nend;\n"));
    in.Call(QStringLiteral("P"));
    QCOMPARE(shown, QStringList{QStringLiteral("Błąd: 3")});
}

// Uses the default limits, since none are set here: a number of steps, and a call depth of 400.
// One interpreter runs into a limit three times in a row and must still answer afterwards.
void TestScriptHost::limits()
{
    Interpreter in;
    // Loop has an empty body, so the steps must be counted for the loop itself and not just for
    // the statements inside. Caught puts an endless loop under an empty except, which would hide
    // any ordinary error. Deep has no end condition, so only the depth limit stops it.
    compiled(in, QStringLiteral(
        "procedure Loop;\nbegin\n  while true do ;\nend;\n"
        "procedure Caught;\nbegin\n  try\n    repeat until False;\n  except\n  end;\nend;\n"
        "function Deep(n: Integer): Integer;\nbegin\n  Result := Deep(n + 1);\nend;\n"
        "function Ok: Integer;\nbegin\n  Result := 1;\nend;\n"));
    // An endless loop ends by the step limit, not by the clock: the error names the steps.
    try {
        in.Call(QStringLiteral("Loop"));
        QFAIL("no limit");
    } catch (const LimitError& e) {
        QVERIFY(e.text().contains(QStringLiteral("steps")));
        QCOMPARE(e.function(), QStringLiteral("Loop"));
        QCOMPARE(e.line(), 3);
    }
    // A script cannot swallow the limit.
    QVERIFY_THROWS_EXCEPTION(LimitError, in.Call(QStringLiteral("Caught")));
    try {
        in.Call(QStringLiteral("Deep"), {Value(0)});
        QFAIL("no limit");
    } catch (const LimitError& e) {
        QVERIFY(e.text().contains(QStringLiteral("deeper than 400")));
        QCOMPARE(e.function(), QStringLiteral("Deep"));
    }
    // An ordinary call after the three failures shows that neither the step count nor the call
    // depth is carried over from a call that was cut off.
    QCOMPARE(in.Call(QStringLiteral("Ok")).toInt(), 1);
}

void TestScriptHost::timeAndMemoryLimits_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("limit");
    // These texts are the parts of the error message that name the limit. The numbers in them
    // repeat the 500 ms and 4 MB that timeAndMemoryLimits sets, so the two places have to change
    // together.
    const QString time = QStringLiteral("running longer than 500 ms");
    const QString memory = QStringLiteral("more than 4 MB");
    QTest::newRow("endless loop") << "while True do i := i + 1" << time;
    QTest::newRow("calls from the message handler") << "while True do ShowMessage('x')" << time;
    // Twenty doublings give 1,048,576 characters, 2 MB at two bytes each, which fits under 4 MB.
    // Writing single characters does not lengthen the text, so this row has to end by the clock
    // and not by memory.
    QTest::newRow("character loop over a long text") << "s := 'x'; for i := 1 to 20 do s := s + s; while True do for i := 1 to Length(s) do s[i] := 'y'" << time;
    QTest::newRow("forgotten Next builds a text") << "while True do s := s + 'wiersz 1234;'" << memory;
    QTest::newRow("text doubled") << "s := 'x'; while True do s := s + s" << memory;
    QTest::newRow("text doubled in a sum") << "s := 'x'; while True do begin t := s + s; s := t; end" << memory;
    // Each round doubles the letters a: 'ab', 'aab', 'aaaab'. The growth happens inside one
    // built-in function, so its result has to be counted as well as the texts joined with a plus
    // sign. Format in the next row doubles its text in the same way.
    QTest::newRow("replacement grows") << "s := 'ab'; while True do s := StringReplace(s, 'a', 'aa', [rfReplaceAll])" << memory;
    QTest::newRow("format of pieces") << "s := 'x'; while True do s := Format('%s%s', [s, s])" << memory;
    // The text consists of quotes alone. QuotedStr doubles each of them and adds one at either
    // end, so the length goes 1, 4, 10, 22 and on, a little more than doubling each round.
    QTest::newRow("quoted quotes") << "s := ''''; while True do s := QuotedStr(s)" << memory;
    // A hundred ranges of 65,536 numbers make a single set of 6,553,600 elements. It is built
    // within one expression, so the memory has to be watched while the value grows and not just
    // between statements.
    QStringList ranges;
    for (int k = 0; k < 100; ++k) ranges << QStringLiteral("1..65536");
    QTest::newRow("long set") << QStringLiteral("while True do i := Length([%1])").arg(ranges.join(QLatin1Char(','))) << memory;
    // Seventeen doublings give 131,072 characters, 256 KB. Hold makes a copy of its own at each
    // level by adding a dot, so about sixteen levels fill 4 MB, long before the depth limit of 400
    // could end the recursion.
    QTest::newRow("recursion holding texts") << "s := 'x'; for i := 1 to 17 do s := s + s; Hold(s)" << memory;
    QTest::newRow("string list grows") << "while True do Lista.Add('wiersz 1234')" << memory;
}

// Every way of running away ends in its own limit, soon, and no try...except can take it.
void TestScriptHost::timeAndMemoryLimits()
{
    QFETCH(QString, body);
    QFETCH(QString, limit);
    Interpreter in;
    // Set high so that the steps do not run out first; each row is meant to end by time or memory,
    // and the message is checked for exactly that.
    in.SetStepLimit(50'000'000);
    in.SetTimeLimit(500);
    in.SetMemoryLimit(4 * 1024 * 1024);
    // A call made from the message handler must not give the running call new time.
    in.SetMessageHandler([&](const QString&) { in.Call(QStringLiteral("Nothing")); });
    in.RegisterObject(QStringLiteral("Lista"), std::make_shared<StringListObject>());
    // Hold and Nothing are there for the rows and the message handler that call them. The row's
    // body runs in P under an empty except: if that could take the limit, P would return normally
    // and the QFAIL after the call would report it.
    compiled(in, QStringLiteral("procedure Nothing;\nbegin\nend;\n"
                                "function Hold(s: String): Integer;\nvar t: String;\nbegin\n  t := s + '.';\n  Result := Hold(t);\nend;\n"
                                "procedure P;\nvar s, t: String; i: Integer;\nbegin\n  try\n    %1;\n  except\n  end;\nend;\n")
                     .arg(body));
    try {
        in.Call(QStringLiteral("P"));
        QFAIL("no limit");
    } catch (const LimitError& e) {
        QVERIFY2(e.text().contains(limit), qPrintable(e.text()));
    }
    QVERIFY(in.Call(QStringLiteral("Nothing")).isEmpty()); // the interpreter goes on
}

// Memory counts what the variables hold while they hold it: a call's locals are given back when
// it ends (also by an error), a global keeps its text from call to call; texts a call puts into
// the program's lists count while the call runs.
void TestScriptHost::memoryLimitCountsWhatIsHeld()
{
    // Three functions separate what is released from what stays: Refill for texts put into the
    // program's list and cleared again, Build for locals, Keep for a global. The sizes are chosen
    // against the 4 MB limit so that a missing release fails the test.
    Interpreter in;
    in.SetMemoryLimit(4 * 1024 * 1024);
    QStringList lines;
    in.RegisterObject(QStringLiteral("Lista"), std::make_shared<StringListObject>(&lines));
    // In Refill s has 262,144 characters, 512 KB, and is put into the list ten times with a Clear
    // before each. If cleared texts still counted, the ten would come to 5 MB and pass the limit;
    // with the release just one is held at a time.
    compiled(in, QStringLiteral(
        "var Log: String;\n"
        "function Refill: Integer;\nvar s: String; i: Integer;\nbegin\n"
        "  s := 'x';\n  for i := 1 to 18 do s := s + s;\n"
        "  for i := 1 to 10 do begin\n    Lista.Clear;\n    Lista.Add(s + IntToStr(i));\n  end;\n"
        "  Result := Lista.Count;\nend;\n"
        "function Build(fail: Boolean): Integer;\nvar s: String; i: Integer;\nbegin\n"
        "  s := 'x';\n  for i := 1 to 20 do s := s + s;\n  Result := Length(s);\n  if fail then Result := Result div 0;\nend;\n"
        "function Keep: Integer;\nvar s: String; i: Integer;\nbegin\n"
        "  s := 'x';\n  for i := 1 to 19 do s := s + s;\n  Log := Log + s;\n  Result := Length(Log);\nend;\n"));
    // Build leaves 2 MB in s. Ten calls, every second one ending in a division by zero, would need
    // 20 MB if the locals were not given back, including those of the calls that fail.
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(in.Call(QStringLiteral("Build"), {Value(false)}).toInt(), 1 << 20);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, in.Call(QStringLiteral("Build"), {Value(true)}));
    }
    // What a call takes out of the program's lists is given back.
    QCOMPARE(in.Call(QStringLiteral("Refill")).toInt(), 1);
    // Holds the length of Log after the last call that succeeded, since a call that throws assigns
    // nothing. Keep adds 524,288 characters, 1 MB, each time, so the range checked below means two
    // or three successful calls before the limit.
    qint64 kept = 0;
    try {
        for (int k = 0; k < 10; ++k) kept = in.Call(QStringLiteral("Keep")).toInt();
        QFAIL("no limit");
    } catch (const LimitError&) {
    }
    // The global grew by 1 MB a call while it fitted beside the call's own text, and no further.
    QVERIFY2(kept >= (2 << 19) && kept <= (3 << 19), qPrintable(QString::number(kept)));
}

// The numbers 1 to n as the rows of "n(i)", from one row of the engine's own.
QString numbers(const QString& engine, int n)
{
    // Returns only the WITH part; the caller appends the SELECT that uses n, and may name n
    // several times to multiply the rows. The recursion adds a row while i is below the count, so
    // it ends at exactly that number. Firebird takes the starting row from RDB$DATABASE, while
    // SQLite needs no table for it.
    return QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 %1UNION ALL SELECT i + 1 FROM n WHERE i < %2) ")
        .arg(engine == QLatin1String("firebird") ? QStringLiteral("FROM RDB$DATABASE ") : QString())
        .arg(n);
}

// A count that takes seconds: on SQLite counting to fifty million, on the server (whose recursion
// stops at 1024 levels) the rows of three copies of 300 numbers.
QString longCount(const QString& engine)
{
    // On Firebird the three copies of 300 give 27,000,000 combinations while each recursion stays
    // below the 1024 levels. One row comes back in either case, so the time goes into the
    // statement and not into fetching.
    return engine == QLatin1String("firebird") ? numbers(engine, 300) + QStringLiteral("SELECT COUNT(*) AS C FROM n a, n b, n c")
                                               : numbers(engine, 50'000'000) + QStringLiteral("SELECT COUNT(*) AS C FROM n");
}

void TestScriptHost::statementsKeepTheCallsLimits_data()
{
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("exec");
    QTest::addColumn<int>("timeLimit");
    QTest::addColumn<QString>("limit");
    // Each engine gets the same three rows: a long SELECT, a long UPDATE and a large result. The
    // first two have 300 ms and must end by time. The third has 60 seconds, so that its 150 x 150
    // x 150 = 3,375,000 rows run into the memory limit first.
    for (const QString& engine : {QStringLiteral("sqlite"), QStringLiteral("firebird")}) {
        const QByteArray e = engine.toLatin1();
        QTest::newRow(e + " recursive count") << engine << longCount(engine) << false << 300
                                              << QStringLiteral("running longer than 300 ms");
        QTest::newRow(e + " update by a long count") << engine << QStringLiteral("UPDATE JEDEN SET A = (%1)").arg(longCount(engine))
                                                     << true << 300 << QStringLiteral("running longer than 300 ms");
        QTest::newRow(e + " millions of rows") << engine << numbers(engine, 150) + QStringLiteral("SELECT a.i AS A, b.i AS B FROM n a, n b, n c")
                                               << false << 60'000 << QStringLiteral("more than 4 MB");
    }
    // One value of gigabytes inside one statement: SQLite would make it in a single step of its
    // engine, past any clock, so the call's memory bounds the values and the heap the statement
    // builds; the server builds its long text in steps, and its watch stops it at the time limit.
    QTest::newRow("sqlite one huge value") << QStringLiteral("sqlite") << QStringLiteral("SELECT length(group_concat(zeroblob(900000000))) AS L")
                                           << false << 60'000 << QStringLiteral("more than 4 MB");
    // Each piece is 1,000,000 bytes and would pass alone, but joining a thousand of them makes a
    // value of about 1 GB. The limit has to act while the value is being put together.
    QTest::newRow("sqlite a huge value built up") << QStringLiteral("sqlite")
                                                  << numbers(QStringLiteral("sqlite"), 1000) + QStringLiteral("SELECT length(group_concat(zeroblob(1000000))) AS L FROM n")
                                                  << false << 60'000 << QStringLiteral("more than 4 MB");
    // No single value is over the limit here: each blob is 3,000,000 bytes, but sorting by b makes
    // the engine hold three of them, 9,000,000 bytes. What comes back is one small number, so
    // counting only the rows read would miss it.
    QTest::newRow("sqlite huge values side by side") << QStringLiteral("sqlite")
                                                     << numbers(QStringLiteral("sqlite"), 3) + QStringLiteral("SELECT max(x) AS L FROM (SELECT i AS x, zeroblob(3000000) AS b FROM n ORDER BY b, i)")
                                                     << false << 60'000 << QStringLiteral("more than 4 MB");
    // The product has 200 x 200 x 200 = 8,000,000 rows with 8,000 characters each, far more than
    // can be joined in 300 ms, so the time limit is the one expected.
    QTest::newRow("firebird a huge value built up") << QStringLiteral("firebird")
                                                    << numbers(QStringLiteral("firebird"), 200) + QStringLiteral("SELECT CHAR_LENGTH(LIST(LPAD('', 8000, 'x'), '')) AS L FROM n a, n b, n c")
                                                    << false << 300 << QStringLiteral("running longer than 300 ms");
}

// A statement a script runs is stopped at the call's time limit, and the rows it reads count
// against its memory while the query holds them; the limit cannot be caught, nothing of the
// statement stays, and the connection serves the program and the script again.
void TestScriptHost::statementsKeepTheCallsLimits()
{
    QFETCH(QString, engine);
    QFETCH(QString, sql);
    QFETCH(bool, exec);
    QFETCH(int, timeLimit);
    QFETCH(QString, limit);
    TESTDB_SKIP_UNAVAILABLE(engine);
    std::unique_ptr<db::Connection> connection = testdb::open(engine);
    // The single row with 1 is the witness for the UPDATE row: that statement would replace it by
    // a huge count, so reading 1 afterwards shows that nothing of the stopped statement was kept.
    connection->exec(QStringLiteral("CREATE TABLE JEDEN (A INTEGER)"));
    connection->exec(QStringLiteral("INSERT INTO JEDEN (A) VALUES (1)"));
    db::SqlQuery test(connection.get());
    test.SetName(QStringLiteral("Test"));
    Interpreter in;
    in.SetTimeLimit(timeLimit);
    in.SetMemoryLimit(4 * 1024 * 1024);
    in.RegisterObject(QStringLiteral("Test"), wrapDataSet(&test));
    // Run catches Exception on purpose, so a limit turned into an ordinary error would come back
    // as 'caught: ...' and be shown by the QFAIL. Reread opens and closes the same query twelve
    // times within one call, which is what tests the release of its rows.
    compiled(in, QStringLiteral(
        "function Run(sql: String; exec: Boolean): String;\n"
        "begin\n"
        "  Result := 'done';\n"
        "  Test.SQL.Text := sql;\n"
        "  try\n"
        "    if exec then Test.ExecSQL else Test.Open;\n"
        "  except\n"
        "    on E: Exception do Result := 'caught: ' + E.Message;\n"
        "  end;\n"
        "end;\n"
        "function Reread(sql: String): Integer;\n"
        "var k: Integer;\n"
        "begin\n"
        "  Test.SQL.Text := sql;\n"
        "  for k := 1 to 12 do begin\n"
        "    Test.Open;\n"
        "    Result := Result + Test.RecordCount;\n"
        "    Test.Close;\n"
        "  end;\n"
        "end;\n"));
    try {
        const QString answer = in.Call(QStringLiteral("Run"), {Value(sql), Value(exec)}).toString();
        QFAIL(qPrintable(QStringLiteral("no limit, the call answered ") + answer));
    } catch (const LimitError& e) {
        QVERIFY2(e.text().contains(limit), qPrintable(e.text()));
        QCOMPARE(e.function(), QStringLiteral("Run"));
    }
    // The script had no chance to close the query, since the limit went past its handler; the
    // query must be left closed all the same, or Reread could not use it below.
    QVERIFY(!test.Active());
    QSqlQuery a = connection->exec(QStringLiteral("SELECT A FROM JEDEN"));
    QVERIFY(a.next());
    QCOMPARE(a.value(0).toInt(), 1);
    // The connection works on, for the program and for the script.
    QSqlQuery count = connection->exec(numbers(engine, 1000) + QStringLiteral("SELECT COUNT(*) FROM n a, n b"));
    // The count joins two copies of 1,000 numbers, hence 1,000,000. It is real work on the
    // connection that was interrupted a moment ago, so an interruption left pending would stop it.
    QVERIFY(count.next());
    QCOMPARE(count.value(0).toInt(), 1'000'000);
    // Rows a query gave back on Close no longer count: twelve readings of over 1 MB fit in 4 MB.
    in.SetTimeLimit(60'000);
    // The time limit was raised first, because the row's 300 ms is not what is being tested now.
    // Each reading has 125 x 125 = 15,625 rows, so twelve give 187,500, added to a Result that
    // starts at zero.
    QCOMPARE(in.Call(QStringLiteral("Reread"), {Value(numbers(engine, 125) + QStringLiteral("SELECT a.i AS A FROM n a, n b"))}).toInt(),
             12 * 125 * 125);
}

// Both scripts declare a global N and a function F, so any shared table of names or values would
// mix them up. The second call of the first script gives 2: its N is kept between calls and was
// not touched by the 10 added in the other interpreter.
void TestScriptHost::interpretersAreIndependent()
{
    Interpreter first, second;
    compiled(first, QStringLiteral("var N: Integer;\nfunction F: String;\nbegin\n  Inc(N);\n  Result := 'first' + IntToStr(N);\nend;\n"));
    compiled(second, QStringLiteral("var N: Integer;\nfunction F: String;\nbegin\n  N := N + 10;\n  Result := 'second' + IntToStr(N);\nend;\n"),
             QStringLiteral("definicjaTeravo.pas"));
    QCOMPARE(first.Call(QStringLiteral("F")).toString(), QStringLiteral("first1"));
    QCOMPARE(second.Call(QStringLiteral("F")).toString(), QStringLiteral("second10"));
    QCOMPARE(first.Call(QStringLiteral("F")).toString(), QStringLiteral("first2"));
}

// A routine run row by row names the same object each time; the program may register another
// under that name, or remove it, between calls.
void TestScriptHost::objectNamesFollowRegistration()
{
    // The lists differ in length, one entry and two, so the count the script returns tells which
    // of them it reached.
    QStringList a{QStringLiteral("a")}, b{QStringLiteral("b1"), QStringLiteral("b2")};
    Interpreter in;
    in.RegisterObject(QStringLiteral("Lista"), std::make_shared<StringListObject>(&a));
    compiled(in, QStringLiteral("function Ile: Integer;\nbegin\n  Result := Lista.Count;\nend;\n"));
    QCOMPARE(in.Call(QStringLiteral("Ile")).toInt(), 1);
    // Registered in capitals while the script writes Lista: names match in any case and the newer
    // object takes the place of the older. The script is not compiled again, so the name has to be
    // looked up afresh or any remembered object dropped when the registration changes.
    in.RegisterObject(QStringLiteral("LISTA"), std::make_shared<StringListObject>(&b));
    QCOMPARE(in.Call(QStringLiteral("Ile")).toInt(), 2);
    // Removing the name must take effect on the next call, with an error that names the object,
    // and not leave the script working on the list it reached before.
    in.UnregisterObject(QStringLiteral("Lista"));
    try {
        in.Call(QStringLiteral("Ile"));
        QFAIL("no error");
    } catch (const RuntimeError& e) {
        QCOMPARE(e.text(), QStringLiteral("Object 'Lista' is not available"));
    }
    // After the failed call the same compiled script works again as soon as the name is
    // registered, without another Compile.
    in.RegisterObject(QStringLiteral("Lista"), std::make_shared<StringListObject>(&a));
    QCOMPARE(in.Call(QStringLiteral("Ile")).toInt(), 1);
}

// The host must be able to tell "no such function" from "the function failed", since both come out
// of Call as exceptions. Asking for NoSuch gives the first kind with the name asked for; Bad
// exists and fails in StrToInt, so it must give a RuntimeError with its own name and line.
void TestScriptHost::unknownFunctionIsItsOwnError()
{
    Interpreter in;
    compiled(in, QStringLiteral("function Bad: Integer;\nbegin\n  Result := StrToInt('x');\nend;\n"));
    try {
        in.Call(QStringLiteral("NoSuch"));
        QFAIL("no error");
    } catch (const UnknownFunctionError& e) {
        QCOMPARE(e.name(), QStringLiteral("NoSuch"));
    }
    try {
        in.Call(QStringLiteral("Bad"));
        QFAIL("no error");
    } catch (const UnknownFunctionError&) {
        // The handler for the unknown function stands ahead of the general one, so a failure
        // reported with the wrong type is caught here and fails the test.
        QFAIL("a failure inside the function is no unknown function");
    } catch (const RuntimeError& e) {
        QCOMPARE(e.function(), QStringLiteral("Bad"));
        QCOMPARE(e.line(), 3);
    }
    // A wrong number of arguments from the host is a run-time error of the call.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, in.Call(QStringLiteral("Bad"), {Value(1)}));
    // A text compiled anew is asked again: the routine of the last call is not kept past it.
    compiled(in, QStringLiteral("function NoSuch: Integer;\nbegin\n  Result := 7;\nend;\n"));
    // NoSuch was unknown a moment ago and exists in the new text, so an earlier "not found" must
    // not be remembered either.
    QCOMPARE(in.Call(QStringLiteral("NoSuch")).toInt(), 7);
    // The host's name is matched without its surrounding blanks and in any case.
    QCOMPARE(in.Call(QStringLiteral(" nosuch ")).toInt(), 7);
    // Bad belonged to the replaced script. It has to be unknown now, although it was the function
    // called last before the new text was compiled.
    QVERIFY_THROWS_EXCEPTION(UnknownFunctionError, in.Call(QStringLiteral("Bad")));
}

// Writes a script in Windows-1250 and loads it from disk, checking that the Polish letters come
// through. In that encoding each of them is one byte, which would not decode to the same letters
// if the file were read as UTF-8.
void TestScriptHost::loadFileInWindows1250()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("specjalneQV.pas"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QStringEncoder cp1250("windows-1250");
    f.write(cp1250.encode(QStringLiteral("function FS(s: String): Boolean;\nbegin\n  Result := 'źdźbło' <> '';\nend;\n")));
    // Closing writes out what is still buffered; LoadFile opens the path by itself and could
    // otherwise find an empty file.
    f.close();
    Interpreter in;
    QVERIFY(in.LoadFile(path));
    // Checked on the source text because the script's own result would not tell: a garbled word is
    // also different from an empty string, so FS would return True either way.
    QVERIFY(in.Source().contains(QStringLiteral("źdźbło")));
    in.Compile();
    QVERIFY(in.Call(QStringLiteral("FS"), {Value(QStringLiteral(" "))}).toBool());
    // A file that does not exist is reported by the return value and not by an exception, so a
    // host has to test it before going on to Compile.
    QVERIFY(!in.LoadFile(dir.filePath(QStringLiteral("none.pas"))));
}

// The .moc file is included after this because the Q_OBJECT class is declared in a .cpp file, and
// its generated code needs the class definition above it.
TERAVO_TEST_MAIN(TestScriptHost, Core);
#include "tst_script_host.moc"
