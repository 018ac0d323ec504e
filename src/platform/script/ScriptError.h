#pragma once
// Failures of scripts: compilation (file, line, column), a call of a function the script does not
// define, and run-time errors of a call (function and line), of which the limits are one kind.

#include <QString>
#include <stdexcept>

namespace script {

class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class CompileError : public Error {
public:
    CompileError(const QString& message, QString file, int line, int column)
        : Error(QStringLiteral("%1(%2,%3): %4").arg(file).arg(line).arg(column).arg(message)),
          m_text(message), m_file(std::move(file)), m_line(line), m_column(column) {}
    const QString& text() const { return m_text; }
    const QString& file() const { return m_file; }
    int line() const { return m_line; }
    int column() const { return m_column; }

private:
    QString m_text, m_file;
    int m_line, m_column;
};

// The host called a function the compiled script does not define.
class UnknownFunctionError : public Error {
public:
    explicit UnknownFunctionError(const QString& name)
        : Error(QStringLiteral("Function '%1' is not defined").arg(name)), m_name(name) {}
    const QString& name() const { return m_name; }

private:
    QString m_name;
};

// A failure inside a called function; `text` is the bare message.
class RuntimeError : public Error {
public:
    RuntimeError(const QString& message, QString function, QString file, int line, int column)
        : Error(QStringLiteral("%1(%2,%3) in %4: %5").arg(file).arg(line).arg(column).arg(function, message)),
          m_text(message), m_function(std::move(function)), m_file(std::move(file)), m_line(line),
          m_column(column) {}
    const QString& text() const { return m_text; }
    const QString& function() const { return m_function; }
    const QString& file() const { return m_file; }
    int line() const { return m_line; }
    int column() const { return m_column; }

private:
    QString m_text, m_function, m_file;
    int m_line, m_column;
};

// A limit (steps, call depth, running time, memory) stopped a call; a script cannot catch it.
class LimitError : public RuntimeError {
public:
    using RuntimeError::RuntimeError;
};

// Raised inside the interpreter and the library without a position; the interpreter adds it.
class ScriptException : public Error {
public:
    explicit ScriptException(const QString& message, QString className = QStringLiteral("Exception"))
        : Error(message), m_className(std::move(className)) {}
    const QString& className() const { return m_className; }

private:
    QString m_className;
};

} // namespace script
