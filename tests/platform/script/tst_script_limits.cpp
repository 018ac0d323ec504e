// The interpreter at the edges of the thread's stack and of its own state: scripts nested deeper
// than any rule needs, recursion, a script called again while it runs, and a few hundred mutated
// scripts. Whatever a script holds, the program gets a compile error, a run-time error or a limit
// error, never a crash or a hang. Inputs that could crash run in a child process (this executable
// started again with the inputs in its environment), on a 1 MB stack, the main thread's stack on
// the users' platform, as on the usual 8 MB.

#include "TestMain.h"
#include "platform/script/Interpreter.h"
#include "platform/script/Parser.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <sys/resource.h>

using namespace script;

namespace {

// One script for the child: it is compiled and every routine is called, with these limits.
struct ProbeInput {
    QString source;
    int depthLimit = 400;
    qint64 stepLimit = 20'000'000;
};

// What became of one input in the child. `calls` maps a routine (lower case) to "ok:<value>",
// "runtime:<text>", "limit:<text>" or "escaped:<text>"; `fault` is set when the child died,
// hung or ended without reporting the input.
struct ProbeResult {
    bool compiled = false;
    int line = 0, column = 0;
    QString compileText;
    QMap<QString, QString> calls;
    QString fault;
};

constexpr const char* probeVariable = "TERAVO_SCRIPT_PROBE";
constexpr const char* probeFromVariable = "TERAVO_SCRIPT_PROBE_FROM";
constexpr qint64 usersStackBytes = 1024 * 1024;
constexpr qint64 usualStackBytes = 8 * 1024 * 1024;

QString oneLine(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

void sendLine(int index, const QString& what)
{
    std::fputs(QStringLiteral("%1\t%2\n").arg(index).arg(what).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

// The child: runs the inputs listed in the file (path, depth limit, step limit per line) from the
// given index on, one report line per event, so that the parent knows which input a crash hit.
int runProbe(const QString& listFile, int from)
{
    QFile list(listFile);
    if (!list.open(QIODevice::ReadOnly)) return 2;
    const QStringList lines = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (int i = from; i < lines.size(); ++i) {
        const QStringList parts = lines[i].split(QLatin1Char('\t'));
        QFile file(parts.value(0));
        if (!file.open(QIODevice::ReadOnly)) return 2;
        const QString source = QString::fromUtf8(file.readAll());
        Interpreter in;
        in.SetDepthLimit(parts.value(1).toInt());
        in.SetStepLimit(parts.value(2).toLongLong());
        // A script may have the host call it back from ShowMessage ("call:Routine").
        in.SetMessageHandler([&in](const QString& text) {
            if (text.startsWith(QLatin1String("call:"))) in.Call(text.mid(5));
        });
        in.LoadSource(source, QStringLiteral("probe.pas"));
        try {
            in.Compile();
        } catch (const CompileError& e) {
            sendLine(i, QStringLiteral("compile\t%1:%2\t%3").arg(e.line()).arg(e.column()).arg(oneLine(e.text())));
            sendLine(i, QStringLiteral("end"));
            continue;
        }
        sendLine(i, QStringLiteral("compiled"));
        QList<std::pair<QString, int>> routines;
        const auto program = parseProgram(source, QStringLiteral("probe.pas"));
        for (auto it = program->functions.cbegin(); it != program->functions.cend(); ++it)
            if (it.value()->body) routines.append({it.key(), int(it.value()->params.size())});
        std::sort(routines.begin(), routines.end());
        for (const auto& [name, params] : routines) {
            const Args args(size_t(params), Value(qint64(3)));
            QString outcome;
            try {
                const Value result = in.Call(name, args);
                try {
                    outcome = QStringLiteral("ok:") + result.toString();
                } catch (const Error& e) { // the host's conversion, not the call, refused the value
                    outcome = QStringLiteral("ok:(") + e.message() + QLatin1Char(')');
                }
            } catch (const LimitError& e) {
                outcome = QStringLiteral("limit:") + e.text();
            } catch (const RuntimeError& e) {
                outcome = QStringLiteral("runtime:") + e.text();
            } catch (const std::exception& e) {
                outcome = QStringLiteral("escaped:") + QString::fromUtf8(e.what());
            } catch (...) {
                outcome = QStringLiteral("escaped:");
            }
            sendLine(i, QStringLiteral("call\t%1\t%2").arg(name, oneLine(outcome)));
        }
        sendLine(i, QStringLiteral("end"));
    }
    return 0;
}

// Runs the inputs in children of this executable with the given stack, as many children as
// crashes and hangs need: each child goes on from the input after the one that ended the last.
QList<ProbeResult> probe(const QList<ProbeInput>& inputs, qint64 stackBytes, int perInputMs = 10000)
{
    QList<ProbeResult> results(inputs.size());
    QTemporaryDir dir;
    QString listing;
    for (int i = 0; i < inputs.size(); ++i) {
        const QString path = dir.filePath(QStringLiteral("%1.pas").arg(i));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(path));
        f.write(inputs[i].source.toUtf8());
        listing += QStringLiteral("%1\t%2\t%3\n").arg(path).arg(inputs[i].depthLimit).arg(inputs[i].stepLimit);
    }
    const QString listPath = dir.filePath(QStringLiteral("inputs.txt"));
    QFile list(listPath);
    if (!list.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(listPath));
    list.write(listing.toUtf8());
    list.close();

    int next = 0;
    while (next < inputs.size()) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(probeVariable), listPath);
        env.insert(QLatin1String(probeFromVariable), QString::number(next));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setChildProcessModifier([stackBytes] {
            rlimit stack{};
            getrlimit(RLIMIT_STACK, &stack);
            stack.rlim_cur = rlim_t(stackBytes);
            setrlimit(RLIMIT_STACK, &stack);
        });
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("tst_script_limits")});
        if (!child.waitForStarted()) qFatal("the child did not start");
        QElapsedTimer sinceLast;
        sinceLast.start();
        QByteArray pending;
        bool hung = false;
        for (;;) {
            const bool more = child.waitForReadyRead(50) || child.bytesAvailable() > 0;
            pending += child.readAllStandardOutput();
            qsizetype eol;
            while ((eol = pending.indexOf('\n')) >= 0) {
                const QStringList parts = QString::fromUtf8(pending.left(eol)).split(QLatin1Char('\t'));
                pending.remove(0, eol + 1);
                const int i = parts.value(0).toInt();
                ProbeResult& r = results[i];
                if (parts.value(1) == QLatin1String("compile")) {
                    const QStringList at = parts.value(2).split(QLatin1Char(':'));
                    r.line = at.value(0).toInt();
                    r.column = at.value(1).toInt();
                    r.compileText = parts.value(3);
                } else if (parts.value(1) == QLatin1String("compiled")) {
                    r.compiled = true;
                } else if (parts.value(1) == QLatin1String("call")) {
                    r.calls.insert(parts.value(2), parts.mid(3).join(QLatin1Char('\t')));
                } else if (parts.value(1) == QLatin1String("end")) {
                    next = i + 1;
                    sinceLast.restart();
                }
            }
            if (!more && child.state() == QProcess::NotRunning) break;
            if (sinceLast.elapsed() > perInputMs) {
                hung = true;
                child.kill();
                child.waitForFinished();
                break;
            }
        }
        if (next >= inputs.size()) break;
        // The child ended inside input `next`.
        if (hung) results[next].fault = QStringLiteral("no end within %1 ms").arg(perInputMs);
        else if (child.exitStatus() == QProcess::CrashExit) results[next].fault = QStringLiteral("crashed (signal)");
        else results[next].fault = QStringLiteral("child ended with code %1").arg(child.exitCode());
        ++next;
    }
    return results;
}

QString repeated(const char* text, int times)
{
    return QString::fromLatin1(text).repeated(times);
}

// The routine "Run" of the script, as the child reported it: "compile" for a compile error,
// "limit" for a limit error, "ok:<value>", "runtime:<text>", or the fault.
QString runOutcome(const ProbeResult& r)
{
    if (!r.fault.isEmpty()) return r.fault;
    if (!r.compiled && !r.compileText.isEmpty()) return QStringLiteral("compile");
    const QString call = r.calls.value(QStringLiteral("run"));
    if (call.startsWith(QLatin1String("limit:"))) return QStringLiteral("limit");
    return call;
}

// Literals of the other suites of this folder: each run of adjacent string literals, unescaped.
QStringList stringLiteralRuns(const QString& cpp)
{
    QStringList runs;
    QString current;
    bool inRun = false;
    for (qsizetype i = 0; i < cpp.size(); ++i) {
        const QChar c = cpp[i];
        if (c == QLatin1Char('/') && cpp.mid(i, 2) == QLatin1String("//")) {
            i = cpp.indexOf(QLatin1Char('\n'), i);
            if (i < 0) break;
            continue;
        }
        if (c == QLatin1Char('\'')) { // a character literal
            i += cpp[i + 1] == QLatin1Char('\\') ? 3 : 2;
            continue;
        }
        if (c == QLatin1Char('"')) {
            inRun = true;
            for (++i; i < cpp.size() && cpp[i] != QLatin1Char('"'); ++i) {
                if (cpp[i] != QLatin1Char('\\')) {
                    current += cpp[i];
                    continue;
                }
                const QChar e = cpp[++i];
                if (e == QLatin1Char('n')) current += QLatin1Char('\n');
                else if (e == QLatin1Char('t')) current += QLatin1Char('\t');
                else if (e == QLatin1Char('u')) {
                    current += QChar(cpp.mid(i + 1, 4).toUShort(nullptr, 16));
                    i += 4;
                } else current += e;
            }
            continue;
        }
        if (inRun && !c.isSpace()) {
            runs.append(current);
            current.clear();
            inRun = false;
        }
    }
    return runs;
}

// The scripts the other suites of this folder give the interpreter: whole scripts as they are,
// statement bodies and expressions inside the routine those suites wrap them in.
QStringList seedScripts()
{
    const QDir here = QFileInfo(QString::fromUtf8(__FILE__)).dir();
    const QRegularExpression routine(QStringLiteral("\\b(function|procedure)\\b"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression body(QStringLiteral("^\\s*(var|const|begin)\\b"), QRegularExpression::CaseInsensitiveOption);
    QStringList seeds;
    for (const QString& name : here.entryList({QStringLiteral("tst_script_*.cpp")}, QDir::Files, QDir::Name)) {
        if (name == QFileInfo(QString::fromUtf8(__FILE__)).fileName()) continue;
        QFile f(here.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) continue;
        for (const QString& run : stringLiteralRuns(QString::fromUtf8(f.readAll()))) {
            if (run.trimmed().size() < 2) continue;
            if (routine.match(run).hasMatch()) seeds << run;
            else if (body.match(run).hasMatch())
                seeds << QStringLiteral("unit Probe;\ninterface\nimplementation\nconst Step = 5;\nvar Counter: Integer = 10;\n"
                                        "procedure Twice(var x: Integer);\nbegin\n  x := x * 2;\nend;\n"
                                        "function Fact(n: Integer): Integer;\nbegin\n"
                                        "  if n <= 1 then Result := 1 else Result := n * Fact(n - 1);\nend;\n"
                                        "function F: Variant;\n%1\nend.\n").arg(run);
            else seeds << QStringLiteral("function F: Variant;\nbegin\n  Result := %1;\nend;\n").arg(run);
        }
    }
    seeds.removeDuplicates();
    // Names of rows, expected values and the other suites' broken scripts are no seeds: a
    // mutation of a script that compiles reaches further.
    QStringList compiling;
    for (const QString& source : seeds) {
        Interpreter in;
        in.LoadSource(source);
        try {
            in.Compile();
            compiling << source;
        } catch (const CompileError&) {
        }
    }
    return compiling;
}

// Mutations of a seed, most of them keeping it a script: edge values for numbers, other
// operators, statements put in (endless loops, recursion, calls back from ShowMessage, growing
// texts), nesting far past what a rule needs; and some that break it: pieces deleted, doubled,
// swapped or spliced from another seed, stray tokens.
class Mutator {
public:
    Mutator(const QStringList& seeds, quint32 seed) : m_seeds(seeds), m_random(seed) {}

    QString next()
    {
        QString s = m_seeds[pick(m_seeds.size())];
        const int n = pick(10);
        for (int k = n < 6 ? 1 : (n < 9 ? 2 : 3); k > 0; --k) mutate(s);
        return s;
    }

private:
    int pick(qsizetype n) { return n <= 0 ? 0 : int(m_random() % quint32(n)); }
    template <size_t N> const char* any(const char* const (&list)[N]) { return list[pick(N)]; }

    // The first match of `pattern` from a random place on, else from the start; -1 for none.
    qsizetype somewhere(const QString& s, const QRegularExpression& pattern, qsizetype& length)
    {
        auto m = pattern.match(s, pick(s.size() + 1));
        if (!m.hasMatch()) m = pattern.match(s);
        length = m.hasMatch() ? m.capturedLength() : 0;
        return m.hasMatch() ? m.capturedStart() : -1;
    }

    void mutate(QString& s)
    {
        static const char* const edges[] = {"9223372036854775807", "(-9223372036854775807 - 1)", "0", "-1", "2147483648",
                                            "100000000", "$FFFFFFFFFFFFFFFF", "1e308", "1.0E-320", "'9223372036854775808'"};
        static const char* const operators[] = {" + ", " - ", " * ", " / ", " div ", " mod ", " and ", " or ", " xor ",
                                                " shl ", " shr ", " = ", " <> ", " < ", " >= ", " in "};
        static const char* const statements[] = {
            " while True do ;", " repeat until False;", " ShowMessage('call:F');", " raise Exception.Create('x');",
            " Exit;", " Result := Result + Result;", " while True do Result := Result + Result;", " Result := 1 div 0;",
            " Result := Copy('abc', 9223372036854775807, 9223372036854775807);",
            " Result := Format('%*d', [-9223372036854775807 - 1, 1]);",
            " Result := StringReplace('aaa', 'a', 'aaaa', [rfReplaceAll, rfIgnoreCase]);", " Result := Fact(100000);",
            " Result := F;", " Result := VarArrayOf([1, 'a', Null]);", " try Exit; finally raise Exception.Create('f'); end;",
            " with Exception do Result := ClassName;", " try raise; except raise; end;", " Result := IncMonth(1e15, 1);",
            " Result := EncodeDate(9999, 12, 31) + 1e9;", " Result := Chr(1114112) + Chr(-1);", " Break;"};
        static const char* const tokens[] = {
            " begin ", " end ", ";", " if ", " then ", " else ", " do ", " not ", "(", ")", "[", "]", "'", "#0",
            "#$FFFF", "{", "}", "(*", "*)", "//", ":=", ".", "..", ",", " nil ", " Null ", " Result ", " on E: Exception do ",
            " case 1 of ", " procedure ", " function ", " var ", " const ", "\n"};
        static const int nestings[] = {3, 50, 600, 5000};
        static const QRegularExpression number(QStringLiteral("\\b\\d+\\b"));
        static const QRegularExpression op(QStringLiteral(" ([-+*/=<>]|div|mod|and|or) "));
        static const QRegularExpression semicolon(QStringLiteral(";"));
        static const QRegularExpression operand(QStringLiteral("\\b(\\d+|[A-Za-z_]\\w*)\\b"));
        qsizetype length = 0;
        qsizetype at;
        switch (pick(10)) {
        case 0:
        case 1:
            if ((at = somewhere(s, number, length)) >= 0) s.replace(at, length, QLatin1String(any(edges)));
            return;
        case 2:
            if ((at = somewhere(s, op, length)) >= 0) s.replace(at, length, QLatin1String(any(operators)));
            return;
        case 3:
        case 4:
            if ((at = somewhere(s, semicolon, length)) >= 0) s.insert(at + 1, QLatin1String(any(statements)));
            return;
        case 5:
            if ((at = somewhere(s, operand, length)) >= 0) {
                static const char* const wrappers[][2] = {{"(", ")"}, {"not ", ""}, {"-", ""}, {"1 * (", ")"}, {"Abs(", ")"}};
                const auto& w = wrappers[pick(std::size(wrappers))];
                const int n = nestings[pick(std::size(nestings))];
                s.insert(at + length, repeated(w[1], n));
                s.insert(at, repeated(w[0], n));
            }
            return;
        default:
            break;
        }
        at = pick(s.size() + 1);
        const qsizetype span = std::min<qsizetype>(1 + pick(16), s.size() - at);
        switch (pick(5)) {
        case 0: s.remove(at, span); break;
        case 1: s.insert(at, QLatin1String(any(tokens))); break;
        case 2: s.insert(at, s.mid(at, span).repeated(1 + pick(4))); break;
        case 3: {
            const QString& other = m_seeds[pick(m_seeds.size())];
            s.insert(at, other.mid(pick(other.size()), 1 + pick(60)));
            break;
        }
        default: {
            QStringList lines = s.split(QLatin1Char('\n'));
            if (lines.size() > 2) {
                const int k = pick(lines.size() - 1);
                lines.swapItemsAt(k, k + 1);
                s = lines.join(QLatin1Char('\n'));
            }
            break;
        }
        }
    }

    const QStringList& m_seeds;
    std::mt19937 m_random;
};

// A host object with one property, for "with".
class Caption : public HostObject {
public:
    explicit Caption(QString text) : m_text(std::move(text)) {}
    QString className() const override { return QStringLiteral("TCaption"); }
    bool getProperty(const QString& name, Value& out) override
    {
        if (name != QLatin1String("caption")) return false;
        out = Value(m_text);
        return true;
    }

private:
    QString m_text;
};

} // namespace

class TestScriptLimits : public QObject {
    Q_OBJECT
public:
    // Started as the child of the tests below, this executable runs the inputs and ends.
    static void initMain()
    {
        const QByteArray list = qgetenv(probeVariable);
        if (list.isEmpty()) return;
        const int code = runProbe(QString::fromLocal8Bit(list), qEnvironmentVariableIntValue(probeFromVariable));
        std::fflush(stdout);
        std::_Exit(code);
    }

private slots:
    void nestingEndsInAnError_data();
    void nestingEndsInAnError();
    void reentrantCallKeepsTheRunningCall();
    void mutatedScripts();

private:
    QList<ProbeInput> m_nestingInputs;
    QList<ProbeResult> m_usualStack, m_usersStack;
};

void TestScriptLimits::nestingEndsInAnError_data()
{
    QTest::addColumn<int>("input");             // in m_nestingInputs
    QTest::addColumn<QString>("expected");      // what Run ends in on both stacks
    QTest::addColumn<QString>("onUsersStack");  // when the 1 MB stack may also end it in the limit
    QTest::addColumn<int>("line");              // of a compile error, when known

    // All rows run in two children, one per stack, when the first row runs.
    m_nestingInputs.clear();
    auto row = [this](const char* name, const QString& source, int depthLimit, const char* expected,
                      const char* onUsersStack = "", int line = 0) {
        QTest::newRow(name) << int(m_nestingInputs.size()) << QString::fromLatin1(expected)
                            << QString::fromLatin1(onUsersStack) << line;
        m_nestingInputs.append(ProbeInput{source, depthLimit});
    };
    const QString head = QStringLiteral("function Run: Variant;\nvar x: Integer;\nbegin\n");
    const QString tail = QStringLiteral("\nend;\n");
    auto elseIfs = [&](int n) {
        QString s = head + QStringLiteral("x := -1;\n");
        for (int i = 0; i < n; ++i) s += QStringLiteral("if x = %1 then Result := %1 else\n").arg(i);
        return s + QStringLiteral("Result := 'none';") + tail;
    };
    const QString recursion = QStringLiteral(
        "function R(n: Integer): Integer;\nbegin\n  if n <= 0 then Result := 0 else Result := %1R(n - 1)%2 + 1;\nend;\n"
        "function Run: Variant;\nbegin\n  Result := R(%3);\nend;\n");

    // Nesting past the parser's bound is a compile error at the token that goes too deep; each
    // nested begin stands on a line of its own, so the line tells the depth that was refused.
    row("4000 nested begin", head + repeated("begin\n", 4000) + "Result := 1;" + repeated(" end", 4000) + tail, 400,
        "compile", "", 3 + 513);
    row("5000 else if", elseIfs(5000), 400, "compile");
    row("15000 parentheses", head + "Result := " + repeated("(", 15000) + "1" + repeated(")", 15000) + ";" + tail, 400,
        "compile", "", 4);
    row("16000 not", head + "Result := " + repeated("not ", 16000) + "True;" + tail, 400, "compile", "", 4);
    row("5000 nested calls", head + "Result := " + repeated("Abs(", 5000) + "1" + repeated(")", 5000) + ";" + tail, 400,
        "compile", "", 4);
    row("20000 indexes", head + "Result := 'a'" + repeated("[1]", 20000) + ";" + tail, 400, "compile", "", 4);
    row("4000 nested with", head + repeated("with Exception do ", 4000) + "x := 1;" + tail, 400, "compile", "", 4);
    row("3000 nested try", head + repeated("try ", 3000) + "x := 1;" + repeated(" finally end", 3000) + tail, 400,
        "compile", "", 4);
    // What a rule may well hold runs, on the users' stack too.
    row("300 nested begin", head + repeated("begin ", 300) + "Result := 1;" + repeated(" end", 300) + tail, 400, "ok:1");
    row("300 else if", elseIfs(300), 400, "ok:none");
    row("300 parentheses", head + "Result := " + repeated("(", 300) + "2" + repeated(")", 300) + ";" + tail, 400, "ok:2");
    // A flat sum is no nesting, however long.
    row("sum of 20000 terms", head + "Result := 0" + repeated(" + 1", 20000) + ";" + tail, 400, "ok:20000");
    row("text of 5000 pieces", head + "Result := ''" + repeated(" + 'ab'", 5000) + ";\nResult := Length(Result);" + tail,
        400, "ok:10000");
    // Recursion ends in the depth limit or, before the stack runs out, in the limit for the stack.
    row("recursion within the depth limit", recursion.arg("", "", "398"), 400, "ok:398", "limit");
    row("recursion past the depth limit", recursion.arg("", "", "100000"), 400, "limit");
    row("recursion deeper than the stack", recursion.arg("", "", "1000000"), 10'000'000, "limit");
    row("recursion nesting expressions", recursion.arg(repeated("1 * (", 300), repeated(")", 300), "399"), 400, "limit");
    row("message handler calling back",
        QStringLiteral("procedure Again;\nbegin\n  ShowMessage('call:Again');\nend;\n"
                       "function Run: Variant;\nbegin\n  Again;\nend;\n"),
        10'000'000, "limit");
}

void TestScriptLimits::nestingEndsInAnError()
{
    QFETCH(int, input);
    QFETCH(QString, expected);
    QFETCH(QString, onUsersStack);
    QFETCH(int, line);
    if (m_usualStack.isEmpty()) {
        m_usualStack = probe(m_nestingInputs, usualStackBytes);
        m_usersStack = probe(m_nestingInputs, usersStackBytes);
    }
    for (const bool users : {false, true}) {
        const ProbeResult& r = (users ? m_usersStack : m_usualStack).at(input);
        const QString outcome = runOutcome(r);
        const QString where = QStringLiteral("stack %1 MB: %2 %3").arg(users ? 1 : 8).arg(outcome, r.compileText);
        if (users && !onUsersStack.isEmpty() && outcome == onUsersStack) continue;
        QVERIFY2(outcome == expected, qPrintable(where));
        if (expected == QLatin1String("compile")) {
            QVERIFY2(r.compileText.contains(QLatin1String("nested")), qPrintable(where));
            QVERIFY(r.column > 0);
            if (line > 0) QCOMPARE(r.line, line);
        }
    }
}

void TestScriptLimits::reentrantCallKeepsTheRunningCall()
{
    // The host answers ShowMessage by calling the script again, as a message responder that runs
    // another rule would: the running call keeps its with objects, its exception and its limits.
    Interpreter in;
    in.RegisterObject(QStringLiteral("Okno"), std::make_shared<Caption>(QStringLiteral("Lista błędów")));
    QStringList inner;
    in.SetMessageHandler([&](const QString& text) { inner << in.Call(text).toString(); });
    in.LoadSource(QStringLiteral(
        "function Inner: String;\nbegin\n  Result := 'inner';\nend;\n"
        "procedure Deep;\nbegin\n  Deep;\nend;\n"
        "function Outer: String;\nbegin\n"
        "  with Okno do begin\n    ShowMessage('Inner');\n    Result := Caption;\n  end;\n"
        "  try\n    raise Exception.Create('first');\n  except\n"
        "    ShowMessage('Inner');\n    try\n      raise;\n    except\n      on E: Exception do Result := Result + '|' + E.Message;\n"
        "    end;\n  end;\nend;\n"
        "function Swallow: String;\nbegin\n  try\n    ShowMessage('Deep');\n  except\n    Result := 'caught';\n  end;\nend;\n"));
    in.Compile();
    try {
        QCOMPARE(in.Call(QStringLiteral("Outer")).toString(), QStringLiteral("Lista błędów|first"));
    } catch (const Error& e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(inner, (QStringList{QStringLiteral("inner"), QStringLiteral("inner")}));
    // A limit stopping the call inside is no exception the outer script may swallow.
    QVERIFY_THROWS_EXCEPTION(LimitError, in.Call(QStringLiteral("Swallow")));
}

void TestScriptLimits::mutatedScripts()
{
    const QStringList seeds = seedScripts();
    QVERIFY2(seeds.size() > 50, qPrintable(QString::number(seeds.size())));
    Mutator mutator(seeds, 20261217u);
    QList<ProbeInput> inputs;
    for (int i = 0; i < 300; ++i) inputs.append(ProbeInput{mutator.next(), 400, 20'000});

    const QList<ProbeResult> results = probe(inputs, usersStackBytes, 5000);
    QStringList faults;
    int compileErrors = 0, calls = 0, refusals = 0;
    for (int i = 0; i < results.size(); ++i) {
        const ProbeResult& r = results[i];
        compileErrors += r.compiled ? 0 : 1;
        calls += int(r.calls.size());
        for (const QString& c : r.calls) refusals += c.startsWith(QLatin1String("ok:")) ? 0 : 1;
        QStringList bad;
        if (!r.fault.isEmpty()) bad << r.fault;
        if (!r.compiled && r.compileText.isEmpty() && r.fault.isEmpty()) bad << QStringLiteral("a compile error without a message");
        if (!r.compiled && !r.compileText.isEmpty() && (r.line <= 0 || r.column <= 0)) bad << QStringLiteral("compile error without a position");
        for (auto it = r.calls.cbegin(); it != r.calls.cend(); ++it) {
            if (it.value().startsWith(QLatin1String("escaped:"))) bad << it.key() + QLatin1Char(' ') + it.value();
            if ((it.value().startsWith(QLatin1String("runtime:")) || it.value().startsWith(QLatin1String("limit:")))
                && it.value().section(QLatin1Char(':'), 1).trimmed().isEmpty())
                bad << it.key() + QStringLiteral(": a refusal without a message");
        }
        if (!bad.isEmpty())
            faults << QStringLiteral("input %1: %2\n%3").arg(i).arg(bad.join(QStringLiteral("; ")), inputs[i].source.left(400));
    }
    qInfo("%d inputs from %d seeds: %d compile errors, %d routines called, %d of them refused", int(inputs.size()),
          int(seeds.size()), compileErrors, calls, refusals);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n----\n"))));
}

TERAVO_TEST_MAIN(TestScriptLimits, Core);
#include "tst_script_limits.moc"
