#pragma once
// Handing pages and files to the desktop's own programs.

#include <QString>

namespace win {

// Opens a web page in the desktop's browser. Only http and https addresses are opened; anything
// else (a file, a program, another scheme) is refused with false.
bool openWithDesktop(const QString& url);

// Opens an existing local file with the program the desktop associates with it; false when the
// file does not exist or no program took it.
bool openLocalFile(const QString& path);

} // namespace win
