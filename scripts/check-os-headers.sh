#!/usr/bin/env bash
# Fails, naming file and line, when a source of the program outside src/platform/os/ includes a
# header of one operating system (POSIX or Windows) or names /proc. Everything the program asks of
# the system goes through src/platform/os/, which has a POSIX and a Windows source for each concern.
set -euo pipefail
cd "$(dirname "$0")/.."

posix='unistd|fcntl|dirent|pthread|poll|pwd|grp|dlfcn|termios|spawn|syslog|sched|semaphore|mqueue|netdb|ifaddrs|strings|libgen|fnmatch|glob|wordexp|ftw|utime|utmpx|langinfo|nl_types|iconv|execinfo|link|malloc|alloca|mntent|(sys|arpa|net|netinet|linux|asm|bits|mach)/[a-z0-9_/]+'
windows='windows|win[a-z0-9_]*|ws2[a-z0-9_]*|mswsock|io|direct|process|conio|shellapi|shlobj[a-z_]*|shlwapi|shobjidl|objbase|combaseapi|ole2|oleauto|commctrl|commdlg|psapi|tlhelp32|dbghelp|iphlpapi|ntdef|ntstatus|lm[a-z]*|userenv|sddl|aclapi|accctrl|dpapi|wtsapi32|versionhelpers|sysinfoapi|fileapi|handleapi|synchapi|processthreadsapi|errhandlingapi|memoryapi|libloaderapi|tchar|crtdbg|afx[a-z]*|atl[a-z]*'
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](${posix}|${windows})\\.h[>\"]|/proc(/|\\b)"

found=$(grep -rnEi --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.c' "$pattern" src \
        | grep -v '^src/platform/os/' || true)
if [ -n "$found" ]; then
  echo "$found" | while IFS= read -r line; do
    echo "${line%%:*}:$(echo "$line" | cut -d: -f2): an operating system's header or /proc outside src/platform/os/: $(echo "$line" | cut -d: -f3- | sed 's/^[[:space:]]*//')"
  done
  echo "Put the call behind a header of src/platform/os/ (a POSIX and a Windows source)." >&2
  exit 1
fi
echo "check-os-headers: no operating system's header outside src/platform/os/"
