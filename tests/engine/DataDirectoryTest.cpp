/*
 * Opens data directories through DataDirectory and checks who may hold one and which paths are
 * refused. A successful open creates the folder if it is missing, holds it against other openers
 * and answers with an empty string. A refusal answers with a message naming the directory and
 * leaves the object closed.
 */
#include "engine/storage/DataDirectory.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace mr::engine {
namespace {

TEST(DataDirectory, OneHolderAtATimeAndTheLockDiesWithItsHolder) {
    test::TempDir tmp;
    const auto dir = tmp.path() / "data";
    DataDirectory first;
    ASSERT_EQ(first.open(dir), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir));

    // The rival lives in the same process, so the hold has to work between two objects and not
    // just between two processes.
    DataDirectory second;
    const std::string refused = second.open(dir);
    EXPECT_NE(refused.find("already using the data directory " + dir.string()), std::string::npos)
        << refused;
    EXPECT_FALSE(second.isOpen());

    first.close();
    EXPECT_EQ(second.open(dir), "");
    EXPECT_TRUE(second.isOpen());
    // The probe leaves nothing behind but the lock file.
    EXPECT_FALSE(std::filesystem::exists(dir / ".write-probe"));
}

TEST(DataDirectory, AFolderThatCannotTakeFilesIsRefusedWithItsName) {
    test::TempDir tmp;
    // One plain file serves two cases: as the directory itself, and as a parent under which no
    // directory can be created.
    test::writeFile(tmp.path() / "plain-file", "x");
    struct Case {
        std::filesystem::path dir;
        std::string expected;
    };
    const Case cases[] = {
        {tmp.path() / "plain-file", "is not a directory"},
        {tmp.path() / "plain-file" / "below", "cannot create the data directory"},
        // Not writable even for root.
        {"/proc/self", "cannot write in the data directory /proc/self"},
    };
    for (const Case& c : cases) {
        DataDirectory d;
        const std::string problem = d.open(c.dir);
        EXPECT_NE(problem.find(c.expected), std::string::npos) << c.dir << ": " << problem;
        EXPECT_NE(problem.find(c.dir.string()), std::string::npos) << problem;
        EXPECT_FALSE(d.isOpen());
    }
}

}  // namespace
}  // namespace mr::engine
