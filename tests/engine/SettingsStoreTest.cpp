/*
 * Exercises a store of integer settings kept in one text file, with .tmp, .bak and .corrupt-N
 * files beside it. The fixture's helpers open a fresh store for each save and load, so what a test
 * compares has been through the disk. Round trips come first, then damaged and newer files, then
 * saves cut short by a simulated crash or a real SIGKILL, and last the limits on keys, room
 * reserved ahead and the checksum. Recovery is judged by the values loaded, the files left behind
 * and the lines captured from the log.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "support/TestSupport.h"

using mr::engine::Log;
using mr::engine::SettingsStore;
using SaveStep = mr::engine::SettingsStore::SaveStep;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so directory and log start fresh. A test that
// loops over cases has to empty both itself between passes.
class SettingsStoreTest : public ::testing::Test {
  protected:
    SettingsStoreTest() {
        log.setEchoToStderr(false);
        log.setCapture(true);
    }

    fs::path file() const { return dir.path() / "settings.txt"; }
    // The suffix goes after the full file name, so ".bak.corrupt-1" names
    // settings.txt.bak.corrupt-1.
    fs::path sibling(const std::string& suffix) const {
        return dir.path() / ("settings.txt" + suffix);
    }
    SettingsStore open() { return SettingsStore(file(), &log); }
    // `ok` receives the result of load(), which is separate from the values: a load can return
    // false and still yield the backup's values.
    SettingsStore::Values loadValues(bool* ok = nullptr) {
        SettingsStore s = open();
        const bool loaded = s.load();
        if (ok) {
            *ok = loaded;
        }
        return s.values();
    }
    // Leaves exactly `values` in the file, because whatever was loaded is deleted first. A failed
    // ASSERT returns from this helper only; the calling test carries on.
    void save(const SettingsStore::Values& values) {
        SettingsStore s = open();
        s.load();
        s.deleteAll();
        for (const auto& [k, v] : values) {
            ASSERT_TRUE(s.set(k, v));
        }
        ASSERT_TRUE(s.flush());
    }
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path())) {
            names.push_back(e.path().filename().string());
        }
        // A directory iterator gives no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Counts lines, not occurrences: a line holding the fragment twice counts once.
    int linesContaining(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : log.captured()) {
            n += l.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    mr::test::TempDir dir;
    Log log;
};

// The two sets share keys but give them different values, and hat2 is in the new set only, so a
// mixture of an old and a new save equals neither.
const SettingsStore::Values OLD_VALUES{{"bananaCurrent", 120}, {"hat1", 2}, {"bestDistance", 77}};
const SettingsStore::Values NEW_VALUES{
    {"bananaCurrent", 95}, {"hat1", 1}, {"hat2", 2}, {"bestDistance", 301}};

// A file whose checksum line is right for the given body.
std::string withChecksum(const std::string& body, std::size_t lines) {
    char crc[16];
    // Padded to eight hex digits; with the terminator that takes nine of the 16 bytes.
    std::snprintf(crc, sizeof crc, "%08x", SettingsStore::checksum(body));
    // `lines` counts the key lines without the header: a header followed by "x=1" ends in
    // "checksum 1 " and the CRC. It is passed in rather than counted, so a test can state a wrong
    // number beside a right CRC.
    return body + "checksum " + std::to_string(lines) + " " + crc + "\n";
}

}  // namespace

TEST_F(SettingsStoreTest, ValuesSurviveASaveAndALoad) {
    const SettingsStore::Values values{{"a", 0},           {"max", INT_MAX},  {"min", INT_MIN},
                                       {"with space", -7}, {"p.u!n_c-t", 12}, {"ZZ", 1}};
    save(values);
    bool ok = false;
    EXPECT_EQ(loadValues(&ok), values);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log.captured().empty());
    // A first save has nothing to back up, and its temporary file must be gone afterwards.
    EXPECT_EQ(filesInDir(), (std::vector<std::string>{"settings.txt"}));

    // A second save keeps the first file as the backup.
    const std::string first = mr::test::readFile(file());
    save(NEW_VALUES);
    EXPECT_EQ(mr::test::readFile(sibling(".bak")), first);
    EXPECT_EQ(loadValues(), NEW_VALUES);
}

TEST_F(SettingsStoreTest, FlushWritesOnlyWhenSomethingChanged) {
    save(OLD_VALUES);
    SettingsStore s = open();
    ASSERT_TRUE(s.load());
    EXPECT_FALSE(s.dirty());
    s.set("hat1", OLD_VALUES.at("hat1"));  // the same value
    EXPECT_FALSE(s.dirty());
    EXPECT_TRUE(s.flush());
    // A write would have kept the first file as .bak, so its absence shows that flush() succeeded
    // without writing. The removal below is a real change and does produce the backup.
    EXPECT_FALSE(fs::exists(sibling(".bak")));
    s.remove("hat1");
    EXPECT_TRUE(s.flush());
    EXPECT_TRUE(fs::exists(sibling(".bak")));
    EXPECT_EQ(loadValues().count("hat1"), 0u);
}

TEST_F(SettingsStoreTest, DeletingEverythingIsSavedToo) {
    save(OLD_VALUES);
    SettingsStore s = open();
    s.load();
    s.deleteAll();
    ASSERT_TRUE(s.flush());
    bool ok = false;
    EXPECT_TRUE(loadValues(&ok).empty());
    // An empty store that was saved loads as a good file, not as a damaged one.
    EXPECT_TRUE(ok);
}

TEST_F(SettingsStoreTest, AMissingFileIsAnEmptyStoreWithoutComplaint) {
    SettingsStore s = open();
    EXPECT_TRUE(s.load());
    EXPECT_EQ(s.size(), 0u);
    EXPECT_EQ(s.get("anything", 42), 42);
    EXPECT_FALSE(s.has("anything"));
    EXPECT_TRUE(log.captured().empty());
    // Loading alone must not create a file.
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(SettingsStoreTest, ALeftOverTemporaryFileIsIgnoredAndRemoved) {
    save(OLD_VALUES);
    // The second leftover is a complete, valid save, yet it is not adopted either: a temporary
    // file counts for nothing until it has replaced the real one.
    for (const std::string& tmp :
         {std::string("marimbo-settings 1\nbananaCurrent=9"), SettingsStore::encode(NEW_VALUES)}) {
        mr::test::writeFile(sibling(".tmp"), tmp);
        log.clearCaptured();
        bool ok = false;
        EXPECT_EQ(loadValues(&ok), OLD_VALUES);
        EXPECT_TRUE(ok);
        EXPECT_FALSE(fs::exists(sibling(".tmp")));
        EXPECT_EQ(linesContaining("settings.txt.tmp"), 1);
    }
}

TEST_F(SettingsStoreTest, ADamagedFileIsSetAsideAndTheBackupUsed) {
    const std::string good = SettingsStore::encode(NEW_VALUES);
    const std::string longKey(SettingsStore::MAX_KEY_LENGTH + 1, 'k');
    std::string manyKeys = "marimbo-settings 1\n";
    // The `<=` is deliberate: it writes MAX_KEYS + 1 keys, one more than a file may hold.
    for (std::size_t i = 0; i <= SettingsStore::MAX_KEYS; ++i) {
        manyKeys += "k" + std::to_string(i) + "=1\n";
    }
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Cases built with withChecksum() carry a CRC that matches their body, so the checksum cannot
    // be what rejects them; the rule named in the case has to. The others are cut, replaced or
    // altered after encoding.
    const std::vector<Case> cases = {
        {"empty", ""},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"last byte missing", good.substr(0, good.size() - 1)},
        {"checksum line missing", good.substr(0, good.find("checksum"))},
        {"garbage", std::string("\x7f"
                                "ELF\x02\x01\x01\0\0\0\xff\xfe",
                                13)},
        {"a value changed",
         [&] {
             std::string s = good;
             // Turns bananaCurrent=95 into bananaCurrent=85.
             s[s.find("=95") + 1] = '8';  // still well formed; only the checksum tells
             return s;
         }()},
        {"a line added", withChecksum("marimbo-settings 1\nx=1\n", 1) + "y=2\n"},
        {"format version not a number", withChecksum("marimbo-settings two\nx=1\n", 1)},
        {"no header", withChecksum("x=1\n", 1)},
        {"wrong key count", withChecksum("marimbo-settings 1\nx=1\n", 2)},
        {"duplicate key", withChecksum("marimbo-settings 1\nx=1\nx=2\n", 2)},
        {"value out of range", withChecksum("marimbo-settings 1\nx=2147483648\n", 1)},
        {"value with sign", withChecksum("marimbo-settings 1\nx=+1\n", 1)},
        {"empty value", withChecksum("marimbo-settings 1\nx=\n", 1)},
        {"line without '='", withChecksum("marimbo-settings 1\nx\n", 1)},
        {"carriage return", withChecksum("marimbo-settings 1\nx\r=1\n", 1)},
        {"key too long", withChecksum("marimbo-settings 1\n" + longKey + "=1\n", 1)},
        {"too many keys", withChecksum(manyKeys, SettingsStore::MAX_KEYS + 1)},
    };
    for (const bool withBackup : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? ", good backup" : ", no backup"));
            // A .corrupt-1 left from the previous case would push this one's damaged file on to
            // the next number.
            for (const auto& e : fs::directory_iterator(dir.path())) {
                fs::remove(e.path());
            }
            log.clearCaptured();
            if (withBackup) {
                mr::test::writeFile(sibling(".bak"), SettingsStore::encode(OLD_VALUES));
            }
            mr::test::writeFile(file(), c.bytes);

            // Starts out as the opposite of the expected result, so the check below proves that
            // load() reported the failure.
            bool ok = true;
            const auto values = loadValues(&ok);
            // False even when the backup supplies the values: the result speaks of the main file,
            // not of whether there is anything to use.
            EXPECT_FALSE(ok);
            EXPECT_EQ(values, withBackup ? OLD_VALUES : SettingsStore::Values{});
            // The damaged bytes are kept, under a new name, and named once in the log.
            EXPECT_FALSE(fs::exists(file()));
            EXPECT_EQ(mr::test::readFile(sibling(".corrupt-1")), c.bytes);
            EXPECT_EQ(linesContaining("settings.txt.corrupt-1"), 1);
            // One line names the file set aside, the other tells where the values now come from.
            EXPECT_EQ(log.captured().size(), 2u);
            EXPECT_EQ(linesContaining(withBackup ? "Loaded the settings from the backup"
                                                 : "There is no backup"),
                      1);
        }
    }
}

TEST_F(SettingsStoreTest, AFileFromANewerVersionIsKeptAsItIsAndNeverSavedOver) {
    // Has neither a checksum line nor integer values, so the version in the header must be
    // recognised before the rest is judged; otherwise the file would be set aside as damaged.
    const std::string newer = "marimbo-settings 2\nlayout=something else\n";
    for (const bool withBackup : {false, true}) {
        SCOPED_TRACE(withBackup ? "good backup beside it" : "no backup");
        for (const auto& e : fs::directory_iterator(dir.path())) {
            fs::remove(e.path());
        }
        log.clearCaptured();
        if (withBackup) {
            mr::test::writeFile(sibling(".bak"), SettingsStore::encode(OLD_VALUES));
        }
        mr::test::writeFile(file(), newer);
        SettingsStore store(file(), &log);
        EXPECT_FALSE(store.load());
        EXPECT_TRUE(store.isFromNewerVersion());
        EXPECT_FALSE(store.has("bananaCurrent"));  // the older backup is not used either
        EXPECT_EQ(linesContaining("written by a newer version of the game (settings format 2"), 1);
        store.set("bananaCurrent", 5);
        // The value set above stays in memory: flush() refuses, and the newer file keeps its exact
        // bytes.
        EXPECT_FALSE(store.flush());
        EXPECT_EQ(mr::test::readFile(file()), newer);
        EXPECT_FALSE(fs::exists(sibling(".corrupt-1")));
    }
}

TEST_F(SettingsStoreTest, SetAsideFilesAreNeverOverwritten) {
    mr::test::writeFile(sibling(".corrupt-1"), "earlier");
    mr::test::writeFile(file(), "junk");
    // Called for its effect on the files; the values do not matter here.
    loadValues();
    EXPECT_EQ(mr::test::readFile(sibling(".corrupt-1")), "earlier");
    // The first number is taken, so the next free one is used.
    EXPECT_EQ(mr::test::readFile(sibling(".corrupt-2")), "junk");
    EXPECT_EQ(linesContaining("settings.txt.corrupt-2"), 1);
}

TEST_F(SettingsStoreTest, ADamagedFileAndADamagedBackupLeaveAnEmptyStoreAndSaySo) {
    mr::test::writeFile(file(), "junk");
    mr::test::writeFile(sibling(".bak"), "more junk");
    bool ok = true;
    EXPECT_TRUE(loadValues(&ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(mr::test::readFile(sibling(".corrupt-1")), "junk");
    // The backup is set aside under its own name, so the two damaged files do not compete for one
    // number.
    EXPECT_EQ(mr::test::readFile(sibling(".bak.corrupt-1")), "more junk");
    EXPECT_EQ(linesContaining("start empty"), 1);

    // The store still saves normally afterwards.
    save(NEW_VALUES);
    EXPECT_EQ(loadValues(), NEW_VALUES);
}

TEST_F(SettingsStoreTest, ASaveAfterRecoveringFromTheBackupKeepsTheBackup) {
    save(OLD_VALUES);
    save(NEW_VALUES);  // OLD is the backup now
    mr::test::writeFile(file(), "junk");
    SettingsStore s = open();
    s.load();
    ASSERT_EQ(s.values(), OLD_VALUES);
    s.set("hat9", 1);
    // The damaged main file has been moved away by load(), so this save has no good file to turn
    // into a backup and must leave the existing .bak alone.
    ASSERT_TRUE(s.flush());
    EXPECT_EQ(mr::test::readFile(sibling(".bak")), SettingsStore::encode(OLD_VALUES));
    EXPECT_EQ(loadValues().at("hat9"), 1);
}

TEST_F(SettingsStoreTest, ACrashAtAnyStepOfASaveLeavesTheOldOrTheNewValues) {
    struct Case {
        SaveStep step;
        bool newValuesWin;
    };
    // Until the replacement, the new values exist only in the temporary file, so the old ones win.
    // Once the file is replaced, the new ones do.
    const std::vector<Case> cases = {
        {SaveStep::TempPartlyWritten, false},
        {SaveStep::TempWritten, false},
        {SaveStep::BackupKept, false},
        {SaveStep::Replaced, true},
    };
    for (const bool firstSave : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(static_cast<int>(c.step)) +
                         (firstSave ? " first save" : " later save"));
            for (const auto& e : fs::directory_iterator(dir.path())) {
                fs::remove(e.path());
            }
            if (!firstSave) {
                // Two saves put a backup with a third set of values beside the main file. Falling
                // back to it by mistake would then match neither the old nor the new values.
                save({{"bananaCurrent", 1}});
                save(OLD_VALUES);
            }
            // Before a first save there is no file, which loads as an empty store with `ok` true.
            const SettingsStore::Values before = firstSave ? SettingsStore::Values{} : OLD_VALUES;
            {
                // Scoped, so that this store is gone before the files are opened again, as after a
                // real crash.
                SettingsStore s = open();
                s.load();
                s.deleteAll();
                for (const auto& [k, v] : NEW_VALUES) {
                    s.set(k, v);
                }
                s.simulateCrashAfter(c.step);
                // The simulated crash makes flush() return false at every step, even after
                // Replaced, when the new values are already in place.
                EXPECT_FALSE(s.flush());
            }
            log.clearCaptured();
            bool ok = false;
            EXPECT_EQ(loadValues(&ok), c.newValuesWin ? NEW_VALUES : before);
            EXPECT_TRUE(ok);
            // An interrupted save is an ordinary state to recover from, so no file may be set
            // aside as damaged.
            EXPECT_EQ(linesContaining("corrupt"), 0);
            EXPECT_FALSE(fs::exists(sibling(".tmp")));

            // Saving works again from the recovered state.
            save({{"after", 5}});
            EXPECT_EQ(loadValues(), (SettingsStore::Values{{"after", 5}}));
        }
    }
}

TEST_F(SettingsStoreTest, AProcessKilledWhileSavingLeavesAWholeState) {
    constexpr int KEYS = 20;
    constexpr int SAVES_BEFORE_KILL = 25;
    // Carries the number of each completed save from the child to the parent, which tells the
    // parent when to kill.
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child loops until it is killed or leaves through _exit(), so it never goes on to the
    // parent's checks or runs the destructors of the fixture it inherited.
    if (child == 0) {
        ::close(pipeFds[0]);
        Log quiet;
        quiet.setEchoToStderr(false);
        SettingsStore s(file(), &quiet);
        s.load();
        // A round gives every key the same number, so a file mixing two saves would show as keys
        // that differ.
        for (int round = 1;; ++round) {
            for (int k = 0; k < KEYS; ++k) {
                s.set("key" + std::to_string(k), round);
            }
            if (!s.flush()) {
                ::_exit(1);
            }
            // Reported only after flush() has succeeded, so a number the parent has read stands
            // for a save that was finished.
            if (::write(pipeFds[1], &round, sizeof round) != sizeof round) {
                ::_exit(2);
            }
        }
    }
    ::close(pipeFds[1]);
    int completed = 0;
    while (completed < SAVES_BEFORE_KILL) {
        int round = 0;
        // The read comes back short if the child has exited. That works only because the parent
        // closed its own write end above; otherwise it would wait for ever.
        if (::read(pipeFds[0], &round, sizeof round) != sizeof round) {
            break;
        }
        completed = round;
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(pipeFds[0]);
    // Checked after the child has been killed and reaped, so a failure here leaves no process
    // behind.
    ASSERT_EQ(completed, SAVES_BEFORE_KILL);
    // Tells the kill apart from a child that gave up by itself through _exit().
    ASSERT_TRUE(WIFSIGNALED(status));

    bool ok = false;
    const auto values = loadValues(&ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(values.size(), static_cast<std::size_t>(KEYS));
    const int round = values.begin()->second;
    // The child keeps saving between its 25th report and the kill, so the file may hold a later
    // round, but not an earlier one.
    EXPECT_GE(round, completed);
    for (const auto& [k, v] : values) {
        EXPECT_EQ(v, round) << k;
    }
}

TEST_F(SettingsStoreTest, InvalidKeysAreRefusedWithALogLine) {
    // The length given for "nul\0" keeps the zero byte in the key; without it the string would end
    // after three characters and be a valid key.
    const std::vector<std::string> bad = {"",
                                          "a=b",
                                          "=",
                                          "line\nbreak",
                                          "tab\there",
                                          std::string("nul\0", 4),
                                          "caf\xc3\xa9",
                                          std::string(SettingsStore::MAX_KEY_LENGTH + 1, 'k')};
    SettingsStore s = open();
    for (const std::string& key : bad) {
        SCOPED_TRACE(key);
        // Emptied for each key, so that exactly one line per refusal can be checked.
        log.clearCaptured();
        EXPECT_FALSE(s.set(key, 1));
        EXPECT_FALSE(s.has(key));
        EXPECT_EQ(log.captured().size(), 1u);
        EXPECT_EQ(linesContaining("Refused the settings key"), 1);
    }
    EXPECT_EQ(s.size(), 0u);
    EXPECT_FALSE(s.dirty());
    // The longest key allowed, one character shorter than the last one refused above.
    EXPECT_TRUE(s.set(std::string(SettingsStore::MAX_KEY_LENGTH, 'k'), 1));
    EXPECT_TRUE(s.set("spaces are fine", 2));
}

TEST_F(SettingsStoreTest, TheStoreHoldsAtMostMaxKeys) {
    SettingsStore s = open();
    for (std::size_t i = 0; i < SettingsStore::MAX_KEYS; ++i) {
        ASSERT_TRUE(s.set("k" + std::to_string(i), 1));
    }
    log.clearCaptured();
    // The store is full, so a new key is refused through the same log message as an invalid one.
    EXPECT_FALSE(s.set("one more", 1));
    EXPECT_EQ(linesContaining("Refused the settings key"), 1);
    EXPECT_TRUE(s.set("k0", 5));  // changing a held key still works
    ASSERT_TRUE(s.flush());
    const auto values = loadValues();
    EXPECT_EQ(values.size(), SettingsStore::MAX_KEYS);
    EXPECT_EQ(values.at("k0"), 5);
}

// Room made ahead for new keys (a save in the middle of a run takes its places from it)
// holds exactly what an ordinary store holds.
TEST_F(SettingsStoreTest, RoomMadeAheadTakesNewKeysUpToItsLengthAndGetsRemovedKeysBack) {
    SettingsStore s = open();
    ASSERT_TRUE(s.set("held", 1));
    // The second argument is the longest key the room takes: "eightchr" has 8 characters and uses
    // a place, "nine chars" has 10 and does not.
    s.reserve(4, 8);
    EXPECT_EQ(s.reservedRoom(), 3u) << "room for 4 keys in all, one is held";
    const struct {
        const char* key;
        int value;
        std::size_t roomAfter;
    } steps[] = {
        {"held", 2, 3},        // a held key takes no room
        {"alpha", 3, 2},       // new keys take it
        {"eightchr", 4, 1},    // as long as the room allows
        {"nine chars", 5, 1},  // longer: stored the ordinary way
        {"beta", 6, 0},        //
        {"gamma", 7, 0},       // no room left: stored the ordinary way
    };
    // The room goes 3, 3, 2, 1, 1, 0, 0 through the steps. Each set() must succeed whether or not
    // it finds a place, so the room never limits what can be stored.
    for (const auto& step : steps) {
        ASSERT_TRUE(s.set(step.key, step.value)) << step.key;
        EXPECT_EQ(s.get(step.key), step.value) << step.key;
        EXPECT_EQ(s.reservedRoom(), step.roomAfter) << step.key;
    }
    // alpha had taken one of the reserved places, so removing it brings the room from 0 back to 1,
    // and delta can use it.
    s.remove("alpha");
    EXPECT_EQ(s.reservedRoom(), 1u) << "a removed key's place is kept";
    EXPECT_FALSE(s.has("alpha"));
    ASSERT_TRUE(s.set("delta", 8));
    EXPECT_EQ(s.reservedRoom(), 0u);
    ASSERT_TRUE(s.flush());
    // Keys from the room and keys stored the ordinary way are saved alike; alpha is gone and held
    // has its later value.
    const SettingsStore::Values expected = {{"beta", 6},  {"delta", 8}, {"eightchr", 4},
                                            {"gamma", 7}, {"held", 2},  {"nine chars", 5}};
    EXPECT_EQ(loadValues(), expected);
}

TEST(SettingsStoreChecksum, IsTheStandardCrc32) {
    // The check value of CRC-32 (IEEE 802.3), so the files can be verified with common tools.
    EXPECT_EQ(SettingsStore::checksum("123456789"), 0xCBF43926u);
    EXPECT_EQ(SettingsStore::checksum(""), 0u);
}
