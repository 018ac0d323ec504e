#pragma once
// The running system's name and version, as the error report's "O/S" line gives them.

#include <string>

namespace os {

struct SystemName {
    bool known = false;
    std::string name;    // "Linux", "Windows"
    std::string release; // "6.1.0-18-amd64", "10.0.19045"
    std::string version; // the kernel's build text; empty where the system has none
};

SystemName systemName();

} // namespace os
