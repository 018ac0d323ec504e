#pragma once
// A file put whole in place of another. The new file's bytes reach the disk before it takes the
// old one's name, and the folder's changed entry right after: whatever ends the program meanwhile
// (a kill, a crash, the power once the disk has kept its word), the target is either the old file
// or the whole new one, never a part of it.

#include <filesystem>
#include <string>

namespace os {

// Renames `written` over `target` (made when missing). False, with the system's reason in `error`,
// when the file cannot be flushed or renamed; `written` is then left where it is.
bool replaceFile(const std::filesystem::path& written, const std::filesystem::path& target, std::string* error);

} // namespace os
