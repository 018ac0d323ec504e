/*
 * Copies the system's name, release and version from uname; when the call fails, `known` stays
 * false and the texts empty.
 */
#include "platform/os/SystemName.h"

#include <sys/utsname.h>

namespace os {

SystemName systemName()
{
    SystemName result;
    struct utsname u {};
    if (uname(&u) != 0)
        return result;
    result.known = true;
    result.name = u.sysname;
    result.release = u.release;
    result.version = u.version;
    return result;
}

} // namespace os
