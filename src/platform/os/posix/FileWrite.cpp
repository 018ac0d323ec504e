/*
 * Creates, removes and appends to files through plain system calls. writeNewFile keeps writing
 * until all the bytes are out and deletes its file when it cannot finish. appendWhole hands
 * everything over in one write and reports how much was taken.
 */
#include "platform/os/FileWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace os {

bool writeNewFile(const std::filesystem::path& path, const char* data, std::size_t size)
{
    // O_EXCL fails the open when the name is already there, so the unlink below can only hit a
    // file made here.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    std::size_t written = 0;
    while (written < size) {
        const ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    // close comes first in the test so that it runs on each path; it may report a late write
    // error, which counts as a failure too.
    if (::close(fd) == 0 && written == size)
        return true;
    ::unlink(path.c_str());
    return false;
}

bool removeFile(const std::filesystem::path& path)
{
    return ::unlink(path.c_str()) == 0;
}

AppendResult appendWhole(const std::filesystem::path& path, const char* data, std::size_t size)
{
    AppendResult result;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    if (fd < 0) {
        result.error = std::strerror(errno);
        return result;
    }
    ssize_t written;
    // Repeated only when a signal came before any byte was written. A short write is not
    // continued, since another program's append could land between the parts.
    do
        written = ::write(fd, data, size);
    while (written < 0 && errno == EINTR);
    // Kept before close, which may set errno anew.
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (written < 0)
        result.error = std::strerror(writeError);
    else if (!closed)
        result.error = std::strerror(errno);
    result.written = written < 0 ? 0 : std::int64_t(written);
    return result;
}

} // namespace os
