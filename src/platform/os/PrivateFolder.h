#pragma once
// A folder that only the current user may enter (for the program's local sockets).

#include <filesystem>

namespace os {

// True when `path` is a folder of this user's own that nobody else may enter. `own`: the folder is
// ours, made (with its parents) when missing and closed to others when it stands open; otherwise
// it is only looked at. A link is never taken for the folder. On Windows the user's own profile
// folders are private already: the folder is made or looked for, no more.
bool privateFolder(const std::filesystem::path& path, bool own);

} // namespace os
