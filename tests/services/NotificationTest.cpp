// The local reminders: the schedule once per app run with the three texts, the desktop's
// user-timer commands (built, never run: the spawner is a double), the record kept where
// the desktop has no tools, its welcome-back message, and the record's parser.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/core/GameLogic.h"
#include "game/gui/GuiController.h"
#include "game/gui/GuiMenuPartBase.h"
#include "game/gui/GuiReminderBanner.h"
#include "game/services/MRLocalNotifications.h"
#include "game/services/ReminderNotifier.h"
#include "support/BootedGame.h"
#include "support/GuiTaps.h"
#include "support/TestSupport.h"

namespace mr::test {
namespace {

namespace fs = std::filesystem;

// Records what would be started; every process "ends" when the test says so.
class RecordingSpawner final : public ICommandSpawner {
  public:
    std::vector<std::vector<std::string>> started;
    std::set<long> ended;
    long spawn(const std::vector<std::string>& argv) override {
        started.push_back(argv);
        return static_cast<long>(started.size());
    }
    std::optional<int> poll(long pid) override {
        return ended.count(pid) ? std::optional<int>(0) : std::nullopt;
    }
};

void makeExecutable(const fs::path& file) {
    writeFile(file, "#!/bin/sh\nexit 0\n");
    ::chmod(file.c_str(), 0755);
}

// The question at the first main menu answered Yes, on the real popup.
bool acceptNotifications(BootedGame& g) {
    auto* gui = g.game.find<GuiController>();
    const bool shown = runUntil(
        g.game,
        [&] {
            const GuiMenuPartBase* part = gui->menuPart(MenuPartType::Popup);
            return part && part->gameObject().activeInHierarchy() && !part->isAnimating();
        },
        300);
    return shown && tapButton(g, "YesButton") &&
           runUntil(
               g.game, [&] { return g.profile->getData(ProfileData::notificationsOn) == 2; }, 30);
}

// With no desktop tools (a headless game never uses them, and PATH has none here) the
// three reminders are recorded in the data directory at 1, 2 and 4 days, each text once,
// and a second call in the same app run schedules nothing more.
TEST(LocalNotifications, TheScheduleIsRecordedOncePerRunWithTheThreeTexts) {
    RecordingSpawner spawner;
    EXPECT_FALSE(DesktopReminderNotifier::findTools(spawner, "/nonexistent/bin:relative/bin"));
    TempDir dir;
    BootedGame g(8, dir.path());
    ASSERT_EQ(g.problem, "");
    EXPECT_EQ(g.linesContaining("Reminders: reminders recorded for the next start"), 1);
    const auto before = std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count();
    ASSERT_TRUE(acceptNotifications(g));
    auto* notifications = g.game.find<MRLocalNotifications>();
    ASSERT_NE(notifications, nullptr);
    EXPECT_TRUE(notifications->isInitialized());
    notifications->initManager();
    const auto& posted = g.logic->nativeActivity().notifications();
    ASSERT_EQ(posted.size(), 3u);
    std::set<std::string> texts;
    for (std::size_t i = 0; i < posted.size(); ++i) {
        EXPECT_EQ(posted[i].id, static_cast<int>(i) + 1);
        EXPECT_EQ(posted[i].delaySeconds, MRLocalNotifications::DELAYS[i]);
        EXPECT_EQ(posted[i].title, "Marimbo");
        texts.insert(posted[i].text);
    }
    std::set<std::string> expected;
    for (const char* key : MRLocalNotifications::KEYS) {
        expected.insert(std::string(g.game.localization().get(key)));
    }
    EXPECT_EQ(texts, expected);
    // The record in the data directory, due at the delays from now.
    const RemindersParseResult file =
        RemindersFile::parse(readFile(dir.path() / RemindersFile::FILE_NAME));
    ASSERT_TRUE(file.reminders) << file.error;
    ASSERT_EQ(file.reminders->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int64_t delay = (*file.reminders)[i].dueUnixSeconds - before;
        EXPECT_GE(delay, MRLocalNotifications::DELAYS[i]);
        EXPECT_LE(delay, MRLocalNotifications::DELAYS[i] + 60);
        EXPECT_EQ((*file.reminders)[i].text, posted[i].text);
    }
}

// The next start shows the latest reminder that has come due as a welcome-back banner at
// the menu, and keeps only those still to come.
TEST(LocalNotifications, ADueReminderWelcomesThePlayerBack) {
    TempDir dir;
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    const std::vector<RecordedReminder> recorded = {
        {1, "Marimbo", "older", now - 7200},
        {2, "Marimbo", "latest due", now - 60},
        {3, "Marimbo", "still to come", now + 86400},
    };
    writeFile(dir.path() / RemindersFile::FILE_NAME, RemindersFile::format(recorded));
    BootedGame g(8, dir.path());
    ASSERT_EQ(g.problem, "");
    auto* banner = g.game.find<GuiReminderBanner>();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(runUntil(
        g.game, [&] { return banner->isShown(); }, 300));
    EXPECT_EQ(banner->shownText(), "latest due");
    const RemindersParseResult left =
        RemindersFile::parse(readFile(dir.path() / RemindersFile::FILE_NAME));
    ASSERT_TRUE(left.reminders);
    EXPECT_EQ(*left.reminders, (std::vector<RecordedReminder>{recorded[2]}));
    ASSERT_TRUE(tapButton(g, "ReminderCloseButton"));
    EXPECT_FALSE(banner->isShown());
}

// The desktop's tools are found on PATH; each reminder stops the earlier timer of its id,
// then schedules the notification, the texts as arguments of their own (no shell), one
// command at a time.
TEST(LocalNotifications, TheDesktopCommandsAreArgumentVectorsRunOneAfterTheOther) {
    TempDir bin;
    RecordingSpawner spawner;
    for (const char* tool : {"systemd-run", "systemctl"}) {
        makeExecutable(bin.path() / tool);
    }
    const std::string path = "/nonexistent:" + bin.str();
    EXPECT_FALSE(DesktopReminderNotifier::findTools(spawner, path)) << "notify-send is missing";
    makeExecutable(bin.path() / "notify-send");
    const std::optional<DesktopReminderNotifier::Tools> tools =
        DesktopReminderNotifier::findTools(spawner, path);
    ASSERT_TRUE(tools);
    engine::Log log;
    DesktopReminderNotifier notifier(*tools, spawner, log);
    const std::string text = "It's \"$(rm -rf ~)\"; `time` to run!";
    notifier.post(2, "Marimbo", text, 172800);
    notifier.post(3, "Marimbo", "later", 345600);
    const std::vector<std::string> stop = {(bin.path() / "systemctl").string(), "--user", "stop",
                                           "marimbo-reminder-2.timer"};
    const std::vector<std::string> schedule = {(bin.path() / "systemd-run").string(),
                                               "--user",
                                               "--unit=marimbo-reminder-2",
                                               "--on-active=172800s",
                                               "--timer-property=AccuracySec=1min",
                                               "--collect",
                                               "--quiet",
                                               (bin.path() / "notify-send").string(),
                                               "--app-name=Marimbo",
                                               "--",
                                               "Marimbo",
                                               text};
    ASSERT_EQ(spawner.started.size(), 1u);
    EXPECT_EQ(spawner.started[0], stop);
    notifier.update();
    EXPECT_EQ(spawner.started.size(), 1u) << "the next waits for the first to end";
    spawner.ended.insert(1);
    notifier.update();
    ASSERT_EQ(spawner.started.size(), 2u);
    EXPECT_EQ(spawner.started[1], schedule);
    for (long pid = 2; pid <= 4; ++pid) {
        spawner.ended.insert(pid);
        notifier.update();
    }
    ASSERT_EQ(spawner.started.size(), 4u);
    EXPECT_EQ(spawner.started[3].back(), "later");
    EXPECT_EQ(notifier.pendingCommands(), 0u);
}

TEST(RemindersFile, RefusesWhatItCannotUseAndNamesWhere) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"{", "/: not valid JSON"},
        {"[]", "/: not an object"},
        {"{\"reminders\": 3}", "/reminders: missing or not a list"},
        {"{\"reminders\": [1]}", "/reminders/0: not an object"},
        {"{\"reminders\": [{\"id\": 0, \"title\": \"a\", \"text\": \"b\", \"due\": 1}]}",
         "/reminders/0/id: not a whole number from 1 to 1000"},
        {"{\"reminders\": [{\"id\": 1, \"title\": 5, \"text\": \"b\", \"due\": 1}]}",
         "/reminders/0/title: not a text of at most 1024 bytes"},
        {"{\"reminders\": [{\"id\": 1, \"title\": \"a\", \"text\": \"b\", \"due\": -1}]}",
         "/reminders/0/due: not a time in whole seconds"},
        {"{\"reminders\": [{\"id\": 1, \"title\": \"a\", \"text\": \"b\", \"due\": 1.5}]}",
         "/reminders/0/due: not a time in whole seconds"},
    };
    for (const Case& c : cases) {
        const RemindersParseResult r = RemindersFile::parse(c.text);
        EXPECT_FALSE(r.reminders) << c.text;
        EXPECT_EQ(r.error, c.error) << c.text;
    }
    std::string many = "{\"reminders\": [";
    for (int i = 0; i < 17; ++i) {
        many += std::string(i ? "," : "") +
                "{\"id\": 1, \"title\": \"a\", \"text\": \"b\", \"due\": 1}";
    }
    EXPECT_EQ(RemindersFile::parse(many + "]}").error, "/reminders: more than 16 reminders");
    const std::vector<RecordedReminder> kept = {{1, "Marimbo", "ü \"quoted\"", 1800000000}};
    const RemindersParseResult back = RemindersFile::parse(RemindersFile::format(kept));
    ASSERT_TRUE(back.reminders) << back.error;
    EXPECT_EQ(*back.reminders, kept);
}

// A damaged record is set aside with one line and the game starts with none.
TEST(RemindersFile, ADamagedRecordIsSetAside) {
    TempDir dir;
    const fs::path file = dir.path() / RemindersFile::FILE_NAME;
    writeFile(file, "{\"reminders\": [{\"id\": \"x\"}]}");
    engine::Log log;
    log.setCapture(true);
    RecordedReminderNotifier notifier(file, log, [] { return std::chrono::system_clock::now(); });
    notifier.load();
    EXPECT_TRUE(notifier.reminders().empty());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_TRUE(fs::exists(dir.path() / (std::string(RemindersFile::FILE_NAME) + ".corrupt-1")));
    ASSERT_EQ(log.captured().size(), 1u);
    EXPECT_NE(log.captured()[0].find("/reminders/0/id"), std::string::npos) << log.captured()[0];
}

}  // namespace
}  // namespace mr::test
