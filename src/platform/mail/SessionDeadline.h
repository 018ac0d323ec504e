#pragma once
// The one deadline of an SMTP session, kept whatever libcurl is waiting for. libcurl keeps its
// overall time-out while it connects and talks, but its wait for the server's reply after the
// message text heeds only its per-reply limit and calls no progress callback, so a server silent
// after 354 would hold the send longer. A watch thread shuts the session's socket down at the
// deadline: libcurl's wait then ends at once with a failure, which the caller reads as the
// time-out.

#include <QDeadlineTimer>

#include <curl/curl.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace mail {

class SessionDeadline {
public:
    explicit SessionDeadline(QDeadlineTimer deadline);
    // Stops the watch; the socket is left to libcurl.
    ~SessionDeadline();
    SessionDeadline(const SessionDeadline&) = delete;
    SessionDeadline& operator=(const SessionDeadline&) = delete;

    // Registers the socket and close callbacks with the handle, so that the watch knows the open
    // socket (and never touches one libcurl has closed).
    void watch(CURL* curl);
    // True once the deadline passed with the session still running.
    bool expired() const;

private:
    static int socketOpened(void* user, curl_socket_t socket, curlsocktype purpose);
    static int socketClosing(void* user, curl_socket_t socket);
    void run();

    QDeadlineTimer m_deadline;
    mutable std::mutex m_mutex;
    std::condition_variable m_stop;
    bool m_stopping = false;
    bool m_expired = false;
    curl_socket_t m_socket = CURL_SOCKET_BAD;
    std::thread m_thread;
};

} // namespace mail
