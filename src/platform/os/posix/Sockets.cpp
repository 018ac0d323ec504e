/*
 * Passes shutdown and close on to the system, and compares the user at a local socket's other end
 * with this process's effective user.
 */
#include "platform/os/Sockets.h"

#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace os {

void shutDownSocket(SocketHandle socket)
{
    ::shutdown(int(socket), SHUT_RDWR);
}

void closeSocket(SocketHandle socket)
{
    ::close(int(socket));
}

bool localPeerIsThisUser(std::intptr_t descriptor)
{
#if defined(__linux__)
    // The kernel fills this in itself, the peer does not send it. A failed query or an answer of
    // another size counts as a stranger.
    ucred peer {};
    socklen_t size = sizeof peer;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == ::geteuid();
#else
    uid_t uid = 0;
    gid_t gid = 0;
    return ::getpeereid(int(descriptor), &uid, &gid) == 0 && uid == ::geteuid();
#endif
}

} // namespace os
