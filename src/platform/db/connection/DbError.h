#pragma once
// A failure of the database layer: the engine's message and, where the engine gives one, its code.

#include <QString>
#include <stdexcept>

namespace db {

// The failures of the engine the clerk can act on, told apart from the rest (None).
enum class Fault {
    None,
    // The file is damaged or no database at all.
    Damaged,
    // The file, or the folder its journal is written in, may not be written.
    ReadOnly,
    // The file or its folder does not exist or cannot be reached.
    Unreachable,
    // The server answers but has no database at the path given.
    NoServerDatabase,
    // The server's computer does not answer.
    ServerUnreachable,
    // A text longer than its column was refused.
    ValueTooLong,
};

class Error : public std::runtime_error {
public:
    explicit Error(QString message, int code = 0, QString nativeCode = {})
        : std::runtime_error(message.toStdString()), m_message(std::move(message)), m_code(code),
          m_nativeCode(std::move(nativeCode)) {}
    const QString& message() const { return m_message; }
    // The engine's error code (0 when the failure is the layer's own).
    int code() const { return m_code; }
    const QString& nativeCode() const { return m_nativeCode; }
    // True for failures reported by the database engine itself.
    bool isEngineError() const { return m_code != 0 || !m_nativeCode.isEmpty(); }
    QString className() const { return QStringLiteral("EDatabaseError"); }

    Fault fault() const { return m_fault; }
    void setFault(Fault fault) { m_fault = fault; }
    // True when the engine found the database file damaged or not a database at all.
    bool isDamagedDatabase() const { return m_fault == Fault::Damaged; }
    // The database the failure concerns: the file, or "host:path" on a server; empty when unknown.
    const QString& subject() const { return m_subject; }
    void setSubject(QString subject) { m_subject = std::move(subject); }
    // For ValueTooLong: the column's length when the engine tells it (else 0). The engine's length
    // of the refused text is left out: it counts neither the characters typed nor their bytes.
    int allowedLength() const { return m_allowedLength; }
    void setAllowedLength(int allowed) { m_allowedLength = allowed; }

private:
    QString m_message;
    int m_code;
    QString m_nativeCode;
    Fault m_fault = Fault::None;
    QString m_subject;
    int m_allowedLength = 0;
};

// A unique index refused a second record with the same key: the program's own tables, or the
// engine's primary key or unique index (then with the engine's message and code, for the log).
class KeyViolation : public Error {
public:
    KeyViolation() : Error(QStringLiteral("Duplicate index value. Operation aborted.")) {}
    KeyViolation(QString message, int code, QString nativeCode) : Error(std::move(message), code, std::move(nativeCode)) {}
};

} // namespace db
