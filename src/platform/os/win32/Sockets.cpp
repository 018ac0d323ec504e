/*
 * Passes shutdown and close on to Winsock; the peer check answers yes without looking at the
 * descriptor.
 */
#include "platform/os/Sockets.h"

#include <winsock2.h>

namespace os {

void shutDownSocket(SocketHandle socket)
{
    ::shutdown(SOCKET(socket), SD_BOTH);
}

void closeSocket(SocketHandle socket)
{
    ::closesocket(SOCKET(socket));
}

bool localPeerIsThisUser(std::intptr_t)
{
    return true;
}

} // namespace os
