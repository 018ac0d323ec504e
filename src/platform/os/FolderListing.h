#pragma once
// The names in a folder, read by name alone: whether an entry is a folder is asked of the system
// only for an entry whose listing does not tell (a link, a file system that gives no types), and
// only when the caller asks.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

namespace os {

class FolderEntry {
public:
    // The name's bytes: the file system's own on POSIX, UTF-8 on Windows.
    std::string_view name() const { return m_name; }
    // Links followed.
    bool isFolder() const;

private:
    friend bool listFolder(const std::filesystem::path&, const std::function<void(const FolderEntry&)>&);
    std::string_view m_name;
    std::intptr_t m_folder = 0; // the listing's own handle
    int m_type = 0;             // what the listing says of the entry
};

// Calls `found` for every entry but "." and "..", hidden and special ones included. False when the
// folder cannot be opened.
bool listFolder(const std::filesystem::path& folder, const std::function<void(const FolderEntry&)>& found);

} // namespace os
