#pragma once
// Files written in one call each, without the checks a general file class makes around them.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace os {

// Makes a new file holding `data`; false when a file of that name exists or the write fails
// (what was made of the file is then removed).
bool writeNewFile(const std::filesystem::path& path, const char* data, std::size_t size);

// Removes a file (never a folder); false when there was none or it cannot be removed.
bool removeFile(const std::filesystem::path& path);

struct AppendResult {
    std::string error;         // the system's reason when the file could not be opened, written or closed
    std::int64_t written = 0;  // bytes written; fewer than given when the disk took only part
};

// Appends `data` at the end of the file (made when missing) in one write, so that several
// programs appending to one file, on one computer or several, never mix their entries.
AppendResult appendWhole(const std::filesystem::path& path, const char* data, std::size_t size);

} // namespace os
