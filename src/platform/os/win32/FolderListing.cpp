/*
 * Lists a folder with the find calls and hands each entry but "." and ".." to the callback, its
 * name turned from UTF-16 into UTF-8. The attributes come with the listing, so telling a folder
 * from a file needs no further query.
 */
#include "platform/os/FolderListing.h"

#include <string>

#include <windows.h>

namespace os {

bool FolderEntry::isFolder() const
{
    // A link to a folder carries the directory attribute itself and so counts as a folder.
    return (DWORD(m_type) & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool listFolder(const std::filesystem::path& folder, const std::function<void(const FolderEntry&)>& found)
{
    WIN32_FIND_DATAW item {};
    // The basic level leaves out the short 8.3 names, which are not used here.
    const HANDLE listing = FindFirstFileExW((folder / L"*").c_str(), FindExInfoBasic, &item, FindExSearchNameMatch,
                                            nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (listing == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_NOT_FOUND; // an empty drive's root lists nothing at all
    FolderEntry entry;
    std::string name;
    do {
        const std::wstring_view wide(item.cFileName);
        if (wide == L"." || wide == L"..")
            continue;
        // The first call only measures and the second converts. The length is passed without a
        // terminating zero, so none is counted in the result.
        const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
        name.resize(std::size_t(length));
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), name.data(), length, nullptr, nullptr);
        // Entry and name buffer are reused for each item; a callback must copy what it wants to
        // keep.
        entry.m_name = name;
        entry.m_type = int(item.dwFileAttributes);
        found(entry);
    } while (FindNextFileW(listing, &item));
    FindClose(listing);
    return true;
}

} // namespace os
