// Reading outside files: only a regular file is read, never more than its cap, and nothing
// can make the read wait (a FIFO) or run on without end (a device).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "engine/storage/SafeRead.h"
#include "support/TestSupport.h"

using mr::engine::readRegularFile;
using mr::engine::readRegularTextFile;
namespace fs = std::filesystem;

namespace {

struct Outcome {
    bool read = false;
    std::string text;
    std::string problem;
    bool missing = false;
};

// Reads `path` on another thread and waits a bounded time, so a read that blocks fails the
// test instead of hanging it. A reader stuck on a FIFO is then released by opening the FIFO
// for writing, so the thread can end.
Outcome readWithin(const fs::path& path, std::size_t cap, bool reportMissing = true) {
    auto future = std::async(std::launch::async, [path, cap, reportMissing] {
        Outcome o;
        auto text = readRegularTextFile(path, cap, o.problem, reportMissing ? &o.missing : nullptr);
        o.read = text.has_value();
        o.text = text.value_or("");
        return o;
    });
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << path << " is still waiting after 10 s";
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
        }
    }
    return future.get();
}

}  // namespace

TEST(SafeRead, ReadsARegularFileUpToItsCapAndRefusesOneByteMore) {
    mr::test::TempDir dir;
    const std::string bytes(1000, 'x');
    mr::test::writeFile(dir.path() / "a.json", bytes);
    fs::create_symlink(dir.path() / "a.json", dir.path() / "link.json");

    const Outcome exact = readWithin(dir.path() / "a.json", 1000);
    ASSERT_TRUE(exact.read) << exact.problem;
    EXPECT_EQ(exact.text, bytes);
    EXPECT_TRUE(exact.problem.empty());

    // A link to a regular file is read like the file.
    const Outcome viaLink = readWithin(dir.path() / "link.json", 1000);
    ASSERT_TRUE(viaLink.read) << viaLink.problem;
    EXPECT_EQ(viaLink.text, bytes);

    const Outcome over = readWithin(dir.path() / "a.json", 999);
    EXPECT_FALSE(over.read);
    EXPECT_NE(over.problem.find("a.json: 1000 bytes: it is larger than the 999 bytes allowed"),
              std::string::npos)
        << over.problem;

    mr::test::writeFile(dir.path() / "empty", "");
    const Outcome empty = readWithin(dir.path() / "empty", 10);
    EXPECT_TRUE(empty.read) << empty.problem;
    EXPECT_EQ(empty.text, "");

    // The byte form reads the same bytes.
    std::string problem;
    const auto raw = readRegularFile(dir.path() / "a.json", 1000, problem);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->size(), 1000u);
}

TEST(SafeRead, AMissingFileIsReportedApartFromAProblem) {
    mr::test::TempDir dir;
    const Outcome flagged = readWithin(dir.path() / "none.json", 100, true);
    EXPECT_FALSE(flagged.read);
    EXPECT_TRUE(flagged.missing);
    EXPECT_TRUE(flagged.problem.empty()) << flagged.problem;

    const Outcome unflagged = readWithin(dir.path() / "none.json", 100, false);
    EXPECT_FALSE(unflagged.read);
    EXPECT_NE(unflagged.problem.find("none.json: cannot be read"), std::string::npos)
        << unflagged.problem;
}

TEST(SafeRead, EverythingButARegularFileIsRefusedAtOnceWithWhatItIs) {
    mr::test::TempDir dir;
    const fs::path fifo = dir.path() / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder.json");
    fs::create_symlink("/dev/zero", dir.path() / "zero.json");
    fs::create_symlink(fifo, dir.path() / "to-pipe.json");
    struct Case {
        fs::path path;
        const char* expected;
    };
    const Case cases[] = {
        {fifo, "pipe.json: a FIFO, not a regular file"},
        {dir.path() / "to-pipe.json", "to-pipe.json: a FIFO, not a regular file"},
        {dir.path() / "folder.json", "folder.json: a folder, not a regular file"},
        {"/dev/zero", "/dev/zero: a character device, not a regular file"},
        {dir.path() / "zero.json", "zero.json: a character device, not a regular file"},
    };
    for (const Case& c : cases) {
        // However large the cap, nothing is read from any of them.
        const Outcome o = readWithin(c.path, std::size_t{1} << 40);
        EXPECT_FALSE(o.read) << c.path;
        EXPECT_FALSE(o.missing) << c.path;
        EXPECT_NE(o.problem.find(c.expected), std::string::npos)
            << c.path << ": got \"" << o.problem << "\"";
    }
}

TEST(SafeRead, AnUnreadableFileSaysWhy) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    mr::test::TempDir dir;
    mr::test::writeFile(dir.path() / "secret", "x");
    fs::permissions(dir.path() / "secret", fs::perms::none);
    const Outcome o = readWithin(dir.path() / "secret", 10);
    EXPECT_FALSE(o.read);
    EXPECT_NE(o.problem.find("secret: cannot be read: Permission denied"), std::string::npos)
        << o.problem;
}
