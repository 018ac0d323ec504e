/*
 * Makes the folder with its parents when `own` is set, then answers whether a folder is there.
 */
#include "platform/os/PrivateFolder.h"

#include <system_error>

namespace os {

bool privateFolder(const std::filesystem::path& path, bool own)
{
    std::error_code error;
    if (own)
        std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
}

} // namespace os
