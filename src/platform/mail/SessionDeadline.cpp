/*
 * Shuts a libcurl session's socket down once its deadline passes. The callbacks set by watch()
 * record the open socket, while run() waits on its own thread for the deadline or the destructor.
 * The mutex guards the socket and both flags.
 */
#include "SessionDeadline.h"

#include "platform/os/Sockets.h"

namespace mail {

// m_thread is declared last, so run() starts with the other members already built.
SessionDeadline::SessionDeadline(QDeadlineTimer deadline) : m_deadline(deadline), m_thread([this] { run(); })
{
}

SessionDeadline::~SessionDeadline()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_stop.notify_all();
    m_thread.join();
}

void SessionDeadline::watch(CURL* curl)
{
    // libcurl keeps this pointer, so the object must outlive the handle's last socket.
    curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, socketOpened);
    curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, socketClosing);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
}

bool SessionDeadline::expired() const
{
    std::lock_guard lock(m_mutex);
    return m_expired;
}

int SessionDeadline::socketOpened(void* user, curl_socket_t socket, curlsocktype)
{
    auto* self = static_cast<SessionDeadline*>(user);
    std::lock_guard lock(self->m_mutex);
    self->m_socket = socket;
    // A socket opened after the deadline is shut at once.
    if (self->m_expired)
        os::shutDownSocket(os::SocketHandle(socket));
    return CURL_SOCKOPT_OK;
}

int SessionDeadline::socketClosing(void* user, curl_socket_t socket)
{
    auto* self = static_cast<SessionDeadline*>(user);
    std::lock_guard lock(self->m_mutex);
    if (self->m_socket == socket)
        self->m_socket = CURL_SOCKET_BAD;
    // Closing under the lock keeps run() from shutting down a number the system has already
    // reused.
    os::closeSocket(os::SocketHandle(socket));
    return 0;
}

void SessionDeadline::run()
{
    std::unique_lock lock(m_mutex);
    // True means stopped in time.
    if (m_stop.wait_until(lock, m_deadline.deadline<std::chrono::steady_clock>(), [this] { return m_stopping; }))
        return;
    m_expired = true;
    if (m_socket != CURL_SOCKET_BAD)
        os::shutDownSocket(os::SocketHandle(m_socket));
}

} // namespace mail
