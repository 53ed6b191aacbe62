/*
 * Checks how text tables are loaded from a folder of JSON files, how a language is picked and how
 * a key is looked up. The Tables fixture writes an English and a Spanish table and captures the
 * log, and each test calls load before it picks languages and reads texts. Load returns an empty
 * string on success, otherwise a problem that names the file or folder. English is the fallback
 * for unknown languages, missing keys and missing fonts, so a folder without it is refused.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Localization.h"
#include "support/TestSupport.h"

using namespace mr::engine;
using mr::engine::ui::Localization;
using mr::test::TempDir;
using mr::test::writeFile;

namespace {

// The tables are written on construction but not loaded, so a test can add files to the folder
// first. The key onlyEnglish is left out of the Spanish table to exercise the fallback.
struct Tables {
    Tables() {
        log.setEchoToStderr(false);
        log.setCapture(true);
        writeFile(dir.path() / "english.json",
                  R"({"@language": "ENGLISH", "@font": "fonts/Quicksand-Bold.ttf",
                      "btnGet": "Get", "ctPause": "Pause", "onlyEnglish": "Only here"})");
        writeFile(dir.path() / "spanish.json",
                  R"({"@language": "SPANISH", "@font": "fonts/Spanish.ttf",
                      "btnGet": "Obtener", "ctPause": "Pausa"})");
    }
    std::string load() { return loc.load(dir.path(), log); }
    // Counts lines, not occurrences: a line that holds the fragment twice counts once.
    int linesWith(const std::string& fragment) const {
        int n = 0;
        for (const std::string& l : log.captured()) {
            n += l.find(fragment) != std::string::npos ? 1 : 0;
        }
        return n;
    }

    TempDir dir;
    // Lookups made after load still write to this log, so it is declared before loc and outlives
    // it.
    Log log;
    Localization loc;
};

TEST(LocalizationTest, PicksTheTableByNameOrLocale) {
    Tables t;
    ASSERT_EQ(t.load(), "");
    EXPECT_EQ(t.loc.languages(), (std::vector<std::string>{"ENGLISH", "SPANISH"}));
    struct Case {
        const char* asked;
        const char* language;
    };
    // The cases run on one object, so fr_FR after es_ES also shows that an unknown language goes
    // back to English instead of keeping the current one. Case does not matter, and what follows
    // the language code is ignored. The code must match whole: est is not es.
    const Case cases[] = {
        {"es_ES.UTF-8", "SPANISH"}, {"fr_FR.UTF-8", "ENGLISH"},
        {"Spanish", "SPANISH"},     {"english", "ENGLISH"},
        {"es", "SPANISH"},          {"es-MX", "SPANISH"},
        {"C", "ENGLISH"},           {"", "ENGLISH"},
        {"ES_AR@euro", "SPANISH"},  {"POSIX", "ENGLISH"},
        {"est", "ENGLISH"},         {"en_US", "ENGLISH"},
    };
    for (const Case& c : cases) {
        t.loc.setLanguage(c.asked);
        EXPECT_EQ(t.loc.language(), c.language) << c.asked;
    }
}

TEST(LocalizationTest, TellsWhenTheLanguageChanges) {
    Tables t;
    ASSERT_EQ(t.load(), "");
    int changes = 0;
    auto sub = t.loc.onLanguageChanged.subscribe([&] { ++changes; });
    // The revision lets a reader notice a change without subscribing; the test asks only that it
    // differs afterwards, not by how much.
    const unsigned revision = t.loc.revision();
    // English is already current after the load, so this is no change and nobody is told.
    t.loc.setLanguage("ENGLISH");
    EXPECT_EQ(changes, 0);
    t.loc.setLanguage("es_ES.UTF-8");
    // The locale above already picked this table, so the two calls make one change.
    t.loc.setLanguage("SPANISH");
    EXPECT_EQ(changes, 1);
    EXPECT_NE(t.loc.revision(), revision);
    EXPECT_EQ(t.loc.get("ctPause"), "Pausa");
    // The language asked for before a load is kept by it.
    ASSERT_EQ(t.load(), "");
    EXPECT_EQ(t.loc.language(), "SPANISH");
}

TEST(LocalizationTest, AMissingKeyFallsBackToEnglishWithOneLinePerKey) {
    Tables t;
    ASSERT_EQ(t.load(), "");
    t.loc.setLanguage("SPANISH");
    EXPECT_EQ(t.loc.get("btnGet"), "Obtener");
    // A key found in the current table is not worth a line.
    EXPECT_TRUE(t.log.captured().empty());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.loc.get("onlyEnglish"), "Only here");
    }
    EXPECT_EQ(t.linesWith("\"onlyEnglish\""), 1);
    // Both fragments belong to the same line, as the total of one line at the end of the test
    // shows.
    EXPECT_EQ(t.linesWith("missing in SPANISH"), 1);
    // In English the key is there: nothing to say.
    t.loc.setLanguage("ENGLISH");
    EXPECT_EQ(t.loc.get("onlyEnglish"), "Only here");
    EXPECT_EQ(t.log.captured().size(), 1u);
}

TEST(LocalizationTest, AKeyNoTableHasIsShownAsItselfAndLoggedOnce) {
    Tables t;
    ASSERT_EQ(t.load(), "");
    // Four lookups across two languages must leave one line: a key is remembered as reported even
    // when the language changes.
    for (const char* language : {"SPANISH", "ENGLISH"}) {
        t.loc.setLanguage(language);
        EXPECT_EQ(t.loc.get("noSuchKey"), "noSuchKey");
        EXPECT_EQ(t.loc.get("noSuchKey"), "noSuchKey");
    }
    EXPECT_EQ(t.linesWith("\"noSuchKey\" is in no table"), 1);
    EXPECT_FALSE(t.loc.has("noSuchKey"));
    EXPECT_TRUE(t.loc.has("onlyEnglish"));
    // Without tables a key is itself too.
    Localization empty;
    // No load has given this object a log or a table, and a lookup must still work.
    EXPECT_EQ(empty.get("btnGet"), "btnGet");
}

TEST(LocalizationTest, EachTableHasItsFont) {
    Tables t;
    // Written before the load, as a third table without a font of its own.
    writeFile(t.dir.path() / "catalan.json", R"({"@language": "CATALAN", "btnGet": "Obtenir"})");
    ASSERT_EQ(t.load(), "");
    EXPECT_EQ(t.loc.font(), "fonts/Quicksand-Bold.ttf");
    t.loc.setLanguage("SPANISH");
    EXPECT_EQ(t.loc.font(), "fonts/Spanish.ttf");
    t.loc.setLanguage("ca_ES.UTF-8");
    EXPECT_EQ(t.loc.language(), "CATALAN");
    EXPECT_EQ(t.loc.font(), "fonts/Quicksand-Bold.ttf");  // none given: English's
}

TEST(LocalizationTest, TheDesktopLocaleComesFromTheEnvironment) {
    const char* saved[3] = {std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")};
    // The texts are copied because setenv and unsetenv may invalidate what getenv returned.
    // Afterwards the old pointers serve only to tell a variable that was absent from one that was
    // empty.
    const std::string keep[3] = {saved[0] ? saved[0] : "", saved[1] ? saved[1] : "",
                                 saved[2] ? saved[2] : ""};
    ::unsetenv("LC_ALL");
    ::setenv("LC_MESSAGES", "", 1);
    ::setenv("LANG", "es_ES.UTF-8", 1);
    // LC_ALL is absent and LC_MESSAGES is empty, which counts as not set, so LANG decides. The
    // checks are EXPECT, not ASSERT, so that a failure still reaches the restoring loop below.
    EXPECT_EQ(Localization::desktopLocale(), "es_ES.UTF-8");
    ::setenv("LC_ALL", "fr_FR", 1);
    // LC_ALL wins over LANG, which is still set to Spanish.
    EXPECT_EQ(Localization::desktopLocale(), "fr_FR");
    // The order must match that of saved and keep, as one index serves all three.
    const char* names[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (int i = 0; i < 3; ++i) {
        if (saved[i] != nullptr) {
            ::setenv(names[i], keep[i].c_str(), 1);
        } else {
            ::unsetenv(names[i]);
        }
    }
}

// Each case puts one bad Spanish table beside a good English one, so the problem reported can only
// come from the bad file.
TEST(LocalizationTest, BadTablesAreRefusedNamingTheFileAndThePath) {
    struct Case {
        const char* file;
        std::string content;
        const char* problem;  // after "<dir>/<file>: "
    };
    const std::string english = R"({"@language": "ENGLISH", "a": "A"})";
    // Paths are JSON pointers, where a slash inside a key is written ~1, so the key a/b appears as
    // /a~1b. The long key and the long text are each one past their limit: 129 characters against
    // 128, and 4097 bytes against 4096. The name "english" clashes with ENGLISH because names are
    // compared without regard to case.
    const Case cases[] = {
        {"spanish.json", "{\"@language\": \"SPANISH\", ", "not valid JSON (byte"},
        {"spanish.json", "[1, 2]", "must be an object of key to text"},
        {"spanish.json", "77e977", "not valid JSON"},  // a number past a double's range
        {"spanish.json", R"({"@language": "SPANISH", "btn": 5})", "/btn: must be a text"},
        {"spanish.json", R"({"@language": "SPANISH", "a/b": null})", "/a~1b: must be a text"},
        {"spanish.json", R"({"btn": "x"})", "/@language: is missing"},
        {"spanish.json", R"({"@language": ""})", "/@language: must be a name of 1 to 64"},
        {"spanish.json", R"({"@language": 3})", "/@language: must be a text"},
        {"spanish.json", R"({"@language": "english"})", "/@language: \"english\" has a table"},
        {"spanish.json", R"({"@language": "SPANISH", "@colour": "red"})",
         "/@colour: unknown entry"},
        {"spanish.json", R"({"@language": "SPANISH", "": "x"})", ": /: a key must have 1 to 128"},
        {"spanish.json", R"({"@language": "SPANISH", ")" + std::string(129, 'k') + R"(": "x"})",
         "a key must have 1 to 128 characters"},
        {"spanish.json", R"({"@language": "SPANISH", "long": ")" + std::string(4097, 'x') + R"("})",
         "/long: longer than 4096 bytes"},
        {"spanish.json", R"({"@language": "SPANISH", "@font": 1})", "/@font: must be a text"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        Log log;
        log.setEchoToStderr(false);
        writeFile(dir.path() / "english.json", english);
        writeFile(dir.path() / c.file, c.content);
        Localization loc;
        const std::string problem = loc.load(dir.path(), log);
        const std::string where = (dir.path() / c.file).string() + ": ";
        // Finding the text at position 0 means that the problem starts with the full path of the
        // file.
        EXPECT_EQ(problem.rfind(where, 0), 0u) << problem;
        EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        // Nothing half-loaded stays.
        EXPECT_TRUE(loc.languages().empty());
        // The good English table maps this key to "A", so getting the key itself back proves that
        // this table was dropped as well.
        EXPECT_EQ(loc.get("a"), "a");
    }
}

TEST(LocalizationTest, BadFoldersAndFilesAreRefused) {
    Log log;
    log.setEchoToStderr(false);
    {
        TempDir dir;
        Localization loc;
        // One object serves both calls: a refused load does not prevent another attempt.
        EXPECT_NE(loc.load(dir.path() / "nowhere", log).find("not a folder"), std::string::npos);
        EXPECT_NE(loc.load(dir.path(), log).find("no text tables"), std::string::npos);
    }
    {
        TempDir dir;
        // The table itself is valid; what is refused is a set without the fallback language.
        writeFile(dir.path() / "spanish.json", R"({"@language": "SPANISH"})");
        Localization loc;
        const std::string problem = loc.load(dir.path(), log);
        EXPECT_NE(problem.find("no table has \"@language\": \"ENGLISH\""), std::string::npos)
            << problem;
    }
    {
        // A FIFO where a table should be is refused at once, not waited on.
        TempDir dir;
        writeFile(dir.path() / "english.json", R"({"@language": "ENGLISH"})");
        // Nobody writes to this FIFO, so a plain open for reading would block the test for good.
        ASSERT_EQ(::mkfifo((dir.path() / "fifo.json").c_str(), 0600), 0);
        Localization loc;
        const std::string problem = loc.load(dir.path(), log);
        EXPECT_NE(problem.find("fifo.json"), std::string::npos) << problem;
        EXPECT_NE(problem.find("FIFO"), std::string::npos) << problem;
    }
    {
        // Too large a file is refused before it is read.
        TempDir dir;
        // The filler alone is kMaxFileBytes long, so the JSON around it takes the file past the
        // limit.
        writeFile(dir.path() / "english.json", R"({"@language": "ENGLISH", "a": ")" +
                                                   std::string(Localization::kMaxFileBytes, 'x') +
                                                   "\"}");
        Localization loc;
        const std::string problem = loc.load(dir.path(), log);
        EXPECT_NE(problem.find("english.json"), std::string::npos) << problem;
    }
}

}  // namespace
