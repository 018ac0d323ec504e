/*
 * Turns a Message into the bytes of a mail: the header lines, then the text body and the
 * attachments as base64 parts. buildMessage drives the work: it first has headersValid refuse line
 * breaks, then appends piece after piece to one buffer, which it hands over at the end. Names,
 * subject and mailer pass through plainAscii, which decides whether they stay readable or are cut
 * into encoded words. Nothing is kept between calls.
 */
#include "Mime.h"

#include <QLocale>
#include <QRandomGenerator>

namespace mail {

namespace mime_cpp {

constexpr int MaxEncodedBytes = 45;  // 60 base64 characters: 72 with "=?UTF-8?B?" and "?="

bool plainAscii(const QString& text)
{
    // Text holding "=?" could be taken for an encoded word, so it gets encoded itself. A value
    // over 900 characters counts as not plain too, because encodeHeaderValue can fold only encoded
    // words and a mail line may not pass 998 characters.
    if (text.contains(QLatin1String("=?")) || text.size() > 900)
        return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return true;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

QByteArray quoted(const QString& text)
{
    QByteArray out = "\"";
    // Callers check plainAscii first, so toLatin1 loses nothing here. A quote or backslash gets a
    // backslash before it: a"b becomes "a\"b".
    for (char c : text.toLatin1()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// A display name: a quoted string when plain, otherwise bare encoded words (never inside quotes).
QByteArray displayName(const QString& text)
{
    return plainAscii(text) ? quoted(text) : encodedWords(text).join(' ');
}

// A parameter value (a file name): quoted, holding the encoded words when the name is not plain,
// as mail programs read them.
QByteArray parameterValue(const QString& text)
{
    return plainAscii(text) ? quoted(text) : '"' + encodedWords(text).join(' ') + '"';
}

QByteArray randomHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char& c : raw)
        c = char(QRandomGenerator::system()->bounded(256));
    return raw.toHex();
}

QByteArray rfc5322Date(const QDateTime& date)
{
    // The sign is taken off before the division so that hours and minutes both come out positive:
    // -12600 s is -210 minutes, written as -0330. The C locale keeps day and month names English
    // on every system.
    const int offset = date.offsetFromUtc() / 60;
    const int abs = offset < 0 ? -offset : offset;
    return QLocale::c().toString(date, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss")).toLatin1()
         + QStringLiteral(" %1%2%3").arg(QChar(offset < 0 ? u'-' : u'+')).arg(abs / 60, 2, 10, QChar(u'0')).arg(abs % 60, 2, 10, QChar(u'0')).toLatin1();
}

QByteArray crlfText(const QString& text)
{
    QString t = text;
    // The order matters: all line ends become a bare LF before LF becomes CR LF. Replacing LF
    // straight away would turn an existing CR LF into CR CR LF.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.replace(QLatin1Char('\n'), QLatin1String("\r\n")).toUtf8();
}

} // namespace mime_cpp

QList<QByteArray> encodedWords(const QString& text)
{
    // Empty text counts as plain, so the list then holds one empty item and is never empty itself.
    if (mime_cpp::plainAscii(text))
        return {text.toLatin1()};
    QList<QByteArray> words;
    QByteArray chunk;
    const auto flush = [&] {
        if (!chunk.isEmpty())
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size();) {
        // One code point at a time, so that no word ends inside a character.
        const qsizetype n = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, n).toUtf8();
        // The word is closed before a character that would overfill it: with 44 bytes collected, a
        // two-byte "ą" would make 46, so it starts the next word.
        if (chunk.size() + bytes.size() > mime_cpp::MaxEncodedBytes)
            flush();
        chunk += bytes;
        i += n;
    }
    flush();
    return words;
}

QByteArray encodeHeaderValue(const QString& text)
{
    return encodedWords(text).join("\r\n ");
}

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray out;
    // Room for the text plus CR LF per line: 100 bytes give 136 characters, in lines of 76 and 60,
    // and 136 + 2 + 2 = 140 is just enough. Empty data gives no line at all.
    out.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        out += encoded.mid(i, 76) + "\r\n";
    return out;
}

// Stops at the first bad field; error may be null. buildMessage writes the addresses into the
// header as they are, so a line break in one would start a new header line.
bool headersValid(const Message& message, QString* error)
{
    const auto refuse = [&](const QString& field) {
        if (error)
            *error = QStringLiteral("Znak końca wiersza w polu nagłówka wiadomości: %1").arg(field);
        return false;
    };
    using mime_cpp::hasLineBreak;
    if (hasLineBreak(message.fromName) || hasLineBreak(message.fromAddress))
        return refuse(QStringLiteral("From"));
    for (const QString& to : message.to)
        if (hasLineBreak(to))
            return refuse(QStringLiteral("To"));
    if (hasLineBreak(message.subject))
        return refuse(QStringLiteral("Subject"));
    if (hasLineBreak(message.mailer))
        return refuse(QStringLiteral("X-Mailer"));
    for (const Attachment& a : message.attachments)
        if (hasLineBreak(a.fileName))
            return refuse(QStringLiteral("Content-Disposition"));
    return true;
}

bool buildMessage(const Message& message, const QDateTime& date, QByteArray* out, QString* error)
{
    if (!headersValid(message, error))
        return false;
    using namespace mime_cpp;
    // The underscore is not in the base64 alphabet, so the boundary cannot turn up inside an
    // encoded part.
    const QByteArray boundary = "=_Teravo_" + randomHex(16);
    QString domain = message.fromAddress.section(QLatin1Char('@'), 1).trimmed();
    if (domain.isEmpty() || !plainAscii(domain) || domain.contains(QLatin1Char('>')))
        domain = QStringLiteral("teravo.local");

    QByteArray m;
    // A name without an address is written as an empty group: "<>" is no address in a header.
    QByteArray from;
    if (message.fromAddress.isEmpty())
        from = displayName(message.fromName) + ":;";
    else
        from = (message.fromName.isEmpty() ? QByteArray() : displayName(message.fromName) + ' ') + '<' + message.fromAddress.toUtf8() + '>';
    m += "From: " + from + "\r\n";
    QStringList to;
    for (const QString& t : message.to)
        to.append(t.trimmed());
    m += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    m += "Subject: " + encodeHeaderValue(message.subject) + "\r\n";
    m += "Date: " + rfc5322Date(date) + "\r\n";
    m += "Message-ID: <" + randomHex(16) + '@' + domain.toLatin1() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    if (!message.mailer.isEmpty())
        m += "X-Mailer: " + encodeHeaderValue(message.mailer) + "\r\n";
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n";
    m += "\r\nThis is a multi-part message in MIME format.\r\n";

    // The CR LF ahead of the dashes belongs to the delimiter, not to the part before it.
    m += "\r\n--" + boundary + "\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n\r\n";
    m += base64Lines(crlfText(message.body));

    for (const Attachment& a : message.attachments) {
        const QByteArray name = parameterValue(a.fileName);
        m += "\r\n--" + boundary + "\r\n";
        m += "Content-Type: application/octet-stream; name=" + name + "\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        m += "Content-Disposition: attachment; filename=" + name + "\r\n\r\n";
        m += base64Lines(a.data);
    }
    // The two dashes after the boundary mark the end of the last part.
    m += "\r\n--" + boundary + "--\r\n";
    *out = m;
    return true;
}

} // namespace mail
