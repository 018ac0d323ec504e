#pragma once
// Why an XML input was refused. Every check of the reader ends in one of these; the caller turns it
// into its own message, or shows message().

#include <QByteArray>
#include <QString>

#include <exception>

namespace xml {

class Error : public std::exception {
public:
    enum class Kind {
        CannotRead,           // the file cannot be opened or read
        TooLarge,             // above the reader's size limit, or a piece of it past the reader's limits
        DocumentType,         // a document type declaration (never processed, entities never resolved)
        UnsupportedEncoding,  // a declared encoding the program cannot decode
        EncodingMismatch,     // the bytes do not fit the declared (or assumed) encoding
        NotWellFormed,        // not a well-formed document
    };

    Error(Kind kind, QString message, QString detail, QString encoding = QString());

    Kind kind() const { return m_kind; }
    // What is wrong and where (the line, when there is one), in Polish and a line or two long for
    // the user: a value from the file is quoted by its first characters only.
    const QString& message() const { return m_message; }
    // What was found, in English, for logs (line and column where the parser gave them).
    const QString& detail() const { return m_detail; }
    // The encoding as the file declares it ("windows-1250"), "UTF-8" for an undeclared one; empty
    // for errors that concern no encoding.
    const QString& encoding() const { return m_encoding; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_message;
    QString m_detail;
    QString m_encoding;
    QByteArray m_what;
};

} // namespace xml
