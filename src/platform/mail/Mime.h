#pragma once
// The text of one e-mail message: MIME multipart/mixed with a UTF-8 text body and base64
// attachments. Header words outside printable ASCII are RFC 2047 encoded (UTF-8, base64).

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace mail {

struct Attachment {
    QString fileName;  // the name the recipient sees
    QByteArray data;
};

struct Message {
    QString fromName;      // display name; may be set without an address
    QString fromAddress;   // may be empty
    QStringList to;        // addresses
    QString subject;
    QString body;          // lines separated by "\n" or "\r\n"
    QString mailer;        // X-Mailer; none when empty
    QList<Attachment> attachments;
};

// The value as one or more RFC 2047 encoded words ("=?UTF-8?B?...?="), each at most 75
// characters, split only between whole characters; printable ASCII without "=?" stays as it is.
QList<QByteArray> encodedWords(const QString& text);
// The same joined into one header value: encoded words separated by a folding (CR LF + space).
QByteArray encodeHeaderValue(const QString& text);
// Base64 in lines of 76 characters, each ending with CR LF.
QByteArray base64Lines(const QByteArray& data);

// True when no header value of the message (sender, recipients, subject, mailer, attachment
// names) holds CR or LF; otherwise false and the field's name in error.
bool headersValid(const Message& message, QString* error);

// The whole message, lines ending with CR LF. False (and nothing built) when headersValid fails.
// The boundary and Message-ID are random; the date is given so tests can fix it.
bool buildMessage(const Message& message, const QDateTime& date, QByteArray* out, QString* error);

} // namespace mail
