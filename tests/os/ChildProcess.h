#pragma once
// This test program started again as a second process, and ended by a kill, for the checks that
// need two processes. The only place of the tests of the system layer that calls the system itself.

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
extern char** environ;
#endif

class ChildProcess {
public:
    ChildProcess(const std::string& self, const std::vector<std::string>& arguments)
    {
#ifdef _WIN32
        std::wstring line = L"\"" + std::filesystem::path(self).wstring() + L"\"";
        for (const std::string& a : arguments)
            line += L" \"" + std::filesystem::path(a).wstring() + L"\"";
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info {};
        if (CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
            CloseHandle(info.hThread);
            m_process = info.hProcess;
        }
#else
        std::vector<std::string> all{self};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&m_pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            m_pid = -1;
#endif
    }

    ~ChildProcess()
    {
        kill();
    }

    bool started() const
    {
#ifdef _WIN32
        return m_process != nullptr;
#else
        return m_pid > 0;
#endif
    }

    // Killed at once, as the system kills a program that does not answer; waits for its end.
    void kill()
    {
#ifdef _WIN32
        if (m_process) {
            TerminateProcess(m_process, 9);
            wait();
        }
#else
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
#endif
    }

    // Waits for the process's end; its exit code.
    int wait()
    {
        int code = -1;
#ifdef _WIN32
        if (m_process) {
            WaitForSingleObject(m_process, INFINITE);
            DWORD exitCode = 0;
            GetExitCodeProcess(m_process, &exitCode);
            CloseHandle(m_process);
            m_process = nullptr;
            code = int(exitCode);
        }
#else
        if (m_pid > 0) {
            int status = 0;
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_pid = -1;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
#endif
        return code;
    }

private:
#ifdef _WIN32
    HANDLE m_process = nullptr;
#else
    pid_t m_pid = -1;
#endif
};
