// Where a file may be written by replacing it: only over nothing or a regular file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/WriteTarget.h"
#include "support/TestSupport.h"

using mr::engine::checkWriteTarget;
using mr::engine::probeWriteTarget;
namespace fs = std::filesystem;

// The answer is a reason in words, empty when the path may be written. Links are judged as links
// and not followed: link.bin leads to a regular file and dangling.bin to nothing, both of which
// would be allowed if named directly.
TEST(WriteTarget, OnlyNothingOrARegularFileMayBeReplaced) {
    mr::test::TempDir dir;
    const fs::path d = dir.path();
    mr::test::writeFile(d / "plain.bin", "x");
    ASSERT_EQ(::mkfifo((d / "pipe").c_str(), 0600), 0);
    fs::create_directory(d / "folder");
    fs::create_symlink(d / "plain.bin", d / "link.bin");
    fs::create_symlink(d / "nowhere", d / "dangling.bin");
    struct Case {
        fs::path path;
        const char* expected;  // "" when it may be written
    };
    // The last row uses a regular file as if it were a folder, so the system's own error text
    // becomes the reason.
    const Case cases[] = {
        {d / "new.bin", ""},
        {d / "plain.bin", ""},
        {d / "pipe", "pipe: a FIFO is there"},
        {d / "folder", "folder: a folder is there"},
        {"/dev/full", "/dev/full: a character device is there"},
        {"/dev/null", "/dev/null: a character device is there"},
        {d / "link.bin", "link.bin: a symbolic link is there"},
        {d / "dangling.bin", "dangling.bin: a symbolic link is there"},
        {d / "plain.bin" / "inside", "inside: cannot be written: Not a directory"},
    };
    for (const Case& c : cases) {
        const std::string problem = checkWriteTarget(c.path);
        // An empty fragment is found in any string, so the allowed rows must compare for equality
        // instead.
        if (*c.expected == '\0') {
            EXPECT_EQ(problem, "") << c.path;
        } else {
            EXPECT_NE(problem.find(c.expected), std::string::npos)
                << c.path << ": got \"" << problem << "\"";
        }
    }
    EXPECT_NE(checkWriteTarget(""), "");
    // Checking changes nothing.
    EXPECT_TRUE(fs::is_symlink(d / "link.bin"));
    // The regular file was an allowed target and still keeps its bytes, since the check does not
    // open it for replacement.
    EXPECT_EQ(mr::test::readFile(d / "plain.bin"), "x");
}

// Unlike a look at the target alone, these cases turn on the folder: it may be missing, be a file,
// or refuse new entries.
TEST(WriteTarget, TheProbeFindsAFolderThatCannotTakeTheFileAndLeavesNothingBehind) {
    mr::test::TempDir dir;
    const fs::path d = dir.path();
    mr::test::writeFile(d / "file", "x");
    EXPECT_EQ(probeWriteTarget(d / "out.replay"), "");
    EXPECT_NE(probeWriteTarget(d / "missing" / "out.replay").find("out.replay: cannot be written"),
              std::string::npos);
    EXPECT_NE(probeWriteTarget(d / "file" / "out.replay").find("cannot be written"),
              std::string::npos);
    EXPECT_NE(probeWriteTarget("/dev/full").find("a character device"), std::string::npos);
    if (::geteuid() != 0) {  // root writes anywhere
        fs::create_directory(d / "readonly");
        // Read and execute allow listing and entering the folder but not creating a file in it.
        fs::permissions(d / "readonly", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_NE(probeWriteTarget(d / "readonly" / "out.replay").find("Permission denied"),
                  std::string::npos);
    }
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(d)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, ::geteuid() != 0 ? 2u : 1u);  // "file" (and "readonly"): no probe left
    EXPECT_FALSE(fs::exists(d / "out.replay"));
}

// A successful open answers a descriptor that the caller must close; a refusal answers -1 and puts
// the reason in `problem`.
TEST(WriteTarget, ATemporaryFileOpensAtOnceAndOnlyAsARegularFile) {
    mr::test::TempDir dir;
    const fs::path d = dir.path();
    mr::test::writeFile(d / "stale.tmp", "old bytes");
    // No one reads from this pipe. A plain blocking open for writing would wait for a reader and
    // hang the test, whereas the expected result is an immediate error.
    ASSERT_EQ(::mkfifo((d / "pipe.tmp").c_str(), 0600), 0);
    fs::create_symlink(d / "stale.tmp", d / "link.tmp");
    fs::create_directory(d / "folder.tmp");

    std::string problem;
    const int fresh = mr::engine::openTemporaryFile(d / "new.tmp", problem);
    // Stops the test on failure, since the write and close below need a valid descriptor.
    ASSERT_GE(fresh, 0) << problem;
    EXPECT_EQ(::write(fresh, "ab", 2), 2);
    ::close(fresh);
    EXPECT_EQ(mr::test::readFile(d / "new.tmp"), "ab");

    const int stale = mr::engine::openTemporaryFile(d / "stale.tmp", problem);
    ASSERT_GE(stale, 0) << problem;
    ::close(stale);
    EXPECT_EQ(mr::test::readFile(d / "stale.tmp"), "");  // emptied for the new bytes

    struct Case {
        const char* name;
        const char* expected;
    };
    // The link points at a regular file that could itself be opened, yet it is refused, so bytes
    // never land in a file elsewhere through it.
    const Case refused[] = {
        {"pipe.tmp", "pipe.tmp: cannot be created: No such device or address"},
        {"link.tmp", "link.tmp: cannot be created: a symbolic link is there"},
        {"folder.tmp", "folder.tmp: cannot be created: Is a directory"},
    };
    for (const Case& c : refused) {
        // Without this, a reason left from the previous row could be mistaken for this row's.
        problem.clear();
        EXPECT_EQ(mr::engine::openTemporaryFile(d / c.name, problem), -1) << c.name;
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.name << ": " << problem;
    }
    // A refusal leaves what it found in place; nothing is removed to make room for the temporary
    // file.
    EXPECT_TRUE(fs::is_fifo(d / "pipe.tmp"));
    EXPECT_TRUE(fs::is_symlink(d / "link.tmp"));
}
