// The system layer (src/platform/os) on the system it was built for: Linux in the ordinary test run,
// Windows under Wine in CI. Plain C++, no Qt: the Windows build has no Qt of its own.
// Some checks start this same program again as a second process (the arguments "hold-lock" and
// "keep-replacing"), which the check then ends or kills.

#include "ChildProcess.h"

#include "platform/os/CoarseClock.h"
#include "platform/os/FileLock.h"
#include "platform/os/FileWrite.h"
#include "platform/os/FolderListing.h"
#include "platform/os/Memory.h"
#include "platform/os/PrivateFolder.h"
#include "platform/os/ReplaceFile.h"
#include "platform/os/SystemName.h"
#include "platform/os/ThreadStack.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Failed checks of the whole run. main reads it before and after each check to tell PASS from
// FAIL, and takes the exit code from it.
int failures = 0;

// A failed condition is counted and the check goes on, so the lines after it must stand a failed
// one before them. The do/while makes the macro one statement, usable in an if/else without
// braces.
#define CHECK(condition)                                                                                   \
    do {                                                                                                   \
        if (!(condition)) {                                                                                \
            std::printf("  FAIL %s:%d: %s\n", __FILE__, __LINE__, #condition);                             \
            ++failures;                                                                                    \
        }                                                                                                  \
    } while (0)

// Set by main before any check runs. posix_spawn does not search PATH, so the program has to be
// started by a path, not by its bare name.
std::string self;

bool present(const fs::path& path)
{
    // The overload with an error code does not throw: a path that cannot be looked up counts as
    // absent.
    std::error_code error;
    return fs::exists(path, error);
}

bool writeText(const fs::path& path, const std::string& text)
{
    std::error_code error;
    // os::writeNewFile refuses an existing file, so the old one goes first; that there was none is
    // no error. A process polling with present() may see the new file before its text is complete,
    // so ready and release files are only looked for, never read.
    fs::remove(path, error);
    return os::writeNewFile(path, text.data(), text.size());
}

std::string readAll(const fs::path& path)
{
    // Binary, so that Windows leaves the line ends as stored. A file that cannot be opened reads
    // as empty text, which isWholeVersion refuses by its size.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Waits for a file the second process makes once it is ready; a start under Wine takes seconds.
bool waitFor(const fs::path& path)
{
    // 3000 sleeps of 10 ms: gives up after 30 seconds at the earliest.
    for (int i = 0; i < 3000 && !present(path); ++i)
        std::this_thread::sleep_for(10ms);
    return present(path);
}

// A replaced file's versions: all of one letter, of one size, so that a torn file shows.
constexpr std::size_t versionSize = 256 * 1024;

std::string version(int n)
{
    // Version 0 is all A, 25 all Z, 26 all A again. Neighbouring versions differ in their letter,
    // so a mix of two holds two letters.
    return std::string(versionSize, char('A' + n % 26));
}

bool isWholeVersion(const std::string& bytes)
{
    // The size is compared first, so bytes[0] is not read from an empty text. A file cut short
    // fails by size, a mixed one by its letters.
    return bytes.size() == versionSize && std::all_of(bytes.begin(), bytes.end(), [&](char c) { return c == bytes[0]; });
}

// ---- the second process ----

int holdLock(const fs::path& lockFile, const fs::path& ready, const fs::path& release)
{
    os::FileLock lock(lockFile);
    // Ends without the ready file, so the first process sees waitFor fail after its full time.
    if (lock.tryLock() != os::FileLock::Result::Locked)
        return 2;
    // Only once the lock is held: the first process takes this file as the sign that its own
    // attempt must find the lock busy.
    writeText(ready, "locked");
    while (!present(release))
        std::this_thread::sleep_for(10ms);
    return 0;
}

// Has no normal end: it runs until it is killed, and returns 3 only when a write or a replacement
// fails.
int keepReplacing(const fs::path& target, const fs::path& ready)
{
    // In the target's own folder, so that both names are on one file system and a plain rename can
    // do.
    const fs::path written = target.string() + ".new";
    for (int n = 1;; ++n) {
        std::string error;
        const std::string bytes = version(n);
        if (!writeText(written, bytes) || !os::replaceFile(written, target, &error))
            return 3;
        // After the first full replacement, so that the kill falls among replacements and not into
        // the program's start.
        if (n == 1)
            writeText(ready, "replaced");
    }
}

// ---- the checks ----

struct Folder {
    fs::path path;
    explicit Folder(const std::string& name)
    {
        // The clock's reading keeps apart the folders of runs that use the same name.
        const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        path = fs::temp_directory_path() / ("teravo-os-" + name + "-" + std::to_string(stamp));
        fs::create_directories(path);
    }
    // Checks declare their Folder first, so it is destroyed last, after the locks and second
    // processes that use its files; Windows does not remove a file held open without sharing. The
    // error code keeps the destructor from throwing.
    ~Folder()
    {
        std::error_code error;
        fs::remove_all(path, error);
    }
};

void lockIsRefusedToASecondProcessUntilItsHolderEnds()
{
    // How the holder ends: on its own (it closes the file) or killed (the system closes it).
    for (const bool killed : {false, true}) {
        std::printf("  holder %s\n", killed ? "killed" : "ending");
        Folder folder("lock");
        const fs::path lockFile = folder.path / "teravo.lck";
        const fs::path ready = folder.path / "ready";
        const fs::path release = folder.path / "release";
        ChildProcess holder(self, {"hold-lock", lockFile.string(), ready.string(), release.string()});
        CHECK(holder.started());
        CHECK(waitFor(ready));

        os::FileLock lock(lockFile);
        CHECK(lock.tryLock() == os::FileLock::Result::Busy);
        CHECK(!lock.isLocked());
        if (killed) {
            // Returns only after the process has ended, so the attempt below does not race with
            // the system closing its files.
            holder.kill();
        } else {
            writeText(release, "go");
            CHECK(holder.wait() == 0);
        }
        // The same object that was refused above must be able to try again.
        CHECK(lock.tryLock() == os::FileLock::Result::Locked);
        CHECK(present(lockFile));
    }
}

void lockIsRefusedToASecondHolderOfOneProcess()
{
    Folder folder("lock1");
    const fs::path lockFile = folder.path / "teravo.lck";
    // Two objects on one path in one process. POSIX record locks taken with fcntl belong to the
    // process and would not refuse the second.
    os::FileLock first(lockFile), second(lockFile);
    CHECK(first.tryLock() == os::FileLock::Result::Locked);
    CHECK(first.tryLock() == os::FileLock::Result::Locked); // taken again by its own holder
    CHECK(second.tryLock() == os::FileLock::Result::Busy);
    // One unlock is enough after two successful tryLock calls: they are not counted.
    first.unlock();
    CHECK(second.tryLock() == os::FileLock::Result::Locked);

    os::FileLock nowhere(folder.path / "missing" / "teravo.lck");
    CHECK(nowhere.tryLock() == os::FileLock::Result::Failed);
    CHECK(!nowhere.errorText().empty());
}

void replacedFileIsOldOrNewAfterAKill()
{
    Folder folder("replace");
    const fs::path target = folder.path / "target.bin";
    CHECK(writeText(target, version(0)));
    // A fixed seed gives the same delays, 0 to 39 ms, in each run; where the kill falls still
    // varies with the system's timing.
    std::mt19937 random(20240104);
    for (int round = 0; round < 4; ++round) {
        // A name for each round: the file left by the round before would end waitFor at once.
        const fs::path ready = folder.path / ("ready" + std::to_string(round));
        ChildProcess writer(self, {"keep-replacing", target.string(), ready.string()});
        CHECK(writer.started());
        CHECK(waitFor(ready));
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
        // The writer has ended when this returns, so nothing changes the target while it is read.
        // A target.bin.new left half written is removed by the next writer's writeText.
        writer.kill();
        const std::string bytes = readAll(target);
        CHECK(isWholeVersion(bytes));
    }

    // A file that cannot be moved leaves the target as it was and says why.
    std::string error;
    const std::string before = readAll(target);
    CHECK(!os::replaceFile(folder.path / "missing.new", target, &error));
    CHECK(!error.empty());
    CHECK(readAll(target) == before);
}

void memoryFiguresArePlausible()
{
    const os::MemoryFigures m = os::memoryFigures();
    std::printf("  total %llu MiB, available %llu MiB, swap free %llu MiB\n", (unsigned long long)(m.totalBytes >> 20),
                (unsigned long long)(m.availableBytes >> 20), (unsigned long long)(m.swapFreeBytes >> 20));
    // From 64 MiB to below 1 PiB. A total given in KiB by mistake shows here: 16 GiB would read as
    // 16777216, below the 67108864 asked for.
    CHECK(m.totalBytes >= (std::uint64_t(64) << 20));
    CHECK(m.totalBytes < (std::uint64_t(1) << 50));
    CHECK(m.availableBytes > 0);
    CHECK(m.availableBytes <= m.totalBytes);
}

void filesAreWrittenAppendedAndRemoved()
{
    Folder folder("write");
    const fs::path file = folder.path / "new.txt";
    CHECK(os::writeNewFile(file, "one", 3));
    CHECK(!os::writeNewFile(file, "two", 3)); // never over an existing file
    CHECK(readAll(file) == "one");

    const fs::path log = folder.path / "except.log";
    for (const std::string entry : {"first\n", "second\n"}) {
        const os::AppendResult r = os::appendWhole(log, entry.data(), entry.size());
        CHECK(r.error.empty());
        // The count is of this call alone: 6 for the first entry, 7 for the second, not the log's
        // 13. The first call also has to make the file.
        CHECK(r.written == std::int64_t(entry.size()));
    }
    CHECK(readAll(log) == "first\nsecond\n");
    CHECK(!os::appendWhole(folder.path / "missing" / "except.log", "x", 1).error.empty());

    fs::create_directory(folder.path / "sub");
    CHECK(!os::removeFile(folder.path / "sub")); // a folder is no file
    CHECK(os::removeFile(file));
    CHECK(!present(file));
    CHECK(!os::removeFile(file));
}

void folderIsListedByName()
{
    Folder folder("list");
    // The name is expected as UTF-8 bytes on both systems; the cast is needed where u8 literals
    // are of char8_t.
    const std::string polish = reinterpret_cast<const char*>(u8"zażółć.dbf");
    CHECK(writeText(folder.path / "A.DBF", "a"));
    CHECK(writeText(folder.path / fs::path(u8"zażółć.dbf"), "z"));
    fs::create_directory(folder.path / "sub");
    std::map<std::string, bool> seen;
    CHECK(os::listFolder(folder.path, [&](const os::FolderEntry& e) { seen[std::string(e.name())] = e.isFolder(); }));
    // The map puts the names in order, so the order of listing does not matter. The outer
    // parentheses keep the commas within the braces from splitting the macro's argument.
    CHECK((seen == std::map<std::string, bool>{{"A.DBF", false}, {polish, false}, {"sub", true}}));
    CHECK(!os::listFolder(folder.path / "missing", [](const os::FolderEntry&) {}));
}

void privateFolderIsMade()
{
    Folder folder("private");
    // Neither folder exists yet, so the parent has to be made too.
    const fs::path own = folder.path / "parent" / "Wendral";
    CHECK(!os::privateFolder(own, false)); // only looked for
    CHECK(os::privateFolder(own, true));
    CHECK(fs::is_directory(own));
    CHECK(os::privateFolder(own, false));
    CHECK(writeText(folder.path / "file", "x"));
    CHECK(!os::privateFolder(folder.path / "file", true));
}

void systemFiguresAreGiven()
{
    int here = 0;
    // A local variable lies on the running thread's stack, so its address must fall between low,
    // the lowest address, and low + size.
    const auto address = reinterpret_cast<std::uintptr_t>(&here);
    const os::StackBounds stack = os::currentThreadStack();
    CHECK(stack.size >= 64 * 1024);
    CHECK(address > stack.low && address < stack.low + stack.size);

    const os::SystemName name = os::systemName();
    std::printf("  %s %s\n", name.name.c_str(), name.release.c_str());
    CHECK(name.known && !name.name.empty() && !name.release.empty());

    const std::int64_t start = os::coarseMonotonicMs();
    std::this_thread::sleep_for(100ms);
    const std::int64_t passed = os::coarseMonotonicMs() - start;
    // A coarse clock moves in steps, so 100 ms asleep may read as less: with steps of 16 ms, as
    // 96. The upper bound leaves room for a busy machine.
    CHECK(passed >= 60 && passed < 10000);
}

} // namespace

int main(int argc, char** argv)
{
    self = argv[0];
    const std::string mode = argc > 1 ? argv[1] : "";
    // The modes come before the checks, or a second process would run the checks itself and start
    // further ones. argc counts the program's name: with the mode and three paths it is 5.
    if (mode == "hold-lock" && argc == 5)
        return holdLock(argv[2], argv[3], argv[4]);
    if (mode == "keep-replacing" && argc == 4)
        return keepReplacing(argv[2], argv[3]);

    const std::vector<std::pair<const char*, void (*)()>> checks{
        {"lockIsRefusedToASecondProcessUntilItsHolderEnds", lockIsRefusedToASecondProcessUntilItsHolderEnds},
        {"lockIsRefusedToASecondHolderOfOneProcess", lockIsRefusedToASecondHolderOfOneProcess},
        {"replacedFileIsOldOrNewAfterAKill", replacedFileIsOldOrNewAfterAKill},
        {"memoryFiguresArePlausible", memoryFiguresArePlausible},
        {"filesAreWrittenAppendedAndRemoved", filesAreWrittenAppendedAndRemoved},
        {"folderIsListedByName", folderIsListedByName},
        {"privateFolderIsMade", privateFolderIsMade},
        {"systemFiguresAreGiven", systemFiguresAreGiven},
    };
    for (const auto& [name, check] : checks) {
        const int before = failures;
        std::printf("%s\n", name);
        // Sent out before the check runs, so that the output names the check even if it crashes
        // the program.
        std::fflush(stdout);
        // An exception ends its own check only and counts as one failure; the checks after it
        // still run.
        try {
            check();
        } catch (const std::exception& e) {
            std::printf("  FAIL: %s\n", e.what());
            ++failures;
        }
        std::printf("%s %s\n", failures == before ? "PASS" : "FAIL", name);
        std::fflush(stdout);
    }
    std::printf("%d failure(s)\n", failures);
    // Not the count itself: POSIX keeps 8 bits of an exit code, so 256 failures would read as 0.
    return failures == 0 ? 0 : 1;
}
