#pragma once
// A failure of the database layer: the engine's message and, where the engine gives one, its code.

#include <QString>
#include <stdexcept>

namespace db {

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
    // True when the engine found the database file damaged or not a database at all.
    bool isDamagedDatabase() const { return m_damaged; }
    void setDamagedDatabase(bool damaged) { m_damaged = damaged; }

private:
    QString m_message;
    int m_code;
    QString m_nativeCode;
    bool m_damaged = false;
};

// A unique index refused a second record with the same key: the program's own tables, or the
// engine's primary key or unique index (then with the engine's message and code, for the log).
class KeyViolation : public Error {
public:
    KeyViolation() : Error(QStringLiteral("Duplicate index value. Operation aborted.")) {}
    KeyViolation(QString message, int code, QString nativeCode) : Error(std::move(message), code, std::move(nativeCode)) {}
};

} // namespace db
