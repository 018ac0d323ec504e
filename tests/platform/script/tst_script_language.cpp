// The language and its run-time library: expressions, statements and routines evaluated through
// a compiled script, each case as the value and type it gives back.

#include "TestMain.h"
#include "platform/script/Interpreter.h"

#include <QTest>

using namespace script;

namespace {

// Joins type name and text so one string comparison pins both: a result of 14 held as a Double
// would show as "Double:14" and fail against "Integer:14".
QString shown(const Value& v)
{
    return v.typeName() + QLatin1Char(':') + v.toString();
}

// Builds a new interpreter per call, so no script state passes from one row to the next. Whatever
// LoadSource, Compile or Call throws goes straight to the caller, and both table-driven callers
// rely on that.
Value evaluate(const QString& expression)
{
    Interpreter in;
    // The expression lands on the third line of the source, inside a function named F;
    // runtimeErrors() checks exactly that name and line, so changing this template changes what it
    // must expect. A single arg() call does not rescan the inserted text, so an expression holding
    // '%1000000000d' reaches the script unchanged.
    in.LoadSource(QStringLiteral("function F: Variant;\nbegin\n  Result := %1;\nend;\n").arg(expression));
    in.Compile();
    return in.Call(QStringLiteral("F"));
}

} // namespace

// Each test method creates its own interpreters and the class holds no data, so the order of the
// tests does not matter. Q_OBJECT in a .cpp file is why the generated .moc is included at the end.
class TestScriptLanguage : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: the _data slot fills the
    // table, then the plain slot runs once per row. dates() has no such partner and runs once.
    void expressions_data();
    void expressions();
    void statements_data();
    void statements();
    void runtimeErrors_data();
    void runtimeErrors();
    void dates();
    void exceptionClasses_data();
    void exceptionClasses();
};

void TestScriptLanguage::expressions_data()
{
    // Columns must be declared before the first row, and their names and types must match the
    // QFETCH lines in expressions().
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // Arithmetic and precedence
    QTest::newRow("precedence") << "2 + 3 * 4" << "Integer:14";
    QTest::newRow("parentheses") << "(2 + 3) * 4" << "Integer:20";
    // The slash gives a Double even for two integers. Script source writes the decimal point,
    // while a number turned into text shows a comma: hence 3,5.
    QTest::newRow("slash is float") << "7 / 2" << "Double:3,5";
    QTest::newRow("div") << "7 div 2" << "Integer:3";
    // The quotient -3.5 is cut toward zero to -3; rounding down would give -4.
    QTest::newRow("negative div") << "-7 div 2" << "Integer:-3";
    // The remainder takes the sign of the dividend, in step with div: -7 = -2 * 3 - 1.
    QTest::newRow("mod") << "-7 mod 3" << "Integer:-1";
    // 1 shl 4 is 16 and 256 shr 2 is 64, together 80.
    QTest::newRow("shl shr") << "(1 shl 4) + (256 shr 2)" << "Integer:80";
    QTest::newRow("int plus float") << "1 + 0.25" << "Double:1,25";
    QTest::newRow("unary minus") << "-(3 - 5) * 2" << "Integer:4";
    QTest::newRow("hex") << "$FF" << "Integer:255";
    // A hex literal may fill all 64 bits and is read as a signed pattern, so all ones mean -1.
    QTest::newRow("hex of all 64 bits") << "$FFFFFFFFFFFFFFFF" << "Integer:-1";
    // The lowest integer is spelled as a difference because 9223372036854775808 on its own does
    // not fit a signed 64-bit integer. The later tables use the same spelling.
    QTest::newRow("lowest integer") << "-9223372036854775807 - 1" << "Integer:-9223372036854775808";
    // Only the divisor -1 overflows for this dividend, so an overflow check that looked at the
    // dividend alone would wrongly refuse this row.
    QTest::newRow("lowest integer div 1") << "(-9223372036854775807 - 1) div 1" << "Integer:-9223372036854775808";
    // Booleans and comparisons of mixed types
    QTest::newRow("relational below and") << "(1 < 2) and (3 > 4)" << "Boolean:False";
    QTest::newRow("xor") << "True xor False" << "Boolean:True";
    QTest::newRow("not") << "not (1 = 1)" << "Boolean:False";
    // On integers, and works bit by bit: 110 and 011 leave 010, which is 2.
    QTest::newRow("bitwise and on integers") << "6 and 3" << "Integer:2";
    QTest::newRow("int equals float") << "2 = 2.0" << "Boolean:True";
    // Text beside a number is compared as a number. Compared as text, '10' would sort before '9'
    // and the answer would be False.
    QTest::newRow("text beside number") << "'10' > 9" << "Boolean:True";
    QTest::newRow("text order") << "'abc' < 'abd'" << "Boolean:True";
    QTest::newRow("text case matters") << "'a' = 'A'" << "Boolean:False";
    QTest::newRow("in set") << "'b' in ['a'..'c', 'x']" << "Boolean:True";
    QTest::newRow("not in set") << "5 in [1, 2, 3]" << "Boolean:False";
    QTest::newRow("nil") << "nil = nil" << "Boolean:True";
    // Strings
    QTest::newRow("concatenation") << "'ab' + 'cd'" << "String:abcd";
    QTest::newRow("doubled quote") << "'it''s'" << "String:it's";
    // Code 66 is 'B'; a character code joins the neighbouring literals without a plus sign.
    QTest::newRow("char codes") << "'a'#66'c'" << "String:aBc";
    // Both ways of picking a character count from 1: Copy gives 'T' and the index 2 gives 'e'.
    QTest::newRow("index 1-based") << "Copy('Teravo', 1, 1) + 'Teravo'[2]" << "String:Te";
    QTest::newRow("copy middle") << "Copy('abcdef', 2, 3)" << "String:bcd";
    // A count that runs over the end is cut to what is left, and in the next row a start past the
    // end gives an empty text; neither is an error. Indexing with brackets is stricter, as the
    // runtime error table shows.
    QTest::newRow("copy beyond end") << "Copy('abc', 2, 10)" << "String:bc";
    QTest::newRow("copy past end") << "Copy('abc', 5, 2)" << "String:";
    QTest::newRow("pos") << "Pos('c', 'abcabc')" << "Integer:3";
    // Positions start at 1, which leaves 0 free to mean not found.
    QTest::newRow("pos missing") << "Pos('z', 'abc')" << "Integer:0";
    // Characters are counted, not encoded bytes: the same word takes 10 bytes in UTF-8.
    QTest::newRow("length") << "Length('zażółć')" << "Integer:6";
    // The brackets make the trimmed ends visible in the expected text; the inner blank must
    // survive.
    QTest::newRow("trim") << "'[' + Trim('  a b  ') + ']'" << "String:[a b]";
    QTest::newRow("trim left right") << "TrimLeft('  a ') + '|' + TrimRight(' a  ') + '|'" << "String:a | a|";
    // UpperCase changes only a to z, so the Polish letters stay small here, while AnsiUpperCase in
    // the next row raises them too.
    QTest::newRow("uppercase ascii only") << "UpperCase('łąka')" << "String:łąKA";
    QTest::newRow("ansi uppercase") << "AnsiUpperCase('łąka')" << "String:ŁĄKA";
    QTest::newRow("lowercase") << "LowerCase('ABC')" << "String:abc";
    QTest::newRow("string replace all") << "StringReplace('a-b-c', '-', '+', [rfReplaceAll])" << "String:a+b+c";
    QTest::newRow("string replace first") << "StringReplace('a-b-c', '-', '+', [])" << "String:a+b-c";
    QTest::newRow("quoted") << "QuotedStr('O''Brien')" << "String:'O''Brien'";
    QTest::newRow("chr ord") << "Chr(Ord('A') + 1)" << "String:B";
    // Conversions
    QTest::newRow("inttostr") << "IntToStr(42) + '%'" << "String:42%";
    // Blanks around the digits are accepted by StrToInt.
    QTest::newRow("strtoint") << "StrToInt(' 12 ') * 2" << "Integer:24";
    QTest::newRow("strtointdef bad") << "StrToIntDef('x', -1)" << "Integer:-1";
    QTest::newRow("floattostr") << "FloatToStr(1234.5)" << "String:1234,5";
    QTest::newRow("floattostr whole") << "FloatToStr(120.0)" << "String:120";
    // Text is read with the decimal comma, the same form in which FloatToStr writes it. The point
    // is refused, as the first runtime error row checks.
    QTest::newRow("strtofloat comma") << "StrToFloat('12,5') * 2" << "Double:25";
    QTest::newRow("formatfloat") << "FormatFloat('0.00', 1234.567)" << "String:1234,57";
    // Thousands are parted by a no-break space, written as an escape because it looks like an
    // ordinary blank. The escape takes exactly four hex digits, so the 234 after it stays separate
    // text.
    QTest::newRow("formatfloat thousands") << "FormatFloat('#,##0.00', -1234567.891)" << "String:-1\u00a0234\u00a0567,89";
    QTest::newRow("formatfloat optional decimals") << "FormatFloat('0.##', 2.5)" << "String:2,5";
    // A # prints no digit for a zero whole part, so 0.5 begins with the comma.
    QTest::newRow("formatfloat zero integer") << "FormatFloat('#.00', 0.5)" << "String:,50";
    // The section after the semicolon formats negative numbers and brings its own sign marking, so
    // no minus appears beside the parentheses.
    QTest::newRow("formatfloat sections") << "FormatFloat('0.0;(0.0)', -3)" << "String:(3,0)";
    QTest::newRow("format s d") << "Format('%s=%d', ['x', 7])" << "String:x=7";
    QTest::newRow("format f default") << "Format('%f', [2.0])" << "String:2,00";
    QTest::newRow("format .2f") << "Format('%.2f', [3.14159])" << "String:3,14";
    QTest::newRow("format n") << "Format('%n', [1234567.5])" << "String:1\u00a0234\u00a0567,50";
    QTest::newRow("format g") << "Format('%g', [0.5])" << "String:0,5";
    // Width 5 pads 42 on the left with three blanks; the minus in %-3s moves the padding to the
    // right of 'a'.
    QTest::newRow("format width") << "Format('[%5d|%-3s]', [42, 'a'])" << "String:[   42|a  ]";
    // The magnitude of this number has no positive signed 64-bit form, so formatting it by
    // negating first would overflow.
    QTest::newRow("format d of lowest integer") << "Format('%d', [-9223372036854775807 - 1])" << "String:-9223372036854775808";
    // For %d the precision is a least count of digits and the sign is not counted: -5 at precision
    // 3 becomes -005.
    QTest::newRow("format precision pads digits") << "Format('%.3d|%-4d|', [-5, 7])" << "String:-005|7   |";
    QTest::newRow("format percent") << "Format('%d%%', [5])" << "String:5%";
    // Numbers
    QTest::newRow("abs int") << "Abs(-3)" << "Integer:3";
    QTest::newRow("abs float") << "Abs(-2.5)" << "Double:2,5";
    // Halves go to the even neighbour: 2 + 4 = 6. Rounding halves up would give 3 + 4 = 7.
    QTest::newRow("round half even") << "Round(2.5) + Round(3.5)" << "Integer:6";
    QTest::newRow("trunc") << "Trunc(-2.7)" << "Integer:-2";
    QTest::newRow("frac") << "Frac(2.75)" << "Double:0,75";
    // Int cuts toward zero like Trunc but keeps the result a Double, which the type prefix checks.
    QTest::newRow("int") << "Int(-2.75)" << "Double:-2";
    QTest::newRow("null") << "VarIsNull(Null)" << "Boolean:True";
}

void TestScriptLanguage::expressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    // Turns a script error into a test failure that carries the script's own message.
    try {
        QCOMPARE(shown(evaluate(expression)), expected);
    } catch (const script::Error& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// Each body is the rest of function F after its header: optional declarations, then a begin block
// closed with a semicolon. Twice, Fact, Bump, Add3, Step, Counter and Log come from the unit that
// statements() wraps around it.
void TestScriptLanguage::statements_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("expected");
    QTest::newRow("for to") << "var i, s: Integer; begin s := 0; for i := 1 to 10 do s := s + i; Result := s; end;" << "Integer:55";
    // The text s is never assigned before the loop, so the row also requires a local String to
    // start empty.
    QTest::newRow("for downto") << "var i: Integer; s: String; begin for i := 3 downto 1 do s := s + IntToStr(i); Result := s; end;" << "String:321";
    QTest::newRow("while break") << "var i: Integer; begin i := 0; while True do begin Inc(i); if i >= 5 then Break; end; Result := i; end;" << "Integer:5";
    // The body runs before the test: 10, 7, 4, 1, -2, and the loop stops at the first negative
    // value.
    QTest::newRow("repeat") << "var i: Integer; begin i := 10; repeat Dec(i, 3) until i < 0; Result := i; end;" << "Integer:-2";
    // The sum 1 + 3 + 5 = 9 also requires the local integer s to start at 0.
    QTest::newRow("continue") << "var i, s: Integer; begin for i := 1 to 5 do begin if i mod 2 = 0 then Continue; s := s + i; end; Result := s; end;" << "Integer:9";
    QTest::newRow("case labels ranges else") << "var i: Integer; s: String; begin for i := 1 to 4 do case i of 1: s := s + 'a'; 2, 3: s := s + 'b'; else s := s + 'c'; end; Result := s; end;" << "String:abbc";
    QTest::newRow("case of text") << "begin case 'K' of 'A'..'J': Result := 1; 'K'..'Z': Result := 2; end; end;" << "Integer:2";
    QTest::newRow("chain of texts leaves its operands") << "var s, t: String; begin s := 'ab'; t := s + '-' + s + IntToStr(1) + 'x'; Result := s + '|' + t + '|' + ('q' + 'r' + 'q'); end;" << "String:ab|ab-ab1x|qrq";
    QTest::newRow("if else") << "begin if 1 > 2 then Result := 'a' else if 2 > 1 then Result := 'b' else Result := 'c'; end;" << "String:b";
    QTest::newRow("function name as result") << "begin F := 'named'; end;" << "String:named";
    QTest::newRow("exit keeps result") << "begin Result := 1; Exit; Result := 2; end;" << "Integer:1";
    // The right operand must not run when the left is False, since s[1] on an empty text would
    // raise an index error.
    QTest::newRow("short circuit") << "var s: String; begin s := ''; Result := (Length(s) > 0) and (s[1] = 'x'); end;" << "Boolean:False";
    QTest::newRow("try except catches bad float") << "begin try Result := StrToFloat('12.x'); except Result := 'caught'; end; end;" << "String:caught";
    QTest::newRow("on E exception message") << "begin try raise Exception.Create('mine'); except on E: Exception do Result := E.Message; end; end;" << "String:mine";
    // The letters record the order: the try body, then the inner finally, then the outer except.
    QTest::newRow("finally runs") << "var s: String; begin try try s := 'a'; raise Exception.Create('x'); finally s := s + 'f'; end; except s := s + 'e'; end; Result := s; end;" << "String:afe";
    QTest::newRow("reraise") << "begin try try raise Exception.Create('inner'); except raise; end; except on E: Exception do Result := 'outer:' + E.Message; end; end;" << "String:outer:inner";
    QTest::newRow("typed assignment") << "var d: Double; i: Integer; begin d := 3; i := 2; Result := d / i; end;" << "Double:1,5";
    QTest::newRow("string index assign") << "var s: String; begin s := 'abc'; s[2] := 'X'; Result := s; end;" << "String:aXc";
    QTest::newRow("var parameter and helper") << "var a: Integer; begin a := 1; Twice(a); Twice(a); Result := a; end;" << "Integer:4";
    QTest::newRow("recursion") << "begin Result := Fact(10); end;" << "Integer:3628800";
    // Counter starts at 10 and Step is 5. Each row has a new interpreter, so the changed global
    // does not leak into other rows.
    QTest::newRow("global and const") << "begin Counter := Counter + Step; Result := Counter; end;" << "Integer:15";
    QTest::newRow("local const") << "const Limit = 3 * 4; begin Result := Limit; end;" << "Integer:12";
    // The loop has to test for the end before stepping, because no integer follows the last value.
    // Three passes run, and i still holds the final value afterwards.
    QTest::newRow("for ends at the highest integer") << "var i, n: Integer; begin for i := 9223372036854775805 to 9223372036854775807 do Inc(n); Result := IntToStr(n) + ' ' + IntToStr(i); end;" << "String:3 9223372036854775807";
    QTest::newRow("for downto ends at the lowest integer") << "var i, n: Integer; begin for i := -9223372036854775806 downto -9223372036854775807 - 1 do Inc(n); Result := n; end;" << "Integer:3";
    // The true quotient, 9223372036854775808, is one above the highest integer. It must surface as
    // a script exception that a handler can catch.
    QTest::newRow("overflow caught by try") << "begin try Result := (-9223372036854775807 - 1) div -1; except on E: EIntOverflow do Result := E.ClassName + ': ' + E.Message; end; end;" << "String:EIntOverflow: Integer overflow";
    // Handlers may share the name E with different classes. In the second block 1 div 0 does not
    // match EConvertError, so the Exception handler runs and its E must be the EDivByZero, not the
    // object of the earlier block.
    QTest::newRow("each handler sees its own name") << "begin try StrToInt('x'); except on E: EConvertError do Result := E.Message; on E: Exception do Result := 'other'; end; try Result := Result + '|' + IntToStr(1 div 0); except on E: EConvertError do Result := 'conv'; on E: Exception do Result := Result + '|' + E.ClassName; end; end;" << "String:'x' is not a valid integer value|EDivByZero";
    QTest::newRow("two try blocks with one handler name") << "var s: String; begin try raise Exception.Create('a'); except on E: Exception do s := E.Message; end; try raise Exception.Create('b'); except on E: Exception do s := s + E.Message; end; Result := s; end;" << "String:ab";
    // A text appended to itself in a loop grows in place, with the meaning of an ordinary sum.
    QTest::newRow("append leaves a copy alone") << "var s, t: String; i: Integer; begin s := 'ab'; for i := 1 to 3 do begin t := s; s := s + 'c' + IntToStr(i); end; Result := s + '|' + t; end;" << "String:abc1c2c3|abc1c2";
    // The appended text is also the one being grown, so its old content must be taken whole: ab,
    // abab, abababab.
    QTest::newRow("append of itself") << "var s: String; i: Integer; begin s := 'ab'; for i := 1 to 2 do s := s + s; Result := s; end;" << "String:abababab";
    // Bump overwrites s with 'new' and returns '!'. Since the left operand is read first, that
    // overwrite is lost and each pass adds one '!'; an append onto the current s would yield
    // 'new!'.
    QTest::newRow("append where a piece assigns the text") << "var s: String; i: Integer; begin for i := 1 to 3 do s := s + Bump(s); Result := s; end;" << "String:!!!";
    // The first s is read as 'old' before Bump runs, the last one as 'new' after it, giving 'old'
    // + '!' + 'new'.
    QTest::newRow("left operand taken before the right runs") << "var s, t: String; begin s := 'old'; t := s + Bump(s) + s; Result := t + '|' + s; end;" << "String:old!new|new";
    // Text plus a number adds as numbers: 1, 2, 3, 4. A fast path for appending must not turn this
    // into '1111'.
    QTest::newRow("append of a number is a sum") << "var s: String; i: Integer; begin s := '1'; for i := 1 to 3 do s := s + 1; Result := s; end;" << "String:4";
    QTest::newRow("append to a var parameter") << "var s: String; begin s := 'a'; Add3(s); Add3(s); Result := s; end;" << "String:azzzzzz";
    QTest::newRow("append to a global") << "var i: Integer; begin for i := 1 to 3 do Log := Log + IntToStr(i); Result := Log; end;" << "String:x123";
    // On the second pass t takes 'Xbc' before s[2] is written, so the write must not show through
    // in t.
    QTest::newRow("character set in place leaves a copy alone") << "var s, t: String; i: Integer; begin s := 'abc'; for i := 1 to 2 do begin t := s; s[i] := 'X'; end; Result := s + '|' + t; end;" << "String:XXc|Xbc";
    QTest::newRow("decode date") << "var y, m, d: Word; begin DecodeDate(EncodeDate(2024, 2, 29), y, m, d); Result := Format('%d-%d-%d', [y, m, d]); end;" << "String:2024-2-29";
}

void TestScriptLanguage::statements()
{
    QFETCH(QString, body);
    QFETCH(QString, expected);
    Interpreter in;
    // The surrounding unit is part of the test: it has interface, uses and implementation
    // sections, globals declared between routines, and all three comment styles, which the
    // compiler must accept before any body runs.
    in.LoadSource(QStringLiteral(
                      "unit Probe;\ninterface\nuses SysUtils, Db;\nimplementation\n"
                      "const Step = 5;\nvar Counter: Integer = 10;\n"
                      "procedure Twice(var x: Integer);\nbegin\n  x := x * 2;\nend;\n"
                      "function Fact(n: Integer): Integer;\nbegin\n  if n <= 1 then Result := 1 else Result := n * Fact(n - 1);\nend;\n"
                      "var Log: String = 'x';\n"
                      "function Bump(var x: String): String;\nbegin\n  x := 'new';\n  Result := '!';\nend;\n"
                      "procedure Add3(var x: String);\nvar i: Integer;\nbegin\n  for i := 1 to 3 do x := x + 'z';\nend;\n"
                      "{ braces } (* stars *) // line\n"
                      "function F: Variant;\n%1\nend.\n")
                      .arg(body));
    try {
        in.Compile();
        // The function is declared as F and called as f, so every row also requires routine names
        // to be matched without regard to case.
        QCOMPARE(shown(in.Call(QStringLiteral("f"))), expected);
    } catch (const script::Error& e) {
        QFAIL(qPrintable(e.message()));
    }
}

// The messages are compared in full, so their exact wording is fixed by this table.
void TestScriptLanguage::runtimeErrors_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    QTest::newRow("bad float") << "StrToFloat('1.5')" << "'1.5' is not a valid floating point value";
    QTest::newRow("bad integer") << "StrToInt('x1')" << "'x1' is not a valid integer value";
    QTest::newRow("integer division by zero") << "1 div 0" << "Division by zero";
    QTest::newRow("float division by zero") << "1 / 0" << "Floating point division by zero";
    // With a number on one side the text is converted to Double for the sum, and 'abc' cannot be.
    // A numeric text such as '10' can.
    QTest::newRow("string plus bad number") << "'abc' + 1" << "Could not convert variant of type (String) into type (Double)";
    QTest::newRow("index out of string") << "'abc'[4]" << "Index 4 out of bounds of a string of length 3";
    QTest::newRow("undeclared") << "Unknown + 1" << "Undeclared identifier: 'Unknown'";
    QTest::newRow("no routines beyond the library") << "ExecuteFile('rm')" << "Undeclared identifier: 'ExecuteFile'";
    // Format does not convert between kinds: %s refuses a number, just as %d refuses a float in
    // the last row.
    QTest::newRow("format s of number") << "Format('%s', [12])" << "Format '%s' invalid or incompatible with argument";
    // This width still fits a 32-bit int, so fitting is not enough and a limit on size must apply.
    // The next row has a width too long for such an int and must be refused in the same way.
    QTest::newRow("format width out of reason") << "Format('%1000000000d', [1])" << "Format '%1000000000d' invalid or incompatible with argument";
    QTest::newRow("format width past int") << "Format('%99999999999d', [1])" << "Format '%99999999999d' invalid or incompatible with argument";
    QTest::newRow("format precision out of reason") << "Format('%.100000f', [1.5])" << "Format '%.100000f' invalid or incompatible with argument";
    // The star takes the width from the argument list, so the limit must hold for values known
    // only at run time.
    QTest::newRow("format star width out of reason") << "Format('%*d', [2000000000, 1])" << "Format '%*d' invalid or incompatible with argument";
    QTest::newRow("date beyond the calendar") << "DateToStr(1.0E12)" << "Invalid date value";
    QTest::newRow("date before the calendar") << "FormatDateTime('yyyy', -1.0E9)" << "Invalid date value";
    // The starting date is valid; 200000 months are 16666 years and 8 months, which leads to the
    // year 18690.
    QTest::newRow("decoded date beyond the calendar") << "IncMonth(EncodeDate(2024, 1, 1), 200000)" << "Invalid date value";
    QTest::newRow("lowest div minus one") << "(-9223372036854775807 - 1) div -1" << "Integer overflow";
    // The mathematical remainder is 0, yet overflow is expected, the same as for div. In C++ this
    // operation on the native integers is undefined, so it has to be caught before it is carried
    // out.
    QTest::newRow("lowest mod minus one") << "(-9223372036854775807 - 1) mod -1" << "Integer overflow";
    QTest::newRow("abs of lowest") << "Abs(-9223372036854775807 - 1)" << "Integer overflow";
    QTest::newRow("negation of lowest") << "-(-9223372036854775807 - 1)" << "Integer overflow";
    QTest::newRow("sum past highest") << "9223372036854775807 + 1" << "Integer overflow";
    QTest::newRow("difference past lowest") << "-9223372036854775807 - 2" << "Integer overflow";
    // The left factor is 2 to the power 62, so doubling it gives 2 to the power 63, one above the
    // highest integer.
    QTest::newRow("product past highest") << "4611686018427387904 * 2" << "Integer overflow";
    // A text holding a whole number joins the sum as an integer. As a Double the sum would merely
    // lose precision and raise nothing.
    QTest::newRow("text operand past highest") << "'9223372036854775807' + 1" << "Integer overflow";
    QTest::newRow("format d of float") << "Format('%d', [1.5])" << "Format '%d' invalid or incompatible with argument";
}

void TestScriptLanguage::runtimeErrors()
{
    QFETCH(QString, expression);
    QFETCH(QString, message);
    try {
        evaluate(expression);
        // Reached only when evaluate() returned a value, which means the expected error was not
        // raised.
        QFAIL("no error");
    } catch (const RuntimeError& e) {
        QCOMPARE(e.text(), message);
        // The error must name the routine and line where it arose; both values follow from the
        // source template in evaluate().
        QCOMPARE(e.function(), QStringLiteral("F"));
        QCOMPARE(e.line(), 3);
    }
}

void TestScriptLanguage::dates()
{
    // Day numbers count from 1899-12-30; the short date format is the Polish one.
    QCOMPARE(evaluate(QStringLiteral("EncodeDate(2024, 3, 31)")).toFloat(), 45382.0);
    // Dates are plain day numbers, so adding 1 moves to the next day, here across the end of a
    // month.
    QCOMPARE(evaluate(QStringLiteral("DateToStr(EncodeDate(2024, 3, 31) + 1)")).toString(), QStringLiteral("2024-04-01"));
    QCOMPARE(evaluate(QStringLiteral("StrToDate('2024-02-29') = EncodeDate(2024, 2, 29)")).toBool(), true);
    // February has no 31st, so the day is cut to the last one of the target month, the 29th in a
    // leap year.
    QCOMPARE(evaluate(QStringLiteral("DateToStr(IncMonth(EncodeDate(2024, 1, 31), 1))")).toString(), QStringLiteral("2024-02-29"));
    // The fraction is the time of day: 0.75 * 24 = 18 hours. In the pattern mm is the month and nn
    // the minutes.
    QCOMPARE(evaluate(QStringLiteral("FormatDateTime('dd.mm.yyyy hh:nn', EncodeDate(2024, 5, 6) + 0.75)")).toString(),
             QStringLiteral("06.05.2024 18:00"));
    QCOMPARE(evaluate(QStringLiteral("Date = Trunc(Now)")).toBool(), true);
    // An impossible day is refused, not carried over into March.
    QVERIFY_THROWS_EXCEPTION(RuntimeError, evaluate(QStringLiteral("StrToDate('2024-02-30')")));
}

void TestScriptLanguage::exceptionClasses_data()
{
    // A handler catches its class and every class descended from it.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("handlerClass");
    QTest::addColumn<QString>("expected");
    // The parentheses are needed because the divisor is appended to this text; without them div
    // would bind to the 1 alone.
    const QString lowest = QStringLiteral("(-9223372036854775807 - 1)");
    // The handler is chosen by the parent class, but ClassName gives the class actually raised, so
    // the two columns may differ.
    QTest::newRow("float division is a math error") << "1 / 0" << "EMathError" << "EZeroDivide";
    QTest::newRow("float division by its own class") << "1 / 0" << "EZeroDivide" << "EZeroDivide";
    // The value is far beyond the 64-bit integer range, so it has no integer result to return.
    QTest::newRow("invalid operation is a math error") << "Trunc(1.0E300)" << "EMathError" << "EInvalidOp";
    QTest::newRow("integer division is an integer error") << "1 div 0" << "EIntError" << "EDivByZero";
    QTest::newRow("overflow is an integer error") << lowest + " div -1" << "EIntError" << "EIntOverflow";
    // Integer and floating point errors form separate branches, so this handler does not match and
    // the else part gives 'other'. The next row checks the reverse.
    QTest::newRow("integer division is no math error") << "1 div 0" << "EMathError" << "other";
    QTest::newRow("float division is no integer error") << "1 / 0" << "EIntError" << "other";
    QTest::newRow("conversion") << "StrToInt('x')" << "EConvertError" << "EConvertError";
    QTest::newRow("conversion is no math error") << "StrToFloat('x')" << "EMathError" << "other";
    QTest::newRow("everything is an exception") << "1 div 0" << "Exception" << "EDivByZero";
    QTest::newRow("format of a wrong argument") << "Format('%s', [12])" << "EConvertError" << "EConvertError";
    QTest::newRow("date out of range") << "DateToStr(1.0E12)" << "EConvertError" << "EConvertError";
}

void TestScriptLanguage::exceptionClasses()
{
    QFETCH(QString, expression);
    QFETCH(QString, handlerClass);
    QFETCH(QString, expected);
    Interpreter in;
    // The else part takes every exception the handler does not match, so a mismatch returns
    // 'other' and does not leave the script. Passing both texts to one arg() call fills them in a
    // single pass, so percent signs in the expression, as in '%s', are not taken for place
    // markers.
    in.LoadSource(QStringLiteral("function F: Variant;\nbegin\n  try\n    Result := %1;\n  except\n"
                                 "    on E: %2 do Result := E.ClassName;\n  else\n    Result := 'other';\n  end;\nend;\n")
                      .arg(expression, handlerClass));
    try {
        in.Compile();
        QCOMPARE(in.Call(QStringLiteral("F")).toString(), expected);
    } catch (const script::Error& e) {
        QFAIL(qPrintable(e.message()));
    }
}

TERAVO_TEST_MAIN(TestScriptLanguage, Core);
#include "tst_script_language.moc"
