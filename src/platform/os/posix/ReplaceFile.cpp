#include "platform/os/ReplaceFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace os {

namespace {

bool flushToDisk(const char* path, int flags)
{
    const int fd = ::open(path, flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    int rc;
    do
        rc = ::fsync(fd);
    while (rc != 0 && errno == EINTR);
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return rc == 0;
}

} // namespace

bool replaceFile(const std::filesystem::path& written, const std::filesystem::path& target, std::string* error)
{
    if (!flushToDisk(written.c_str(), O_RDONLY) || ::rename(written.c_str(), target.c_str()) != 0) {
        *error = std::strerror(errno);
        return false;
    }
    // The rename is done; a file system that cannot flush a folder has kept its entry all the same.
    std::filesystem::path folder = target.parent_path();
    flushToDisk(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    return true;
}

} // namespace os
