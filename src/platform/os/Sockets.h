#pragma once
// What the program asks of a socket beyond what its libraries do: ending a connection from another
// thread, closing it, and telling whose program is at a local socket's other end.

#include <cstdint>

namespace os {

// A socket's descriptor (POSIX) or SOCKET (Windows).
using SocketHandle = std::uintptr_t;

// Ends both directions at once: a wait on the socket in another thread returns with a failure.
void shutDownSocket(SocketHandle socket);
void closeSocket(SocketHandle socket);

// Whether the program at the other end of a connected local socket runs as this same user. On
// Windows the local sockets are named pipes that let only this user in: always true there.
bool localPeerIsThisUser(std::intptr_t descriptor);

} // namespace os
