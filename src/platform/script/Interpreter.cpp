/*
 * Keeps one script's text together with the program compiled from it, and runs its routines by
 * name. Loading only stores text; Compile() parses it and builds an executor from the program and
 * the registered objects; Call() finds a routine and runs it within a budget scope. The remembered
 * routine points into the program, so loading and compiling forget it before they drop the
 * program.
 */
#include "Interpreter.h"

#include "Ast.h"
#include "Executor.h"
#include "Parser.h"
#include "RunBudget.h"

#include <QFile>
#include <QStringDecoder>

namespace script {

class ExceptionClass;
HostObjectPtr makeExceptionClass();

Interpreter::Interpreter()
{
    // Kept like any registered object, so registering another under this name replaces it.
    m_objects.insert(QStringLiteral("exception"), makeExceptionClass());
}

Interpreter::~Interpreter() = default;

void Interpreter::LoadSource(const QString& source, const QString& fileName)
{
    forgetLastCalled();
    m_executor.reset();
    m_program.reset();
    m_source = source;
    m_fileName = fileName;
}

bool Interpreter::LoadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = f.readAll();
    // Stateless makes a sequence cut off at the end of the file an error, which selects the
    // fallback encoding.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        QStringDecoder cp1250("windows-1250");
        text = cp1250.isValid() ? cp1250.decode(bytes) : QString::fromLatin1(bytes);
    }
    // A byte order mark left in the text would stop the scanner as an illegal character.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    LoadSource(text, path);
    return true;
}

void Interpreter::Compile()
{
    // Dropped before parsing, so after a failed compilation no routine of the previous program can
    // be called.
    forgetLastCalled();
    m_executor.reset();
    m_program.reset();
    auto program = parseProgram(m_source, m_fileName);
    m_program = std::move(program);
    LibraryContext context;
    context.showMessage = &m_messageHandler;
    m_executor = std::make_unique<Executor>(*m_program, m_objects, context);
}

bool Interpreter::FunctionExists(const QString& name) const
{
    return m_program && m_program->functions.contains(name.trimmed().toLower());
}

Value Interpreter::Call(const QString& name, const Args& args)
{
    if (!m_program) throw UnknownFunctionError(name);
    // Compared exactly as spelled, so a repeated name skips the normalising and the lookup;
    // another spelling of the same routine merely looks it up again.
    if (!m_lastFunction || name != m_lastCalled) {
        const auto fn = m_program->functions.value(name.trimmed().toLower());
        if (!fn) throw UnknownFunctionError(name);
        m_lastFunction = fn.get();
        m_lastCalled = name;
    }
    const BudgetScope budget(m_executor->budget(), m_timeLimit, m_memoryLimit);
    return m_executor->call(*m_lastFunction, args, m_stepLimit, m_depthLimit);
}

void Interpreter::forgetLastCalled()
{
    m_lastFunction = nullptr;
    m_lastCalled.clear();
}

void Interpreter::RunUnderLimits(const QString& name, const std::function<void()>& work)
{
    // Stands in when nothing is compiled, so the limits apply to the work even without an
    // executor.
    RunBudget own;
    const BudgetScope budget(m_executor ? m_executor->budget() : own, m_timeLimit, m_memoryLimit);
    try {
        work();
    } catch (const LimitReached& l) {
        throw LimitError(l.message, name, m_fileName, 0, 0);
    }
}

void Interpreter::RegisterObject(const QString& name, HostObjectPtr object)
{
    m_objects.insert(name.toLower(), std::move(object));
    if (m_executor) m_executor->forgetHostObjects();
}

void Interpreter::UnregisterObject(const QString& name)
{
    m_objects.remove(name.toLower());
    if (m_executor) m_executor->forgetHostObjects();
}

HostObjectPtr Interpreter::Object(const QString& name) const
{
    return m_objects.value(name.toLower());
}

} // namespace script
