#include "Smtp.h"

#include "SessionDeadline.h"
#include "platform/text/Quote.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QRegularExpression>

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace mail {

namespace smtp_cpp {

struct Upload {
    const QByteArray* data;
    qsizetype offset = 0;
};

size_t readCallback(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const qsizetype left = upload->data->size() - upload->offset;
    const qsizetype n = qMin<qsizetype>(left, qsizetype(size * count));
    if (n > 0)
        std::memcpy(buffer, upload->data->constData() + upload->offset, size_t(n));
    upload->offset += n;
    return size_t(n);
}

int progressCallback(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* server = static_cast<const Server*>(user);
    if (server->whileWaiting)
        server->whileWaiting();
    return 0;
}

void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Only a host name, an IPv4 address or a bracketed IPv6 address goes into the URL.
bool plainHost(const QString& host)
{
    static const QRegularExpression name(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    static const QRegularExpression ipv6(QStringLiteral("^\\[[0-9A-Fa-f:.]+\\]$"));
    return name.match(host).hasMatch() || ipv6.match(host).hasMatch();
}

// A bare address for MAIL FROM / RCPT TO: the part inside "<...>" when given so.
QByteArray envelopeAddress(const QString& address)
{
    QString a = address.trimmed();
    const qsizetype open = a.lastIndexOf(QLatin1Char('<'));
    if (open >= 0 && a.endsWith(QLatin1Char('>')))
        a = a.mid(open + 1, a.size() - open - 2).trimmed();
    return a.toUtf8();
}

struct Attempt {
    CURLcode code = CURLE_OK;
    long reply = 0;
    bool connected = false;
    QString detail;
};

// requireTls: the session stops after the EHLO reply unless STARTTLS succeeds. deadline: the
// send's one deadline.
Attempt perform(const Server& server, const QByteArray& text, const Message& message, bool withLogin, bool requireTls,
                const QDeadlineTimer& deadline)
{
    Attempt result;
    CURL* curl = curl_easy_init();
    if (!curl) {
        result.code = CURLE_FAILED_INIT;
        return result;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    const QByteArray url = "smtp://" + server.host.toUtf8() + ':' + QByteArray::number(server.port);
    const QByteArray from = envelopeAddress(message.fromAddress);
    const QByteArray user = server.user.toUtf8();
    QByteArray password = server.password.toUtf8();
    const QByteArray caFile = server.caFile.toLocal8Bit();
    curl_slist* recipients = nullptr;
    for (const QString& to : message.to)
        recipients = curl_slist_append(recipients, envelopeAddress(to).constData());
    Upload upload{&text};
    SessionDeadline watch(deadline);
    watch.watch(curl);

    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (withLogin) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(curl, CURLOPT_LOGIN_OPTIONS, "AUTH=LOGIN");
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readCallback);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(text.size()));
    // One limit for the whole session: connecting, every reply and the upload. libcurl keeps it
    // for most of the session, the watch for the rest (see SessionDeadline.h).
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(server.connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(qMax<qint64>(1, deadline.remainingTime())));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, server.timeoutSeconds)));
    if (server.whileWaiting) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, progressCallback);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &server);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    result.code = curl_easy_perform(curl);
    // The watch's shut socket reads as a lost connection; it was the deadline.
    if (result.code != CURLE_OK && watch.expired()) {
        result.code = CURLE_OPERATION_TIMEDOUT;
        errorBuffer[0] = '\0';
    }
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.reply);
    curl_off_t connectTime = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    result.connected = connectTime > 0;
    result.detail = QString::fromUtf8(errorBuffer).trimmed();
    if (result.detail.isEmpty())
        result.detail = QString::fromUtf8(curl_easy_strerror(result.code));
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    password.fill('\0');
    return result;
}

// The failure as the clerk reads it: what went wrong, with the server named.
QString clerkMessage(const Server& server, const Attempt& attempt)
{
    const QString host = text::briefQuote(server.host);
    switch (attempt.code) {
    case CURLE_USE_SSL_FAILED:
        // The last reply is the one to STARTTLS when the server offered it and refused (454), the
        // EHLO's when it offered none.
        if (attempt.reply >= 400)
            return QStringLiteral("Serwer poczty odmówił rozpoczęcia szyfrowania (STARTTLS), więc hasło nie zostanie wysłane: %1")
                .arg(host);
        return QStringLiteral("Serwer poczty nie oferuje szyfrowania (STARTTLS), więc hasło nie zostanie wysłane: %1").arg(host);
    case CURLE_PEER_FAILED_VERIFICATION:
        return QStringLiteral("Certyfikat serwera poczty nie jest zaufany: %1").arg(host);
    case CURLE_SSL_CACERT_BADFILE:
        return QStringLiteral("Nie można odczytać pliku certyfikatu CA serwera poczty: %1").arg(text::briefQuote(server.caFile));
    case CURLE_SSL_CONNECT_ERROR:
        return QStringLiteral("Nie udało się nawiązać szyfrowanego połączenia z serwerem poczty: %1").arg(host);
    case CURLE_LOGIN_DENIED:
        return QStringLiteral("Serwer poczty odrzucił nazwę konta lub hasło: %1").arg(host);
    case CURLE_COULDNT_RESOLVE_HOST:
        return QStringLiteral("Nie znaleziono serwera poczty: %1").arg(host);
    case CURLE_COULDNT_CONNECT:
        return QStringLiteral("Serwer poczty nie przyjął połączenia: %1").arg(host);
    case CURLE_OPERATION_TIMEDOUT: {
        const int limit = attempt.connected ? server.timeoutSeconds : qMin(server.connectTimeoutSeconds, server.timeoutSeconds);
        return QStringLiteral("Serwer poczty nie odpowiedział w ciągu %1 s: %2").arg(limit).arg(host);
    }
    default:
        if (attempt.reply >= 400)
            return QStringLiteral("Serwer poczty nie przyjął wiadomości (odpowiedź %1): %2").arg(attempt.reply).arg(host);
        return QStringLiteral("Wysłanie poczty nie powiodło się: %1").arg(host);
    }
}

} // namespace smtp_cpp

SendResult send(const Server& server, const Message& message)
{
    using namespace smtp_cpp;
    SendResult result;
    if (!plainHost(server.host) || server.port <= 0 || server.port > 65535) {
        result.error = QStringLiteral("Niepoprawny adres serwera poczty");
        return result;
    }
    if (message.to.isEmpty()) {
        result.error = QStringLiteral("Brak adresu odbiorcy");
        return result;
    }
    QByteArray text;
    if (!buildMessage(message, QDateTime::currentDateTime(), &text, &result.error))
        return result;
    globalInit();

    // With an account the password goes only inside TLS; the message then does too.
    const bool login = !server.user.isEmpty();
    const QDeadlineTimer deadline(qint64(qMax(1, server.timeoutSeconds)) * 1000);
    Attempt attempt = perform(server, text, message, login, login, deadline);
    // libcurl refuses to go on when the server lists AUTH without LOGIN: that refusal comes after
    // the server's positive EHLO reply, while a rejected password comes with the server's 5xx (or
    // 4xx) answer to AUTH. Only the first case is sent again, without authentication, within what
    // is left of the deadline; no message text has left in the first attempt.
    if (login && attempt.code == CURLE_LOGIN_DENIED && attempt.reply >= 200 && attempt.reply < 400) {
        if (deadline.hasExpired())
            attempt = Attempt{CURLE_OPERATION_TIMEDOUT, 0, true, QString::fromUtf8(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT))};
        else
            attempt = perform(server, text, message, false, login, deadline);
    }
    result.ok = attempt.code == CURLE_OK;
    if (!result.ok) {
        result.error = clerkMessage(server, attempt);
        result.detail = QStringLiteral("%1:%2, curl %3, odpowiedź serwera %4: %5")
                            .arg(server.host)
                            .arg(server.port)
                            .arg(int(attempt.code))
                            .arg(attempt.reply)
                            .arg(attempt.detail);
    }
    return result;
}

} // namespace mail
