#pragma once
// Exception types of the system. Every operation catches its own exceptions and hands them to the
// error reporter (ZglosBlad.h); EAbort is the silent abort that cancels an operation without a message.

#include <QString>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const char* what() const noexcept override { return m_utf8.constData(); }
    const QString& Message() const { return m_message; }
    void SetMessage(const QString& message) { m_message = message; m_utf8 = message.toUtf8(); }
    virtual QString ClassName() const { return QStringLiteral("Exception"); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// The silent abort: never shown, never logged by ZglosBlad when the caller asks to skip it.
class EAbort : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EAbort"); }
};

class EAbstractError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EAbstractError"); }
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EConvertError"); }
};
