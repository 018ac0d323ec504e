/*
 * Walks a folder with readdir and hands each entry but "." and ".." to the callback. An entry can
 * tell whether it is a folder only while the listing is open, that is, during the callback.
 */
#include "platform/os/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

namespace os {

bool FolderEntry::isFolder() const
{
    if (m_type != DT_LNK && m_type != DT_UNKNOWN)
        return m_type == DT_DIR;
    // A link, or a file system that gives no type: the flag 0 makes fstatat follow links, so a
    // link to a folder counts as one and a broken link does not.
    struct stat info;
    return fstatat(dirfd(reinterpret_cast<DIR*>(m_folder)), m_name.data(), &info, 0) == 0 && S_ISDIR(info.st_mode);
}

bool listFolder(const std::filesystem::path& folder, const std::function<void(const FolderEntry&)>& found)
{
    DIR* listing = opendir(folder.c_str());
    if (!listing)
        return false;
    FolderEntry entry;
    entry.m_folder = reinterpret_cast<std::intptr_t>(listing);
    while (const dirent* item = readdir(listing)) {
        const std::string_view name(item->d_name);
        if (name == "." || name == "..")
            continue;
        // The same entry is refilled for each item; a callback must copy what it wants to keep.
        entry.m_name = name;
        entry.m_type = item->d_type;
        found(entry);
    }
    closedir(listing);
    return true;
}

} // namespace os
