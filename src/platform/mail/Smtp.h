#pragma once
// Sending one message over SMTP with libcurl. STARTTLS is used whenever the server offers it, with
// the certificate verified; a failed handshake or check fails the send (no fall-back to plain
// text). With an account set TLS is required: a server that offers no STARTTLS gets nothing past
// EHLO, so the password never travels in plain text. Without an account a server without STARTTLS
// gets the message in plain text. AUTH LOGIN is used when the server lists LOGIN; a server
// announcing no authentication, or only other schemes, gets the message without it. The password
// is never logged and never part of an error text.

#include "Mime.h"

#include <QString>

#include <functional>

namespace mail {

struct Server {
    QString host;
    int port = 25;
    QString user;      // no authentication when empty
    QString password;
    QString caFile;    // empty: the system's certificate authorities
    int connectTimeoutSeconds = 30;
    // The one deadline of the whole send (connecting, every reply, the upload): past it the send
    // has failed, whatever the server does later.
    int timeoutSeconds = 120;
    // Called about once a second (and more often while data flows) for the caller's event loop.
    std::function<void()> whileWaiting;
};

// The message accepted by the server or not.
struct SendResult {
    bool ok = false;
    // Polish, for the clerk: what went wrong, with the server named. Empty when ok.
    QString error;
    // For the log: the server and port, libcurl's code and text, the server's last reply code.
    QString detail;
};

// Builds the message (buildMessage) and sends it. Nothing is sent when a header value holds CR or
// LF, the host is not a plain host name or address, or there is no recipient.
SendResult send(const Server& server, const Message& message);

} // namespace mail
