#pragma once
// One interpreter per script file: load the source, compile it, ask for a function, call it by
// name. The program registers the objects a script may reach by name; nothing else outside the
// interpreter is reachable (no files, processes or network). A call that runs away is stopped by
// its limits of steps, call depth, running time and memory with a script::LimitError.

#include "HostObject.h"
#include "ScriptError.h"
#include "Value.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace script {

struct Program;
struct FunctionDef;
class Executor;

class Interpreter {
public:
    using MessageHandler = std::function<void(const QString&)>;

    Interpreter();
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // A new source drops the compiled one.
    void LoadSource(const QString& source, const QString& fileName = QStringLiteral("script"));
    // Reads a file in UTF-8, or Windows-1250 when it is not valid UTF-8; false when it cannot be read.
    bool LoadFile(const QString& path);
    const QString& Source() const { return m_source; }
    const QString& FileName() const { return m_fileName; }

    // Throws script::CompileError (file, line, column).
    void Compile();
    bool Compiled() const { return m_program != nullptr; }

    // Case-insensitive; false before a successful compilation.
    bool FunctionExists(const QString& name) const;
    // Runs a function or procedure (a procedure answers Empty). Throws UnknownFunctionError when the
    // script does not define it, RuntimeError (LimitError for the limits) when the call fails.
    Value Call(const QString& name, const Args& args = {});
    // Work of the program on what a call left (the statement it wrote into a query, opened after
    // the call) under the time and memory limits of one call: a limit that stops it is a
    // LimitError of the routine `name`.
    void RunUnderLimits(const QString& name, const std::function<void()>& work);

    // Objects the scripts reach by name (case-insensitive).
    void RegisterObject(const QString& name, HostObjectPtr object);
    void UnregisterObject(const QString& name);
    HostObjectPtr Object(const QString& name) const;

    // ShowMessage of the scripts goes here; without a handler it shows nothing.
    void SetMessageHandler(MessageHandler handler) { m_messageHandler = std::move(handler); }
    const MessageHandler& messageHandler() const { return m_messageHandler; }

    // Statements and loop turns one call may run, and the depth of nested calls.
    void SetStepLimit(qint64 steps) { m_stepLimit = steps; }
    qint64 StepLimit() const { return m_stepLimit; }
    void SetDepthLimit(int depth) { m_depthLimit = depth; }
    int DepthLimit() const { return m_depthLimit; }
    // Running time of one call, in milliseconds (the clock is read every 1024 steps and after
    // work on long texts; a statement the call runs is stopped at the deadline).
    void SetTimeLimit(qint64 ms) { m_timeLimit = ms; }
    qint64 TimeLimit() const { return m_timeLimit; }
    // Bytes the script's texts, lists and the rows its statements read may take (see RunBudget.h).
    void SetMemoryLimit(qint64 bytes) { m_memoryLimit = bytes; }
    qint64 MemoryLimit() const { return m_memoryLimit; }

private:
    void forgetLastCalled();

    QString m_source;
    QString m_fileName;
    std::unique_ptr<Program> m_program;
    std::unique_ptr<Executor> m_executor;
    // The routine the last call named, as it was named: a rule set calls one routine row by row.
    QString m_lastCalled;
    const FunctionDef* m_lastFunction = nullptr;
    QHash<QString, HostObjectPtr> m_objects;
    MessageHandler m_messageHandler;
    qint64 m_stepLimit = 20'000'000;
    int m_depthLimit = 400;
    qint64 m_timeLimit = 5000;
    qint64 m_memoryLimit = 256LL * 1024 * 1024;
};

} // namespace script
