// The one routine every file the game writes goes through: a failure at any step leaves the
// old file whole and no temporary file behind; interrupted calls and short writes still
// write everything; the file and then its folder are flushed.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/storage/AtomicFile.h"
#include "support/TestSupport.h"

using namespace mr;
using namespace mr::engine;

namespace {

// What the scripted calls do; reset for every case.
struct Faults {
    int interruptOpens = 0;      // EINTR before each open succeeds
    int interruptWrites = 0;     // EINTR returns among the writes
    int interruptFsyncs = 0;     // EINTR before each flush succeeds
    std::size_t writeChunk = 0;  // at most this many bytes a write (0: all)
    int openError = 0;           // the file's open fails with this
    int writeErrorAfter = -1;    // writes that succeed before one fails with ENOSPC
    bool writeTakesNothing = false;
    int fsyncError = 0;  // the file's flush fails with this
    int closeError = 0;
    int renameError = 0;
    int folderFsyncError = 0;

    // What happened.
    int fileFsyncs = 0;
    int folderFsyncs = 0;
    int writes = 0;
    int folderFd = -1;
};
Faults faults;

int scriptedOpen(const char* path, int flags, mode_t mode) {
    if (faults.interruptOpens > 0) {
        --faults.interruptOpens;
        errno = EINTR;
        return -1;
    }
    const bool folder = (flags & O_DIRECTORY) != 0;
    if (!folder && faults.openError) {
        errno = faults.openError;
        return -1;
    }
    const int fd = ::open(path, flags, mode);
    if (folder) {
        faults.folderFd = fd;
    }
    return fd;
}

ssize_t scriptedWrite(int fd, const void* data, std::size_t size) {
    if (faults.interruptWrites > 0 && faults.writes % 2 == 0) {
        --faults.interruptWrites;
        ++faults.writes;
        errno = EINTR;
        return -1;
    }
    ++faults.writes;
    if (faults.writeTakesNothing) {
        return 0;
    }
    if (faults.writeErrorAfter == 0) {
        errno = ENOSPC;
        return -1;
    }
    if (faults.writeErrorAfter > 0) {
        --faults.writeErrorAfter;
    }
    const std::size_t n = faults.writeChunk ? std::min(size, faults.writeChunk) : size;
    return ::write(fd, data, n);
}

int scriptedFsync(int fd) {
    if (faults.interruptFsyncs > 0) {
        --faults.interruptFsyncs;
        errno = EINTR;
        return -1;
    }
    const bool folder = fd == faults.folderFd;
    ++(folder ? faults.folderFsyncs : faults.fileFsyncs);
    const int error = folder ? faults.folderFsyncError : faults.fsyncError;
    if (error) {
        errno = error;
        return -1;
    }
    return ::fsync(fd);
}

int scriptedClose(int fd) {
    const int result = ::close(fd);
    if (fd != faults.folderFd && faults.closeError) {
        errno = faults.closeError;
        return -1;
    }
    return result;
}

int scriptedRename(const char* from, const char* to) {
    if (faults.renameError) {
        errno = faults.renameError;
        return -1;
    }
    return ::rename(from, to);
}

const FileCalls kScripted{scriptedOpen,  scriptedWrite,  scriptedFsync,
                          scriptedClose, scriptedRename, ::unlink};

// Bytes long enough to need several short writes.
std::string newContents() {
    std::string s;
    for (int i = 0; i < 500; ++i) {
        s += "line " + std::to_string(i) + "\n";
    }
    return s;
}

}  // namespace

TEST(AtomicFile, AFailureAtAnyStepLeavesTheOldFileWholeAndNoTemporaryFile) {
    struct Case {
        const char* what;
        void (*arrange)(Faults&);
        const char* problem;  // empty: succeeds
        bool replaced;        // the new contents are in place
    };
    const Case cases[] = {
        {"interrupted calls and short writes",
         [](Faults& f) {
             f.interruptOpens = 1;
             f.interruptWrites = 3;
             f.interruptFsyncs = 1;
             f.writeChunk = 700;
         },
         "", true},
        {"the folder cannot take a new file", [](Faults& f) { f.openError = EACCES; },
         "cannot create", false},
        {"the disk fills up",
         [](Faults& f) {
             f.writeErrorAfter = 2;
             f.writeChunk = 500;
         },
         "cannot write", false},
        {"a write takes nothing", [](Faults& f) { f.writeTakesNothing = true; },
         "no bytes were taken", false},
        {"the flush fails", [](Faults& f) { f.fsyncError = EIO; }, "cannot flush", false},
        {"the close fails", [](Faults& f) { f.closeError = EIO; }, "cannot close", false},
        {"the rename fails", [](Faults& f) { f.renameError = EXDEV; }, "cannot rename", false},
        {"the folder's flush fails", [](Faults& f) { f.folderFsyncError = EIO; },
         "is written but may not survive a crash: cannot flush the folder", true},
        {"the folder cannot be flushed on this file system",
         [](Faults& f) { f.folderFsyncError = EINVAL; }, "", true},
    };
    const std::string next = newContents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir dir;
        const std::filesystem::path file = dir.path() / "progress.json";
        test::writeFile(file, "old contents");
        faults = Faults{};
        c.arrange(faults);
        const std::string problem = writeFileAtomically(file, next, kScripted);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
        EXPECT_EQ(test::readFile(file), c.replaced ? next : "old contents");
        EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
        if (c.replaced) {
            EXPECT_GE(faults.fileFsyncs, 1) << "the file is flushed";
            EXPECT_GE(faults.folderFsyncs, 1) << "the rename is flushed with its folder";
        }
    }
}

TEST(AtomicFile, AReadOnlyFolderKeepsTheOldFile) {
    test::TempDir dir;
    const std::filesystem::path folder = dir.path() / "data";
    std::filesystem::create_directory(folder);
    const std::filesystem::path file = folder / "achievements.json";
    test::writeFile(file, "old contents");
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    // Root writes into read-only folders, so the write is made by an unprivileged child.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        const std::string problem = writeFileAtomically(file, std::string_view("new contents"));
        const ssize_t n = ::write(pipeFds[1], problem.data(), problem.size());
        ::_exit(n == static_cast<ssize_t>(problem.size()) ? 0 : 3);
    }
    ::close(pipeFds[1]);
    std::string problem;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        problem.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(folder.c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child could not give up its rights";
    EXPECT_EQ(problem, "cannot create " + file.string() + ".tmp: " + std::strerror(EACCES));
    EXPECT_EQ(test::readFile(file), "old contents");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(AtomicFile, SomethingOtherThanAFileAtTheTemporaryNameIsRefusedWithoutWaiting) {
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / "save.json";
    test::writeFile(file, "old");
    const std::filesystem::path tmp = file.string() + ".tmp";
    ASSERT_EQ(::mkfifo(tmp.c_str(), 0600), 0);
    ::alarm(10);  // an open that waits for a reader would end the test here
    const std::string problem = writeFileAtomically(file, std::string_view("new"));
    ::alarm(0);
    EXPECT_NE(problem.find("cannot create " + tmp.string()), std::string::npos) << problem;
    EXPECT_EQ(test::readFile(file), "old");
    EXPECT_TRUE(std::filesystem::is_fifo(tmp));  // not ours to remove
}

TEST(AtomicFile, RealFailuresLeaveNoTemporaryFile) {
    test::TempDir dir;
    // A folder in the way of the target: refused before anything is written, the folder
    // stays as it was.
    const std::filesystem::path blocked = dir.path() / "blocked";
    std::filesystem::create_directory(blocked);
    test::writeFile(blocked / "inside", "x");
    EXPECT_NE(writeFileAtomically(blocked, std::string_view("data")).find(": a folder"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(blocked.string() + ".tmp"));
    EXPECT_EQ(test::readFile(blocked / "inside"), "x");
    // A missing folder.
    EXPECT_NE(writeFileAtomically(dir.path() / "missing" / "file", std::string_view("data"))
                  .find("cannot create"),
              std::string::npos);
    // A plain replacement.
    const std::filesystem::path file = dir.path() / "file";
    test::writeFile(file, "old");
    EXPECT_EQ(writeFileAtomically(file, std::string_view("new")), "");
    EXPECT_EQ(test::readFile(file), "new");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}
