/*
 * Looks at what stands at the path, makes the folder when it is missing and `own` allows it, then
 * checks kind, owner and permission bits in turn.
 */
#include "platform/os/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace os {

namespace {

bool makeParents(const std::filesystem::path& path)
{
    std::error_code error;
    // Made absolute first, because a bare relative name has an empty parent path.
    const std::filesystem::path parent = std::filesystem::absolute(path, error).parent_path();
    if (!error)
        std::filesystem::create_directories(parent, error);
    return !error;
}

} // namespace

bool privateFolder(const std::filesystem::path& path, bool own)
{
    const char* name = path.c_str();
    struct stat info {};
    // lstat does not follow a link, so the check below sees the link itself. After mkdir it is
    // asked again, and a new folder passes the same checks as an old one.
    if (::lstat(name, &info) != 0) {
        if (!own || !makeParents(path) || ::mkdir(name, 0700) != 0 || ::lstat(name, &info) != 0)
            return false;
    }
    // A link or a folder of someone else could lead the socket anywhere.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    // Any bit for group or others counts as open: 0755 & 077 leaves 055, while 0700 leaves 0.
    if ((info.st_mode & 077) != 0 && (!own || ::chmod(name, 0700) != 0))
        return false;
    return true;
}

} // namespace os
